#pragma once

// One SSH channel on an open connection: the shared primitive under shells, commands, forwards
// and the file-transfer client.
//
//   ssh::ChannelHandlers h;
//   h.opened = [] { ... };                                   // the server confirmed the open
//   h.data = [](ssh::Bytes& b, bool ext) { ...; return true; };  // false: keep it, pause
//   h.exit_status = [](std::uint32_t s) { ... };
//   h.closed = [](ssh::ChannelEnd end) { ... };              // always last, exactly once
//   auto ch = ssh::Channel::session(connection, std::move(h));
//   ch.subsystem("sftp", [](ssh::RequestResult r) { ... }); // runs after the open
//   ch.write(bytes);  ch.eof();                              // queued, done in call order
//   ch.close();                                              // at once: ends with ByUser
//   ch.resume();                                             // after `data` returned false
//
// Every call returns at once and may come from any thread; operations queue in call order and
// start once the channel is open. Handlers run one at a time on the SSH runtime, never inside
// the protocol library, so they may call back into the channel. Incoming bytes are read only as
// fast as `data` takes them: a refused chunk stops reading, the server's window closes and the
// server waits. Dropping the last copy of a `Channel` closes the channel.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "ssh/connection.hpp"
#include "ssh/types.hpp"

struct ssh_channel_struct;

namespace tarnwick::ssh {

using Bytes = std::vector<std::uint8_t>;

// Bytes that stay where they are until a gathered write has handed them to the library; the
// owner keeps them alive until then and is let go as soon as they were taken.
struct Piece {
  std::shared_ptr<const void> owner;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

class Channel;
struct ChannelHandlers;

namespace detail {
class ChannelCore;
// A channel the server opened and we confirmed (a forwarded connection).
Channel adopt_channel(const Connection& connection, ssh_channel_struct* ch,
                      ChannelHandlers handlers);
}  // namespace detail

// How a channel ended:
// - Exited: the server closed it (with the exit status, when one came);
// - ByUser: `close` was called or every handle went;
// - ConnectionLost: the connection ended under the channel;
// - ChannelRefused: the server refused the open;
// - Error: anything else that went wrong, with the library's text.
struct ChannelEnd {
  CloseReason reason;
  std::optional<std::uint32_t> exit_status;  // kept whatever the reason
  bool eof = false;                          // the server had sent its end of file
  std::string text;                          // the library's text when the open failed
};

// Empty on success, else the library's text ("request denied" when the server said no).
using RequestResult = base::Result<void, std::string>;
using RequestDone = std::function<void(RequestResult)>;

struct ChannelHandlers {
  std::function<void()> opened;
  // A chunk of channel data (`extended` for extended data such as standard error). Returning
  // false leaves the chunk with the channel, which offers it again after `resume`.
  std::function<bool(Bytes& chunk, bool extended)> data;
  std::function<void()> eof;
  std::function<void(std::uint32_t)> exit_status;
  std::function<void(ChannelEnd)> closed;
};

class Channel {
 public:
  // A session channel (for a shell, a command or a subsystem).
  static Channel session(const Connection& connection, ChannelHandlers handlers);
  // A direct-tcpip channel: the server connects to host:port; the originator is who asked.
  static Channel direct_tcpip(const Connection& connection, std::string host, std::uint16_t port,
                              std::string originator, std::uint16_t originator_port,
                              ChannelHandlers handlers);

  Channel() = default;

  // Requests with a reply; `done` (optional) runs on the runtime with the answer.
  void pty(std::string term, std::uint16_t cols, std::uint16_t rows, RequestDone done = {});
  void shell(RequestDone done = {});
  void exec(std::string command, RequestDone done = {});
  void subsystem(std::string name, RequestDone done = {});
  // Without a reply.
  void window_change(std::uint16_t cols, std::uint16_t rows);
  // Written completely, in order, as the server's window allows; `done` runs once every byte
  // went to the library, or with the library's text when the write failed (the channel then
  // ends with an Error). Once the server closed the channel nothing more is sent: what is still
  // queued is dropped as the channel ends, as the server ended it.
  void write(Bytes bytes, RequestDone done = {});
  // As above; `spent` also gets the buffer back, emptied, just before `done` reports success,
  // so a caller writing much in turns reuses warm memory instead of touching fresh pages.
  void write(Bytes bytes, RequestDone done, std::function<void(Bytes)> spent);
  // As the first, for pieces written one after another without being copied together first.
  void write(std::vector<Piece> pieces, RequestDone done);
  void eof();
  // Ends the channel (ByUser) at once: queued operations are dropped, their `done` gets an
  // error. For an orderly end send `eof` and wait for `closed`.
  void close();
  // Takes up reading again after `data` refused a chunk.
  void resume();

  // Bytes queued by `write` and not yet taken by the library.
  std::size_t queued_bytes() const;
  // True from the moment the channel ends, also inside the `done` of operations it dropped.
  bool ended() const;
  explicit operator bool() const { return core_ != nullptr; }

 private:
  friend Channel detail::adopt_channel(const Connection&, ssh_channel_struct*, ChannelHandlers);
  struct Owner;
  std::shared_ptr<detail::ChannelCore> core_;
  std::shared_ptr<Owner> owner_;
};

}  // namespace tarnwick::ssh
