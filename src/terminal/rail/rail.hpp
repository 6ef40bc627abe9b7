#pragma once

// The ready-to-draw content of the two tool rails, built from the rail settings and the
// enabled extensions. The same in every window; rebuilt whole when either input changes.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/settings.hpp"

namespace tarnwick::rail {

using config::settings::Side;

struct BuiltinTool {
  std::string_view id;
  std::string_view icon;
  std::string_view label;  // message id
  bool inert = false;      // drawn, but does nothing
};

inline constexpr std::array<BuiltinTool, 8> BUILTIN_TOOLS{{
    {"terminal", "terminal", "rail-terminal", false},
    {"files", "folder", "rail-files", false},
    {"tunnels", "tunnel", "rail-tunnels", false},
    {"snippets", "bolt", "rail-snippets", false},
    {"separator", "min", "rail-separator", false},
    {"web", "globe", "rail-web", false},
    {"ai", "sparkle", "rail-ai", true},
    {"info", "activity", "rail-info", false},
}};

// The icons a web button or an extension tool may use; anything else shows "globe".
inline constexpr std::array<std::string_view, 35> TOOL_ICONS{
    "globe",    "home",     "server", "monitor", "cpu",      "gauge",    "chart",
    "activity", "database", "box",    "cloud",   "terminal", "code",     "branch",
    "bug",      "book",     "file",   "folder",  "list",     "calendar", "clock",
    "mail",     "chat",     "bell",   "users",   "link",     "pin",      "shield",
    "key",      "lock",     "star",   "bolt",    "sparkle",  "search",   "image"};

// What the rails need of an enabled extension's manifest.
struct Manifest {
  std::string id;
  std::string name;
  std::string icon;
  bool has_page = false;
  bool has_script = false;
};

struct Entry {
  struct Separator {
    bool operator==(const Separator&) const = default;
  };
  struct Builtin {
    const BuiltinTool* tool = nullptr;
    bool operator==(const Builtin&) const = default;
  };
  struct Web {
    std::string icon, label, url;
    bool operator==(const Web&) const = default;
  };
  struct Extension {
    std::string extension, icon, label;
    bool has_page = false;
    bool has_script = false;
    bool operator==(const Extension&) const = default;
  };
  std::variant<Separator, Builtin, Web, Extension> v;
  bool operator==(const Entry&) const = default;
};

struct Item {
  std::string id;
  Entry entry;
  bool operator==(const Item&) const = default;
};

struct Rails {
  std::vector<Item> left;
  std::vector<Item> right;
  config::settings::Rail rail;
  std::vector<std::string> extensions;  // "ext:" and the id, in the order given
  bool show_left = true;
  bool show_right = true;
};

const BuiltinTool* builtin(std::string_view id);
std::string_view tool_icon(std::string_view name);
std::vector<Item> shown(const config::settings::Rail& rail, Side side,
                        const std::vector<Manifest>& extensions);
Rails rails(const config::settings::Rail& rail, const std::vector<Manifest>& extensions);

}  // namespace tarnwick::rail
