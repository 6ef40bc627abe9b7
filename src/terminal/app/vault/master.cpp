// The master prompt: unlocking the vault for what a flow wants to do next, and confirming the
// master password before the device key is turned on or off or the recovery code shown again.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/vault/error_text.hpp"
#include "terminal/app/vault/job.hpp"
#include "terminal/app/vault/steps.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace then = vaults::then;
namespace mf = vaults::master_for;
using dialogs::MasterPrompt;
using MasterResult = base::Result<std::optional<vault::RecoveryCode>, vault::Error>;

std::string text(Key k) { return std::string(i18n::t(k)); }

// The prompt's reason as the job needs it, read without taking the continuation out.
enum class Why { Unlock, DeviceKeyOn, DeviceKeyOff, RecoveryCode };
// Looks at the type alone, so the variant in the cell stays whole for `master_done` to take later.
// Whatever is not one of the three confirmations counts as an unlock.
Why why_of(const vaults::MasterFor& m) {
  if (std::holds_alternative<mf::DeviceKeyOn>(m)) return Why::DeviceKeyOn;
  if (std::holds_alternative<mf::DeviceKeyOff>(m)) return Why::DeviceKeyOff;
  if (std::holds_alternative<mf::RecoveryCode>(m)) return Why::RecoveryCode;
  return Why::Unlock;
}

struct PromptTexts {
  std::string title, subtitle, ok;
  bool type_instead = false;
};

// Why the vault is wanted, as the unlock prompt says it.
PromptTexts unlock_texts(const vaults::Then& t) {
  // These general texts stay for a continuation that none of the branches names, such as the empty
  // one from the lock button.
  PromptTexts out{text(Key::vault_unlock_title), text(Key::vault_unlock_sub),
                  text(Key::vault_unlock), false};
  auto named = [](Key k, const connect::Pending& p) {
    return i18n::tf(k, {{"name", p.connection.name}});
  };
  if (const auto* s = std::get_if<then::ConnectSaved>(&t)) {
    out.subtitle = named(Key::vault_unlock_for_connect, s->pending);
    // Only the two password flows for connecting offer typing the password by hand, which ends up
    // as `vault_refused` with `type_instead` set.
    out.type_instead = true;
  } else if (const auto* a = std::get_if<then::AutoPassword>(&t)) {
    out.subtitle = i18n::tf(Key::vault_unlock_for_connect, {{"name", a->ask.connection.name}});
    out.type_instead = true;
  } else if (const auto* b = std::get_if<then::Begin>(&t)) {
    // The connection is named here too, but a key has no typed substitute, so `type_instead` stays
    // false.
    out.subtitle = named(Key::vault_unlock_for_key, b->pending);
  } else if (std::holds_alternative<then::ConnectSaving>(t) ||
             std::holds_alternative<then::AutoRemember>(t) ||
             std::holds_alternative<then::ProxyPassword>(t)) {
    out.subtitle = text(Key::vault_unlock_for_save);
  } else if (std::holds_alternative<then::SaveProxySecret>(t) ||
             std::holds_alternative<then::SaveCredentialSecret>(t) ||
             std::holds_alternative<then::CopyToCredential>(t)) {
    out.subtitle = text(Key::vault_unlock_for_store);
  } else if (std::holds_alternative<then::ImportKeyFile>(t) ||
             std::holds_alternative<then::ImportKeyText>(t)) {
    out.subtitle = text(Key::vault_unlock_for_import);
  }
  return out;
}

PromptTexts texts_for(const vaults::MasterFor& why) {
  // An unlock words itself after its continuation; the confirmations differ only in title and
  // share the rest.
  if (const auto* u = std::get_if<mf::Unlock>(&why)) return unlock_texts(u->then);
  const Key title = std::holds_alternative<mf::DeviceKeyOn>(why) ? Key::vault_device_enable_title
                    : std::holds_alternative<mf::DeviceKeyOff>(why)
                        ? Key::vault_device_disable_title
                        : Key::vault_recovery_title;
  return {text(title), text(Key::vault_confirm_sub), text(Key::vault_confirm), false};
}

// The job on the lent vault: unlock (with the recovery code when one was typed, which also
// puts the device key back on this computer), then the device-key step the prompt was for.
MasterResult master_body(vault::Vault& v, Why why, const base::SecretBytes& password,
                         const std::optional<base::SecretBytes>& recovery) {
  // A typed recovery code takes this path whatever the lock state. Without one, an already
  // unlocked vault skips the unlock, and the confirmation steps below are handed the password
  // themselves.
  if (recovery) {
    if (auto r = v.unlock_with_recovery(password.view(), recovery->view()); !r)
      return base::err(r.error());
  } else if (v.is_locked()) {
    if (auto r = v.unlock(password.view()); !r) return base::err(r.error());
  }
  switch (why) {
    case Why::DeviceKeyOn: {
      auto code = v.enable_device_key(password.view());
      if (!code) return base::err(code.error());
      // A filled optional means there is a code to show. Turning the device key off and a plain
      // unlock succeed with an empty one, which `master_done` must not mistake for a failure.
      return std::optional<vault::RecoveryCode>(std::move(code).value());
    }
    case Why::DeviceKeyOff:
      if (auto r = v.disable_device_key(password.view()); !r) return base::err(r.error());
      return std::optional<vault::RecoveryCode>();
    case Why::RecoveryCode: return v.recovery_code(password.view());
    case Why::Unlock: break;
  }
  return std::optional<vault::RecoveryCode>();
}

// Runs on the UI thread after `vault_work` has called the step that gives the vault back, so the
// broker's answers here are about the returned vault. It is skipped when the window has closed.
void master_done(Shell& s, const std::shared_ptr<MasterPrompt>& d, const vaults::MasterCell& cell,
                 Why why, MasterResult result, WindowId win) {
  auto* broker = s.services().credentials();
  // Done before the result is examined, so a failed confirmation on a vault that was already
  // unlocked touches the broker as well.
  if (broker && broker->unlocked()) broker->touch();
  if (!result) {
    // Both failures leave the prompt open and the cell full, so another submit still finds its
    // continuation. A missing device key asks for the recovery code instead of showing an error.
    if (result.error().kind == vault::Error::DeviceKeyMissing)
      d->need_recovery();
    else
      d->set_error(vaults::error_text(result.error()));
    return;
  }
  // Left until the job has succeeded. The broker gets the store's own lookups for connections,
  // credentials and keys, and judges by them which entries still have an owner.
  if (broker) {
    s.store().prune_vault([broker](const store::VaultLookups& l) {
      broker->prune(session::credentials::Exists{l.connection, l.credential, l.key});
    });
  }
  std::optional<vault::RecoveryCode> code = std::move(result).value();
  // A new recovery code is shown whatever became of the prompt: the old code no longer works.
  const bool shown = vaults::take_off(s, *d, win);
  // The continuation is taken only if the prompt was still there to remove; otherwise the flow
  // that wanted the vault does not go on.
  auto taken = shown ? vaults::take(cell) : std::nullopt;
  // `master_body` returns a code only for DeviceKeyOn and RecoveryCode, so returning here drops no
  // unlock continuation. The second argument is true only when an existing code is shown again.
  if (code) {
    s.show_recovery(base::SecretBytes(code->text()), why == Why::RecoveryCode, then::Nothing{},
                    win);
    return;
  }
  if (taken) {
    if (auto* u = std::get_if<mf::Unlock>(&*taken)) s.run_then(std::move(u->then), win);
  }
}

// Handles submit and dismissal. A submit goes through `vault_job` to `master_done`; anything else
// ends the flow through `vault_refused`.
void on_master_event(Shell& s, const std::shared_ptr<MasterPrompt>& d,
                     const vaults::MasterCell& cell, const dialogs::MasterEvent& e, WindowId win) {
  // An empty cell means the flow has already been carried on or refused, so a late event must not
  // act a second time.
  if (!*cell || !vaults::on_top(s, *d, win)) return;
  if (const auto* submit = std::get_if<dialogs::vaults::master_event::Submit>(&e)) {
    // `vault_job` returns without calling back when it cannot borrow the vault. Checking for Held
    // before `set_busy` keeps the prompt from staying busy for a job that never started.
    if (d->busy() || s.services().vault_presence() != VaultPresence::Held) return;
    const Why why = why_of(**cell);
    d->set_busy(true);
    s.vault_job<MasterResult>(
        [why, password = submit->password, recovery = submit->recovery](vault::Vault& v) {
          return master_body(v, why, password, recovery);
        },
        [d, cell, why](Shell& sh, MasterResult r, WindowId w) {
          master_done(sh, d, cell, why, std::move(r), w);
        },
        win,
        [why](Shell& sh, MasterResult& r) {
          // The window went while a new code was made: the code must reach the user anyway,
          // since the old one no longer works.
          auto other = sh.front_window();
          // Showing the recovery code again changes nothing in the vault, so that result can go
          // with its window.
          if (why != Why::DeviceKeyOn) return;
          if (r && *r && other)
            sh.show_recovery(base::SecretBytes((*r)->text()), false, {}, *other);
        });
    return;
  }
  // While the job runs the prompt cannot be dismissed, since its outcome still decides what
  // happens to the continuation.
  if (d->busy()) return;
  s.pop(win);
  auto taken = vaults::take(cell);
  if (!taken) return;
  // Only an unlock has a waiting flow to tell; a dismissed confirmation simply closes.
  if (auto* u = std::get_if<mf::Unlock>(&*taken)) {
    const bool type_instead = std::holds_alternative<dialogs::vaults::master_event::TypeInstead>(e);
    s.vault_refused(std::move(u->then), type_instead, win);
  }
}

}  // namespace

void Shell::open_master(vaults::MasterFor why, WindowId win) {
  // Read first, because `why` is moved into the cell two lines below.
  const PromptTexts texts = texts_for(why);
  auto d = MasterPrompt::make(texts.title, texts.subtitle, texts.ok, texts.type_instead);
  // The cell is shared by the event handler and the job's callback, and whichever takes the
  // continuation first leaves it empty for the other.
  auto cell = std::make_shared<std::optional<vaults::MasterFor>>(std::move(why));
  subscriptions().push_back(
      sub_in(win, std::weak_ptr<MasterPrompt>(d), d->events(),
             [cell, weak = std::weak_ptr<MasterPrompt>(d)](
                 Shell& s, MasterPrompt&, const dialogs::MasterEvent& e, WindowId w) {
               // The subscription keeps only a weak pointer, so it does not hold the prompt open
               // by itself. The strong one made here goes into the job and keeps the prompt alive
               // until the result is in.
               if (auto held = weak.lock()) on_master_event(s, held, cell, e, w);
             }));
  push_view(win, dialogs::modal(d));
}

}  // namespace tarnwick::app
