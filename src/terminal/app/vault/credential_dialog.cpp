// The login-credential form's flows: opening it (new, on a saved credential, or made from a
// connection's login), saving what it answers into the catalogue and its secret into the vault,
// and serving its key picker's import and paste requests.

#include <fmt/format.h>

#include "terminal/app/shell.hpp"
#include "terminal/app/vault/shown.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

namespace then = vaults::then;
namespace ev = dialogs::credential_form::event;

// What the answer's handler keeps of the start.
struct Opened {
  std::optional<config::Connection> from;  // the saved connection it was made from
  // Called last in saved(), with the id the credential ended up with. May be empty.
  std::function<void(Shell&, std::uint64_t, WindowId)> chosen;
  bool editing = false;
};

// Order matters here: the catalogue first, then old secrets dropped, then the new secret stored,
// so that forgetting cannot remove what was just typed.
void saved(Shell& s, dialogs::CredentialForm& form, const ev::Save& e, const Opened& opened,
           WindowId w) {
  // A refusal returns before anything is written, and the form stays open with its input.
  if (s.refuse_untrusted(w)) return;
  config::Credential c = e.credential;
  // Read before the upsert, which overwrites the old kind.
  std::optional<config::CredentialKind> old_kind;
  if (const auto* before = s.store().connections().credential(c.id)) old_kind = before->kind;
  (void)s.store().change([&](config::Connections& cat) { cat.upsert_credential(c); });
  // A credential added in the file meanwhile may have taken a new one's id.
  c.id = s.store().saved_id("credential", c.id);
  s.close_view(form.id(), w);
  auto* broker = s.services().credentials();
  if (opened.editing && broker) {
    // Secrets are kept per kind. A credential changed from Key to a password kind has its old
    // passphrase removed here, as nothing would look it up under the new kind.
    if (old_kind && *old_kind != c.kind)
      (void)broker->forget_credential_secret(c.id, *old_kind == config::CredentialKind::Key);
    // A failed removal is reported, but the rest of the save still goes ahead.
    if (e.forget && !broker->forget_credential_secret(c.id, c.kind == config::CredentialKind::Key))
      s.forget_failed(w);
    s.services().refresh_vault_info(s);
  }
  // A typed secret wins over the connection's saved one. Without a typed one, the connection's is
  // copied, unless the user asked to forget it.
  if (e.secret) {
    s.store_credential_secret(c, *e.secret, w);
  } else if (opened.from && !e.forget) {
    s.copy_to_credential(opened.from->id, c, w);
  }
  if (opened.chosen) opened.chosen(s, c.id, w);
}

}  // namespace

void Shell::open_credential_dialog(CredentialStart start, WindowId win) {
  const config::Connections& cat = store().connections();
  auto* broker = services().credentials();
  config::Credential credential;
  std::size_t used_by = 0;
  Opened opened;
  opened.chosen = std::move(start.chosen);
  // An id that is no longer in the catalogue gives null, and the form then opens as for a new
  // credential.
  const config::Credential* existing = start.edit ? cat.credential(*start.edit) : nullptr;
  session::credentials::SavedFlags flags;
  if (existing) {
    credential = *existing;
    used_by = cat.credential_users(existing->id).size();
    opened.editing = true;
    if (broker) flags = broker->credential_flags(existing->id);
  } else {
    if (start.from) credential = start.from->credential;
    // Provisional: another credential may take this id while the form is open, so saved() asks the
    // store for the final one.
    credential.id = cat.next_credential_id();
    if (start.from && start.from->connection) {
      if (const auto* c = cat.get(*start.from->connection)) {
        // A copy, because the catalogue can change while the form is open. The flags below are the
        // connection's own, as the new credential has no secrets yet.
        opened.from = *c;
        if (broker) flags = broker->saved_flags(*c);
      }
    }
  }
  auto form = dialogs::CredentialForm::make(std::move(credential), opened.editing, used_by,
                                            flags.password, flags.passphrase, cat.keys);
  if (start.from) form->made_from(start.from->name, std::move(start.from->secret));
  // A QPointer turns null when the picker is destroyed, so a key import or paste that finishes
  // after the form has closed does not reach a dead widget.
  QPointer<dialogs::key_picker::KeyPicker> picker = form->picker();
  subscriptions().push_back(sub_in(
      win, std::weak_ptr<dialogs::CredentialForm>(form), form->events(),
      [opened = std::move(opened), picker](Shell& s, dialogs::CredentialForm& d,
                                           const dialogs::CredentialFormEvent& e, WindowId w) {
        // Events from a form no longer shown in this window are dropped, so a save cannot run
        // again after the form is closed.
        if (!vaults::shown(s, d, w)) return;
        if (const auto* save = std::get_if<ev::Save>(&e)) {
          saved(s, d, *save, opened, w);
        } else if (const auto* import = std::get_if<ev::ImportKey>(&e)) {
          s.import_key(import->path, picker, w);
        } else if (std::holds_alternative<ev::PasteKey>(e)) {
          s.paste_key(picker, w);
        } else {
          s.close_view(d.id(), w);
        }
      }));
  push_view(win, dialogs::modal(form));
}

// Saves at once if the vault is unlocked. Otherwise the secret travels inside the continuation,
// and run_then saves it once the vault has been set up or unlocked.
void Shell::store_credential_secret(config::Credential credential, base::SecretBytes secret,
                                    WindowId win) {
  auto* broker = services().credentials();
  if (!broker) return;
  if (broker->unlocked()) {
    broker->save_credential_secret(credential, secret);
    services().refresh_vault_info(*this);
    return;
  }
  then::SaveCredentialSecret next{std::move(credential), std::move(secret)};
  if (!broker->has_vault())
    open_setup(std::move(next), win);
  else
    open_master(vaults::master_for::Unlock{std::move(next)}, win);
}

void Shell::copy_to_credential(std::uint64_t connection, config::Credential credential,
                               WindowId win) {
  auto* broker = services().credentials();
  if (!broker) return;
  const vault::Vault* v = broker->vault();
  // The new credential's kind picks which of the connection's secrets to copy: connection 7 with a
  // Key credential gives "conn:7:passphrase", any other kind "conn:7:password".
  const char* kind = credential.kind == config::CredentialKind::Key ? "passphrase" : "password";
  std::string id = fmt::format("conn:{}:{}", connection, kind);
  // Checked while the vault may still be locked, so the user is not asked for the master password
  // when there is nothing to copy.
  if (!v || !v->contains(id)) return;
  then::CopyToCredential next{std::move(id), std::move(credential)};
  // Both ways lead to the same continuation, in which run_then reads the secret and saves it under
  // the credential; the connection's own entry is not removed here.
  if (v->is_locked())
    open_master(vaults::master_for::Unlock{std::move(next)}, win);
  else
    run_then(std::move(next), win);
}

}  // namespace tarnwick::app
