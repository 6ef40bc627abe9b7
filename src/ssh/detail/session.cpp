#include "ssh/detail/session.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libssh/server.h>

#include <array>
#include <cstddef>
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

base::Result<std::pair<int, int>, close::Error> socket_pair() {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sv) != 0) {
    const int e = errno;
    return base::err(close::Error{std::strerror(e), close::ErrorKind::System, e});
  }
  // Room for half a channel window each way, so a bulk transfer finds the socket full, and
  // wakes the library and the pump, less often. The system may grant less; that only costs
  // wake-ups.
  int room = 1 << 20;
  for (int fd : sv) ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  return std::pair{sv[0], sv[1]};
}

// Bytes waiting to be read on a socket.
std::size_t queued(int fd) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

// What the system has received on a TCP socket, read or not: the kernel's tcp_info goes on past
// the part the C library declares, with fields only ever added at its end.
std::optional<std::uint64_t> tcp_received(int fd) {
  struct Info {
    tcp_info declared;
    std::uint64_t pacing_rate;
    std::uint64_t max_pacing_rate;
    std::uint64_t bytes_acked;
    std::uint64_t bytes_received;
  } info{};
  socklen_t len = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
      len < offsetof(Info, bytes_received) + sizeof info.bytes_received)
    return std::nullopt;
  return info.bytes_received;
}

// Whether this system's TCP sockets count what they received (Linux 4.1 on).
bool tcp_counts() {
  static const bool counts = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = tcp_received(fd).has_value();
    ::close(fd);
    return ok;
  }();
  return counts;
}

// A read or write that ended because the far end closed or reset the stream.
bool peer_ended(const std::error_code& ec) {
  return !ec || ec == asio::error::eof || ec == asio::error::connection_reset ||
         ec == asio::error::broken_pipe;
}

}  // namespace

// ---- pump ---------------------------------------------------------------------------------

Pump::Pump(Strand strand, IoPtr upstream, LocalSocket local,
           std::shared_ptr<greeting::Greeting> greeting)
    : strand_(std::move(strand)),
      up_(std::move(upstream)),
      local_(std::move(local)),
      greeting_(std::move(greeting)),
      exited_(strand_) {
  exited_.expires_at(asio::steady_timer::time_point::max());
}

void Pump::start() {
  // The hand-over's state belongs to the strand, from the first spawn on.
  asio::dispatch(strand_, [self = shared_from_this()] {
    self->spawn_downstream();
    self->spawn_upstream();
  });
}

// Each direction can be stopped in its read, and only there, so a pause never cuts a write in
// two; a read whose bytes came in as it was stopped still passes them on.
void Pump::spawn_downstream() {
  ++running_;
  asio::co_spawn(
      strand_, [self = shared_from_this()]() { return self->downstream(); },
      asio::bind_cancellation_slot(down_cancel_.slot(), asio::detached));
}

void Pump::spawn_upstream() {
  ++running_;
  asio::co_spawn(
      strand_, [self = shared_from_this()]() { return self->upstream(); },
      asio::bind_cancellation_slot(up_cancel_.slot(), asio::detached));
}

void Pump::exited() {
  if (--running_ == 0) exited_.cancel();
}

Task<void> Pump::downstream() {
  auto self = shared_from_this();
  co_await asio::this_coro::throw_if_cancelled(false);
  std::vector<char> buf(kPumpChunk);
  for (;;) {
    if (pausing_) {
      down_paused_ = true;
      exited();
      co_return;
    }
    std::error_code ec;
    down_reading_ = true;
    std::size_t n = co_await up_->read_some(asio::buffer(buf), ec);
    down_reading_ = false;
    if (pausing_ && n == 0 && ec == asio::error::operation_aborted) continue;
    if (ec || n == 0) {
      by_peer_ = peer_ended(ec);
      break;
    }
    greeting_->record(std::string_view(buf.data(), n));
    received_ += n;
    co_await asio::async_write(local_, asio::buffer(buf.data(), n),
                               asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
  }
  ended_ = true;
  std::error_code ignored;
  local_.shutdown(asio::socket_base::shutdown_send, ignored);
  exited();
}

Task<void> Pump::upstream() {
  auto self = shared_from_this();
  co_await asio::this_coro::throw_if_cancelled(false);
  std::vector<char> buf(kPumpChunk);
  bool refused = false;
  for (;;) {
    if (pausing_) {
      up_paused_ = true;
      exited();
      co_return;
    }
    std::error_code ec;
    up_reading_ = true;
    std::size_t n = co_await local_.async_read_some(asio::buffer(buf),
                                                    asio::redirect_error(asio::use_awaitable, ec));
    up_reading_ = false;
    if (pausing_ && n == 0 && ec == asio::error::operation_aborted) continue;
    if (ec || n == 0) break;
    co_await up_->write_all(asio::buffer(buf.data(), n), ec);
    if (ec) {
      if (peer_ended(ec)) by_peer_ = true;
      refused = true;
      break;
    }
  }
  flushed_ = true;
  exited();
  // A server that hung up may have sent its last packets (a disconnect, its algorithm list)
  // before it went. The library gives up on a socket that hangs up before it has read them,
  // so its side stays open for the other direction to pass them on and end the stream; the
  // session's cut closes it.
  if (refused) co_return;
  up_->close();
  std::error_code ignored;
  local_.close(ignored);
}

Task<bool> Pump::pause() {
  auto self = shared_from_this();
  pausing_ = true;
  if (down_reading_) down_cancel_.emit(asio::cancellation_type::terminal);
  if (up_reading_) up_cancel_.emit(asio::cancellation_type::terminal);
  while (running_ > 0) co_await exited_.async_wait(quiet);
  pausing_ = false;
  co_return down_paused_&& up_paused_;
}

Task<bool> Pump::pass_on() {
  auto self = shared_from_this();
  std::vector<char> buf(kPumpChunk);
  std::error_code ec;
  local_.non_blocking(true, ec);
  for (;;) {
    std::size_t n = local_.read_some(asio::buffer(buf), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) break;
    if (ec || n == 0) co_return false;
    co_await up_->write_all(asio::buffer(buf.data(), n), ec);
    if (ec) {
      // As the upstream direction does when the server refuses: the library's side stays
      // open for the server's last packets.
      up_paused_ = false;
      flushed_ = true;
      co_return false;
    }
  }
  local_.non_blocking(false, ec);
  co_return true;
}

void Pump::resume() {
  if (down_paused_) {
    down_paused_ = false;
    spawn_downstream();
  }
  if (up_paused_) {
    up_paused_ = false;
    spawn_upstream();
  }
}

std::size_t Pump::unsent() { return queued(local_.native_handle()); }

int Pump::hand_over(int lib_fd) {
  int fd = up_->release_tcp();
  if (fd < 0) return -1;
  down_paused_ = up_paused_ = false;
  // The library polls its socket but reads and writes it as one that never blocks.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
      ::dup3(fd, lib_fd, O_CLOEXEC) < 0) {
    ::close(fd);
    ended_ = true;
    flushed_ = true;
    std::error_code ignored;
    local_.close(ignored);
    return -2;
  }
  std::error_code ignored;
  local_.close(ignored);
  return fd;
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

base::Result<void, close::Error> Session::open(IoPtr upstream, const Target& target) {
  label_ = target.display();
  auto pair = socket_pair();
  if (!pair) return base::err(pair.error());
  auto [lib_end, pump_end] = *pair;
  s_ = ssh_new();
  if (!s_) {
    ::close(lib_end);
    ::close(pump_end);
    // The library allocates and nothing else here: it fails only for want of memory.
    return base::err(
        close::Error{"cannot create an SSH session", close::ErrorKind::System, ENOMEM});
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
    return base::err(close::Error{base::peer_text(target.host), close::ErrorKind::BadHostName});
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

bool Session::server_gone() const {
  if (direct_) return (ssh_get_status(s_) & (SSH_CLOSED | SSH_CLOSED_ERROR)) != 0;
  return pump_ && pump_->ended();
}

bool Session::connection_gone() const {
  return closed() || !ssh_is_connected(s_) ||
         (ssh_get_status(s_) & (SSH_CLOSED | SSH_CLOSED_ERROR)) != 0;
}

std::uint64_t Session::received() const {
  if (direct_) return tcp_received(lib_fd_->native_handle()).value_or(0);
  return pump_ ? pump_->received() : 0;
}

Task<void> Session::hand_over_socket() {
  auto self = shared_from_this();
  // Keepalives count what the socket received: without that count the pump stays.
  if (!pump_ || direct_ || closed_ || !tcp_counts()) co_return;
  auto pump = pump_;
  const int lib = ssh_get_fd(s_);
  // The pump's steps run on its strand. Each is made apart from its co_await: GCC 12 destroys
  // non-trivial temporaries of a co_await expression twice.
  const auto on_pump = [&pump](auto step) {
    return asio::co_spawn(
        pump->strand(), [pump, step]() { return step(*pump); }, asio::use_awaitable);
  };
  const auto resume = [](Pump& p) -> Task<void> {
    p.resume();
    co_return;
  };
  const auto pause = [](Pump& p) { return p.pause(); };
  const auto pass_on = [](Pump& p) { return p.pass_on(); };
  const auto hand_over = [lib](Pump& p) -> Task<int> { co_return p.hand_over(lib); };

  auto pausing = on_pump(pause);
  if (!co_await std::move(pausing)) {
    auto resuming = on_pump(resume);
    co_await std::move(resuming);
    co_return;
  }
  if (!event_) {
    event_ = ssh_event_new();
    ssh_event_add_session(event_, s_);
  }
  // The library takes in what the pump gave it, and what it writes meanwhile is passed on,
  // until the pair holds nothing either way. Nothing comes from the server while the pump is
  // paused, so this ends; the bound is for a library that stops reading.
  bool empty = false;
  for (int round = 0; round < 1000 && !empty && !closed_; ++round) {
    if (queued(lib) > 0) {
      if (ssh_event_dopoll(event_, 0) == SSH_ERROR) break;
      continue;
    }
    if (pump->unsent() > 0) {
      auto passing = on_pump(pass_on);
      if (!co_await std::move(passing)) break;
      continue;
    }
    empty = true;
  }
  int fd = -1;
  if (empty && !closed_) {
    auto handing = on_pump(hand_over);
    fd = co_await std::move(handing);
  }
  if (fd == -2) co_return;  // the pump is cut; the driver finds the connection lost
  if (fd < 0) {
    auto resuming = on_pump(resume);
    co_await std::move(resuming);
    co_return;
  }
  lib_fd_ = std::make_unique<asio::posix::stream_descriptor>(strand_, fd);
  direct_ = true;
  pump_.reset();
  log::debug("ssh: {}: the library has the socket itself", label_);
}

void Session::start_driver(std::optional<std::chrono::seconds> keepalive,
                           std::uint32_t keepalive_max) {
  auto self = shared_from_this();
  if (!event_) {
    event_ = ssh_event_new();
    ssh_event_add_session(event_, s_);
  }
  asio::co_spawn(
      strand_, [self, keepalive, keepalive_max] { return self->drive(keepalive, keepalive_max); },
      asio::detached);
}

Task<void> Session::drive(std::optional<std::chrono::seconds> keepalive,
                          std::uint32_t keepalive_max) {
  auto self = shared_from_this();
  auto next = Clock::now() + keepalive.value_or(std::chrono::seconds(0));
  std::optional<std::uint64_t> sent;  // what had come in when the last probe went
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
    if (rc == SSH_ERROR || !ssh_is_connected(s_) || server_gone()) {
      const bool by_peer = closed_by_server();
      log::info("ssh: {}: connection lost{}", label_, by_peer ? ": the server closed it" : "");
      end(close::ConnectionLost{by_peer});
      break;
    }
    notify_data();
    take_messages();
    if (keepalive && Clock::now() >= next) {
      // Any byte from the server since the last probe answers it: the reply, or other traffic.
      if (sent && received() == *sent) {
        if (++missed >= keepalive_max) {
          log::info("ssh: {}: {} keepalive(s) unanswered, the connection is lost", label_, missed);
          end(close::ConnectionLost{false});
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
        // Counted before the probe goes: on loopback its answer can be in before the probe's
        // call has returned, and a mark taken after it would call a live connection lost.
        sent = received();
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
  // The library's calls fail from now on, and the server reads the end of the stream.
  if (direct_) ::shutdown(lib_fd_->native_handle(), SHUT_RDWR);
  notify_data();
}

std::optional<CloseReason> Session::reason() const {
  std::lock_guard lock(reason_mu_);
  return reason_;
}

CloseReason Session::lost() const {
  std::lock_guard lock(reason_mu_);
  if (reason_ && reason_->is<close::ConnectionLost>()) return *reason_;
  return close::ConnectionLost{};
}

bool Session::closed_by_server() const {
  if (!direct_) return pump_ && pump_->ended_by_peer();
  // The library owns the socket: its words say how the stream ended.
  const std::string text = ssh_get_error(s_);
  for (std::string_view said :
       {"disconnected", "reset by peer", "Broken pipe", "SSH_MSG_DISCONNECT"})
    if (text.find(said) != std::string::npos) return true;
  return false;
}

void Session::cut() {
  asio::dispatch(strand_, [self = shared_from_this()] {
    self->end(close::Error{"cut", close::ErrorKind::Lost});
  });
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
          // The pump passes the goodbye on, then sees the end of the library's side. A socket
          // of the library's own has the goodbye already: what the socket holds is sent before
          // the end of the stream.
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
  if (closed_) co_return lost();
  ssh_channel ch = ssh_channel_new(s_);
  if (!ch) co_return CloseReason(close::JumpFailed{error_text()});
  for (;;) {
    int rc = ssh_channel_open_forward(ch, host.c_str(), port, "127.0.0.1", 0);
    if (rc == SSH_OK) break;
    if (closed_) co_return lost();
    if (rc == SSH_ERROR) {
      std::string text = error_text();
      ssh_channel_free(ch);
      co_return CloseReason(close::JumpFailed{std::move(text)});
    }
    co_await wait_data(milliseconds(50));
  }
  auto pair = socket_pair();
  if (!pair) {
    ssh_channel_close(ch);
    ssh_channel_free(ch);
    co_return CloseReason(pair.error());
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
