// Questions of a connection wait for their tab: asked over other work, a question takes the keys
// the user meant for that work (an Enter can answer it unread), and two questions stacked hide
// which server each one is about.

#include <QTimer>

#include <algorithm>
#include <map>
#include <set>

#include "base/log.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

std::optional<WindowId> Shell::window_of_workspace(std::uint64_t workspace) const {
  for (const auto& w : windows()) {
    for (const auto& open : w.workspaces)
      if (open.view && open.view->id() == workspace) return w.id;
  }
  return std::nullopt;
}

bool Shell::may_ask_in(std::uint64_t workspace, layout::TabId tab) const {
  // Over any dialog the question would take the keys the user meant for it: an Enter that
  // closes a confirmation would answer the login instead.
  if (!takes_keys(workspace)) return false;
  const auto win = window_of_workspace(workspace);
  const Win* w = win ? find(*win) : nullptr;
  auto* view = w ? w->active_view() : nullptr;
  if (!view) return false;
  // Shown: the tab in front of its pane on the page in front.
  const auto& page = view->model().visible();
  const auto pane = page.pane_of(tab);
  const auto* p = pane ? page.pane(*pane) : nullptr;
  return p && p->active < p->tabs.size() && p->tabs[p->active] == tab;
}

namespace {

// The window where one of the question's tabs is shown and no other question is open, if any.
std::optional<WindowId> where_to_ask(const Shell& shell, const connect::TabQuestion& q) {
  if (shell.may_ask_in(q.workspace, q.tab)) return shell.window_of_workspace(q.workspace);
  for (const auto& other : q.also)
    if (shell.may_ask_in(other.workspace, other.tab))
      return shell.window_of_workspace(other.workspace);
  return std::nullopt;
}

// Some workspace of its tabs is still open somewhere.
bool has_a_home(const Shell& shell, const connect::TabQuestion& q) {
  if (shell.window_of_workspace(q.workspace)) return true;
  return std::any_of(q.also.begin(), q.also.end(),
                     [&](const auto& other) { return shell.window_of_workspace(other.workspace); });
}

}  // namespace

std::uint64_t Shell::ask_in_tab(connect::TabQuestion question, WindowId win) {
  if (question.workspace == 0) {
    put_question(question, win);
    return 0;
  }
  with_reconnect_followers(question);
  if (auto at = where_to_ask(*this, question)) {
    put_question(question, *at);
    return 0;
  }
  const auto number = ++question_serial_;
  waiting_questions_.push_back({number, std::move(question)});
  mark_waiting_tabs();
  watch_waiting_questions();
  return number;
}

void Shell::drop_waiting_view(std::uint64_t view_id) {
  if (view_id == 0) return;
  for (std::size_t i = 0; i < waiting_questions_.size(); ++i) {
    if (waiting_questions_[i].question.view != view_id) continue;
    auto question = std::move(waiting_questions_[i].question);
    waiting_questions_.erase(waiting_questions_.begin() + static_cast<std::ptrdiff_t>(i));
    mark_waiting_tabs();
    if (question.dropped) question.dropped(*this);
    return;
  }
}

void Shell::mark_waiting_tabs() {
  std::map<std::uint64_t, std::set<layout::TabId>> marks;
  for (const auto& w : waiting_questions_) {
    marks[w.question.workspace].insert(w.question.tab);
    for (const auto& other : w.question.also) marks[other.workspace].insert(other.tab);
  }
  // A tab stopped by a changed key that another tab asks about waits for that answer as
  // surely, and is told where it is asked (a tab that ended before the question was filed
  // learns it here).
  each_ended_tab([&](const connect::TabRef& at, const content::ContentView& c,
                     const model::Machine& machine, const ssh::CloseReason& why) {
    if (auto line = key_question_elsewhere(at, machine, why)) {
      marks[at.workspace].insert(at.tab);
      c.behind_key_question(*line);
    }
  });
  bool changed = false;
  for (auto& w : windows_) {
    for (auto& open : w.workspaces) {
      if (!open.view) continue;
      const auto it = marks.find(open.view->id());
      const bool before = open.view->any_waits();
      open.view->set_waiting(it == marks.end() ? std::set<layout::TabId>{} : it->second);
      changed = changed || before != open.view->any_waits();
    }
  }
  // The title bar shows which workspaces hold one.
  if (changed) notify();
}

void Shell::each_ended_tab(
    const std::function<void(const connect::TabRef&, const content::ContentView&,
                             const model::Machine&, const ssh::CloseReason&)>& fn) const {
  for (auto* view : all_workspaces()) {
    for (const auto& [id, entry] : view->model().tabs) {
      const auto* c = view->content(id);
      const auto state = c ? c->session_state() : std::nullopt;
      const auto* why = state ? content::ended(*state) : nullptr;
      const auto* machine = why ? view->model().machine_of(entry) : nullptr;
      if (machine) fn(connect::TabRef{view->id(), id}, *c, *machine, *why);
    }
  }
}

void Shell::error_for(const connect::Pending& pending, std::string title, std::string message,
                      WindowId win) {
  const auto* again = pending.reconnect_of();
  error_in_tab(again ? again->workspace : 0, again ? again->tab : layout::TabId{}, std::move(title),
               std::move(message), win);
}

void Shell::error_in_tab(std::uint64_t workspace, layout::TabId tab, std::string title,
                         std::string message, WindowId win) {
  if (workspace == 0) return error(win, std::move(title), message);
  connect::TabQuestion q;
  q.workspace = workspace;
  q.tab = tab;
  q.awaited = [](const Shell& s, const connect::TabQuestion& at) {
    return s.tab_open(at.workspace, at.tab);
  };
  q.ask = [title = std::move(title), message = std::move(message)](
              Shell& s, WindowId at, const connect::TabQuestion&) { s.error(at, title, message); };
  ask_in_tab(std::move(q), win);
}

bool Shell::question_waits(std::uint64_t number) const {
  return number != 0 && std::any_of(waiting_questions_.begin(), waiting_questions_.end(),
                                    [&](const WaitingQuestion& w) { return w.number == number; });
}

bool Shell::also_ask_for(std::uint64_t number, std::uint64_t workspace, layout::TabId tab) {
  for (auto& w : waiting_questions_) {
    if (w.number != number) continue;
    w.question.also.push_back({workspace, tab});
    mark_waiting_tabs();
    // Shown now, that tab takes the question at once.
    if (may_ask_in(workspace, tab)) questions_may_go();
    return true;
  }
  return false;
}

void Shell::also_shown_for(dialogs::EntityId view, std::uint64_t workspace, layout::TabId tab) {
  for (auto& shown : shown_questions_)
    if (shown.view == view) shown.question.also.push_back({workspace, tab});
}

void Shell::close_questions_of_closed_tabs() {
  forget_answered_questions();
  std::vector<ShownQuestion> closed;
  std::erase_if(shown_questions_, [&](ShownQuestion& shown) {
    const auto& q = shown.question;
    // A question without a tab is the user's own, asked where they are.
    if (q.workspace == 0 || tab_open(q.workspace, q.tab)) return false;
    if (std::any_of(q.also.begin(), q.also.end(), [&](const auto& other) {
          return other.workspace == 0 || tab_open(other.workspace, other.tab);
        }))
      return false;
    closed.push_back(std::move(shown));
    return true;
  });
  for (auto& shown : closed) {
    log::info("connect: the question of tab {} is taken down: its tab closed",
              shown.question.tab.value);
    close_view(shown.view, shown.win);
    if (shown.question.dropped) shown.question.dropped(*this);
  }
}

void Shell::follow_moved_tab(std::uint64_t from_workspace, layout::TabId from,
                             std::uint64_t workspace, layout::TabId tab) {
  if (from_workspace == workspace && from == tab) return;
  auto follow = [&](std::uint64_t& ws, layout::TabId& t) {
    if (ws != from_workspace || t != from) return false;
    ws = workspace;
    t = tab;
    return true;
  };
  std::vector<std::uint64_t> followed;
  for (auto& w : waiting_questions_) {
    bool moved = follow(w.question.workspace, w.question.tab);
    for (auto& other : w.question.also) moved = follow(other.workspace, other.tab) || moved;
    if (moved) followed.push_back(w.number);
  }
  // One on screen stays up while the tab moves, and is still its tab's when that closes.
  for (auto& shown : shown_questions_) {
    follow(shown.question.workspace, shown.question.tab);
    for (auto& other : shown.question.also) follow(other.workspace, other.tab);
  }
  for (auto& [at, q] : connect_tables_.host_questions) {
    for (auto& s : q.stopped) {
      if (!follow(s.tab.workspace, s.tab.tab)) continue;
      // Reconnected once the answer comes, in the window that holds the tab now.
      if (auto win = window_of_workspace(workspace)) s.window = *win;
    }
    // Asked there should its question pass to it.
    for (auto& t : q.trusting) follow(t.tab.workspace, t.tab.tab);
  }
  if (followed.empty()) return;
  log::info("connect: the question of tab {} follows it to tab {}", from.value, tab.value);
  // Told after every record moved, and found again by number: what it does may ask or drop.
  for (const auto number : followed) {
    for (auto& w : waiting_questions_) {
      if (w.number != number || !w.question.followed) continue;
      auto hook = w.question.followed;
      const auto now = w.question;
      hook(*this, now);
      break;
    }
  }
  mark_waiting_tabs();
  // Moved onto the page in front, the tab takes its question now.
  questions_may_go();
}

void Shell::forget_answered_questions() {
  std::erase_if(shown_questions_, [&](const ShownQuestion& shown) {
    return std::none_of(modals_.begin(), modals_.end(), [&](const auto& entry) {
      const auto& views = entry.second->views();
      return std::any_of(views.begin(), views.end(),
                         [&](const auto& v) { return v->entity_id() == shown.view; });
    });
  });
}

void Shell::put_question(connect::TabQuestion& question, WindowId win) {
  forget_answered_questions();
  auto top_id = [&]() -> dialogs::EntityId {
    auto* s = find_stack(win);
    auto top = s ? s->top() : nullptr;
    return top ? top->entity_id() : 0;
  };
  const auto before = top_id();
  question.ask(*this, win, question);
  const auto now = top_id();
  if (now == 0 || now == before) return;
  // Kept for its tabs and for `dropped`; what the asking needed (and the reply slots it holds,
  // whose last copy going tells the login no answer comes) is not kept.
  ShownQuestion shown{now, win, {}};
  shown.question.workspace = question.workspace;
  shown.question.tab = question.tab;
  shown.question.also = question.also;
  shown.question.dropped = question.dropped;
  shown_questions_.push_back(std::move(shown));
  // Tabs stopped behind it are marked now that it names its tab.
  mark_waiting_tabs();
}

void Shell::watch_waiting_questions() {
  if (std::exchange(questions_check_, true)) return;
  // The questions come up as soon as a dialog closes or a tab is shown (`questions_may_go`);
  // this look a few times a second lets go of those nobody waits for any more, and of those
  // answered by other means.
  QTimer::singleShot(200, [weak = weak()] {
    if (auto s = weak.lock()) {
      s->questions_check_ = false;
      s->ask_waiting_questions(true);
    }
  });
}

void Shell::questions_may_go() {
  if (waiting_questions_.empty() || asking_questions_) return;
  ask_waiting_questions(false);
}

void Shell::ask_waiting_questions(bool sweep) {
  asking_questions_ = true;
  // Each stays listed while it is looked at, so that it still counts as waiting for whatever
  // runs meanwhile; questions added while others are asked come in behind them.
  for (std::size_t i = 0; i < waiting_questions_.size();) {
    auto& w = waiting_questions_[i];
    if (w.question.settled && w.question.settled(*this)) {
      waiting_questions_.erase(waiting_questions_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const bool awaited = !w.question.awaited || w.question.awaited(*this, w.question);
    const bool gone = sweep && (!has_a_home(*this, w.question) || !awaited);
    const auto at = gone || !awaited ? std::nullopt : where_to_ask(*this, w.question);
    if (!gone && !at) {
      ++i;
      continue;
    }
    auto question = std::move(w.question);
    waiting_questions_.erase(waiting_questions_.begin() + static_cast<std::ptrdiff_t>(i));
    if (gone) {
      if (question.dropped) question.dropped(*this);
    } else {
      put_question(question, *at);
    }
  }
  mark_waiting_tabs();
  asking_questions_ = false;
  if (!waiting_questions_.empty()) watch_waiting_questions();
}

namespace connect {

TabQuestion question_of(const std::shared_ptr<std::optional<Pending>>& cell) {
  TabQuestion q;
  if (const auto* again = (*cell)->reconnect_of()) {
    q.workspace = again->workspace;
    q.tab = again->tab;
  }
  q.awaited = [cell](const Shell& s, const TabQuestion& at) {
    return *cell && (at.workspace == 0 || s.tab_open(at.workspace, at.tab));
  };
  q.followed = [cell](Shell& s, const TabQuestion& now) {
    if (*cell) s.follow_reconnect(**cell, now.workspace, now.tab);
  };
  return q;
}

}  // namespace connect

}  // namespace tarnwick::app
