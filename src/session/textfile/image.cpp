#include "session/textfile/image.hpp"

#include <array>
#include <string>

namespace tarnwick::session::textfile {

bool is_image(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kinds = {"png", "jpg", "jpeg", "gif",
                                                            "bmp", "svg", "ico",  "webp"};
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  std::string ext(name.substr(dot + 1));
  // ASCII only: a name's other bytes (UTF-8 or not) never make it an image.
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (auto k : kinds)
    if (ext == k) return true;
  return false;
}

}  // namespace tarnwick::session::textfile
