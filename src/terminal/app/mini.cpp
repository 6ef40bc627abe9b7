// Mini mode: switching windows between the workbench and mini forms, the room the corner strips
// take, and the corner strips themselves.

#include "terminal/app/mini.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "base/log.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/flows/ssh_import.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {
using config::settings::UiMode;
using Key = i18n::Key;
std::string msg(Key k) { return std::string(i18n::t(k)); }

Bounds of_rect(const QRect& r) {
  return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

// A painted strip: Qt's own background filling would not follow the look's palette.
class Strip : public QWidget {
 public:
  // Without a fill colour the strip paints no background, and what lies beneath it shows through.
  Strip(const char* id, std::optional<theme::Color> fill, bool bottom_border, QWidget* parent)
      : QWidget(parent), fill_(fill), border_(bottom_border) {
    setObjectName(id);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = chrome::palette();
    if (fill_) p.fillRect(rect(), ui::qcolor(*fill_));
    // Drawn after the fill, which would otherwise cover it: the line takes the strip's lowest
    // pixel row.
    if (border_) p.fillRect(QRect(0, height() - 1, width(), 1), ui::qcolor(pal.border));
  }

 private:
  std::optional<theme::Color> fill_;
  bool border_;
};

}  // namespace

namespace mini {
// Four items give 44 x (4 + 3) = 308; with no items the three window buttons still take 132.
float corner_width(std::size_t items) { return float(BUTTON_W) * float(items + 3); }
std::pair<float, float> frames(bool show_left, bool show_right, float corner_w) {
  // A rail that is shown already takes up part of the corner's room, so less is kept free: for a
  // corner of 308 the right side keeps 308 - 45 = 263 with the rail and 308 without it. On the
  // left a shown rail leaves nothing to keep, a hidden one leaves 40.
  return {show_left ? 0.0f : LEFT_FRAME, show_right ? corner_w - RAIL_W : corner_w};
}
}  // namespace mini

// ---- which title items show ----

std::vector<std::string> Shell::title_items(bool mini) const {
  auto keys = settings().titlebar.shown(mini);
  const bool portable = [] {
    const auto* at = config::current_location();
    return at && at->source == config::location::Source::Portable;
  }();
  const bool vault = services_->vault_presence() != VaultPresence::None;
  // The settings say which items are wanted; the two that depend on circumstances are dropped when
  // they have nothing to show. "lock" stays for any vault presence other than None, so a vault
  // appearing or going changes the number of items and with it the corner's width.
  std::erase_if(keys, [&](const std::string& k) {
    return (k == "lock" && !vault) || (k == "portable" && !portable);
  });
  return keys;
}

// The width does not depend on the window, so any id will do; `update_mini_frames` passes 0.
float Shell::mini_corner_w(WindowId) const { return mini::corner_width(title_items(true).size()); }

// ---- switching ----

void Shell::set_mode(UiMode mode) {
  // Only the setting changes here. The windows themselves follow through `apply_mode`.
  flows_->update_setting(*this, [mode](config::Settings& s) { s.mode = mode; });
}

void Shell::apply_mode() {
  const UiMode mode = settings().mode;
  // The ids are gathered first and each switch is deferred, because `set_window_mode` can remove a
  // window or open new ones, which must not happen while `windows_` is being walked.
  std::vector<WindowId> differ;
  for (const auto& w : windows_) {
    if (w.mode != mode) differ.push_back(w.id);
  }
  if (differ.empty()) return;
  log::info("mode: {}", mode == UiMode::Mini ? "mini" : "workbench");
  for (auto id : differ) {
    defer_in(id, [mode](Shell& s, WindowId win) { s.set_window_mode(win, mode); });
  }
}

// To be run when the rails or the title items change: both decide how much room the workspaces
// leave for the corners. Views that already have these frames are skipped, so a repeated call
// costs little.
void Shell::update_mini_frames() {
  const auto& rail = settings().rail;
  const auto f = mini::frames(rail.show_left, rail.show_right, mini_corner_w(0));
  for (auto& w : windows_) {
    if (!w.mini()) continue;
    for (auto& o : w.workspaces) {
      if (o.view && o.view->mini() != std::optional(f)) o.view->set_mini(f);
    }
  }
}

// Switches one window. A mini window holds a single workspace, so going mini moves the surplus
// ones to windows of their own; an empty window going mini is removed if another window holds a
// workspace, and otherwise gets the startup content. Going to the workbench keeps the workspaces
// and makes sure the window is large enough.
void Shell::set_window_mode(WindowId id, UiMode mode) {
  const bool to_mini = mode == UiMode::Mini;
  // Stays empty for the workbench; passing the empty value to `set_mini` is what takes a view out
  // of its mini form.
  std::optional<std::pair<float, float>> f;
  if (to_mini) {
    const auto& rail = settings().rail;
    f = mini::frames(rail.show_left, rail.show_right, mini_corner_w(id));
  }
  auto* w = find(id);
  if (!w) return;
  // The centre goes back into the window: the dialog that borrowed it closes first.
  if (!to_mini) center::close_dialogs(*this, id);
  // Closing the dialogs may have changed the list of windows, so the earlier pointer is not relied
  // on.
  w = find(id);
  if (!w) return;
  w->mode = mode;
  w->icon_menu = false;
  // Kept apart from `w` for the steps at the end: opening or removing windows below may leave `w`
  // dangling, while a QPointer turns null when its window is destroyed. After such a call only
  // `handle` may be used.
  QPointer<AppWindow> handle = w->handle;
  if (!w->workspaces.empty()) {
    for (auto& o : w->workspaces) {
      if (o.view) o.view->set_mini(f);
    }
    if (to_mini && w->workspaces.size() > 1) {
      // The workspace that stays is the active one, else the last active one, else the last in the
      // list; an index out of range counts as missing. With three workspaces, none active and 1
      // last active, 1 stays while 0 and 2 move out.
      std::size_t keep = w->workspaces.size() - 1;
      if (w->active && *w->active < w->workspaces.size()) {
        keep = *w->active;
      } else if (w->last_active && *w->last_active < w->workspaces.size()) {
        keep = *w->last_active;
      }
      std::vector<windows::Open> others;
      auto all = std::move(w->workspaces);
      w->workspaces.clear();
      for (std::size_t i = 0; i < all.size(); ++i) {
        if (i == keep) {
          w->workspaces.push_back(std::move(all[i]));
        } else {
          // What leaves is detached first: its subscriptions from this window are dropped, and its
          // widget loses its parent, since Qt would otherwise destroy it together with this
          // window.
          all[i].subscriptions.clear();
          if (all[i].widget) {
            all[i].widget->hide();
            all[i].widget->setParent(nullptr);
          }
          others.push_back(std::move(all[i]));
        }
      }
      all.clear();
      // One workspace is left, so 0 is the only valid index, and a renaming in progress may refer
      // to one that has moved out.
      w->active = 0;
      w->last_active = 0;
      w->renaming.reset();
      // The new windows are placed relative to this one. If it has no handle any more, the default
      // size stands in and no display is given.
      Bounds base = handle ? of_rect(handle->geometry()) : windows::DEFAULT_SIZE;
      std::optional<Bounds> display;
      if (handle && handle->screen()) display = of_rect(handle->screen()->availableGeometry());
      // This window counts as 0, so the others are numbered from 1 in their former order: two
      // surplus workspaces get 1 and 2.
      std::size_t index = 1;
      for (auto& v : others) {
        open_open_window(settings().mode, std::move(v), base, display, index++);
      }
    } else if (to_mini) {
      w->active = 0;
      w->last_active = 0;
      w->renaming.reset();
    }
  } else if (to_mini) {
    bool others_hold = false;
    for (const auto& other : windows_) {
      if (other.id != id && !other.workspaces.empty()) others_hold = true;
    }
    // The return skips the steps below, since the window they would work on has just been removed.
    if (others_hold) {
      remove_window(id);
      return;
    }
    flows_->open_startup(*this, id);
  }
  // A mini window can be smaller than the workbench needs, so each side is raised on its own: 700
  // x 600 becomes 900 x 600. A maximised or full-screen window has its size from that state and is
  // left alone.
  if (!to_mini && handle && !handle->isMaximized() && !handle->isFullScreen()) {
    const QSize now = handle->size();
    if (now.width() < 900 || now.height() < 560) {
      handle->resize(std::max(now.width(), 900), std::max(now.height(), 560));
    }
  }
  if (handle)
    handle->setMinimumSize(int(windows::min_size(mode).width), int(windows::min_size(mode).height));
  notify();
}

// ---- corner strips ----

MiniCorners::MiniCorners(std::weak_ptr<Shell> shell, QWidget* window)
    : shell_(std::move(shell)), window_(window) {
  // Both strips are children of the window and lie over its content outside any layout. They stay
  // hidden until `sync` has filled and placed them.
  const auto& p = chrome::palette();
  left_ = new Strip("mini-corner-left", std::nullopt, false, window);
  // As wide as `LEFT_FRAME`, the room that `frames` keeps free on this side when the left rail is
  // hidden.
  left_->setFixedSize(40, 36);
  right_ = new Strip("mini-corner-right", p.panel, false, window);
  right_->setFixedHeight(36);
  auto* row = new QHBoxLayout(right_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  items_ = new TitleItems(shell_, true, right_);
  row->addWidget(items_);
  buttons_ = new QWidget(right_);
  row->addWidget(buttons_);
  left_->hide();
  right_->hide();
}

void MiniCorners::hide() {
  left_->hide();
  right_->hide();
}

void MiniCorners::sync(Shell& shell, const Win& win) {
  const auto& p = chrome::palette();
  const WindowId id = win.id;
  auto weak = shell_;
  // A key of the state that the icon and the window buttons are drawn from; they are built anew
  // only when it changes. For instance, opening the menu turns its "0" into "1". Anything new that
  // these buttons depend on has to be added here, or they will go on showing the old state.
  const std::string shown = std::to_string(id) + (win.icon_menu ? "1" : "0") +
                            (window_->isMaximized() ? "1" : "0") + std::to_string(p.window.value) +
                            std::to_string(app_icon::current_serial()) + assets::icon_path("");
  if (shown != shown_) {
    shown_ = shown;
    for (auto* c : left_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // Deleted later rather than at once: a click on the icon toggles the menu and notifies, so
      // this rebuild may be reached while that very button is still handling its click.
      c->deleteLater();
    }
    auto* icon = new chrome::Button("mini-icon", QSize(28, 28), 6, p.hover, left_);
    icon->move(6, 4);
    icon->set_active(win.icon_menu ? std::optional(p.active) : std::nullopt);
    if (auto img = app_icon::title_bar(); !img.isNull()) icon->set_picture(img, 18);
    // No tip while the menu is open, where it would get in the menu's way.
    if (!win.icon_menu) ui::motion::tip(icon, msg(Key::appmenu_tip));
    icon->on_click([weak, id] {
      if (auto s = weak.lock()) s->toggle_icon_menu(id);
    });
    icon->show();

    // The layout has to go at once, since Qt does not let a widget take a second one while it
    // still has the first. Deleting it leaves the buttons themselves alive, so they are removed
    // separately.
    delete buttons_->layout();
    for (auto* c : buttons_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      c->deleteLater();
    }
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<QWidget> top = window_;
    auto add = [&](const char* element, const char* icon_name, theme::Color hover,
                   std::function<void()> click) {
      auto* b =
          new chrome::Button(element, QSize(mini::BUTTON_W, mini::BUTTON_H), 0, hover, buttons_);
      // The window buttons keep the built-in drawings whatever pack is chosen.
      b->set_icon(ui::controls::own_icon_path(icon_name), p.text_muted, 16);
      b->on_click(std::move(click));
      row->addWidget(b);
    };
    add("mini-min", "min", p.hover, [top] {
      if (top) top->showMinimized();
    });
    add("mini-max", window_->isMaximized() ? "restore" : "max", p.hover, [top] {
      if (top) chrome::zoom(top);
    });
    add("mini-close", "x", p.danger, [weak, id] {
      if (auto s = weak.lock()) {
        // The window is removed only if the request is granted; a false answer leaves it open.
        if (s->flows().request_close_window(*s, id)) s->remove_window(id);
      }
    });
  }
  // Outside the key check, because the title items depend on state that the key does not cover.
  items_->sync(shell, win);
  right_->adjustSize();
  // The width comes from the same formula as the frames given to the workspaces, not from the
  // layout, so that the strip and the room kept for it match.
  right_->setFixedWidth(int(shell.mini_corner_w(id)));
  left_->move(0, 0);
  // Placed from the window's current width, so `sync` has to run again after a resize to keep the
  // strip at the right edge.
  right_->move(window_->width() - right_->width(), 0);
  left_->show();
  right_->show();
  // Raised each time, as content added to the window later would otherwise lie above the strips.
  left_->raise();
  right_->raise();
}

// ---- the empty view ----

QWidget* mini_empty_view(std::weak_ptr<Shell> shell, WindowId win, float corner_w,
                         QWidget* parent) {
  const auto& p = chrome::palette();
  auto* view = new Strip("mini-empty", p.window, false, parent);
  auto* col = new QVBoxLayout(view);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* strip = new Strip("mini-empty-strip", p.panel, true, view);
  // The 36 px of the corner strips and one more for the border line; the bottom margin of 1 below
  // keeps the drag area off that line.
  strip->setFixedHeight(37);
  auto* srow = new QHBoxLayout(strip);
  // The side margins leave room for the corners, which lie over this strip: 40 on the left and the
  // given corner width on the right.
  srow->setContentsMargins(40, 0, int(corner_w), 1);
  srow->addWidget(new chrome::DragArea("mini-empty-drag", strip));
  col->addWidget(strip);

  auto* center = new QWidget(view);
  auto* ccol = new QVBoxLayout(center);
  ccol->setAlignment(Qt::AlignCenter);
  ccol->setSpacing(14);
  auto* text = new QLabel(QString::fromStdString(msg(Key::mini_empty)), center);
  QPalette tp = text->palette();
  tp.setColor(QPalette::WindowText, ui::qcolor(p.text_secondary));
  text->setPalette(tp);
  text->setAlignment(Qt::AlignCenter);
  ccol->addWidget(text, 0, Qt::AlignHCenter);
  auto* buttons = new QWidget(center);
  auto* brow = new QHBoxLayout(buttons);
  brow->setContentsMargins(0, 0, 0, 0);
  brow->setSpacing(8);
  auto* local =
      new ui::controls::Button(msg(Key::mini_empty_local), ui::Btn::Secondary, p, buttons);
  local->setObjectName("mini-empty-local");
  auto* open =
      new ui::controls::Button(msg(Key::titlebar_connection_center), ui::Btn::Primary, p, buttons);
  open->setObjectName("mini-empty-center");
  // The button is also the context object, so the connection ends with it. The handler holds the
  // shell weakly and does nothing once the shell is gone.
  QObject::connect(local, &ui::controls::Button::clicked, local, [shell, win] {
    if (auto s = shell.lock()) s->services().open_local(*s, win);
  });
  QObject::connect(open, &ui::controls::Button::clicked, open, [shell, win] {
    if (auto s = shell.lock()) s->services().open_center(*s, win);
  });
  brow->addWidget(local);
  brow->addWidget(open);
  ccol->addWidget(buttons, 0, Qt::AlignHCenter);
  col->addWidget(center, 1);
  return view;
}

}  // namespace tarnwick::app
