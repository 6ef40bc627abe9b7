// Questions of a connection wait for their tab: asked over other work, a question takes the keys
// the user meant for that work (an Enter can answer it unread), and two questions stacked hide
// which server each one is about.

#include <QTimer>

#include <algorithm>
#include <iterator>

#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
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
  const auto win = window_of_workspace(workspace);
  const Win* w = win ? find(*win) : nullptr;
  auto* view = w ? w->active_view() : nullptr;
  if (!view || view->id() != workspace) return false;
  // Shown: the tab in front of its pane on the page in front.
  const auto& page = view->model().visible();
  const auto pane = page.pane_of(tab);
  const auto* p = pane ? page.pane(*pane) : nullptr;
  if (!p || p->active >= p->tabs.size() || p->tabs[p->active] != tab) return false;
  const auto* stack = find_stack(*win);
  if (!stack) return true;
  return std::none_of(stack->views().begin(), stack->views().end(), [&](const auto& v) {
    return question_views_.contains(v->entity_id()) || dialogs::as<dialogs::SecretPrompt>(*v) ||
           dialogs::as<dialogs::AnswerPrompt>(*v);
  });
}

std::uint64_t Shell::ask_in_tab(connect::TabQuestion question, WindowId win) {
  if (question.workspace == 0) {
    put_question(question, win);
    return 0;
  }
  if (auto at = window_of_workspace(question.workspace);
      at && may_ask_in(question.workspace, question.tab)) {
    put_question(question, *at);
    return 0;
  }
  const auto number = ++question_serial_;
  waiting_questions_.push_back({number, std::move(question)});
  watch_waiting_questions();
  return number;
}

bool Shell::question_waits(std::uint64_t number) const {
  return number != 0 && std::any_of(waiting_questions_.begin(), waiting_questions_.end(),
                                    [&](const WaitingQuestion& w) { return w.number == number; });
}

void Shell::put_question(connect::TabQuestion& question, WindowId win) {
  // The views that are questions no more (answered, or gone with their window) are forgotten.
  std::erase_if(question_views_, [&](dialogs::EntityId id) {
    return std::none_of(modals_.begin(), modals_.end(), [&](const auto& entry) {
      const auto& views = entry.second->views();
      return std::any_of(views.begin(), views.end(),
                         [&](const auto& v) { return v->entity_id() == id; });
    });
  });
  auto top_id = [&]() -> dialogs::EntityId {
    auto* s = find_stack(win);
    auto top = s ? s->top() : nullptr;
    return top ? top->entity_id() : 0;
  };
  const auto before = top_id();
  question.ask(*this, win);
  if (const auto now = top_id(); now != 0 && now != before) question_views_.insert(now);
}

void Shell::watch_waiting_questions() {
  if (std::exchange(questions_check_, true)) return;
  // Looked at a few times a second: a workspace or tab shown by any means, a question closed.
  QTimer::singleShot(200, [weak = weak()] {
    if (auto s = weak.lock()) s->ask_waiting_questions();
  });
}

void Shell::ask_waiting_questions() {
  questions_check_ = false;
  auto waiting = std::exchange(waiting_questions_, {});
  std::vector<WaitingQuestion> still;
  for (auto& w : waiting) {
    const auto at = window_of_workspace(w.question.workspace);
    if (!at || (w.question.awaited && !w.question.awaited(*this))) {
      if (w.question.dropped) w.question.dropped(*this);
      continue;
    }
    if (may_ask_in(w.question.workspace, w.question.tab)) {
      put_question(w.question, *at);
    } else {
      still.push_back(std::move(w));
    }
  }
  // Questions that came in while these were asked wait behind them.
  still.insert(still.end(), std::make_move_iterator(waiting_questions_.begin()),
               std::make_move_iterator(waiting_questions_.end()));
  waiting_questions_ = std::move(still);
  if (!waiting_questions_.empty()) watch_waiting_questions();
}

}  // namespace tarnwick::app
