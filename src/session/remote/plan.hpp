#pragma once

// A saved connection turned into what the SSH layer needs: the endpoint, the login data, the
// keys tried automatically, the proxy and the chain of hops in front of the server, with the
// way text by which a pooled connection is matched.
//
// Plain computation for any thread. The only outside reads are HOME and whether the default
// key files exist, both read afresh at every call, so a key made after start is found.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "config/connections.hpp"
#include "config/ssh_config.hpp"
#include "session/remote/route.hpp"
#include "ssh/attempt.hpp"

namespace tarnwick::session::plan {

namespace fs = std::filesystem;

ssh::Target target_of(const config::Connection& c);

// "~" as the first component becomes HOME; "~user/...", a tilde elsewhere, or any path while
// HOME is unset comes back as it is.
fs::path expand_home(const fs::path& path);

// The key text from the vault when given, else the connection's key file (the empty path when
// it has none: loading the key then names the problem).
ssh::KeySource key_source(const config::Connection& c, const base::SecretBytes* key_text);

// The connection's identity files, then id_ed25519, id_ecdsa and id_rsa of ~/.ssh when they
// are regular files not listed already.
std::vector<fs::path> auto_keys(const config::Connection& c);
// The same for a typed jump host, from the identity files the client configuration gives it.
std::vector<fs::path> hop_keys(std::string_view host, const config::SshConfig& config);

// `secret` is the password or passphrase obtained for the login; one the login kind does not
// use is wiped here.
ssh::Auth auth_for(const config::Connection& c, const base::SecretBytes* key_text,
                   std::optional<base::SecretBytes> secret);
// The same login with its password or passphrase left for the user to give when the server
// asks for it (SSH password and key logins); other kinds as `auth_for` without a secret.
ssh::Auth asking_auth_for(const config::Connection& c, const base::SecretBytes* key_text);

ssh::Proxy proxy_of(const config::network::Proxy& p, std::optional<base::SecretBytes> password);

// The way of the connection's route as it stands in the catalogue; none when the route cannot
// be resolved.
std::optional<std::string> way_of(const config::Connections& catalogue,
                                  const config::Connection& c);

// The login prepared for a saved jump host that was not live.
struct HopLogin {
  std::uint64_t hop = 0;
  ssh::Auth auth;
  std::uint64_t attempt = 0;
};

// The chain in front of the final server of `route` (its last hop). A saved hop takes the first
// login of `logins` recorded for its id (removed from the list) and without one may only be
// reused from the pool. A hop or proxy deleted since the route was resolved fails with the
// route error instead of leaving it out: the server would be reached by another road.
base::Result<Upstream, config::network::RouteError> upstream(
    const config::Connections& catalogue, const config::network::Route& route,
    std::optional<base::SecretBytes> proxy_password, std::string_view default_user,
    std::vector<HopLogin>& logins, const config::SshConfig& config);

}  // namespace tarnwick::session::plan
