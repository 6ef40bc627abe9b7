// The vault summary of the settings' Vault page, rebuilt and handed out after every change.

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "session/credentials/secret_ids.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace ids = session::credentials;

std::string kind_of(const std::string& rest) {
  return std::string(
      i18n::t(rest == "password" ? Key::vault_kind_password : Key::vault_kind_passphrase));
}

model::SavedSecret saved_secret(const std::string& id, const config::Connections& catalogue) {
  if (auto owner = ids::conn_of_secret(id)) {
    if (const auto* c = catalogue.get(owner->id))
      return {id, c->name, fmt::format("{} · {}@{}", kind_of(owner->rest), c->user, c->host)};
  } else if (auto cred = ids::credential_of_secret(id)) {
    if (const auto* c = catalogue.credential(cred->id)) {
      const std::string users = std::to_string(catalogue.credential_users(c->id).size());
      return {id, i18n::tf(Key::vault_cred_name, {{"name", c->name}}),
              fmt::format("{} · {} · {}", kind_of(cred->rest), c->user,
                          i18n::tf(Key::cred_used_n, {{"n", users}}))};
    }
  }
  return {id, id, std::string(i18n::t(Key::vault_kind_orphan))};
}

}  // namespace

model::VaultInfo Shell::vault_info() {
  model::VaultInfo info;
  auto* broker = services().credentials();
  if (!broker) return info;
  if (broker->lent()) {
    info.exists = true;
    return info;
  }
  const vault::Vault* v = broker->vault();
  if (!v) return info;
  const config::Connections& catalogue = store().connections();
  for (const auto& id : broker->saved_ids()) info.saved.push_back(saved_secret(id, catalogue));
  for (const auto& k : catalogue.keys) info.keys.push_back({k, catalogue.key_users(k.id)});
  info.exists = true;
  info.unlocked = !v->is_locked();
  info.device_key = v->device_key_on();
  return info;
}

void Shell::refresh_vault_info() {
  vault_info_events_.send(vault_info());
  notify();
}

}  // namespace tarnwick::app
