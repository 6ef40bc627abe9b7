#pragma once

// The pieces of the proxy clients that carry rules of their own.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/secret_bytes.hpp"
#include "ssh/attempt.hpp"

namespace tarnwick::ssh::proxy {

// The CONNECT request for host:port, with Basic credentials when the proxy names a user.
base::SecretBytes http_connect_request(std::string_view host, std::uint16_t port, const Proxy& p);

// Lower-case hex SHA-256 of the bytes, no separators.
std::string sha256_hex(std::string_view bytes);

// The description of a DER certificate shown to the user; only sha256 when it does not parse.
CertInfo cert_info(std::string_view der);

}  // namespace tarnwick::ssh::proxy
