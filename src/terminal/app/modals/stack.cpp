/*
 * Keeps a window's dialogs in a vector whose last element is the one on show, and drives a single
 * layer widget that displays it. Pushing and popping change the vector first, then have the layer
 * show the new last view, then move the focus, and run the change callback at the end, so it sees
 * the finished state. Drag positions live apart from the views as offsets keyed by view address.
 * Tab cycling needs no stack: it walks Qt's focus chain from the focused widget.
 */
#include "terminal/app/modals/stack.hpp"

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "terminal/app/modals/layer.hpp"

namespace tarnwick::modals {
namespace {

std::uint64_t g_serial = 0;

// A widget with a focus proxy is refused because focusing it would land on another widget, perhaps
// outside the container.
bool tab_target(QWidget* w, QWidget* window) {
  return w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
         (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

}  // namespace

// --- Moves ---------------------------------------------------------------------------------

std::pair<float, float> Moves::offset(const void* view) const {
  for (const auto& o : offsets_)
    if (o.view == view) return {o.x, o.y};
  return {0.0f, 0.0f};
}

void Moves::forget(const void* view) {
  std::erase_if(offsets_, [view](const Offset& o) { return o.view == view; });
}

// Only the strip's lower edge is tested, so the caller must already know that the point is on the
// card.
bool Moves::press(const void* view, float x, float y) {
  if (!bounds_ || y - bounds_->y > kHeaderDrag) return false;
  auto [sx, sy] = offset(view);
  drag_ = Drag{view, x, y, sx, sy};
  return true;
}

bool Moves::follow(float ex, float ey, bool left_held, float w, float h) {
  if (!drag_) return false;
  if (!left_held) {
    drag_.reset();
    return false;
  }
  if (!bounds_) return false;
  auto [ox, oy] = offset(drag_->view);
  // The bounds include the current offset, so taking it off gives the undragged position. The
  // caller must set fresh bounds after each move, or the next one starts from a wrong base.
  const float base_x = bounds_->x - ox;
  const float base_y = bounds_->y - oy;
  const float lo_x = kKeepX - bounds_->w, hi_x = w - kKeepX;
  const float lo_y = 0, hi_y = h - kKeepBottom;
  // A window too small for the rule: the card stays where it is.
  if (lo_x > hi_x || lo_y > hi_y) return false;
  // Measured from the press, not the previous move, so a pointer that overshoots and returns finds
  // the card under it again. A 400 wide card at base 300 in a 1000 wide window, pulled 750 right,
  // would reach 1050; it is clamped to 920 and stored as offset 620.
  const float x = std::clamp(base_x + drag_->sx + (ex - drag_->px), lo_x, hi_x);
  const float y = std::clamp(base_y + drag_->sy + (ey - drag_->py), lo_y, hi_y);
  const Offset next{drag_->view, x - base_x, y - base_y};
  auto it = std::find_if(offsets_.begin(), offsets_.end(),
                         [&](const Offset& o) { return o.view == drag_->view; });
  if (it == offsets_.end())
    offsets_.push_back(next);
  else
    *it = next;
  return true;
}

// --- Stack ---------------------------------------------------------------------------------

Stack::Stack(QWidget* window) : window_(window) {}

Stack::~Stack() {
  if (layer_) {
    // Cards leave the box before the layer is deleted, since Qt would destroy them with it as its
    // children.
    layer_->release_card();
    layer_->detach();
    layer_->hide();
    layer_->deleteLater();
  }
}

std::uint64_t Stack::serial() { return g_serial; }

QWidget* Stack::window() const { return window_.data(); }

QWidget* Stack::layer() const {
  return (layer_ && !views_.empty()) ? static_cast<QWidget*>(layer_.data()) : nullptr;
}

QWidget* Stack::card_box() const { return layer_ ? layer_->box() : nullptr; }

void Stack::push(std::shared_ptr<ModalView> view) {
  views_.push_back(std::move(view));
  ++g_serial;
  show_top(true);
  focus_top();
  changed();
}

void Stack::pop() {
  if (!views_.empty()) {
    // Held until the end: the view may be the one whose handler asked for the pop.
    std::shared_ptr<ModalView> gone = std::move(views_.back());
    views_.pop_back();
    moves_.forget(gone.get());
    if (layer_) layer_->release(*gone);
    show_top(false);
  }
  focus_top();
  changed();
}

bool Stack::remove(EntityId id) {
  // Keeps the removed views alive until the return, because the layer still needs them to release
  // their cards.
  std::vector<std::shared_ptr<ModalView>> gone;
  const bool top_goes = !views_.empty() && views_.back()->entity_id() == id;
  for (auto it = views_.begin(); it != views_.end();) {
    if ((*it)->entity_id() == id) {
      gone.push_back(std::move(*it));
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  if (gone.empty()) return false;
  if (layer_)
    for (const auto& v : gone) layer_->release(*v);
  // Removing a covered view leaves the shown card alone: with A, B, C stacked, taking out B
  // changes nothing on screen.
  if (top_goes) show_top(false);
  return true;
}

void Stack::focus_top() {
  if (!views_.empty()) {
    auto top = views_.back();
    if (top->has_fields())
      top->focus();
    else if (layer_)
      layer_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (window_) {
    if (QWidget* f = window_->focusWidget()) f->clearFocus();
  }
  if (focus_behind_) focus_behind_();
}

void Stack::show_top(bool entering) {
  if (!window_) return;
  if (views_.empty()) {
    if (layer_) {
      // Focus is cleared before hiding, as Qt would otherwise hand it to the next widget in the
      // chain.
      QWidget* f = QApplication::focusWidget();
      if (f && (f == layer_ || layer_->isAncestorOf(f))) f->clearFocus();
      layer_->release_card();
      layer_->hide();
    }
    return;
  }
  if (!layer_) layer_ = new Layer(*this, window_);
  layer_->show_view(*views_.back(), entering);
}

void Stack::changed() {
  if (on_change_) on_change_();
}

// --- focus cycling -------------------------------------------------------------------------

void cycle_focus(QWidget* container, bool backwards) {
  QWidget* window = container->window();
  QWidget* start = QApplication::focusWidget();
  if (!start || start->window() != window) start = window->focusWidget();
  if (!start) return;
  const Qt::FocusReason reason = backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason;
  QWidget* w = start;
  int moves = 0;
  // The chain is a ring; coming back to the start means nothing inside can take the focus.
  for (int guard = 0; guard < 100000 && moves < 256; ++guard) {
    w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == start) return;
    if (!tab_target(w, window)) continue;
    // Counts candidates outside the container too; after 256 the walk gives up and the focus stays
    // put.
    ++moves;
    // Elements outside the card are passed over without ever receiving the focus.
    if (!container->isAncestorOf(w)) continue;
    w->setFocus(reason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    return;
  }
}

}  // namespace tarnwick::modals
