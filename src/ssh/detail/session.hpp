#pragma once

// One SSH protocol session: the library's session on one end of a socket pair, and the pump
// that carries its bytes to the real stream. Everything here runs on the session's strand.

#include <libssh/libssh.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "ssh/detail/io.hpp"
#include "ssh/detail/remote_routes.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/greeting.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh::detail {

using LocalSocket = asio::local::stream_protocol::socket;

// Copies bytes between the library's socket and the real stream, records the server's first
// bytes, and counts what the server sent (for keepalives). A full socket buffer on either side
// stops the reading of the other, so the peers' flow control does the rest. It runs on a strand
// of its own, so its copying goes on beside the library's encryption.
class Pump : public std::enable_shared_from_this<Pump> {
 public:
  // `local` belongs to `strand`.
  Pump(Strand strand, IoPtr upstream, LocalSocket local,
       std::shared_ptr<greeting::Greeting> greeting);
  void start();
  // Closes both sides at once (any thread); waiting reads and writes end.
  void cut();
  // Bytes received from the server so far.
  std::uint64_t received() const { return received_.load(); }
  // The server's side ended (nothing more will come from it).
  bool ended() const { return ended_.load(); }
  // It ended because the far end closed or reset the stream, not because reading failed.
  bool ended_by_peer() const { return by_peer_.load(); }
  // Everything the library wrote has been passed on and the real stream is closed.
  bool flushed() const { return flushed_.load(); }
  const Strand& strand() const { return strand_; }

  // Handing the real stream over to the library, on the pump's strand. `pause` stops both
  // directions where no byte is held between them: what was read from the server is in the
  // library's socket, what the library wrote is passed on. False when a direction had ended by
  // itself. `pass_on` passes on what the library wrote since. `resume` starts again whatever
  // was paused, as if nothing had happened.
  Task<bool> pause();
  Task<bool> pass_on();
  void resume();
  // Once paused: puts the server's TCP socket in place of `lib_fd` (the library's end of the
  // pair) and closes the pair; the pump is done. The socket, or -1 when the stream is not a plain
  // TCP socket (nothing changed: resume). -2 when the socket was lost on the way (pump cut).
  int hand_over(int lib_fd);
  // Bytes the library wrote that the pump has not taken yet (once paused).
  std::size_t unsent();

 private:
  Task<void> downstream();
  Task<void> upstream();
  void spawn_downstream();
  void spawn_upstream();
  void exited();
  void close_both();
  Strand strand_;
  IoPtr up_;
  LocalSocket local_;
  std::shared_ptr<greeting::Greeting> greeting_;
  std::atomic<std::uint64_t> received_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> by_peer_{false};
  std::atomic<bool> flushed_{false};
  // The hand-over's state, on the strand.
  bool pausing_ = false;
  bool down_reading_ = false;
  bool up_reading_ = false;
  bool down_paused_ = false;
  bool up_paused_ = false;
  int running_ = 0;
  asio::cancellation_signal down_cancel_;
  asio::cancellation_signal up_cancel_;
  asio::steady_timer exited_;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  explicit Session(Strand strand);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Creates the library's session on one end of a fresh socket pair and starts the pump on
  // the other. On failure, the reason the attempt ends with.
  base::Result<void, close::Error> open(IoPtr upstream, const Target& target);

  // Waits until the library's socket is readable, at most `max`.
  Task<void> wait_readable(std::chrono::milliseconds max);
  // Waits until the driver has taken in data, at most `max`. Tasks that gave the library bytes
  // to send wait here, so it first tells the driver about what the socket has not taken yet.
  Task<void> wait_data(std::chrono::milliseconds max);
  // For a task that gave the library bytes to send and does not wait next (on the strand).
  void output_queued();

  // After login, before anything else uses the session: a stream that is a plain TCP socket
  // becomes the library's own socket, and the pump between them ends. Anything in the way
  // leaves the pump as it was.
  Task<void> hand_over_socket();

  // After login: processes incoming packets and sends keepalives until the session ends.
  void start_driver(std::optional<std::chrono::seconds> keepalive, std::uint32_t keepalive_max);

  // Sends the disconnect message and ends the session (any thread); `then` runs once the
  // message has been passed on.
  void disconnect(std::function<void()> then = {});
  // Ends the session at once without a goodbye (the attempt failed or was abandoned).
  void cut();
  bool closed() const { return closed_.load(); }
  // The server's side of the stream has ended.
  bool server_gone() const;
  // The library has lost the connection (its socket closed or failed), or the session ended:
  // a request it refuses now fails for that, whatever words it gives.
  bool connection_gone() const;
  std::optional<CloseReason> reason() const;
  // What a channel of the ended session ends with: the session's own ConnectionLost (which
  // says whether the server closed it), else a plain one.
  CloseReason lost() const;

  // The library keeps one pending global request, so requests wanting a reply take turns:
  // whoever sends one holds the slot until its reply came (on the strand). Keepalives skip a
  // beat while the slot is held.
  bool begin_global_request() {
    if (global_busy_) return false;
    global_busy_ = true;
    return true;
  }
  void end_global_request() { global_busy_ = false; }

  // A direct-tcpip channel to host:port as a local stream for the next hop.
  // A default-constructible result, as asio needs across strands.
  // The jump host's refusal comes as the library's text; a closed connection or a failure here
  // comes as its own reason.
  using Forward = std::variant<IoPtr, CloseReason>;
  Task<Forward> open_forward(const std::string& host, std::uint16_t port);

  // Where the server's forwarded connections go (remote forwards register here).
  RemoteRoutes& routes() { return routes_; }
  // Waits for the global-request slot (on the strand); false when the session ended first.
  Task<bool> take_global_slot();

  ssh_session raw() const { return s_; }
  const Strand& strand() const { return strand_; }
  const std::shared_ptr<greeting::Greeting>& greeting() const { return greeting_; }
  // The library's last error, which may quote the server (a disconnect message, a refusal):
  // cleaned as any text from a peer.
  std::string error_text() const;

 private:
  Task<void> drive(std::optional<std::chrono::seconds> keepalive, std::uint32_t keepalive_max);
  // The driver's wait: input, room for output the library still holds, or `max`.
  Task<void> wait_io(std::chrono::milliseconds max);
  Task<void> serve_forward(ssh_channel ch, std::shared_ptr<LocalSocket> local);
  void end(CloseReason why);
  // Whether the server closed or reset the stream (or said goodbye) when the driver found the
  // session gone, rather than the stream failing on the way.
  bool closed_by_server() const;
  void notify_data();
  void take_messages();
  // Bytes received from the server so far.
  std::uint64_t received() const;

  Strand strand_;
  ssh_session s_ = nullptr;
  ssh_event event_ = nullptr;
  std::unique_ptr<asio::posix::stream_descriptor> lib_fd_;
  std::shared_ptr<Pump> pump_;
  // The library reads and writes the server's TCP socket itself (no pump).
  bool direct_ = false;
  std::shared_ptr<greeting::Greeting> greeting_ = std::make_shared<greeting::Greeting>();
  asio::steady_timer data_signal_;
  // Wakes the driver while it waits for input only, once the library holds output.
  asio::steady_timer output_signal_;
  bool input_only_ = false;
  std::atomic<bool> closed_{false};
  mutable std::mutex reason_mu_;
  std::optional<CloseReason> reason_;
  bool global_busy_ = false;
  std::string label_;
  RemoteRoutes routes_;
};

}  // namespace tarnwick::ssh::detail
