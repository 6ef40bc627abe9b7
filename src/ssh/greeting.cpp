#include "ssh/greeting.hpp"

namespace tarnwick::ssh::greeting {

namespace {
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// An SSH server may send lines before its version line, each ended by CR LF; OpenSSH sends
// one ("Exceeded MaxStartups") when it turns a connection away. Text that ends any other way
// was not written by one.
bool only_whole_lines(std::string_view r) {
  if (!r.ends_with("\r\n")) return false;
  for (std::size_t nl = r.find('\n'); nl != std::string_view::npos; nl = r.find('\n', nl + 1))
    if (nl == 0 || r[nl - 1] != '\r') return false;
  return true;
}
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
  if (starts(r, "HTTP/") || starts(r, "<")) return true;
  if (starts(r, "220 ") || starts(r, "220-") || starts(r, "+OK") || starts(r, "* OK")) return true;
  // A version line cut short by the hang-up.
  if (starts("SSH-", r)) return false;
  return !only_whole_lines(r);
}

}  // namespace tarnwick::ssh::greeting
