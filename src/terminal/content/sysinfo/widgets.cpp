/*
 * Paints and measures the building blocks of the monitor page from values handed in by their
 * owner. Setters keep the value, ask for a repaint, and ask for a new layout only when the size
 * hints may have changed. Colours of frames and processor cells are looked up at paint time, while
 * a text cell keeps the colour it was given. The card row and the sideways scroller work the other
 * way round, turning the width they receive into fixed card sizes or a height, and then tell the
 * layout above.
 */
#include "terminal/content/sysinfo/widgets.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "terminal/content/sysinfo/texts.hpp"
#include "terminal/ui/flow_layout.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::sysinfo::view {

namespace {

// Looked up on every call, so a repaint picks up a changed look without anything being stored
// here.
const theme::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

constexpr int kCoreWidth = 6, kCoreHeight = 20, kCoreGap = 3;

}  // namespace

Cell::Cell(Style style, theme::Color color, QWidget* parent)
    : QWidget(parent), style_(style), color_(color) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont Cell::font() const { return ui::ui_font(style_.px, 400, style_.mono); }

void Cell::set(std::string text, theme::Color color) {
  // True for any change of text, shorter as well as longer. A change of colour alone repaints but
  // leaves the layout as it is.
  const bool grew = text != text_;
  if (!grew && color == color_) return;
  text_ = std::move(text);
  color_ = color;
  if (grew) updateGeometry();
  update();
}

void Cell::set_shrinks(bool on) {
  shrinks_ = on;
  updateGeometry();
}

QSize Cell::sizeHint() const {
  const QFontMetricsF m(font());
  // Rounded up, since cutting off a fractional advance would make the cell narrower than its text.
  return {int(std::ceil(m.horizontalAdvance(QString::fromStdString(text_)))), int(style_.line)};
}

QSize Cell::minimumSizeHint() const { return shrinks_ ? QSize(0, int(style_.line)) : sizeHint(); }

QString Cell::shown() const {
  return QFontMetrics(font()).elidedText(QString::fromStdString(text_), Qt::ElideRight, width());
}

void Cell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(ui::qcolor(color_));
  const auto align = (style_.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  p.drawText(rect(), align | Qt::TextSingleLine, shown());
}

Card::Card(const std::string& title, QWidget* parent) : QWidget(parent) {
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(12, 12, 12, 12);
  rows_->setSpacing(8);
  auto* head = new QWidget();
  // As high as a headline cell's line, so a card without a headline gets a title row no lower than
  // one that has it.
  head->setMinimumHeight(22);
  head_ = new QHBoxLayout(head);
  head_->setContentsMargins(0, 0, 0, 0);
  head_->setSpacing(8);
  title_ = new Cell(Cell::kSmall, look_palette().text_secondary);
  title_->set(title, look_palette().text_secondary);
  title_->set_shrinks(false);
  head_->addWidget(title_, 0, Qt::AlignVCenter);
  head_->addStretch(1);
  rows_->addWidget(head);
}

// Added after the stretch, which pushes it to the right edge.
void Card::set_headline(QWidget* headline) { head_->addWidget(headline, 0, Qt::AlignVCenter); }

void Card::restyle() {
  // The title holds its own colour, so a new look must be handed to it; the frame only needs the
  // repaint.
  title_->set(title_->text(), look_palette().text_secondary);
  update();
}

void Card::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& pal = look_palette();
  ui::Frame frame;
  frame.fill = theme::Color::with_alpha(pal.text, 0.03f);
  frame.border = pal.border;
  frame.radius = 10;
  ui::paint_frame(p, QRectF(rect()), frame);
}

Cores::Cores(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void Cores::set(std::vector<float> busy) {
  // The size hints depend on the number of processors alone, so new readings for the same number
  // only repaint.
  const bool reshape = busy.size() != busy_.size();
  busy_ = std::move(busy);
  if (reshape) updateGeometry();
  update();
}

int Cores::per_line(int width) const {
  // The last cell of a line has no gap after it, hence the gap added to the width: at 60 pixels,
  // 63 / 9 gives 7 cells, which fill 7 * 6 + 6 * 3 = 60. Never below 1, as callers divide by it.
  return std::max(1, (width + kCoreGap) / (kCoreWidth + kCoreGap));
}

int Cores::heightForWidth(int width) const {
  // Without this, zero lines would give a height of minus one gap.
  if (busy_.empty()) return 0;
  const int n = int(busy_.size());
  // Rounds up to whole lines: 16 processors at 7 a line take (16 + 6) / 7 = 3 lines, 3 * 20 + 2 *
  // 3 = 66 pixels high.
  const int lines = (n + per_line(width) - 1) / per_line(width);
  return lines * kCoreHeight + (lines - 1) * kCoreGap;
}

QSize Cores::sizeHint() const {
  const int n = int(busy_.size());
  return {n * kCoreWidth + std::max(0, n - 1) * kCoreGap, kCoreHeight};
}

QSize Cores::minimumSizeHint() const { return {kCoreWidth, kCoreHeight}; }

theme::Color Cores::fill_of(float busy) {
  return level_color(busy, look_palette().success, look_palette());
}

void Cores::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& pal = look_palette();
  const int per = per_line(width());
  for (std::size_t i = 0; i < busy_.size(); ++i) {
    const int x = int(i % per) * (kCoreWidth + kCoreGap);
    const int y = int(i / per) * (kCoreHeight + kCoreGap);
    const QRectF cell(x, y, kCoreWidth, kCoreHeight);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(cell, 2, 2);
    p.setClipPath(clip);
    p.fillRect(cell, ui::qcolor(pal.hover));
    // NaN passes through clamp unchanged, so it is turned into an empty cell first.
    const float f = std::isnan(busy_[i]) ? 0.f : std::clamp(busy_[i], 0.f, 1.f);
    const double h = kCoreHeight * double(f);
    // Grows upward from the cell's lower edge: a quarter busy is 5 of 20 pixels, starting 15 below
    // the top.
    p.fillRect(QRectF(x, y + kCoreHeight - h, kCoreWidth, h), ui::qcolor(fill_of(busy_[i])));
    p.restore();
  }
}

CardRow::CardRow(std::vector<QWidget*> cards, int min_width, int gap, QWidget* parent)
    : QWidget(parent), cards_(std::move(cards)), min_width_(min_width), gap_(gap) {
  auto* flow = new ui::FlowLayout(this, gap, gap);
  for (auto* c : cards_) flow->addWidget(c);
}

int CardRow::per_line(int width) const {
  const int n = int(cards_.size());
  // The upper bound is kept at 1 or more because clamp needs its bounds in order even with no
  // cards.
  return std::clamp((width + gap_) / (min_width_ + gap_), 1, std::max(1, n));
}

void CardRow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fit();
}

// Cards are at least `min_width_` wide while two or more share a line; alone on its line a card
// takes the row's width, down to what its contents need, so a narrow pane never cuts a card's
// right edge.
QSize CardRow::minimumSizeHint() const {
  int need = 0;
  for (auto* c : cards_)
    if (!c->isHidden() && c->layout()) need = std::max(need, c->layout()->minimumSize().width());
  return {std::min(need, min_width_), 0};
}

void CardRow::fit() {
  // Sizing the cards can lead back here; a nested call returns at once, so every exit below must
  // clear the flag.
  if (fitting_) return;
  fitting_ = true;
  std::vector<QWidget*> shown;
  for (auto* c : cards_)
    if (!c->isHidden()) shown.push_back(c);
  // Must come before the clamp below, whose upper bound would otherwise be 0, under its lower
  // bound of 1.
  if (shown.empty()) {
    fitting_ = false;
    return;
  }
  // Only visible cards count, so the rest widen when one is hidden. With a minimum of 300 and a
  // gap of 12, a width of 700 gives 712 / 312 = 2 a line, each (700 - 12) / 2 = 344 wide.
  const int per = std::clamp((width() + gap_) / (min_width_ + gap_), 1, int(shown.size()));
  const int w = per == 1 ? width() : std::max(min_width_, (width() - (per - 1) * gap_) / per);
  bool resized = false;
  for (std::size_t first = 0; first < shown.size(); first += std::size_t(per)) {
    const auto last = std::min(shown.size(), first + std::size_t(per));
    int tallest = 0;
    for (auto i = first; i < last; ++i) {
      // Contents that wrap get their height at the new width; the plain size hint would not know
      // about it.
      auto* layout = shown[i]->layout();
      const int h = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(w)
                                                          : shown[i]->sizeHint().height();
      tallest = std::max(tallest, h);
    }
    for (auto i = first; i < last; ++i) {
      // Cards already fixed at this size are left alone, so a pass that changes nothing asks for
      // no new layout and the exchange with the layout above comes to rest.
      if (shown[i]->size() == QSize(w, tallest) && shown[i]->minimumSize() == QSize(w, tallest))
        continue;
      shown[i]->setFixedSize(w, tallest);
      resized = true;
    }
  }
  // The row's own height follows from its cards': the layout above asks again.
  if (resized) updateGeometry();
  fitting_ = false;
}

SideScroll::SideScroll(QWidget* table, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  // The table stretches to fill a wider viewport but is not squeezed below its minimum, which is
  // when the bar appears.
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setWidget(table);
  viewport()->setAutoFillBackground(false);
  table->setAutoFillBackground(false);
  // Rows shown or hidden change the table's height: this holder's follows.
  table->installEventFilter(this);
}

bool SideScroll::cut() const { return widget() && widget()->minimumSizeHint().width() > width(); }

int SideScroll::height_needed() const {
  if (!widget()) return 0;
  const int table = widget()->sizeHint().height();
  // The bar takes its height from the viewport, so it is added to keep the last row uncovered.
  return cut() ? table + horizontalScrollBar()->sizeHint().height() : table;
}

QSize SideScroll::sizeHint() const {
  return {widget() ? widget()->sizeHint().width() : 0, height_needed()};
}

// Any width: the table scrolls rather than widen the page.
QSize SideScroll::minimumSizeHint() const { return {0, height_needed()}; }

void SideScroll::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // The height depends on the width only through the bar, so the layout is asked again just when
  // the bar comes or goes.
  if (cut() != was_cut_) {
    was_cut_ = cut();
    updateGeometry();
  }
}

bool SideScroll::eventFilter(QObject* watched, QEvent* e) {
  // Only listens: the event still goes on to the table.
  if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, e);
}

}  // namespace tarnwick::content::sysinfo::view
