#include "terminal/app/app_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "base/log.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/menus.hpp"
#include "terminal/app/mini.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/title_bar.hpp"

namespace tarnwick::app {

AppWindow::AppWindow(std::weak_ptr<Shell> shell) : QWidget(nullptr), shell_(std::move(shell)) {
  setObjectName("window");
  // The window draws its own title bar and buttons.
  setWindowFlag(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  title_bar_ = new TitleBar(shell_, this);
  col->addWidget(title_bar_);
  body_host_ = new QWidget(this);
  body_host_->setObjectName("window-body");
  auto* host = new QVBoxLayout(body_host_);
  host->setContentsMargins(0, 0, 0, 0);
  host->setSpacing(0);
  col->addWidget(body_host_, 1);
  corners_ = new MiniCorners(shell_, this);
  menus_ = new MenuLayer(shell_, this);
  // The window has no frame of the window system's: its edges resize it.
  chrome::add_resize_grips(this);

  if (auto s = shell_.lock()) {
    subscriptions_.push_back(s->observe([this] { refresh(); }));
  }
  // Keys go to the shell before the focused view of this window sees them.
  qApp->installEventFilter(this);
}

AppWindow::~AppWindow() {
  qApp->removeEventFilter(this);
  subscriptions_.clear();
  delete menus_;
  delete corners_;
  if (auto s = shell_.lock(); s && id_ && s->find(id_)) s->window_closed(id_);
}

void AppWindow::show_body(QWidget* w) {
  if (w == body_) return;
  if (body_) {
    // A body put away keeps no keyboard focus: keys typed now would reach a view nobody sees.
    QWidget* focused = focusWidget();
    const bool had = focused && (focused == body_ || body_->isAncestorOf(focused));
    body_->hide();
    if (had) setFocus(Qt::OtherFocusReason);
  }
  body_ = w;
  if (!w) return;
  if (w->parentWidget() != body_host_) w->setParent(body_host_);
  auto* host = static_cast<QVBoxLayout*>(body_host_->layout());
  if (host->indexOf(w) < 0) host->addWidget(w, 1);
  w->show();
}

void AppWindow::refresh() {
  auto s = shell_.lock();
  if (!s || !s->find(id_)) {
    title_bar_->hide();
    corners_->hide();
    show_body(nullptr);
    return;
  }
  s->render_window(id_);
}

bool AppWindow::request_close() {
  auto s = shell_.lock();
  if (!s) return true;
  return s->flows().request_close_window(*s, id_);
}

void AppWindow::closeEvent(QCloseEvent* e) {
  // A shell window is only ever closed by the program; the window system only asks.
  e->ignore();
  if (closing_) return;
  const bool yes = request_close();
  log::debug("window: close asked: {}", yes);
  if (!yes) return;
  closing_ = true;
  if (auto s = shell_.lock()) {
    s->remove_window(id_);
  } else {
    hide();
    deleteLater();
  }
}

void AppWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) chrome::sync_resize_grips(this);
  auto s = shell_.lock();
  if (!s || !s->find(id_)) return;
  switch (e->type()) {
    case QEvent::ActivationChange: s->window_activated(id_, isActiveWindow()); break;
    case QEvent::ThemeChange: s->flows().apply_settings(*s, id_); break;
    case QEvent::WindowStateChange: refresh(); break;
    default: break;
  }
}

void AppWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place_overlays();
  if (auto s = shell_.lock(); s && s->find(id_)) s->flows().window_seen(*s, id_);
}

void AppWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (auto s = shell_.lock(); s && s->find(id_)) s->flows().window_seen(*s, id_);
}

void AppWindow::place_overlays() {
  if (corners_->right()->isVisible()) {
    corners_->right()->move(width() - corners_->right()->width(), 0);
  }
}

bool AppWindow::event(QEvent* e) { return QWidget::event(e); }

bool AppWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  // The event travels up to the parents when ignored; only its first receiver counts.
  QWidget* first = QApplication::focusWidget();
  if (first ? w != first : w != this) return false;
  auto s = shell_.lock();
  // Nothing runs while the window shows a dialog: the dialog has the keys.
  if (!s || !s->find(id_) || s->has_modal(id_)) return false;
  if (!s->flows().on_shortcut(*s, *static_cast<QKeyEvent*>(e), id_)) return false;
  e->accept();
  return true;
}

void AppWindow::set_backdrop(Backdrop b) {
  backdrop_ = b;
  // A see-through window needs a visual with an alpha channel, which X11 fixes when the native
  // window is made: a window made opaque gets a new native window the first time. It then keeps
  // the alpha channel, painting opaque when asked to, since a window that is opaque only while
  // inactive would otherwise be made anew at every change of focus.
  if (b != Backdrop::Transparent || testAttribute(Qt::WA_TranslucentBackground)) return;
  setAttribute(Qt::WA_TranslucentBackground);
  if (!testAttribute(Qt::WA_WState_Created)) return;
  const bool shown = isVisible();
  const bool active = isActiveWindow();
  const QRect bounds = geometry();
  const Qt::WindowStates state = windowState();
  destroy();
  create();
  setGeometry(bounds);
  setWindowState(state);
  if (shown) show();
  if (active) activateWindow();
}

}  // namespace tarnwick::app
