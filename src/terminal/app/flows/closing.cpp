// Closing windows, workspaces, pages and unsaved editor tabs. Whatever holds unsaved work or live
// sessions asks first, and nothing is closed before the answer: declining closes nothing.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/content/editor/editor_tab.hpp"

namespace tarnwick::app {

namespace {

using dialogs::Confirm;
using dialogs::ConfirmEvent;
using i18n::Key;

struct Counts {
  std::vector<std::string> unsaved;  // the tabs' titles
  std::uint64_t sessions = 0;
};

void count(const workspace::WorkspaceView& view, workspace::TabId tab, Counts& c) {
  const auto* content = view.content(tab);
  if (!content || !*content) return;
  if (content->unsaved()) {
    auto it = view.model().tabs.find(tab);
    c.unsaved.push_back(it != view.model().tabs.end() ? it->second.title : std::string());
  }
  if (content->is_live()) ++c.sessions;
}

Counts counts_of(const workspace::WorkspaceView& view) {
  Counts c;
  for (const auto& [tab, _] : view.model().tabs) count(view, tab, c);
  return c;
}

// The question names the files; a long list ends after a few of them.
std::string names_line(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 5;
  if (names.empty()) return {};
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
    list += i18n::tf(i == 0 ? Key::editor_unsaved_first : Key::editor_unsaved_next,
                     {{"name", names[i]}});
  if (names.size() > kNamed) list += i18n::t(Key::editor_unsaved_more);
  return i18n::tf(Key::editor_unsaved_names, {{"names", list}});
}

std::string text(Key k) { return std::string(i18n::t(k)); }
std::string number(std::uint64_t n) { return std::to_string(n); }

ShellFlows* flows_of(Shell& shell) { return dynamic_cast<ShellFlows*>(&shell.flows()); }

// Shows the question in the window; `on_answer` runs with the shell for every answer but an
// extra action, and only when the dialog was still on the stack.
void ask(Shell& shell, WindowId win, Confirm dialog,
         std::function<void(Shell&, const ConfirmEvent&)> on_answer) {
  shell.confirm(win, std::move(dialog),
                [on_answer = std::move(on_answer)](Shell& s, const ConfirmEvent& e, WindowId) {
                  if (std::holds_alternative<dialogs::confirm::Action>(e)) return;
                  on_answer(s, e);
                });
}

bool accepted(const ConfirmEvent& e) { return std::holds_alternative<dialogs::confirm::Accept>(e); }

}  // namespace

void ShellFlows::check_unsaved(Shell& shell, WindowId win, const std::vector<std::string>& unsaved,
                               std::uint64_t sessions, std::function<void(Shell&)> then) {
  Confirm c(i18n::tf(Key::editor_unsaved_title, {{"n", number(unsaved.size())}}), 500);
  c.subtitle((sessions > 0 ? i18n::tf(Key::editor_unsaved_sessions, {{"n", number(sessions)}})
                           : text(Key::editor_unsaved_body)) +
             (unsaved.empty() ? std::string() : " " + names_line(unsaved)));
  c.accept("close", text(Key::editor_discard_close), ui::Btn::Danger);
  c.danger();
  ask(shell, win, std::move(c), [then = std::move(then)](Shell& s, const ConfirmEvent& e) {
    if (accepted(e)) then(s);
  });
}

bool ShellFlows::request_close_window(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || w->workspaces.empty()) return true;
  Counts total;
  for (const auto& open : w->workspaces) {
    if (!open.view) continue;
    auto c = counts_of(*open.view);
    total.unsaved.insert(total.unsaved.end(), c.unsaved.begin(), c.unsaved.end());
    total.sessions += c.sessions;
  }
  auto close = [win](Shell& s) {
    auto* f = flows_of(s);
    if (f) f->close_window_now(s, win);
  };
  if (!total.unsaved.empty()) {
    check_unsaved(shell, win, total.unsaved, total.sessions, close);
    return false;
  }
  if (total.sessions > 0 && shell.settings().confirm_close_workspace) {
    // The window is named by what it holds, as the bar above it shows: its one workspace by
    // that workspace's name, several by their count. Its title names only the focused tab,
    // which says nothing of the rest that closes with it.
    const auto held = w->workspaces.size();
    const auto* only = w->workspaces.front().view.get();
    Confirm c(held > 1 || !only
                  ? i18n::tf(Key::window_close_title_many, {{"n", number(held)}})
                  : i18n::tf(Key::window_close_title, {{"name", only->model().title}}),
              440);
    c.subtitle(i18n::tf(Key::window_close_body, {{"n", number(total.sessions)}}));
    c.accept("close", text(Key::window_close_accept), ui::Btn::Danger);
    ask(shell, win, std::move(c), [close](Shell& s, const ConfirmEvent& e) {
      if (accepted(e)) close(s);
    });
    return false;
  }
  // Closing the window ends every session of it; nothing to ask.
  return true;
}

void ShellFlows::close_window_now(Shell& shell, WindowId win) {
  if (!shell.find(win)) return;
  // The program's own decision: the window system is not asked again. Removing the record
  // ends every session of the window.
  shell.remove_window(win);
}

void ShellFlows::request_close_workspace(Shell& shell, WindowId win, std::size_t index) {
  const Win* w = shell.find(win);
  if (!w || index >= w->workspaces.size() || !w->workspaces[index].view) return;
  const auto& view = *w->workspaces[index].view;
  const std::uint64_t id = view.id();
  auto close = [id](Shell& s) {
    auto* f = flows_of(s);
    if (!f) return;
    for (auto* v : s.all_workspaces()) {
      if (v->id() == id) return f->close_workspace(s, v);
    }
  };
  const Counts c = counts_of(view);
  if (!c.unsaved.empty()) {
    check_unsaved(shell, win, c.unsaved, c.sessions, close);
    return;
  }
  if (c.sessions > 0 && shell.settings().confirm_close_workspace) {
    Confirm q(i18n::tf(Key::confirm_close_ws_title, {{"name", view.model().title}}), 440);
    q.subtitle(i18n::tf(Key::confirm_close_ws_body, {{"n", number(c.sessions)}}));
    q.checkbox(text(Key::confirm_dont_ask));
    q.accept("close", text(Key::confirm_close), ui::Btn::Danger);
    ask(shell, win, std::move(q), [close](Shell& s, const ConfirmEvent& e) {
      auto* a = std::get_if<dialogs::confirm::Accept>(&e);
      if (!a) return;
      if (a->remember) {
        s.flows().update_setting(s,
                                 [](config::Settings& st) { st.confirm_close_workspace = false; });
      }
      close(s);
    });
    return;
  }
  close(shell);
}

void ShellFlows::ask_close_page(Shell& shell, workspace::WorkspaceView& view, std::size_t page,
                                const std::string& name, std::uint64_t sessions,
                                std::uint64_t unsaved, WindowId win) {
  const std::uint64_t id = view.id();
  auto close = [id, page](Shell& s) {
    for (auto* v : s.all_workspaces()) {
      if (v->id() == id) return v->close_page(page);
    }
  };
  if (unsaved > 0) {
    // The files are named as the page holds them now.
    Counts c;
    if (page < view.model().pages.size()) {
      for (const auto* pane : view.model().pages[page].page.panes())
        for (auto t : pane->tabs) count(view, t, c);
    }
    if (!c.unsaved.empty()) {
      check_unsaved(shell, win, c.unsaved, c.sessions, close);
      return;
    }
  }
  Confirm c(i18n::tf(Key::confirm_close_page_title, {{"name", name}}), 440);
  c.subtitle(i18n::tf(Key::confirm_close_page_body, {{"n", number(sessions)}}));
  c.accept("close", text(Key::confirm_close), ui::Btn::Danger);
  ask(shell, win, std::move(c), [close](Shell& s, const ConfirmEvent& e) {
    if (accepted(e)) close(s);
  });
}

void ShellFlows::ask_close_unsaved(Shell& shell, workspace::WorkspaceView& view,
                                   workspace::TabId tab, const std::string& name, WindowId win) {
  const std::uint64_t id = view.id();
  auto find = [id](Shell& s) -> workspace::WorkspaceView* {
    for (auto* v : s.all_workspaces()) {
      if (v->id() == id) return v;
    }
    return nullptr;
  };
  Confirm c(i18n::tf(Key::editor_close_title, {{"name", name}}), 460);
  c.subtitle(text(Key::editor_close_body));
  c.action("discard", text(Key::editor_dont_save));
  c.accept("save", text(Key::editor_save), ui::Btn::Primary);
  shell.confirm(win, std::move(c), [find, tab](Shell& s, const ConfirmEvent& e, WindowId w) {
    auto* v = find(s);
    if (auto* a = std::get_if<dialogs::confirm::Action>(&e)) {
      if (std::string_view(a->id) != "discard") return;
      // "Don't save" leaves the dialog to us: take it down, then lose the changes.
      s.pop(w);
      if (v) v->close_tab(tab);
    }
    // "Save": the tab saves, and closes itself once the save went through; a failure or a
    // question on the way leaves it open with its changes.
    if (!std::holds_alternative<dialogs::confirm::Accept>(e) || !v) return;
    if (auto editor = v->content_of<content::editor::EditorTab>(tab)) editor->save_and_close();
  });
}

}  // namespace tarnwick::app
