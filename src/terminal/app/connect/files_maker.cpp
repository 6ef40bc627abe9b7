/*
 * Supplies a files tab with what it needs from the program around it: dialogs, file pickers and a
 * start record. Each hook builds a dialog, subscribes to its events and returns a form that holds
 * both, so the answer can arrive as long as the form is kept. Answers come back through the
 * callback the tab passed in, with an empty value for a dismissal. files_start adds the leased
 * connection and the download folder to these hooks.
 */
#include "terminal/app/connect/files_maker.hpp"

#include <QApplication>
#include <set>

#include "terminal/app/connect/lease_start.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/app/flows/reveal.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/mode_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::connect {

namespace {

namespace files = content::files;
using content::Form;

// The confirmation dialog keeps its ids as C strings: each id the tab asks with lives here.
const char* interned(const std::string& id) {
  // A set never moves its nodes when it grows, and nothing is erased here, so each pointer stays
  // valid until the program ends. Asking with the same id again returns the same pointer.
  static std::set<std::string> ids;
  return ids.insert(id).first->c_str();
}

// A subscription that answers once: a dialog may be dismissed twice (Escape, then its close
// button) before its owner takes it off the stack.
template <class D, class F>
Form form_of(std::shared_ptr<D> dialog, F on_event) {
  // Dropping the subscription would stop the answers, so the form carries it in `keep` beside the
  // dialog.
  auto sub = dialog->events().subscribe(std::move(on_event));
  Form out;
  out.id = dialog->id();
  out.view = std::shared_ptr<dialogs::ModalView>(dialogs::modal(dialog));
  out.keep = std::make_shared<content::Subscription>(std::move(sub));
  return out;
}

// Answers with the id of the chosen button: accept's own id, an action's id, or an empty string
// when the dialog is dismissed. A caller therefore must not give a button an empty id.
Form ask(files::Question q, std::function<void(std::string)> answer) {
  dialogs::Confirm c(q.title, q.width);
  // The builder may run after this function has returned, so it shares ownership of the text and
  // does not refer to `q`.
  auto body = std::make_shared<const std::string>(q.body);
  c.body([body](const ui::UiPalette& p) -> QWidget* {
    auto* t = ui::controls::label(*body, p.text_secondary);
    t->set_wrap_width(400);
    return t;
  });
  if (q.danger) c.danger();
  if (q.accept) c.accept(interned(q.accept->id), q.accept->label, q.accept->kind);
  for (const auto& a : q.actions) c.action(interned(a.id), a.label);
  // Without an accept button there is nothing for Enter to choose.
  if (!q.accept) c.no_enter();
  auto dialog = std::make_shared<dialogs::Confirm>(std::move(c));
  const std::string accept_id = q.accept ? q.accept->id : std::string();
  // Shared, because the handler may be copied as it is stored, and each copy must see that the
  // answer was given.
  auto done = std::make_shared<bool>(false);
  return form_of(dialog,
                 [answer = std::move(answer), accept_id, done](const dialogs::ConfirmEvent& e) {
                   if (*done) return;
                   *done = true;
                   if (std::holds_alternative<dialogs::confirm::Accept>(e))
                     return answer(accept_id);
                   if (const auto* a = std::get_if<dialogs::confirm::Action>(&e))
                     return answer(a->id);
                   answer(std::string());
                 });
}

files::NameForm name_prompt(std::string title, std::string action, std::string initial,
                            std::function<void(std::optional<std::string>)> answer) {
  auto prompt =
      dialogs::files::NamePrompt::make(std::move(title), std::move(action), std::move(initial));
  // The returned set_error must not keep a closed prompt alive; once the prompt is gone, setting
  // an error does nothing.
  std::weak_ptr<dialogs::files::NamePrompt> weak = prompt;
  files::NameForm out;
  // Every submit is an answer (the owner keeps the prompt open on a failure); one cancel is.
  auto cancelled = std::make_shared<bool>(false);
  out.form =
      form_of(prompt, [answer = std::move(answer), cancelled](const dialogs::files::NameEvent& e) {
        // Submits pass through as often as they come until the first cancel. After that nothing is
        // answered, so a second dismissal does not reach the tab.
        if (*cancelled) return;
        if (const auto* s = std::get_if<dialogs::files::name_event::Submit>(&e))
          return answer(s->name);
        *cancelled = true;
        answer(std::nullopt);
      });
  out.set_error = [weak](std::string text) {
    if (auto p = weak.lock()) p->set_error(std::move(text));
  };
  return out;
}

// Answers once, with the mode applied or with nullopt when the prompt is dismissed.
Form mode_prompt(std::string name, std::uint32_t mode, std::optional<std::string> note,
                 std::function<void(std::optional<std::uint32_t>)> answer) {
  auto prompt = dialogs::files::ModePrompt::make(std::move(name), mode, std::move(note));
  auto done = std::make_shared<bool>(false);
  return form_of(prompt, [answer = std::move(answer), done](const dialogs::files::ModeEvent& e) {
    if (*done) return;
    *done = true;
    if (const auto* a = std::get_if<dialogs::files::mode_event::Apply>(&e)) return answer(a->mode);
    answer(std::nullopt);
  });
}

// The prompt's event already is the answer the transfer takes, so it is passed on without
// translation.
Form conflict_prompt(files::ConflictQuestion q, std::function<void(transfer::Answer)> answer) {
  auto prompt = dialogs::files::ConflictPrompt::make(q.name, q.is_dir, q.can_replace, q.on_server,
                                                     q.moved, q.folder_moved, q.unguarded);
  return form_of(prompt, [answer = std::move(answer)](const transfer::Answer& a) { answer(a); });
}

void pick(files::PickOptions options, std::function<void(files::Picked)> done) {
  // May be null when no window of the program is active; the picker then gets no parent.
  QWidget* parent = QApplication::activeWindow();
  // Both handlers below need the one callback, and each is copied into its picker's result, so
  // they share it.
  auto shared = std::make_shared<std::function<void(files::Picked)>>(std::move(done));
  // Answered on the UI thread by the dialog; a cancel answers nothing.
  auto on_paths = [shared](std::optional<std::vector<std::filesystem::path>> got) {
    (*shared)(std::move(got));
  };
  auto on_path = [shared](std::optional<std::filesystem::path> got) {
    // A single path becomes a list of one, so the tab handles one shape of answer whichever picker
    // ran.
    if (!got) return (*shared)(std::nullopt);
    (*shared)(std::vector<std::filesystem::path>{*got});
  };
  auto& p = pickers();
  // Tested first, since the plain folders case below would also match and allow only one folder.
  if (options.folders && options.several) {
    p.pick_folders(parent).on_ready(on_paths);
  } else if (options.folders) {
    p.pick_folder(parent).on_ready(on_path);
  } else if (options.several) {
    p.open_files(parent).on_ready(on_paths);
  } else {
    p.open_file(parent).on_ready(on_path);
  }
}

}  // namespace

// The hooks keep nothing of the shell, so they may outlive it.
content::files::Hooks files_hooks(Shell&) {
  files::Hooks h;
  h.ask = ask;
  h.name_prompt = name_prompt;
  h.mode_prompt = mode_prompt;
  h.conflict_prompt = conflict_prompt;
  h.pick = pick;
  h.reveal = [](const std::filesystem::path& path) { reveal(path); };
  return h;
}

content::files::FilesStart files_start(Shell& shell, const config::Connection& c,
                                       std::optional<ssh::Auth> auth,
                                       std::unique_ptr<session::Upstream> upstream,
                                       model::Machine machine, Attempt attempt,
                                       std::optional<std::string> at) {
  content::files::FilesStart s;
  // Takes over the login, upstream and machine, which are moved from after this; what is set below
  // is particular to a files tab.
  fill_lease_start(s, shell, c, std::move(auth), std::move(upstream), std::move(machine), attempt);
  s.at = std::move(at);
  s.download_dir = shell.download_dir();
  s.hooks = files_hooks(shell);
  return s;
}

// Searches only the given workspace, by tab kind and connection id together, so a terminal of the
// same connection does not match.
std::shared_ptr<content::files::FilesTab> files_tab_of(const workspace::WorkspaceView& view,
                                                       std::uint64_t connection) {
  return remote_tab_of<content::files::FilesTab>(view, model::TabKind::Files, connection);
}

}  // namespace tarnwick::app::connect
