/*
 * Cuts and joins remote paths as plain text; parent and base_name drop trailing slashes first, so
 * "/a/b/" splits like "/a/b".
 */
#include "ssh/sftp/path.hpp"

namespace tarnwick::ssh::sftp {

std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

namespace {
std::string_view without_trailing_slashes(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path;
}
}  // namespace

std::string parent(std::string_view path) {
  auto rest = without_trailing_slashes(path);
  auto at = rest.rfind('/');
  // No slash, or only the leading one, leaves nothing before the cut, so "/a" gives "/" rather
  // than an empty text.
  if (at == std::string_view::npos || at == 0) return "/";
  return std::string(rest.substr(0, at));
}

std::string base_name(std::string_view path) {
  auto rest = without_trailing_slashes(path);
  auto at = rest.rfind('/');
  return std::string(at == std::string_view::npos ? rest : rest.substr(at + 1));
}

}  // namespace tarnwick::ssh::sftp
