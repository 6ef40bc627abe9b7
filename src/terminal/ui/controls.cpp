#include "terminal/ui/controls.hpp"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::ui::controls {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

int text_width(const QFont& f, const std::string& s) {
  return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(qs(s))));
}

// Press and release over the same widget with the left button.
bool left_release_inside(QWidget* w, QMouseEvent* e) {
  return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

// The ring of a control that holds the keyboard focus, 2 px wide in `color`, `inset` px inside
// its edge.
void paint_focus_ring(QPainter& p, const QRectF& r, float radius, Color color, float inset) {
  const qreal in = inset + 1;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(qcolor(color), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(in, in, -in, -in), std::max(0.0f, radius - inset),
                    std::max(0.0f, radius - inset));
  p.restore();
}

bool presses(const QKeyEvent& e, bool enter_too) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (e.key() == Qt::Key_Space) return true;
  return enter_too && (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter);
}

}  // namespace

namespace {

// Lines broken as `fit::wrap` breaks them at `width`, one per line box of the text style's height,
// each centred in its box as a single-line text is. Measuring and drawing both lay the text out
// here: a measure of its own (the font's bounding box over the lines, divided by the line spacing)
// counted one line more than was drawn whenever a line stood taller than the spacing, and left a
// blank line under the text.
int lay_out(QTextLayout& layout, TextKind kind, int width) {
  const qreal line = text_style(kind).line_px;
  QTextOption option;
  option.setWrapMode(fit::kWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  int n = 0;
  for (;; ++n) {
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    l.setLineWidth(width);
    l.setPosition(QPointF(0, n * line + (line - l.height()) / 2));
  }
  layout.endLayout();
  return n;
}

}  // namespace

QSize wrapped_size(TextKind kind, const std::string& text, int wrap_width) {
  const QFont f = text_font(kind);
  const int line = static_cast<int>(text_style(kind).line_px);
  const int w = text_width(f, text);
  if (wrap_width <= 0 || w <= wrap_width) return {w, line};
  QTextLayout layout(fit::keep_runs(f, qs(text), wrap_width), f);
  return {wrap_width, std::max(1, lay_out(layout, kind, wrap_width)) * line};
}

void draw_wrapped(QPainter& p, TextKind kind, const QString& s, QPointF at, int width) {
  const QFont f = text_font(kind);
  // What `wrapped_size` measured as one line is drawn as one. The layout finds a text a
  // fraction of a pixel wider than its advance (and joined runs wider still), so at exactly its
  // own width it would carry the last word onto a line the widget was never given.
  if (std::ceil(QFontMetricsF(f).horizontalAdvance(s)) <= width) width = 1 << 20;
  QTextLayout layout(fit::keep_runs(f, s, width), f);
  lay_out(layout, kind, width);
  layout.draw(&p, at);
}

// --- text ---------------------------------------------------------------------------------

Text::Text(std::string text, TextKind kind, Color color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), kind_(kind), color_(color) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Text::set_text(std::string text) {
  // Panels hand every text again at each refresh: the same one asks for no new layout.
  if (text == text_) return;
  text_ = std::move(text);
  measured_ = QSize();
  updateGeometry();
  update();
  sync_tip();
}

void Text::set_color(Color color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void Text::set_elide(bool on) {
  elide_ = on;
  // Preferred shrinks down to the minimum size hint, which is zero wide when eliding.
  updateGeometry();
  sync_tip();
}

void Text::set_apart(apart::Shared shared, bool middle) {
  apart_ = shared;
  apart_middle_ = middle;
  shown_.reset();
  set_elide(true);
  update();
}

QString Text::one_line() const {
  const QFont f = text_font(kind_);
  QString s = qs(text_);
  if (apart_) return apart::fitted(f, s, *apart_, static_cast<float>(width()), apart_middle_);
  if (elide_) return fit::line(f, s, width()).shown;
  return s.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void Text::set_wrap_to_width(bool on) {
  wrap_to_width_ = on;
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(on);
  setSizePolicy(on ? policy : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
  measured_ = QSize();
  updateGeometry();
}

int Text::heightForWidth(int width) const {
  if (!wrap_to_width_) return QWidget::heightForWidth(width);
  return wrapped_size(kind_, text_, std::max(1, width)).height();
}

bool Text::elided() const {
  if (!elide_ || wrap_to_width_ || wrap_width_ > 0) return false;
  return text_width(text_font(kind_), text_) > width();
}

void Text::sync_tip() { fit::tip(*this, qs(text_), elided()); }

void Text::resizeEvent(QResizeEvent*) { sync_tip(); }

void Text::set_wrap_width(int width) {
  wrap_width_ = std::max(0, width);
  measured_ = QSize();
  updateGeometry();
}

QSize Text::sizeHint() const {
  const QFont f = text_font(kind_);
  if (!measured_.isValid() || measured_in_ != f) {
    measured_ = wrapped_size(kind_, text_, wrap_width_);
    measured_in_ = f;
  }
  return measured_;
}

QSize Text::minimumSizeHint() const {
  if (wrap_to_width_) return QSize(0, static_cast<int>(text_style(kind_).line_px));
  return elide_ ? QSize(0, sizeHint().height()) : sizeHint();
}

void Text::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFont f = text_font(kind_);
  p.setFont(f);
  p.setPen(qcolor(color_));
  QString s = qs(text_);
  if (wrap_to_width_) {
    draw_wrapped(p, kind_, s, QPointF(0, 0), width());
    return;
  }
  // Broken where the size hint measured it: given more room than the wrap width, the lines
  // would break later, need fewer lines and leave an empty one under the text.
  if (wrap_width_ > 0 && height() > text_style(kind_).line_px) {
    draw_wrapped(p, kind_, s, QPointF(0, 0), std::min(width(), wrap_width_));
    return;
  }
  if (!shown_ || shown_->text != text_ || shown_->font != f || shown_->width != width()) {
    QStaticText line(one_line());
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), f);
    shown_ = Shown{text_, f, width(), std::move(line)};
  }
  const QSizeF size = shown_->line.size();
  p.drawStaticText(QPointF(0, std::floor((height() - size.height()) / 2)), shown_->line);
}

Text* small(std::string text, Color color, QWidget* parent) {
  return new Text(std::move(text), TextKind::Small, color, parent);
}
Text* label(std::string text, Color color, QWidget* parent) {
  return new Text(std::move(text), TextKind::Label, color, parent);
}
Text* mono(std::string text, Color color, QWidget* parent) {
  return new Text(std::move(text), TextKind::Mono, color, parent);
}

QWidget* field(std::string label_text, QWidget* child, const UiPalette& p, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  col->addWidget(small(std::move(label_text), p.text_secondary));
  col->addWidget(child);
  return box;
}

// --- button -------------------------------------------------------------------------------

Button::Button(std::string label, Btn kind, const UiPalette& p, QWidget* parent)
    : Fade(button_style(kind, p).rest, button_style(kind, p).hover, 6, parent),
      label_(std::move(label)),
      kind_(kind),
      palette_(&p) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  set_clickable(true);
}

void Button::set_palette(const UiPalette& p) {
  palette_ = &p;
  const ButtonStyle s = button_style(kind_, p);
  set_colors(s.rest, s.hover);
}

QSize Button::sizeHint() const {
  const ButtonStyle s = button_style(kind_, *palette_);
  // The label decides the width: it never wraps.
  const int w = text_width(ui_font(s.font_px, s.weight), label_) + 2 * static_cast<int>(s.pad_x);
  return {w, static_cast<int>(s.height)};
}

void Button::paint_content(QPainter& p) {
  const ButtonStyle s = button_style(kind_, *palette_);
  if (s.border) paint_frame(p, rect(), Frame{std::nullopt, s.border, s.radius});
  p.setFont(ui_font(s.font_px, s.weight));
  p.setPen(qcolor(s.text));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, qs(label_));
  // In the label's colour, which every kind of button sets off against its own fill; on a
  // filled button it stands inside the fill, where the edge would swallow it.
  if (hasFocus()) paint_focus_ring(p, rect(), s.radius, s.text, s.rest ? 3 : 0);
}

void Button::set_tab_stop() { setFocusPolicy(Qt::TabFocus); }

void Button::keyPressEvent(QKeyEvent* e) {
  // The focused button is what the ring shows: Enter presses it, not the dialog's default.
  if (hasFocus() && presses(*e, true)) {
    e->accept();
    if (!e->isAutoRepeat()) emit clicked();
    return;
  }
  Fade::keyPressEvent(e);
}

void Button::focusInEvent(QFocusEvent* e) {
  Fade::focusInEvent(e);
  update();
}

void Button::focusOutEvent(QFocusEvent* e) {
  Fade::focusOutEvent(e);
  update();
}

Button* button(std::string id, Btn kind, std::string label, const UiPalette& p, QWidget* parent) {
  auto* b = new Button(std::move(label), kind, p, parent);
  b->setObjectName(qs(id));
  return b;
}

// --- toggle -------------------------------------------------------------------------------

Toggle::Toggle(bool on, const UiPalette& p, QWidget* parent)
    : QWidget(parent), on_(on), palette_(&p) {
  setFixedSize(sizeHint());
  setCursor(Qt::PointingHandCursor);
}

void Toggle::set_on(bool on) {
  on_ = on;
  update();  // no animation between the two looks
}

QSize Toggle::sizeHint() const {
  const ToggleStyle s = toggle_style(on_, *palette_);
  return {static_cast<int>(s.width), static_cast<int>(s.height)};
}

void Toggle::paintEvent(QPaintEvent*) {
  const ToggleStyle s = toggle_style(on_, *palette_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint_rounded(p, rect(), kFullyRounded, s.track);
  const qreal y = (s.height - s.knob_size) / 2;
  const qreal x = s.knob_at_end ? s.width - s.pad_x - s.knob_size : s.pad_x;
  paint_rounded(p, QRectF(x, y, s.knob_size, s.knob_size), kFullyRounded, s.knob);
}

void Toggle::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Toggle::mouseReleaseEvent(QMouseEvent* e) {
  if (left_release_inside(this, e)) emit clicked();
}

Toggle* toggle(std::string id, bool on, const UiPalette& p, QWidget* parent) {
  auto* t = new Toggle(on, p, parent);
  t->setObjectName(qs(id));
  return t;
}

// --- checkbox -----------------------------------------------------------------------------

Checkbox::Checkbox(bool checked, std::string label, const UiPalette& p, QWidget* parent)
    : QWidget(parent), checked_(checked), label_(std::move(label)), palette_(&p) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Checkbox::set_checked(bool checked) {
  checked_ = checked;
  update();
}

void Checkbox::set_width(int width) {
  const CheckboxStyle s = checkbox_style(checked_, *palette_);
  label_wrap_ = std::max(1, width - static_cast<int>(s.box_size + s.gap));
  updateGeometry();
}

QSize Checkbox::sizeHint() const {
  const CheckboxStyle s = checkbox_style(checked_, *palette_);
  if (label_.empty()) return {static_cast<int>(s.box_size), static_cast<int>(s.box_size)};
  const QSize text = wrapped_size(TextKind::Label, label_, label_wrap_);
  return {static_cast<int>(s.box_size + s.gap) + text.width(),
          std::max(static_cast<int>(s.box_size), text.height())};
}

void Checkbox::paintEvent(QPaintEvent*) {
  const CheckboxStyle s = checkbox_style(checked_, *palette_);
  QPainter p(this);
  const int line = static_cast<int>(text_style(TextKind::Label).line_px);
  const bool wrapped = label_wrap_ > 0 && height() > line;
  // Beside several lines the box stays with the first.
  const qreal box_y = wrapped ? (line - s.box_size) / 2 : (height() - s.box_size) / 2;
  const QRectF box(0, box_y, s.box_size, s.box_size);
  paint_frame(p, box, s.box);
  if (s.check_icon) paint_icon(p, box, icon_path("check"), s.icon, s.icon_size);
  if (hasFocus()) paint_focus_ring(p, box, s.box.radius, palette_->text, 0);
  if (label_.empty()) return;
  p.setFont(text_font(TextKind::Label));
  p.setPen(qcolor(s.label));
  const qreal x = s.box_size + s.gap;
  if (wrapped) {
    draw_wrapped(p, TextKind::Label, qs(label_), QPointF(x, 0), width() - static_cast<int>(x));
    return;
  }
  p.drawText(QRectF(x, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, qs(label_));
}

void Checkbox::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Checkbox::mouseReleaseEvent(QMouseEvent* e) {
  if (left_release_inside(this, e)) emit clicked();
}

void Checkbox::set_tab_stop() { setFocusPolicy(Qt::TabFocus); }

void Checkbox::keyPressEvent(QKeyEvent* e) {
  // Enter stays the dialog's: a box is ticked only on purpose.
  if (hasFocus() && presses(*e, false)) {
    e->accept();
    if (!e->isAutoRepeat()) emit clicked();
    return;
  }
  QWidget::keyPressEvent(e);
}

void Checkbox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void Checkbox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

Checkbox* checkbox(std::string id, bool checked, std::string label, const UiPalette& p,
                   QWidget* parent) {
  auto* c = new Checkbox(checked, std::move(label), p, parent);
  c->setObjectName(qs(id));
  return c;
}

// --- help tip -----------------------------------------------------------------------------

HelpTip::HelpTip(std::vector<NoteLine> lines, const UiPalette& p, QWidget* parent)
    : Fade(std::nullopt, help_tip_style(lines, p).hover, kFullyRounded, parent),
      icon_(help_tip_style(lines, p).icon) {
  setFixedSize(sizeHint());
  set_clickable(false);
  motion::tip_view(this, std::move(lines), true);
}

QSize HelpTip::sizeHint() const { return {18, 18}; }

void HelpTip::paint_content(QPainter& p) { paint_icon(p, rect(), icon_path("help"), icon_, 14); }

HelpTip* help_tip(std::string id, std::vector<NoteLine> lines, const UiPalette& p,
                  QWidget* parent) {
  auto* h = new HelpTip(std::move(lines), p, parent);
  h->setObjectName(qs(id));
  return h;
}

// --- key cap ------------------------------------------------------------------------------

Kbd::Kbd(std::string text, const UiPalette& p, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), palette_(&p) {
  setFixedSize(sizeHint());
}

QSize Kbd::sizeHint() const {
  const KbdStyle s = kbd_style(*palette_);
  return {text_width(ui_font(s.font_px, 400, true), text_) + 2 * static_cast<int>(s.pad_x), 18};
}

void Kbd::paintEvent(QPaintEvent*) {
  const KbdStyle s = kbd_style(*palette_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint_rounded(p, rect(), s.radius, s.fill);
  p.setFont(ui_font(s.font_px, 400, true));
  p.setPen(qcolor(s.text));
  p.drawText(rect(), Qt::AlignCenter, qs(text_));
}

Kbd* kbd(std::string text, const UiPalette& p, QWidget* parent) {
  return new Kbd(std::move(text), p, parent);
}

// --- input box ----------------------------------------------------------------------------

InputBox::InputBox(QLineEdit* input, bool mono, QWidget* parent)
    : QWidget(parent), input_(input), mono_(mono), palette_(look::current().palette) {
  const InputBoxStyle s = input_box_style(false, mono, *palette_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(static_cast<int>(s.pad_x), 0, static_cast<int>(s.pad_x), 0);
  row->addWidget(input);
  // The box draws the frame; the input keeps only its text, caret and selection.
  input->setFrame(false);
  input->setTextMargins(0, 0, 0, 0);
  input->setAttribute(Qt::WA_TranslucentBackground);
  restyle();
  input->setFont(ui_font(s.font_px, 400, s.mono));
  input->installEventFilter(this);
  setFixedHeight(static_cast<int>(s.height));
  setCursor(Qt::IBeamCursor);
  setFocusProxy(input);
}

void InputBox::set_palette(const UiPalette& p) {
  palette_ = &p;
  restyle();
  update();
}

void InputBox::restyle() {
  const std::pair colors{palette_->text, palette_->text_muted};
  if (styled_ == colors) return;
  styled_ = colors;
  // The box gives the input its colours itself: inside dialogs on the window's modal layer the
  // input otherwise drew its text in Qt's default black, unreadable on the dark card.
  const QColor text = qcolor(palette_->text);
  input_->setStyleSheet(
      QStringLiteral("QLineEdit{background:transparent;border:none;padding:0;color:%1;}")
          .arg(text.name()));
  QPalette qp = input_->palette();
  qp.setColor(QPalette::Text, text);
  qp.setColor(QPalette::PlaceholderText, qcolor(palette_->text_muted));
  input_->setPalette(qp);
}

bool InputBox::focused() const { return input_->hasFocus(); }

QSize InputBox::sizeHint() const { return {240, 32}; }

bool InputBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == input_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
    update();
  // An input kept across page rebuilds moves on to a new box: the old one must stop forwarding
  // focus to it, or letting the old box go would take the keyboard from the input.
  if (watched == input_ && e->type() == QEvent::ParentChange && input_->parentWidget() != this &&
      focusProxy() == input_) {
    setFocusProxy(nullptr);
    input_->removeEventFilter(this);
  }
  return false;
}

void InputBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint_frame(p, rect(), input_box_style(focused(), mono_, *palette_).frame);
}

InputBox* input_box(QLineEdit* input, bool mono, QWidget* parent) {
  return new InputBox(input, mono, parent);
}

// --- machine chip -------------------------------------------------------------------------

MachineChip::MachineChip(const UiPalette& p, theme::MachineColor tag, std::string text, bool filled,
                         QWidget* parent)
    : QWidget(parent), style_(machine_chip_style(tag, filled, p)), text_(std::move(text)) {
  setFixedSize(sizeHint());
}

QSize MachineChip::sizeHint() const {
  const int w = static_cast<int>(2 * style_.pad_x + style_.dot_size + style_.gap) +
                text_width(text_font(TextKind::Small), text_);
  return {w, static_cast<int>(style_.height)};
}

void MachineChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (style_.fill) paint_rounded(p, rect(), style_.radius, *style_.fill);
  const qreal dy = (height() - style_.dot_size) / 2.0;
  paint_rounded(p, QRectF(style_.pad_x, dy, style_.dot_size, style_.dot_size), kFullyRounded,
                style_.dot);
  p.setFont(text_font(TextKind::Small));
  p.setPen(qcolor(style_.text));
  const qreal x = style_.pad_x + style_.dot_size + style_.gap;
  p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::TextSingleLine, qs(text_));
}

MachineChip* machine_chip(const UiPalette& p, theme::MachineColor tag, std::string text,
                          bool filled, QWidget* parent) {
  return new MachineChip(p, tag, std::move(text), filled, parent);
}

}  // namespace tarnwick::ui::controls
