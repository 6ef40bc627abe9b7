/*
 * Runs two flows that put a dialog over a window. The import flow loads the SSH config, offers its
 * hosts as candidates and, once the dialog answers with a choice, writes the chosen ones into the
 * store's catalogue. The centre flow lends a mini window's centre widget to a dialog and hands it
 * back on closing. The answers come later, so the callbacks hold the shell weakly and the window
 * by id, and look both up again.
 */
#include "terminal/app/flows/ssh_import.hpp"

#include "base/log.hpp"
#include "config/openssh_import.hpp"
#include "config/ssh_config.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/center_dialog.hpp"
#include "terminal/dialogs/ssh_import.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::ssh_import {

namespace d = dialogs::ssh_import;

namespace {

void imported(Shell& shell, const std::vector<config::import::Candidate>& candidates,
              const d::Import& chosen, WindowId win) {
  // An unreadable catalogue would be replaced by the imported hosts alone: refused, as every
  // other change of it is.
  if (shell.refuse_untrusted(win)) return;
  std::vector<std::uint64_t> ids;
  (void)shell.store().change([&](config::Connections& c) {
    // The ids leave the change callback through the captured vector, as the log line below needs
    // their number.
    ids = config::import::import(c, candidates, chosen.aliases, chosen.group);
  });
  log::info("imported {} hosts from ~/.ssh/config", ids.size());
  const Win* w = shell.find(win);
  if (!w || !w->center) return;
  // The centre may be missing or be some other widget; the import has been made by then, and only
  // showing its group is skipped.
  if (auto* surface = dynamic_cast<dialogs::CenterSurface*>(w->center.data())) {
    surface->select_group(chosen.group);
    w->center->update();
  }
}

}  // namespace

void open(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  const auto ssh = config::SshConfig::load_default();
  const auto& catalogue = shell.store().connections();
  auto candidates = config::import::candidates(ssh, catalogue);
  std::map<std::uint64_t, std::string> names;
  for (const auto& c : catalogue.connections) names.emplace(c.id, c.name);
  log::info("~/.ssh/config: {} hosts", candidates.size());
  auto dialog = d::SshImport::make(d::Choice(candidates, catalogue.groups, std::move(names)));
  auto weak = shell.weak();
  shell.subscriptions().push_back(modals::sub_in<d::SshImport>(
      w->handle.data(), dialog,
      [weak, win, candidates](const std::shared_ptr<d::SshImport>& dlg, const d::ImportEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        auto* stack = s->find_stack(win);
        // Only a dialog that the stack really closes goes on to import, so an answer from one that
        // is no longer open changes nothing.
        if (!stack || !stack->close_modal(dlg)) return;
        s->notify();
        if (const auto* chosen = std::get_if<d::Import>(&e)) imported(*s, candidates, *chosen, win);
      }));
  shell.push_view(win, dialogs::modal(dialog));
}

}  // namespace tarnwick::app::ssh_import

namespace tarnwick::app::center {

void close_dialogs(Shell& shell, WindowId win) {
  auto* stack = shell.find_stack(win);
  if (!stack) return;
  bool any = false;
  for (const auto& dlg : stack->of<dialogs::CenterDialog>()) {
    // The removal stands left of the || on purpose: with any first, short-circuiting would leave
    // the remaining dialogs open after the first success.
    any = stack->remove(dlg->id()) || any;
    dlg->give_back();
  }
  if (any) {
    shell.focus_top(win);
    shell.notify();
  }
}

void open(Shell& shell, WindowId win) {
  Win* w = shell.find(win);
  if (!w || !w->handle) return;
  if (!w->mini()) {
    shell.set_active(win, std::nullopt);
    shell.notify();
    return;
  }
  // The loop includes this window too, so a second call while its dialog is up also ends here.
  for (const auto& other : shell.windows()) {
    auto* stack = shell.find_stack(other.id);
    if (stack && !stack->of<dialogs::CenterDialog>().empty()) return;
  }
  if (!w->center) w->center = shell.services().make_center(shell, win);
  // The QPointer turns null when the window is destroyed, so the give-back callback then skips the
  // reparenting and only hides the widget.
  QPointer<AppWindow> handle = w->handle;
  auto dialog = dialogs::CenterDialog::make(w->center, [handle](QWidget* c) {
    // Home again, hidden, in the window's body, where the workbench shows it.
    if (handle) c->setParent(handle->body_host());
    c->hide();
  });
  auto weak = shell.weak();
  shell.subscriptions().push_back(modals::sub_in<dialogs::CenterDialog>(
      w->handle.data(), dialog,
      [weak, win](const std::shared_ptr<dialogs::CenterDialog>& dlg,
                  const dialogs::CenterDialogEvent&) {
        auto s = weak.lock();
        if (!s) return;
        s->close_view(dlg->id(), win);
        dlg->give_back();
      }));
  shell.push_view(win, dialogs::modal(dialog));
}

std::optional<ConnectDest> mini_target(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->mini()) return std::nullopt;
  close_dialogs(shell, win);
  // Closing the dialogs moves the focus and notifies, so the window is looked up afresh instead of
  // reusing the old pointer.
  w = shell.find(win);
  auto* view = w ? w->active_view() : nullptr;
  if (!view || view->model().pages.empty()) return ConnectDest{};
  const auto& model = view->model();
  // The focused pane wins, then the view's first one. With neither, the tab gets a new page in
  // this workspace.
  auto pane = model.focus ? model.focus : view->first_pane();
  if (!pane) return ConnectDest{view->id(), workspace::Place::new_page()};
  return ConnectDest{view->id(), workspace::Place::pane(model.pages[model.active].id, *pane)};
}

}  // namespace tarnwick::app::center
