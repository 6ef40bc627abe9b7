// The shell's side of the connection centre: making one per window and carrying out what its
// events ask. Lookups go to a copy of the catalogue taken when the event arrives, so a record
// deleted meanwhile ends the handling quietly.

#include "terminal/app/flows/center_events.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/flows/ssh_import.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/dialogs/center_dialog.hpp"
#include "terminal/dialogs/credential_summary.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

using Key = i18n::Key;
namespace ev = ::tarnwick::center::event;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

// The centre the window body and the connections dialog show.
class CenterView final : public ::tarnwick::center::ConnectionCenter,
                         public dialogs::CenterSurface {
 public:
  using ConnectionCenter::ConnectionCenter;
  void fit_width(std::optional<float> width) override { set_view_width(width); }
  void select_group(const std::string& group) override { select(::tarnwick::center::Group{group}); }
};

}  // namespace

namespace center_events {

// The view is created here without being given a parent, so the caller has to take it over. It
// reaches the shell in two ways: the option callbacks ask for profiles when the centre wants them,
// and its events go through the subscription to `on_center_event`.
QWidget* make_center(Shell& shell, WindowId win) {
  ::tarnwick::center::ConnectionCenter::Options options;
  options.summary = dialogs::credential_form::credential_summary;
  // The callbacks live in the view's options, so they hold the shell weakly and lock it on each
  // call. Once the shell is gone they answer with an empty list or no default instead of touching
  // it.
  auto weak = shell.weak();
  options.profiles = [weak] {
    auto s = weak.lock();
    return s ? s->services().offered_profiles(*s) : std::vector<workspace::Profile>{};
  };
  // The return type is spelled out because the two returns, `nullopt` and an optional string,
  // would otherwise deduce different types.
  options.default_profile = [weak]() -> std::optional<std::string> {
    auto s = weak.lock();
    if (!s) return std::nullopt;
    auto found = s->services().find_profile(*s, std::nullopt);
    return found ? std::optional<std::string>(found->id) : std::nullopt;
  };
  auto* view = new CenterView(shell.store(), std::move(options));
  // A `QPointer` turns null when Qt destroys the widget, so the subscription does not hold a
  // dangling pointer to the view.
  QPointer<::tarnwick::center::ConnectionCenter> held(view);
  shell.subscriptions().push_back(shell.sub_in(
      win, held, view->events(),
      [](Shell& s, ::tarnwick::center::ConnectionCenter& c,
         const ::tarnwick::center::CenterEvent& e, WindowId w) { s.on_center_event(c, e, w); }));
  return view;
}

void refresh_all(Shell& shell) {
  for (const auto& w : shell.windows()) {
    // The window keeps its centre as a plain widget; the cast gives null for a missing centre or
    // another type, and that window is skipped.
    if (auto* c = qobject_cast<::tarnwick::center::ConnectionCenter*>(w.center.data())) {
      c->refresh();
    }
  }
}

}  // namespace center_events

// Dispatches on the event's type at compile time, one branch for each kind handled here. The
// branches mostly hand over to the services or to a dialog of the shell.
void Shell::on_center_event(::tarnwick::center::ConnectionCenter&,
                            const ::tarnwick::center::CenterEvent& event, WindowId win) {
  // Taken by value: `c` in the branches below points into this copy and is passed on by reference,
  // so it stays valid to the end of the call even if a handler changes the store.
  const config::Connections catalogue = store().connections();
  std::visit(
      [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        // Both events open the same connection to the same place; only `dest.files` tells a file
        // view from a terminal one.
        if constexpr (std::is_same_v<E, ev::Connect> || std::is_same_v<E, ev::OpenFiles>) {
          const config::Connection* c = catalogue.get(e.id);
          if (!c) return;
          ConnectDest dest = center::mini_target(*this, win).value_or(ConnectDest{});
          dest.files = std::is_same_v<E, ev::OpenFiles>;
          services().begin_connect(*this, *c, dest, win);
        } else if constexpr (std::is_same_v<E, ev::EditConnection>) {
          const config::Connection* c = catalogue.get(e.id);
          if (!c) return;
          open_form_with(*c, std::nullopt, "", win);
        } else if constexpr (std::is_same_v<E, ev::NewConnection>) {
          // No existing connection and no prefill: the form starts empty, in the group the event
          // names.
          open_form_with(std::nullopt, std::nullopt, e.group, win);
        } else if constexpr (std::is_same_v<E, ev::NewGroup>) {
          // A group made now would vanish with the unwritten catalogue at exit.
          if (refuse_untrusted(win)) return;
          open_group_prompt(win);
        } else if constexpr (std::is_same_v<E, ev::ImportSshConfig>) {
          ssh_import::open(*this, win);
        } else if constexpr (std::is_same_v<E, ev::OpenLocal>) {
          services().open_local_profile(*this, win, center::mini_target(*this, win), e.profile);
        } else if constexpr (std::is_same_v<E, ev::NewCredential>) {
          services().seam_credential_dialog(*this, std::nullopt, win);
        } else if constexpr (std::is_same_v<E, ev::EditCredential>) {
          services().seam_credential_dialog(*this, e.id, win);
        } else if constexpr (std::is_same_v<E, ev::DeleteCredential>) {
          ask_delete_credential(e.id, win);
        }
      },
      event);
}

// No name means the prompt was closed without submitting. The refusal check is then not even
// reached, so cancelling shows no notice about the catalogue.
void Shell::group_answered(const std::optional<std::string>& name, WindowId win) {
  // The prompt goes first, so a refusal's notice is not what leaves the stack.
  pop(win);
  if (name && !refuse_untrusted(win)) {
    (void)store().change([&](config::Connections& c) { c.groups.push_back(*name); });
  }
}

void Shell::ask_delete_credential(std::uint64_t id, WindowId win) {
  const auto& catalogue = store().connections();
  const config::Credential* cred = catalogue.credential(id);
  if (!cred) return;
  // Counted only to word the question: with 3 users, a line saying so goes above the general
  // warning; with none, the warning stands alone.
  const std::size_t users = catalogue.credential_users(id).size();
  std::string question = text(Key::cred_delete_body);
  if (users > 0) {
    question = i18n::tf(Key::cred_delete_used, {{"n", std::to_string(users)}}) + "\n" + question;
  }
  dialogs::Confirm q(i18n::tf(Key::cred_delete_title, {{"name", cred->name}}), 500);
  q.subtitle(std::move(question));
  q.danger();
  q.accept("delete", text(Key::form_delete), ui::Btn::Danger);
  // The callback keeps the id and not `cred`, which points into the live catalogue and may no
  // longer be valid when the answer comes.
  confirm(win, std::move(q), [id](Shell& s, const dialogs::ConfirmEvent& e, WindowId w) {
    if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
    // Removing the credential rewrites every connection that used it: never over a catalogue
    // that could not be read.
    if (s.refuse_untrusted(w)) return;
    // The credential may have been deleted while the question was open; then nothing is changed,
    // logged or forgotten.
    if (!s.store().connections().credential(id)) return;
    // Filled inside the change with the connections `remove_credential` reports, so the log counts
    // those affected at that moment, not those counted for the question.
    std::vector<std::uint64_t> users;
    (void)s.store().change([&](config::Connections& c) { users = c.remove_credential(id); });
    log::info("login credential {} deleted; {} connections switched to automatic login", id,
              users.size());
    // The stored secret goes after the catalogue entry. If that fails, the user is told, but the
    // entry stays deleted.
    if (!s.services().forget_credential(id)) s.forget_failed(w);
    s.services().refresh_vault_info(s);
  });
}

// The name is passed in because it only words the question; the deletion itself goes by id.
// `close_form` may be empty, when no form is open on the connection.
void Shell::ask_delete_connection(std::uint64_t id, const std::string& name, WindowId win,
                                  std::function<void(Shell&, WindowId)> close_form) {
  dialogs::Confirm q(i18n::tf(Key::confirm_delete_conn_title, {{"name", name}}), 440);
  q.subtitle(text(Key::confirm_delete_conn_body));
  q.accept("delete", text(Key::confirm_delete), ui::Btn::Danger);
  confirm(win, std::move(q),
          [id, close_form = std::move(close_form)](Shell& s, const dialogs::ConfirmEvent& e,
                                                   WindowId w) {
            if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
            // A refusal returns before anything is touched, so the connection stays and so does
            // the form.
            if (s.refuse_untrusted(w)) return;
            (void)s.store().change([&](config::Connections& c) { c.remove(id); });
            log::info("connection {} deleted", id);
            if (!s.services().forget_connection(id)) s.forget_failed(w);
            s.services().refresh_vault_info(s);
            // Comes last and only after an accepted deletion: declining the question leaves the
            // form open with what was typed.
            if (close_form) close_form(s, w);
          });
}

}  // namespace tarnwick::app
