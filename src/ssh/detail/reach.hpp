#pragma once

// Reaching the server's byte stream: directly, through an HTTP, HTTPS or SOCKS5 proxy, or
// over a channel of the previous hop.

#include <functional>
#include <string>
#include <variant>

#include "ssh/attempt.hpp"
#include "ssh/detail/io.hpp"

namespace tarnwick::ssh::detail {

struct NeedsCert {
  CertInfo cert;
};
using Reached = std::variant<IoPtr, CloseReason, NeedsCert>;

Task<Reached> reach(const std::string& host, std::uint16_t port, const Via& via);

using CertQuestion =
    std::function<void(std::uint64_t id, std::string name, CertInfo cert, base::Reply<bool>)>;
// Whether anybody still waits for what the attempt asks.
using Listening = std::function<bool()>;

// One try within `limit`; a certificate the user accepts leads to exactly one new try.
Task<base::Result<IoPtr, CloseReason>> reach_target(const std::string& host, std::uint16_t port,
                                                    Via& via, std::chrono::seconds limit,
                                                    const CertQuestion& ask,
                                                    const Listening& listening);

// The user's answer, or none once nobody listens: a question stays open on screen after its tab
// went, and what is typed there must not reach a server for nobody (the attempt's own watch only
// sees the listener gone a while later). An answer that comes just as the listener goes is
// dropped too.
template <class T>
Task<std::optional<T>> await_answer(base::Answer<T>& answer, const Listening& listening) {
  while (!answer.ready()) {
    if (!listening()) co_return std::nullopt;
    co_await sleep_for(std::chrono::milliseconds(20));
  }
  auto got = answer.wait();
  if (!listening()) co_return std::nullopt;
  co_return got;
}

}  // namespace tarnwick::ssh::detail
