/*
 * Runs the server's half of a SOCKS5 negotiation on a connected TCP socket and yields the host and
 * port the client asked for. handshake answers the method offer itself and sends the refusal for
 * an unsupported command or address type, but on success it leaves the request unanswered. The
 * caller therefore owes the client one reply call with the outcome before any payload flows. Reads
 * take exact byte counts, so data following the request stays in the socket.
 */
#pragma once

// The server side of a SOCKS5 greeting and CONNECT request (no authentication), for dynamic
// forwards. The request is read and checked in full before anything is opened for it.

#include <array>
#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "base/utf8.hpp"
#include "ssh/detail/runtime.hpp"

namespace tarnwick::ssh::detail::socks {

using asio::ip::tcp;

struct Target {
  std::string host;
  std::uint16_t port = 0;
};

inline constexpr std::uint8_t kSucceeded = 0;
inline constexpr std::uint8_t kRefused = 5;
inline constexpr std::uint8_t kCommandNotSupported = 7;
inline constexpr std::uint8_t kAddressTypeNotSupported = 8;

// Every reply: version, code, reserved, IPv4 0.0.0.0, port 0.
inline Task<bool> reply(tcp::socket& s, std::uint8_t code) {
  std::array<std::uint8_t, 10> r{5, code, 0, 1, 0, 0, 0, 0, 0, 0};
  std::error_code ec;
  co_await asio::async_write(s, asio::buffer(r), asio::redirect_error(asio::use_awaitable, ec));
  co_return !ec;
}

inline Task<base::Result<Target, std::string>> handshake(tcp::socket& s) {
  using R = base::Result<Target, std::string>;
  // Shared with read, so a failed read leaves its reason here for the error text; send keeps its
  // own code and cannot overwrite it.
  std::error_code ec;
  auto read = [&](void* p, std::size_t n) -> Task<bool> {
    co_await asio::async_read(s, asio::buffer(p, n), asio::redirect_error(asio::use_awaitable, ec));
    co_return !ec;
  };
  // Taken by value so the bytes live in the coroutine's frame until the write completes.
  auto send = [&](std::array<std::uint8_t, 2> bytes) -> Task<void> {
    std::error_code ignored;
    co_await asio::async_write(s, asio::buffer(bytes),
                               asio::redirect_error(asio::use_awaitable, ignored));
  };
  std::array<std::uint8_t, 4> head{};
  if (!co_await read(head.data(), 2)) co_return R(base::err(ec.message()));
  if (head[0] != 5) co_return R(base::err(std::string("socks: not SOCKS5")));
  // The count is a single byte, so 255 entries hold the longest list; a count of 0 leaves plain
  // false and is refused.
  std::array<std::uint8_t, 255> methods{};
  if (!co_await read(methods.data(), head[1])) co_return R(base::err(ec.message()));
  bool plain = false;
  for (std::size_t i = 0; i < head[1]; ++i) plain = plain || methods[i] == 0;
  if (!plain) {
    co_await send({5, 0xFF});
    co_return R(base::err(std::string("socks: needs a login")));
  }
  co_await send({5, 0});
  // Reuses head: now version, command, reserved byte (not checked) and address type.
  if (!co_await read(head.data(), 4)) co_return R(base::err(ec.message()));
  if (head[0] != 5) co_return R(base::err(std::string("socks: bad request")));
  if (head[1] != 1) {
    co_await reply(s, kCommandNotSupported);
    co_return R(base::err(std::string("socks: only CONNECT")));
  }
  Target t;
  if (head[3] == 1) {
    std::array<std::uint8_t, 4> a{};
    if (!co_await read(a.data(), a.size())) co_return R(base::err(ec.message()));
    t.host = asio::ip::make_address_v4(a).to_string();
  } else if (head[3] == 3) {
    std::uint8_t len = 0;
    if (!co_await read(&len, 1)) co_return R(base::err(ec.message()));
    std::string name(len, '\0');
    if (!co_await read(name.data(), len)) co_return R(base::err(ec.message()));
    // The name is not resolved here; it goes to the caller as text.
    if (!base::valid_utf8(name)) co_return R(base::err(std::string("socks: bad name")));
    t.host = std::move(name);
  } else if (head[3] == 4) {
    std::array<std::uint8_t, 16> a{};
    if (!co_await read(a.data(), a.size())) co_return R(base::err(ec.message()));
    t.host = asio::ip::make_address_v6(a).to_string();
  } else {
    co_await reply(s, kAddressTypeNotSupported);
    co_return R(base::err(std::string("socks: address type")));
  }
  std::array<std::uint8_t, 2> port{};
  if (!co_await read(port.data(), 2)) co_return R(base::err(ec.message()));
  // High byte first: 0x1F, 0x90 gives 0x1F90, port 8080.
  t.port = static_cast<std::uint16_t>(port[0] << 8 | port[1]);
  co_return R(std::move(t));
}

}  // namespace tarnwick::ssh::detail::socks
