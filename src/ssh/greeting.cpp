#include "ssh/greeting.hpp"

namespace tarnwick::ssh::greeting {

namespace {
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

bool not_ssh(std::string_view r) {
  // Servers may print banner lines before their version line; any version line wins.
  std::size_t pos = 0;
  while (pos <= r.size()) {
    std::size_t nl = r.find('\n', pos);
    std::string_view line = r.substr(pos, nl == std::string_view::npos ? r.npos : nl - pos);
    if (line.size() >= 4 && starts(line, "SSH-")) return false;
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  if (r.empty()) return false;
  for (unsigned char c : r) {
    if ((c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0x7F) return true;
  }
  if (r.size() >= 5 && starts(r, "HTTP/")) return true;
  if (starts(r, "<")) return true;
  if (r.size() >= 4)
    return starts(r, "220 ") || starts(r, "220-") || starts(r, "+OK") || starts(r, "* OK");
  if (r.size() == 3) return r == "+OK";
  return false;
}

}  // namespace tarnwick::ssh::greeting
