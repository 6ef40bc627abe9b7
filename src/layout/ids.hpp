#pragma once

// Identifiers of tabs and panes. The workspace hands out tab ids; each page hands out its own
// pane ids. Distinct types, so a pane id is never passed where a tab id belongs.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace tarnwick::layout {

struct TabId {
  std::uint64_t value = 0;
  auto operator<=>(const TabId&) const = default;
};

struct PaneId {
  std::uint64_t value = 0;
  auto operator<=>(const PaneId&) const = default;
};

// "TabId(7)", "PaneId(3)": the forms the invariant messages use.
inline std::string debug(TabId id) { return "TabId(" + std::to_string(id.value) + ")"; }
inline std::string debug(PaneId id) { return "PaneId(" + std::to_string(id.value) + ")"; }

}  // namespace tarnwick::layout

template <>
struct std::hash<tarnwick::layout::TabId> {
  std::size_t operator()(tarnwick::layout::TabId id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value);
  }
};
template <>
struct std::hash<tarnwick::layout::PaneId> {
  std::size_t operator()(tarnwick::layout::PaneId id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value);
  }
};
