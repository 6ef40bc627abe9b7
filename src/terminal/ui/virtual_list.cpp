/*
 * Shows a long list while keeping widgets only for the rows in view. Setting rows, resizing and
 * scrolling all end in sync(), which updates the scroll bar, drops rows that left the view, makes
 * those that entered and positions the rest. The made rows are kept by index in one map.
 */
#include "terminal/ui/virtual_list.hpp"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace tarnwick::ui {

namespace {

// A row may be the one whose click asked for new rows: it goes once that click is over.
void drop(QWidget* w) {
  w->hide();
  w->deleteLater();
}

}  // namespace

// The end is rounded up so that a partly visible row counts: with 28 px rows, top 14 and height
// 300, 341 / 28 gives 12. A top past the end yields an empty range at `count`.
RowRange rows_in_view(std::size_t count, int row_height, int top, int height) {
  if (count == 0 || row_height <= 0 || height <= 0) return {};
  top = std::max(top, 0);
  const auto first = std::min<std::size_t>(static_cast<std::size_t>(top / row_height), count);
  const auto end = static_cast<std::size_t>((top + height + row_height - 1) / row_height);
  return {first, std::min(end, count)};
}

VirtualList::VirtualList(int row_height, QWidget* parent)
    : QAbstractScrollArea(parent), row_height_(std::max(row_height, 1)) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(row_height_);
  viewport()->setAutoFillBackground(false);
}

void VirtualList::set_rows(std::size_t count, Make make) {
  // Old rows all go, even at indexes that remain, since the new maker may build them differently.
  for (auto& [i, w] : made_) drop(w);
  made_.clear();
  count_ = count;
  make_ = std::move(make);
  fit_height();
  sync();
}

void VirtualList::set_max_height(int px) {
  max_height_ = px;
  fit_height();
}

void VirtualList::scroll_to(std::size_t index) {
  auto* bar = verticalScrollBar();
  const int top = static_cast<int>(std::min(index, count_)) * row_height_;
  const int bottom = top + row_height_;
  if (top < bar->value()) {
    bar->setValue(top);
  } else if (bottom > bar->value() + viewport()->height()) {
    bar->setValue(bottom - viewport()->height());
  }
}

QWidget* VirtualList::row(std::size_t index) const {
  auto it = made_.find(index);
  return it == made_.end() ? nullptr : it->second;
}

QSize VirtualList::sizeHint() const {
  // The cap keeps the product within int for row heights below 2048.
  const int whole = static_cast<int>(std::min<std::size_t>(count_, 1 << 20)) * row_height_;
  return {QAbstractScrollArea::sizeHint().width(),
          max_height_ > 0 ? std::min(whole, max_height_) : whole};
}

void VirtualList::fit_height() {
  if (max_height_ > 0) setFixedHeight(sizeHint().height());
  updateGeometry();
}

void VirtualList::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  sync();
}

// Nothing is shifted here; sync() positions each row from the new value.
void VirtualList::scrollContentsBy(int, int) { sync(); }

void VirtualList::sync() {
  auto* bar = verticalScrollBar();
  const int view = viewport()->height();
  const long long whole = static_cast<long long>(count_) * row_height_;
  bar->setPageStep(view);
  // May lower the value when the list shrinks, so `top` is read only afterwards.
  bar->setRange(0, static_cast<int>(std::clamp<long long>(whole - view, 0, 1 << 30)));
  const int top = bar->value();
  const RowRange in_view = rows_in_view(count_, row_height_, top, view);
  for (auto it = made_.begin(); it != made_.end();) {
    if (it->first < in_view.first || it->first >= in_view.last) {
      drop(it->second);
      it = made_.erase(it);
    } else {
      ++it;
    }
  }
  const int width = viewport()->width();
  for (std::size_t i = in_view.first; i < in_view.last; ++i) {
    QWidget*& w = made_[i];
    if (!w) {
      w = make_ ? make_(i, viewport()) : nullptr;
      if (!w) {
        // The lookup above already inserted an empty entry, which must not stay in the map.
        made_.erase(i);
        continue;
      }
      w->setParent(viewport());
      w->show();
    }
    w->setGeometry(0, static_cast<int>(i) * row_height_ - top, width, row_height_);
  }
}

}  // namespace tarnwick::ui
