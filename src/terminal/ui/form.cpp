#include "terminal/ui/form.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::form {
namespace {

// Between a row's label and its control under it, once the row is too narrow for both.
constexpr int kStackedGap = 6;

QWidget* label_column(const UiPalette& p, std::string label, std::optional<std::string> sub,
                      std::optional<std::vector<NoteLine>> help, int top, QWidget* parent) {
  const FormRowStyle s = form_row_style(p);
  const bool alone = !sub && !help;
  auto* col = new QWidget(parent);
  auto* v = new QVBoxLayout(col);
  v->setContentsMargins(0, top, 0, 0);
  v->setSpacing(static_cast<int>(s.column_gap));
  if (!top) v->addStretch(1);
  auto* title = new QHBoxLayout();
  title->setSpacing(static_cast<int>(s.title_gap));
  auto* text = controls::label(label, s.label, col);
  text->set_elide(true);
  title->addWidget(text, 0);
  if (help) title->addWidget(controls::help_tip("help-" + label, std::move(*help), p, col));
  title->addStretch(1);
  v->addLayout(title);
  // The description says what the row does: it wraps rather than lose its end.
  if (sub) {
    auto* line = controls::small(std::move(*sub), s.sub, col);
    line->set_wrap_to_width(true);
    v->addWidget(line);
  }
  v->addStretch(1);
  // A long label gives way down to the shared minimum; a short one alone needs no more than its
  // own width, so a wide control beside it (four segments, say) still fits a narrow column.
  const int least = static_cast<int>(s.label_min_width);
  col->setMinimumWidth(alone ? std::min(least, text->sizeHint().width()) : least);
  col->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return col;
}

QWidget* row_of(const UiPalette& p, QWidget* left, QWidget* control, bool top, QWidget* parent) {
  const FormRowStyle s = form_row_style(p);
  // The control keeps its own width where the row has it, and gives way only down to its least
  // (a path in it elides) once the row has stacked and is narrower still.
  control->setSizePolicy(QSizePolicy::Maximum, control->sizePolicy().verticalPolicy());
  auto* row = fit::sides(
      left, control, {static_cast<int>(s.gap), kStackedGap, top ? Qt::AlignTop : Qt::AlignVCenter},
      parent);
  if (!top) row->setMinimumHeight(static_cast<int>(s.min_height));
  return row;
}

}  // namespace

QWidget* form_row(const UiPalette& p, std::string label, std::optional<std::string> sub,
                  std::optional<std::vector<NoteLine>> help, QWidget* control, QWidget* parent) {
  auto* row =
      row_of(p, label_column(p, std::move(label), std::move(sub), std::move(help), 0, nullptr),
             control, false, parent);
  return row;
}

QWidget* form_row_top(const UiPalette& p, std::string label, std::optional<std::string> sub,
                      QWidget* control, QWidget* parent) {
  const FormRowStyle s = form_row_style(p);
  return row_of(p,
                label_column(p, std::move(label), std::move(sub), std::nullopt,
                             static_cast<int>(s.top_pad), nullptr),
                control, true, parent);
}

Card::Card(const UiPalette& p, std::vector<QWidget*> rows, int row_padding, QWidget* parent)
    : QWidget(parent), palette_(p), rows_(std::move(rows)) {
  const CardStyle s = card_style(p);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(static_cast<int>(s.pad_x), 0, static_cast<int>(s.pad_x), 0);
  v->setSpacing(0);
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto* wrap = new QWidget(this);
    auto* w = new QVBoxLayout(wrap);
    // The hairline below a row takes one pixel of its bottom padding's place.
    const bool last = i + 1 == rows_.size();
    w->setContentsMargins(0, row_padding, 0, row_padding + (last ? 0 : 1));
    w->addWidget(rows_[i]);
    v->addWidget(wrap);
  }
}

void Card::paintEvent(QPaintEvent*) {
  const CardStyle s = card_style(palette_);
  QPainter p(this);
  paint_frame(p, rect(), s.frame);
  p.setPen(Qt::NoPen);
  p.setBrush(qcolor(s.hairline));
  // Between the rows shown: a hidden row keeps the place it had, which is no row's edge now.
  auto* v = layout();
  std::optional<QRect> above;
  for (int i = 0; i < v->count(); ++i) {
    QLayoutItem* item = v->itemAt(i);
    if (item->isEmpty()) continue;
    if (above) p.drawRect(QRectF(above->left(), above->bottom(), above->width(), 1));
    above = item->geometry();
  }
}

Card* card_with(const UiPalette& p, std::vector<QWidget*> rows, int row_padding, QWidget* parent) {
  return new Card(p, std::move(rows), row_padding, parent);
}

namespace {

// Where a navigation row draws its label.
QRect label_box(const NavItemStyle& s, bool icon, int width, int height) {
  int x = static_cast<int>(s.pad_left);
  if (icon) x += static_cast<int>(s.icon_size + s.gap);
  return {x, 0, std::max(0, static_cast<int>(width - s.pad_right) - x), height};
}

}  // namespace

NavItem::NavItem(std::optional<std::string> icon, std::string label, bool active, bool indented,
                 const UiPalette& p, QWidget* parent)
    : Fade(nav_item_style(active, indented, p).rest, nav_item_style(active, indented, p).hover, 6,
           parent),
      icon_(std::move(icon)),
      label_(std::move(label)),
      active_(active),
      indented_(indented),
      palette_(p) {
  set_clickable(true);
  setFixedHeight(32);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A label longer than the column is cut and told in full by the row's tooltip.
  fit::follow(*this, [this]() -> std::vector<fit::Shown> {
    const NavItemStyle s = nav_item_style(active_, indented_, palette_);
    const QFont f = text_font(TextKind::Label);
    const QRect box = label_box(s, icon_.has_value(), width(), height());
    const QString whole = QString::fromStdString(label_);
    return {{whole, {fit::line(f, whole, box.width()).shown}, f, box}};
  });
}

void NavItem::set_active(bool active) {
  active_ = active;
  const NavItemStyle s = nav_item_style(active_, indented_, palette_);
  set_colors(s.rest, s.hover);
}

int NavItem::content_left() const {
  return static_cast<int>(nav_item_style(active_, indented_, palette_).pad_left);
}

QSize NavItem::sizeHint() const {
  const NavItemStyle s = nav_item_style(active_, indented_, palette_);
  const int icon_w = icon_ ? static_cast<int>(s.icon_size + s.gap) : 0;
  const int w =
      static_cast<int>(s.pad_left + s.pad_right) + icon_w +
      QFontMetrics(text_font(TextKind::Label)).horizontalAdvance(QString::fromStdString(label_));
  return {w, static_cast<int>(s.height)};
}

void NavItem::paint_content(QPainter& p) {
  const NavItemStyle s = nav_item_style(active_, indented_, palette_);
  if (icon_) {
    controls::paint_icon(p, QRectF(s.pad_left, 0, s.icon_size, height()),
                         controls::icon_path(*icon_), s.content, s.icon_size);
  }
  const QFont f = text_font(TextKind::Label);
  p.setFont(f);
  p.setPen(qcolor(s.content));
  const QRect box = label_box(s, icon_.has_value(), width(), height());
  p.drawText(box, Qt::AlignVCenter | Qt::TextSingleLine,
             fit::line(f, QString::fromStdString(label_), box.width()).shown);
}

NavItem* nav_item(std::string id, std::optional<std::string> icon, std::string label, bool active,
                  bool indented, const UiPalette& p, QWidget* parent) {
  auto* n = new NavItem(std::move(icon), std::move(label), active, indented, p, parent);
  n->setObjectName(QString::fromStdString(id));
  return n;
}

BoundsProbe::BoundsProbe(std::shared_ptr<QRect> cell, std::function<void()> changed,
                         QWidget* parent)
    : QWidget(parent), cell_(std::move(cell)), changed_(std::move(changed)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BoundsProbe::moveEvent(QMoveEvent*) { report(); }
void BoundsProbe::resizeEvent(QResizeEvent*) { report(); }

void BoundsProbe::report() {
  const QRect now(mapTo(window(), QPoint(0, 0)), size());
  if (*cell_ == now) return;
  *cell_ = now;
  if (changed_) changed_();
}

}  // namespace tarnwick::ui::form
