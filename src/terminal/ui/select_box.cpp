#include "terminal/ui/select_box.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::ui::form {

MenuEntry select_item(std::string label, bool selected, Action action) {
  MenuEntry e = MenuEntry::item(std::move(label), std::nullopt, std::move(action));
  return selected ? MenuEntry::hint(std::move(e), "✓") : e;
}

namespace {

// Where the field draws its choice: between the padding and the chevron.
QRect text_box(const SelectFieldStyle& s, int width, int height) {
  qreal right = width - s.pad_x;
  if (s.chevron_shown) right -= s.chevron_size + s.gap;
  return QRectF(s.pad_x, 0, std::max<qreal>(0, right - s.pad_x), height).toRect();
}

}  // namespace

SelectBox::SelectBox(std::string id, int width, const UiPalette& p, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), width_(width), palette_(p) {
  setObjectName(QString::fromStdString(id_));
  // The field never takes the keyboard focus and handles no keys.
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(width_, static_cast<int>(select_field_style(false, true, p).height));
  // A choice longer than the field is cut, and told in full by the field's tooltip.
  fit::follow(*this, [this]() -> std::vector<fit::Shown> {
    const QFont f = text_font(TextKind::Label);
    const QRect box =
        text_box(select_field_style(list_shown(), enabled_, palette_), this->width(), height());
    const QString whole = QString::fromStdString(current_);
    return {{whole, {fit::line(f, whole, box.width()).shown}, f, box}};
  });
}

SelectBox::~SelectBox() { close_list(); }

QSize SelectBox::sizeHint() const { return {width_, 32}; }

void SelectBox::show_state(std::string current, bool open, bool enabled, Entries entries) {
  current_ = std::move(current);
  open_ = open;
  enabled_ = enabled;
  entries_ = std::move(entries);
  setCursor(enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Entries are rebuilt each time the holder shows its state, as it may have changed them.
  close_list();
  if (open_ && enabled_) open_list();
  update();
}

void SelectBox::open_list() {
  QWidget* window = this->window();
  const SelectFieldStyle s = select_field_style(true, true, palette_);
  panel_ = menu::menu_panel(entries_ ? entries_() : std::vector<MenuEntry>{}, palette_);
  panel_->set_min_width(width_);
  panel_->setGraphicsEffect(nullptr);  // the container clips; its own frame is the panel's
  auto* area = new QScrollArea(window);
  area->setObjectName(QString::fromStdString(id_ + "-menu"));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(true);
  area->setWidget(panel_);
  // The scroll area fills its widget by default; the panel's rounded corners must stay clear.
  panel_->setAutoFillBackground(false);
  area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  area->viewport()->setAutoFillBackground(false);
  panel_->adjustSize();
  const int h = std::min(panel_->sizeHint().height(), static_cast<int>(s.list_max_height));
  const int w = std::clamp(panel_->sizeHint().width(), width_, panel_->maximumWidth());
  area->resize(w, h);
  popup::cast_shadow(area, palette_.light);
  list_ = area;
  place_list();
  area->show();
  area->raise();
  // A press anywhere outside the list closes it. A press on the field itself would be followed
  // by its click, which would open the list again: it is swallowed here, so that clicking the
  // field of an open list closes it.
  new popup::OutsidePress(area, [this](QMouseEvent* e, QWidget* target) {
    const bool on_field =
        target == this && rect().contains(mapFromGlobal(e->globalPosition().toPoint()));
    if (on_close_) on_close_();
    return on_field;
  });
}

void SelectBox::close_list() {
  if (list_) {
    list_->hide();
    list_->deleteLater();
  }
  list_ = nullptr;
  panel_ = nullptr;
}

void SelectBox::place_list() {
  if (!list_) return;
  const SelectFieldStyle s = select_field_style(true, true, palette_);
  const QPoint below = mapTo(window(), QPoint(0, static_cast<int>(s.list_offset)));
  popup::place(list_, below);
}

void SelectBox::moveEvent(QMoveEvent*) { place_list(); }
void SelectBox::resizeEvent(QResizeEvent*) { place_list(); }

void SelectBox::paintEvent(QPaintEvent*) {
  const SelectFieldStyle s = select_field_style(list_shown(), enabled_, palette_);
  QPainter p(this);
  p.setOpacity(s.opacity);
  paint_frame(p, rect(), s.frame);
  const qreal pad = s.pad_x;
  qreal right = width() - pad;
  if (s.chevron_shown) {
    const QRectF chev(right - s.chevron_size, 0, s.chevron_size, height());
    controls::paint_icon(p, chev, controls::icon_path("chevron"), s.chevron, s.chevron_size);
  }
  const QFont f = text_font(TextKind::Label);
  p.setFont(f);
  p.setPen(qcolor(s.text));
  const QRect text = text_box(s, width(), height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
             fit::line(f, QString::fromStdString(current_), text.width()).shown);
}

void SelectBox::mousePressEvent(QMouseEvent* e) {
  pressed_ = enabled_ && e->button() == Qt::LeftButton;
  e->accept();
}

void SelectBox::mouseReleaseEvent(QMouseEvent* e) {
  const bool click =
      pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (click && enabled_ && on_toggle_) on_toggle_();
}

}  // namespace tarnwick::ui::form
