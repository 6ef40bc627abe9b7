// The shell's side of the connection form: opening it with what it reads of the catalogue and
// the vault, and carrying out its events. The form itself writes nothing.

#include "terminal/dialogs/connection_form/connection_form.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace cf = dialogs::connection_form;

namespace {

void form_event(Shell& s, const std::shared_ptr<cf::ConnectionForm>& form,
                const cf::FormEvent& event, WindowId win) {
  std::visit(
      [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, cf::event::Saved>) {
          // The catalogue could not be read at start: the notice goes above the open form.
          if (s.refuse_untrusted(win)) return;
          store::Store& st = s.store();
          config::Connections before = st.connections();
          st.connections().upsert(e.connection);
          if (auto saved = st.save(); !saved) {
            // Nothing was written: the catalogue goes back to what is on disk and the form
            // stays, with everything typed, to try again.
            st.connections() = std::move(before);
            form->fail(saved.error());
            return;
          }
          st.notify();
          // A connection added in the file meanwhile may have taken the new one's id: the
          // secret and the connect go to the id it was saved under.
          config::Connection connection = e.connection;
          connection.id = st.saved_id("connection", connection.id);
          log::info("connection {} saved", connection.id);
          s.close_view(form->id(), win);
          s.notify();
          if (!s.form_saved(connection, e.secret, e.forget, win)) s.forget_failed(win);
          if (e.connect) s.services().begin_connect(s, connection, ConnectDest{}, win);
        } else if constexpr (std::is_same_v<E, cf::event::Delete>) {
          const auto* c = s.store().connections().get(e.id);
          std::weak_ptr<cf::ConnectionForm> weak = form;
          s.ask_delete_connection(e.id, c ? c->name : std::string(), win,
                                  [weak](Shell& shell, WindowId w) {
                                    if (auto f = weak.lock()) shell.close_view(f->id(), w);
                                  });
        } else if constexpr (std::is_same_v<E, cf::event::ManageProxies>) {
          s.flows().open_settings(s, win, 14);
        } else if constexpr (std::is_same_v<E, cf::event::NewCredential> ||
                             std::is_same_v<E, cf::event::EditCredential> ||
                             std::is_same_v<E, cf::event::SaveAsCredential>) {
          Shell::CredentialStart start;
          if constexpr (std::is_same_v<E, cf::event::EditCredential>) start.edit = e.id;
          if constexpr (std::is_same_v<E, cf::event::SaveAsCredential>) {
            std::optional<std::uint64_t> saved;
            if (form->state().editing) saved = form->state().id;
            start.from = Shell::FromConnection{saved, e.credential, e.label, e.secret};
          }
          // The credential the dialog saved becomes the form's login.
          std::weak_ptr<cf::ConnectionForm> weak = form;
          start.chosen = [weak](Shell&, std::uint64_t id, WindowId) {
            if (auto f = weak.lock()) f->use_credential(id);
          };
          s.open_credential_dialog(std::move(start), win);
        } else if constexpr (std::is_same_v<E, cf::event::ImportKey>) {
          s.import_key(e.path, QPointer<dialogs::KeyPicker>(form->key_slot().picker()), win);
        } else if constexpr (std::is_same_v<E, cf::event::PasteKey>) {
          s.paste_key(QPointer<dialogs::KeyPicker>(form->key_slot().picker()), win);
        } else if constexpr (std::is_same_v<E, cf::event::Cancel>) {
          s.close_view(form->id(), win);
          s.notify();
        }
      },
      event);
}

}  // namespace

std::vector<cf::ConnectScript> Services::connect_scripts(Shell& shell) {
  // Only triggers that are on: one switched off in the grant never runs on connecting.
  std::vector<cf::ConnectScript> out;
  for (const auto& e : shell.triggers_on()) {
    cf::ConnectScript script{e.manifest.id, e.manifest.name, {}};
    for (const auto& on : e.triggers) {
      if (const auto* c = std::get_if<config::extensions::Connect>(&on.trigger)) {
        script.connect_filters.push_back(c->filter);
      }
    }
    if (!script.connect_filters.empty()) out.push_back(std::move(script));
  }
  return out;
}

void Shell::open_form_with(const std::optional<config::Connection>& existing,
                           const std::optional<config::Connection>& prefill,
                           const std::string& group, WindowId win) {
  const Win* w = find(win);
  if (!w || !w->handle) return;
  const auto& catalogue = store().connections();
  cf::Opener opener;
  opener.editing = existing;
  opener.prefill = prefill;
  opener.new_id = catalogue.next_id();
  opener.group = group;
  opener.groups = catalogue.groups;
  opener.keys = catalogue.keys;
  if (existing) {
    if (auto* broker = services().credentials()) {
      const auto flags = broker->saved_flags(*existing);
      opener.has_password = flags.password;
      opener.has_passphrase = flags.passphrase;
    }
  }
  auto form = cf::ConnectionForm::make(std::move(opener), store());
  form->with_scripts(services().connect_scripts(*this));
  auto weak = this->weak();
  subscriptions().push_back(modals::sub_in<cf::ConnectionForm>(
      w->handle.data(), form,
      [weak, win](const std::shared_ptr<cf::ConnectionForm>& f, const cf::FormEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        form_event(*s, f, e, win);
      }));
  push_view(win, dialogs::modal(form));
}

void Shell::save_as_connection(std::uint64_t id, WindowId win) {
  // Only the run's temporary connections are saved this way.
  if (id < store::Store::kTempBase) return;
  const store::Temp* temp = store().temp(id);
  if (!temp) return;
  const auto method = login_method(id);
  auto saved = quick::saved_from(*temp, method, store().connections().next_id());
  open_form_with(std::nullopt, std::move(saved), "", win);
}

}  // namespace tarnwick::app
