/*
 * Draws the closed select box and builds the list that drops down from it. The two do not know
 * each other: the field only reports a click through its callback and is told through `set_open`
 * how to look, while `scheme_list` makes a separate child of the window and returns it already
 * placed and shown. Choosing a row goes to the `pick` function passed in. Closing the list is up
 * to the caller.
 */
#include "terminal/settings/scheme_select.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"
#include "terminal/ui/styles.hpp"

namespace tarnwick::settings {

namespace {

constexpr int kPadLeft = 10, kPadRight = 6, kGap = 6, kChevron = 14;
constexpr float kFieldRadius = 6, kListRadius = 8;
constexpr int kListPad = 4;
constexpr int kRow = 28;

// The list's frame: raised background, strong border, rounded.
class ListFrame : public QWidget {
 public:
  // The palette is kept by address and must outlive the frame.
  ListFrame(const theme::UiPalette& p, QWidget* parent) : QWidget(parent), palette_(&p) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts a one-pixel outline on whole pixels, where it stays sharp.
    ui::paint_frame(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                    ui::Frame{palette_->surface, palette_->border_strong, kListRadius});
  }

 private:
  const theme::UiPalette* palette_;
};

}  // namespace

// The field takes no focus, so a click on it leaves the keyboard where it was.
SchemeField::SchemeField(std::string id, std::string name, int width, bool open,
                         const theme::UiPalette& p, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), open_(open), palette_(&p) {
  setObjectName(QString::fromStdString(id));
  setFixedSize(width, kHeight);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void SchemeField::set_open(bool open) {
  if (open == open_) return;
  open_ = open;
  update();
}

// A field 180 wide leaves 180 - 10 - 6 - 14 - 6 = 144 px for the name; the chevron takes the rest
// on the right.
QRectF SchemeField::name_box() const {
  return {qreal(kPadLeft), 0, qreal(std::max(0, width() - kPadLeft - kPadRight - kChevron - kGap)),
          qreal(height())};
}

QString SchemeField::shown_name() const {
  const QFontMetrics fm(ui::text_font(ui::TextKind::Label));
  return fm.elidedText(QString::fromStdString(name_), Qt::ElideRight,
                       static_cast<int>(name_box().width()));
}

void SchemeField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  ui::paint_frame(
      p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
      ui::Frame{palette_->panel, open_ ? palette_->text_secondary : palette_->border_strong,
                kFieldRadius});
  p.setFont(ui::text_font(ui::TextKind::Label));
  p.setPen(ui::qcolor(palette_->text));
  p.drawText(name_box(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_name());
  const QRectF chevron(width() - kPadRight - kChevron, 0, kChevron, height());
  ui::controls::paint_icon(p, chevron, ui::controls::icon_path("chevron"), palette_->text_muted,
                           kChevron);
}

void SchemeField::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

// A click is a left press and a left release inside the field, so dragging off before letting go
// cancels it. The callback comes last, after `pressed_` is cleared, and nothing of the field is
// touched after it.
void SchemeField::mouseReleaseEvent(QMouseEvent* e) {
  const bool click =
      pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click && on_click_) on_click_();
}

QWidget* scheme_list(QWidget* window, QPoint at, int width, const schemes::SchemeList& list,
                     const theme::UiPalette& p, schemes::PickFn pick) {
  auto* frame = new ListFrame(p, window);
  frame->setObjectName(QStringLiteral("scheme-menu"));
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(kListPad, kListPad, kListPad, kListPad);
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(true);
  area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
  // The viewport and the rows leave their background unfilled, so the frame's own shows through.
  area->viewport()->setAutoFillBackground(false);
  auto* rows = new QWidget;
  rows->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(rows);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  for (auto* r : schemes::scheme_rows(list, p, std::move(pick))) col->addWidget(r);
  area->setWidget(rows);
  outer->addWidget(area);

  // Every row when there is room below the field; else as many as the window holds, scrolled,
  // and pulled up by the placement when even that does not fit below.
  const int content = static_cast<int>(list.size()) * kRow + 2 * kListPad;
  const int margin = ui::kWindowMargin;
  const int below = window->height() - margin - at.y();
  const int whole = std::max(kRow + 2 * kListPad, window->height() - 2 * margin);
  // Take those 568 px in a window 600 high with an 8 px margin. Opened at y = 300 there are 292
  // below, more than the six rows asked for, so the list is 292 high and scrolls. At y = 500 only
  // 92 are left, so it gets its full 568, within the 584 the window allows, and `place` moves it
  // up.
  const int height = std::min(content, below >= std::min(content, 6 * kRow) ? below : whole);
  // The size is set before the placing, which has to keep the whole frame inside the window.
  frame->resize(width, height);
  ui::popup::cast_shadow(frame, p.light);
  ui::popup::place(frame, at);
  frame->show();
  frame->raise();
  return frame;
}

}  // namespace tarnwick::settings
