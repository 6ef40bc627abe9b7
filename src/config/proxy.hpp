#pragma once

// A saved HTTP, HTTPS or SOCKS5 proxy. Its password lives in the vault.

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick::config::network {

enum class ProxyKind : uint8_t { Http, Https, Socks5 };

struct Proxy {
  uint64_t id = 0;
  std::string name;
  ProxyKind kind = ProxyKind::Http;
  std::string host;
  uint16_t port = 0;
  std::string user;
  // SHA-256 of a certificate the user chose to trust, 64 lower-case hex digits.
  std::optional<std::string> trusted_cert;

  static std::string secret_key(uint64_t id) { return "proxy:" + std::to_string(id); }

  bool operator==(const Proxy&) const = default;
};

}  // namespace tarnwick::config::network
