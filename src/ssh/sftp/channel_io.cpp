#include "ssh/sftp/channel_io.hpp"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "base/log.hpp"
#include "ssh/channel.hpp"

namespace tarnwick::ssh::sftp::detail {

using ssh::detail::quiet;
using ssh::detail::Strand;
using ssh::detail::Task;

namespace {

// Incoming bytes held for the client before the channel is paused, so the server's window
// closes instead of our memory growing.
constexpr std::size_t kInCap = 8 * 1024 * 1024;

struct Shared {
  explicit Shared(const Strand& s) : strand(s), read_signal(s), write_signal(s) {}
  Strand strand;
  std::mutex mu;
  std::deque<Bytes> in;
  std::size_t in_front = 0;  // bytes of in.front() already taken
  std::size_t in_bytes = 0;
  bool paused = false;
  bool opened = false;
  std::optional<std::string> ended;  // why no more bytes will come
  // Cancelled to wake the reader and the writer; only touched on the strand. Two, because
  // re-arming a timer cancels whoever else waits on it.
  asio::steady_timer read_signal, write_signal;
  std::optional<RequestResult> write_done;
  // The buffer of the last write, handed back for the next.
  Bytes spare;

  // Incoming bytes wake the reader only and a finished write the writer only; while one
  // wake-up of a kind is on its way, more of that kind add none (the woken side takes all that
  // came meanwhile), so a fast stream costs one hand-off per batch rather than per chunk.
  void wake_reader() { wake(read_posted, read_signal); }
  void wake_writer() { wake(write_posted, write_signal); }
  void wake() {
    wake_reader();
    wake_writer();
  }
  std::weak_ptr<Shared> keep_alive;

 private:
  std::atomic<bool> read_posted{false}, write_posted{false};
  void wake(std::atomic<bool>& posted, asio::steady_timer& signal) {
    if (posted.exchange(true)) return;
    asio::post(strand, [this, &posted, &signal, keep = keep_alive.lock()] {
      if (!keep) return;
      posted = false;
      signal.cancel();
    });
  }
};

std::string why_ended(const ChannelEnd& end) {
  if (end.reason.is<close::ChannelRefused>())
    return end.text.empty() ? "the server refused the channel" : end.text;
  if (end.reason.is<close::ConnectionLost>()) return "the connection was lost";
  if (auto* e = end.reason.get<close::Error>()) return e->text;
  return "the channel closed";
}

class ChannelIo : public Stream {
 public:
  ChannelIo(Channel ch, std::shared_ptr<Shared> s) : ch_(std::move(ch)), s_(std::move(s)) {}
  ~ChannelIo() override { close(); }

  Task<std::size_t> read_some(asio::mutable_buffer b, std::error_code& ec) override {
    auto* out = static_cast<char*>(b.data());
    return take([out](std::size_t at, const std::uint8_t* p,
                      std::size_t n) { std::memcpy(out + at, p, n); },
                b.size(), ec);
  }

  Task<std::size_t> read_append(std::string& out, std::size_t max, std::error_code& ec) override {
    return take([&out](std::size_t, const std::uint8_t* p,
                       std::size_t n) { out.append(reinterpret_cast<const char*>(p), n); },
                max, ec);
  }

  // Hands up to `max` queued bytes to `put`, waiting until there are some or the stream ended.
  template <class Put>
  Task<std::size_t> take(Put put, std::size_t max, std::error_code& ec) {
    auto s = s_;
    for (;;) {
      bool resume = false;
      std::size_t n = 0;
      {
        std::lock_guard lock(s->mu);
        while (n < max && !s->in.empty()) {
          auto& front = s->in.front();
          auto part = std::min(max - n, front.size() - s->in_front);
          put(n, front.data() + s->in_front, part);
          n += part;
          s->in_front += part;
          if (s->in_front == front.size()) {
            s->in.pop_front();
            s->in_front = 0;
          }
        }
        s->in_bytes -= n;
        if (s->paused && s->in_bytes < kInCap / 2) {
          s->paused = false;
          resume = true;
        }
        if (n == 0 && s->ended) {
          ec = asio::error::eof;
          co_return 0;
        }
      }
      if (resume) ch_.resume();
      if (n > 0) co_return n;
      s->read_signal.expires_at(asio::steady_timer::time_point::max());
      auto [e] = co_await s->read_signal.async_wait(quiet);
      (void)e;
    }
  }

  Task<void> write_all(asio::const_buffer b, std::error_code& ec) override {
    auto* p = static_cast<const std::uint8_t*>(b.data());
    Bytes bytes(p, p + b.size());
    co_await write_owned(bytes, ec);
  }

  Task<void> write_owned(Bytes& bytes, std::error_code& ec) override {
    auto s = s_;
    if (!begin_write(ec)) co_return;
    std::weak_ptr<Shared> weak = s;
    auto spent = [weak](Bytes used) {
      if (auto s = weak.lock()) {
        std::lock_guard lock(s->mu);
        s->spare = std::move(used);
      }
    };
    ch_.write(std::move(bytes), write_done(), std::move(spent));
    co_await end_write(ec);
    if (!ec) {
      std::lock_guard lock(s->mu);
      bytes = std::move(s->spare);
    }
  }

  Task<void> write_pieces(std::vector<Piece>& pieces, std::error_code& ec) override {
    if (!begin_write(ec)) co_return;
    ch_.write(std::move(pieces), write_done());
    pieces.clear();
    co_await end_write(ec);
  }

  // A write may start unless the stream ended.
  bool begin_write(std::error_code& ec) {
    std::lock_guard lock(s_->mu);
    if (s_->ended) {
      ec = asio::error::eof;
      return false;
    }
    s_->write_done.reset();
    return true;
  }

  RequestDone write_done() {
    return [weak = std::weak_ptr<Shared>(s_)](RequestResult r) {
      auto s = weak.lock();
      if (!s) return;
      {
        std::lock_guard lock(s->mu);
        s->write_done = std::move(r);
      }
      s->wake_writer();
    };
  }

  // Waits until the channel took the whole write, or the stream ended.
  Task<void> end_write(std::error_code& ec) {
    auto s = s_;
    for (;;) {
      {
        std::lock_guard lock(s->mu);
        if (s->write_done && *s->write_done) co_return;
        // A failed write always ends the channel, and its end (which may reach us a moment
        // after the failure) says why: a refused channel, a refused subsystem, a lost link.
        if (s->ended) {
          ec = asio::error::eof;
          co_return;
        }
      }
      s->write_signal.expires_at(asio::steady_timer::time_point::max());
      auto [e] = co_await s->write_signal.async_wait(quiet);
      (void)e;
    }
  }

  std::string end_text() const override {
    std::lock_guard lock(s_->mu);
    return s_->ended.value_or("the channel ended");
  }

  void close() override {
    if (!ch_) return;
    ch_.close();
    ch_ = Channel();
    {
      std::lock_guard lock(s_->mu);
      if (!s_->ended) s_->ended = "the session was closed";
    }
    // A reader waiting for bytes must hear of it even if the channel never reports its end.
    s_->wake();
  }

 private:
  Channel ch_;
  std::shared_ptr<Shared> s_;
};

void end_with(const std::weak_ptr<Shared>& weak, std::string why) {
  auto s = weak.lock();
  if (!s) return;
  {
    std::lock_guard lock(s->mu);
    if (!s->ended) s->ended = std::move(why);
  }
  s->wake();
}

}  // namespace

StreamPtr open_sftp_channel(const Connection& connection, const Strand& strand) {
  auto s = std::make_shared<Shared>(strand);
  s->keep_alive = s;
  std::weak_ptr<Shared> weak = s;
  ChannelHandlers h;
  h.data = [weak](Bytes& chunk, bool extended) {
    auto s = weak.lock();
    if (!s || extended) return true;
    {
      std::lock_guard lock(s->mu);
      if (s->in_bytes >= kInCap) {
        s->paused = true;
        return false;
      }
      s->in_bytes += chunk.size();
      s->in.push_back(std::move(chunk));
    }
    s->wake_reader();
    return true;
  };
  h.opened = [weak] {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mu);
      s->opened = true;
    }
  };
  h.eof = [weak] { end_with(weak, "the server ended the stream"); };
  h.closed = [weak](ChannelEnd end) { end_with(weak, why_ended(end)); };
  auto ch = Channel::session(connection, std::move(h));
  ch.subsystem("sftp", [weak](RequestResult r) {
    if (r) return;
    // A channel that never opened fails its requests too; its close says why it was refused.
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mu);
      if (!s->opened) return;
    }
    log::info("sftp: the server refused the subsystem: {}", r.error());
    end_with(weak, "subsystem request failed: " + r.error());
  });
  return std::make_unique<ChannelIo>(std::move(ch), std::move(s));
}

}  // namespace tarnwick::ssh::sftp::detail

namespace tarnwick::ssh::sftp {

Pending<Sftp> open(const Connection& connection, Options options) {
  if (connection.is_closed()) {
    auto [reply, answer] = base::oneshot<Outcome<Sftp>>();
    reply.send(base::err(SftpError{SftpErrorKind::NoSftp, "the connection is closed"}));
    return std::move(answer);
  }
  auto strand = ssh::detail::make_strand();
  auto io = detail::open_sftp_channel(connection, strand);
  return detail::start(strand, std::move(io), options, connection);
}

}  // namespace tarnwick::ssh::sftp
