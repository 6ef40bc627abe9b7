#pragma once

// The SFTP version 3 protocol client over one byte stream. Requests carry ids and any number
// may be in flight; a reader matches replies to them in whatever order the server answers.
// Each request has its own time limit, counted from when it left, and renewed by every reply
// the server sends meanwhile: a slow link that keeps answering fails no request, a silent
// server fails them all. Everything runs on the client's strand; only the files of this folder
// include this header.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"
#include "ssh/channel.hpp"
#include "ssh/detail/io.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/sftp/error.hpp"
#include "ssh/sftp/packet.hpp"

namespace tarnwick::ssh::sftp::detail {

using ssh::detail::Strand;
using ssh::detail::Task;

// The byte stream under a session; it can say why it ended, so a refused subsystem reads as
// the SSH client's text instead of a bare end of stream.
class Stream : public ssh::detail::Io {
 public:
  virtual std::string end_text() const { return "the channel ended"; }
  // Writes all of `bytes`, which the stream may take over: a channel queues them as they are,
  // so a bulk upload is not copied once more, and hands the emptied buffer back when it can.
  // Afterwards `bytes` holds whatever buffer the caller may reuse.
  virtual Task<void> write_owned(std::vector<std::uint8_t>& bytes, std::error_code& ec) {
    co_await write_all(asio::const_buffer(bytes.data(), bytes.size()), ec);
  }
  // Writes the pieces in order. A channel queues them as they are, so file data goes to the
  // library straight from the caller's buffer; the pieces are let go once written.
  virtual Task<void> write_pieces(std::vector<Piece>& pieces, std::error_code& ec) {
    for (const auto& p : pieces) {
      co_await write_all(asio::const_buffer(p.data, p.size), ec);
      if (ec) break;
    }
    pieces.clear();
  }
  // Appends what arrived to `out`, at most `max` bytes and at least one unless the stream
  // ended (then 0 and `ec`). A stream that queues what it received copies it straight from
  // its queue, so a large reply is not written twice.
  virtual Task<std::size_t> read_append(std::string& out, std::size_t max, std::error_code& ec) {
    auto old = out.size();
    out.resize(old + max);
    auto n = co_await read_some(asio::mutable_buffer(out.data() + old, max), ec);
    out.resize(old + n);
    co_return n;
  }
};
using StreamPtr = std::unique_ptr<Stream>;

// A connected local socket as a stream.
StreamPtr socket_stream(int fd, const Strand& strand, std::error_code& ec);

template <class T>
using CResult = base::Result<T, ClientError>;

// A reply without its type and id.
struct Response {
  std::uint8_t type = 0;
  std::string body;
  // A DATA reply whose length field matched what came: `body` is the data alone.
  bool bare_data = false;
};

// One request waiting for its reply.
struct Slot {
  explicit Slot(const Strand& s) : timer(s) {}
  std::uint32_t id = 0;
  // Queued, then written out: the time limit counts from the later of the two.
  std::chrono::steady_clock::time_point queued;
  std::optional<std::chrono::steady_clock::time_point> sent;
  std::optional<CResult<Response>> result;
  asio::steady_timer timer;
};
using SlotPtr = std::shared_ptr<Slot>;

// Sizes the server announced through OpenSSH's limits extension.
struct Limits {
  std::uint64_t max_packet = 0, max_read = 0, max_write = 0, max_handles = 0;
};

class Client : public std::enable_shared_from_this<Client> {
 public:
  Client(Strand strand, StreamPtr io, std::chrono::milliseconds limit);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const Strand& strand() const { return strand_; }

  // Starts the reader, sends INIT and reads VERSION, then asks for the limits if offered.
  Task<CResult<void>> handshake();

  std::uint32_t next_id() { return ++last_id_; }
  // Queues a packet built with `next_id()` as its id; the reply lands in the slot. `tail`, when
  // given, is the packet's last part (made with `finish_before(tail.size())`): file data
  // copied once, straight into the outgoing bytes. When `owner` keeps the tail's memory alive,
  // a large tail is not copied at all: it is written from where it is.
  SlotPtr send(std::uint32_t id, std::string packet, std::string_view tail = {},
               std::shared_ptr<const void> owner = {});
  // The slot's reply, or Timeout once its time limit passed.
  Task<CResult<Response>> wait(const SlotPtr& slot);
  // Nobody will wait for this slot: its reply is dropped when it comes.
  void forget(const SlotPtr& slot);

  // One request, awaited: the reply must be STATUS Ok.
  Task<CResult<void>> status_call(std::uint32_t id, std::string packet);
  Task<CResult<std::string>> handle_call(std::uint32_t id, std::string packet);
  Task<CResult<Attrs>> attrs_call(std::uint32_t id, std::string packet);
  Task<CResult<std::vector<wire::Name>>> names_call(std::uint32_t id, std::string packet);

  // Ends the stream: every waiting and later request fails.
  void close();
  bool dead() const { return dead_.has_value(); }

  // Read and write sizes for file transfers, from the server's limits when it sent them.
  std::uint32_t read_chunk() const { return read_chunk_; }
  std::uint32_t write_chunk() const { return write_chunk_; }
  std::uint32_t version() const { return version_; }
  const std::vector<std::pair<std::string, std::string>>& extensions() const { return extensions_; }

 private:
  Task<void> read_loop();
  Task<void> write_loop();
  void queue(std::string_view bytes);
  void fail_all(ClientError why);
  std::string io_failure(std::error_code ec) const;

  Strand strand_;
  StreamPtr io_;
  std::chrono::milliseconds limit_;
  std::uint32_t last_id_ = 0;
  std::unordered_map<std::uint32_t, SlotPtr> pending_;
  // VERSION has no id; the handshake waits on this slot.
  SlotPtr version_slot_;
  std::vector<std::uint8_t> out_;
  // Whatever was queued before large tails that are written from where they are: `out_` as it
  // stood at each, then the tail. The next write takes these, then `out_`.
  std::vector<Piece> pieces_;
  // The requests inside `out_` and `pieces_`, stamped once the write that carries them is done.
  std::vector<std::weak_ptr<Slot>> out_slots_;
  bool writing_ = false;
  // When the server last sent a packet.
  std::chrono::steady_clock::time_point last_heard_{};
  std::optional<ClientError> dead_;
  std::uint32_t version_ = 0;
  std::vector<std::pair<std::string, std::string>> extensions_;
  std::uint32_t read_chunk_ = 32768, write_chunk_ = 32768;
};

// Checks the reply kinds shared by the calls above and the file streams.
CResult<void> as_status(CResult<Response> r);
CResult<std::string> as_handle(CResult<Response> r);
CResult<Attrs> as_attrs(CResult<Response> r);
CResult<std::vector<wire::Name>> as_names(CResult<Response> r);
// DATA gives the bytes; STATUS Eof gives nothing.
CResult<std::optional<std::string>> as_data(CResult<Response> r);

}  // namespace tarnwick::ssh::sftp::detail
