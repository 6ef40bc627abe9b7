// Remote commands: one session channel with an exec request; standard output, error output
// and the exit status come back apart.

#include "base/log.hpp"
#include "ssh/channel.hpp"
#include "ssh/detail/capped.hpp"
#include "ssh/detail/session.hpp"

namespace tarnwick::ssh {

namespace {

using std::chrono::milliseconds;

class ExecTask : public std::enable_shared_from_this<ExecTask> {
 public:
  ExecTask(Connection c, detail::CappedSender<ExecEvent> events)
      : connection_(std::move(c)),
        label_(connection_.target().display()),
        events_(std::move(events)),
        watch_(connection_.session()->strand()) {}

  void start(std::string command, Bytes input, bool close_input) {
    auto self = shared_from_this();
    events_.on_space([self] {
      if (self->channel_) self->channel_.resume();
    });
    ChannelHandlers h;
    h.data = [self](Bytes& b, bool ext) { return self->output(b, ext); };
    h.closed = [self](ChannelEnd e) { self->ended(std::move(e)); };
    channel_ = Channel::session(connection_, std::move(h));
    channel_.exec(std::move(command), [self](RequestResult r) {
      if (r) {
        self->started_ = true;
      } else {
        self->failed(r.error());
      }
    });
    // An empty input leaves the command's standard input open, as a plain command has it,
    // unless the caller has nothing to give it at all. Asked before the input is handed on:
    // a command that reads to the end of its input waits for this end of file.
    const bool end_input = !input.empty() || close_input;
    if (!input.empty()) {
      channel_.write(std::move(input), [self](RequestResult r) {
        if (!r) self->failed(r.error());
      });
    }
    if (end_input) channel_.eof();
    watch();
  }

 private:
  // A caller that went away is noticed even while the command prints nothing.
  void watch() {
    auto self = shared_from_this();
    watch_.expires_after(milliseconds(200));
    watch_.async_wait([self](std::error_code ec) {
      if (ec || self->done_) return;
      if (self->events_.gone()) {
        self->quiet_ = true;
        self->channel_.close();
        return;
      }
      self->watch();
    });
  }

  bool output(Bytes& b, bool ext) {
    if (quiet_) return true;
    ExecEvent e = ext ? ExecEvent(exec_event::Stderr{std::move(b)})
                      : ExecEvent(exec_event::Stdout{std::move(b)});
    switch (events_.try_send(e)) {
      case detail::Sent::Yes: return true;
      case detail::Sent::Full:
        b = ext ? std::move(std::get<exec_event::Stderr>(e).bytes)
                : std::move(std::get<exec_event::Stdout>(e).bytes);
        return false;
      case detail::Sent::Gone:
        quiet_ = true;
        channel_.close();
        return true;
    }
    return true;
  }

  void failed(const std::string& text) {
    if (failure_ || quiet_ || channel_.ended()) return;
    failure_ = text;
    channel_.close();
  }

  void ended(ChannelEnd e) {
    done_ = true;
    watch_.cancel();
    channel_ = Channel();
    // The room callback holds this task, and a reader that left never makes room again: kept,
    // it would keep the task, and through it the whole connection, for the rest of the run.
    if (quiet_) {
      events_.on_space(nullptr);
      return;
    }
    if (!failure_ && (e.reason.is<close::ChannelRefused>() || e.reason.is<close::Error>()))
      failure_ = e.text.empty() ? std::string("the channel could not be opened") : e.text;
    if (failure_) {
      log::debug("ssh: {}: command failed to start: {}", label_, *failure_);
      events_.send(exec_event::Stderr{Bytes(failure_->begin(), failure_->end())});
      events_.finish(
          exec_event::Done{std::nullopt, started_ ? std::nullopt : std::optional(*failure_)});
      return;
    }
    events_.finish(exec_event::Done{e.exit_status});
  }

  Connection connection_;
  std::string label_;
  detail::CappedSender<ExecEvent> events_;
  asio::steady_timer watch_;
  Channel channel_;
  std::optional<std::string> failure_;
  bool quiet_ = false;    // the caller is gone: nothing more is sent
  bool started_ = false;  // the server took the exec request: the command ran
  bool done_ = false;
};

}  // namespace

namespace {

Receiver<ExecEvent> start_exec(const Connection& connection, std::string command,
                               std::vector<std::uint8_t> input, bool close_input) {
  auto [events, rx] = detail::make_capped<ExecEvent>(
      shell::kOutputCap,
      [](const ExecEvent& e) -> std::size_t {
        if (auto* o = std::get_if<exec_event::Stdout>(&e)) return o->bytes.size();
        if (auto* o = std::get_if<exec_event::Stderr>(&e)) return o->bytes.size();
        return 0;
      },
      connection.session()->strand());
  auto task = std::make_shared<ExecTask>(connection, std::move(events));
  asio::dispatch(connection.session()->strand(), [task, command = std::move(command),
                                                  input = std::move(input), close_input]() mutable {
    task->start(std::move(command), std::move(input), close_input);
  });
  return std::move(rx);
}

}  // namespace

Receiver<ExecEvent> Connection::exec(std::string command) const {
  return start_exec(*this, std::move(command), {}, false);
}

Receiver<ExecEvent> Connection::exec_with_input(std::string command,
                                                std::vector<std::uint8_t> input) const {
  return start_exec(*this, std::move(command), std::move(input), false);
}

Receiver<ExecEvent> Connection::exec_without_input(std::string command) const {
  return start_exec(*this, std::move(command), {}, true);
}

}  // namespace tarnwick::ssh
