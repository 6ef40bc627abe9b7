/*
 * Builds the snippets tab on the shell's library and gives it three callbacks that put up a
 * snippet form, a delete confirmation and a group prompt. A callback makes its dialog and passes
 * it to one shared helper, which subscribes to the dialog's events and returns a form holding the
 * id, the view and the subscription. The first event becomes the answer: saving, accepting or
 * submitting carries a result, and anything else counts as a refusal.
 */
#include "terminal/app/snippets_maker.hpp"

#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/snippets/snippets_tab.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/snippet_form/snippet_form.hpp"

namespace tarnwick::app {

namespace {

namespace sn = content::snippets;
using i18n::Key;

// A dialog's answer is taken once: a form may be asked to cancel twice (Escape, then its close
// button) before it is gone.
template <class D, class F>
content::Form wrap(std::shared_ptr<D> dialog, F on_event) {
  // Shared, so that the handler can set the flag without being mutable and a copy of the handler
  // sees the same value.
  auto done = std::make_shared<bool>(false);
  auto sub = dialog->events().subscribe([done, on_event = std::move(on_event)](const auto& e) {
    // The flag is set before the answer runs, so an event that the answer itself sets off is
    // dropped as well.
    if (*done) return;
    *done = true;
    on_event(e);
  });
  content::Form out;
  out.id = dialog->id();
  out.view = std::shared_ptr<dialogs::ModalView>(dialogs::modal(dialog));
  // The form owns the subscription, which therefore lives as long as the form or a copy of it.
  out.keep = std::make_shared<content::Subscription>(std::move(sub));
  return out;
}

sn::Hooks hooks() {
  sn::Hooks h;
  h.open_form = [](config::Snippet snippet, bool editing, std::uint64_t group_id,
                   sn::GroupList groups, std::function<void(std::optional<sn::FormSave>)> answer) {
    auto form =
        dialogs::SnippetForm::make(std::move(snippet), editing, group_id, std::move(groups));
    return wrap(form, [answer = std::move(answer)](const dialogs::SnippetFormEvent& e) {
      if (const auto* save = std::get_if<dialogs::snippet_form::event::Save>(&e)) {
        answer(sn::FormSave{save->snippet, save->group_id});
      } else {
        answer(std::nullopt);
      }
    });
  };
  h.confirm_delete = [](std::string title, std::optional<std::string> subtitle,
                        std::function<void(bool)> answer) {
    dialogs::Confirm c(std::move(title));
    if (subtitle) c.subtitle(std::move(*subtitle));
    c.accept("delete", std::string(i18n::t(Key::snippets_delete)), ui::Btn::Danger);
    auto dialog = std::make_shared<dialogs::Confirm>(std::move(c));
    return wrap(dialog, [answer = std::move(answer)](const dialogs::ConfirmEvent& e) {
      // Any event but Accept answers false, so closing the dialog deletes nothing.
      answer(std::holds_alternative<dialogs::confirm::Accept>(e));
    });
  };
  h.ask_group = [](std::vector<std::string> names, std::string title, std::string button,
                   std::optional<std::string> current,
                   std::function<void(std::optional<std::string>)> answer) {
    auto prompt = dialogs::GroupPrompt::make(std::move(names));
    prompt->titled(std::move(title), std::move(button));
    // Without a current name the prompt stays as it was made.
    if (current) prompt->renaming(*current);
    return wrap(prompt, [answer = std::move(answer)](const dialogs::GroupEvent& e) {
      if (const auto* named = std::get_if<dialogs::group_prompt::event::Submitted>(&e)) {
        answer(named->name);
      } else {
        answer(std::nullopt);
      }
    });
  };
  return h;
}

}  // namespace

std::shared_ptr<content::Content> snippets_tab(Shell& shell) {
  return sn::SnippetsTab::make(shell.library(), hooks());
}

}  // namespace tarnwick::app
