/*
 * Picks the spot for a new local terminal and opens it there from a profile. The spot that
 * local_target works out for the active workspace is what open_local takes as its target; without
 * one, or when the workspace hands the tab back, open_local builds a workspace around the same
 * tab. OpenedLocal::workspace tells the caller which it was: it stays null when the tab went into
 * the target.
 */
#include "terminal/workspace/local_open.hpp"

#include "base/log.hpp"
#include "terminal/content/tab/terminal_tab.hpp"

namespace tarnwick::workspace {

std::optional<LocalTarget> local_target(WorkspaceView* active) {
  if (!active || active->model().pages.empty()) return std::nullopt;
  const auto& model = active->model();
  auto pane = model.focus ? model.focus : active->first_pane();
  if (!pane) return LocalTarget{active, Place::new_page()};
  return LocalTarget{active, Place::pane(model.pages[model.active].id, *pane)};
}

std::optional<OpenedLocal> open_local(std::optional<LocalTarget> target,
                                      const std::optional<std::string>& id,
                                      const session::local::Shells& shells,
                                      const session::local::Settings& settings, Environment& env,
                                      TabFactory& factory) {
  auto profile = session::local::find(id, shells, settings);
  if (!profile) {
    log::info("local terminal: no profile to start");
    return std::nullopt;
  }
  // A restart reads the profile again, so an edited start-up command applies to it.
  auto lookup = [shells, settings](const std::string& pid) {
    return session::local::find(pid, shells, settings);
  };
  OpenedLocal out;
  out.tab = content::tab::TerminalTab::local(std::move(*profile), lookup);
  content::ContentView view(out.tab);
  if (target && target->workspace) {
    // The view is passed without a move, so it still refers to the tab if the fallback below needs
    // it.
    if (auto back = target->workspace->add_tab(model::Machine::this_computer(),
                                               model::TabKind::Terminal, view, target->place)) {
      // The workspace could not place it; a workspace of its own keeps the tab.
      out.workspace = WorkspaceView::with_tab(model::Machine::this_computer(),
                                              model::TabKind::Terminal, view, env, factory);
    }
    return out;
  }
  out.workspace = WorkspaceView::with_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                                          view, env, factory);
  return out;
}

}  // namespace tarnwick::workspace
