/*
 * Runs a direct session as one coroutine on its own strand: first the login, then the shell.
 * `connect` builds the queues and the attempt, points their wake-ups at one shared `Wake` and
 * spawns `run`, which hands the same `Relay` to both phases. Both loop alike: take what is queued,
 * pass it on, then sleep on the `Wake`. Each way out of a phase, except a successful login,
 * finishes the event stream with a `Closed`.
 */
#include "ssh/connect.hpp"

#include <deque>

#include "base/log.hpp"
#include "ssh/connection.hpp"
#include "ssh/detail/capped.hpp"
#include "ssh/detail/wake.hpp"
#include "ssh/runtime.hpp"

namespace tarnwick::ssh {

namespace {

using std::chrono::milliseconds;

struct Relay {
  detail::CappedSender<Event> out;
  Receiver<ConnectEvent> attempt;
  Receiver<Command> commands;
  std::uint16_t cols, rows;
  std::shared_ptr<detail::Wake> wake;
};

// Only output bytes count towards the cap: a 100-byte `Output` costs 100, a `Connecting` costs 0.
std::size_t event_cost(const Event& e) {
  auto* o = std::get_if<event::Output>(&e);
  return o ? o->bytes.size() : 0;
}

// Phase 1: the login. Returns the connection, or nothing once the session has been closed.
detail::Task<std::optional<Connection>> log_in(Relay& r, std::deque<Command>& queued) {
  for (;;) {
    bool commands_ended = r.commands.closed();
    for (auto& c : r.commands.drain()) {
      if (std::holds_alternative<command::Disconnect>(c)) {
        // Commands behind the disconnect are dropped along with those already queued, as no shell
        // will open to take them.
        commands_ended = true;
        break;
      }
      queued.push_back(std::move(c));
    }
    if (commands_ended) {
      log::info("ssh: login given up by the user");
      r.out.finish(event::Closed{close::ByUser{}});
      co_return std::nullopt;
    }
    // Read before the drain. Were it read after, a `Connected` queued between an empty drain and
    // the check would be missed, and a good login reported as lost.
    bool attempt_ended = r.attempt.closed();
    for (auto& ev : r.attempt.drain()) {
      if (std::get_if<connect_event::Connecting>(&ev)) {
        r.out.send(event::Connecting{});
      } else if (std::get_if<connect_event::LoggingIn>(&ev)) {
        r.out.send(event::LoggingIn{});
      } else if (auto* h = std::get_if<connect_event::HostKey>(&ev)) {
        r.out.send(event::HostKey{std::move(h->key), std::move(h->reply)});
      } else if (auto* s = std::get_if<connect_event::Secret>(&ev)) {
        r.out.send(event::Secret{std::move(s->request)});
      } else if (auto* q = std::get_if<connect_event::Questions>(&ev)) {
        r.out.send(event::Questions{std::move(q->questions)});
      } else if (auto* p = std::get_if<connect_event::ProxyCert>(&ev)) {
        // A direct session has no proxy to trust.
        p->reply.send(false);
      } else if (auto* f = std::get_if<connect_event::Failed>(&ev)) {
        r.out.finish(event::Closed{std::move(f->reason)});
        co_return std::nullopt;
      } else if (auto* c = std::get_if<connect_event::Connected>(&ev)) {
        co_return std::move(c->connection);
      }
    }
    // Reached only when the stream ended with neither `Connected` nor `Failed`, since both return
    // above.
    if (attempt_ended) {
      r.out.finish(event::Closed{close::Error{"connection lost", close::ErrorKind::Lost}});
      co_return std::nullopt;
    }
    co_await r.wake->wait(milliseconds(200));
  }
}

// Phase 2: the shell, until it ends.
detail::Task<void> relay_shell(Relay& r, Connection& connection, std::deque<Command>& queued) {
  ShellHandle shell = connection.shell(r.cols, r.rows);
  shell.events.set_waker(r.wake->waker());
  // Sent before the loop reads newer commands, so the order in which they were given holds.
  for (auto& c : queued) shell.commands.send(std::move(c));
  queued.clear();
  bool commands_open = true;
  std::deque<ShellEvent> held;  // taken from the shell, not yet passed on
  for (;;) {
    if (commands_open) {
      bool ended = r.commands.closed();
      for (auto& c : r.commands.drain()) shell.commands.send(std::move(c));
      if (ended) {
        // The interface is gone: the shell is ended, its events still relayed to the end.
        commands_open = false;
        shell.commands.send(command::Disconnect{});
      }
    }
    bool shell_ended = false;
    // Takes more only once `held` is empty. What stays in the shell's own capped channel makes the
    // shell stop reading, instead of `held` growing without end.
    if (held.empty()) {
      shell_ended = shell.events.closed();
      for (auto& e : shell.events.drain()) held.push_back(std::move(e));
    }
    while (!held.empty()) {
      auto& e = held.front();
      if (std::holds_alternative<shell_event::Opened>(e)) {
        r.out.send(event::Opened{});
      } else if (auto* o = std::get_if<shell_event::Output>(&e)) {
        Event ev = event::Output{std::move(o->bytes)};
        if (r.out.try_send(ev) == detail::Sent::Full) {
          // The refused bytes go back into the front item, which is not popped. With chunks A and
          // B and a `Closed` held and A refused, the next pass starts at A again and `Closed`
          // still goes out last.
          o->bytes = std::move(std::get<event::Output>(ev).bytes);
          shell_ended = false;
          break;
        }
      } else if (auto* c = std::get_if<shell_event::Closed>(&e)) {
        connection.disconnect();
        r.out.finish(event::Closed{std::move(c->reason)});
        co_return;
      }
      held.pop_front();
    }
    // The shell's stream ended without a `Closed` of its own; the reader still gets a final event.
    if (shell_ended && held.empty()) {
      connection.disconnect();
      r.out.finish(event::Closed{close::Exited{}});
      co_return;
    }
    co_await r.wake->wait(milliseconds(250));
  }
}

// Takes the pointer by value so that the coroutine's frame keeps the `Relay` alive; both phases
// hold only references to it, and to `queued`.
detail::Task<void> run(std::shared_ptr<Relay> r) {
  std::deque<Command> queued;
  auto connection = co_await log_in(*r, queued);
  // Dropping the attempt's receiver abandons an attempt still running.
  r->attempt.drop();
  if (!connection) co_return;
  co_await relay_shell(*r, *connection, queued);
}

}  // namespace

SessionHandle connect(Target target, Auth auth, KnownHosts known_hosts, std::uint16_t cols,
                      std::uint16_t rows) {
  ensure_runtime();
  auto [commands_tx, commands_rx] = make_pipe<Command>();
  auto strand = detail::make_strand();
  auto [out, events_rx] = detail::make_capped<Event>(shell::kOutputCap, event_cost, strand);
  auto attempt =
      open_via(std::move(target), std::move(auth), std::move(known_hosts), via::Direct{});
  auto wake = std::make_shared<detail::Wake>(strand);
  auto relay = std::make_shared<Relay>(
      Relay{std::move(out), std::move(attempt), std::move(commands_rx), cols, rows, wake});
  // Captures `wake` and not `relay`: the relay owns `out`, so a callback holding the relay would
  // keep it alive through itself.
  relay->out.on_space([wake] { wake->poke(); });
  relay->commands.set_waker(wake->waker());
  relay->attempt.set_waker(wake->waker());
  // Spawned last, when all wake-ups are in place.
  asio::co_spawn(strand, run(relay), asio::detached);
  return {std::move(commands_tx), std::move(events_rx)};
}

}  // namespace tarnwick::ssh
