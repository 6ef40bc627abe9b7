#include "ssh/detail/session.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libssh/server.h>

#include <array>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "base/log.hpp"
#include "base/peer_text.hpp"

namespace tarnwick::ssh::detail {

using namespace asio::experimental::awaitable_operators;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// The library reads a few KiB from its socket per poll. Input that is already waiting is taken
// in further polls at once rather than one trip through the reactor each; the bound lets the
// channels have their turn on the strand.
constexpr int kPollRounds = 32;
// Bytes the pump moves per step each way: a bulk transfer costs a few steps per window instead
// of one per small packet.
constexpr std::size_t kPumpChunk = 256 * 1024;

base::Result<std::pair<int, int>, std::string> socket_pair() {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sv) != 0)
    return base::err(std::string(std::strerror(errno)));
  // Room for half a channel window each way, so a bulk transfer finds the socket full, and
  // wakes the library and the pump, less often. The system may grant less; that only costs
  // wake-ups.
  int room = 1 << 20;
  for (int fd : sv) ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  return std::pair{sv[0], sv[1]};
}

}  // namespace

// ---- pump ---------------------------------------------------------------------------------

Pump::Pump(Strand strand, IoPtr upstream, LocalSocket local,
           std::shared_ptr<greeting::Greeting> greeting)
    : strand_(std::move(strand)),
      up_(std::move(upstream)),
      local_(std::move(local)),
      greeting_(std::move(greeting)) {}

void Pump::start() {
  auto self = shared_from_this();
  asio::co_spawn(
      strand_, [self]() { return self->downstream(); }, asio::detached);
  asio::co_spawn(
      strand_, [self]() { return self->upstream(); }, asio::detached);
}

Task<void> Pump::downstream() {
  auto self = shared_from_this();
  std::vector<char> buf(kPumpChunk);
  for (;;) {
    std::error_code ec;
    std::size_t n = co_await up_->read_some(asio::buffer(buf), ec);
    if (ec || n == 0) break;
    greeting_->record(std::string_view(buf.data(), n));
    last_rx_ = Clock::now().time_since_epoch().count();
    co_await asio::async_write(local_, asio::buffer(buf.data(), n),
                               asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
  }
  ended_ = true;
  std::error_code ignored;
  local_.shutdown(asio::socket_base::shutdown_send, ignored);
}

Task<void> Pump::upstream() {
  auto self = shared_from_this();
  std::vector<char> buf(kPumpChunk);
  bool refused = false;
  for (;;) {
    std::error_code ec;
    std::size_t n = co_await local_.async_read_some(asio::buffer(buf),
                                                    asio::redirect_error(asio::use_awaitable, ec));
    if (ec || n == 0) break;
    co_await up_->write_all(asio::buffer(buf.data(), n), ec);
    if (ec) {
      refused = true;
      break;
    }
  }
  flushed_ = true;
  // A server that hung up may have sent its last packets (a disconnect, its algorithm list)
  // before it went. The library gives up on a socket that hangs up before it has read them,
  // so its side stays open for the other direction to pass them on and end the stream; the
  // session's cut closes it.
  if (refused) co_return;
  up_->close();
  std::error_code ignored;
  local_.close(ignored);
}

void Pump::cut() {
  asio::dispatch(strand_, [self = shared_from_this()] { self->close_both(); });
}

void Pump::close_both() {
  up_->close();
  std::error_code ignored;
  local_.close(ignored);
}

// ---- session ------------------------------------------------------------------------------

Session::Session(Strand strand)
    : strand_(std::move(strand)), data_signal_(strand_), output_signal_(strand_) {
  data_signal_.expires_at(asio::steady_timer::time_point::max());
  output_signal_.expires_at(asio::steady_timer::time_point::max());
}

Session::~Session() {
  routes_.clear();
  if (event_) {
    if (s_) ssh_event_remove_session(event_, s_);
    ssh_event_free(event_);
  }
  if (s_) ssh_free(s_);
}

base::Result<void, std::string> Session::open(IoPtr upstream, const Target& target) {
  label_ = target.display();
  auto pair = socket_pair();
  if (!pair) return base::err(pair.error());
  auto [lib_end, pump_end] = *pair;
  s_ = ssh_new();
  if (!s_) {
    ::close(lib_end);
    ::close(pump_end);
    return base::err(std::string("cannot create an SSH session"));
  }
  int no = 0;
  unsigned int port = target.port;
  // The user's ssh_config is the catalogue's business, never the library's.
  ssh_options_set(s_, SSH_OPTIONS_PROCESS_CONFIG, &no);
  // The library reads "user@host" in this option; whatever it refuses must not leave the
  // session aimed at a host of its own choosing.
  if (ssh_options_set(s_, SSH_OPTIONS_HOST, target.host.c_str()) != SSH_OK) {
    ssh_free(s_);
    s_ = nullptr;
    ::close(lib_end);
    ::close(pump_end);
    return base::err(std::string("the host name is not accepted: ") + base::peer_text(target.host));
  }
  ssh_options_set(s_, SSH_OPTIONS_PORT, &port);
  ssh_options_set(s_, SSH_OPTIONS_USER, target.user.c_str());
  ssh_options_set(s_, SSH_OPTIONS_FD, &lib_end);
  ssh_set_blocking(s_, 0);
  lib_fd_ = std::make_unique<asio::posix::stream_descriptor>(strand_,
                                                             ::fcntl(lib_end, F_DUPFD_CLOEXEC, 0));
  auto pump_strand = make_strand();
  pump_ = std::make_shared<Pump>(pump_strand, std::move(upstream),
                                 LocalSocket(pump_strand, asio::local::stream_protocol(), pump_end),
                                 greeting_);
  pump_->start();
  return base::Ok{};
}

std::string Session::error_text() const {
  return s_ ? base::peer_text(ssh_get_error(s_)) : "no session";
}

Task<void> Session::wait_readable(milliseconds max) {
  asio::steady_timer t(strand_, max);
  co_await (lib_fd_->async_wait(asio::posix::descriptor_base::wait_read, quiet) ||
            t.async_wait(quiet));
}

Task<void> Session::wait_data(milliseconds max) {
  output_queued();
  asio::steady_timer t(strand_, max);
  co_await (data_signal_.async_wait(quiet) || t.async_wait(quiet));
}

void Session::notify_data() { data_signal_.cancel(); }

void Session::output_queued() {
  if (input_only_ && s_ && (ssh_get_poll_flags(s_) & SSH_WRITE_PENDING)) output_signal_.cancel();
}

Task<void> Session::wait_io(milliseconds max) {
  using asio::posix::descriptor_base;
  asio::steady_timer t(strand_, max);
  // What the socket could not take when the library wrote it stays with the library until it
  // is polled again. Waiting for input alone would leave it there until the server's next
  // packet: one socket buffer of output per round trip.
  if (ssh_get_poll_flags(s_) & SSH_WRITE_PENDING) {
    co_await (lib_fd_->async_wait(descriptor_base::wait_read, quiet) ||
              lib_fd_->async_wait(descriptor_base::wait_write, quiet) || t.async_wait(quiet));
    co_return;
  }
  input_only_ = true;
  co_await (lib_fd_->async_wait(descriptor_base::wait_read, quiet) ||
            output_signal_.async_wait(quiet) || t.async_wait(quiet));
  input_only_ = false;
}

void Session::start_driver(std::optional<std::chrono::seconds> keepalive,
                           std::uint32_t keepalive_max) {
  auto self = shared_from_this();
  event_ = ssh_event_new();
  ssh_event_add_session(event_, s_);
  asio::co_spawn(
      strand_, [self, keepalive, keepalive_max] { return self->drive(keepalive, keepalive_max); },
      asio::detached);
}

Task<void> Session::drive(std::optional<std::chrono::seconds> keepalive,
                          std::uint32_t keepalive_max) {
  auto self = shared_from_this();
  auto next = Clock::now() + keepalive.value_or(std::chrono::seconds(0));
  std::optional<Clock::time_point> sent;
  std::uint32_t missed = 0;
  while (!closed_) {
    milliseconds wait(250);
    if (keepalive)
      wait = std::clamp(std::chrono::duration_cast<milliseconds>(next - Clock::now()),
                        milliseconds(1), wait);
    co_await wait_io(wait);
    if (closed_) break;
    int rc = ssh_event_dopoll(event_, 0);
    for (int round = 1; rc == SSH_OK && round < kPollRounds && !closed_; ++round)
      rc = ssh_event_dopoll(event_, 0);
    if (rc == SSH_ERROR || !ssh_is_connected(s_) || pump_->ended()) {
      log::info("ssh: {}: connection lost", label_);
      end(close::ConnectionLost{});
      break;
    }
    notify_data();
    take_messages();
    if (keepalive && Clock::now() >= next) {
      // Any byte from the server since the last probe answers it: the reply, or other traffic.
      if (sent && pump_->last_received() < *sent) {
        if (++missed >= keepalive_max) {
          log::info("ssh: {}: {} keepalive(s) unanswered, the connection is lost", label_, missed);
          end(close::ConnectionLost{});
          break;
        }
      } else {
        missed = 0;
      }
      // The probe's answer is not matched to it, only counted as traffic; it still must not
      // land in the middle of another global request.
      if (!global_busy_) {
        // The library keeps the answered probe as its pending global request until it is
        // asked again; the first call takes that answer, the second sends the next probe.
        // Timed before the probe goes: on loopback its answer can be in before the probe's
        // call has returned, and a mark taken after it would call a live connection lost.
        sent = Clock::now();
        ssh_send_keepalive(s_);
        ssh_send_keepalive(s_);
      }
      next = Clock::now() + *keepalive;
    }
  }
  notify_data();
}

void Session::take_messages() {
  // The library queues what the server asks of us; channels the server opens for our remote
  // forwards are routed, everything else gets the default answer.
  while (!closed_) {
    ssh_message m = ssh_message_get(s_);
    if (!m) return;
    if (ssh_message_type(m) == SSH_REQUEST_CHANNEL_OPEN &&
        ssh_message_subtype(m) == SSH_CHANNEL_FORWARDED_TCPIP) {
      const char* dest = ssh_message_channel_request_open_destination(m);
      int port = ssh_message_channel_request_open_destination_port(m);
      const char* orig = ssh_message_channel_request_open_originator(m);
      std::string from = fmt::format("{}:{}", orig ? orig : "",
                                     ssh_message_channel_request_open_originator_port(m));
      std::string address = dest ? dest : "";
      routes_.route(address, static_cast<std::uint32_t>(port), Incoming(m, std::move(from)));
      continue;
    }
    ssh_message_reply_default(m);
    ssh_message_free(m);
  }
}

Task<bool> Session::take_global_slot() {
  auto self = shared_from_this();
  while (!begin_global_request()) {
    if (closed_) co_return false;
    co_await sleep_for(milliseconds(20));
  }
  co_return !closed_;
}

void Session::end(CloseReason why) {
  {
    std::lock_guard lock(reason_mu_);
    if (!reason_) reason_ = std::move(why);
  }
  closed_ = true;
  if (pump_) pump_->cut();
  notify_data();
}

std::optional<CloseReason> Session::reason() const {
  std::lock_guard lock(reason_mu_);
  return reason_;
}

void Session::cut() {
  asio::dispatch(strand_, [self = shared_from_this()] { self->end(close::Error{"cut"}); });
}

void Session::disconnect(std::function<void()> then) {
  auto self = shared_from_this();
  asio::co_spawn(
      strand_,
      [self, then = std::move(then)]() -> Task<void> {
        if (!self->closed_) {
          log::debug("ssh: {}: disconnecting", self->label_);
          {
            std::lock_guard lock(self->reason_mu_);
            if (!self->reason_) self->reason_ = close::ByUser{};
          }
          self->closed_ = true;
          ssh_disconnect(self->s_);
          // The pump passes the goodbye on, then sees the end of the library's side.
          std::error_code ignored;
          ::shutdown(self->lib_fd_->native_handle(), SHUT_RDWR);
          for (int i = 0; i < 40 && self->pump_ && !self->pump_->flushed(); ++i)
            co_await sleep_for(milliseconds(25));
          if (self->pump_) self->pump_->cut();
          self->notify_data();
        }
        if (then) then();
      },
      asio::detached);
}

Task<Session::Forward> Session::open_forward(const std::string& host, std::uint16_t port) {
  auto self = shared_from_this();
  if (closed_) co_return std::string("the connection is closed");
  ssh_channel ch = ssh_channel_new(s_);
  if (!ch) co_return error_text();
  for (;;) {
    int rc = ssh_channel_open_forward(ch, host.c_str(), port, "127.0.0.1", 0);
    if (rc == SSH_OK) break;
    if (rc == SSH_ERROR || closed_) {
      std::string text = closed_ ? "the connection is closed" : error_text();
      if (!closed_) ssh_channel_free(ch);
      co_return text;
    }
    co_await wait_data(milliseconds(50));
  }
  auto pair = socket_pair();
  if (!pair) {
    ssh_channel_close(ch);
    ssh_channel_free(ch);
    co_return pair.error();
  }
  auto local = std::make_shared<LocalSocket>(strand_, asio::local::stream_protocol(), pair->second);
  asio::co_spawn(strand_, serve_forward(ch, local), asio::detached);
  co_return IoPtr(std::make_unique<StreamIo<LocalSocket>>(
      LocalSocket(io(), asio::local::stream_protocol(), pair->first)));
}

Task<void> Session::serve_forward(ssh_channel ch, std::shared_ptr<LocalSocket> local) {
  // Frees the channel once both directions are done.
  struct Holder {
    Holder(std::shared_ptr<Session> s, ssh_channel c, std::shared_ptr<LocalSocket> l)
        : session(std::move(s)), ch(c), local(std::move(l)) {}
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    std::shared_ptr<Session> session;
    ssh_channel ch;
    std::shared_ptr<LocalSocket> local;
    ~Holder() {
      std::error_code ignored;
      local->close(ignored);
      // Once the session has ended the library owns its channels (a disconnect frees them).
      if (!session->closed_) {
        ssh_channel_close(ch);
        ssh_channel_free(ch);
      }
    }
  };
  auto holder = std::make_shared<Holder>(shared_from_this(), ch, local);
  // From the next hop to the channel.
  asio::co_spawn(
      strand_,
      [holder]() -> Task<void> {
        std::array<char, 16384> buf;
        auto& self = *holder->session;
        for (;;) {
          std::error_code ec;
          std::size_t n = co_await holder->local->async_read_some(
              asio::buffer(buf), asio::redirect_error(asio::use_awaitable, ec));
          if (ec || n == 0) {
            if (!self.closed_) ssh_channel_send_eof(holder->ch);
            co_return;
          }
          std::size_t off = 0;
          while (off < n) {
            if (self.closed_) co_return;
            int w = ssh_channel_write(holder->ch, buf.data() + off, static_cast<uint32_t>(n - off));
            if (w == SSH_ERROR) co_return;
            off += static_cast<std::size_t>(w);
            if (off < n)
              co_await self.wait_data(milliseconds(50));
            else
              self.output_queued();
          }
        }
      },
      asio::detached);
  // From the channel to the next hop. Not reading while the next hop is slow leaves the
  // channel's window closed, so the server waits instead of our memory growing.
  std::array<char, 16384> buf;
  for (;;) {
    if (closed_) break;
    int n = ssh_channel_read_nonblocking(ch, buf.data(), buf.size(), 0);
    if (n > 0) {
      std::error_code ec;
      co_await asio::async_write(*local, asio::buffer(buf.data(), static_cast<std::size_t>(n)),
                                 asio::redirect_error(asio::use_awaitable, ec));
      if (ec) break;
      continue;
    }
    if (n == SSH_ERROR || ssh_channel_is_eof(ch) || ssh_channel_is_closed(ch)) break;
    co_await wait_data(milliseconds(200));
  }
  std::error_code ignored;
  local->shutdown(asio::socket_base::shutdown_send, ignored);
}

}  // namespace tarnwick::ssh::detail
