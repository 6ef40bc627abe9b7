#pragma once

// The key table of settings.toml: for every key path its reader, its writer and whether a change
// may be logged with its value. Internal: it brings in the TOML parser's header.

#include <toml++/toml.h>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "config/settings_read.hpp"

namespace tarnwick::config::settings {

struct Field {
  std::array<std::string_view, 3> segments;
  size_t depth;  // 2 or 3
  // Stores the value found in the file, or names what is wrong with it (the member is unchanged).
  std::optional<Problem> (*read)(Settings&, const toml::node&);
  // The member as plain TOML value text.
  std::string (*write)(const Settings&);
  bool show_value;

  std::span<const std::string_view> path() const { return {segments.data(), depth}; }
  std::string key() const;
};

std::span<const Field> fields();
inline constexpr size_t kFieldCount = 81;

// Readers shared with the rest of the store.
std::optional<Problem> read_id(const toml::node& n, std::string& out);

std::string write_buttons(const std::vector<RailButton>& buttons);
std::string write_profiles(const std::vector<LocalProfile>& profiles);
std::string write_grants(const std::vector<ExtensionGrant>& grants);

}  // namespace tarnwick::config::settings
