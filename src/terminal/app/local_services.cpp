#include "terminal/app/local_services.hpp"

#include "terminal/app/shell.hpp"
#include "terminal/content/tab/local_open.hpp"
#include "terminal/content/tab/terminal_tab.hpp"

namespace tarnwick::app {

void LocalServices::open_local(Shell& shell, WindowId win) {
  Win* w = shell.find(win);
  if (!w) return;
  auto opened = content::tab::open_local(content::tab::local_target(w->active_view()),
                                         std::nullopt, shells_, shell.settings().local_terminal,
                                         shell.environment(), shell.tab_factory());
  if (!opened) return;
  if (opened->workspace) shell.attach_workspace(win, std::move(opened->workspace));
  shell.notify();
}

}  // namespace tarnwick::app
