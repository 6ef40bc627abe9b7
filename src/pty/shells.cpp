/*
 * Builds the list of shells to offer from the login shell and a file of shell paths. Candidates
 * are gathered first, then each is dropped if its name is excluded, its path does not resolve to a
 * regular file, or its program is already listed. The detect without arguments only supplies SHELL
 * and /etc/shells to the other one.
 */
#include "pty/shells.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "config/read_file.hpp"

namespace tarnwick::pty::shells {

namespace fs = std::filesystem;

namespace {

// Programs listed in /etc/shells that are no interactive shell a user would pick.
constexpr std::array<std::string_view, 6> kNotShells = {"false", "git-shell", "nologin",
                                                        "rbash", "screen",    "tmux"};

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::string_view name_of(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so 3 bytes. A stray continuation
    // byte gives 0 and fails.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += len;
  }
  return true;
}

std::string read_text(const fs::path& file) {
  auto read = config::read_whole_file(file, 1 * config::kMiB);
  if (!read) return {};
  std::string text = std::move(*read);
  // A failed read and text that is not UTF-8 both end as an empty string, which leaves detect with
  // the login shell or its fallback.
  return valid_utf8(text) ? text : std::string();
}

}  // namespace

std::string quoted(std::string_view path) {
  if (path.find(' ') == std::string_view::npos) return std::string(path);
  return "\"" + std::string(path) + "\"";
}

std::vector<Found> detect(const fs::path& shells_file, std::optional<std::string> login_shell) {
  struct Candidate {
    std::string path;
    bool login;
  };
  std::vector<Candidate> candidates;
  // Goes in first because the first path to a program wins; after the file's lines it could lose
  // its " -l".
  if (login_shell && !login_shell->empty() && login_shell->front() == '/')
    candidates.push_back({*login_shell, true});
  std::string text = read_text(shells_file);
  std::string_view rest = text;
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    // Without a further newline nl is npos, and substr takes the whole last line.
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    line = trim(line);
    if (!line.empty() && line.front() == '/') candidates.push_back({std::string(line), false});
  }

  std::vector<std::string> seen;
  std::vector<Found> out;
  auto offer = [&](const Candidate& c) {
    std::string_view name = name_of(c.path);
    for (auto skip : kNotShells)
      if (name == skip) return;
    std::error_code ec;
    // Links are followed for comparison only: where /bin links to /usr/bin, /bin/bash and
    // /usr/bin/bash count once, under whichever path came first.
    fs::path real = fs::canonical(c.path, ec);
    if (ec || !fs::is_regular_file(real, ec) || ec) return;
    std::string key = real.string();
    for (const auto& s : seen)
      if (s == key) return;
    seen.push_back(key);
    std::string command = shells::quoted(c.path);
    if (c.login) command += " -l";
    out.push_back({"shell:" + c.path, std::string(name), std::move(command)});
  };
  for (const auto& c : candidates) offer(c);
  // The fallback passes the same checks, so the result can still be empty.
  if (out.empty()) offer({"/bin/sh", false});
  return out;
}

std::vector<Found> detect() {
  std::optional<std::string> login;
  if (const char* s = std::getenv("SHELL"); s && valid_utf8(s)) login = s;
  return detect("/etc/shells", std::move(login));
}

}  // namespace tarnwick::pty::shells
