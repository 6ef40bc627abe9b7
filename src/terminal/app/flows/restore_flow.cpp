// Restore at start and the layout save: restore.json is written whenever the windows' layout
// changed, and read once at start, where the `restore` setting decides whether to rebuild it, ask
// first, or start afresh.

#include <QWidget>

#include "base/log.hpp"
#include "config/quick_connect_address.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using config::Saved;
using config::SavedMachine;
using i18n::Key;

// Null when the shell runs with another implementation of its flows; callers check for that.
ShellFlows* flows_of(Shell& shell) { return dynamic_cast<ShellFlows*>(&shell.flows()); }

std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

// The returned function turns a live machine into what restore.json keeps of it, and machine_now
// does the reverse at the next start. It holds a plain pointer to the store, so it must not
// outlive the shell's store.
restore::MachineMapper ShellFlows::machine_mapper(const Shell& shell) {
  const store::Store* st = &shell.store();
  return [st](const model::Machine& m) -> std::optional<SavedMachine> {
    if (m.local) return SavedMachine{SavedMachine::Local{}};
    if (!m.id) return std::nullopt;
    // Ids below TEMP_ID_BASE belong to the catalogue. The name is saved beside the id so that
    // machine_now can still label the tab if the connection is deleted in the meantime.
    if (*m.id < model::TEMP_ID_BASE) return SavedMachine{SavedMachine::Saved{*m.id, m.name}};
    // A typed address comes back as its text: it is typed again, in effect, at the next start.
    for (const auto& t : st->temps()) {
      if (t.connection.id == *m.id) return SavedMachine{SavedMachine::Direct{t.text}};
    }
    // A temporary id that is no longer listed has no text to type again, so nothing can be saved
    // for it.
    return std::nullopt;
  };
}

// Looks a saved machine up in today's catalogue, so a connection edited since the save comes back
// with its present details and startup. Direct and deleted machines get no id.
workspace::MachineNow ShellFlows::machine_now(const Shell& shell, const SavedMachine& saved) {
  workspace::MachineNow now;
  const model::Machine local = model::Machine::this_computer();
  if (std::holds_alternative<SavedMachine::Local>(saved.kind)) {
    now.machine = local;
    return now;
  }
  model::Machine m;
  m.proto = local.proto;
  m.color = local.color;
  if (const auto* direct = std::get_if<SavedMachine::Direct>(&saved.kind)) {
    m.name = direct->text;
    // The short name is the host alone; text that does not parse as an address is shown whole.
    auto address = config::Address::parse(direct->text);
    m.short_name = address ? address->host : direct->text;
    now.machine = std::move(m);
    return now;
  }
  const auto& s = std::get<SavedMachine::Saved>(saved.kind);
  if (const auto* c = shell.store().get(s.id)) {
    now.machine = shell.machine_for(*c);
    now.startup = c->startup;
    return now;
  }
  // Gone from the catalogue: a placeholder that still carries its name and says so.
  m.name = s.name;
  m.short_name = s.name;
  now.machine = std::move(m);
  now.missing = s.name;
  return now;
}

std::vector<restore::Plan> ShellFlows::plans(const Shell& shell,
                                             const std::vector<config::SavedWindow>& saved) const {
  // Filled in by displays() with the index of the main display.
  std::size_t primary = 0;
  const auto displays = windows::displays(&primary);
  return restore::plans(saved, shell.settings().mode, displays, primary,
                        [&shell](const SavedMachine& m) { return machine_now(shell, m); });
}

// ---- placement ----

void ShellFlows::window_seen(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  const auto state = w->handle->windowState();
  const bool windowed = !(state & (Qt::WindowMaximized | Qt::WindowFullScreen));
  // For a maximized or full-screen window the normal geometry is kept, so that leaving that state
  // after a restore returns to the former size and place.
  const QRect g = windowed ? w->handle->geometry() : w->handle->normalGeometry();
  keeper_.bounds[win] = {Bounds{float(g.x()), float(g.y()), float(g.width()), float(g.height())},
                         !windowed};
}

void ShellFlows::window_forgotten(Shell&, WindowId win) { keeper_.bounds.erase(win); }

// ---- saving ----

void ShellFlows::save_layout(Shell& shell) {
  if (!keeper_.ready) return;
  // The least recently activated window first, so the most recent one opens last, in front.
  std::vector<WindowId> order;
  // front() may still list closed windows, which find filters out.
  for (auto it = shell.front().rbegin(); it != shell.front().rend(); ++it) {
    if (shell.find(*it)) order.push_back(*it);
  }
  // Windows that front() does not list are put at the beginning, so they open first and end up
  // behind the others.
  for (const auto& w : shell.windows()) {
    if (std::find(order.begin(), order.end(), w.id) == order.end())
      order.insert(order.begin(), w.id);
  }
  const auto mapper = machine_mapper(shell);
  Saved record;
  for (WindowId id : order) {
    const Win* w = shell.find(id);
    config::SavedWindow saved;
    for (std::size_t i = 0; i < w->workspaces.size(); ++i) {
      const auto& open = w->workspaces[i];
      if (!open.view) continue;
      auto snap = open.view->snapshot(mapper);
      if (snap.tab_count() == 0) continue;
      // The index has to count only the workspaces kept. If workspace 0 has no tabs and workspace
      // 2 is active, 0 is skipped, 1 is pushed, and the saved index becomes 1. It must be read
      // before the push, while the size is still the position the workspace will take.
      if (w->active && *w->active == i) saved.active = saved.workspaces.size();
      saved.workspaces.push_back(std::move(snap));
    }
    // A window without any tabs is left out of the record altogether.
    if (saved.workspaces.empty()) continue;
    if (auto it = keeper_.bounds.find(id); it != keeper_.bounds.end()) {
      const auto& b = it->second.bounds;
      saved.bounds = config::Bounds{b.x, b.y, b.width, b.height};
      saved.maximized = it->second.maximized;
    }
    record.windows.push_back(std::move(saved));
  }
  // An unchanged layout costs no write. After a failed save, written keeps its old value, so the
  // next call tries again.
  if (keeper_.written && *keeper_.written == record) return;
  if (auto ok = record.save(shell.data_dir()); ok) {
    keeper_.written = std::move(record);
    keeper_.last_error.reset();
  } else {
    const std::string message = ok.error().text();
    // A failure that repeats every two seconds is worth one line.
    if (keeper_.last_error != message) log::warn("restore.json: {}", message);
    keeper_.last_error = message;
  }
}

// ---- the question and its answer ----

bool ShellFlows::restore_pending(const Shell&) const { return keeper_.pending.has_value(); }

// Does nothing unless open_at_start left a record pending. The record stays pending until
// answer_restore takes it; cancelling counts as declining for this time only, with the setting
// left alone.
void ShellFlows::ask_restore(Shell& shell, WindowId win) {
  if (!keeper_.pending) return;
  const auto& rec = *keeper_.pending;
  dialogs::Confirm c(text(Key::restore_ask_title));
  c.subtitle(i18n::tf(Key::restore_ask_body, {{"windows", std::to_string(rec.windows_with_tabs())},
                                              {"tabs", std::to_string(rec.tab_count())}}));
  c.checkbox(text(Key::restore_ask_remember));
  c.decline("restore-no", text(Key::restore_ask_decline));
  c.accept("restore-yes", text(Key::restore_ask_accept), ui::Btn::Primary);
  shell.confirm(win, std::move(c), [](Shell& s, const dialogs::ConfirmEvent& e, WindowId w) {
    auto* f = flows_of(s);
    if (!f) return;
    if (auto* a = std::get_if<dialogs::confirm::Accept>(&e)) {
      f->answer_restore(s, true, a->remember, w);
    } else if (auto* d = std::get_if<dialogs::confirm::Decline>(&e)) {
      f->answer_restore(s, false, d->remember, w);
    } else if (std::holds_alternative<dialogs::confirm::Cancel>(e)) {
      f->answer_restore(s, false, false, w);
    }
  });
}

// Settles the pending record, once: taking it out of the keeper makes a second answer return at
// the first check.
void ShellFlows::answer_restore(Shell& shell, bool accept, bool remember, WindowId win) {
  if (!keeper_.pending) return;
  Saved record = std::move(*keeper_.pending);
  keeper_.pending.reset();
  if (remember) {
    update_setting(shell, [accept](config::Settings& s) {
      s.restore = accept ? config::settings::Restore::Always : config::settings::Restore::Never;
    });
  }
  // From here on save_layout may write, whichever way the answer went.
  keeper_.ready = true;
  if (!accept) {
    log::info("the last layout is not restored");
    if (auto removed = Saved::remove(shell.data_dir()); !removed) {
      log::warn("restore.json: {}", removed.error().text());
    }
    if (shell.settings().mode == config::settings::UiMode::Mini) open_startup(shell, win);
    return;
  }
  log::info("restoring the last layout");
  auto planned = std::make_shared<std::vector<restore::Plan>>(plans(shell, record.windows));
  std::optional<WindowId> target;
  // The window that asked is reused only while it is still empty. Otherwise target stays unset and
  // every plan opens a window of its own.
  if (const Win* w = shell.find(win); w && w->handle && w->workspaces.empty()) target = win;
  shell.defer([planned, target](Shell& s) {
    if (auto* f = flows_of(s)) f->restore_windows(s, std::move(*planned), target);
  });
}

// ---- rebuilding ----

void ShellFlows::fill_window(Shell& shell, WindowId win,
                             std::vector<restore::PlannedWorkspace> workspaces,
                             std::optional<std::size_t> active) {
  // Adds the workspaces in their saved order, which is what makes the saved active index fit.
  for (auto& p : workspaces) {
    auto view = workspace::WorkspaceView::restored(p.saved, p.machines, shell.environment(),
                                                   shell.tab_factory());
    add_workspace(shell, win, std::move(view));
  }
  // Looked up only after the additions, and a window that is gone by now ends the work.
  Win* w = shell.find(win);
  if (!w) return;
  // An index beyond the workspaces present, or none at all, leaves the window with no active
  // workspace.
  if (active && *active < w->workspaces.size()) {
    w->active = active;
    w->last_active = active;
  } else {
    w->active.reset();
  }
  if (w->active_view()) shell.focus_active_tab(win);
  shell.notify();
}

// Opens one window per plan and returns the first that was filled, or nothing when none was. The
// target, if it still exists, takes the first plan in place of a new window.
std::optional<WindowId> ShellFlows::restore_windows(Shell& shell, std::vector<restore::Plan> plans,
                                                    std::optional<WindowId> target) {
  std::optional<WindowId> first;
  const auto min = windows::min_size(shell.settings().mode);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    auto& plan = plans[i];
    std::optional<WindowId> win;
    if (i == 0 && target && shell.find(*target)) {
      win = target;
    } else {
      if (plan.workspaces.empty()) continue;
      // A new window is built around its first workspace, so that one is taken out of the plan and
      // fill_window adds the rest. With A, B and C saved and active at 2, A comes with the window,
      // B and C follow, and index 2 is C again.
      auto head = std::make_shared<restore::PlannedWorkspace>(std::move(plan.workspaces.front()));
      plan.workspaces.erase(plan.workspaces.begin());
      Bounds bounds;
      if (plan.bounds) {
        bounds = *plan.bounds;
      } else {
        std::size_t primary = 0;
        const auto displays = windows::displays(&primary);
        // Used when no main display is reported: an area of the default size at the origin.
        Bounds area{0, 0, windows::DEFAULT_SIZE.width, windows::DEFAULT_SIZE.height};
        if (primary < displays.size()) area = displays[primary].visible;
        bounds = windows::centred(windows::DEFAULT_SIZE, area);
      }
      auto options = windows::window_options(bounds, std::nullopt, head->saved.name, min);
      auto handle = shell.open_window(options, false, [head](AppWindow& window) {
        // The window's link to the shell is weak; if the shell is gone there is no view to build.
        auto s = window.shell().lock();
        if (!s) return std::unique_ptr<workspace::WorkspaceView>();
        return workspace::WorkspaceView::restored(head->saved, head->machines, s->environment(),
                                                  s->tab_factory());
      });
      if (!handle) {
        log::error("open window: the window could not be opened");
        // One window that fails to open does not stop the remaining plans.
        continue;
      }
      // Done after opening with the saved bounds, so these remain the size to go back to.
      if (plan.maximized) handle->showMaximized();
      win = handle->id();
    }
    // The initial workspace counts in `active`: it is the window's first.
    fill_window(shell, *win, std::move(plan.workspaces), plan.active);
    if (!first) first = win;
  }
  return first;
}

// ---- at start ----

QPointer<AppWindow> open_at_start(Shell& shell, const windows::WindowOptions& first, bool demo,
                                  const Shell::Build& build, bool crashed_before) {
  auto* flows = flows_of(shell);
  if (demo || !flows) return shell.open_window(first, false, build);
  auto& keeper = flows->keeper();
  auto loaded = Saved::load(shell.data_dir());
  auto setting = shell.settings().restore;
  using config::settings::Restore;
  // Only the local copy changes, so the user's setting stays Always for later starts.
  if (setting == Restore::Always && crashed_before) {
    log::info("the last run crashed: asking before restoring");
    setting = Restore::Ask;
  }
  auto plain = [&](const windows::WindowOptions& options) {
    return shell.open_window(options, false, build);
  };
  if (!loaded) {
    log::warn("restore.json: {}; nothing to restore", loaded.error());
    keeper.ready = true;
    return plain(first);
  }
  // A load can succeed without a record; that and a record with nothing in it are treated alike.
  if (!*loaded || (*loaded)->is_empty()) {
    keeper.ready = true;
    return plain(first);
  }
  Saved record = std::move(**loaded);
  if (setting == Restore::Never) {
    // A failed removal is only logged, and the start goes on.
    if (auto removed = Saved::remove(shell.data_dir()); !removed) {
      log::warn("restore.json: {}", removed.error().text());
    }
    keeper.ready = true;
    return plain(first);
  }
  if (setting == Restore::Always) {
    log::info("restoring the last layout");
    auto planned = flows->plans(shell, record.windows);
    keeper.ready = true;
    if (auto win = flows->restore_windows(shell, std::move(planned), std::nullopt)) {
      if (const Win* w = shell.find(*win)) return w->handle;
    }
    // Reached when no window came out of the record, so that the program still opens one.
    return plain(first);
  }
  // Ask: the first window opens where the last run's first window was, and asks.
  windows::WindowOptions options = first;
  bool maximized = false;
  if (!record.windows.empty() && record.windows.front().bounds) {
    std::size_t primary = 0;
    const auto displays = windows::displays(&primary);
    // No value comes back for bounds that are not finite numbers; the window then keeps the place
    // given in first.
    if (auto b = restore::on_screen(*record.windows.front().bounds, displays, primary,
                                    windows::min_size(shell.settings().mode))) {
      options.bounds = *b;
      maximized = record.windows.front().maximized;
    }
  }
  // Moved only now, because the bounds above are read from the record. While it is pending and
  // ready is false, save_layout returns at once and the file stays as it was.
  keeper.pending = std::move(record);
  auto handle = plain(options);
  if (handle && maximized) handle->showMaximized();
  return handle;
}

}  // namespace tarnwick::app
