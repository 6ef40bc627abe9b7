#pragma once

// Where the centre's parts go for a size: the sidebar, the content column with its title row and
// table, the footer, and the cells of a row. Computed when the size or the frame changes, never
// while painting.

#include <initializer_list>
#include <vector>

#include <QRect>
#include <QSize>

#include "terminal/center/state.hpp"

namespace tarnwick::center {

inline constexpr int kSidebarWidth = 232;
inline constexpr int kFooterHeight = 26;
inline constexpr int kRowHeight = 44;
inline constexpr int kRowPitch = kRowHeight + 2;
inline constexpr int kEntryHeight = 30;

struct Layout {
  QRect side;    // the sidebar column, padding included
  QRect body;    // the content column inside its padding
  QRect list;    // the scrolling rows of a table
  QRect footer;  // the footer strip (the separator above it excluded)
  int title_y = 0;
  int header_y = 0;  // the table's column titles
};
// The title row's second line, for the search box where the row cannot hold it beside the
// heading: a row of 30 and the column's gap under it.
inline constexpr int kSearchRowHeight = 30 + 16;
Layout layout_for(QSize size, bool search_row = false);

// The sidebar entry at `index`: the filter entries, then "New group", then "Login credentials".
QRect sidebar_entry(const QRect& side, std::size_t groups, std::size_t index);

struct EmptyLayout {
  int top = 0;        // of the first item
  int actions_y = 0;  // of the buttons' row
};
// The empty state's column centred in the body below the title row (`title_h` above it).
EmptyLayout empty_layout(Body body, const QRect& content, int title_h);

// The cells of a row: a flexible first cell, then fixed ones of these widths, 12 px apart
// inside 12 px padding.
std::vector<QRect> cell_spans(const QRect& row, std::initializer_list<int> fixed);
std::vector<QRect> cell_spans(const QRect& row, const std::vector<int>& fixed);
// The fixed widths of the connection table for the column flags (address, user, group, last,
// actions).
std::vector<int> connection_widths(const Columns& c);

}  // namespace tarnwick::center
