// Keyboard-interactive questions of a login: one prompt per request, whose first answer (or
// cancel) goes back to the waiting login through the request's reply slot.

#include <fmt/format.h>

#include "terminal/app/shell.hpp"
#include "terminal/app/vault/shown.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/dialogs/answer_prompt.hpp"

namespace tarnwick::app {

void Shell::ask_answers(const workspace::WorkspaceEvent::AskAnswers& request, WindowId win) {
  connect::TabQuestion q;
  q.workspace = request.workspace;
  q.tab = request.tab;
  q.awaited = [slot = request.request.reply](const Shell&, const connect::TabQuestion&) {
    return slot.awaited();
  };
  q.ask = [request](Shell& s, WindowId w, const connect::TabQuestion&) {
    s.show_answers(request, w);
  };
  ask_in_tab(std::move(q), win);
}

void Shell::show_answers(const workspace::WorkspaceEvent::AskAnswers& request, WindowId win) {
  const content::AnswerRequest& r = request.request;
  const model::Machine& m = request.machine;
  // A jump host asks in its own name: that is the machine the user is answering. A quick
  // connection, named by its address as typed, says that address once.
  std::string title =
      r.hop ? fmt::format("{} · {}@{}:{}", r.hop->name, r.hop->user, r.hop->host, r.hop->port)
            : vaults::login_subtitle(m.name, m);
  auto prompt =
      dialogs::AnswerPrompt::make(std::move(title), r.name, r.instruction, r.questions, r.retry);
  subscriptions().push_back(
      sub_in(win, std::weak_ptr<dialogs::AnswerPrompt>(prompt), prompt->events(),
             [slot = r.reply](Shell& s, dialogs::AnswerPrompt& d, const dialogs::AnswerEvent& e,
                              WindowId w) {
               if (!vaults::shown(s, d, w)) return;
               s.close_view(d.id(), w);
               if (const auto* answers = std::get_if<dialogs::answer_prompt::Answers>(&e)) {
                 // A login that went meanwhile refuses the send; the copies wipe themselves.
                 slot.answer(answers->answers);
               } else if (auto reply = slot.take()) {
                 reply->cancel();
               }
             }));
  push_view(win, dialogs::modal(prompt));
}

}  // namespace tarnwick::app
