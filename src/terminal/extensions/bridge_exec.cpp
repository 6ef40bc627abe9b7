// "ssh.exec": one remote command on a connection the user has open, with the bridge's limits
// (8 running, 1 to 600 seconds, about 8 MiB kept of each stream).

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <fmt/format.h>

#include <cmath>

#include "base/utf8.hpp"
#include "base/waker.hpp"
#include "terminal/extensions/bridge.hpp"

namespace tarnwick::extensions::bridge {

namespace {

using Fail = base::Err<std::string>;

// Counts a running command of its bridge for as long as it lives.
class Running {
 public:
  explicit Running(std::shared_ptr<std::size_t> n) : n_(std::move(n)) { ++*n_; }
  ~Running() {
    if (*n_ > 0) --*n_;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  std::shared_ptr<std::size_t> n_;
};

class ExecLater final : public Later, public std::enable_shared_from_this<ExecLater> {
 public:
  ExecLater(std::shared_ptr<session::pool::Shared> lease, std::shared_ptr<std::size_t> running,
            std::string command, int seconds)
      : lease_(std::move(lease)), command_(std::move(command)), seconds_(seconds) {
    // The count rises now, so a ninth call made before the first answer is refused.
    running_.emplace(std::move(running));
  }

  void start(std::function<void(CallResult)> done) override {
    done_ = std::move(done);
    events_ = lease_->conn.exec_without_input(std::move(command_));
    std::weak_ptr<ExecLater> weak = weak_from_this();
    events_.set_waker(std::make_shared<base::FunctionWaker>([weak] {
      auto* app = QCoreApplication::instance();
      if (!app) return;
      QMetaObject::invokeMethod(
          app,
          [weak] {
            if (auto self = weak.lock()) self->drain();
          },
          Qt::QueuedConnection);
    }));
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [weak] {
      if (auto self = weak.lock())
        self->finish(Fail{fmt::format("timed out after {} s", self->seconds_)});
    });
    timer_->start(std::chrono::seconds(seconds_));
    // Events that came before the waker was set are taken now.
    drain();
  }

 private:
  void keep(std::string& buffer, const std::vector<std::uint8_t>& bytes) {
    // Past the limit the command is still read to its end; only its bytes are dropped.
    if (buffer.size() > KEEP_OUTPUT) return;
    buffer.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  void drain() {
    if (!done_) return;
    for (;;) {
      // Looked at before draining: once the producer is done, this drain takes the rest.
      const bool ended = events_.closed();
      for (auto& e : events_.drain()) {
        if (auto* out = std::get_if<ssh::exec_event::Stdout>(&e)) {
          keep(stdout_, out->bytes);
        } else if (auto* err = std::get_if<ssh::exec_event::Stderr>(&e)) {
          keep(stderr_, err->bytes);
        } else if (auto* end = std::get_if<ssh::exec_event::Done>(&e)) {
          if (end->status) status_ = end->status;
          if (end->not_started) not_started_ = end->not_started;
        }
      }
      if (ended) break;
      // A close that came between the look and the drain woke nobody: the wake-up this drain
      // took was still pending then. Looked at again, it is not missed.
      if (!events_.closed()) return;
    }
    // A command the server never ran is an error, not an empty answer with no code: the script
    // would take it for a command that printed nothing.
    if (not_started_)
      return finish(Fail{fmt::format("the command could not be started: {}", *not_started_)});
    json o = json::object();
    o["stdout"] = base::lossy_utf8(stdout_);
    o["stderr"] = base::lossy_utf8(stderr_);
    o["code"] = status_ ? json(*status_) : json(nullptr);
    finish(std::move(o));
  }

  void finish(CallResult result) {
    auto done = std::move(done_);
    done_ = nullptr;
    timer_.reset();
    events_.drop();
    lease_.reset();
    running_.reset();
    if (done) done(std::move(result));
  }

  std::shared_ptr<session::pool::Shared> lease_;
  std::optional<Running> running_;
  std::string command_;
  int seconds_;
  std::function<void(CallResult)> done_;
  ssh::Receiver<ssh::ExecEvent> events_;
  std::unique_ptr<QTimer> timer_;
  std::string stdout_, stderr_;
  std::optional<std::uint32_t> status_;
  std::optional<std::string> not_started_;
};

int time_limit(const json& params) {
  if (!params.is_object()) return 60;
  auto it = params.find("timeout");
  if (it == params.end() || !it->is_number()) return 60;
  double v = 0;
  if (it->is_number_unsigned()) {
    v = static_cast<double>(it->get<std::uint64_t>());
  } else if (it->is_number_integer()) {
    v = static_cast<double>(it->get<std::int64_t>());
  } else {
    v = it->get<double>();
  }
  if (!(v >= 0) || v != std::floor(v)) return 60;
  if (v < 1) return 1;
  return v > 600 ? 600 : static_cast<int>(v);
}

}  // namespace

Answer Bridge::exec(const json& params) {
  if (auto refused = check(granted_, Permission::Exec)) return Answer::error(*refused);
  const json none;
  auto c = ssh_connection(params.is_object() && params.contains("connection") ? params["connection"]
                                                                              : none);
  if (!c) return Answer::error(c.error());
  const json* command =
      params.is_object() && params.contains("command") ? &params["command"] : nullptr;
  if (!command || !command->is_string() ||
      command->get_ref<const std::string&>().find_first_not_of(" \t\r\n\f\v") == std::string::npos)
    return Answer::error("command is empty");
  if (*running_ >= MAX_RUNNING)
    return Answer::error("8 commands are already running: wait for one to finish");
  auto held = lease(*c);
  if (!held)
    return Answer::error(
        fmt::format("\"{}\" is not connected: call tarnwick.ssh.connect first", c->name));
  const auto& text = command->get_ref<const std::string&>();
  audit("exec", fmt::format(" on {}", c->name), text);
  return Answer::later(
      std::make_shared<ExecLater>(std::move(held), running_, text, time_limit(params)));
}

}  // namespace tarnwick::extensions::bridge
