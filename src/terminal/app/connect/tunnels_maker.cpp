/*
 * Prepares what a tunnels panel needs to start and finds a panel that is already open. The start
 * record gets its lease part from fill_lease_start, then a pointer to the shell's store and two
 * hooks. One hook builds the rule form and turns its events into a single answer; the other finds
 * the window that shows the content at that moment before it reports a refused save.
 */
#include "terminal/app/connect/tunnels_maker.hpp"

#include "terminal/app/connect/lease_start.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::connect {

namespace {

using content::Form;

Form open_form(std::optional<config::Forward> rule, std::uint64_t new_id,
               std::function<void(std::optional<config::Forward>)> answer) {
  auto form = dialogs::ForwardForm::make(std::move(rule), new_id);
  // The form may be asked to cancel more than once (Escape, then its close button).
  auto done = std::make_shared<bool>(false);
  auto sub = form->events().subscribe(
      [answer = std::move(answer), done](const dialogs::ForwardFormEvent& e) {
        // Setting the flag before answering also covers an event raised from inside the answer
        // itself: it returns here, so the caller hears one result per form.
        if (*done) return;
        *done = true;
        if (const auto* save = std::get_if<dialogs::forward_form::Save>(&e)) {
          answer(save->rule);
        } else {
          answer(std::nullopt);
        }
      });
  Form out;
  out.id = form->id();
  out.view = std::shared_ptr<dialogs::ModalView>(dialogs::modal(form));
  // The subscription travels with the form, so whoever holds the Form also holds the handler that
  // answers.
  out.keep = std::make_shared<content::Subscription>(std::move(sub));
  return out;
}

// The window whose workspaces hold the content now: a panel may have been dragged elsewhere.
std::optional<WindowId> window_of(const Shell& shell, std::uint64_t content) {
  for (const auto& w : shell.windows()) {
    for (const auto& open : w.workspaces) {
      if (!open.view) continue;
      for (const auto& [tab, _] : open.view->model().tabs) {
        // Both the returned pointer and the handle behind it may be null, so each is tested before
        // the id is read.
        const auto* c = open.view->content(tab);
        if (c && *c && c->id() == content) return w.id;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

content::tunnels::TunnelsStart tunnels_start(Shell& shell, const config::Connection& c,
                                             std::optional<ssh::Auth> auth,
                                             std::unique_ptr<session::Upstream> upstream,
                                             model::Machine machine, Attempt attempt) {
  content::tunnels::TunnelsStart s;
  fill_lease_start(s, shell, c, std::move(auth), std::move(upstream), std::move(machine), attempt);
  s.store = &shell.store();
  s.hooks.open_form = open_form;
  // The hook holds the shell weakly and receives only the content's id, so a late call does
  // nothing once the shell is gone or no window shows that content.
  s.hooks.refuse_save = [weak = shell.weak()](std::uint64_t content) {
    auto shell = weak.lock();
    if (!shell) return;
    if (auto win = window_of(*shell, content)) shell->refuse_untrusted(*win);
  };
  return s;
}

std::shared_ptr<content::tunnels::TunnelsTab> tunnels_panel_of(const workspace::WorkspaceView& view,
                                                               std::uint64_t connection) {
  return remote_tab_of<content::tunnels::TunnelsTab>(view, model::TabKind::Tunnels, connection);
}

}  // namespace tarnwick::app::connect
