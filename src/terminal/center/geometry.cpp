/*
 * Plain arithmetic from sizes to rectangles, with no state kept between calls. The content column
 * follows from the window's size, the cells from a row's rectangle and the fixed widths that the
 * column flags pick, and the empty state is centred in what the title row leaves. Room that would
 * come out negative is clamped to 0.
 */
#include "terminal/center/geometry.hpp"

#include <algorithm>

namespace tarnwick::center {

Layout layout_for(QSize size, bool search_row) {
  Layout l;
  const int body_bottom = size.height() - kFooterHeight - 1;  // above the separator
  l.side = QRect(0, 0, kSidebarWidth, std::max(0, body_bottom));
  const int left = kSidebarWidth + 1 + 32;
  l.body = QRect(left, 24, std::max(0, size.width() - left - 32), std::max(0, body_bottom - 48));
  l.title_y = 24;
  l.header_y = l.title_y + 30 + 16 + (search_row ? kSearchRowHeight : 0);
  const int list_top = l.header_y + 28 + 16 + 1 + 16;
  // `bottom()` is top + height - 1, hence the + 1. At 1440x900 without a search row the body ends
  // at 849 and list_top is 131, leaving 718.
  l.list = QRect(left, list_top, l.body.width(), std::max(0, l.body.bottom() + 1 - list_top));
  l.footer = QRect(0, size.height() - kFooterHeight, size.width(), kFooterHeight);
  return l;
}

QRect sidebar_entry(const QRect& side, std::size_t groups, std::size_t index) {
  const int x = side.left() + 12;
  const int w = side.width() - 24;
  // Heading (24) and the gap under it, then the entries 2 px apart.
  int y = side.top() + 16 + 24 + 2;
  const auto step = kEntryHeight + 2;
  // With one filter entry and the side at 0, entry 0 is at y 42, "New group" at 74 and "Login
  // credentials" at 129.
  if (index <= groups) return QRect(x, y + static_cast<int>(index) * step, w, kEntryHeight);
  // "Login credentials" sits under the separator (1 px with 10 px around it).
  y += static_cast<int>(groups + 1) * step + 10 + 1 + 10 + 2;
  return QRect(x, y, w, kEntryHeight);
}

EmptyLayout empty_layout(Body body, const QRect& content, int title_h) {
  // Icon box, title, body text and actions with 12 px between them, as the kind has them.
  int h = 0;
  switch (body) {
    case Body::Welcome: h = 48 + 12 + 22 + 12 + 20 + 12 + 30; break;
    case Body::CredentialsEmpty: h = 48 + 12 + 22 + 12 + 20 + 20 + 12 + 30; break;
    default: h = 22; break;
  }
  const int top = content.top() + title_h;
  const int avail = content.bottom() + 1 - top;
  EmptyLayout e;
  // Too little room pins the column under the title row rather than letting it rise over the
  // title.
  e.top = top + std::max(0, (avail - h) / 2);
  e.actions_y = e.top + h - 30;
  return e;
}

std::vector<QRect> cell_spans(const QRect& row, const std::vector<int>& fixed) {
  int total = 0;
  for (int w : fixed) total += w;
  const int inner = row.width() - 24;
  // One gap per fixed cell: a row of 1143 with five cells totalling 670 leaves 1143 - 24 - 670 -
  // 60 = 389.
  const int flex = std::max(0, inner - total - 12 * static_cast<int>(fixed.size()));
  std::vector<QRect> out;
  int x = row.left() + 12;
  out.emplace_back(x, row.top(), flex, row.height());
  x += flex + 12;
  for (int w : fixed) {
    out.emplace_back(x, row.top(), w, row.height());
    x += w + 12;
  }
  return out;
}

std::vector<QRect> cell_spans(const QRect& row, std::initializer_list<int> fixed) {
  // The explicit vector picks the other overload; passing `fixed` itself would call this one
  // again.
  return cell_spans(row, std::vector<int>(fixed));
}

std::vector<int> connection_widths(const Columns& c) {
  std::vector<int> w{170};
  if (c.user) w.push_back(100);
  if (c.group) w.push_back(110);
  if (c.last) w.push_back(100);
  w.push_back(190);
  return w;
}

}  // namespace tarnwick::center
