#pragma once

// The strand-side half of a `Channel`: owns the library's channel, queues what the handle asks
// for and what the server sends, and hands incoming messages to the handlers outside the
// library's call stack.

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <atomic>
#include <deque>
#include <variant>

#include "ssh/channel.hpp"
#include "ssh/detail/session.hpp"

namespace tarnwick::ssh::detail {

namespace op {
struct Pty {
  std::string term;
  std::uint16_t cols, rows;
  RequestDone done;
};
struct Shell {
  RequestDone done;
};
struct Exec {
  std::string command;
  RequestDone done;
};
struct Subsystem {
  std::string name;
  RequestDone done;
};
struct WindowChange {
  std::uint16_t cols, rows;
};
struct Write {
  Bytes bytes;
  RequestDone done;
  std::function<void(Bytes)> spent;
  // When given, written in this order instead of `bytes`.
  std::vector<Piece> pieces;
  // Where the library takes up: into `bytes`, or into pieces[piece].
  std::size_t piece = 0, offset = 0;
  // Bytes not yet taken by the library.
  std::size_t left = 0;

  // The bytes the library is to take next, at most one piece's.
  std::pair<const std::uint8_t*, std::size_t> next() const {
    if (pieces.empty()) return {bytes.data() + offset, bytes.size() - offset};
    const Piece& p = pieces[piece];
    return {p.data + offset, p.size - offset};
  }
  void taken(std::size_t n) {
    offset += n;
    left -= n;
    if (!pieces.empty() && offset == pieces[piece].size) {
      // The library copied them: the owner's memory can go back at once.
      pieces[piece].owner.reset();
      ++piece;
      offset = 0;
    }
  }
};
struct Eof {};
}  // namespace op
using Op =
    std::variant<op::Pty, op::Shell, op::Exec, op::Subsystem, op::WindowChange, op::Write, op::Eof>;

class ChannelCore : public std::enable_shared_from_this<ChannelCore> {
 public:
  ChannelCore(Connection connection, ChannelHandlers handlers);
  ~ChannelCore();
  ChannelCore(const ChannelCore&) = delete;
  ChannelCore& operator=(const ChannelCore&) = delete;

  void start_session();
  void start_direct(std::string host, std::uint16_t port, std::string originator,
                    std::uint16_t originator_port);
  // A channel the server opened and we confirmed (forwarded connections).
  void start_adopted(ssh_channel ch);

  // Any thread.
  void post(Op op);
  void close();
  void resume();
  std::size_t queued_bytes() const { return queued_bytes_.load(); }
  bool ended() const { return ended_.load(); }

 private:
  struct In {
    enum Kind { Data, Ext, Eof, Exit, Close } kind;
    Bytes bytes;
    std::uint32_t status = 0;
  };
  using Opener = std::function<int(ssh_channel)>;

  void start(Opener opener);
  Task<void> run(Opener opener);
  Task<void> wait();
  void poke();
  // True when the channel still belongs to us (the connection has not taken it back).
  bool usable() const { return ch_ && !session_->closed(); }
  static bool is_control(const In& i) { return i.kind != In::Data && i.kind != In::Ext; }
  void deliver();
  // Reads what the library buffers for the channel and queues it after our last chunk, ahead
  // of the control messages behind it; true when it found bytes.
  bool pull_buffered();
  void run_ops();
  void finish(CloseReason reason);
  void release();

  static int on_data(ssh_session, ssh_channel, void* data, uint32_t len, int is_stderr, void* ud);
  static void on_eof(ssh_session, ssh_channel, void* ud);
  static void on_close(ssh_session, ssh_channel, void* ud);
  static void on_exit_status(ssh_session, ssh_channel, int status, void* ud);
  static int on_wontblock(ssh_session, ssh_channel, uint32_t, void* ud);

  Connection connection_;
  std::shared_ptr<Session> session_;
  ChannelHandlers handlers_;
  ssh_channel ch_ = nullptr;
  ssh_channel_callbacks_struct callbacks_{};
  asio::steady_timer wake_;
  bool dirty_ = false;
  bool open_ = false;
  bool paused_ = false;
  bool pulling_ = false;
  // The library may buffer bytes for us: it did when the channel opened, and again whenever
  // `on_data` left it some, until a read drains it.
  bool library_holds_ = true;
  bool close_asked_ = false;
  // The server's close has come: nothing more can be sent, while what it sent before the
  // close (output, exit status) still waits to be handed on.
  bool remote_closed_ = false;
  // The request in front of the queue went to the server and waits for its answer.
  bool request_sent_ = false;
  bool finished_ = false;
  std::deque<Op> ops_;
  std::deque<In> in_;
  std::size_t in_bytes_ = 0;
  std::optional<std::uint32_t> exit_status_;
  bool eof_ = false;
  std::optional<ChannelEnd> end_;
  std::atomic<std::size_t> queued_bytes_{0};
  std::atomic<bool> ended_{false};
};

}  // namespace tarnwick::ssh::detail
