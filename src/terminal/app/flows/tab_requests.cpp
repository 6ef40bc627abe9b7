// What a workspace asks of the shell for one of its tabs or for the window: closing a tab that
// holds a session, a tab's own dialog, a rail button moved, session logs and their folder.

#include <QUrl>
#include <system_error>

#include "base/log.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/content/tab/session_logs.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/ui/desktop_open.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::app {

namespace {

using dialogs::Confirm;
using dialogs::ConfirmEvent;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

workspace::WorkspaceView* find_view(Shell& shell, std::uint64_t id) {
  for (auto* v : shell.all_workspaces()) {
    if (v->id() == id) return v;
  }
  return nullptr;
}

// Closing a panel stops what the panel runs; the connection under it may serve other tabs.
std::string close_body(const workspace::WorkspaceEvent::CloseTab& request) {
  switch (request.kind) {
    case model::TabKind::Tunnels: return text(Key::confirm_close_tunnels_body);
    case model::TabKind::Files: return text(Key::confirm_close_files_body);
    case model::TabKind::Info: return text(Key::confirm_close_info_body);
    default:
      return i18n::tf(Key::confirm_close_tab_body,
                      {{"machine", request.label}, {"address", request.address}});
  }
}

}  // namespace

void ShellFlows::close_tab_request(Shell& shell, workspace::WorkspaceView& view,
                                   const workspace::WorkspaceEvent::CloseTab& request,
                                   WindowId win) {
  std::optional<std::string> body;
  if (auto term = view.content_of<workspace::TerminalTabApi>(request.tab);
      term && term->local_session()) {
    body = i18n::tf(Key::local_close_body, {{"name", request.title}});
  }
  if (!shell.settings().terminal.confirm_close_tab) {
    view.close_tab(request.tab);
    return;
  }
  ask_close_tab(shell, view, request, body, win);
}

void ShellFlows::ask_close_tab(Shell& shell, workspace::WorkspaceView& view,
                               const workspace::WorkspaceEvent::CloseTab& request,
                               const std::optional<std::string>& body, WindowId win) {
  Confirm c(i18n::tf(Key::confirm_close_tab_title, {{"tab", request.title}}), 440);
  c.subtitle(body ? *body : close_body(request));
  c.accept_and_remember(text(Key::confirm_close_dont_ask));
  c.accept("close", text(Key::confirm_close), ui::Btn::Danger);
  const std::uint64_t id = view.id();
  const workspace::TabId tab = request.tab;
  shell.confirm(win, std::move(c), [id, tab](Shell& s, const ConfirmEvent& e, WindowId) {
    const auto* a = std::get_if<dialogs::confirm::Accept>(&e);
    if (!a) return;
    if (a->remember) {
      s.flows().update_setting(s,
                               [](config::Settings& st) { st.terminal.confirm_close_tab = false; });
    }
    // Applying the settings may have moved things: find the workspace again.
    if (auto* v = find_view(s, id)) v->close_tab(tab);
  });
}

void ShellFlows::show_modal(Shell& shell, const workspace::WorkspaceView& view,
                            const workspace::WorkspaceEvent::ShowModal& modal, WindowId win) {
  // Tabs carry their dialog untyped, so the tab kinds need not know the dialog framework.
  if (!modal.view) return;
  auto dialog = std::static_pointer_cast<dialogs::ModalView>(modal.view);
  // A transfer meeting a conflict, or a file changed on the server, asks from a tab the user
  // may not be looking at: asked at once, it would take the keys meant for the tab in front.
  // A dialog the user's own click opened is asked at once, its tab being the one shown.
  connect::TabQuestion q;
  q.workspace = view.id();
  q.tab = modal.tab;
  q.view = dialog->entity_id();
  q.awaited = [](const Shell& s, const connect::TabQuestion& at) {
    return s.tab_open(at.workspace, at.tab);
  };
  q.ask = [dialog](Shell& s, WindowId w, const connect::TabQuestion&) { s.push_view(w, dialog); };
  shell.ask_in_tab(std::move(q), win);
}

void ShellFlows::move_rail(Shell& shell, const workspace::WorkspaceEvent::RailMoved& moved,
                           WindowId win) {
  const config::Settings before = shell.settings();
  config::Settings wanted = before;
  wanted.rail.move_to(moved.tool, moved.side, moved.index, ui::look::current().rails.extensions);
  save_and_apply(shell, before, wanted, win);
}

void ShellFlows::toggle_log(Shell& shell, workspace::WorkspaceView& view, workspace::TabId tab,
                            WindowId win) {
  auto term = view.content_of<content::tab::TerminalTab>(tab);
  if (!term) return;
  std::string name;
  if (auto it = view.model().tabs.find(tab); it != view.model().tabs.end()) {
    if (const auto* m = view.model().machine_of(it->second)) name = m->name;
  }
  auto weak = shell.weak();
  content::tab::start_log(
      term, name, shell.settings(), shell.data_dir(),
      [weak, win](const std::filesystem::path& folder, const std::string& error) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        s->error(win, text(Key::log_cannot_start_title),
                 i18n::tf(Key::log_cannot_start, {{"folder", folder.string()}, {"error", error}}));
      });
}

void ShellFlows::open_log_folder(Shell& shell) {
  const auto folder = content::tab::log_dir(shell.settings(), shell.data_dir());
  if (auto made = config::location::make_private_dirs(folder); !made)
    log::info("session log: cannot make {}: {}", folder.string(), made.error().text());
  if (options_.open_folder) {
    options_.open_folder(folder);
  } else {
    ui::desktop_open(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
  }
}

}  // namespace tarnwick::app
