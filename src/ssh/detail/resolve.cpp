#include "ssh/detail/resolve.hpp"

#include <netdb.h>

#include <cstring>

namespace tarnwick::ssh::detail {

Resolved resolve_blocking(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  const std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
  if (rc != 0) {
    std::error_code ec = rc == EAI_NONAME  ? asio::error::host_not_found
                         : rc == EAI_AGAIN ? asio::error::host_not_found_try_again
                                           : asio::error::no_recovery;
    return {{}, ec};
  }
  Resolved out;
  for (auto* a = res; a; a = a->ai_next) {
    if (a->ai_family == AF_INET)
      out.endpoints.emplace_back(asio::ip::make_address_v4(ntohl(
                                     reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr)),
                                 port);
    else if (a->ai_family == AF_INET6) {
      asio::ip::address_v6::bytes_type b;
      std::memcpy(b.data(), &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, 16);
      out.endpoints.emplace_back(
          asio::ip::address_v6(b, reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_scope_id),
          port);
    }
  }
  ::freeaddrinfo(res);
  return out;
}

}  // namespace tarnwick::ssh::detail
