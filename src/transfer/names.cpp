/*
 * Makes names fit for local files and for a shell command. `names::usable` rejects a name while
 * `names::local` only rewrites one, so a server's name needs both: the second leaves "/" and ".."
 * as they are.
 */
#include "transfer/names.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include "base/peer_text.hpp"
#include "ssh/sftp/shared.hpp"

namespace tarnwick::transfer {

std::string numbered(std::string_view name, std::uint32_t n) {
  auto dot = name.rfind('.');
  // A leading dot is a hidden file's name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return fmt::format("{} ({})", name, n);
  return fmt::format("{} ({}).{}", name.substr(0, dot), n, name.substr(dot + 1));
}

std::filesystem::path free_local_name(const std::filesystem::path& dir, std::string_view name) {
  for (std::uint32_t n = 1;; ++n) {
    auto candidate = dir / numbered(name, n);
    struct stat st;
    // Nothing is reserved here: the name can be taken before the caller creates it.
    if (::stat(candidate.c_str(), &st) != 0) return candidate;
  }
}

std::string sh_quote(std::string_view word) { return ssh::sftp::shell_word(word); }

namespace names {
bool usable(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string local(std::string_view remote) {
  std::string out;
  out.reserve(remote.size());
  for (std::size_t i = 0; i < remote.size();) {
    // `n` is the control's length in bytes, so a control of several bytes becomes a single "_".
    if (const auto n = base::control_at(remote, i)) {
      out += '_';
      i += n;
    } else {
      out += remote[i++];
    }
  }
  return out;
}
}  // namespace names

}  // namespace tarnwick::transfer
