// What happens once the vault is there (continuations), when the user declines it, the
// every-use lock, and a connection form's secret handed to the broker.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace then = vaults::then;

std::string text(Key k) { return std::string(i18n::t(k)); }

template <class... F>
struct Arms : F... {
  using F::operator()...;
};
template <class... F>
Arms(F...) -> Arms<F...>;

}  // namespace

void Shell::open_setup(vaults::Then then, WindowId win) {
  // The set-up dialog is not in this program yet: the flow goes on as if it were declined,
  // except that a typed secret is still used, only not kept.
  log::debug("vault: set-up asked in window {}; no set-up dialog yet", win);
  if (auto* saving = std::get_if<then::ConnectSaving>(&then)) {
    secret_submitted(std::move(saving->pending), std::move(saving->secret), false, win);
    return;
  }
  vault_refused(std::move(then), false, win);
}

void Shell::open_master(vaults::MasterFor why, WindowId win) {
  // The master prompt is not in this program yet: an unlock asked for a connect turns into
  // typing the secret instead; everything else is dropped.
  log::debug("vault: master password asked in window {}; no master prompt yet", win);
  auto* unlock = std::get_if<vaults::master_for::Unlock>(&why);
  if (!unlock) return;
  if (auto* saving = std::get_if<then::ConnectSaving>(&unlock->then)) {
    secret_submitted(std::move(saving->pending), std::move(saving->secret), false, win);
    return;
  }
  vault_refused(std::move(unlock->then), true, win);
}

void Shell::vault_refused(vaults::Then then, bool type_instead, WindowId win) {
  std::visit(Arms{
                 [&](then::ConnectSaved& t) {
                   if (type_instead)
                     ask_secret(std::move(t.pending), false, std::nullopt, win);
                   else if (t.pending.connection.telnet())
                     without_secret(std::move(t.pending), win);
                   else
                     abandon(std::move(t.pending));
                 },
                 [&](then::ConnectSaving& t) {
                   if (t.pending.connection.telnet())
                     secret_submitted(std::move(t.pending), std::move(t.secret), false, win);
                   else
                     abandon(std::move(t.pending));
                 },
                 [&](then::Begin& t) { abandon(std::move(t.pending)); },
                 // The rest only dropped: their secrets wipe themselves.
                 [](auto&) {},
             },
             then);
}

void Shell::run_then(vaults::Then then, WindowId win) {
  auto* broker = services().credentials();
  std::visit(Arms{
                 [](then::Nothing&) {},
                 [&](then::ConnectSaved& t) { connect_saved(std::move(t.pending), win); },
                 [&](then::ConnectSaving& t) {
                   connect_saving(std::move(t.pending), std::move(t.secret), win);
                 },
                 [&](then::Begin& t) { begin(std::move(t.pending), win); },
                 [&](then::SaveProxySecret& t) {
                   if (broker) broker->save_proxy_secret(t.proxy, t.secret);
                 },
                 [&](then::SaveCredentialSecret& t) {
                   if (broker) broker->save_credential_secret(t.credential, t.secret);
                 },
                 [&](then::CopyToCredential& t) {
                   if (!broker) return;
                   if (auto secret = broker->secret_of(t.secret_id))
                     broker->save_credential_secret(t.credential, *secret);
                 },
                 [&](then::Forget& t) {
                   if (broker) broker->remove(t.secret_id);
                 },
                 [&](then::ImportKeyFile& t) { import_now(std::move(t), win); },
                 [&](then::ImportKeyText& t) { import_now(std::move(t), win); },
             },
             then);
  services().refresh_vault_info(*this);
  lock_if_every_use(win);
}

void Shell::lock_if_every_use(WindowId) {
  auto* broker = services().credentials();
  if (broker && broker->lock_if_every_use(settings().lock_after))
    services().refresh_vault_info(*this);
}

bool Shell::form_saved(const config::Connection& connection,
                       std::optional<session::credentials::FormSecret> secret, bool forget,
                       WindowId) {
  auto* broker = services().credentials();
  if (!broker) return !forget;
  const bool ok = broker->set_form_secret(connection, std::move(secret), forget);
  // A connection that logs in through a login credential keeps no secrets of its own.
  std::optional<std::uint64_t> credential;
  if (const auto* s = connection.ssh(); s && s->auth == config::AuthKind::Credential)
    credential = s->credential;
  if (const auto* t = connection.telnet(); t && t->login == config::TelnetLogin::Credential)
    credential = t->credential;
  const auto own = broker->saved_flags(connection);
  if (credential && (own.password || own.passphrase)) {
    broker->forget_connection(connection.id);
    services().refresh_vault_info(*this);
  } else if (forget) {
    services().refresh_vault_info(*this);
  }
  return ok;
}

void Shell::forget_failed(WindowId win) {
  error(win, text(Key::vault_forget_failed_title), text(Key::vault_forget_failed));
}

}  // namespace tarnwick::app
