/*
 * Settles which folder holds the data and keeps that answer for the process. Places::current
 * gathers the candidates and resolve weighs them, reading the pointer file in the default folder
 * when neither the environment nor the portable folder decides. use_location then freezes one
 * Located in shared state, which config_dir reads without a lock. The rest supports this: path
 * comparison, the instance lock, the note of the held folder and the writing of the pointer file.
 */
#include "config/location.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <toml++/toml.h>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/log.hpp"
#include "config/durable.hpp"
#include "config/read_file.hpp"
#include "config/toml_parse.hpp"
#include "config/toml_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config {

namespace {

std::optional<std::string> env_value(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

// Where a configuration folder given by the environment points, fixed against later changes of
// the working directory.
std::optional<fs::path> env_dir() {
  auto v = env_value("TARNWICK_CONFIG_DIR");
  if (!v || v->empty()) return std::nullopt;
  std::error_code ec;
  fs::path abs = fs::absolute(*v, ec);
  return ec ? fs::path(*v) : abs;
}

}  // namespace

std::optional<fs::path> location::home_dir() {
  auto home = env_value("HOME");
  if (home && !home->empty()) return fs::path(*home);
  // Services and some sandboxes run without HOME; the password database still knows it.
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir && *pw->pw_dir) {
    return fs::path(pw->pw_dir);
  }
  return std::nullopt;
}

namespace {

std::optional<fs::path> executable_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty() || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

// Splits by text alone: repeated and trailing slashes vanish, and so does "." except as the very
// first part, while ".." stays. "/a//b/./" gives "/", "a", "b".
std::vector<std::string> components(const fs::path& p) {
  std::vector<std::string> out;
  const std::string& s = p.native();
  size_t i = 0;
  if (!s.empty() && s[0] == '/') {
    out.push_back("/");
    while (i < s.size() && s[i] == '/') ++i;
  }
  while (i < s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string part = s.substr(i, j - i);
    if (!part.empty() && !(part == "." && !out.empty())) out.push_back(part);
    i = j;
    while (i < s.size() && s[i] == '/') ++i;
  }
  return out;
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// g_chosen is written once and the flag is set after it, so a reader that sees the flag true finds
// a finished value.
std::once_flag g_chosen_once;
std::optional<location::Located> g_chosen;
std::atomic<bool> g_chosen_set{false};

}  // namespace

fs::path default_dir() {
  fs::path base;
  auto xdg = env_value("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored; with no home folder either, the result depends on the
  // working directory.
  if (xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    base = *xdg;
  } else if (auto home = location::home_dir()) {
    base = *home / ".config";
  } else {
    base = ".config";
  }
  return base / "tarnwick" / "terminal";
}

Places Places::current() {
  Places p;
  p.env = env_dir();
  if (auto dir = executable_dir()) {
    bool bundle = dir->filename() == "MacOS" && dir->parent_path().filename() == "Contents" &&
                  dir->parent_path().parent_path().extension() == ".app";
    if (!bundle) p.portable = *dir / "data";
  }
  p.default_dir = config::default_dir();
  return p;
}

namespace location {

const char* to_string(Source s) {
  switch (s) {
    case Source::Env: return "Env";
    case Source::Portable: return "Portable";
    case Source::Custom: return "Custom";
    case Source::Default: return "Default";
  }
  return "?";
}

std::string to_string(const Located& l) {
  return "Located { dir: \"" + lossy_utf8(l.dir.native()) + "\", source: " + to_string(l.source) +
         " }";
}

std::string to_string(const Found& f) {
  if (auto* r = std::get_if<Ready>(&f)) return "Ready(" + to_string(r->located) + ")";
  if (auto* e = std::get_if<Empty>(&f)) return "Empty(" + to_string(e->located) + ")";
  return "Missing(\"" + lossy_utf8(std::get<Missing>(f).dir.native()) + "\")";
}

std::string words(const Found& f) {
  auto source = [](Source s) -> std::string {
    switch (s) {
      case Source::Env: return "named by TARNWICK_CONFIG_DIR";
      case Source::Portable: return "beside the program";
      case Source::Custom: return "chosen before";
      case Source::Default: return "the default folder";
    }
    return "?";
  };
  if (auto* r = std::get_if<Ready>(&f))
    return "data in " + lossy_utf8(r->located.dir.native()) + " (" + source(r->located.source) +
           ")";
  if (auto* e = std::get_if<Empty>(&f))
    return "no data yet in " + lossy_utf8(e->located.dir.native()) + " (" +
           source(e->located.source) + ")";
  return "the data folder chosen before is missing: " +
         lossy_utf8(std::get<Missing>(f).dir.native());
}

bool same_path(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

bool has_data(const fs::path& folder) {
  for (const char* name : {"settings.toml", "connections.toml", "vault.json"}) {
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec)) return true;
  }
  return false;
}

bool is_empty(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  return it == fs::directory_iterator();
}

bool portable_trusted(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return true;  // created by us when chosen
  if (st.st_uid != ::geteuid() || (st.st_mode & S_IWOTH) != 0) {
    log::warn("config: portable folder {} is not safe to use (owner or permissions), passed over",
              lossy_utf8(folder.native()));
    return false;
  }
  return true;
}

// A missing folder is free. An existing one must be empty or hold our data; one with only other
// files is refused, and resolve applies the same conditions.
bool portable_free(const fs::path& folder) {
  std::error_code ec;
  auto st = fs::status(folder, ec);
  if (ec || !fs::exists(st)) return true;
  if (!fs::is_directory(st)) return false;
  if (!portable_trusted(folder)) return false;
  return location::is_empty(folder) || has_data(folder);
}

// An unreadable file, text that is not UTF-8 or a syntax error gives an empty pointer, which sends
// resolve to the default folder. A field that is not a string is ignored alone; the other still
// counts.
Pointer Pointer::read(const fs::path& folder) {
  Pointer p;
  // Two paths; anything larger is not ours.
  auto read = read_whole_file(folder / kPointerFile, 1 * kMiB);
  if (!read) return p;
  std::string text = std::move(*read);
  if (!valid_utf8(text)) return p;
  try {
    toml::table doc = toml_read::parse(text);
    if (auto* v = doc.get("data_dir"); v && v->is_string())
      p.data_dir = fs::path(v->as_string()->get());
    if (auto* v = doc.get("move_from"); v && v->is_string())
      p.move_from = fs::path(v->as_string()->get());
  } catch (const toml::parse_error&) {
    return Pointer{};
  }
  return p;
}

base::Result<void, IoError> Pointer::write(const fs::path& folder) const {
  fs::path file = folder / kPointerFile;
  if (!data_dir && !move_from) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return base::err(IoError::last());
    durable::sync_dir(folder);
    return base::Ok{};
  }
  std::string text = "# Tarnwick Terminal 的数据目录（设置 → 高级 → 配置与数据 可更改）\n";
  if (data_dir) text += "data_dir = " + toml_text::quote(lossy_utf8(data_dir->native())) + "\n";
  if (move_from) text += "move_from = " + toml_text::quote(lossy_utf8(move_from->native())) + "\n";
  // The default folder may not exist yet when the data is kept elsewhere, so it is made before the
  // file goes in.
  if (auto r = make_private_dirs(folder); !r) return r;
  return durable::replace(file, text);
}

// First match wins: environment, portable folder, pointer file, default. The environment's folder
// is Ready without a look at the disk, even if it does not exist.
Found resolve(const Places& places) {
  if (places.env) return Ready{Located{*places.env, Source::Env}};
  // portable_trusted comes last because it logs a warning: only a folder that would otherwise be
  // picked earns one.
  if (places.portable && is_dir(*places.portable) &&
      (location::is_empty(*places.portable) || has_data(*places.portable)) &&
      portable_trusted(*places.portable)) {
    return Ready{Located{*places.portable, Source::Portable}};
  }
  Pointer ptr = Pointer::read(places.default_dir);
  Located chosen;
  // While a move is recorded the data still counts as being at the old place, so move_from wins
  // over data_dir.
  if (ptr.move_from) {
    chosen = {*ptr.move_from,
              same_path(*ptr.move_from, places.default_dir) ? Source::Default : Source::Custom};
  } else if (ptr.data_dir) {
    // A chosen folder that is gone, such as one on an unplugged drive, is reported instead of
    // falling back to the default one. A missing default folder is merely Empty.
    if (!is_dir(*ptr.data_dir)) return Missing{*ptr.data_dir};
    chosen = {*ptr.data_dir, Source::Custom};
  } else {
    chosen = {places.default_dir, Source::Default};
  }
  if (has_data(chosen.dir)) return Ready{chosen};
  return Empty{chosen};
}

std::optional<fs::path> recorded(const Places& places, const fs::path& folder) {
  if (same_path(folder, places.default_dir)) return std::nullopt;
  if (places.portable && same_path(folder, *places.portable)) return std::nullopt;
  return folder;
}

base::Result<void, IoError> choose(const Places& places, const fs::path& folder) {
  return Pointer{recorded(places, folder), std::nullopt}.write(places.default_dir);
}

// Resolves part by part, so ".." climbs from a link's target and not from its name: with /a/link
// pointing to /b/c, "/a/link/../x" becomes /b/x. Parts that do not exist are kept as written.
fs::path real(const fs::path& path) {
  std::error_code ec;
  fs::path abs = path.empty() ? path : fs::absolute(path, ec);
  if (ec) abs = path;
  fs::path built;
  for (const auto& part : abs) {
    const auto& s = part.native();
    if (s.empty() || s == ".") continue;
    if (s == "..") {
      if (built.has_relative_path()) built = built.parent_path();
      continue;
    }
    built /= part;
    std::error_code cec;
    fs::path canon = fs::canonical(built, cec);
    if (!cec) built = canon;
  }
  return built;
}

// Compares whole components, so /data2 is not within /data, while a folder is within itself.
bool within(const fs::path& inner, const fs::path& outer) {
  auto in = components(real(inner));
  auto out = components(real(outer));
  // std::equal reads as many parts from in as out holds, so a shorter in must be turned away
  // first.
  if (out.size() > in.size()) return false;
  return std::equal(out.begin(), out.end(), in.begin());
}

// Closing the old descriptor gives up its lock; the source is left at -1 so that its destructor
// does not close the new one.
LockFile& LockFile::operator=(LockFile&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Three outcomes: lock taken (file set), held elsewhere (busy) or any other failure (neither). It
// does not wait for the lock, and O_CLOEXEC keeps programs started later from inheriting the
// descriptor and prolonging the lock.
Hold hold(const fs::path& folder) {
  int fd = ::open((folder / kLockFile).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Hold{false, LockFile(fd)};
  // errno is read before close, which may overwrite it.
  bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  return Hold{busy, std::nullopt};
}

namespace {
std::atomic<bool> g_folder_noted{false};
dev_t g_folder_dev = 0;
ino_t g_folder_ino = 0;
}  // namespace

// Once a folder is noted, later calls change nothing. Device and inode are stored before the flag,
// so folder_held does not see the flag without them.
void note_folder_held(int folder_fd) {
  struct stat st {};
  if (g_folder_noted.load(std::memory_order_acquire) || ::fstat(folder_fd, &st) != 0) return;
  g_folder_dev = st.st_dev;
  g_folder_ino = st.st_ino;
  g_folder_noted.store(true, std::memory_order_release);
}

// Device and inode number identify the folder whatever path it was opened by. Before the note, or
// when fstat fails, the answer is no.
bool folder_held(int folder_fd) {
  struct stat st {};
  return g_folder_noted.load(std::memory_order_acquire) && ::fstat(folder_fd, &st) == 0 &&
         st.st_dev == g_folder_dev && st.st_ino == g_folder_ino;
}

base::Result<void, IoError> make_private_dirs(const fs::path& dir) {
  if (dir.empty()) return base::Ok{};
  fs::path built;
  for (const auto& part : dir) {
    built /= part;
    if (part == "/" || part.empty()) continue;
    // Mode 0700 applies only to folders created here; existing ones keep their permissions. EEXIST
    // also comes back for a plain file, hence the check after the loop.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return base::err(IoError::last());
  }
  if (!is_dir(dir)) return base::err(IoError::from_errno(ENOTDIR));
  return base::Ok{};
}

}  // namespace location

// Only the first call counts; later ones are ignored, so a pointer from current_location keeps
// naming the same folder.
void use_location(location::Located located) {
  std::call_once(g_chosen_once, [&] {
    g_chosen = std::move(located);
    g_chosen_set.store(true, std::memory_order_release);
  });
}

const location::Located* current_location() {
  return g_chosen_set.load(std::memory_order_acquire) ? &*g_chosen : nullptr;
}

// Until use_location has run, each call works the answer out again and looks at neither the
// portable folder nor the pointer file, so it can differ from what resolve finds.
fs::path config_dir() {
  if (const auto* l = current_location()) return l->dir;
  if (auto env = env_dir()) return *env;
  return default_dir();
}

}  // namespace tarnwick::config
