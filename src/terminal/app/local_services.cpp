/*
 * Opens local terminals in a window's workspaces and answers questions about the profiles they can
 * use. The window commands, the picker and a profile chosen elsewhere all lead to `open_profile`,
 * which looks up the window and the workspace by id at that moment, since either may have closed
 * after the target was taken. The profile lists are built from the detected shells and the current
 * settings on each call. Secret removal is passed on to the broker when there is one.
 */
#include "terminal/app/local_services.hpp"

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/snippets_maker.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/dialogs/local_picker.hpp"
#include "terminal/workspace/local_open.hpp"

namespace tarnwick::app {

std::shared_ptr<content::Content> ProgramTabs::web(std::optional<std::string> url) {
  return content::web::WebTab::create(std::move(url));
}

namespace {

// Keeps the workspace's id instead of its pointer, because `pick_local` holds the target for as
// long as the picker is open.
std::optional<LocalServices::Target> target_of(const Win& w) {
  auto found = workspace::local_target(w.active_view());
  if (!found || !found->workspace) return std::nullopt;
  return LocalServices::Target{found->workspace->id(), found->place};
}

// The fields are filled by position, so their order here must match the members of
// `workspace::Profile`.
workspace::Profile offered(const session::local::Profile& p) {
  return workspace::Profile{p.id, p.name, p.icon, p.command, p.startup};
}

// The pointer is borrowed from the window and is good only while that workspace stays open. Null
// when no open view has the id.
workspace::WorkspaceView* workspace_in(Win& w, std::uint64_t id) {
  for (auto& open : w.workspaces) {
    if (open.view && open.view->id() == id) return open.view.get();
  }
  return nullptr;
}

}  // namespace

void LocalServices::open_local(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w) return;
  open_profile(shell, win, target_of(*w), std::nullopt);
}

void LocalServices::open_profile(Shell& shell, WindowId win, const std::optional<Target>& target,
                                 const std::optional<std::string>& id) {
  Win* w = shell.find(win);
  if (!w) return;
  std::optional<workspace::LocalTarget> where;
  // A workspace that has closed leaves `where` empty, just like no target: with target 7 and only
  // 3 and 9 open, the terminal goes to a new workspace.
  if (target) {
    if (auto* view = workspace_in(*w, target->workspace)) {
      where = workspace::LocalTarget{view, target->place};
    }
  }
  auto opened = workspace::open_local(where, id, shells_, shell.settings().local_terminal,
                                      shell.environment(), shell.tab_factory());
  if (!opened) return;
  // Through the flows, so the shell hears the new workspace like every other one.
  if (opened->workspace) shell.flows().add_workspace(shell, win, std::move(opened->workspace));
  shell.notify();
}

void LocalServices::pick_local(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  // Taken before the picker opens, so the terminal goes to the workspace that was active then,
  // even if the user has switched to another before answering.
  const auto target = target_of(*w);
  const auto& settings = shell.settings().local_terminal;
  auto fallback = session::local::default_profile(shells_, settings);
  std::optional<std::string> default_id;
  if (fallback) default_id = fallback->id;
  auto picker = dialogs::LocalPicker::make(
      session::local::shown(session::local::all(shells_, settings)), default_id);
  // The callback is stored with the shell's own subscriptions, so a strong pointer in it would
  // keep the shell alive through itself.
  auto weak = shell.weak();
  // The answer arrives after the picker's own event has returned, so closing it is safe there.
  shell.subscriptions().push_back(modals::sub_in<dialogs::LocalPicker>(
      w->handle.data(), picker,
      [this, weak, win, target](const std::shared_ptr<dialogs::LocalPicker>& d,
                                const dialogs::LocalPickEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        // Only an answer of a picker still shown acts; closing it is the first step either way.
        bool shown = false;
        // Compares by identity, so a second picker open in the same window does not make a late
        // answer from a closed one count.
        if (auto* stack = s->find_stack(win)) {
          for (const auto& p : stack->of<dialogs::LocalPicker>()) shown = shown || p == d;
        }
        if (!shown) return;
        s->close_view(d->id(), win);
        // Any other event leaves `pick` null and only closes the picker.
        if (const auto* pick = std::get_if<dialogs::local_picker::Pick>(&e)) {
          open_profile(*s, win, target, pick->id);
        }
      }));
  shell.push_view(win, dialogs::modal(picker));
}

content::ContentView LocalServices::local_terminal(Shell& shell,
                                                   const std::optional<std::string>& profile) {
  const auto& settings = shell.settings().local_terminal;
  auto found = session::local::find(profile, shells_, settings);
  if (!found) {
    log::info("local terminal: no profile to start");
    return {};
  }
  // A restart reads the profile again, so an edited start-up command applies to it.
  auto lookup = [shells = shells_, settings](const std::string& pid) {
    return session::local::find(pid, shells, settings);
  };
  return content::ContentView(content::tab::TerminalTab::local(std::move(*found), lookup));
}

// Goes through the same `all` and `shown` steps as the picker, so menus and picker agree on the
// profiles and their order.
std::vector<workspace::Profile> LocalServices::offered_profiles(const Shell& shell) {
  std::vector<workspace::Profile> out;
  for (const auto& p :
       session::local::shown(session::local::all(shells_, shell.settings().local_terminal))) {
    out.push_back(offered(p));
  }
  return out;
}

std::optional<workspace::Profile> LocalServices::find_profile(
    const Shell& shell, const std::optional<std::string>& id) {
  auto found = session::local::find(id, shells_, shell.settings().local_terminal);
  if (!found) return std::nullopt;
  return offered(*found);
}

// Only the id and the place of the target are used; its `files` and `folder` are not passed on.
void LocalServices::open_local_profile(Shell& shell, WindowId win,
                                       const std::optional<ConnectDest>& target,
                                       const std::optional<std::string>& profile) {
  // A mini-mode target without a workspace means a new workspace, as no target does.
  std::optional<Target> where;
  if (target && target->workspace) where = Target{*target->workspace, target->place};
  open_profile(shell, win, where, profile);
}

// The optional is tested first, so the broker is called only when it exists.
bool LocalServices::forget_connection(std::uint64_t id) {
  return !credentials_ || credentials_->forget_connection(id);
}

bool LocalServices::forget_credential(std::uint64_t id) {
  return !credentials_ || credentials_->forget_credential(id);
}

}  // namespace tarnwick::app

namespace tarnwick::app {

// Locking keeps the shell alive during the call. With no shell, the caller gets a blank tab
// instead of null.
std::shared_ptr<content::Content> ProgramTabs::snippets() {
  if (auto shell = shell_.lock()) return snippets_tab(*shell);
  return blank();
}

}  // namespace tarnwick::app
