/*
 * Runs the two loops behind an SFTP session: one writes queued packets in batches, the other cuts
 * the incoming bytes into packets and hands replies to the slots filed under their ids. A call
 * goes through send(), which queues the bytes and files a slot, then wait(), which sleeps on the
 * slot's timer until read_loop() or fail_all() stores a result and cancels that timer. The as_
 * functions at the end turn the raw reply into a typed value or error. Queues, pending map and
 * dead_ are shared without a lock, so everything must stay on the strand. handshake() has to come
 * first, as it starts the reader.
 */
#include "ssh/sftp/client.hpp"

#include <algorithm>

#include "base/log.hpp"

namespace tarnwick::ssh::sftp::detail {

using Clock = std::chrono::steady_clock;
using ssh::detail::quiet;
namespace ce = client_error;

namespace {

// OpenSSH's client asks for the same room under the packet bound for the request header.
constexpr std::uint32_t kMaxChunk = wire::kMaxPacket - 1024;
// Tails from this size on are written from their owner's memory rather than copied: below it
// the copy costs less than a piece of its own.
constexpr std::size_t kByReference = 16 * 1024;

// The piece shares ownership of the memory it points into, so the bytes stay valid until the
// stream lets the piece go, however long the write takes.
Piece piece_of(std::shared_ptr<const void> owner, const void* data, std::size_t size) {
  return Piece{std::move(owner), static_cast<const std::uint8_t*>(data), size};
}

ClientError malformed(const char* what) {
  return ce::Unusable{fmt::format("malformed {} reply", what)};
}

// The failure a STATUS reply stands for where a different reply was expected.
ClientError status_failure(const std::string& body) {
  wire::Reader r(body);
  auto code = r.u32();
  if (!code) return malformed("STATUS");
  // Code 0 is success, yet the caller wanted a handle, attributes, names or data, so a bare OK is
  // a reply it cannot use. as_status() handles 0 itself before coming here.
  if (*code == 0) return ce::UnexpectedPacket{};
  // Some servers leave out the message or the language tag.
  auto msg = r.str();
  return ce::Status{*code, msg ? std::string(*msg) : std::string()};
}

using Socket = asio::local::stream_protocol::socket;

class SocketStream : public Stream {
 public:
  explicit SocketStream(Socket s) : io_(std::move(s)) {}
  Task<std::size_t> read_some(asio::mutable_buffer b, std::error_code& ec) override {
    return io_.read_some(b, ec);
  }
  Task<void> write_all(asio::const_buffer b, std::error_code& ec) override {
    return io_.write_all(b, ec);
  }
  void close() override { io_.close(); }

 private:
  ssh::detail::StreamIo<Socket> io_;
};

}  // namespace

// Gives null with `ec` set when the descriptor cannot be adopted; otherwise the stream owns it and
// closes it.
StreamPtr socket_stream(int fd, const Strand& strand, std::error_code& ec) {
  Socket socket(strand);
  socket.assign(asio::local::stream_protocol(), fd, ec);
  if (ec) return nullptr;
  return std::make_unique<SocketStream>(std::move(socket));
}

Client::Client(Strand strand, StreamPtr io, std::chrono::milliseconds limit)
    : strand_(std::move(strand)), io_(std::move(io)), limit_(limit) {}

// Both loops hold a shared pointer to the client, so it is not destroyed while the reader waits
// for bytes. Ending a live session takes close(), not just dropping the last outside pointer.
Client::~Client() {
  if (io_) io_->close();
}

// `id` must be the one written into `packet`, since the reply is looked up by it. On a dead
// session nothing is queued and the slot comes back already failed, so wait() returns at once.
SlotPtr Client::send(std::uint32_t id, std::string packet, std::string_view tail,
                     std::shared_ptr<const void> owner) {
  auto slot = std::make_shared<Slot>(strand_);
  slot->id = id;
  slot->queued = Clock::now();
  if (dead_) {
    slot->result = base::err(*dead_);
    return slot;
  }
  pending_[id] = slot;
  queue(packet);
  if (owner && tail.size() >= kByReference) {
    // Seals the bytes queued so far, this packet's header included, as a piece ahead of the tail,
    // which keeps the stream in order. A 32768-byte tail with an owner gives two pieces, header
    // then tail, while a 10000-byte one is below the 16384 bound and is copied into `out_`.
    if (!out_.empty()) {
      auto before = std::make_shared<std::vector<std::uint8_t>>(std::move(out_));
      out_.clear();
      pieces_.push_back(piece_of(before, before->data(), before->size()));
    }
    pieces_.push_back(piece_of(std::move(owner), tail.data(), tail.size()));
  } else {
    queue(tail);
  }
  out_slots_.push_back(slot);
  // Only one write loop may run, or two writes would overlap on the stream. A running loop picks
  // up the new bytes on its next round.
  if (!writing_) {
    writing_ = true;
    asio::co_spawn(strand_, write_loop(), asio::detached);
  }
  return slot;
}

void Client::queue(std::string_view bytes) {
  auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  out_.insert(out_.end(), p, p + bytes.size());
}

// A stream that ended knows why (a refused subsystem, a closed channel); whichever loop
// notices first, the session's error says that rather than a bare "Broken pipe".
std::string Client::io_failure(std::error_code ec) const {
  // An empty `ec` gets here when a read gave zero bytes without an error, which counts as the end
  // of the stream too.
  return ec && ec != asio::error::eof ? ec.message() : io_->end_text();
}

Task<void> Client::write_loop() {
  auto self = shared_from_this();
  std::vector<std::uint8_t> buf;
  std::vector<Piece> pieces;
  std::vector<std::weak_ptr<Slot>> carried;
  // Whatever queued while a write was out goes in the next one, so pipelined requests
  // travel in few large writes.
  while ((!out_.empty() || !pieces_.empty()) && !dead_) {
    buf.clear();
    carried.clear();
    // Taken in the same step as the bytes, before any wait: a request queued during the write
    // belongs to the next batch and must not be stamped with this one.
    std::swap(carried, out_slots_);
    std::error_code ec;
    if (pieces_.empty()) {
      // Two buffers take turns, each keeping its room: fresh memory costs a page fault per
      // page.
      std::swap(buf, out_);
      co_await io_->write_owned(buf, ec);
    } else {
      pieces = std::move(pieces_);
      pieces_.clear();
      if (!out_.empty()) {
        auto rest = std::make_shared<std::vector<std::uint8_t>>(std::move(out_));
        out_.clear();
        pieces.push_back(piece_of(rest, rest->data(), rest->size()));
      }
      co_await io_->write_pieces(pieces, ec);
      pieces.clear();
    }
    if (ec) {
      fail_all(ce::Io{io_failure(ec)});
      break;
    }
    auto now = Clock::now();
    for (auto& w : carried)
      if (auto slot = w.lock()) slot->sent = now;
  }
  writing_ = false;
}

Task<void> Client::read_loop() {
  auto self = shared_from_this();
  wire::Framer framer;
  wire::Packet packet;
  for (;;) {
    std::error_code ec;
    std::size_t n = 0, want = 0;
    // When the framer offers a string for the rest of a packet, the bytes are appended there
    // directly and no commit follows; otherwise they go through its own buffer.
    if (auto* rest = framer.direct(want)) {
      n = co_await io_->read_append(*rest, want, ec);
    } else {
      auto space = framer.space();
      n = co_await io_->read_some(asio::mutable_buffer(space.data(), space.size()), ec);
      framer.commit(n);
    }
    // The session may have failed or been closed during the read; its slots already have their
    // errors, so these bytes are dropped.
    if (dead_) co_return;
    if (ec || n == 0) {
      fail_all(ce::Io{io_failure(ec)});
      co_return;
    }
    // Any bytes count, even part of a packet, so a large reply that trickles in keeps the waiting
    // requests from timing out.
    last_heard_ = Clock::now();
    for (;;) {
      auto step = framer.next(packet);
      if (step == wire::Framer::Step::NeedMore) break;
      if (step != wire::Framer::Step::Packet) {
        // The stream cannot be resynchronised after a bad length.
        ClientError why =
            step == wire::Framer::Step::TooLarge
                ? ClientError(ce::Limit{fmt::format("packet of {} bytes, at most {}",
                                                    framer.refused_length(), wire::kMaxPacket)})
                : ClientError(malformed("empty"));
        log::warn("sftp: {}, closing the session", message_of(why));
        fail_all(std::move(why));
        io_->close();
        co_return;
      }
      auto type = static_cast<std::uint8_t>(packet.head[0]);
      if (type == wire::VERSION) {
        // A repeated VERSION, or one that comes after the handshake gave up, finds a result
        // already there and is ignored.
        if (version_slot_ && !version_slot_->result) {
          version_slot_->result = Response{type, packet.head.substr(1) + packet.rest};
          version_slot_->timer.cancel();
        }
        continue;
      }
      wire::Reader r(std::string_view(packet.head).substr(1));
      auto id = r.u32();
      if (!id) {
        // Without an id the packet fits no request, and the one it was meant for would wait in
        // vain, so the whole session ends.
        fail_all(malformed("short"));
        io_->close();
        co_return;
      }
      auto it = pending_.find(*id);
      // Replies to requests that timed out or were abandoned.
      if (it == pending_.end()) continue;
      auto slot = std::move(it->second);
      pending_.erase(it);
      Response reply{type};
      auto length = r.u32();
      // For DATA the field after the id is the data length. If it says 32768 and `rest` holds
      // 32768 bytes, the string is moved without a copy; if it says 100 and 90 came, `bare_data`
      // stays false and as_data() rejects the reply. A length of 0 with an empty `rest` also
      // matches.
      if (type == wire::DATA && length && *length == packet.rest.size()) {
        // The data arrived in a string of its own and becomes the caller's as it is.
        reply.body = std::move(packet.rest);
        reply.bare_data = true;
      } else {
        // Skips the type byte and the four id bytes, which are known to be there because the id
        // was just read.
        reply.body = packet.head.substr(5) + packet.rest;
      }
      slot->result = std::move(reply);
      slot->timer.cancel();
    }
  }
}

Task<CResult<Response>> Client::wait(const SlotPtr& slot) {
  SlotPtr s = slot;
  while (!s->result) {
    // Worked out anew after each wake-up, as both times may have moved. With a limit of 30 s, a
    // request queued at 0 first sets the timer for 30. If it was sent at 5 and the server was last
    // heard at 20, the wake-up at 30 re-arms for 50, and only silence until then is a timeout.
    auto from = std::max(s->sent.value_or(s->queued), last_heard_);
    auto due = from + limit_;
    if (Clock::now() >= due) break;
    s->timer.expires_at(due);
    auto [ec] = co_await s->timer.async_wait(quiet);
    (void)ec;
  }
  if (!s->result) {
    // A late reply then finds no entry and is skipped. The VERSION slot was never filed and has id
    // 0, which next_id() does not give out at the start, so erasing is harmless for it.
    pending_.erase(s->id);
    s->result = base::err(ClientError(ce::Timeout{}));
  }
  // Moving out leaves the optional set but its content spent, so a slot can be waited for only
  // once.
  CResult<Response> out = std::move(*s->result);
  co_return out;
}

// The request itself is not withdrawn: bytes still queued go out. A slot with a result has already
// left the map.
void Client::forget(const SlotPtr& slot) {
  if (!slot->result) pending_.erase(slot->id);
}

void Client::fail_all(ClientError why) {
  // The first reason wins; later failures, often mere consequences of it, do not replace it.
  if (!dead_) dead_ = why;
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, slot] : pending) {
    slot->result = base::err(*dead_);
    slot->timer.cancel();
  }
  if (version_slot_ && !version_slot_->result) {
    version_slot_->result = base::err(*dead_);
    version_slot_->timer.cancel();
  }
}

void Client::close() {
  // Fails the waiters before closing the stream, so they report this text and not whatever the
  // read loop makes of the closed stream.
  if (!dead_) fail_all(ce::Io{"the session was closed"});
  if (io_) io_->close();
}

Task<CResult<void>> Client::handshake() {
  auto self = shared_from_this();
  asio::co_spawn(strand_, read_loop(), asio::detached);
  version_slot_ = std::make_shared<Slot>(strand_);
  version_slot_->queued = Clock::now();
  // If the session died before the slot existed, fail_all() had nothing to fail, and the wait
  // below would last the full time limit.
  if (dead_) version_slot_->result = base::err(*dead_);
  // INIT has no id, so it bypasses send(). Its slot is never stamped as sent, and the limit counts
  // from `queued`.
  queue(wire::Writer(wire::INIT).u32(3).finish());
  if (!writing_) {
    writing_ = true;
    asio::co_spawn(strand_, write_loop(), asio::detached);
  }
  auto reply = co_await wait(version_slot_);
  if (!reply) co_return base::err(std::move(reply).error());
  wire::Reader r(reply->body);
  auto version = r.u32();
  if (!version) co_return base::err(malformed("VERSION"));
  if (*version != 3)
    co_return base::err(ClientError(
        ce::Unusable{fmt::format("the server speaks SFTP version {}, not 3", *version)}));
  version_ = *version;
  bool limits = false;
  while (r.remaining() > 0) {
    auto name = r.str();
    auto data = r.str();
    if (!name || !data) co_return base::err(malformed("VERSION"));
    if (*name == "limits@openssh.com") limits = true;
    extensions_.emplace_back(std::string(*name), std::string(*data));
  }
  if (!limits) co_return base::Ok{};

  auto id = next_id();
  auto packet = wire::Writer(wire::EXTENDED).u32(id).str("limits@openssh.com").finish();
  auto slot = send(id, std::move(packet));
  auto lr = co_await wait(slot);
  // A timeout or lost session here fails the handshake, unlike a refusal by the server, which
  // leaves the default chunk sizes.
  if (!lr) co_return base::err(std::move(lr).error());
  // A server that offers the extension and then refuses it only costs us the larger chunks.
  if (lr->type == wire::EXTENDED_REPLY) {
    wire::Reader lim(lr->body);
    Limits l;
    auto p = lim.u64(), rd = lim.u64(), wr = lim.u64(), h = lim.u64();
    if (p && rd && wr && h) {
      l = Limits{*p, *rd, *wr, *h};
      // Zero keeps the default. The minimum is taken in 64 bits before narrowing, as 4294967296
      // cut to 32 bits would become 0.
      if (l.max_read > 0)
        read_chunk_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(l.max_read, kMaxChunk));
      if (l.max_write > 0)
        write_chunk_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(l.max_write, kMaxChunk));
      if (l.max_packet > 0 && l.max_packet < wire::kMaxPacket) {
        // Leaves 1024 bytes for the request around the data: a packet limit of 20000 caps both
        // chunks at 18976. A limit of 1024 or less leaves no such room, so 512 is used.
        auto room = static_cast<std::uint32_t>(l.max_packet > 1024 ? l.max_packet - 1024 : 512);
        read_chunk_ = std::min(read_chunk_, room);
        write_chunk_ = std::min(write_chunk_, room);
      }
    }
  }
  co_return base::Ok{};
}

// Like the three calls below, it sends nothing until awaited, and `id` must match the one inside
// `packet`.
Task<CResult<void>> Client::status_call(std::uint32_t id, std::string packet) {
  auto slot = send(id, std::move(packet));
  auto r = co_await wait(slot);
  co_return as_status(std::move(r));
}

Task<CResult<std::string>> Client::handle_call(std::uint32_t id, std::string packet) {
  auto slot = send(id, std::move(packet));
  auto r = co_await wait(slot);
  co_return as_handle(std::move(r));
}

Task<CResult<Attrs>> Client::attrs_call(std::uint32_t id, std::string packet) {
  auto slot = send(id, std::move(packet));
  auto r = co_await wait(slot);
  co_return as_attrs(std::move(r));
}

Task<CResult<std::vector<wire::Name>>> Client::names_call(std::uint32_t id, std::string packet) {
  auto slot = send(id, std::move(packet));
  auto r = co_await wait(slot);
  co_return as_names(std::move(r));
}

CResult<void> as_status(CResult<Response> r) {
  if (!r) return base::err(std::move(r).error());
  if (r->type != wire::STATUS) return base::err(ClientError(ce::UnexpectedPacket{}));
  wire::Reader rd(r->body);
  auto code = rd.u32();
  if (!code) return base::err(malformed("STATUS"));
  // Checked before status_failure(), which would report code 0 as an unexpected packet.
  if (*code == 0) return base::Ok{};
  return base::err(status_failure(r->body));
}

// A STATUS in place of the handle is the server's refusal and carries its code and message;
// as_attrs() and as_names() follow the same pattern.
CResult<std::string> as_handle(CResult<Response> r) {
  if (!r) return base::err(std::move(r).error());
  if (r->type == wire::STATUS) return base::err(status_failure(r->body));
  if (r->type != wire::HANDLE) return base::err(ClientError(ce::UnexpectedPacket{}));
  wire::Reader rd(r->body);
  auto h = rd.str();
  if (!h) return base::err(malformed("HANDLE"));
  return std::string(*h);
}

CResult<Attrs> as_attrs(CResult<Response> r) {
  if (!r) return base::err(std::move(r).error());
  if (r->type == wire::STATUS) return base::err(status_failure(r->body));
  if (r->type != wire::ATTRS) return base::err(ClientError(ce::UnexpectedPacket{}));
  wire::Reader rd(r->body);
  auto a = rd.attrs();
  if (!a) return base::err(malformed("ATTRS"));
  return std::move(*a);
}

CResult<std::vector<wire::Name>> as_names(CResult<Response> r) {
  if (!r) return base::err(std::move(r).error());
  if (r->type == wire::STATUS) return base::err(status_failure(r->body));
  if (r->type != wire::NAME) return base::err(ClientError(ce::UnexpectedPacket{}));
  wire::Reader rd(r->body);
  auto names = wire::read_names(rd);
  if (!names) return base::err(malformed("NAME"));
  return std::move(*names);
}

// An empty string and nothing differ: a DATA reply of length 0 gives an empty string, and only
// STATUS Eof gives nullopt, so callers should test the optional, not the size.
CResult<std::optional<std::string>> as_data(CResult<Response> r) {
  if (!r) return base::err(std::move(r).error());
  if (r->type == wire::STATUS) {
    auto failure = status_failure(r->body);
    // Null when the STATUS was malformed or had code 0; those stay errors and are not taken for
    // the end of the file.
    auto* s = std::get_if<ce::Status>(&failure);
    if (s && s->code == static_cast<std::uint32_t>(Status::Eof))
      return std::optional<std::string>();
    return base::err(std::move(failure));
  }
  if (r->type != wire::DATA) return base::err(ClientError(ce::UnexpectedPacket{}));
  // The reader checked the length field against what came (`bare_data`).
  if (!r->bare_data) return base::err(malformed("DATA"));
  return std::optional<std::string>(std::move(r->body));
}

}  // namespace tarnwick::ssh::sftp::detail
