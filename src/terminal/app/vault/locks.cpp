// The vault's presence and locks as the program's services answer them.

#include "base/log.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/session_lock.hpp"

namespace tarnwick::app {

bool LocalServices::credentials_tick(config::settings::LockAfter lock_after) {
  return credentials_ && credentials_->tick(lock_after);
}

// None comes first, so Lent and Held both imply that a vault exists. Callers that need to start a
// job want Held, since a lent vault cannot be lent again.
VaultPresence LocalServices::vault_presence() const {
  if (!credentials_ || !credentials_->has_vault()) return VaultPresence::None;
  return credentials_->lent() ? VaultPresence::Lent : VaultPresence::Held;
}

bool LocalServices::vault_unlocked() const { return credentials_ && credentials_->unlocked(); }

// Locks and passes on the broker's answer, without the log line and summary refresh that
// `toggle_lock` adds.
bool LocalServices::lock_vault() { return credentials_ && credentials_->lock(); }

void LocalServices::toggle_lock(Shell& shell, WindowId win) {
  // Lent to a job or missing: the button has nothing to act on.
  if (vault_presence() != VaultPresence::Held) return;
  if (!credentials_->unlocked()) {
    // Nothing is to follow this unlock, so the prompt carries an empty continuation.
    shell.open_master(vaults::master_for::Unlock{vaults::then::Nothing{}}, win);
    return;
  }
  // A lock that changed nothing returns false and leaves the summary as it was.
  if (credentials_->lock()) {
    log::info("vault locked");
    refresh_vault_info(shell);
  }
}

namespace {

// Replacing the slot destroys an earlier watch together with its signal connections. The callback
// refers to `services` and `broker` directly, so both must outlive the watch; the shell is held
// weakly.
void hook_watch(LocalServices& services, std::optional<session::Credentials>& broker, Shell& shell,
                std::unique_ptr<QObject>& slot, QDBusConnection system, QDBusConnection session) {
  auto weak = shell.weak();
  slot.reset(new vaults::SessionLockWatch(std::move(system), std::move(session),
                                          [&services, &broker, weak] {
                                            auto s = weak.lock();
                                            // The broker is looked at on each lock, so it may be
                                            // set or dropped after the watch was made.
                                            if (!s || !broker) return;
                                            // Lent to a job: the broker locks it when the job gives
                                            // it back, and says so.
                                            if (broker->lock_for_screen()) {
                                              log::info("vault locked");
                                              services.refresh_vault_info(*s);
                                            }
                                          }));
}

}  // namespace

void LocalServices::watch_session_lock(Shell& shell) {
  hook_watch(*this, credentials_, shell, session_watch_, QDBusConnection::systemBus(),
             QDBusConnection::sessionBus());
}

void LocalServices::watch_session_lock(Shell& shell, const QString& system_bus,
                                       const QString& session_bus) {
  // Qt tells bus connections apart by name, so the two addresses need two different names.
  hook_watch(*this, credentials_, shell, session_watch_,
             QDBusConnection::connectToBus(system_bus, QStringLiteral("tarnwick-system")),
             QDBusConnection::connectToBus(session_bus, QStringLiteral("tarnwick-session")));
}

}  // namespace tarnwick::app
