/*
 * Lays out items left to right and starts a new line when the next one would pass the right edge.
 * Height, line count and real placement all come from `arrange`, which moves items only when asked
 * to, so the measured height and the final geometry follow the same rules. Empty items, such as
 * hidden widgets, take neither room nor a gap.
 */
#include "terminal/ui/flow_layout.hpp"

#include <algorithm>

#include <QWidget>

namespace tarnwick::ui {

FlowLayout::FlowLayout(QWidget* parent, int gap, int line_gap)
    : QLayout(parent), gap_(gap), line_gap_(line_gap < 0 ? gap : line_gap) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  // The layout owns its items, but deleting a widget's item leaves the widget to its parent.
  for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::set_gaps(int gap, int line_gap) {
  gap_ = gap;
  line_gap_ = line_gap < 0 ? gap : line_gap;
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  // Qt walks a layout until it gets null, so an index past the end is a normal call.
  if (index < 0 || index >= count()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  // Ownership passes to the caller.
  return item;
}

// The zero height does no harm: `arrange` reads only the position and width of the area.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

int FlowLayout::lines_at(int width) const {
  int lines = 0;
  arrange(QRect(0, 0, width, 0), false, &lines);
  return lines;
}

QSize FlowLayout::minimumSize() const {
  // The widest single item decides how narrow the row may get; it then takes one item a line.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // Everything on one line.
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width() + (shown++ > 0 ? gap_ : 0);
    height = std::max(height, hint.height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply, int* lines) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const QMargins m = contentsMargins();
  struct Placed {
    QLayoutItem* item;
    QSize size;
    int x;
  };
  std::vector<Placed> line;
  int y = area.top(), x = area.left(), line_height = 0, count = 0;

  const auto finish_line = [&] {
    if (line.empty()) return;
    if (apply)
      for (const Placed& p : line) {
        const int dy = (line_height - p.size.height()) / 2;
        p.item->setGeometry(QRect(QPoint(p.x, y + dy), p.size));
      }
    ++count;
    y += line_height;
    line.clear();
  };

  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // The minimum is applied last and wins over a smaller maximum.
    QSize size = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
    // An item wider than the whole row gets the row, not more.
    size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
    // At width 100 with gap 6, items of 40, 40 and 30 start at 0, 46 and 92; the third would end
    // at 122, so it wraps. The first item on a line stays whatever its width, so no line is left
    // empty.
    if (!line.empty() && x + size.width() > area.left() + area.width()) {
      finish_line();
      // Added only when another line follows, so no gap trails the last one.
      y += line_gap_;
      x = area.left();
      line_height = 0;
    }
    line.push_back({item, size, x});
    x += size.width() + gap_;
    line_height = std::max(line_height, size.height());
  }
  finish_line();
  if (lines) *lines = count;
  // `y` was measured inside the margins, so both are added back.
  return y - area.top() + m.top() + m.bottom();
}

}  // namespace tarnwick::ui
