#pragma once

// One connection attempt: its login data, the way to the server, what it reports while it runs
// and where the host-key check leaves a refusal.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/secret_bytes.hpp"
#include "ssh/connection.hpp"
#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

namespace key_source {
struct File {
  fs::path path;
};
struct Text {
  base::SecretBytes text;
};
}  // namespace key_source
using KeySource = std::variant<key_source::File, key_source::Text>;

namespace auth_data {
// With `ask` set the user gives the secret when the login needs it, after the server was
// reached and its host key settled, never before: a server that cannot be reached asks nothing.
struct Key {
  KeySource source;
  std::optional<base::SecretBytes> passphrase;
  bool ask = false;  // ask for the passphrase of an encrypted key given none (or a wrong one)
};
struct Password {
  base::SecretBytes password;
  bool ask = false;  // ask for the password instead of sending `password`
};
struct Auto {
  std::vector<fs::path> keys;
};
}  // namespace auth_data
using Auth = std::variant<auth_data::Key, auth_data::Password, auth_data::Auto>;

enum class ProxyProtocol { Http, Https, Socks5 };

struct Proxy {
  std::string name;
  std::string host;
  std::uint16_t port = 0;
  std::string user;  // empty: no user
  std::optional<base::SecretBytes> password;
  std::optional<std::string> trusted_cert;  // lower-case SHA-256 hex of the DER form
  std::uint64_t id = 0;
  ProxyProtocol protocol = ProxyProtocol::Http;
};

namespace via {
struct Direct {};
struct ViaProxy {
  Proxy proxy;
};
struct Jump {
  Connection connection;
  bool alone = false;
};
}  // namespace via
using Via = std::variant<via::Direct, via::ViaProxy, via::Jump>;

namespace connect_event {
struct Connecting {};
struct HostKey {
  KeyInfo key;
  base::Reply<bool> reply;
};
struct ProxyCert {
  std::string name;
  CertInfo cert;
  base::Reply<bool> reply;
  std::uint64_t id = 0;
};
struct LoggingIn {};
struct Secret {
  SecretRequest request;
};
struct Questions {
  kbd::Questions questions;
};
struct Connected {
  Connection connection;
};
struct Failed {
  CloseReason reason;
};
}  // namespace connect_event
using ConnectEvent =
    std::variant<connect_event::Connecting, connect_event::HostKey, connect_event::ProxyCert,
                 connect_event::LoggingIn, connect_event::Secret, connect_event::Questions,
                 connect_event::Connected, connect_event::Failed>;

class Verdict {
 public:
  void set(CloseReason r) {
    std::lock_guard lock(mu_);
    reason_ = std::move(r);
  }
  std::optional<CloseReason> take() {
    std::lock_guard lock(mu_);
    auto r = std::move(reason_);
    reason_.reset();
    return r;
  }

 private:
  std::mutex mu_;
  std::optional<CloseReason> reason_;
};

// Debug forms with every secret redacted.
std::string debug(const Auth& a);
std::string debug(const Proxy& p);
std::string debug(const Via& v);

// Starts an attempt on the SSH runtime and returns at once. The stream ends with exactly one
// Connected or Failed, unless the receiver is dropped first, which abandons the attempt.
Receiver<ConnectEvent> open_via(Target target, Auth auth, KnownHosts known_hosts, Via via);

}  // namespace tarnwick::ssh
