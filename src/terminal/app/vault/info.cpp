// The vault summary of the settings' Vault page, rebuilt and handed out after every change.

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "session/credentials/secret_ids.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/settings/nav.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace ids = session::credentials;

// Only the exact rest "password" reads as a password; whatever else an id carries is labelled a
// passphrase.
std::string kind_of(const std::string& rest) {
  return std::string(
      i18n::t(rest == "password" ? Key::vault_kind_password : Key::vault_kind_passphrase));
}

// Builds one row of the saved-secret list by asking whose id it is, a connection's first and a
// credential's second. A connection secret with rest "password", user "ann" and host "box" gets
// the detail "<password label> · ann@box".
model::SavedSecret saved_secret(const std::string& id, const config::Connections& catalogue) {
  if (auto owner = ids::conn_of_secret(id)) {
    if (const auto* c = catalogue.get(owner->id))
      return {id, c->name, fmt::format("{} · {}@{}", kind_of(owner->rest), c->user, c->host)};
  } else if (auto cred = ids::credential_of_secret(id)) {
    if (const auto* c = catalogue.credential(cred->id)) {
      // Counts what the credential lookup returns, so the row says how widely this login is
      // shared; an unused one shows 0.
      const std::string users = std::to_string(catalogue.credential_users(c->id).size());
      return {id, i18n::tf(Key::vault_cred_name, {{"name", c->name}}),
              fmt::format("{} · {} · {}", kind_of(cred->rest), c->user,
                          i18n::tf(Key::cred_used_n, {{"n", users}}))};
    }
  }
  // Reached when the id fits neither form, and also when it does but its owner has left the
  // catalogue. The raw id then serves as the name, so the entry stays visible.
  return {id, id, std::string(i18n::t(Key::vault_kind_orphan))};
}

std::optional<std::string> vault_problem_text(const ids::OpenProblem& p) {
  using Kind = ids::OpenProblem::Kind;
  const std::string path = p.path.string();
  switch (p.kind) {
    case Kind::Damaged:
      // With the damaged file moved aside the path is enough; one left in place also needs the
      // error that came with it.
      if (p.moved) return i18n::tf(Key::vault_damaged, {{"path", path}});
      return i18n::tf(Key::vault_damaged_left,
                      {{"path", path}, {"error", model::error_code_text(p.code)}});
    case Kind::Newer:
      return i18n::tf(Key::vault_newer, {{"path", path}, {"version", std::to_string(p.version)}});
    case Kind::Unreadable:
      return i18n::tf(Key::vault_unreadable,
                      {{"path", path}, {"error", model::error_code_text(p.code)}});
  }
  // A kind without a case gives no text, and `vault_info` then reports no problem.
  return std::nullopt;
}

}  // namespace

// Takes a fresh snapshot on each call. The early returns leave the remaining fields at their
// defaults, so a reader must expect empty lists.
model::VaultInfo Shell::vault_info() {
  model::VaultInfo info;
  auto* broker = services().credentials();
  if (!broker) return info;
  // Asked before `vault()`, because a vault lent to a job would otherwise look like none at all.
  // Only its existence is reported meanwhile.
  if (broker->lent()) {
    info.exists = true;
    return info;
  }
  const vault::Vault* v = broker->vault();
  if (!v) {
    if (const auto& problem = broker->open_problem()) {
      info.problem = vault_problem_text(*problem);
      // Only a file moved aside leaves the place free for a new vault.
      info.may_set_up = problem->moved;
    }
    return info;
  }
  const config::Connections& catalogue = store().connections();
  for (const auto& id : broker->saved_ids()) info.saved.push_back(saved_secret(id, catalogue));
  for (const auto& k : catalogue.keys) info.keys.push_back({k, catalogue.key_users(k.id)});
  info.exists = true;
  info.unlocked = !v->is_locked();
  info.device_key = v->device_key_on();
  return info;
}

void Shell::tell_vault_problem() {
  const auto info = vault_info();
  if (!info.problem) return;
  toast::Notice n;
  n.icon = "lock";
  n.title = std::string(i18n::t(Key::vault_problem_title));
  n.body = *info.problem;
  n.warning = true;
  n.window = front_window();
  n.action = toast::Action{
      std::string(i18n::t(Key::settings_problems_show)),
      std::make_shared<std::function<void(std::uint64_t)>>([weak = weak()](std::uint64_t window) {
        if (auto s = weak.lock())
          s->flows().open_settings(*s, window, static_cast<int>(settings::Page::VaultPage));
      })};
  toast::show(std::move(n));
}

void Shell::refresh_vault_info() {
  vault_info_events_.send(vault_info());
  notify();
}

}  // namespace tarnwick::app
