/*
 * Shows a colour as a small swatch and, on request, builds a panel on the same window where it is
 * picked by pointer or arrow keys. The parts of the panel store no colour: they read the swatch's
 * through `shown()` and hand a changed copy to `pick()`, which stores it, repaints the swatch and
 * the open parts, and then reports it. `set_value()` and `set_rgb()` end in the same repaint but
 * report nothing. The panel belongs to the window while its parts refer to the swatch, so the
 * swatch must close it before it goes or is hidden.
 */
#include "terminal/ui/color_picker.hpp"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::ui {

namespace picker {

namespace {

// The standard HSL to RGB mapping, per channel.
double channel(double n, const theme::Hsla& c) {
  // Hue is a circle: whole turns are dropped, so 1.0 gives the same red as 0.0.
  const double h = c.h - std::floor(c.h);
  const double s = std::clamp<double>(c.s, 0, 1), l = std::clamp<double>(c.l, 0, 1);
  // `n` shifts the hue circle, counted in twelfths, for each channel. Pure red (hue 0, s 1, l 0.5)
  // has a = 0.5: n = 0 gives k = 0 and 0.5 + 0.5 = 1, while n = 8 and n = 4 both give 0.5 - 0.5 =
  // 0, hence FF0000.
  const double k = std::fmod(n + h * 12.0, 12.0);
  const double a = s * std::min(l, 1.0 - l);
  return l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
}

std::uint32_t byte_of(double v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

// The offsets 0, 8 and 4 belong to red, green and blue. Alpha plays no part in the result.
std::uint32_t rgb_of(const theme::Hsla& c) {
  return byte_of(channel(0, c)) << 16 | byte_of(channel(8, c)) << 8 | byte_of(channel(4, c));
}

theme::Hsla hsla_of(std::uint32_t rgb) { return theme::h(theme::Color::rgb(rgb)); }

}  // namespace picker

namespace {

constexpr int kPad = 12, kSquareW = 169, kSquareH = 121, kStripH = 14, kGap = 10, kNoneH = 26;
// Key steps as a share of the full 0..1 range; Shift takes the coarse one.
constexpr float kFine = 0.01f, kCoarse = 0.1f;

QColor qrgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u)); }

// A focusable part of the pop-up that takes the pointer and the arrow keys.
class Part : public QWidget {
 public:
  Part(ColorPicker& owner, const std::string& id) : owner_(owner) {
    setObjectName(QString::fromStdString(id));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  ColorPicker& owner_;
  theme::Hsla current() const { return owner_.shown(); }
  void paint_focus(QPainter& p, const UiPalette& pal) {
    if (!hasFocus()) return;
    p.setPen(QPen(qcolor(pal.accent), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    at(e->position());
  }
  // Qt keeps sending moves to the pressed widget when the pointer leaves it, so `at()` can get
  // positions outside the part and has to clamp them.
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) at(e->position());
  }
  virtual void at(QPointF) {}
};

// Saturation left to right, lightness bottom to top, over the current hue.
class Square : public Part {
 public:
  Square(ColorPicker& owner, const std::string& id, const UiPalette& pal)
      : Part(owner, id), pal_(pal) {
    setFixedSize(kSquareW, kSquareH);
  }

 protected:
  void at(QPointF pos) override {
    auto c = current();
    // Divided by the last pixel's index, not the width, so both edges are reachable: of 169
    // columns, x = 84 gives 0.5 and x = 168 gives exactly 1.
    c.s = static_cast<float>(std::clamp(pos.x() / (width() - 1), 0.0, 1.0));
    c.l = static_cast<float>(std::clamp(1.0 - pos.y() / (height() - 1), 0.0, 1.0));
    owner_.pick(c);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const float step = e->modifiers() & Qt::ShiftModifier ? kCoarse : kFine;
    auto c = current();
    switch (e->key()) {
      case Qt::Key_Left: c.s -= step; break;
      case Qt::Key_Right: c.s += step; break;
      case Qt::Key_Up: c.l += step; break;
      case Qt::Key_Down: c.l -= step; break;
      // An ignored key goes on to the panel, which closes on Escape and Enter.
      default: e->ignore(); return;
    }
    c.s = std::clamp(c.s, 0.0f, 1.0f);
    c.l = std::clamp(c.l, 0.0f, 1.0f);
    owner_.pick(c);
  }
  void paintEvent(QPaintEvent*) override {
    const auto c = current();
    // Drawn again only when the hue moved: the square is the same for every other change.
    if (image_.isNull() || hue_ != c.h) {
      // The size is fixed, so the hue is the only thing the cached image depends on.
      hue_ = c.h;
      image_ = QImage(width(), height(), QImage::Format_RGB32);
      for (int y = 0; y < height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const float l = 1.0f - static_cast<float>(y) / static_cast<float>(height() - 1);
        for (int x = 0; x < width(); ++x) {
          const float s = static_cast<float>(x) / static_cast<float>(width() - 1);
          // Format_RGB32 expects the top byte to be 0xFF.
          line[x] = picker::rgb_of({c.h, s, l, 1}) | 0xFF000000u;
        }
      }
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, image_);
    // Without a value there is no dot, although `shown()` still returns the last colour.
    if (owner_.value()) {
      // The inverse of `at()`; both must use the same width - 1 and height - 1 or the dot would
      // drift from the pointer.
      const QPointF dot(c.s * (width() - 1), (1 - c.l) * (height() - 1));
      p.setBrush(Qt::NoBrush);
      // A wide black ring under a narrow white one stays visible on light and dark colours alike.
      p.setPen(QPen(Qt::black, 3));
      p.drawEllipse(dot, 5, 5);
      p.setPen(QPen(Qt::white, 1.5));
      p.drawEllipse(dot, 5, 5);
    }
    paint_focus(p, pal_);
  }

 private:
  const UiPalette& pal_;
  QImage image_;
  float hue_ = -1;
};

// Hue left to right; saturation and lightness stay.
class HueStrip : public Part {
 public:
  HueStrip(ColorPicker& owner, const std::string& id, const UiPalette& pal)
      : Part(owner, id), pal_(pal) {
    setFixedSize(kSquareW, kStripH);
  }

 protected:
  void at(QPointF pos) override {
    auto c = current();
    c.h = static_cast<float>(std::clamp(pos.x() / (width() - 1), 0.0, 1.0));
    owner_.pick(c);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const float step = e->modifiers() & Qt::ShiftModifier ? kCoarse : kFine;
    auto c = current();
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Down: c.h -= step; break;
      case Qt::Key_Right:
      case Qt::Key_Up: c.h += step; break;
      default: e->ignore(); return;
    }
    // The keys stop at the ends instead of wrapping round, which keeps the marker from jumping
    // across the strip.
    c.h = std::clamp(c.h, 0.0f, 1.0f);
    owner_.pick(c);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), 0);
    // At full saturation and half lightness, RGB changes linearly within each sixth of the hue
    // circle, so seven stops give the exact colours between them. Stop 2, for instance, is hue
    // 1/3, pure green; stops 0 and 6 are both red.
    for (int i = 0; i <= 6; ++i)
      g.setColorAt(i / 6.0, qrgb(picker::rgb_of({static_cast<float>(i) / 6, 1, 0.5f, 1})));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(rect(), 3, 3);
    const double x = current().h * (width() - 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3));
    p.drawRoundedRect(QRectF(x - 3, 1, 6, height() - 2), 2, 2);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRoundedRect(QRectF(x - 3, 1, 6, height() - 2), 2, 2);
    paint_focus(p, pal_);
  }

 private:
  const UiPalette& pal_;
};

// "No colour": a crossed-out swatch and its label.
class NoneRow : public Part {
 public:
  NoneRow(ColorPicker& owner, const std::string& id, std::string label, const UiPalette& pal)
      : Part(owner, id), label_(std::move(label)), pal_(pal) {
    setFixedSize(kSquareW, kNoneH);
  }

 protected:
  void at(QPointF) override { owner_.pick(std::nullopt); }
  void keyPressEvent(QKeyEvent* e) override {
    // Enter is not taken here: it passes to the panel and closes the pop-up without changing the
    // value.
    if (e->key() == Qt::Key_Space) return owner_.pick(std::nullopt);
    e->ignore();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!owner_.value()) paint_rounded(p, rect(), 4, pal_.active);
    const QRectF box(6, (height() - 14) / 2.0, 14, 14);
    paint_frame(p, box, {std::nullopt, pal_.border_strong, 3});
    p.setPen(QPen(qcolor(pal_.danger), 1.5));
    p.drawLine(box.bottomLeft() + QPointF(2, -2), box.topRight() + QPointF(-2, 2));
    p.setFont(text_font(TextKind::Small));
    p.setPen(qcolor(pal_.text));
    p.drawText(QRectF(28, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdString(label_));
    paint_focus(p, pal_);
  }

 private:
  std::string label_;
  const UiPalette& pal_;
};

// The pop-up's card; Tab stays among its parts, Escape and Enter hand the keyboard back.
class Panel : public QWidget {
 public:
  Panel(ColorPicker& owner, const UiPalette& pal) : owner_(owner), pal_(pal) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint_frame(p, rect(), {pal_.panel, pal_.border, 8});
  }
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Escape:
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        // Closing hides the panel and moves the focus, which can run other handlers; the pointer
        // turns null if the swatch is destroyed meanwhile.
        QPointer<ColorPicker> owner = &owner_;
        owner_.close_popup();
        if (owner) owner->setFocus(Qt::OtherFocusReason);
        return;
      }
      default: e->accept();  // nothing leaks to the window behind
    }
  }
  bool focusNextPrevChild(bool next) override {
    // Part declares no Q_OBJECT, so the parts are told apart by dynamic_cast. They come in the
    // order they were added, which is the Tab order.
    QList<QWidget*> parts;
    for (auto* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (dynamic_cast<Part*>(w)) parts.push_back(w);
    if (parts.isEmpty()) return false;
    const auto at = parts.indexOf(focusWidget());
    const auto n = parts.size();
    // Adding n - 1 steps back without going negative: with three parts, back from 0 is (0 + 2) % 3
    // = 2. If no part has the focus, the first gets it.
    const auto to = at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n;
    parts[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  ColorPicker& owner_;
  const UiPalette& pal_;
};

}  // namespace

// The palette is kept by reference, here and in the pop-up's parts, so it must outlive them.
ColorPicker::ColorPicker(std::string id, const UiPalette& p, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), palette_(p) {
  setObjectName(QString::fromStdString(id_));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  show_in_swatch();
}

// The pop-up is the window's child, not the swatch's, and would otherwise stay behind with
// references to a destroyed owner.
ColorPicker::~ColorPicker() { close_popup(); }

std::optional<theme::Hsla> ColorPicker::value() const {
  return has_ ? std::optional<theme::Hsla>(hsla_) : std::nullopt;
}

std::optional<std::uint32_t> ColorPicker::rgb() const {
  return has_ ? std::optional<std::uint32_t>(picker::rgb_of(hsla_)) : std::nullopt;
}

// An empty value clears only `has_`; `hsla_` keeps the last colour, so the pop-up can start from
// it again.
void ColorPicker::set_value(std::optional<theme::Hsla> c) {
  if (c) {
    // A grey or black has no hue of its own: the strip stays where it was.
    const float hue = c->s == 0 || c->l == 0 || c->l == 1 ? hsla_.h : c->h;
    hsla_ = *c;
    hsla_.h = hue;
  }
  has_ = c.has_value();
  show_in_swatch();
}

// Many places in the square share one RGB value (its whole top row is FFFFFF), so converting an
// equal colour back could move the dot.
void ColorPicker::set_rgb(std::optional<std::uint32_t> rgb) {
  if (rgb && this->rgb() == *rgb) return;  // the same colour: the pointer's place stays
  set_value(rgb ? std::optional<theme::Hsla>(picker::hsla_of(*rgb)) : std::nullopt);
}

// The hue is taken as it is, even for a grey, because the parts start from the shown colour. The
// callback runs last, so a holder that reads or sets the value inside it finds the new state. It
// runs for every move of a drag, even if the colour stays the same.
void ColorPicker::pick(std::optional<theme::Hsla> c) {
  if (c) hsla_ = *c;
  has_ = c.has_value();
  show_in_swatch();
  if (on_change_) on_change_(value());
}

void ColorPicker::show_in_swatch() {
  // The palette carries the colour too, for whoever reads the swatch as a plain widget.
  QPalette qp = palette();
  qp.setColor(QPalette::Window, has_ ? qrgb(picker::rgb_of(hsla_)) : QColor(Qt::transparent));
  setPalette(qp);
  update();
  if (popup_)
    for (auto* part : popup_->findChildren<QWidget*>()) part->update();
}

void ColorPicker::open_popup() {
  // A swatch that is its own window has no surrounding window to carry the panel.
  if (popup_ || !window() || window() == this) return;
  auto* panel = new Panel(*this, palette_);
  panel->setParent(window());
  panel->setObjectName(QString::fromStdString(id_ + "-popup"));
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(kPad, kPad, kPad, kPad);
  col->setSpacing(kGap);
  auto* square = new Square(*this, id_ + "-square", palette_);
  col->addWidget(square);
  col->addWidget(new HueStrip(*this, id_ + "-hue", palette_));
  if (none_label_) col->addWidget(new NoneRow(*this, id_ + "-none", *none_label_, palette_));
  // With the sizes above the panel is 193 wide and 169 high, or 205 high with the "no colour" row.
  panel->adjustSize();
  popup::cast_shadow(panel, palette_.light);
  // Set before placing, since `place_popup()` does nothing without it.
  popup_ = panel;
  place_popup();
  panel->show();
  panel->raise();
  square->setFocus(Qt::PopupFocusReason);
  new popup::OutsidePress(panel, [this](QMouseEvent*, QWidget*) {
    // Noted for `mouseReleaseEvent()`, which by then finds no pop-up and could not tell this press
    // from a fresh click.
    closed_outside_at_ = now();
    close_popup();
    return false;
  });
  update();
}

void ColorPicker::close_popup() {
  if (!popup_) return;
  QPointer<QWidget> gone = popup_;
  // Cleared before hiding, so a nested call returns at once. Deletion is deferred because the
  // panel's own key handler can be the caller.
  popup_ = nullptr;
  gone->hide();
  gone->deleteLater();
  update();
}

void ColorPicker::place_popup() {
  if (!popup_) return;
  // The panel is placed in window coordinates, 6 px below the swatch's lower left corner.
  popup::place(popup_, mapTo(window(), QPoint(0, height() + 6)));
}

void ColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // While the pop-up is open the focus sits in one of its parts, so `hasFocus()` alone would let
  // the border go dim.
  const bool lit = popup_ || hasFocus();
  if (has_) {
    paint_frame(p, r,
                {Color::rgb(picker::rgb_of(hsla_)), lit ? palette_.accent : palette_.border, 5});
  } else {
    paint_frame(p, r, {palette_.surface, lit ? palette_.accent : palette_.border_strong, 5});
    p.setPen(QPen(qcolor(palette_.danger), 1.5));
    p.drawLine(r.bottomLeft() + QPointF(4, -4), r.topRight() + QPointF(-4, 4));
  }
}

void ColorPicker::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void ColorPicker::mouseReleaseEvent(QMouseEvent* e) {
  const bool click =
      pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (!click) return;
  if (popup_) return close_popup();
  // If the outside press fell on the swatch itself, a release 120 ms later is dropped; one 400 ms
  // later opens the pop-up again.
  if (closed_outside_at_ && now() - *closed_outside_at_ < kReopenAfter) return;
  open_popup();
}

void ColorPicker::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
      if (!popup_) open_popup();
      return;
    case Qt::Key_Escape:
      // An open pop-up goes first; only then does Escape reach the dialog.
      if (popup_) return close_popup();
      break;
    default: break;
  }
  QWidget::keyPressEvent(e);
}

void ColorPicker::moveEvent(QMoveEvent*) { place_popup(); }

// Also sent when a parent is hidden, such as a page being switched; the panel on the window would
// otherwise stay visible.
void ColorPicker::hideEvent(QHideEvent*) { close_popup(); }

}  // namespace tarnwick::ui
