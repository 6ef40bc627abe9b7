// Opening, registering, activating and closing shell windows.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

// The erase comes first so an id stands in the list once; the first entry is the window most
// recently in front.
void move_to_front(std::vector<WindowId>& front, WindowId id) {
  std::erase(front, id);
  front.insert(front.begin(), id);
}

std::string app_name() {
  auto t = i18n::t(i18n::Key::app_name);
  return std::string(t);
}

QRect to_rect(const Bounds& b) { return QRect(int(b.x), int(b.y), int(b.width), int(b.height)); }

Bounds of_rect(const QRect& r) {
  return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

// Centres the default size in the primary screen's free area. With no screen, the area is the
// default size itself at 0,0.
Bounds default_bounds() {
  Bounds area{0, 0, windows::DEFAULT_SIZE.width, windows::DEFAULT_SIZE.height};
  if (auto* s = QGuiApplication::primaryScreen()) area = of_rect(s->availableGeometry());
  return windows::centred(windows::DEFAULT_SIZE, area);
}

// The active tab's title wins; the workspace's own title stands in when there is none.
std::string title_of(const workspace::WorkspaceView& view) {
  if (auto t = view.active_title()) return *t;
  return view.model().title;
}

}  // namespace

// ---- opening ----

QPointer<AppWindow> Shell::open_window(const windows::WindowOptions& options, bool editor,
                                       const Build& build) {
  // The build function is the caller's code, so the shell is reached again through this weak
  // handle afterwards; if it is gone by then, the window isn't registered.
  auto self = weak();
  const bool focus = options.focus;
  QPointer<AppWindow> window = new AppWindow(self);
  // The first title may be a moved tab's, which a peer may have chosen (see refresh_title).
  window->setWindowTitle(QString::fromStdString(base::peer_text(options.title)));
  window->setMinimumSize(int(options.min.width), int(options.min.height));
  QRect r = to_rect(options.bounds);
  if (options.display) {
    for (auto* s : QGuiApplication::screens()) {
      if (s->name().toStdString() == *options.display) window->setScreen(s);
    }
  }
  window->setGeometry(r);
  std::unique_ptr<workspace::WorkspaceView> first;
  // Runs before register_window sets the window's id and adds its record. The view it returns goes
  // in as the initial workspace.
  if (build) first = build(*window);
  if (auto shell = self.lock()) {
    shell->register_window(editor, focus, std::move(first), *window);
  }
  // Registering runs the flows, which may end the window; the QPointer is null then, and callers
  // test the result before using it.
  if (!window) return window;
  window->show();
  if (focus) {
    window->raise();
    window->activateWindow();
  }
  return window;
}

void Shell::open_window_with(windows::WindowOptions options, bool editor, Build build) {
  // Started at the request and copied into the deferred call, so the logged time includes the wait
  // before that call runs.
  QElapsedTimer started;
  started.start();
  defer([options = std::move(options), editor, build = std::move(build), started](Shell& s) {
    if (s.open_window(options, editor, build)) {
      log::info("window opened in {} ms", started.elapsed());
    }
  });
}

void Shell::open_new_window() {
  const auto min = windows::min_size(settings().mode);
  // Held weakly, as the front window may close before the deferred call runs; the new one then
  // takes the default place instead of a step from it.
  QPointer<AppWindow> base;
  if (auto f = front_window()) base = find(*f)->handle;
  defer([min, base](Shell& s) {
    Bounds bounds = default_bounds();
    if (base) {
      std::optional<Bounds> visible;
      if (auto* screen = base->screen()) visible = of_rect(screen->availableGeometry());
      bounds = windows::cascade(of_rect(base->geometry()), windows::CASCADE_STEP, visible);
    }
    s.open_window(windows::window_options(bounds, std::nullopt, app_name(), min), false, {});
  });
}

void Shell::open_open_window(config::settings::UiMode mode, windows::Open open, Bounds base,
                             std::optional<Bounds> display, std::size_t index) {
  if (!open) return;
  // A workspace no widget has drawn yet goes the ordinary way, through the flows.
  if (!open.view.lent()) {
    // The ordinary path hands over the view alone, so this entry's subscriptions, which point into
    // the view, end before it leaves.
    open.subscriptions.clear();
    open_workspace_window(mode, open.view.take(), base, display, index);
    return;
  }
  auto title = title_of(*open.view);
  // The offset grows with index, so windows opened together don't cover each other: index 0 passes
  // a zero step, index 2 twice CASCADE_STEP.
  auto bounds = windows::cascade(base, windows::CASCADE_STEP * float(index), display);
  auto options = windows::window_options(bounds, std::nullopt, title, windows::min_size(mode));
  // An entry can only be moved; the shared pointer keeps the deferred function copyable. If no
  // window comes of it, the entry ends with the last copy and its widget is deleted through it.
  auto held = std::make_shared<windows::Open>(std::move(open));
  defer([options, held](Shell& s) {
    auto window = s.open_window(options, false, {});
    if (window) s.attach_open(window->id(), std::move(*held));
    s.notify();
  });
}

void Shell::open_workspace_window(config::settings::UiMode mode,
                                  std::unique_ptr<workspace::WorkspaceView> view, Bounds base,
                                  std::optional<Bounds> display, std::size_t index) {
  if (!view) return;
  auto title = title_of(*view);
  auto bounds = windows::cascade(base, windows::CASCADE_STEP * float(index), display);
  auto options = windows::window_options(bounds, std::nullopt, title, windows::min_size(mode));
  // The build function may run once only; the workspace moves into it.
  auto held = std::make_shared<std::unique_ptr<workspace::WorkspaceView>>(std::move(view));
  defer([options, held](Shell& s) {
    s.open_window(options, false, [held](AppWindow&) { return std::move(*held); });
  });
}

// ---- registration ----

void Shell::register_window(bool editor, bool front,
                            std::unique_ptr<workspace::WorkspaceView> initial, AppWindow& window) {
  // Read before the record is added below, since afterwards the list is never empty here.
  const bool first = windows_.empty();
  const WindowId id = next_window_++;
  window.set_id(id);

  Win w;
  w.id = id;
  w.handle = &window;
  w.mode = settings().mode;
  w.center = services_->make_center(*this, id);
  // Owned by the window from the start, shown when the window shows the centre.
  if (w.center && !w.center->parentWidget()) {
    w.center->setParent(window.body_host());
    w.center->hide();
  }
  // The record must be in the list before window_seen and the calls below, which get only the id.
  // w is moved from here on.
  windows_.push_back(std::move(w));
  flows_->window_seen(*this, id);

  // With windows 2, 1 in order, a new window 3 gives 3, 2, 1 when opened in front and 2, 1, 3
  // otherwise, so a background window is the last choice as front window.
  if (front) {
    move_to_front(front_, id);
  } else {
    std::erase(front_, id);
    front_.push_back(id);
  }
  if (editor) editor_window_ = id;

  // A given workspace goes in at once. An empty Mini window opens its startup workspace later, but
  // not while a restore is pending.
  if (initial) {
    flows_->add_workspace(*this, id, std::move(initial));
  } else if (settings().mode == config::settings::UiMode::Mini && !flows_->restore_pending(*this)) {
    defer_in(id, [](Shell& s, WindowId win) { s.flows().open_startup(s, win); });
  }

  // Start-up work hangs on the first window alone: performance tracking, the question about
  // restoring and the crash notice. Later windows only get their backdrop.
  if (!first) {
    window.set_backdrop(backdrop(window.isActiveWindow()));
  } else {
    flows_->apply_settings(*this, id);
    services_->perf_start(*this, id);
    if (flows_->restore_pending(*this)) flows_->ask_restore(*this, id);
    defer_in(id, [](Shell& s, WindowId win) { s.flows().show_crashes(s, win); });
  }
  notify();
}

// ---- activation ----

void Shell::window_activated(WindowId id, bool active) {
  auto* w = find(id);
  if (!w) return;
  // Losing activation leaves the order alone, so a window stays the front one while another
  // program is in use. The comparison at the end notifies only when the front window really
  // changed.
  const auto front_before = front_window();
  if (active) move_to_front(front_, id);
  // With this setting the backdrop follows the window's activation; without it, an inactive window
  // keeps the look of an active one.
  if (settings().opaque_when_inactive) {
    flows_->apply_settings(*this, id);
    if (w->handle) w->handle->set_backdrop(backdrop(active));
  } else if (w->handle) {
    w->handle->set_backdrop(backdrop(true));
  }
  // The toasts meant for no window in particular move to the window now in front.
  if (front_window() != front_before) notify();
}

// ---- closing ----

void Shell::window_closed(WindowId id) {
  // The questions on its stack go unanswered: told so once its tabs are gone, each lets go of
  // what waited on it, and one whose tabs live on in another window passes to them.
  std::vector<ShownQuestion> unanswered;
  // Must come before the stack is erased, as its views tell which questions were shown here.
  // Matching questions are moved out while they are struck from the shared list, so each is held
  // in one place.
  if (const auto m = modals_.find(id); m != modals_.end()) {
    const auto& views = m->second->views();
    std::erase_if(shown_questions_, [&](ShownQuestion& shown) {
      const bool here = std::any_of(views.begin(), views.end(),
                                    [&](const auto& v) { return v->entity_id() == shown.view; });
      if (here) unanswered.push_back(std::move(shown));
      return here;
    });
  }
  modals_.erase(id);
  std::erase(front_, id);
  if (editor_window_ == id) editor_window_.reset();
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [id](const Win& w) { return w.id == id; });
  // A second call for the same id stops here, so the saving, the disconnecting and the quit below
  // happen once per window.
  if (it == windows_.end()) return;
  log::info("window closed");
  // The last window is saved while it is still in the record, so the next start restores it.
  if (windows_.size() == 1) flows_->save_layout(*this);
  flows_->window_forgotten(*this, id);
  // Ending the record's reconnects needs it still in place.
  services_->reconnect_gone(*this, id);
  // Taken out of the list first, so the callbacks below no longer meet a closing window there,
  // while its views stay alive until the function ends.
  Win record = std::move(*it);
  windows_.erase(it);
  // Questions of its tabs asked in another window (a login following the answer there) go.
  close_questions_of_closed_tabs();
  // A tab's content is told to disconnect while its view still exists; entries that no longer hold
  // a view are skipped.
  for (auto& open : record.workspaces) {
    if (!open.view) continue;
    for (const auto& [tab, _] : open.view->model().tabs) {
      if (auto* c = open.view->content(tab)) c->disconnect();
    }
  }
  for (auto& shown : unanswered)
    if (shown.question.dropped) shown.question.dropped(*this);
  // The remaining windows get their titles published again. With none left, the program quits.
  if (!windows_.empty()) {
    publish_titles();
    notify();
  } else {
    titles_.clear();
    log::info("last window closed: quitting");
    options_.quit();
  }
  // `record` goes here: its subscriptions end, then its workspaces and centre.
}

void Shell::remove_window(WindowId id) {
  auto* w = find(id);
  // Copied because window_closed destroys the record that holds it. The window itself is deleted
  // only once control is back in the event loop, so this may be called from one of its own events.
  QPointer<AppWindow> handle = w ? w->handle : nullptr;
  if (handle) handle->hide();
  window_closed(id);
  if (handle) handle->deleteLater();
}

// ---- workspaces ----

std::size_t Shell::attach_workspace(WindowId win, std::unique_ptr<workspace::WorkspaceView> view) {
  auto* w = find(win);
  // 0 is also the index of a first workspace, so the result alone doesn't tell whether the view
  // was attached.
  if (!w || !view) return 0;
  w->workspaces.emplace_back(std::move(view));
  const std::size_t index = w->workspaces.size() - 1;
  set_active(win, index);
  return index;
}

// No index, or one past the end, makes the window show its connection centre. last_active is left
// as it was then, so the earlier choice can still be found.
void Shell::set_active(WindowId win, std::optional<std::size_t> index) {
  auto* w = find(win);
  if (!w) return;
  if (index && *index < w->workspaces.size()) {
    w->active = index;
    w->last_active = index;
  } else {
    w->active.reset();
  }
}

windows::Open Shell::detach_workspace(WindowId win, std::size_t index) {
  auto* w = find(win);
  if (!w || index >= w->workspaces.size()) return {};
  windows::Open open = std::move(w->workspaces[index]);
  w->workspaces.erase(w->workspaces.begin() + static_cast<std::ptrdiff_t>(index));
  // The workspace may live on in another window, so what this one subscribed on it must end now.
  open.subscriptions.clear();
  // Keeps an index on the same workspace after the erase. Of three, with 2 active, removing 0
  // gives 1. Removing the active one picks its right neighbour, which now has the same index, or
  // the new last one: removing 2 gives min(2, 1) = 1. An emptied window gets none.
  auto fix = [&](std::optional<std::size_t>& i) {
    if (!i) return;
    if (*i == index) {
      if (w->workspaces.empty()) {
        i.reset();
      } else {
        i = std::min(index, w->workspaces.size() - 1);
      }
    } else if (*i > index) {
      --*i;
    }
  };
  fix(w->active);
  fix(w->last_active);
  if (w->renaming && w->renaming->index == index) w->renaming.reset();
  // Without a parent the widget is no longer deleted along with the old window's body; the
  // returned entry now answers for it.
  if (open.widget) {
    open.widget->hide();
    open.widget->setParent(nullptr);
  }
  return open;
}

std::size_t Shell::attach_open(WindowId win, windows::Open open) {
  auto* w = find(win);
  if (!w || !open) return 0;
  // The widget moves into the new window's body before the entry is listed, hidden until the
  // window shows it.
  if (open.widget && w->handle) {
    open.widget->setParent(w->handle->body_host());
    open.widget->hide();
  }
  w->workspaces.push_back(std::move(open));
  const std::size_t index = w->workspaces.size() - 1;
  set_active(win, index);
  // Last, because the flows find the workspace by its index, which is valid only once the entry is
  // in the list.
  flows_->adopt_workspace(*this, win, index);
  return index;
}

}  // namespace tarnwick::app
