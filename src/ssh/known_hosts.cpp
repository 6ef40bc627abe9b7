#include "ssh/known_hosts.hpp"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <span>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "config/durable.hpp"
#include "config/host_name.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "ssh/detail/codec.hpp"

namespace tarnwick::ssh {

namespace {
// A known_hosts file of a large fleet, hashed, is a few megabytes. The cap applies only where
// the whole file is held (the listing, an edit); a check reads the file as a stream, so that a
// file too large to hold never turns a revoked or changed key into an unknown one.
constexpr std::size_t kFileLimit = 64 * config::kMiB;
// Far above any line OpenSSH writes (a hashed name and a 16384-bit RSA key are a few KiB); only
// one line is ever held while a file is checked.
constexpr std::size_t kLineLimit = config::kMiB;
}  // namespace

using detail::Bytes;

std::string RecordError::text() const {
  switch (kind) {
    case Kind::UnknownFile: return "not a known_hosts file Tarnwick Terminal uses";
    case Kind::Stale: return "the file changed meanwhile";
    case Kind::Io: return cause;
    case Kind::UnreadableKey: return "unreadable key";
    case Kind::OldRecordKept:
      return "the new key is saved; the old record is still there: " + cause;
    case Kind::BadHost: return "not a valid host name";
  }
  return cause;
}

KnownHosts KnownHosts::default_for(const fs::path& data_dir) {
  KnownHosts kh{data_dir / "known_hosts", std::nullopt};
  if (const char* home = std::getenv("HOME")) kh.user = fs::path(home) / ".ssh" / "known_hosts";
  return kh;
}

std::optional<KeyInfo> parse_public_key(std::string_view type, std::string_view b64) {
  auto blob = detail::unbase64(b64);
  if (!blob) return std::nullopt;
  detail::WireReader r(*blob);
  auto name = r.string();
  if (!name || *name != type) return std::nullopt;
  std::string t(type), b(b64);
  ssh_key key = nullptr;
  if (ssh_pki_import_pubkey_base64(b.c_str(), ssh_key_type_from_name(t.c_str()), &key) != SSH_OK)
    return std::nullopt;
  ssh_key_free(key);
  KeyInfo info;
  info.algorithm = t;
  info.fingerprint = "SHA256:" + detail::base64(detail::sha256(*blob), false);
  info.openssh = t + " " + detail::base64(*blob);
  return info;
}

namespace known_hosts {

std::string lookup_name(std::string_view host, std::uint16_t port) {
  if (port == 22) return std::string(host);
  return "[" + std::string(host) + "]:" + std::to_string(port);
}

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::vector<std::string_view> fields_of(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !is_space(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool glob(std::string_view pat, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

bool hashed_match(std::string_view entry, const std::string& name) {
  std::string_view rest = entry.substr(3);
  auto bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  auto salt = detail::unbase64(rest.substr(0, bar));
  auto hash = detail::unbase64(rest.substr(bar + 1));
  if (!salt || !hash || hash->size() != 20) return false;
  return detail::hmac_sha1(*salt, name) == *hash;
}

// The record of one line. With `only`, a line for another host is dropped before its key is
// decoded, which is most of the cost of a line.
std::optional<HostRecord> parse_line(const fs::path& file, std::string_view raw, std::size_t no,
                                     const std::string* only = nullptr) {
  std::string_view text = raw;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  auto f = fields_of(text);
  if (f.empty() || f[0][0] == '#') return std::nullopt;
  std::size_t i = 0;
  HostRecord r;
  if (f[0][0] == '@') r.marker = std::string(f[i++]);
  if (f.size() < i + 3) return std::nullopt;
  if (only && !host_matches(f[i], *only)) return std::nullopt;
  r.hosts = std::string(f[i]);
  auto key = parse_public_key(f[i + 1], f[i + 2]);
  if (!key) return std::nullopt;
  r.key = *key;
  r.file = file;
  r.text = std::string(text);
  r.line = no;
  r.hashed = !r.hosts.empty() && r.hosts[0] == '|';
  if (!r.hashed) {
    std::size_t pos = 0;
    while (true) {
      auto comma = r.hosts.find(',', pos);
      r.patterns.push_back(
          r.hosts.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
  }
  return r;
}

// Where the fields a record is read from (the marker, the host field, the key type and the key;
// a comment's first word) end in the start of a line, or npos while the last of them may go on
// past what is held.
std::size_t record_fields_end(std::string_view s) {
  std::size_t i = 0, count = 0, need = 3;
  for (;;) {
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == s.size()) return std::string_view::npos;
    if (count == 0 && s[i] == '#') need = 1;
    if (count == 0 && s[i] == '@') need = 4;
    std::size_t j = i;
    while (j < s.size() && !is_space(s[j])) ++j;
    if (j == s.size()) return std::string_view::npos;
    i = j;
    if (++count == need) return j;
  }
}

// A line as `each_line` hands it over: whole within kLineLimit, else its record's fields, or
// none when they do not lie within the limit. An edit compares what the user was shown with
// this, not with the whole line.
std::optional<std::string_view> as_read(std::string_view line) {
  if (line.size() <= kLineLimit) return line;
  const auto fields = record_fields_end(line.substr(0, kLineLimit));
  if (fields == std::string_view::npos) return std::nullopt;
  return line.substr(0, fields);
}

// Hands each line of the file (without its line feed) and its 1-based number to `take`, reading
// the file as a stream through the one reader of outside files: however large the file, one
// line is held at a time. A line longer than kLineLimit is handed over as its record's fields
// when they lie within the limit, its comment passed over: skipping the line would skip an
// "@revoked" behind a long comment. Otherwise it is skipped and logged; it still counts in the
// numbering. After a failed read the lines already handed over stand, and the piece of a line
// read last is dropped.
base::Result<void, int> each_line(const fs::path& file, std::size_t limit,
                                  const std::function<void(std::string_view, std::size_t)>& take) {
  std::string line;
  std::size_t no = 0;
  bool too_long = false;
  bool passing_comment = false;
  auto end_line = [&] {
    ++no;
    if (too_long)
      log::warn("known_hosts {}: line {} is longer than {} bytes; skipped", file.string(), no,
                kLineLimit);
    else
      take(line, no);
    line.clear();
    too_long = false;
    passing_comment = false;
  };
  auto read = config::read_whole_file(file, limit, [&](std::span<const std::uint8_t> block) {
    const char* p = reinterpret_cast<const char*>(block.data());
    const char* const end = p + block.size();
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
      const char* stop = nl ? nl : end;
      if (!too_long && !passing_comment) {
        if (line.size() + std::size_t(stop - p) > kLineLimit) {
          line.append(p, kLineLimit - line.size());
          if (auto fields = record_fields_end(line); fields != std::string_view::npos) {
            line.resize(fields);
            passing_comment = true;
          } else {
            too_long = true;
            std::string().swap(line);
          }
        } else {
          line.append(p, stop);
        }
      }
      if (!nl) break;
      end_line();
      p = nl + 1;
    }
  });
  if (!read) return read;
  if (!line.empty() || too_long) end_line();  // a last line without its line feed
  return base::Ok{};
}

// The records of a file in line order, streamed; with `only`, just those for that lookup name.
// A check has no cap on the file's size; the listing passes one, as it holds every record.
// False when the file could not be read to its end (a missing file silently).
bool scan(const fs::path& file, std::size_t limit, const std::string* only,
          const std::function<void(HostRecord&&)>& take) {
  auto read = each_line(file, limit, [&](std::string_view line, std::size_t no) {
    // One damaged line costs only itself: dropping the whole file would drop its @revoked
    // lines too, and a revoked key would be offered as a new one.
    if (base::invalid_utf8_at(line)) {
      log::warn("known_hosts {}: line {} is not valid UTF-8; skipped", file.string(), no);
      return;
    }
    if (auto r = parse_line(file, line, no, only)) take(std::move(*r));
  });
  if (!read && read.error() != ENOENT)
    log::warn("known_hosts {}: {}", file.string(), config::read_error_text(read.error()));
  return read.ok();
}

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The records of a file for one lookup name, from the whole file however large. A file that
// fails partway counts as unreadable, as it did when it was read whole: a line after the
// failure might revoke a key found before it.
std::vector<HostRecord> host_records(const fs::path& file, const std::string& name) {
  std::vector<HostRecord> out;
  if (!scan(file, kNoLimit, &name, [&](HostRecord&& r) { out.push_back(std::move(r)); }))
    out.clear();
  return out;
}

// Lines with their endings kept, so that an edit changes nothing but the one line.
std::vector<std::string_view> split_keep(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    auto nl = s.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? s.size() : nl + 1;
    out.push_back(s.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

// Trusts and edits of the files, one at a time: in this process through the mutex, and between
// instances of the program on one data folder through a lock on the own file's folder, which
// the file's replacement by a rename leaves in place. Edits run on the UI thread, so the wait
// for another process is bounded: one that holds the lock that long is not editing, and the
// edit goes on under the mutex alone.
class EditLock {
 public:
  explicit EditLock(const fs::path& own) : hold_(mutex()) {
    const fs::path dir = own.has_parent_path() ? own.parent_path() : fs::path(".");
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // The data folder this process runs on is already locked by it, against every other start.
    if (config::location::folder_held(fd_)) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      if (std::chrono::steady_clock::now() >= until) {
        log::warn("known_hosts {}: another process holds its folder's lock; going on",
                  own.string());
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~EditLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  std::unique_lock<std::mutex> hold_;
  int fd_ = -1;
};

// Made before the lock is taken, on the folder.
base::Result<void, config::IoError> make_folder(const fs::path& own) {
  if (own.has_parent_path()) {
    if (auto made = config::location::make_private_dirs(own.parent_path()); !made)
      return base::err(made.error());
  }
  return base::Ok{};
}

base::Result<void, config::IoError> append_line(const fs::path& own, std::string line) {
  // Made here: its folder learns of it only once the folder itself is flushed.
  bool made = false;
  int fd = ::open(own.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(own.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    made = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(own.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) return base::err(config::IoError::last());
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && st.st_size > 0) {
    char last = 0;
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(0, "\n");
  }
  // A write cut short (a full disk) is taken back: half a record would stay in the file for good
  // and spoil the line after it.
  auto fail = [&](int code) -> base::Result<void, config::IoError> {
    const auto e = config::IoError::from_errno(code);
    if (regular) (void)::ftruncate(fd, st.st_size);
    ::close(fd);
    return base::err(e);
  };
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  if (regular && ::fsync(fd) != 0) return fail(errno);
  ::close(fd);
  if (made) config::durable::sync_dir(own.parent_path());
  return base::Ok{};
}

// The record of a key the user trusted, written only while the host's record leaves that key
// unknown: an answer covers the one key its question showed, so a record written meanwhile for
// another key (another login's answer) makes this key a changed one, never a second record.
// `replacing` is the changed-key question's answer: the user saw the recorded key and chose
// this one over it. Called under the EditLock.
base::Result<void, TrustError> append_record(const KnownHosts& kh, std::string_view host,
                                             std::uint16_t port, const KeyInfo& key,
                                             bool replacing) {
  const auto now = check_host(kh, host, port, key);
  if (now.kind == HostCheck::Kind::Known) return base::Ok{};
  if (now.kind == HostCheck::Kind::Revoked || (now.kind == HostCheck::Kind::Changed && !replacing))
    return base::err(TrustError{"the host's record now holds another key", now});
  auto added = append_line(kh.own, lookup_name(host, port) + " " + key.openssh + "\n");
  if (!added)
    return base::err(TrustError{added.error().text(), std::nullopt, added.error().code.value()});
  return base::Ok{};
}

base::Result<void, RecordError> remove_held(const KnownHosts& kh, const fs::path& file,
                                            std::size_t line, std::string_view expected) {
  using K = RecordError::Kind;
  if (!known_file(kh, file)) return base::err(RecordError{K::UnknownFile, {}});
  auto read = config::read_whole_file(file, kFileLimit);
  if (!read)
    return base::err(RecordError{K::Io, config::read_error_text(read.error()), read.error()});
  std::string text = std::move(*read);
  auto lines = split_keep(text);
  if (line == 0 || line > lines.size()) return base::err(RecordError{K::Stale, {}});
  std::string_view chosen = lines[line - 1];
  if (!chosen.empty() && chosen.back() == '\n') chosen.remove_suffix(1);
  // As the record was read: a long line's comment was passed over, and a record's text has no
  // carriage return. The whole line goes.
  auto held = as_read(chosen);
  if (!held) return base::err(RecordError{K::Stale, {}});
  if (!held->empty() && held->back() == '\r') held->remove_suffix(1);
  if (*held != expected) return base::err(RecordError{K::Stale, {}});
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i != line - 1) out += lines[i];
  // A link in ~/.ssh stays a link: the file it points at is the one rewritten.
  auto done = config::durable::replace(file, out);
  if (!done) return base::err(RecordError{K::Io, done.error().text(), done.error().code.value()});
  return base::Ok{};
}

}  // namespace

std::vector<HostRecord> records(const fs::path& file) {
  std::vector<HostRecord> out;
  // A list of part of the file would offer edits of a file it does not show whole.
  if (!scan(file, kFileLimit, nullptr, [&](HostRecord&& r) { out.push_back(std::move(r)); }))
    out.clear();
  return out;
}

std::vector<HostRecord> all_records(const KnownHosts& kh) {
  auto out = records(kh.own);
  if (kh.user) {
    auto more = records(*kh.user);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

bool known_file(const KnownHosts& kh, const fs::path& path) {
  return path == kh.own || (kh.user && path == *kh.user);
}

bool host_matches(std::string_view field, std::string_view lookup) {
  std::string name = lower(lookup);
  bool matched = false;
  std::size_t pos = 0;
  while (true) {
    auto comma = field.find(',', pos);
    std::string_view entry =
        field.substr(pos, comma == std::string_view::npos ? field.npos : comma - pos);
    bool negated = !entry.empty() && entry[0] == '!';
    if (negated) entry.remove_prefix(1);
    bool hit = entry.size() >= 3 && entry.substr(0, 3) == "|1|" ? hashed_match(entry, name)
                                                                : glob(lower(entry), name);
    if (hit && negated) return false;
    if (hit) matched = true;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return matched;
}

base::Result<void, RecordError> remove_line(const KnownHosts& kh, const fs::path& file,
                                            std::size_t line, std::string_view expected) {
  const EditLock lock(kh.own);
  return remove_held(kh, file, line, expected);
}

base::Result<void, RecordError> remove(const KnownHosts& kh, const HostRecord& r) {
  return remove_line(kh, r.file, r.line, r.text);
}

base::Result<void, RecordError> replace_key(const KnownHosts& kh, const fs::path& file,
                                            std::size_t line, std::string_view host,
                                            std::uint16_t port, const KeyInfo& new_key) {
  using K = RecordError::Kind;
  if (!config::valid_host(host)) return base::err(RecordError{K::BadHost, {}});
  auto f = fields_of(new_key.openssh);
  std::optional<KeyInfo> parsed;
  if (f.size() >= 2) parsed = parse_public_key(f[0], f[1]);
  if (!parsed) return base::err(RecordError{K::UnreadableKey, {}});
  if (!known_file(kh, file)) return base::err(RecordError{K::UnknownFile, {}});
  auto name = lookup_name(host, port);
  if (auto made = make_folder(kh.own); !made)
    return base::err(RecordError{K::Io, made.error().text(), made.error().code.value()});
  // The line is checked, the new key written and the line removed with no other trust or edit
  // in between: one that came between could have the line mean another record by then.
  const EditLock lock(kh.own);
  std::optional<HostRecord> old;
  scan(file, kNoLimit, nullptr, [&](HostRecord&& r) {
    if (r.line == line) old = std::move(r);
  });
  if (!old || old->marker || !host_matches(old->hosts, name) ||
      old->key.fingerprint == parsed->fingerprint)
    return base::err(RecordError{K::Stale, {}});
  auto added = append_record(kh, host, port, *parsed, true);
  if (!added) {
    if (added.error().record) return base::err(RecordError{K::Stale, {}});
    return base::err(RecordError{K::Io, added.error().text, added.error().code});
  }
  auto removed = remove_held(kh, file, line, old->text);
  if (!removed) {
    const bool io = removed.error().kind == K::Io;
    return base::err(RecordError{K::OldRecordKept,
                                 io ? removed.error().cause : removed.error().text(),
                                 io ? removed.error().code : 0});
  }
  return base::Ok{};
}

}  // namespace known_hosts

HostCheck check_host(const KnownHosts& kh, std::string_view host, std::uint16_t port,
                     const KeyInfo& key) {
  auto name = known_hosts::lookup_name(host, port);
  bool found = false;
  std::optional<std::pair<fs::path, std::size_t>> conflict;
  std::vector<fs::path> files;
  if (kh.user) files.push_back(*kh.user);
  files.push_back(kh.own);
  for (auto& file : files) {
    for (auto& r : known_hosts::host_records(file, name)) {
      bool same = r.key.fingerprint == key.fingerprint;
      if (!r.marker) {
        if (same)
          found = true;
        else if (!conflict)
          conflict = {r.file, r.line};
      } else if (*r.marker == "@revoked" && same) {
        return {HostCheck::Kind::Revoked, key, r.file, r.line};
      }
    }
  }
  if (found) return {HostCheck::Kind::Known, key, {}, 0};
  if (conflict) return {HostCheck::Kind::Changed, key, conflict->first, conflict->second};
  return {HostCheck::Kind::Unknown, key, {}, 0};
}

base::Result<void, TrustError> trust_host(const KnownHosts& kh, std::string_view host,
                                          std::uint16_t port, const KeyInfo& key) {
  // The host is written as it stands: a line break or a comma in it would add records of its
  // own choosing.
  if (!config::valid_host(host)) return base::err(TrustError{"not a valid host name", {}});
  if (key.openssh.empty()) return base::err(TrustError{"the key cannot be encoded", {}});
  if (auto made = known_hosts::make_folder(kh.own); !made)
    return base::err(TrustError{made.error().text(), {}, made.error().code.value()});
  const known_hosts::EditLock lock(kh.own);
  return known_hosts::append_record(kh, host, port, key, false);
}

std::optional<KeyInfo> recorded_key(const fs::path& file, std::size_t line) {
  if (line == 0) return std::nullopt;
  std::optional<std::string> text;
  auto read =
      known_hosts::each_line(file, known_hosts::kNoLimit, [&](std::string_view l, std::size_t no) {
        if (no == line) text = std::string(l);
      });
  if (!read || !text) return std::nullopt;
  auto f = known_hosts::fields_of(*text);
  std::size_t i = 0;
  while (i < f.size() && f[i][0] == '@') ++i;
  ++i;  // the host field
  if (f.size() < i + 2) return std::nullopt;
  return parse_public_key(f[i], f[i + 1]);
}

std::vector<std::string> recorded_first(const KnownHosts& kh, std::string_view host,
                                        std::uint16_t port, std::vector<std::string> offered) {
  auto name = known_hosts::lookup_name(host, port);
  std::vector<std::string> types;
  std::vector<fs::path> files;
  if (kh.user) files.push_back(*kh.user);
  files.push_back(kh.own);
  for (auto& file : files)
    for (auto& r : known_hosts::host_records(file, name))
      if (!r.marker) types.push_back(r.key.algorithm);
  auto key_type = [](const std::string& alg) -> std::string {
    if (alg == "rsa-sha2-256" || alg == "rsa-sha2-512") return "ssh-rsa";
    return alg;
  };
  std::stable_partition(offered.begin(), offered.end(), [&](const std::string& a) {
    return std::find(types.begin(), types.end(), key_type(a)) != types.end();
  });
  return offered;
}

}  // namespace tarnwick::ssh
