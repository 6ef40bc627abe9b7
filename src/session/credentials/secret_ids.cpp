/*
 * Builds the texts that tie a saved secret to its owner: the id of its vault entry and the binding
 * line that names the login. Connections and credentials go through the same small helpers, so
 * both sides arrive at identical texts. The ids can also be parsed back to the number of the
 * connection or credential that owns them.
 */
#include "session/credentials/secret_ids.hpp"

#include <charconv>

#include "session/remote/plan.hpp"

namespace tarnwick::session::credentials {

namespace {

// The host as stored, without the brackets of the display form.
std::string at(const config::Connection& c) {
  return c.user + "@" + c.host + ":" + std::to_string(c.port);
}

std::string conn_id(std::uint64_t id, std::string_view name) {
  return "conn:" + std::to_string(id) + ":" + std::string(name);
}
std::string cred_id(std::uint64_t id, std::string_view name) {
  return "cred:" + std::to_string(id) + ":" + std::string(name);
}

std::string cred_password(std::uint64_t id, const std::string& user) {
  return "cred-password " + std::to_string(id) + " " + user;
}

// With the prefix "conn:", "conn:12:password" gives id 12 and rest "password". The rest may be
// empty or hold further colons.
std::optional<SecretOwner> owner_of(std::string_view id, std::string_view prefix) {
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  auto colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto digits = id.substr(0, colon);
  // from_chars does not take a leading plus, so one is removed first; a plus alone then leaves no
  // digits and is refused.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // A number beyond 64 bits sets ec, and "12x" stops before the end; both are refused.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return SecretOwner{n, std::string(id.substr(colon + 1))};
}

}  // namespace

std::string secret_id(const config::Connection& c) {
  if (const auto* s = c.ssh()) {
    const char* name = s->auth == config::AuthKind::Key ? "passphrase" : "password";
    return s->credential ? cred_id(*s->credential, name) : conn_id(c.id, name);
  }
  // Telnet without a credential and serial connections use the connection's own password entry.
  if (const auto* t = c.telnet(); t && t->credential) return cred_id(*t->credential, "password");
  return conn_id(c.id, "password");
}

std::string binding(const config::Connection& c) {
  if (const auto* s = c.ssh()) {
    // A passphrase belongs to the key, not to the server, so a change of user, host or port keeps
    // it readable.
    if (s->auth == config::AuthKind::Key) return key_binding(s->key_id, s->key_path);
    // A credential's password is bound to the credential and user without the host, so that
    // connections to different servers can share it.
    if (s->credential &&
        (s->auth == config::AuthKind::Password || s->auth == config::AuthKind::Auto))
      return cred_password(*s->credential, c.user);
    return "ssh-password " + at(c);
  }
  if (const auto* t = c.telnet()) {
    if (t->credential) return cred_password(*t->credential, c.user);
    return "telnet-password " + at(c);
  }
  // A connection that is neither SSH nor telnet must be serial here, as the pointer is used
  // unchecked.
  return "serial " + c.serial()->device;
}

std::string key_binding(const std::optional<std::string>& key_id,
                        const std::optional<std::filesystem::path>& key_path) {
  // The vault key wins when both an id and a path are given.
  if (key_id) return "key-passphrase vault:" + *key_id;
  return "key-passphrase " + (key_path ? plan::expand_home(*key_path).string() : std::string());
}

std::string credential_secret_id(const config::Credential& c) {
  return cred_id(c.id, c.kind == config::CredentialKind::Key ? "passphrase" : "password");
}

std::string credential_binding(const config::Credential& c) {
  if (c.kind == config::CredentialKind::Key) return key_binding(c.key_id, c.key_path);
  return cred_password(c.id, c.user);
}

std::string proxy_binding(const config::network::Proxy& p) {
  return "proxy " + p.user + "@" + p.host + ":" + std::to_string(p.port);
}

std::optional<SecretOwner> conn_of_secret(std::string_view id) { return owner_of(id, "conn:"); }
std::optional<SecretOwner> credential_of_secret(std::string_view id) {
  return owner_of(id, "cred:");
}

}  // namespace tarnwick::session::credentials
