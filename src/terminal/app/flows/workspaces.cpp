// The workspaces of a window: adding one, stepping between them, closing one, and what the shell
// does with the requests a workspace sends.

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/editor_window.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/flows/shell_flows.hpp"

namespace tarnwick::app {

namespace {

// Null when the shell runs with another kind of Flows; the deferred callbacks below check for it
// and then do nothing.
ShellFlows* flows_of(Shell& shell) { return dynamic_cast<ShellFlows*>(&shell.flows()); }

struct Found {
  WindowId win = 0;
  std::size_t index = 0;
};

// Where a workspace is now; workspaces are found by their process-unique id, never by address,
// so a workspace freed meanwhile is never mistaken for a new one.
std::optional<Found> locate(const Shell& shell, std::uint64_t view_id) {
  for (const auto& w : shell.windows()) {
    for (std::size_t i = 0; i < w.workspaces.size(); ++i) {
      if (w.workspaces[i].view && w.workspaces[i].view->id() == view_id) return Found{w.id, i};
    }
  }
  return std::nullopt;
}

}  // namespace

// Takes ownership of the view. It is attached, subscribed to, told its home and then focused, in
// that order, so its events are already handled when the focus reaches it. In a mini window that
// is occupied, it is handed on to a new window instead.
void ShellFlows::add_workspace(Shell& shell, WindowId win,
                               std::unique_ptr<workspace::WorkspaceView> view) {
  Win* w = shell.find(win);
  if (!w || !view) return;
  if (w->mini() && !w->workspaces.empty()) {
    // A mini window holds one workspace: another one gets a window of its own beside it.
    Bounds base{};
    // Stays empty when the window has no handle or no screen, and base then may be all zero; the
    // new window is opened with whatever is known.
    std::optional<Bounds> display;
    if (w->handle) {
      const QRect g = w->handle->geometry();
      base = {float(g.x()), float(g.y()), float(g.width()), float(g.height())};
      if (auto* screen = w->handle->screen()) {
        const QRect d = screen->availableGeometry();
        display = Bounds{float(d.x()), float(d.y()), float(d.width()), float(d.height())};
      }
    }
    shell.open_workspace_window(shell.settings().mode, std::move(view), base, display, 1);
    return;
  }
  // Kept only for comparison once ownership has moved. If the attached entry is not this view,
  // nothing is subscribed, as the index would point at a different workspace.
  auto* raw = view.get();
  const std::size_t index = shell.attach_workspace(win, std::move(view));
  w = shell.find(win);
  if (!w || index >= w->workspaces.size() || w->workspaces[index].view.get() != raw) return;
  watch_workspace(shell, win, index);
  set_homes(shell, win);
  shell.update_mini_frames();
  shell.notify();
  // The new workspace is the one shown: typing goes on in it (or in the dialog above it).
  shell.focus_top(win);
}

// The same wiring as at the end of add_workspace, for a view that already has its place in the
// window's list. The focus is left where it is.
void ShellFlows::adopt_workspace(Shell& shell, WindowId win, std::size_t index) {
  watch_workspace(shell, win, index);
  set_homes(shell, win);
  shell.update_mini_frames();
  shell.notify();
}

// Subscribes twice to the view: once for its requests, which go to on_workspace_event, and once
// for its changes, which refresh the title or lead to closing it when no tab is left. Calling it
// twice for the same entry would handle each request twice.
void ShellFlows::watch_workspace(Shell& shell, WindowId win, std::size_t index) {
  Win* w = shell.find(win);
  if (!w || index >= w->workspaces.size() || !w->workspaces[index].view) return;
  auto& entry = w->workspaces[index];
  auto& view = *entry.view;
  auto weak = shell.weak();
  const std::uint64_t id = view.id();
  auto* raw = &view;
  // The subscriptions live in the workspace's own entry and end before the view does.
  entry.subscriptions.push_back(view.subscribe([weak, id, raw](const workspace::WorkspaceEvent& e) {
    auto s = weak.lock();
    if (!s) return;
    // The window is looked up at each event and not captured, so a request is handled for the
    // window that holds the workspace now.
    auto at = locate(*s, id);
    auto* f = flows_of(*s);
    if (!at || !f) return;
    f->on_workspace_event(*s, *raw, e, at->win);
  }));
  entry.subscriptions.push_back(view.observe([weak, id, raw] {
    auto s = weak.lock();
    if (!s) return;
    // A page or tab shown there may be one whose question waits.
    s->questions_may_go();
    if (!raw->model().tabs.empty()) {
      // The title follows the active tab at once, so a closed tab's name does not stay up.
      s->defer([id](Shell& shell) {
        if (auto at = locate(shell, id)) shell.refresh_title(at->win);
      });
      return;
    }
    // Closing it here would free the view while it is still telling us; wait for the end of
    // the event.
    s->defer([id](Shell& shell) {
      // By the time this runs the workspace may be gone already, and locate then finds nothing.
      auto at = locate(shell, id);
      auto* f = flows_of(shell);
      if (at && f) f->workspace_changed(shell, at->win, nullptr);
    });
  }));
}

// The view argument is ignored: the whole window is swept, so several emptied workspaces go in one
// call. Afterwards a window left with no workspace is removed, unless it is the last one or a mini
// window, whose removal close_workspace arranges itself.
void ShellFlows::workspace_changed(Shell& shell, WindowId win, const workspace::WorkspaceView*) {
  Win* w = shell.find(win);
  if (!w) return;
  // Every workspace of the window that has no tab left goes.
  for (std::size_t i = w->workspaces.size(); i-- > 0;) {
    w = shell.find(win);
    if (!w || i >= w->workspaces.size()) continue;
    const auto* view = w->workspaces[i].view.get();
    if (view && view->model().tabs.empty()) close_workspace(shell, view);
  }
  w = shell.find(win);
  if (w && w->workspaces.empty() && shell.windows().size() >= 2 && !w->mini()) {
    shell.remove_window(win);
  }
}

// The home carries whether the workspace is the only one in its window. That answer changes for
// the neighbours too, so this has to run after each change in their number.
void ShellFlows::set_homes(Shell& shell, WindowId win) {
  Win* w = shell.find(win);
  if (!w) return;
  const bool alone = w->workspaces.size() == 1;
  for (auto& open : w->workspaces) {
    if (open.view) open.view->set_home(workspace::Home{win, alone});
  }
}

void ShellFlows::activate_workspace(Shell& shell, WindowId win, std::optional<std::size_t> index) {
  shell.set_active(win, index);
  shell.notify();
  if (const Win* w = shell.find(win); w && w->active_view()) shell.focus_active_tab(win);
}

// Returns whether another workspace was activated; false means there was nowhere to go and nothing
// was changed.
bool ShellFlows::step_workspace(Shell& shell, WindowId win, int step) {
  Win* w = shell.find(win);
  if (!w || w->workspaces.empty()) return false;
  const auto n = static_cast<long>(w->workspaces.size());
  long next = 0;
  if (w->active) {
    const long a = static_cast<long>(*w->active);
    // In C++ the remainder keeps the sign of the dividend, hence the second addition. With n = 3,
    // a = 0 and step = -1, -1 % 3 is -1, plus 3 is 2, so stepping back from the first reaches the
    // last. A lone workspace comes back to itself and gives false.
    next = ((a + step) % n + n) % n;
    if (next == a) return false;
  } else {
    // With none active, a step forward enters at the first workspace and a step back at the last.
    next = step < 1 ? n - 1 : 0;
  }
  shell.set_active(win, static_cast<std::size_t>(next));
  shell.notify();
  if (shell.find(win)->active_view()) shell.focus_active_tab(win);
  return true;
}

void ShellFlows::rename_workspace(Shell& shell, WindowId win, std::size_t index) {
  Win* w = shell.find(win);
  if (!w || index >= w->workspaces.size() || !w->workspaces[index].view) return;
  // Each rename gets a new serial. An end that arrives late from an earlier rename then carries an
  // old number and cannot end the one under way.
  w->renaming = Renaming{index, w->workspaces[index].view->model().title, ++rename_serial_};
  shell.notify();
}

void ShellFlows::end_rename(Shell& shell, WindowId win, std::uint64_t serial,
                            const std::string& text, bool commit) {
  Win* w = shell.find(win);
  if (!w || !w->renaming || w->renaming->serial != serial) return;
  // Read before the reset below, which destroys the Renaming it comes from.
  const std::size_t index = w->renaming->index;
  w->renaming.reset();
  if (commit && index < w->workspaces.size() && w->workspaces[index].view) {
    auto trimmed = QString::fromStdString(text).trimmed().toStdString();
    // A blank name is no name: the old one stays.
    if (!trimmed.empty()) w->workspaces[index].view->set_title(std::move(trimmed));
  }
  shell.focus_top(win);
  shell.notify();
}

// Detaches the workspace, moves the window's active index, disconnects the contents of its tabs
// and then updates what is left. The target is used only for its id, so a caller must not count on
// the pointer being valid afterwards.
void ShellFlows::close_workspace(Shell& shell, const workspace::WorkspaceView* target) {
  if (!target) return;
  auto at = locate(shell, target->id());
  if (!at) return;
  Win* w = shell.find(at->win);
  // Both indices count positions in the list as it was before detaching; the code below translates
  // the active one to the shortened list.
  const auto was_active = w->active;
  const auto last_active = w->last_active;
  const std::size_t j = at->index;
  // The detached view is held in a local, so its tabs can still be walked after the window has let
  // go of it.
  auto view = shell.detach_workspace(at->win, j);
  w = shell.find(at->win);
  if (w) {
    // The neighbour before the closed one takes its place, as a row of tabs does.
    if (was_active && *was_active == j) {
      // Closing 2 while it is active shows 1. Closing 0 shows the new 0, which was 1 before;
      // closing the only one leaves none active.
      w->active =
          w->workspaces.empty() ? std::nullopt : std::optional<std::size_t>(j > 0 ? j - 1 : 0);
    } else if (was_active && *was_active > j) {
      // The entries behind the closed one moved down by one: with 3 active and 1 closed, the same
      // workspace is now at 2.
      w->active = *was_active - 1;
    } else {
      w->active = was_active;
    }
    w->last_active = last_active && *last_active < w->workspaces.size() ? last_active : w->active;
  }
  if (view) {
    for (const auto& [tab, _] : view->model().tabs) {
      if (const auto* c = view->content(tab)) c->disconnect();
    }
  }
  shell.close_questions_of_closed_tabs();
  set_homes(shell, at->win);
  // A mini window goes with its workspace. Its removal is deferred because this call still uses
  // the window below.
  if (w && w->mini() && w->workspaces.empty()) {
    shell.defer_in(at->win, [](Shell& s, WindowId win) { s.remove_window(win); });
  }
  shell.notify();
  // The workspace shown in its place gets the keys the closed one held.
  shell.catch_lost_focus(at->win);
}

// ---- requests of a workspace ----

void ShellFlows::on_workspace_event(Shell& shell, workspace::WorkspaceView& view,
                                    const workspace::WorkspaceEvent& event, WindowId win) {
  using E = workspace::WorkspaceEvent;
  // The connection side sees the event first; what it accepts does not reach the chain below.
  if (shell.connect_event(view, event, win)) return;
  if (auto* e = event.get<E::ClosePage>()) {
    ask_close_page(shell, view, e->index, e->name, e->sessions, e->unsaved, win);
  } else if (auto* e = event.get<E::SaveBeforeClose>()) {
    ask_close_unsaved(shell, view, e->tab, e->title, win);
  } else if (auto* e = event.get<E::MoveToWindow>()) {
    move_to_window(shell, view, e->window, e->tab);
  } else if (event.get<E::TabClosed>()) {
    shell.close_questions_of_closed_tabs();
  } else if (auto* e = event.get<E::TabArrived>()) {
    shell.follow_moved_tab(e->from_workspace, e->from, view.id(), e->tab);
  } else if (auto* e = event.get<E::MoveToNewWindow>()) {
    std::optional<Point> at;
    if (e->at) at = Point{e->at->x, e->at->y};
    move_to_new_window(shell, view, e->tab, at);
  } else if (auto* e = event.get<E::DropOutside>()) {
    drop_outside(shell, view, e->tab, Point{e->at.x, e->at.y}, e->may_open_window, win);
  } else if (auto* e = event.get<E::RemoteCopy>()) {
    remote_copy(shell, e->machine, e->text, e->primary, win, TabRef{view.id(), e->tab});
  } else if (auto* e = event.get<E::SaveSettings>()) {
    if (!e->change) return;
    const config::Settings before = shell.settings();
    // The change edits a copy, so save_and_apply is given both the old and the wanted settings.
    config::Settings wanted = before;
    (*e->change)(wanted);
    save_and_apply(shell, before, wanted, win);
  } else if (auto* e = event.get<E::OpenLocal>()) {
    if (!options_.local_terminal) return;
    auto content = options_.local_terminal(e->profile);
    if (!content) return;
    auto refused = view.add_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                                std::move(content), e->place);
    // Content that the view hands back has found no place in it, so it is disconnected here.
    if (refused && refused->content) refused->content.disconnect();
  } else if (auto* e = event.get<E::OpenEditorWindow>()) {
    editor_window::open_file(shell, e->file);
  } else if (auto* e = event.get<E::RemoteChanged>()) {
    // Each open workspace is told, the sender included, since another one may show the same folder
    // of that machine.
    for (auto* each : shell.all_workspaces()) each->remote_changed(e->machine, e->folder);
  } else if (auto* e = event.get<E::OpenMenu>()) {
    shell.close_icon_menu(win, false);
    shell.open_bars_menu(win, Point{e->at.x, e->at.y});
  } else if (auto* e = event.get<E::CloseTab>()) {
    close_tab_request(shell, view, *e, win);
  } else if (auto* e = event.get<E::ShowModal>()) {
    show_modal(shell, view, *e, win);
  } else if (auto* e = event.get<E::CloseModal>()) {
    shell.close_view(e->id, win);
  } else if (auto* e = event.get<E::RailMoved>()) {
    move_rail(shell, *e, win);
  } else if (auto* e = event.get<E::ToggleLog>()) {
    toggle_log(shell, view, e->tab, win);
  } else if (event.get<E::OpenLogFolder>()) {
    open_log_folder(shell);
  } else if (auto* e = event.get<E::PickConnection>()) {
    quick::pick_connection(shell, view.id(), e->place, e->files, win);
  } else if (auto* e = event.get<E::SaveAsConnection>()) {
    shell.save_as_connection(e->id, win);
  } else if (auto* e = event.get<E::EditStartup>()) {
    shell.edit_startup(view, e->tab, win);
  } else if (auto* e = event.get<E::RunScript>()) {
    shell.run_script(e->id, ext_scripts::Run::by_(e->trigger), view.id());
  } else if (auto* e = event.get<E::OpenExtension>()) {
    shell.open_extension(view, e->id, e->place, win);
  } else if (auto* e = event.get<E::ExtensionRequest>()) {
    extension_request(shell, view, e->request, win);
  }
}

void ShellFlows::extension_request(Shell& shell, workspace::WorkspaceView& view,
                                   const std::any& request, WindowId win) {
  using Request = extensions::bridge::PageRequest;
  // The pointer form of any_cast gives null for a different type, where the reference form would
  // throw.
  const auto* r = std::any_cast<Request>(&request);
  // A page that stopped waiting gets nothing.
  if (!r || !r->reply || !r->reply->waiting()) return;
  if (std::holds_alternative<Request::Terminals>(r->v)) {
    r->reply->send(shell.extension_terminals(&view));
  } else if (const auto* ask = std::get_if<Request::Ask>(&r->v)) {
    // The reply is moved into the question, which answers it later; it must not be used here after
    // this.
    shell.extension_ask_as(ask->asker, ask->question, std::move(*r->reply), false, win);
  } else {
    // Send has to be the only alternative left at this point. A new kind of request needs its own
    // branch above, or std::get throws.
    const auto& send = std::get<Request::Send>(r->v);
    // A value is the reason why the text was not sent and goes back as an error; no value means
    // success, answered with a JSON null.
    if (auto why = shell.extension_send_to(send.to, send.text, send.run)) {
      r->reply->send(base::err(*why));
    } else {
      r->reply->send(nlohmann::json(nullptr));
    }
  }
}

}  // namespace tarnwick::app
