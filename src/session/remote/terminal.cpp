#include "session/remote/terminal.hpp"

#include <deque>
#include <mutex>

#include "base/log.hpp"
#include "base/waker.hpp"
#include "session/remote/lease.hpp"
#include "ssh/channel.hpp"
#include "ssh/runtime.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::session::pool {

namespace {

// Runs in short steps on the SSH runtime whenever the tab's commands, the lease or the shell
// have something; nothing in it blocks. It keeps itself alive until its last event is sent.
class Task : public std::enable_shared_from_this<Task> {
 public:
  Task(std::shared_ptr<base::Channel<ssh::Command>> commands, ssh::Sender<ssh::Event> events,
       std::uint16_t cols, std::uint16_t rows)
      : commands_(std::move(commands)),
        lease_(std::make_shared<base::Channel<LeaseEvent>>()),
        events_(std::move(events)),
        cols_(cols),
        rows_(rows) {}

  // self_ keeps the task alive between steps, since the waker and the channel callbacks hold weak
  // references; end drops it. The waker just schedules pump on the SSH runtime, so a thread that
  // pushes an event does not run the step itself.
  void begin(detail::Job job) {
    self_ = shared_from_this();
    detail::run_lease(std::move(job), LeaseSender(lease_));
    std::weak_ptr<Task> weak = self_;
    auto waker = std::make_shared<base::FunctionWaker>([weak] {
      if (auto s = weak.lock()) ssh::spawn([s] { s->pump(); });
    });
    lease_->set_waker(waker);
    commands_->set_waker(waker);
  }

 private:
  // A false return from on_lease or on_command means end has already run, so the step must stop
  // there.
  void pump() {
    std::lock_guard lock(mu_);
    if (ended_) return;
    if (!shell_) {
      for (auto& e : lease_->drain()) {
        if (!on_lease(e)) return;
        if (shell_) break;
      }
    }
    // The lease closed its channel without Ready or Failed, and no connection can come any more.
    // record_ is tested too because open_shell closes the same channel after a success.
    if (!shell_ && !record_ && lease_->closed() && lease_->size() == 0) {
      end(ssh::close::Error{"connection lost", ssh::close::ErrorKind::Lost});
      return;
    }
    for (auto& c : commands_->drain()) {
      if (!on_command(c)) return;
    }
    // This condition stays true once reached, so closing_ keeps later wake-ups from closing the
    // shell again.
    if (commands_->closed() && commands_->size() == 0 && !closing_) {
      if (!shell_) {
        end(ssh::close::ByUser{});
        return;
      }
      // The tab let go: the shell is told once; its end still comes through as usual.
      closing_ = true;
      shell_.close();
    }
  }

  bool on_lease(LeaseEvent& e) {
    if (auto* ready = std::get_if<lease::Ready>(&e)) {
      record_ = std::move(ready->shared);
      open_shell();
      return true;
    }
    if (auto* failed = std::get_if<lease::Failed>(&e)) {
      end(std::move(failed->reason));
      return false;
    }
    // The login's progress and questions, reply slots and all, go to the tab unchanged.
    std::visit(
        [this](auto& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (!std::is_same_v<T, lease::Ready> && !std::is_same_v<T, lease::Failed>)
            events_.send(std::move(ev));
        },
        e);
    return true;
  }

  // Runs with mu_ held by pump. The request and closed callbacks lock mu_ themselves, so they must
  // arrive after this step and not from inside the calls made here. They hold weak references
  // because the task owns shell_, and strong ones could form a cycle.
  void open_shell() {
    // The lease is over: dropping its channel lets nothing more arrive from it.
    lease_->set_waker(nullptr);
    lease_->close();
    std::weak_ptr<Task> weak = shared_from_this();
    ssh::ChannelHandlers h;
    h.opened = [] {};
    h.data = [weak](ssh::Bytes& chunk, bool) {
      if (auto s = weak.lock()) s->events_.send(ssh::event::Output{std::move(chunk), false});
      return true;
    };
    h.closed = [weak](ssh::ChannelEnd end) {
      if (auto s = weak.lock()) s->shell_closed(std::move(end));
    };
    const auto& conn = record_->conn;
    shell_ = ssh::Channel::session(conn, std::move(h));
    auto who = conn.target().display();
    auto cols = cols_, rows = rows_;
    shell_.pty(ssh::tuning::tuning().term, cols, rows, [weak, who](ssh::RequestResult r) {
      if (r.ok()) return;
      log::info("ssh: {}: terminal request failed: {}", who, r.error());
      if (auto s = weak.lock()) s->request_failed(r.error());
    });
    shell_.shell([weak, who, cols, rows](ssh::RequestResult r) {
      auto s = weak.lock();
      if (!s) return;
      if (!r.ok()) {
        log::info("ssh: {}: shell request failed: {}", who, r.error());
        s->request_failed(r.error());
        return;
      }
      log::debug("ssh: {}: terminal open ({}\u00d7{})", who, cols, rows);
      s->shell_open();
    });
  }

  // Opened goes out before the waiting commands. If the tab sent input and then a resize to 100 by
  // 30 during a login started at 80 by 24, the terminal is requested at 80 by 24, then gets the
  // input, then the window change.
  void shell_open() {
    std::lock_guard lock(mu_);
    if (ended_) return;
    open_ = true;
    events_.send(ssh::event::Opened{});
    // What the user did while the connection was made follows the first size, in order.
    for (auto& c : queued_) pass(c);
    queued_.clear();
  }

  void request_failed(const std::string& text) {
    std::lock_guard lock(mu_);
    // A request dropped because the channel went hears only that it did: the channel's own end
    // (the connection lost, the server's close) is the reason.
    if (ended_ || failed_text_ || shell_.ended()) return;
    failed_text_ = text;
    shell_.close();
  }

  void shell_closed(ssh::ChannelEnd end) {
    std::lock_guard lock(mu_);
    if (ended_) return;
    if (failed_text_) {
      this->end(ssh::close::Error{*failed_text_});
      return;
    }
    this->end(std::move(end.reason));
  }

  // Returns false once the task has ended. Before the shell runs, a disconnect overtakes whatever
  // is queued and ends the session immediately.
  bool on_command(ssh::Command& c) {
    if (!open_) {
      if (std::holds_alternative<ssh::command::Disconnect>(c)) {
        end(ssh::close::ByUser{});
        return false;
      }
      queued_.push_back(std::move(c));
      return true;
    }
    pass(c);
    return true;
  }

  void pass(ssh::Command& c) {
    if (auto* in = std::get_if<ssh::command::Input>(&c)) {
      shell_.write(std::move(in->bytes));
    } else if (auto* r = std::get_if<ssh::command::Resize>(&c)) {
      shell_.window_change(r->cols, r->rows);
    } else if (std::holds_alternative<ssh::command::Disconnect>(c)) {
      closing_ = true;
      shell_.close();
    }
    // A break means nothing to an SSH shell, and only serial lines have a hexadecimal view.
  }

  // The caller must hold mu_ and a strong reference: resetting self_ could otherwise destroy the
  // mutex while it is locked. ended_ is set first so that late callbacks return early, and each
  // waker is removed before its channel is closed, so closing schedules no further pump.
  void end(ssh::CloseReason reason) {
    ended_ = true;
    commands_->set_waker(nullptr);
    commands_->close();
    (void)commands_->drain();
    // An unfinished lease sees its listener gone and abandons the login.
    lease_->set_waker(nullptr);
    lease_->close();
    (void)lease_->drain();
    queued_.clear();
    events_.send(ssh::event::Closed{std::move(reason)});
    shell_ = ssh::Channel{};
    record_.reset();
    self_.reset();
  }

  std::shared_ptr<base::Channel<ssh::Command>> commands_;
  std::shared_ptr<base::Channel<LeaseEvent>> lease_;
  ssh::Sender<ssh::Event> events_;
  std::uint16_t cols_, rows_;
  std::mutex mu_;
  std::shared_ptr<Task> self_;
  std::shared_ptr<Shared> record_;
  ssh::Channel shell_;
  std::deque<ssh::Command> queued_;
  std::optional<std::string> failed_text_;
  bool open_ = false;  // the shell runs: commands go straight to it
  bool closing_ = false;
  bool ended_ = false;
};

SessionHandle start(detail::Job job, std::uint16_t cols, std::uint16_t rows) {
  auto commands = std::make_shared<base::Channel<ssh::Command>>();
  auto [tx, rx] = ssh::make_pipe<ssh::Event>();
  auto task = std::make_shared<Task>(commands, tx, cols, rows);
  ssh::spawn([task, job = std::move(job)]() mutable { task->begin(std::move(job)); });
  return {ssh::Sender<ssh::Command>(commands), std::move(rx)};
}

}  // namespace

SessionHandle terminal(Pool pool, Leasing leasing, ssh::KnownHosts kh, std::uint16_t cols,
                       std::uint16_t rows) {
  // Leasing owns a unique_ptr and cannot be copied, so the job shares it by pointer and moves it
  // out when it runs. The job is therefore good for one run.
  auto job = std::make_shared<Leasing>(std::move(leasing));
  return start(
      [pool = std::move(pool), job, kh = std::move(kh)](const LeaseSender& events) {
        return route::lease_through(pool, std::move(*job), kh, std::nullopt, events);
      },
      cols, rows);
}

SessionHandle private_terminal(ssh::Target target, ssh::Auth auth, ssh::KnownHosts kh,
                               std::uint16_t cols, std::uint16_t rows) {
  auto login =
      std::make_shared<std::pair<ssh::Target, ssh::Auth>>(std::move(target), std::move(auth));
  return start(
      [login,
       kh = std::move(kh)](const LeaseSender& events) -> route::Found<std::shared_ptr<Shared>> {
        auto in = route::login_through(login->first, std::move(login->second), nullptr, kh,
                                       std::nullopt, Pool{}, events);
        if (!in.ok()) return base::err(std::move(in).error());
        auto own = std::make_shared<Shared>(std::move(in.value().connection),
                                            std::move(in.value().held), "");
        own->pooled = false;
        return own;
      },
      cols, rows);
}

}  // namespace tarnwick::session::pool
