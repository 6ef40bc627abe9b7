#pragma once

// The file the interface icon colours are exported to and imported from. Pure text work: the
// caller reads and writes the file.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "config/settings.hpp"

namespace tarnwick::config::icon_colors {

struct IconColorFile {
  std::optional<settings::IconColor> color;
  std::optional<std::string> custom;
  std::map<std::string, std::string> tools;
  bool operator==(const IconColorFile&) const = default;
};

struct IconColorError {
  enum class Kind { BadSyntax, NoColors, BadValue };
  Kind kind = Kind::BadSyntax;
  std::string key;  // for BadValue: "color", "custom", "tools" or "tools.<id>"
  bool operator==(const IconColorError&) const = default;
};

inline constexpr size_t kMaxFileBytes = 65536;

std::string write(settings::IconColor mode, std::string_view custom,
                  const std::map<std::string, std::string>& tools);
base::Result<IconColorFile, IconColorError> read(std::string_view text);

}  // namespace tarnwick::config::icon_colors
