#include "telnet/session.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>

#include "base/log.hpp"
#include "base/thread.hpp"
#include "telnet/engine.hpp"
#include "telnet/login.hpp"

namespace tarnwick::telnet {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The prompt is judged only once the host has been quiet this long, so that a prompt split
// over several chunks is seen whole.
constexpr auto kQuiet = 150ms;
constexpr auto kConnectLimit = 20s;

// The waker of the command channel outlives the session (the channel keeps it), so the file
// descriptor it writes to is owned here and closed with the last holder.
struct WakeFd {
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ~WakeFd() {
    if (fd >= 0) ::close(fd);
  }
  void ring() const {
    std::uint64_t one = 1;
    (void)!::write(fd, &one, sizeof one);
  }
  void clear() const {
    std::uint64_t n;
    (void)!::read(fd, &n, sizeof n);
  }
};

ssh::Unreachable unreachable_kind(int err) {
  switch (err) {
    case ECONNREFUSED: return ssh::Unreachable::Refused;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN: return ssh::Unreachable::NoRoute;
    default: return ssh::Unreachable::Other;
  }
}

class Session {
 public:
  Session(TelnetStart start, std::uint16_t cols, std::uint16_t rows,
          std::shared_ptr<base::Channel<ssh::Command>> commands, ssh::Sender<ssh::Event> events)
      : start_(std::move(start)),
        engine_(start_.term, cols, rows),
        commands_(std::move(commands)),
        events_(std::move(events)),
        wake_(std::make_shared<WakeFd>()) {}

  ~Session() {
    if (fd_ >= 0) ::close(fd_);
  }

  void run() {
    auto w = wake_;
    commands_->set_waker(std::make_shared<base::FunctionWaker>([w] { w->ring(); }));
    ssh::CloseReason reason = body();
    // The stream and the secret go before the tab hears the end.
    login_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    start_.password.reset();
    queued_.clear();
    commands_->close();
    (void)commands_->drain();
    events_.send(ssh::event::Closed{std::move(reason)});
  }

 private:
  ssh::CloseReason body() {
    emit(ssh::event::Connecting{});
    if (auto failed = connect()) return std::move(*failed);
    log::debug("telnet: {}:{}: connected", start_.host, start_.port);
    if (start_.password && !start_.password->empty()) login_.emplace(start_.user, true);
    clock_ = Clock::now();
    if (!write(engine_.start())) return ssh::close::ConnectionLost{};
    emit(ssh::event::Opened{});
    connected_ = true;
    while (!queued_.empty()) {
      auto c = std::move(queued_.front());
      queued_.pop_front();
      if (std::holds_alternative<ssh::command::Disconnect>(c)) return ssh::close::ByUser{};
      apply(c);
    }
    return loop();
  }

  ssh::CloseReason loop() {
    std::uint8_t buf[4096];
    for (;;) {
      if (broken_) return ssh::close::ConnectionLost{};
      if (events_.receiver_gone()) return ssh::close::ByUser{};
      int timeout = -1;
      if (timer_) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*timer_ - Clock::now());
        timeout = static_cast<int>(std::max<std::int64_t>(0, left.count()));
      }
      pollfd p[2] = {{fd_, POLLIN, 0}, {wake_->fd, POLLIN, 0}};
      int rc = ::poll(p, 2, timeout);
      if (rc < 0 && errno != EINTR) return ssh::close::Error{std::strerror(errno)};
      if (p[1].revents) {
        if (!take_commands()) return ssh::close::ByUser{};
      }
      if (p[0].revents) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n == 0) return ssh::close::Exited{std::nullopt};
        if (n < 0 && errno != EINTR && errno != EAGAIN) return ssh::close::ConnectionLost{};
        if (n > 0) received(buf, static_cast<std::size_t>(n));
      }
      if (timer_ && Clock::now() >= *timer_) {
        timer_.reset();
        answer();
      }
    }
  }

  // Opens the TCP stream; commands that come meanwhile wait, except a close.
  std::optional<ssh::CloseReason> connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string port = std::to_string(start_.port);
    if (int rc = ::getaddrinfo(start_.host.c_str(), port.c_str(), &hints, &list); rc != 0)
      return ssh::close::Unreachable{ssh::Unreachable::NoSuchHost, ::gai_strerror(rc)};
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> hold(list, ::freeaddrinfo);
    const auto deadline = Clock::now() + kConnectLimit;
    int last_error = ECONNREFUSED;
    for (addrinfo* a = list; a; a = a->ai_next) {
      int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) {
        last_error = errno;
        continue;
      }
      fd_ = fd;
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return opened();
      if (errno != EINPROGRESS) {
        last_error = errno;
        ::close(fd_);
        fd_ = -1;
        continue;
      }
      for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
          return ssh::close::TimedOut{static_cast<std::uint64_t>(kConnectLimit.count())};
        }
        pollfd p[2] = {{fd, POLLOUT, 0}, {wake_->fd, POLLIN, 0}};
        if (::poll(p, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
          return ssh::close::Error{std::strerror(errno)};
        if (p[1].revents && !take_commands()) return ssh::close::ByUser{};
        if (p[0].revents) break;
      }
      int err = 0;
      socklen_t len = sizeof err;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err == 0) return opened();
      last_error = err;
      ::close(fd_);
      fd_ = -1;
    }
    return ssh::close::Unreachable{unreachable_kind(last_error), std::strerror(last_error)};
  }

  std::optional<ssh::CloseReason> opened() {
    int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return std::nullopt;
  }

  // False once the session must end at the user's request.
  bool take_commands() {
    wake_->clear();
    for (auto& c : commands_->drain()) {
      if (std::holds_alternative<ssh::command::Disconnect>(c)) return false;
      if (connected_)
        apply(c);
      else
        queued_.push_back(std::move(c));
    }
    return !commands_->closed();
  }

  void apply(const ssh::Command& c) {
    if (auto* in = std::get_if<ssh::command::Input>(&c)) {
      if (login_) {
        login_->user_typed(in->bytes.data(), in->bytes.size());
        if (login_->stopped()) drop_login();
      }
      write(engine_.send(in->bytes));
    } else if (auto* r = std::get_if<ssh::command::Resize>(&c)) {
      auto bytes = engine_.resize(r->cols, r->rows);
      if (!bytes.empty()) write(bytes);
    }
  }

  void received(const std::uint8_t* p, std::size_t n) {
    Received r = engine_.receive(p, n);
    if (!r.reply.empty()) write(r.reply);
    if (login_) {
      login_->feed(r.data.data(), r.data.size(), Clock::now() - clock_);
      if (login_->prompt() != login::Prompt::Nothing)
        timer_ = Clock::now() + kQuiet;
      else
        timer_.reset();
      if (login_->stopped()) drop_login();
    }
    if (!r.data.empty()) emit(ssh::event::Output{std::move(r.data)});
  }

  void answer() {
    if (!login_) return;
    auto reply = login_->answer();
    if (reply == login::Reply::User) {
      std::string line = *login_->user() + "\r";
      write(engine_.send(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    } else if (reply == login::Reply::Password) {
      base::SecretBytes typed;
      typed.reserve(start_.password->size() + 1);
      typed.append(start_.password->view());
      typed.push_back('\r');
      base::SecretBytes wire = engine_.send_secret(typed);
      write(wire.data(), wire.size());
    } else if (reply == login::Reply::GiveUp) {
      log::info("telnet: logging in by itself failed; the user types");
      std::string text = start_.notice + login_->last_line();
      emit(ssh::event::Output{Bytes(text.begin(), text.end())});
    }
    if (login_->stopped()) drop_login();
  }

  void drop_login() {
    login_.reset();
    timer_.reset();
    // Nothing is left to type by itself: the saved password need not stay in memory.
    start_.password.reset();
  }

  bool write(const Bytes& b) { return write(b.data(), b.size()); }
  bool write(const std::uint8_t* p, std::size_t n) {
    while (n > 0 && !broken_) {
      ssize_t k = ::send(fd_, p, n, MSG_NOSIGNAL);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) {
        broken_ = true;
        break;
      }
      p += k;
      n -= static_cast<std::size_t>(k);
    }
    return !broken_;
  }

  void emit(ssh::Event e) { (void)events_.send(std::move(e)); }

  TelnetStart start_;
  Telnet engine_;
  std::shared_ptr<base::Channel<ssh::Command>> commands_;
  ssh::Sender<ssh::Event> events_;
  std::shared_ptr<WakeFd> wake_;
  int fd_ = -1;
  bool connected_ = false;
  bool broken_ = false;
  std::deque<ssh::Command> queued_;
  std::optional<login::Login> login_;
  Clock::time_point clock_;
  std::optional<Clock::time_point> timer_;
};

}  // namespace

SessionHandle terminal(TelnetStart start, std::uint16_t cols, std::uint16_t rows) {
  auto commands = std::make_shared<base::Channel<ssh::Command>>();
  auto [event_tx, event_rx] = ssh::make_pipe<ssh::Event>();
  auto session = std::make_shared<Session>(std::move(start), cols, rows, commands, event_tx);
  try {
    base::spawn("telnet", [session] { session->run(); }).detach();
  } catch (const std::system_error& e) {
    event_tx.send(ssh::event::Closed{ssh::close::Error{e.what()}});
  }
  return {ssh::Sender<ssh::Command>(commands), std::move(event_rx)};
}

}  // namespace tarnwick::telnet
