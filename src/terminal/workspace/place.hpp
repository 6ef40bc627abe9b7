#pragma once

// Where a new or moved tab goes, and a tab in transit between workspaces.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "layout/tree.hpp"
#include "terminal/content/content.hpp"
#include "terminal/model/workspace.hpp"

namespace tarnwick::workspace {

using layout::PaneId;
using layout::TabId;

struct Place {
  struct Pane {
    PaneId pane;
  };
  struct RightColumn {};
  struct LeftColumn {};
  struct Edge {
    PaneId pane;
    layout::Edge edge = layout::Edge::Right;
  };
  struct TabBar {
    PaneId pane;
    std::uint64_t index = 0;
  };
  struct NewPage {};
  struct InPlaceOf {
    TabId tab;
  };
  std::variant<Pane, RightColumn, LeftColumn, Edge, TabBar, NewPage, InPlaceOf> v;
  // The page whose panes the pane ids name. Pane ids are unique only within a page, and a place
  // may come back after pages changed (a connection finishing late), so it says which page.
  std::optional<std::uint64_t> page;

  static Place pane(std::uint64_t page, PaneId p) { return {Pane{p}, page}; }
  static Place edge(std::uint64_t page, PaneId p, layout::Edge e) { return {Edge{p, e}, page}; }
  static Place tab_bar(std::uint64_t page, PaneId p, std::uint64_t i) {
    return {TabBar{p, i}, page};
  }
  static Place right_column() { return {RightColumn{}, std::nullopt}; }
  static Place left_column() { return {LeftColumn{}, std::nullopt}; }
  static Place new_page() { return {NewPage{}, std::nullopt}; }
  static Place in_place_of(TabId t) { return {InPlaceOf{t}, std::nullopt}; }

  // The pane the place names, if it names one.
  std::optional<PaneId> pane_id() const;
};

// Where a taken tab was, so that a move that fails can put it back.
struct Origin {
  std::uint64_t page = 0;
  PaneId pane;
  std::uint64_t index = 0;
};

// The workspace and tab a taken tab was taken from: what waits for that tab (a question of its
// login) follows it to wherever it lands.
struct TabFrom {
  std::uint64_t workspace = 0;
  TabId tab;
};

struct MovedTab {
  std::optional<model::Machine> machine;
  std::string title;
  content::ContentView content;
  model::TabKind kind = model::TabKind::Terminal;
  std::optional<Origin> origin;
  std::optional<TabFrom> from;
};

}  // namespace tarnwick::workspace
