#pragma once

// A connected byte stream as the pump sees it, whatever carries it: TCP, TLS to a proxy, a
// SOCKS5 tunnel, or the local end of a channel on the previous hop.

#include <memory>
#include <system_error>
#include <type_traits>

#include "ssh/detail/runtime.hpp"

namespace tarnwick::ssh::detail {

class Io {
 public:
  virtual ~Io() = default;
  virtual Task<std::size_t> read_some(asio::mutable_buffer b, std::error_code& ec) = 0;
  virtual Task<void> write_all(asio::const_buffer b, std::error_code& ec) = 0;
  virtual void close() = 0;
  // Ends our direction only: the peer reads its end of stream and may still answer.
  virtual void shutdown_send() {}
  // A plain TCP stream gives up its socket, still open, to a new owner; -1 for any other
  // stream, or when it cannot. No operation may be waiting on it.
  virtual int release_tcp() { return -1; }
};

template <class S>
class StreamIo : public Io {
 public:
  explicit StreamIo(S s) : s_(std::move(s)) {}
  Task<std::size_t> read_some(asio::mutable_buffer b, std::error_code& ec) override {
    co_return co_await s_.async_read_some(b, asio::redirect_error(asio::use_awaitable, ec));
  }
  Task<void> write_all(asio::const_buffer b, std::error_code& ec) override {
    co_await asio::async_write(s_, b, asio::redirect_error(asio::use_awaitable, ec));
  }
  void close() override {
    std::error_code ignored;
    s_.lowest_layer().shutdown(asio::socket_base::shutdown_both, ignored);
    s_.lowest_layer().close(ignored);
  }
  void shutdown_send() override {
    std::error_code ignored;
    s_.lowest_layer().shutdown(asio::socket_base::shutdown_send, ignored);
  }
  int release_tcp() override {
    if constexpr (std::is_same_v<S, asio::ip::tcp::socket>) {
      std::error_code ec;
      int fd = s_.release(ec);
      return ec ? -1 : fd;
    } else {
      return -1;
    }
  }
  S& stream() { return s_; }

 private:
  S s_;
};

using IoPtr = std::unique_ptr<Io>;

}  // namespace tarnwick::ssh::detail
