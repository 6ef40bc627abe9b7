// What the Vault page of the settings asks for, and the removal of a key kept in the vault.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/error_text.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

namespace va = model::vault_action;
namespace mf = vaults::master_for;

}  // namespace

void Shell::vault_action(const model::VaultAction& action, WindowId win) {
  // A job holds the vault: the page's buttons have nothing to act on until it comes back.
  if (services().vault_presence() == VaultPresence::Lent) return;
  auto* broker = services().credentials();
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, va::SetUp>) {
          if (broker && services().vault_presence() == VaultPresence::None)
            open_setup(vaults::then::Nothing{}, win);
        } else if constexpr (std::is_same_v<A, va::Unlock>) {
          open_master(mf::Unlock{vaults::then::Nothing{}}, win);
        } else if constexpr (std::is_same_v<A, va::Lock>) {
          if (broker && broker->lock()) {
            log::info("vault locked");
            services().refresh_vault_info(*this);
          }
        } else if constexpr (std::is_same_v<A, va::ChangeMasterPassword>) {
          open_change_password(win);
        } else if constexpr (std::is_same_v<A, va::DeviceKeyOn>) {
          open_master(mf::DeviceKeyOn{}, win);
        } else if constexpr (std::is_same_v<A, va::DeviceKeyOff>) {
          open_master(mf::DeviceKeyOff{}, win);
        } else if constexpr (std::is_same_v<A, va::ShowRecovery>) {
          open_master(mf::RecoveryCode{}, win);
        } else if constexpr (std::is_same_v<A, va::Forget>) {
          vaults::then::Forget forget{a.secret_id};
          if (broker && broker->unlocked())
            run_then(std::move(forget), win);
          else
            open_master(mf::Unlock{std::move(forget)}, win);
        } else if constexpr (std::is_same_v<A, va::RemoveKey>) {
          remove_key(a.key_id, win);
        } else if constexpr (std::is_same_v<A, va::Clear>) {
          if (!broker) return;
          if (auto r = broker->clear(); !r) {
            // Said, not only logged: the user asked to start over and must know the old vault
            // is still there.
            error(win, std::string(i18n::t(i18n::Key::vault_clear)), vaults::error_text(r.error()));
          }
          services().refresh_vault_info(*this);
        }
      },
      action);
}

}  // namespace tarnwick::app
