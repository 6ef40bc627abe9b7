/*
 * Hosts one WorkspaceView in a Qt widget and keeps the page bar, rails, pane grid, status bar,
 * content widgets and menu popup in step with it. View changes and most internal requests go
 * through schedule(), which folds them into one queued refresh(); a resize refreshes at once.
 * Input travels the other way: an application-wide event filter and the drag handlers turn Qt
 * events into calls on the view. Live widgets are listed in a process-wide registry, so a tab
 * dropped from another window can find its source by workspace id. Deferred callbacks hold a weak
 * pointer to alive_ and do nothing once the widget is gone.
 */
#include "terminal/workspace/workspace_widget.hpp"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>

#include "base/log.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/drag_mime.hpp"
#include "terminal/workspace/glyphs.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace {

using namespace widgets;

namespace {

// Holds raw, non-owning pointers. The constructor adds a widget and the destructor takes it out,
// so an entry never outlives its widget.
std::vector<WorkspaceWidget*>& registry() {
  static std::vector<WorkspaceWidget*> all;
  return all;
}

// Shared by the whole process and true while QDrag::exec runs in run_tab_drag, which refuses to
// start a second drag during that time.
bool g_dragging = false;

// Looks views up by walking the live widgets. The returned pointer belongs to the widget, so it
// must not be kept across a point where that widget could be destroyed; nullptr means no live
// workspace has the id.
class Registry final : public Workspaces {
 public:
  WorkspaceView* find(std::uint64_t id) override {
    for (auto* w : registry()) {
      if (w->view().id() == id) return &w->view();
    }
    return nullptr;
  }
};

// The card that follows the pointer while a tab is dragged.
QPixmap ghost(const DraggedTab& d, qreal dpr) {
  QFont font = ui::ui_font(13);
  QFontMetricsF fm(font);
  QFont small = ui::ui_font(12);
  QFontMetricsF sm(small);
  // A 6 px margin, a 6 px dot, a 5 px gap, the name and a closing 6 px margin. The name is
  // therefore drawn 17 px into the chip; these numbers and the drawing code below must change
  // together.
  float chip = d.machine ? 6 + 6 + 5 +
                               static_cast<float>(sm.horizontalAdvance(
                                   QString::fromStdString(d.machine->second))) +
                               6
                         : 0;
  // Margin, icon, gap, title, optional gap and chip, margin. With a title 60 px wide and a machine
  // name 40 px wide, the chip is 63 and the card 8 + 16 + 6 + 60 + 6 + 63 + 8 = 167; the pixmap
  // gets 2 more so the outline is not cut off.
  float w = 8 + 16 + 6 + static_cast<float>(fm.horizontalAdvance(QString::fromStdString(d.title))) +
            (d.machine ? 6 + chip : 0) + 8;
  QSize size(static_cast<int>(std::ceil(w)) + 2, 30);
  // Allocated in device pixels, while the ratio set next lets the drawing below stay in logical
  // units and remain sharp on scaled screens.
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(0.92);
  QRectF card(0.5, 0.5, w, 28);
  p.setPen(QPen(qcolor(LINE_STRONG), 1));
  p.setBrush(qcolor(PANEL_RAISED));
  p.drawRoundedRect(card, 6, 6);
  glyphs::paint(p, QRectF(8, 6, 16, 16), d.icon, color(TEXT), 16);
  p.setFont(font);
  p.setPen(qcolor(TEXT));
  float tx = 8 + 16 + 6;
  float tw = static_cast<float>(fm.horizontalAdvance(QString::fromStdString(d.title)));
  p.drawText(QRectF(tx, 0, tw + 1, 28), Qt::AlignVCenter, QString::fromStdString(d.title));
  if (d.machine) {
    QRectF c(tx + tw + 6, 5, chip, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(HOVER));
    p.drawRoundedRect(c, 4, 4);
    p.setBrush(ui::qcolor(
        ui::look::current().palette->slot(20 + static_cast<std::size_t>(d.machine->first))));
    p.drawEllipse(QRectF(c.x() + 6, c.y() + 6, 6, 6));
    p.setFont(small);
    p.setPen(qcolor(TEXT_MUTED));
    p.drawText(QRectF(c.x() + 17, c.y(), chip - 17, 18), Qt::AlignVCenter,
               QString::fromStdString(d.machine->second));
  }
  return pm;
}

}  // namespace

void Workspaces::moved_into(WorkspaceWidget& target) {
  if (auto* w = target.window()) {
    w->raise();
    w->activateWindow();
  }
  target.setFocus();
}

Workspaces& live_workspaces() {
  static Registry r;
  return r;
}

bool WorkspaceWidget::drag_in_progress() { return g_dragging; }

// Builds the child widgets first, then registers and starts listening. The first refresh is queued
// rather than run here, so the caller can finish placing the widget before it happens.
WorkspaceWidget::WorkspaceWidget(std::unique_ptr<WorkspaceView> view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)) {
  setAcceptDrops(true);
  setMouseTracking(true);
  stash_ = new QWidget(this);
  stash_->hide();
  page_bar_ = new PageBar(*this, this);
  left_ = new RailColumn(*this, rail::Side::Left, this);
  right_ = new RailColumn(*this, rail::Side::Right, this);
  grid_ = new PaneGrid(*this, this);
  status_ = new StatusBar(*this, this);
  hint_ = new SizeHintCard(this);
  hint_->hide();
  registry().push_back(this);
  qApp->installEventFilter(this);
  std::weak_ptr<bool> alive = alive_;
  changed_ = view_->observe([this, alive] {
    if (alive.lock()) schedule();
  });
  schedule();
}

WorkspaceWidget::~WorkspaceWidget() {
  *alive_ = false;
  // Filter, registry entry and observer go first, so nothing calls back into a half-destroyed
  // widget while the popup and contents are being detached.
  qApp->removeEventFilter(this);
  auto& all = registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  changed_.reset();
  if (popup_) delete popup_.data();
  // Contents own their widgets; they get them back unparented and hidden.
  for (auto& [tab, e] : elements_) {
    // The map holds QPointers, so an element its content has already deleted reads as null here.
    // Unparenting the rest keeps the QWidget destructor from deleting them as children.
    if (e) {
      e->hide();
      e->setParent(nullptr);
    }
  }
}

widgets::RailColumn* WorkspaceWidget::rail(rail::Side side) const {
  return side == rail::Side::Left ? left_ : right_;
}

// Merges requests: three changes within one event set pending_ once and cause one refresh when
// control returns to the event loop.
void WorkspaceWidget::schedule() {
  if (pending_) return;
  pending_ = true;
  std::weak_ptr<bool> alive = alive_;
  QMetaObject::invokeMethod(
      this,
      [this, alive] {
        // pending_ is tested again because a resize may have refreshed in the meantime, leaving
        // this queued call with nothing to do.
        if (alive.lock() && pending_) refresh();
      },
      Qt::QueuedConnection);
}

void WorkspaceWidget::refresh() {
  // Cleared before any work, so a change reported during the refresh queues another one instead of
  // being lost.
  pending_ = false;
  auto& v = *view_;
  v.frame();
  // A drag that ended without reaching us leaves no feedback behind.
  if (!dragging_here() && (v.dragging() || v.drop_target())) v.cancel_tab_drag();
  // Order matters from here: the children get their sizes before they sync, and the grid syncs
  // before sync_contents(), which reads the grid's panes to find a host for each visible tab.
  place_children();
  page_bar_->sync();
  left_->sync();
  right_->sync();
  grid_->sync();
  status_->sync();
  sync_contents();
  bool redraw = false;
  auto hint = v.size_hint(std::chrono::steady_clock::now(), redraw);
  if (redraw) {
    std::weak_ptr<bool> alive = alive_;
    // One shot only; the refresh it causes asks again, so the repetition stops as soon as the view
    // no longer sets redraw.
    QTimer::singleShot(1000, this, [this, alive] {
      if (alive.lock()) schedule();
    });
  }
  if (hint) {
    hint_->text = *hint;
    hint_->setGeometry(qrect(body::rects(static_cast<float>(width()), static_cast<float>(height()),
                                         true, false, false)
                                 .middle)
                           .toRect());
    hint_->show();
    hint_->raise();
    hint_->update();
  } else {
    hint_->hide();
  }
  sync_menu();
  // Applies when no widget in the application has the focus, so it cannot pull the focus away from
  // a dialog or another window.
  if (!QApplication::focusWidget() && isVisible()) v.focus_active();
  update();
}

// A part without a rectangle in the computed layout is hidden, the others are placed and shown.
// paintEvent() passes the same arguments to body::rects, which keeps its separator lines aligned
// with these children.
void WorkspaceWidget::place_children() {
  const auto& look = view_->look();
  bool mini = view_->mini().has_value();
  auto r = body::rects(static_cast<float>(width()), static_cast<float>(height()), mini,
                       look.left_rail, look.right_rail);
  auto put = [](QWidget* w, const std::optional<layout::Rect>& rect) {
    if (!rect) {
      w->hide();
      return;
    }
    w->setGeometry(qrect(*rect).toRect());
    w->show();
  };
  put(page_bar_, r.page_bar);
  put(status_, r.status);
  put(left_, r.left_rail);
  put(right_, r.right_rail);
  put(grid_, r.panes);
}

// Whether a content that just came on screen may take the keyboard focus from `holder`: not
// from another window, a dialog, or the page bar's rename field, and never while this workspace
// is itself hidden behind another one of its window.
bool WorkspaceWidget::takes_focus_from(QWidget* holder) const {
  if (!isVisible()) return false;
  if (!holder) return true;
  // Qt's isAncestorOf does not look across window borders, so a dialog is refused here even if its
  // parent lies inside this workspace.
  if (!isAncestorOf(holder) && holder != this) return false;
  return !page_bar_ || !page_bar_->isAncestorOf(holder);
}

// Sorts every tab's widget into one of two homes: the content host of the pane that wants it, or
// the hidden stash. With tabs 1, 2 and 3 and panes wanting 1 and 2, the widget of 3 goes to the
// stash, hidden but still alive.
void WorkspaceWidget::sync_contents() {
  auto& v = *view_;
  std::map<TabId, QPointer<QWidget>> now;
  for (const auto& [tab, t] : v.model().tabs) {
    if (auto* c = v.content(tab)) {
      if (QWidget* e = c->element()) now[tab] = e;
    }
  }
  std::map<TabId, QWidget*> placed;
  // A wanted tab whose content has no widget yet is left out of placed, and its pane ends up with
  // an empty shown_ below.
  for (const auto& [pane, view] : grid_->panes()) {
    if (auto want = view->wants(); want && now.contains(*want))
      placed[*want] = view->content_host();
  }
  // A content asked to take the focus while it still sat hidden in the stash could not: the
  // focus then stayed with, or fell to, whatever content Qt picked when the old one was hidden,
  // so keys went to another pane. The focused pane's tab takes it once it is on screen.
  auto active = v.active_tab();
  QWidget* arriving = nullptr;
  for (auto& [tab, e] : now) {
    if (!e) continue;
    auto it = placed.find(tab);
    QWidget* home = it == placed.end() ? stash_ : it->second;
    // Must be read before setParent, which hides the widget and would make every moved content
    // look newly arrived.
    bool was_shown = e->parentWidget() == home && home != stash_ && e->isVisible();
    // Reparenting hides a widget and can cost it the focus, so one that is already at home is left
    // alone.
    if (e->parentWidget() != home) e->setParent(home);
    if (home == stash_) {
      e->hide();
    } else {
      e->setGeometry(home->rect());
      e->show();
      if (!was_shown && active && active->first == tab) arriving = e;
    }
  }
  if (arriving && takes_focus_from(QApplication::focusWidget())) v.focus_active();
  // Widgets of tabs that have left the model go back to their owners unparented, as in the
  // destructor, so this workspace does not delete them later.
  for (auto& [tab, e] : elements_) {
    if (e && !now.contains(tab)) {
      e->hide();
      e->setParent(nullptr);
    }
  }
  elements_ = std::move(now);
  for (const auto& [pane, view] : grid_->panes()) {
    auto want = view->wants();
    view->shown_ = want && placed.contains(*want) ? want : std::nullopt;
  }
}

// Brings the popup in line with the view's menu, using the serial to tell menus apart. A
// popup_serial_ of 0 means no menu is being shown, and an unchanged serial leaves the open popup
// untouched.
void WorkspaceWidget::sync_menu() {
  auto& v = *view_;
  const auto& m = v.menu();
  if (!m) {
    if (popup_serial_ != 0) {
      auto old = popup_;
      popup_ = nullptr;
      popup_serial_ = 0;
      // The callback is removed before closing, since it would otherwise report back to the view a
      // close that the view itself started.
      if (old) old->set_on_closed({});
      // The menu held the keyboard focus, and hiding it let Qt pass the focus on to nothing or
      // to the next widget in the chain, possibly another pane: keys typed after Escape or a
      // chosen entry went astray. The active tab takes them back; a dialog that took the focus
      // meanwhile keeps it.
      // An entry that put the focus into the tab itself (Find… opens its bar there) keeps it.
      if (old) old->close_menu();
      // Read after close_menu(), because what matters is where Qt left the focus once the popup
      // was hidden.
      QWidget* holder = QApplication::focusWidget();
      bool in_menu = old && holder && (holder == old.data() || old->isAncestorOf(holder));
      const content::ContentView* active = nullptr;
      if (auto a = v.active_tab()) active = v.content(a->first);
      QWidget* element = active ? active->element() : nullptr;
      const bool in_tab = holder && element && element->isAncestorOf(holder);
      if (active && (in_menu || (takes_focus_from(holder) && !in_tab))) v.focus_active();
    }
    return;
  }
  if (popup_ && popup_serial_ == m->serial) return;
  // A different menu replaces the open one. No focus is handed back to the tab here, as the new
  // popup takes it at the end.
  if (popup_) {
    auto old = popup_;
    popup_ = nullptr;
    old->set_on_closed({});
    old->close_menu();
  }
  QWidget* win = window();
  // The menu point is in this widget's coordinates, but the popup is placed in the window, so it
  // has to be mapped.
  QPoint at = mapTo(win, QPoint(static_cast<int>(m->point.x), static_cast<int>(m->point.y)));
  auto entries = v.menu_entries(m->target, m->point);
  popup_ = new ui::menu::MenuPopup(std::move(entries), *ui::look::current().palette, win, at);
  popup_serial_ = m->serial;
  std::weak_ptr<bool> alive = alive_;
  std::uint64_t serial = m->serial;
  popup_->set_on_closed([this, alive, serial] {
    if (!alive.lock()) return;
    // A late close from an older popup must not close its successor: if popup 4 reports while menu
    // 5 is open, the serials differ and nothing happens.
    if (view_->menu() && view_->menu()->serial == serial) view_->close_menu();
  });
  popup_->show();
  popup_->raise();
  popup_->setFocus();
}

// Refreshes directly instead of queueing, so the children take their new size within the same
// event. The view learns the size first because the refresh relies on it.
void WorkspaceWidget::resizeEvent(QResizeEvent*) {
  view_->set_body(static_cast<float>(width()), static_cast<float>(height()));
  refresh();
}

void WorkspaceWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto& look = view_->look();
  auto r = body::rects(static_cast<float>(width()), static_cast<float>(height()),
                       view_->mini().has_value(), look.left_rail, look.right_rail);
  p.fillRect(rect(), qcolor(BASE));
  if (r.top_line) p.fillRect(qrect(*r.top_line), qcolor(LINE));
  if (r.bottom_line) p.fillRect(qrect(*r.bottom_line), qcolor(LINE));
}

// Gives the view the hit areas for a drag, all in this widget's coordinates. It runs at the start
// of a drag and again on each move, since pages and panes can change under the pointer.
void WorkspaceWidget::record_drop_geometry() {
  auto& g = view_->drop_geometry();
  QPoint origin = grid_->pos();
  g.origin = Point{static_cast<float>(origin.x()), static_cast<float>(origin.y())};
  for (const auto& [pane, pv] : grid_->panes()) {
    auto* strip = pv->strip();
    QPoint at = strip->mapTo(this, QPoint(0, 0));
    g.strips[pane] =
        layout::Rect{static_cast<float>(at.x()), static_cast<float>(at.y()),
                     static_cast<float>(strip->width()), static_cast<float>(strip->height())};
    for (const auto& s : strip->tab_slots()) {
      // Tab bodies are relative to their strip: one starting at x 10 in a strip mapped to x 240 is
      // recorded at 250.
      g.tabs[s.tab] = rect_of(s.body.translated(at));
    }
  }
  if (page_bar_->isVisible()) {
    QPoint at = page_bar_->pos();
    for (std::size_t i = 0; i < page_bar_->pages().size(); ++i) {
      g.pages[i] = rect_of(page_bar_->pages()[i].button.translated(at));
    }
    g.new_page = rect_of(page_bar_->new_page_button().translated(at));
  }
}

// QDrag::exec blocks in its own event loop, so the start is put off until the caller's event
// handler has returned.
void WorkspaceWidget::begin_tab_drag(TabId tab, QPoint grab) {
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(0, this, [this, alive, tab, grab] {
    if (alive.lock()) run_tab_drag(tab, grab);
  });
}

void WorkspaceWidget::run_tab_drag(TabId tab, QPoint grab) {
  // The button may have been released between the request and this deferred call; starting then
  // would leave a drag with no release to end it.
  if (g_dragging || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  auto d = view_->dragged(tab);
  if (!d) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(new TabMime(*d));
  drag->setPixmap(ghost(*d, devicePixelRatioF()));
  (void)grab;
  // A negative hot spot puts the card 8 px to the right of and below the pointer, so it does not
  // cover the spot being aimed at.
  drag->setHotSpot(QPoint(-8, -8));
  g_dragging = true;
  record_drop_geometry();
  std::weak_ptr<bool> alive = alive_;
  // Events keep running inside this call, so the widget may be destroyed before it returns. The
  // global flag can be reset regardless; members may be touched only after the alive check.
  Qt::DropAction result = drag->exec(Qt::MoveAction);
  g_dragging = false;
  if (!alive.lock()) return;
  // If the view has already dropped its drag state, for example after Escape, the ignored result
  // is a cancel and not a release outside.
  if (result == Qt::IgnoreAction && view_->dragging()) {
    // Nothing of ours took the drop: released outside every window of the program.
    QPoint screen = QCursor::pos();
    QPoint local = mapFromGlobal(screen);
    view_->on_tab_release_outside(point_of(local), point_of(screen), true);
  }
  view_->cancel_tab_drag();
}

void WorkspaceWidget::dragEnterEvent(QDragEnterEvent* e) {
  if (dragged_tab(e->mimeData())) {
    drag_over_ = true;
    e->setDropAction(Qt::MoveAction);
    e->accept();
    // An enter event is also a move event, so the drop feedback appears at once rather than at the
    // next pointer movement.
    dragMoveEvent(e);
    return;
  }
  e->ignore();
}

void WorkspaceWidget::dragMoveEvent(QDragMoveEvent* e) {
  auto* d = dragged_tab(e->mimeData());
  if (!d) {
    e->ignore();
    return;
  }
  e->setDropAction(Qt::MoveAction);
  e->accept();
  record_drop_geometry();
  QPointF at = e->position();
  QPointF screen = mapToGlobal(at);
  // A returned page index asks for a delayed switch. When the timer fires, the view is also told
  // whether the drag is still here, so it can judge a pointer that has since moved away.
  if (auto page = view_->on_tab_drag_move(*d, point_of(at), point_of(screen))) {
    std::weak_ptr<bool> alive = alive_;
    std::size_t p = *page;
    QTimer::singleShot(PAGE_SWITCH_MS, this, [this, alive, p] {
      if (alive.lock()) view_->page_switch_due(p, dragging_here());
    });
  }
}

void WorkspaceWidget::dragLeaveEvent(QDragLeaveEvent*) {
  drag_over_ = false;
  // Where the pointer went is not ours to know (Wayland keeps it); far away clears the target.
  if (view_->dragging()) {
    QPoint screen = QCursor::pos();
    auto d = view_->dragged(*view_->dragging());
    if (d) view_->on_tab_drag_move(*d, Point{-100000, -100000}, point_of(screen));
  } else if (view_->drop_target()) {
    DraggedTab foreign;
    foreign.workspace = ~view_->id();
    view_->on_tab_drag_move(foreign, Point{-100000, -100000}, Point{});
  }
}

void WorkspaceWidget::dropEvent(QDropEvent* e) {
  auto* d = dragged_tab(e->mimeData());
  drag_over_ = false;
  if (!d) {
    e->ignore();
    return;
  }
  // Accepted even where nothing moves, so the source does not take it for a drop outside.
  e->setDropAction(Qt::MoveAction);
  e->accept();
  // The workspace id carried by the tab decides the path: a move within this view is done
  // directly, one from another workspace is deferred by foreign_drop().
  if (d->workspace == view_->id()) {
    view_->on_tab_drop(*d);
    return;
  }
  foreign_drop(*d);
}

void WorkspaceWidget::foreign_drop(const DraggedTab& d) {
  auto place = view_->take_foreign_place();
  if (!place) return;
  std::weak_ptr<bool> alive = alive_;
  // Two workspaces change; neither is in the middle of an event of its own when this runs.
  QTimer::singleShot(0, this, [this, alive, d, place = *place] {
    if (!alive.lock()) return;
    // Looked up by id only now, as the source workspace may have been closed since the drop.
    auto* source = workspaces().find(d.workspace);
    if (!source || source == view_.get()) return;
    if (!WorkspaceView::move_tab(*source, d.tab, *view_, place)) return;
    log::info("tab moved to another window");
    workspaces().moved_into(*this);
  });
}

// Being installed on the application, this sees events for all objects, so it first discards other
// event types and widgets outside this workspace. Returning true swallows the event; mouse events
// are observed and always passed on.
bool WorkspaceWidget::eventFilter(QObject* watched, QEvent* e) {
  auto t = e->type();
  if (t != QEvent::KeyPress && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease) {
    return false;
  }
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  auto& v = *view_;
  if (t == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      // Escape acts on one thing at a time: an open menu first, then a running drag, and only then
      // the pane holding the focused widget.
      if (v.menu()) {
        v.close_menu();
        return true;
      }
      if (dragging_here() || v.dragging() || v.drop_target()) {
        v.cancel_tab_drag();
        return true;
      }
    }
    if (k->key() != Qt::Key_Escape && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
      return false;
    auto mods = k->modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (const auto& [pane, pv] : grid_->panes()) {
      if (pv->content_host() != w && !pv->content_host()->isAncestorOf(w)) continue;
      auto key = k->key() == Qt::Key_Escape ? WorkspaceView::PaneKey::Escape
                                            : WorkspaceView::PaneKey::Enter;
      // The view decides whether the key is consumed; if it returns false, the key goes on to the
      // content as usual. Shift is passed along, while Ctrl, Alt and Meta combinations were let
      // through above.
      return v.ended_key(pane, key, mods & Qt::ShiftModifier);
    }
    return false;
  }
  auto* m = static_cast<QMouseEvent*>(e);
  if (m->button() != Qt::LeftButton) return false;
  if (t == QEvent::MouseButtonPress) {
    for (const auto& [pane, pv] : grid_->panes()) {
      if (pv != w && !pv->isAncestorOf(w)) continue;
      // After the pressed element's own handlers, as a click on a tab selects it first.
      std::weak_ptr<bool> alive = alive_;
      PaneId p = pane;
      QTimer::singleShot(0, this, [this, alive, p] {
        if (alive.lock()) view_->press_pane(p);
      });
      break;
    }
    return false;
  }
  // Handled here so that a release over any child widget ends the divider drag, not just one over
  // the divider.
  if (v.divider_drag()) v.end_divider_drag();
  if (!dragging_here() && (v.dragging() || v.drop_target())) {
    v.on_tab_release_outside(point_of(mapFromGlobal(m->globalPosition())),
                             point_of(m->globalPosition()), false);
  }
  return false;
}

}  // namespace tarnwick::workspace
