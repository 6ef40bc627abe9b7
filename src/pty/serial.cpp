#include "pty/serial.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "base/log.hpp"
#include "base/thread.hpp"
#include "pty/serial_speed.hpp"
#include "pty/serial_termios.hpp"
#include "ssh/pipe.hpp"

namespace tarnwick::pty::serial {

namespace {

using namespace std::chrono_literals;

// How long a thread may block on the line before it looks at the closed flag again.
constexpr int kTimeoutMs = 100;

struct Registry {
  std::mutex mu;
  std::set<std::string> keys;
};

Registry& open_devices() {
  static Registry* r = new Registry();
  return *r;
}

bool try_register(const std::string& key) {
  auto& r = open_devices();
  std::lock_guard lock(r.mu);
  return r.keys.insert(key).second;
}

void unregister(const std::string& key) {
  auto& r = open_devices();
  std::lock_guard lock(r.mu);
  r.keys.erase(key);
}

std::string error_text(int err) { return std::error_code(err, std::system_category()).message(); }

char parity_letter(config::SerialParity p) {
  switch (p) {
    case config::SerialParity::Odd: return 'O';
    case config::SerialParity::Even: return 'E';
    default: return 'N';
  }
}

}  // namespace

void detail::apply_line_settings(const config::SerialOptions& o, termios& t) {
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  switch (o.data_bits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  if (o.stop_bits == 2) t.c_cflag |= CSTOPB;
  if (o.parity == config::SerialParity::Odd) t.c_cflag |= PARENB | PARODD;
  if (o.parity == config::SerialParity::Even) t.c_cflag |= PARENB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (o.flow == config::SerialFlow::Software) t.c_iflag |= IXON | IXOFF;
  if (o.flow == config::SerialFlow::Hardware) t.c_cflag |= CRTSCTS;
  // Reads wait for at least one byte; the 100 ms time-out comes from poll, so that a read
  // of 0 bytes always means the line closed.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

namespace {

// errno tells why it failed.
bool configure(int fd, const config::SerialOptions& o) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  detail::apply_line_settings(o, t);
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  return detail::set_speed(fd, o.baud) == 0;
}

// Waits up to the time-out for the line; false when it timed out.
bool wait_for(int fd, short what) {
  pollfd p{fd, what, 0};
  int rc = ::poll(&p, 1, kTimeoutMs);
  return rc > 0;
}

}  // namespace

struct Held {
  int fd = -1;
  std::string key;
  ~Held() {
    if (fd >= 0) ::close(fd);
    unregister(key);
  }
};

namespace {

// The first thread to set the flag reports; every later finder ends silently.
bool first_to_close(std::atomic<bool>& closed) { return !closed.exchange(true); }

void read_loop(std::shared_ptr<std::atomic<bool>> closed, std::shared_ptr<Held> held,
               ssh::Sender<SerialEvent> events) {
  std::vector<std::uint8_t> buf(4096, 0);
  while (!closed->load()) {
    if (!wait_for(held->fd, POLLIN)) continue;
    ssize_t n = ::read(held->fd, buf.data(), buf.size());
    if (n > 0) {
      if (!events.send(serial_event::Data{Bytes(buf.begin(), buf.begin() + n)})) return;
      continue;
    }
    if (n == 0) {
      if (!first_to_close(*closed)) return;
      log::info("serial: the line closed");
      events.send(serial_event::Gone{"end of file"});
      return;
    }
    int err = errno;
    if (err == EAGAIN || err == EINTR || err == ETIMEDOUT) continue;
    if (!first_to_close(*closed)) return;
    log::info("serial: read failed: {}", error_text(err));
    events.send(serial_event::Gone{error_text(err)});
    return;
  }
}

constexpr int kWroteZero = -1;

// 0 when every byte went out or the port is being closed, else the errno of the failure
// (kWroteZero for a write that took nothing).
int write_out(int fd, const std::uint8_t* p, std::size_t n, const std::atomic<bool>& closed) {
  while (n > 0) {
    if (closed.load()) return 0;
    if (!wait_for(fd, POLLOUT)) continue;
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EAGAIN || errno == EINTR || errno == ETIMEDOUT) continue;
      return errno;
    }
    if (k == 0) return kWroteZero;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

void write_loop(std::shared_ptr<base::Channel<Bytes>> queue, std::shared_ptr<Held> held,
                std::shared_ptr<std::atomic<bool>> closed, ssh::Sender<SerialEvent> events) {
  // Bytes queued once the writer has ended are dropped at once instead of piling up.
  struct CloseQueue {
    base::Channel<Bytes>& q;
    ~CloseQueue() {
      q.close();
      (void)q.drain();
    }
  } close_queue{*queue};
  while (auto buf = queue->pop()) {
    int err = write_out(held->fd, buf->data(), buf->size(), *closed);
    if (err == 0) {
      if (closed->load()) return;
      continue;
    }
    if (!first_to_close(*closed)) return;
    std::string text = err == kWroteZero ? "the line took no bytes" : error_text(err);
    log::info("serial: write failed: {}", text);
    events.send(serial_event::WriteFailed{text, err == kWroteZero ? 0 : err});
    return;
  }
}

}  // namespace

std::string port_key(const std::string& device) {
  std::error_code ec;
  auto resolved = std::filesystem::canonical(device, ec);
  return ec ? device : resolved.string();
}

base::Result<Serial::Opened, OpenError> Serial::open(const config::SerialOptions& options) {
  const std::string& device = options.device;
  const std::string key = port_key(device);
  // A port this process is closing right now (its threads end within one time-out) becomes
  // free shortly, as on a reconnection: wait for it a little before calling it taken.
  const auto deadline = std::chrono::steady_clock::now() + 500ms;
  while (!try_register(key)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      log::info("serial: {}: already open in this program", device);
      return base::err(OpenError{OpenError::Kind::OpenHere, "open in another tab"});
    }
    std::this_thread::sleep_for(20ms);
  }
  auto held = std::make_shared<Held>();
  held->key = key;

  // Non-blocking with CLOCAL so that a line without carrier never hangs the open.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    held->fd = fd;
    if (!isatty(fd)) {
      err = ENOTTY;
    } else if (!configure(fd, options)) {
      err = errno;
    } else {
      int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
    }
  }
  if (err != 0) {
    held.reset();  // closes the descriptor and frees the key
    log::info("serial: {}: cannot open: {}", device, error_text(err));
    if (err == ENOENT || err == ENODEV || err == ENXIO)
      return base::err(OpenError{OpenError::Kind::NotFound, "no such port"});
    if (err == EACCES || err == EPERM || err == EBUSY)
      return base::err(OpenError{OpenError::Kind::Busy, error_text(err), err});
    return base::err(OpenError{OpenError::Kind::Other, error_text(err), err});
  }
  if (::ioctl(fd, TIOCEXCL) != 0)
    log::debug("serial: {}: exclusive use not set: {}", device, error_text(errno));
  log::info("serial: {}: open at {} {}{}{}", device, options.baud, options.data_bits,
            parity_letter(options.parity), options.stop_bits);

  auto closed = std::make_shared<std::atomic<bool>>(false);
  auto events = std::make_shared<EventQueue>();
  auto queue = std::make_shared<base::Channel<Bytes>>();
  ssh::Sender<SerialEvent> tx(events);
  try {
    base::spawn("serial-read", [closed, held, tx] { read_loop(closed, held, tx); }).detach();
  } catch (const std::system_error& e) {
    closed->store(true);
    return base::err(OpenError{OpenError::Kind::Other, e.code().message(), e.code().value()});
  }
  try {
    base::spawn("serial-write", [queue, held, closed, tx] {
      write_loop(queue, held, closed, tx);
    }).detach();
  } catch (const std::system_error& e) {
    // The reader ends at its next time-out and lets the port go.
    closed->store(true);
    return base::err(OpenError{OpenError::Kind::Other, e.code().message(), e.code().value()});
  }
  return Opened{Serial(std::move(queue), std::move(held), std::move(closed)), std::move(events)};
}

Serial::Serial(std::shared_ptr<base::Channel<Bytes>> out, std::shared_ptr<Held> held,
               std::shared_ptr<std::atomic<bool>> closed)
    : out_(std::move(out)), held_(std::move(held)), closed_(std::move(closed)) {}

Serial& Serial::operator=(Serial&& o) noexcept {
  if (this != &o) {
    release();
    out_ = std::move(o.out_);
    held_ = std::move(o.held_);
    closed_ = std::move(o.closed_);
  }
  return *this;
}

Serial::~Serial() { release(); }

void Serial::release() {
  if (closed_) closed_->store(true);
  // The writer wakes, sees the end of its queue and lets the port go.
  if (out_) out_->close();
  out_.reset();
  held_.reset();
  closed_.reset();
}

void Serial::write(const std::uint8_t* p, std::size_t n) {
  if (out_) out_->push(Bytes(p, p + n));
}

void Serial::send_break() {
  if (!held_) return;
  auto held = held_;
  try {
    base::spawn("serial-break", [held] {
      if (::ioctl(held->fd, TIOCSBRK) != 0) {
        log::info("serial: break failed: {}", error_text(errno));
        return;
      }
      std::this_thread::sleep_for(250ms);
      (void)::ioctl(held->fd, TIOCCBRK);
    }).detach();
  } catch (const std::system_error&) {
    // A break that cannot start is not worth ending the session for.
  }
}

int Serial::fd() const { return held_ ? held_->fd : -1; }

}  // namespace tarnwick::pty::serial
