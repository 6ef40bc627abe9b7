// A tool rail: the column of tool buttons on one side of the panes, their clicks, tooltips and
// the dragging of buttons within and between rails.

#include <algorithm>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include "i18n/i18n.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/drag_mime.hpp"
#include "terminal/workspace/glyphs.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

namespace {

// Turns one side's rail items into slots with fixed rectangles, which painting, hit tests,
// tooltips and drops then share. RailColumn::sync has to run again whenever the rails or mini mode
// change, since nothing else rebuilds the slots. A left press is remembered in pressed_ and ends
// either as a drag, once the pointer has moved far enough, or as a click, if released on the same
// slot. Drops are passed to the workspace view and leave the slots as they are until the next
// sync.
constexpr float BUTTON = 32, SEPARATOR_H = 5, GAP = 4, TOP = 8, MINI_BLOCK = 36;

// The translated text of a message id such as "rail-files".
std::string message(std::string_view id) {
  // The position in KEYS is cast to the enum, so both must keep the same order. An id not found
  // there is shown as it is.
  auto it = std::find(i18n::KEYS.begin(), i18n::KEYS.end(), id);
  if (it == i18n::KEYS.end()) return std::string(id);
  return std::string(i18n::t(static_cast<i18n::Key>(it - i18n::KEYS.begin())));
}

std::string icon_of(const rail::Item& item) {
  return std::visit(
      [](const auto& e) -> std::string {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, rail::Entry::Builtin>)
          return e.tool ? std::string(e.tool->icon) : "min";
        else if constexpr (std::is_same_v<T, rail::Entry::Separator>)
          return "min";
        else
          return e.icon;
      },
      item.entry.v);
}

}  // namespace

RailColumn::RailColumn(WorkspaceWidget& ws, rail::Side side, QWidget* parent)
    : QWidget(parent), ws_(ws), side_(side) {
  // Without tracking, moves would arrive only while a button is held, and hover would not work.
  setMouseTracking(true);
  setAcceptDrops(true);
}

// The dividing line is on the side facing the panes: a left rail has it after the column, a right
// rail at x 0, which pushes the column to 1.
float RailColumn::inner_x() const { return side_ == rail::Side::Left ? 0.0f : 1.0f; }

void RailColumn::sync() {
  const auto& rails = ws_.view().look().rails;
  const auto& items = side_ == rail::Side::Left ? rails.left : rails.right;
  // The full list may hold entries that are not among the shown items. With a, b, c in full and b
  // not shown, c is slot 1 but has index 2, and it is the index that a drop reports.
  auto full = rails.rail.all_on(side_, rails.extensions);
  full_length_ = full.size();
  items_.clear();
  // Starts at 8, or in mini mode at 8 + 36 + 1 = 45, below the block and its line.
  float y = TOP + (ws_.view().mini() ? MINI_BLOCK + 1 : 0);
  float x = inner_x() + (body::RAIL_COLUMN_PX - BUTTON) / 2;
  for (const auto& item : items) {
    RailSlot s;
    s.item = item;
    auto it = std::find(full.begin(), full.end(), item.id);
    s.index = static_cast<std::uint64_t>(it - full.begin());
    float h = std::holds_alternative<rail::Entry::Separator>(item.entry.v) ? SEPARATOR_H : BUTTON;
    s.rect = QRectF(x, y, BUTTON, h);
    // A button at 8 puts the next slot at 8 + 32 + 4 = 44; a separator there puts the one after at
    // 44 + 5 + 4 = 53.
    y += h + GAP;
    items_.push_back(std::move(s));
  }
  placeholder_.reset();
  if (items_.empty()) placeholder_ = QRectF(x, y, BUTTON, BUTTON);
  update();
}

// The gaps between slots belong to no slot and give -1.
int RailColumn::slot_at(QPointF p) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].rect.contains(p)) return static_cast<int>(i);
  }
  return -1;
}

// A drop on a slot takes that slot's index. Anywhere else, gaps between buttons included, it means
// the end of the full list.
std::pair<std::optional<std::string>, std::uint64_t> RailColumn::drop_at(QPointF p) const {
  if (int i = slot_at(p); i >= 0)
    return {items_[static_cast<std::size_t>(i)].item.id, items_[static_cast<std::size_t>(i)].index};
  return {std::nullopt, full_length_};
}

void RailColumn::paintEvent(QPaintEvent*) {
  auto& v = ws_.view();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const float col = inner_x();
  // Here -1 means a drag over no slot, which would append, so the whole column lights up. With no
  // drag the optional is empty and equals neither -1 nor a slot.
  p.fillRect(QRectF(col, 0, body::RAIL_COLUMN_PX, height()),
             qcolor(drag_over_ == -1 ? ACCENT_SOFT : PANEL));
  p.fillRect(QRectF(side_ == rail::Side::Left ? body::RAIL_COLUMN_PX : 0, 0, 1, height()),
             qcolor(LINE));
  if (v.mini()) p.fillRect(QRectF(col, MINI_BLOCK, body::RAIL_COLUMN_PX, 1), qcolor(LINE));
  const auto& look = ui::look::current();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& s = items_[i];
    if (drag_over_ == static_cast<int>(i)) {
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(ACCENT_SOFT));
      p.drawRoundedRect(s.rect, 6, 6);
    }
    if (std::holds_alternative<rail::Entry::Separator>(s.item.entry.v)) {
      p.fillRect(QRectF(s.rect.center().x() - 10, s.rect.y() + 2, 20, 1), qcolor(LINE));
      continue;
    }
    // Web and extension entries stay ready. A tool that is not gets no hover and is drawn at 0.4
    // opacity.
    bool ready = true;
    if (auto* b = std::get_if<rail::Entry::Builtin>(&s.item.entry.v); b && b->tool)
      ready = v.tool_ready(b->tool->id);
    if (ready && hover_ && s.rect.contains(*hover_)) {
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(HOVER));
      p.drawRoundedRect(s.rect, 6, 6);
    }
    p.setOpacity(ready ? 1.0 : 0.4);
    auto id = s.item.id;
    glyphs::paint(p, s.rect, icon_of(s.item), look.icon_colors.rail(id, *look.palette), 16);
    // Put back so that the next slot's highlights and separators are not drawn dimmed.
    p.setOpacity(1.0);
  }
  if (placeholder_) {
    QPen pen(qcolor(LINE), 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on whole pixels.
    p.drawRoundedRect(placeholder_->adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    glyphs::paint(p, *placeholder_, "plus", color(TEXT_DIM), 14);
  }
}

void RailColumn::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    e->accept();
    ws_.view().open_window_menu(point_of(mapTo(window(), e->position().toPoint())));
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  int i = slot_at(e->position());
  if (i >= 0) pressed_ = std::pair{i, e->position()};
}

void RailColumn::mouseMoveEvent(QMouseEvent* e) {
  hover_ = e->position();
  update();
  if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return;
  // Manhattan length adds both axes: 3 right and 4 down count as 7. Below the threshold the press
  // can still become a click.
  if ((e->position() - pressed_->second).manhattanLength() < QApplication::startDragDistance())
    return;
  auto item = items_[static_cast<std::size_t>(pressed_->first)].item;
  // Cleared before the drag starts, so a later release cannot count as a click too.
  pressed_.reset();
  auto* drag = new QDrag(this);
  drag->setMimeData(new RailMime(DraggedRailButton{item.id, icon_of(item)}));
  // Sized in device pixels, 68 by 68 at a ratio of 2, while the drawing below stays in logical
  // units.
  QPixmap ghost(QSize(34, 34) * devicePixelRatioF());
  ghost.setDevicePixelRatio(devicePixelRatioF());
  ghost.fill(Qt::transparent);
  {
    // Scoped so that the painter has finished with the pixmap before the drag takes it.
    QPainter g(&ghost);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(qcolor(LINE_STRONG), 1));
    g.setBrush(qcolor(PANEL_RAISED));
    g.drawRoundedRect(QRectF(0.5, 0.5, 32, 32), 6, 6);
    glyphs::paint(g, QRectF(0.5, 0.5, 32, 32), icon_of(item), color(TEXT_MUTED), 16);
  }
  drag->setPixmap(ghost);
  drag->setHotSpot(QPoint(16, 16));
  // Runs until the drop or a cancel. The result is not used, as the receiving rail's dropEvent
  // reports the move.
  drag->exec(Qt::MoveAction);
}

void RailColumn::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  int i = pressed_->first;
  pressed_.reset();
  // Releasing over another slot or a gap cancels the click.
  if (slot_at(e->position()) != i) return;
  const auto& item = items_[static_cast<std::size_t>(i)].item;
  auto& v = ws_.view();
  if (auto* b = std::get_if<rail::Entry::Builtin>(&item.entry.v)) {
    if (!b->tool || b->tool->inert || !v.tool_ready(b->tool->id)) return;
    // Built-in tools skip rail_item_click so that the real click position reaches a menu.
    v.rail_click(b->tool->id, point_of(mapTo(&ws_, e->position().toPoint())));
    return;
  }
  v.rail_item_click(item);
}

void RailColumn::leaveEvent(QEvent*) {
  hover_.reset();
  update();
}

void RailColumn::dragEnterEvent(QDragEnterEvent* e) {
  if (!dragged_rail_button(e->mimeData())) return e->ignore();
  e->setDropAction(Qt::MoveAction);
  e->accept();
  // Marks the target on entry, before the first move event arrives.
  dragMoveEvent(e);
}

void RailColumn::dragMoveEvent(QDragMoveEvent* e) {
  if (!dragged_rail_button(e->mimeData())) return e->ignore();
  e->setDropAction(Qt::MoveAction);
  e->accept();
  int i = slot_at(e->position());
  drag_over_ = i;
  update();
}

void RailColumn::dragLeaveEvent(QDragLeaveEvent*) {
  drag_over_.reset();
  update();
}

void RailColumn::dropEvent(QDropEvent* e) {
  auto* b = dragged_rail_button(e->mimeData());
  // Cleared before the data is checked, because no leave event follows a drop.
  drag_over_.reset();
  update();
  if (!b) return e->ignore();
  e->setDropAction(Qt::MoveAction);
  e->accept();
  auto [onto, index] = drop_at(e->position());
  // A button dropped on itself is no move.
  if (onto && *onto == b->id) return;
  // The side is that of the receiving rail, so a button from the other rail arrives the same way.
  ws_.view().rail_dropped(b->id, index, side_);
}

bool RailColumn::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* h = static_cast<QHelpEvent*>(e);
  std::string text;
  if (placeholder_ && placeholder_->contains(h->pos()))
    text = std::string(i18n::t(i18n::Key::rail_empty));
  if (int i = slot_at(h->pos()); i >= 0) {
    const auto& item = items_[static_cast<std::size_t>(i)].item;
    if (auto* b = std::get_if<rail::Entry::Builtin>(&item.entry.v); b && b->tool) {
      std::string label = message(b->tool->label);
      // A tool that is not ready says what it needs instead of just its name; an inert one keeps
      // its plain label.
      text = b->tool->inert || ws_.view().tool_ready(b->tool->id)
                 ? label
                 : i18n::tf(i18n::Key::rail_needs_ssh, {{"label", label}});
    } else if (auto* w = std::get_if<rail::Entry::Web>(&item.entry.v)) {
      text = w->label.empty() ? w->url : w->label;
    } else if (auto* x = std::get_if<rail::Entry::Extension>(&item.entry.v)) {
      text = x->label;
    }
  }
  // The tip is tied to the whole slot or placeholder; elsewhere the area is the single pixel under
  // the pointer and the text is empty.
  QRect part(h->pos(), QSize(1, 1));
  if (int i = slot_at(h->pos()); i >= 0)
    part = items_[static_cast<std::size_t>(i)].rect.toAlignedRect();
  else if (placeholder_ && placeholder_->contains(h->pos()))
    part = placeholder_->toAlignedRect();
  ui::motion::tip_at(this, part, std::move(text));
  return true;
}

}  // namespace tarnwick::workspace::widgets
