/*
 * Turns ssh configuration text into a flat, ordered list of option blocks and answers lookups from
 * it. Reading splits the text into lines, opens a new block at each host condition and splices
 * included files in where they are named, with one Reading record passed down the recursion to
 * stop cycles and cap the number of files. Resolving walks the blocks in that order, so block
 * order decides which value wins. Host patterns are lower-cased while reading and the host while
 * resolving, because the glob matcher is case-sensitive. Token and home expansion happen at lookup
 * time, once the host name and user are known.
 */
#include "config/ssh_config.hpp"

#include <unicode/utf8.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/log.hpp"
#include "config/connection_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config {
namespace {

// Include lines deeper than this are kept as plain options.
constexpr int kMaxIncludeDepth = 15;
// A configuration file is small; anything else under its name (a device, a FIFO, a huge file)
// is passed over rather than read without end.
constexpr size_t kMaxFileBytes = size_t{1} << 20;
// Counted over a whole load, however the includes are nested; the depth limit alone would still
// let each level name many files.
constexpr size_t kMaxIncludedFiles = 256;

// The id is taken from the open descriptor, so the same file reached through different paths or
// links compares equal.
struct FileText {
  std::string text;
  std::pair<uint64_t, uint64_t> id;  // device and inode
};

// The whole of a regular file of at most kMaxFileBytes; none, with a warning unless it is just
// missing or unreadable, for anything else.
std::optional<FileText> read_config_file(const std::filesystem::path& path) {
  // Without O_NONBLOCK opening a FIFO waits for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checks the descriptor rather than the path, so the file examined is the one that is read. A
  // directory is passed over without a warning.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (!S_ISDIR(st.st_mode))
      log::warn("ssh config: {}: not a regular file, skipped", lossy_utf8(path.native()));
    return std::nullopt;
  }
  FileText out{{}, {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}};
  char buf[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the call before any data arrived, so the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.text.append(buf, static_cast<size_t>(n));
    // Measured on the bytes read, not on the reported size, so a file that grows meanwhile is
    // stopped too. Exactly 1 MiB is still accepted.
    if (out.text.size() > kMaxFileBytes) {
      ::close(fd);
      log::warn("ssh config: {}: larger than 1 MiB, skipped", lossy_utf8(path.native()));
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

// A variable that is set but empty gives an empty string, not an absent value.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

// Splits into code points so that a ? in a pattern stands for one character and not one byte: é is
// two bytes but one element. Ill-formed bytes become U+FFFD.
std::vector<UChar32> chars(std::string_view s) {
  std::vector<UChar32> out;
  int32_t i = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(p, i, n, c);
    out.push_back(c < 0 ? 0xFFFD : c);
  }
  return out;
}

// A matching negated pattern rules the block out wherever it stands in the list: "* !db" rejects
// db and accepts web. Negations alone do not select a host, so "!db" does not apply to web either.
bool applies(const Block& b, const std::string& host) {
  if (!b.patterns) return true;
  bool positive = false;
  for (const auto& p : *b.patterns) {
    if (!p.empty() && p.front() == '!') {
      if (ssh_config::glob(std::string_view(p).substr(1), host)) return false;
    } else if (ssh_config::glob(p, host)) {
      positive = true;
    }
  }
  return positive;
}

// Wildcards are understood in the last path component only. A name without them is returned
// unchecked, and read_config_file settles whether it can be read.
std::vector<std::filesystem::path> include_targets(const std::string& word,
                                                   const std::filesystem::path& include_dir) {
  std::filesystem::path path = ssh_config::expand_home(word);
  if (!path.is_absolute()) path = include_dir / path;
  std::string last = lossy_utf8(path.filename().native());
  if (last.find_first_of("*?") == std::string::npos) return {path};
  std::vector<std::filesystem::path> out;
  std::filesystem::path parent = path.parent_path();
  if (parent.empty()) return out;
  std::error_code ec;
  std::filesystem::directory_iterator it(parent, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = lossy_utf8(it->path().filename().native());
    if (!ssh_config::glob(last, name)) continue;
    // A separate error code, so that one entry that cannot be examined does not end the loop over
    // the directory.
    std::error_code sec;
    if (std::filesystem::is_regular_file(it->path(), sec)) out.push_back(it->path());
  }
  // Directory order is unspecified, yet the first value of an option wins, so the files need a
  // fixed order. It goes by bytes: "10-a" comes before "2-b".
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.native() < b.native(); });
  return out;
}

}  // namespace

SshConfig SshConfig::load_default() {
  auto dir = ssh_config::ssh_dir();
  if (!dir) return {};
  auto file = read_config_file(*dir / "config");
  if (!file || !valid_utf8(file->text)) return {};
  SshConfig c;
  // An unconditional block to receive the options that stand before the first Host line.
  c.blocks.push_back(Block{});
  Reading reading;
  // The main file goes on the stack as well, so an include that leads back to it is recognised.
  reading.stack.push_back(file->id);
  c.read(file->text, *dir, 0, reading);
  return c;
}

SshConfig SshConfig::parse(std::string_view text, const std::filesystem::path& include_dir) {
  SshConfig c;
  c.blocks.push_back(Block{});
  c.read(text, include_dir, 0);
  return c;
}

void SshConfig::read(std::string_view text, const std::filesystem::path& include_dir, int depth) {
  Reading reading;
  read(text, include_dir, depth, reading);
}

// Appends to blocks. The caller must have put a block there first, because Include copies the
// condition of the last one.
void SshConfig::read(std::string_view text, const std::filesystem::path& include_dir, int depth,
                     Reading& reading) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    line = text::trim(line);
    if (line.empty() || line.front() == '#') continue;
    // The keyword ends at white space or at an equals sign, so "Port 22", "Port=22" and "Port =
    // 22" all give port and 22. In the last form the value starts as "= 22" after trimming and
    // loses its sign below.
    size_t end = std::min(text::find_space(line), line.find('='));
    std::string keyword = text::lower(line.substr(0, std::min(end, line.size())));
    std::string_view value = end < line.size() ? line.substr(end) : std::string_view{};
    value = text::trim(value);
    if (!value.empty() && value.front() == '=') value.remove_prefix(1);
    value = text::trim(value);
    if (value.empty()) continue;

    if (keyword == "include" && depth <= kMaxIncludeDepth) {
      size_t count = blocks.size();
      // Copied, because the nested read appends to blocks and may move its elements.
      std::optional<std::vector<std::string>> patterns = blocks.back().patterns;
      for (const auto& word : ssh_config::words(value)) {
        for (const auto& file : include_targets(word, include_dir)) {
          if (reading.included >= kMaxIncludedFiles) {
            if (!reading.limit_told)
              log::warn("ssh config: more than {} included files, the rest are skipped",
                        kMaxIncludedFiles);
            reading.limit_told = true;
            // Leaves the inner loop only; further words on the line come back to this check, and
            // limit_told keeps the warning from repeating.
            break;
          }
          auto got = read_config_file(file);
          if (!got) continue;
          // Looks at the files being read right now, so a file may be included twice side by side
          // but not from within itself.
          if (std::find(reading.stack.begin(), reading.stack.end(), got->id) !=
              reading.stack.end()) {
            log::warn("ssh config: {}: included while it is being read, skipped",
                      lossy_utf8(file.native()));
            continue;
          }
          ++reading.included;
          if (!valid_utf8(got->text)) continue;
          reading.stack.push_back(got->id);
          read(got->text, include_dir, depth + 1, reading);
          reading.stack.pop_back();
        }
      }
      // Lines after the Include stay under the host condition that was in force before it.
      if (blocks.size() != count) blocks.push_back(Block{{}, std::move(patterns)});
    } else if (keyword == "match") {
      // Match conditions are not evaluated: the empty pattern list keeps the options below from
      // applying to any host.
      blocks.push_back(Block{{}, std::vector<std::string>{}});
    } else if (keyword == "host") {
      std::vector<std::string> patterns;
      for (auto& w : ssh_config::words(value)) patterns.push_back(text::lower(w));
      blocks.push_back(Block{{}, std::move(patterns)});
    } else if (!blocks.empty()) {
      // Repeated options are all kept in order; resolve picks among them.
      blocks.back().options.emplace_back(std::move(keyword), std::string(value));
    }
  }
}

std::vector<std::string> SshConfig::aliases() const {
  std::vector<std::string> out;
  for (const auto& b : blocks) {
    if (!b.patterns) continue;
    for (const auto& p : *b.patterns) {
      if (p.find_first_of("*?!") != std::string::npos) continue;
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
  }
  return out;
}

// The host is lower-cased for matching, but the caller's spelling goes into the result.
Resolved SshConfig::resolve(std::string_view host) const {
  const std::string folded = text::lower(host);
  std::optional<std::string> host_name, user, proxy;
  std::optional<uint16_t> port;
  bool proxy_is_command = false;
  std::vector<std::string> identities;
  for (const auto& b : blocks) {
    if (!applies(b, folded)) continue;
    for (const auto& [k, v] : b.options) {
      if (k == "hostname") {
        if (!host_name) host_name = v;
      } else if (k == "user") {
        if (!user) user = v;
      } else if (k == "port") {
        if (!port) port = text::port_number(v);
      } else if (k == "identityfile") {
        identities.push_back(v);
      } else if (k == "proxyjump" || k == "proxycommand") {
        // Both proxy options compete for one slot and the first met wins. A "none" takes the slot
        // too, which shuts out later values, and is dropped further down.
        if (!proxy) {
          proxy = v;
          proxy_is_command = k == "proxycommand";
        }
      }
    }
  }
  Resolved r;
  if (host_name) {
    std::string out;
    for (size_t i = 0; i < host_name->size(); ++i) {
      // With host web, "%h.lan" becomes "web.lan". Any other percent sequence is copied as it
      // stands.
      if (host_name->compare(i, 2, "%h") == 0) {
        out += host;
        ++i;
      } else {
        out += (*host_name)[i];
      }
    }
    r.host_name = std::move(out);
  } else {
    r.host_name = std::string(host);
  }
  // The fallback serves token expansion only; the result's user stays absent when the
  // configuration names none.
  std::string remote_user = user ? *user : ssh_config::local_user();
  for (const auto& id : identities) {
    if (text::ascii_iequal(id, "none")) continue;
    // Needs the finished host name: %h here means the resolved name, not the alias that was asked
    // for.
    r.identity_files.push_back(ssh_config::expand_tokens(id, r.host_name, remote_user));
  }
  if (proxy && !text::ascii_iequal(*proxy, "none")) {
    r.proxy = std::move(proxy);
    r.proxy_is_command = proxy_is_command;
  }
  r.user = std::move(user);
  r.port = port;
  return r;
}

namespace ssh_config {

std::string local_user() {
  auto u = env("USER");
  if (!u || !valid_utf8(*u)) return {};
  return *u;
}

std::optional<std::filesystem::path> ssh_dir() {
  auto home = env("HOME");
  if (!home) return std::nullopt;
  return std::filesystem::path(*home) / ".ssh";
}

std::filesystem::path expand_home(std::string_view text) {
  auto home = env("HOME");
  if (text.size() > 1 && text[0] == '~' && (text[1] == '/' || text[1] == '\\') && home) {
    // Both leading characters are dropped, since joining a path that starts with a slash would
    // discard the home directory.
    return std::filesystem::path(*home) / std::string(text.substr(2));
  }
  if (text == "~") return home ? std::filesystem::path(*home) : std::filesystem::path();
  return std::filesystem::path(std::string(text));
}

std::filesystem::path expand_tokens(std::string_view text, std::string_view host,
                                    std::string_view remote_user) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign at the very end has no token letter and is copied. Replaced text is not
    // scanned again, so "%%h" gives "%h".
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char t = text[++i];
    switch (t) {
      case 'd': out += lossy_utf8(env("HOME").value_or("")); break;
      case 'h': out += host; break;
      case 'r': out += remote_user; break;
      case 'u': out += local_user(); break;
      case '%': out += '%'; break;
      default: out += '%'; out += t;
    }
  }
  return expand_home(out);
}

// Matches greedily and, on a mismatch, goes back to the latest star and lets it take one more
// character. With "a*bc" and "abbc" the star first takes nothing, fails at the second b, then
// takes the first b and succeeds.
bool glob(std::string_view pattern_text, std::string_view text_in) {
  const auto pattern = chars(pattern_text);
  const auto text = chars(text_in);
  size_t p = 0, t = 0;
  std::optional<size_t> star;
  size_t mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p;
      mark = t;
      ++p;
    } else if (star) {
      p = *star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over at the end stand for nothing; any other leftover means the text was too short.
  return p == pattern.size();
}

// Quotes may start inside a word: a"b c"d gives the single word ab cd. An empty pair of quotes
// gives no word, and an unclosed quote runs to the end.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string word;
  bool quoted = false;
  size_t i = 0;
  while (i < s.size()) {
    size_t len = 1;
    if (s[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && text::is_space_at(s, i, &len)) {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
    } else {
      // Copy the whole character so multi-byte text stays intact.
      text::is_space_at(s, i, &len);
      word.append(s.substr(i, len));
    }
    // At least one byte is consumed per round, so the loop ends whatever length was reported.
    i += std::max<size_t>(len, 1);
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace ssh_config
}  // namespace tarnwick::config
