// Drawing one window: its title, body, top strip and menus, from the shell's state.

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/menus.hpp"
#include "terminal/app/mini.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/app/toasts/toast_layer.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/web_host.hpp"
#include "terminal/workspace/workspace_view.hpp"
// The workspace widgets are built beside the shell; until they are there, a placeholder stands in.
#if __has_include("terminal/workspace/workspace_widget.hpp")
#include "terminal/workspace/workspace_widget.hpp"
#define TARNWICK_WORKSPACE_WIDGET 1
#endif

namespace tarnwick::app {

namespace {

using Key = i18n::Key;

// Stands in for a view whose subsystem is not part of the program yet: the window background
// with the view's name in the middle.
class Placeholder : public QWidget {
 public:
  Placeholder(const char* id, std::string text, QWidget* parent)
      : QWidget(parent), text_(QString::fromStdString(text)) {
    setObjectName(id);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = chrome::palette();
    p.fillRect(rect(), ui::qcolor(pal.window));
    p.fillRect(QRect(0, 0, width(), 1), ui::qcolor(pal.border));
    p.setPen(ui::qcolor(pal.text_secondary));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

}  // namespace

namespace {

#ifdef TARNWICK_WORKSPACE_WIDGET
// The lookup the workspace widgets of one shell share: a tab dropped into one of them comes from
// a workspace of this shell's windows, and the window it lands in comes to the front with the
// focus on the moved tab.
class ShellWorkspaces final : public workspace::Workspaces {
 public:
  explicit ShellWorkspaces(std::weak_ptr<Shell> shell) : shell_(std::move(shell)) {}

  workspace::WorkspaceView* find(std::uint64_t id) override {
    auto s = shell_.lock();
    if (!s) return nullptr;
    for (auto* view : s->all_workspaces()) {
      if (view->id() == id) return view;
    }
    return nullptr;
  }

  void moved_into(workspace::WorkspaceWidget& target) override {
    auto s = shell_.lock();
    if (!s) return;
    for (const auto& w : s->windows()) {
      for (const auto& open : w.workspaces) {
        if (open.widget != &target) continue;
        if (w.handle) {
          w.handle->raise();
          w.handle->activateWindow();
        }
        s->focus_active_tab(w.id);
        return;
      }
    }
  }

 private:
  std::weak_ptr<Shell> shell_;
};
#endif

}  // namespace

workspace::Workspaces& Shell::workspaces() {
#ifdef TARNWICK_WORKSPACE_WIDGET
  if (!workspaces_) workspaces_ = std::make_unique<ShellWorkspaces>(weak());
#endif
  return *workspaces_;
}

void Shell::refresh_title(WindowId id) {
  auto* w = find(id);
  if (!w || !w->handle) return;
  // The window's title: the active tab's, else the workspace's, else "Connections".
  std::string bare;
  if (auto* active = w->active_view()) {
    bare = active->active_title().value_or(active->model().title);
  } else {
    bare = std::string(i18n::t(Key::titlebar_connection_center));
  }
  // A tab's title may hold what a peer chose (a terminal's OSC title, a remote file's name):
  // the window manager shows it as it stands, escapes and bidi overrides alike.
  bare = base::peer_text(bare);
  if (bare == w->title) return;
  const std::string full = bare + " \u2014 " + std::string(i18n::t(Key::app_name));
  w->handle->setWindowTitle(QString::fromStdString(full));
  w->title = bare;
  publish_titles();
}

void Shell::render_window(WindowId id) {
  auto* w = find(id);
  if (!w || !w->handle) return;
  AppWindow& window = *w->handle;
  // Pages of extension and web tabs are placed anew in every frame; a dialog or the window
  // menu above them hides them.
  ui::web_host::begin_frame(id);
  if (has_modal(id) || w->icon_menu || w->bars_menu) ui::web_host::overlay(id);
  refresh_title(id);
  auto* active = w->active_view();

  if (w->mini()) update_mini_frames();

  // Body.
  QWidget* body = nullptr;
  if (active) {
    auto& open = w->workspaces[*w->active];
    if (!open.widget) {
#ifdef TARNWICK_WORKSPACE_WIDGET
      // The widget takes the view over; the record keeps pointing at it.
      auto* made = new workspace::WorkspaceWidget(open.view.lend(), window.body_host());
      made->set_workspaces(&workspaces());
      open.widget = made;
#else
      open.widget = new Placeholder("workspace", open.view->model().title, window.body_host());
#endif
    } else if (open.widget->parentWidget() != window.body_host()) {
      open.widget->setParent(window.body_host());
    }
    body = open.widget;
  } else if (w->mini()) {
    auto* empty = window.body_host()->findChild<QWidget*>("mini-empty");
    if (!empty) empty = mini_empty_view(weak(), id, mini_corner_w(id), window.body_host());
    body = empty;
  } else {
    if (!w->center) w->center = services().make_center(*this, id);
    body = w->center;
  }
  window.show_body(body);
  // The mini empty view is made again when the mode comes back, with the corner width then.
  if (!w->mini() || active) {
    if (auto* empty = window.body_host()->findChild<QWidget*>("mini-empty")) {
      empty->deleteLater();
    }
  }

  // Top strip.
  if (w->mini()) {
    window.title_bar()->hide();
    window.corners()->sync(*this, *w);
  } else {
    window.corners()->hide();
    window.title_bar()->show();
    window.title_bar()->sync(*this, *w);
  }
  window.menus()->sync(*this, *w);

  // Toasts: every window has its layer; those meant for no window in particular show in the
  // window now in front, and move with it.
  const bool front = front_window() == id;
  // By its C++ type: the layer has no meta-object of its own for Qt's lookups to tell it by.
  toast::ToastLayer* toasts = nullptr;
  for (auto* child : window.children()) {
    if (!toasts) toasts = dynamic_cast<toast::ToastLayer*>(child);
  }
  if (!toasts) {
    toasts = new toast::ToastLayer(
        &window, id,
        [self = weak(), id] {
          auto s = self.lock();
          return s && s->front_window() == id;
        },
        toast::init());
    toasts->setProperty("front", front);
  } else if (toasts->property("front").toBool() != front) {
    toasts->setProperty("front", front);
    toasts->refresh();
  }
}

}  // namespace tarnwick::app
