#pragma once

// One layout page: its split tree and the counter of pane ids. Every change either succeeds
// completely or leaves the page as it was and reports a LayoutError; operations that create
// panes edit a copy and commit it only after the depth, size and invariant tests.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "layout/error.hpp"
#include "layout/geometry.hpp"
#include "layout/shape.hpp"
#include "layout/tree.hpp"

namespace tarnwick::layout {

// Where a dragged tab would land.
namespace drop {
struct TabBar {
  PaneId pane;
  std::uint64_t index = 0;  // among the tabs that stay once the moved tab has left
};
struct Edge {
  PaneId pane;
  layout::Edge edge = layout::Edge::Right;
  bool allowed = true;
};
struct Pane {
  PaneId pane;
};
struct PageButton {
  std::size_t index = 0;
};
struct NewPageButton {};
}  // namespace drop
using DropSpot =
    std::variant<drop::TabBar, drop::Edge, drop::Pane, drop::PageButton, drop::NewPageButton>;

template <class T>
using LayoutResultOf = base::Result<T, LayoutError>;

class Page {
 public:
  // A page whose only pane, PaneId(0), shows `first`.
  explicit Page(TabId first);
  Page(Node root, std::uint64_t next) : root_(std::move(root)), next_(next) {}

  const Node& root() const { return root_; }
  std::uint64_t next() const { return next_; }

  const Pane* pane(PaneId id) const { return root_.find(id); }
  std::vector<const Pane*> panes() const;
  std::optional<PaneId> pane_of(TabId tab) const;
  std::optional<std::string> check() const;

  LayoutResultOf<void> insert_tab(PaneId pane, std::uint64_t index, TabId tab);
  LayoutResultOf<void> select_tab(PaneId pane, std::uint64_t index);
  // The tab lives on elsewhere (moved to another page, workspace or window).
  LayoutResultOf<void> take_tab(TabId tab);
  // The tab is being closed. Same effect as take_tab.
  LayoutResultOf<void> close_tab(TabId tab);
  LayoutResultOf<PaneId> split(PaneId pane, Edge edge, TabId tab, const Rect& area,
                               const MinSizes& mins);
  LayoutResultOf<PaneId> column_with(TabId tab, std::optional<float> width, bool at_start,
                                     const Rect& area, const MinSizes& mins);
  LayoutResultOf<PaneId> append_column(TabId tab, const Rect& area, const MinSizes& mins);
  LayoutResultOf<PaneId> prepend_column(TabId tab, bool width_given, const Rect& area,
                                        const MinSizes& mins, float width);
  LayoutResultOf<PaneId> append_column_width(TabId tab, const Rect& area, const MinSizes& mins,
                                             float width);
  LayoutResultOf<PaneId> move_tab(TabId tab, const DropSpot& spot, const Rect& area,
                                  const MinSizes& mins);
  LayoutResultOf<float> drag_divider(const std::vector<std::size_t>& path, std::size_t index,
                                     const Rect& area, const MinSizes& mins, float delta);

  LayoutResult layout(const Rect& area) const { return geometry::layout(root_, area); }
  // As shown: the shares settled so that each pane keeps its least size where the area allows.
  LayoutResult layout(const Rect& area, const MinSizes& mins) const;
  void settle(const Rect& area, const MinSizes& mins) { geometry::settle(root_, area, mins); }
  Shape shape() const { return shape::shape_of(root_); }
  static std::optional<Page> from_shape(const Shape& shape);

  bool operator==(const Page&) const = default;

 private:
  LayoutResultOf<void> validate(const Rect& area, const MinSizes& mins) const;
  // Steps 2 and 3 of removing a tab from its pane, then dropping the pane if it emptied.
  void remove_from_pane(PaneId holder, TabId tab);

  Node root_;
  std::uint64_t next_ = 1;
};

}  // namespace tarnwick::layout
