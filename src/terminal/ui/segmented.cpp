/*
 * Draws a track of labelled segments that wraps onto further lines when it is narrow, and reports
 * clicks on them. One placement routine serves the size hints, the height for a width and the
 * stored rectangles, so the space asked for matches what is drawn. Painting and hit testing both
 * read those stored rectangles, which are renewed with new segments and on each resize.
 */
#include "terminal/ui/segmented.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::controls {

SegmentedChoice::SegmentedChoice(QWidget* parent) : QWidget(parent), palette_(&theme::DARK) {
  // No keyboard focus and no hover look: the pointer cursor is the only hint.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  relayout();
}

// Both lists must have the same length, as painting reads selected_ by label index. The palette is
// kept by address and must outlive its use here.
void SegmentedChoice::set_segments(std::vector<std::string> labels, std::vector<bool> selected,
                                   const UiPalette& p) {
  labels_ = std::move(labels);
  selected_ = std::move(selected);
  palette_ = &p;
  relayout();
  update();
}

std::vector<QRect> SegmentedChoice::placed(int width) const {
  const SegmentTrackStyle track = segment_track_style(*palette_);
  const SegmentStyle seg = segment_style(false, *palette_);
  const QFontMetrics fm(text_font(TextKind::Label));
  const int pad = static_cast<int>(track.pad), gap = static_cast<int>(track.gap);
  const int h = static_cast<int>(seg.height);
  std::vector<QRect> out;
  int x = pad, y = pad;
  for (const std::string& label : labels_) {
    const int w =
        fm.horizontalAdvance(QString::fromStdString(label)) + 2 * static_cast<int>(seg.pad_x);
    if (!out.empty()) {
      // With pad 2, gap 4, width 120 and segments of 50, the second ends at 106. The third would
      // need 106 + 4 + 50 + 2 = 162, so it starts a new line. The first segment never wraps.
      if (width > 0 && x + gap + w + pad > width) {
        x = pad;
        y += h + gap;
      } else {
        x += gap;
      }
    }
    out.emplace_back(x, y, w, h);
    x += w;
  }
  return out;
}

void SegmentedChoice::relayout() {
  // Until the widget has been given a size, width() is only Qt's default and must not cause
  // wrapping; 0 asks for one line.
  rects_ = placed(width() > 0 && testAttribute(Qt::WA_Resized) ? width() : 0);
  setSizePolicy([] {
    QSizePolicy p(QSizePolicy::Maximum, QSizePolicy::Fixed);
    p.setHeightForWidth(true);
    return p;
  }());
  updateGeometry();
}

void SegmentedChoice::resizeEvent(QResizeEvent*) {
  const int lines_before = rects_.empty() ? 0 : rects_.back().bottom();
  rects_ = placed(width());
  // Its height follows the lines at the width it was given: the layout asks again.
  if ((rects_.empty() ? 0 : rects_.back().bottom()) != lines_before) updateGeometry();
  update();
}

QRect SegmentedChoice::segment_rect(size_t i) const { return rects_.at(i); }

int SegmentedChoice::least_width() const {
  const int pad = static_cast<int>(segment_track_style(*palette_).pad);
  int widest = 0;
  for (const QRect& r : placed(0)) widest = std::max(widest, r.width());
  return widest + 2 * pad;
}

int SegmentedChoice::heightForWidth(int width) const {
  const int pad = static_cast<int>(segment_track_style(*palette_).pad);
  // Raising the width also keeps 0 away from placed, where it would mean a single line.
  const auto lines = placed(std::max(width, least_width()));
  // QRect's bottom is the last row inside, hence the 1: top 2 and height 24 give 25, and with pad
  // 2 the height is 28.
  return lines.empty() ? 2 * pad : lines.back().bottom() + 1 + pad;
}

QSize SegmentedChoice::sizeHint() const {
  const int pad = static_cast<int>(segment_track_style(*palette_).pad);
  const auto one = placed(0);
  if (one.empty()) return {2 * pad, 2 * pad};  // the bare track
  // As wide as all in one line; as high as the lines take at the width it has.
  const int high =
      testAttribute(Qt::WA_Resized) ? heightForWidth(width()) : one.back().bottom() + 1 + pad;
  return {one.back().right() + 1 + pad, high};
}

QSize SegmentedChoice::minimumSizeHint() const { return {least_width(), sizeHint().height()}; }

void SegmentedChoice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const SegmentTrackStyle track = segment_track_style(*palette_);
  paint_rounded(p, rect(), track.radius, track.fill);
  p.setFont(text_font(TextKind::Label));
  for (size_t i = 0; i < rects_.size(); ++i) {
    const SegmentStyle s = segment_style(selected_[i], *palette_);
    paint_frame(p, rects_[i], s.frame);
    p.setPen(qcolor(s.text));
    p.drawText(rects_[i], Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(labels_[i]));
  }
}

int SegmentedChoice::segment_at(QPoint at) const {
  for (size_t i = 0; i < rects_.size(); ++i)
    if (rects_[i].contains(at)) return static_cast<int>(i);
  // The padding and the gaps between segments belong to none.
  return -1;
}

void SegmentedChoice::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton ? segment_at(e->position().toPoint()) : -1;
  e->accept();
}

void SegmentedChoice::mouseReleaseEvent(QMouseEvent* e) {
  const int at = segment_at(e->position().toPoint());
  // A click needs press and release on the same segment; sliding off before the release cancels
  // it.
  const bool click = e->button() == Qt::LeftButton && at >= 0 && at == pressed_;
  pressed_ = -1;
  if (click && on_click_) on_click_(static_cast<size_t>(at));
}

}  // namespace tarnwick::ui::controls
