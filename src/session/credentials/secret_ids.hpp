#pragma once

// Under which vault entry each saved secret lives, and the binding line stored in front of a
// password or passphrase naming the login it was saved for. Both are kept in users' vaults:
// changing a text here loses every secret saved under the old one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/connection.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"

namespace tarnwick::session::credentials {

// Of a connection as prepared for connecting (`Connections::effective`): "conn:{id}:password",
// "conn:{id}:passphrase", or the "cred:{id}:..." of its login credential.
std::string secret_id(const config::Connection& c);
std::string binding(const config::Connection& c);

// "key-passphrase vault:{key id}" for a key kept in the vault, else "key-passphrase {path}"
// with the path's home expanded (an absent path counts as empty).
std::string key_binding(const std::optional<std::string>& key_id,
                        const std::optional<std::filesystem::path>& key_path);

// What a credential's own secret is saved as; equal to the binding of a connection using it.
std::string credential_secret_id(const config::Credential& c);
std::string credential_binding(const config::Credential& c);

std::string proxy_binding(const config::network::Proxy& p);

struct SecretOwner {
  std::uint64_t id = 0;
  std::string rest;
  bool operator==(const SecretOwner&) const = default;
};
// "conn:{id}:{rest}" and "cred:{id}:{rest}": a decimal id (one leading "+" allowed) that fits
// 64 bits, then a colon.
std::optional<SecretOwner> conn_of_secret(std::string_view id);
std::optional<SecretOwner> credential_of_secret(std::string_view id);

}  // namespace tarnwick::session::credentials
