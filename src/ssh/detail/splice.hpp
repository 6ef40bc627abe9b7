#pragma once

// One forwarded connection: a local TCP socket joined to an SSH channel, both ways, counting
// bytes. Neither side is read faster than the other takes: the socket's reads wait for the
// channel to take the last chunk, and the channel is paused while the socket is behind.

#include <deque>
#include <functional>
#include <memory>

#include "ssh/channel.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/forward.hpp"

namespace tarnwick::ssh::detail {

using asio::ip::tcp;

class Splice : public std::enable_shared_from_this<Splice> {
 public:
  Splice(tcp::socket socket, std::shared_ptr<ForwardStats> stats)
      : socket_(std::move(socket)), stats_(std::move(stats)) {}

  // Handlers for the channel this splice is to be joined to. `opened` runs once the channel
  // stands (before relaying starts); `failed` when it ended without ever opening.
  ChannelHandlers handlers(std::function<void()> opened, std::function<void(ChannelEnd)> failed);
  void set_channel(Channel ch) { channel_ = std::move(ch); }
  // Starts relaying (after `opened`).
  void start();
  // Cuts both sides at once (the forward is being stopped); `done` is not called.
  void abort();
  // Runs once when the relay has finished by itself.
  void on_done(std::function<void()> fn) { done_ = std::move(fn); }
  tcp::socket& socket() { return socket_; }

 private:
  void read_local();
  void write_local();
  void finish();

  tcp::socket socket_;
  std::shared_ptr<ForwardStats> stats_;
  Channel channel_;
  std::deque<Bytes> to_local_;
  std::size_t to_local_bytes_ = 0;
  bool writing_ = false;
  bool paused_ = false;
  bool local_eof_ = false;   // the local side ended its direction
  bool remote_eof_ = false;  // the channel ended its direction
  bool opened_ = false;
  bool finished_ = false;
  bool aborted_ = false;
  std::function<void()> done_;
};

}  // namespace tarnwick::ssh::detail
