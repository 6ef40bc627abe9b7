#include "terminal/app/modals/layer.hpp"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "terminal/app/modals/shadow.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/ui/appear.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/notice_room.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::modals {
namespace {

constexpr int kTopPad = 110;
constexpr int kCenteredTopPad = 24;
constexpr int kBottomPad = 24;
constexpr int kSidePad = 16;

bool left_held(const QMouseEvent* e) { return e->buttons() & Qt::LeftButton; }

}  // namespace

// --- card box ------------------------------------------------------------------------------

CardBox::CardBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("modal-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setMinimumHeight(0);
}

Stack* CardBox::stack() const { return static_cast<Layer*>(parentWidget())->stack(); }

// Every press inside the card ends here, so none reaches the outside-press handling.
void CardBox::mousePressEvent(QMouseEvent* e) {
  e->accept();
  Stack* s = stack();
  if (!s || e->button() != Qt::LeftButton) return;
  if (auto top = s->top()) {
    const QPointF at = mapToParent(e->position());
    s->moves().press(top.get(), static_cast<float>(at.x()), static_cast<float>(at.y()));
  }
}

void CardBox::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (auto* layer = static_cast<Layer*>(parentWidget()))
    layer->pointer_moved(mapToParent(e->position()), left_held(e));
}

void CardBox::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && stack()) stack()->moves().release();
}

void CardBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void CardBox::wheelEvent(QWheelEvent* e) { e->accept(); }

bool CardBox::event(QEvent* e) {
  if (e->type() == QEvent::ContextMenu) {
    e->accept();
    return true;
  }
  const bool done = QWidget::event(e);
  if (e->type() == QEvent::LayoutRequest) {
    if (auto* layer = static_cast<Layer*>(parentWidget())) layer->relayout();
  }
  return done;
}

// --- layer ---------------------------------------------------------------------------------

Layer::Layer(Stack& stack, QWidget* window) : QWidget(window), stack_(&stack) {
  setObjectName(QStringLiteral("modal-layer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoMousePropagation);
  box_ = new CardBox(this);
  setGeometry(window->rect());
  new ui::popup::FollowParent(
      this,
      [this] {
        setGeometry(parentWidget()->rect());
        relayout();
      },
      false);
}

void Layer::show_view(dialogs::ModalView& view, bool entering) {
  QWidget* card = view.element();
  auto it =
      std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.view == &view; });
  // A dialog that built its card anew since it was shown: the old one is gone or not its own.
  if (it != slots_.end() && it->card != card) {
    release(static_cast<std::size_t>(it - slots_.begin()));
    it = slots_.end();
  }
  for (Slot& s : slots_) {
    if (s.view == &view || !s.outer() || s.outer()->isHidden()) continue;
    // Covered mid-entry: uncovered later it shows as it does when the entry is over.
    if (s.wrapper) ui::motion::settle(s.wrapper);
    s.outer()->hide();
  }
  if (it == slots_.end()) {
    Slot made{&view, card, nullptr};
    if (entering) {
      made.wrapper = ui::motion::appear_dialog(card, box_);
      box_->layout()->addWidget(made.wrapper);
    } else {
      box_->layout()->addWidget(card);
    }
    slots_.push_back(made);
    it = slots_.end() - 1;
  }
  shown_ = card;
  card->show();
  it->outer()->show();
  setGeometry(parentWidget()->rect());
  show();
  raise();
  relayout();
}

void Layer::release(const dialogs::ModalView& view) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].view == &view) {
      release(i);
      return;
    }
  }
}

void Layer::release(std::size_t slot) {
  Slot s = slots_[slot];
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
  if (shown_ == s.card) shown_.clear();
  if (s.card && (s.card->parentWidget() == box_ || s.card->parentWidget() == s.wrapper)) {
    s.card->hide();
    s.card->setParent(nullptr);
  }
  if (s.wrapper) {
    s.wrapper->hide();
    s.wrapper->setParent(nullptr);
    s.wrapper->deleteLater();
  }
}

void Layer::release_card() {
  while (!slots_.empty()) release(slots_.size() - 1);
  shown_.clear();
}

void Layer::relayout() {
  if (!stack_) return;
  auto top = stack_->top();
  if (!top || !shown_) return;
  const bool centered = top->centered();
  const int top_pad = centered ? kCenteredTopPad : kTopPad;
  const int avail_w = std::max(0, width() - 2 * kSidePad);
  const int avail_h = std::max(0, height() - top_pad - kBottomPad);
  const QSize hint = box_->sizeHint();
  const int w = std::min(hint.width(), avail_w);
  const int want_h = box_->hasHeightForWidth() ? box_->heightForWidth(w) : hint.height();
  const int h = std::min(want_h, avail_h);
  const int x = kSidePad + (avail_w - w) / 2;
  const int y = centered ? kCenteredTopPad + (avail_h - h) / 2 : kTopPad;
  auto [ox, oy] = stack_->moves().offset(top.get());
  QRect r(x + static_cast<int>(ox), y + static_cast<int>(oy), w, h);
  // The window's notices are never laid over the card: where they find no place clear of it,
  // the card ends above them (its content scrolls, as in a low window).
  if (const auto notices = ui::notice_room::wanted(*parentWidget()))
    r = ui::notice_room::leave_room(r, *notices, rect(),
                                    std::min(h, box_->minimumSizeHint().height()));
  stack_->moves().set_bounds({static_cast<float>(r.x()), static_cast<float>(r.y()),
                              static_cast<float>(r.width()), static_cast<float>(r.height())});
  const QRect before = box_->geometry();
  if (before == r) return;
  box_->setGeometry(r);
  // The scrim stays as it is: only where the shadow was and now is needs painting again. A
  // whole-window repaint here ran on every frame of a card's entry and at every push and pop.
  update(shadow::bounds(before).united(shadow::bounds(r)));
}

void Layer::pointer_moved(QPointF pos, bool left) {
  if (stack_ &&
      stack_->moves().follow(static_cast<float>(pos.x()), static_cast<float>(pos.y()), left,
                             static_cast<float>(width()), static_cast<float>(height())))
    relayout();
}

void Layer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  ui::fill_in_bands(p, rect(), ui::qcolor(ui::look::current().palette->scrim));
  shadow::paint(p, box_->geometry());
}

void Layer::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (!stack_ || e->button() != Qt::LeftButton) return;
  if (auto top = stack_->top(); top && top->closes_on_outside_click()) top->escape();
}

void Layer::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  pointer_moved(e->position(), left_held(e));
}

void Layer::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && stack_) stack_->moves().release();
}

void Layer::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void Layer::wheelEvent(QWheelEvent* e) { e->accept(); }

void Layer::keyPressEvent(QKeyEvent* e) {
  auto top = stack_ ? stack_->top() : nullptr;  // held: the answer may take the view off
  if (!top) {
    e->ignore();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Escape:
      e->accept();
      top->escape();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A dialog with fields hears Enter from its inputs.
      if (top->has_fields()) break;
      e->accept();
      top->enter();
      return;
    default: break;
  }
  e->ignore();
}

bool Layer::event(QEvent* e) {
  switch (e->type()) {
    // The window's key bindings stay quiet while a dialog is up: the key goes to the focused
    // element as an ordinary key press instead.
    case QEvent::ShortcutOverride: e->accept(); return true;
    case QEvent::ContextMenu: e->accept(); return true;
    case QEvent::LayoutRequest: relayout(); return true;
    default: return QWidget::event(e);
  }
}

bool Layer::focusNextPrevChild(bool next) {
  cycle_focus(box_, !next);
  return true;
}

}  // namespace tarnwick::modals
