// Interactive shells: one session channel with a pseudo-terminal, relayed both ways.

#include "base/log.hpp"
#include "ssh/channel.hpp"
#include "ssh/detail/capped.hpp"
#include "ssh/detail/session.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::ssh {

namespace {

// Works on the connection's strand: start() opens the channel, the waker brings queued commands to
// take_commands(), and the channel's handlers lead to output() and ended(). reason_ holds why this
// side closed the channel; while it is empty, ended() takes the reason from the channel itself.
class ShellTask : public std::enable_shared_from_this<ShellTask> {
 public:
  ShellTask(Connection c, std::shared_ptr<base::Channel<Command>> commands,
            detail::CappedSender<ShellEvent> events, std::uint16_t cols, std::uint16_t rows)
      : connection_(std::move(c)),
        label_(connection_.target().display()),
        commands_(std::move(commands)),
        events_(std::move(events)),
        cols_(cols),
        rows_(rows) {}

  // Kept apart from the constructor because shared_from_this() needs a shared_ptr to own the task
  // already.
  void start() {
    auto self = shared_from_this();
    // The other half of output() returning false: room in the event queue resumes the channel.
    // channel_ can be empty here, before it is opened or after ended().
    events_.on_space([self] {
      if (self->channel_) self->channel_.resume();
    });
    ChannelHandlers h;
    h.data = [self](Bytes& b, bool) { return self->output(b); };
    h.closed = [self](ChannelEnd e) { self->ended(std::move(e)); };
    channel_ = Channel::session(connection_, std::move(h));
    // Queued ahead of every command, so what was typed early follows the shell request.
    channel_.pty(tuning::tuning().term, cols_, rows_, [self](RequestResult r) {
      if (!r) self->fail("terminal request failed", r.error());
    });
    channel_.shell([self](RequestResult r) {
      if (!r) return self->fail("shell request failed", r.error());
      log::debug("ssh: {}: terminal open ({}\u00d7{})", self->label_, self->cols_, self->rows_);
      self->events_.send(shell_event::Opened{});
    });
    // The waker only posts, so the task's state is touched on the strand alone. Its pointer is
    // weak because this task owns commands_, and a strong one would close a cycle.
    commands_->set_waker(
        std::make_shared<base::FunctionWaker>([weak = std::weak_ptr<ShellTask>(self)] {
          if (auto s = weak.lock())
            asio::post(s->connection_.session()->strand(), [s] { s->take_commands(); });
        }));
  }

 private:
  void take_commands() {
    // A wake posted before ended() can still run after it.
    if (done_) return;
    for (auto& c : commands_->drain()) {
      if (auto* in = std::get_if<command::Input>(&c)) {
        auto self = shared_from_this();
        channel_.write(std::move(in->bytes), [self](RequestResult r) {
          if (!r) self->fail("typing failed", r.error());
        });
      } else if (auto* rs = std::get_if<command::Resize>(&c)) {
        channel_.window_change(rs->cols, rs->rows);
      } else if (std::holds_alternative<command::Disconnect>(c)) {
        // Whatever was queued behind the Disconnect in this batch is dropped.
        return by_user();
      }
    }
    // Checked after the loop, so input drained in this pass reaches the channel before it is
    // closed.
    if (commands_->closed()) by_user();
  }

  // Tells the channel whether the bytes were taken. When the queue is full they are moved back
  // from the unsent event into `b` and false is returned, so nothing is lost while the channel
  // waits for resume().
  bool output(Bytes& b) {
    if (done_) return true;
    ShellEvent e = shell_event::Output{std::move(b)};
    switch (events_.try_send(e)) {
      case detail::Sent::Yes: return true;
      case detail::Sent::Full: b = std::move(std::get<shell_event::Output>(e).bytes); return false;
      case detail::Sent::Gone:
        // Nobody reads any more: the shell ends as though it had exited.
        reader_gone_ = true;
        if (!reason_) reason_ = close::Exited{};
        channel_.close();
        return true;
    }
    return true;
  }

  void fail(const char* what, const std::string& text) {
    // A request can fail merely because the channel is closing or has ended; the earlier cause
    // then stands.
    if (reason_ || channel_.ended()) return;
    log::info("ssh: {}: {}: {}", label_, what, text);
    reason_ = close::Error{text};
    channel_.close();
  }

  void by_user() {
    if (!reason_) reason_ = close::ByUser{};
    channel_.close();
  }

  void ended(ChannelEnd e) {
    // The exit status, if one came, is known only now, so it replaces the bare Exited that
    // output() set.
    if (reader_gone_) reason_ = close::Exited{e.exit_status};
    CloseReason why = reason_ ? *reason_ : e.reason;
    if (!reason_) {
      if (e.reason.is<close::ConnectionLost>()) {
        // A status that arrived before the connection dropped shows that the shell had finished:
        // ConnectionLost with status 0 is reported as Exited with 0.
        if (e.exit_status) {
          why = close::Exited{e.exit_status};
        } else {
          log::info("ssh: {}: connection lost under a terminal", label_);
        }
      } else if (e.reason.is<close::ChannelRefused>() || e.reason.is<close::Error>()) {
        if (auto* err = e.reason.get<close::Error>())
          log::info("ssh: {}: no terminal: {}", label_, err->text);
        else
          log::info("ssh: {}: no terminal: refused", label_);
      }
    }
    if (why.is<close::Exited>()) {
      if (e.exit_status)
        log::debug("ssh: {}: shell ended ({})", label_, *e.exit_status);
      else
        log::debug("ssh: {}: shell ended (no exit status)", label_);
    }
    // Set before the teardown, so that late output and late wakes find nothing to do.
    done_ = true;
    commands_->set_waker(nullptr);
    commands_->close();
    // The channel's handlers hold this task and the task holds the channel; emptying it breaks
    // that cycle.
    channel_ = Channel();
    // The last event waits for room rather than being dropped by a full channel.
    events_.finish(shell_event::Closed{std::move(why)});
  }

  Connection connection_;
  std::string label_;
  std::shared_ptr<base::Channel<Command>> commands_;
  detail::CappedSender<ShellEvent> events_;
  std::uint16_t cols_, rows_;
  Channel channel_;
  std::optional<CloseReason> reason_;
  bool reader_gone_ = false;
  bool done_ = false;
};

}  // namespace

ShellHandle Connection::shell(std::uint16_t cols, std::uint16_t rows) const {
  auto commands = std::make_shared<base::Channel<Command>>();
  auto [events, rx] = detail::make_capped<ShellEvent>(
      shell::kOutputCap,
      [](const ShellEvent& e) -> std::size_t {
        // Only output counts towards the cap; the other events weigh 0.
        auto* o = std::get_if<shell_event::Output>(&e);
        return o ? o->bytes.size() : 0;
      },
      session()->strand());
  auto task = std::make_shared<ShellTask>(*this, commands, std::move(events), cols, rows);
  // start() runs at once if the caller is already on the strand, else it is queued there.
  asio::dispatch(session()->strand(), [task] { task->start(); });
  return {Sender<Command>(commands), std::move(rx)};
}

}  // namespace tarnwick::ssh
