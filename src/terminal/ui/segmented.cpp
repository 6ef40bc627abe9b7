#include "terminal/ui/segmented.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::controls {

SegmentedChoice::SegmentedChoice(QWidget* parent) : QWidget(parent), palette_(&theme::DARK) {
  // No keyboard focus and no hover look: the pointer cursor is the only hint.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  relayout();
}

void SegmentedChoice::set_segments(std::vector<std::string> labels, std::vector<bool> selected,
                                   const UiPalette& p) {
  labels_ = std::move(labels);
  selected_ = std::move(selected);
  palette_ = &p;
  relayout();
  update();
}

void SegmentedChoice::relayout() {
  const SegmentTrackStyle track = segment_track_style(*palette_);
  const SegmentStyle seg = segment_style(false, *palette_);
  const QFontMetrics fm(text_font(TextKind::Label));
  rects_.clear();
  int x = static_cast<int>(track.pad);
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (i) x += static_cast<int>(track.gap);
    const int w =
        fm.horizontalAdvance(QString::fromStdString(labels_[i])) + 2 * static_cast<int>(seg.pad_x);
    rects_.emplace_back(x, static_cast<int>(track.pad), w, static_cast<int>(seg.height));
    x += w;
  }
  setFixedSize(sizeHint());
  updateGeometry();
}

QRect SegmentedChoice::segment_rect(size_t i) const { return rects_.at(i); }

QSize SegmentedChoice::sizeHint() const {
  const SegmentTrackStyle track = segment_track_style(*palette_);
  const int pad = static_cast<int>(track.pad);
  if (rects_.empty()) return {2 * pad, 2 * pad};  // the bare track
  return {rects_.back().right() + 1 + pad,
          static_cast<int>(segment_style(false, *palette_).height) + 2 * pad};
}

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
  return -1;
}

void SegmentedChoice::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton ? segment_at(e->position().toPoint()) : -1;
  e->accept();
}

void SegmentedChoice::mouseReleaseEvent(QMouseEvent* e) {
  const int at = segment_at(e->position().toPoint());
  const bool click = e->button() == Qt::LeftButton && at >= 0 && at == pressed_;
  pressed_ = -1;
  if (click && on_click_) on_click_(static_cast<size_t>(at));
}

}  // namespace tarnwick::ui::controls
