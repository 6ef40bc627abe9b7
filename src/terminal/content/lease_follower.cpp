/*
 * Carries a tab's lease from the request to the pool, through the login's questions, to a usable
 * connection or a planned retry. open() starts an event stream that drain() empties on the UI
 * thread. Ready goes to the tab, which answers with connected(); Failed goes to it too, and it
 * answers with fail(), where the retry is decided. A retry that falls due only reports Reconnect,
 * and the new attempt starts when reconnect() is called with a fresh record. Late callbacks are
 * held off by lease_no_, generation_ and weak references to self_.
 */
#include "terminal/content/lease_follower.hpp"

#include <QTimer>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/lease.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

// Joins lambdas into one visitor. With no catch-all among them, a variant alternative that no
// lambda accepts stops the build.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Only a reference to `timing` is kept, so it must outlive the follower. self_ owns a small cell
// holding the pointer, not the follower itself.
LeaseFollower::LeaseFollower(std::string area, const Timing& timing, Handlers handlers)
    : area_(std::move(area)),
      timing_(timing),
      handlers_(std::move(handlers)),
      self_(std::make_shared<LeaseFollower*>(this)) {}

LeaseFollower::~LeaseFollower() {
  // Goes first, so a callback that comes during or after the teardown finds its weak reference
  // expired.
  self_.reset();
  watcher_.reset();
  retry_.reset();
  events_.reset();
}

void LeaseFollower::changed() {
  if (handlers_.changed) handlers_.changed();
}

void LeaseFollower::report(ContentEvent e) {
  if (handlers_.report) handlers_.report(std::move(e));
}

bool LeaseFollower::open(LeaseStart start) {
  machine_ = std::move(start.machine);
  attempt_ = start.attempt;
  // The hop and the login flag belong to one lease and start over with each.
  hop_.reset();
  logged_in_ = false;
  if (!machine_.id) return false;
  session::Leasing leasing;
  leasing.login = std::move(start.login);
  leasing.target = std::move(start.target);
  leasing.upstream = std::move(start.upstream);
  leasing.id = *machine_.id;
  events_.emplace(session::pool::connect(start.pool, std::move(leasing), start.known_hosts));
  // Each wakeup carries the number of its lease, and drain() ignores those of an earlier one.
  const auto no = ++lease_no_;
  std::weak_ptr<LeaseFollower*> weak = self_;
  // The waker only posts: the follower is looked up and touched when the posted call runs on the
  // UI thread.
  auto drain_later = [weak, no] {
    ui::post_to_ui([weak, no] {
      if (auto self = weak.lock()) (*self)->drain(no);
    });
  };
  events_->set_waker(std::make_shared<base::FunctionWaker>(drain_later));
  // Events that came before the waker was set would otherwise wait for the next one.
  drain_later();
  return true;
}

bool LeaseFollower::reconnect(LeaseStart start) {
  if (!std::holds_alternative<state::Ended>(phase_)) return false;
  // A timer still running would ask for a second reconnect during this one.
  retry_.reset();
  note_.reset();
  phase_ = state::Connecting{};
  open(std::move(start));
  return true;
}

void LeaseFollower::drain(std::uint64_t lease_no) {
  if (lease_no != lease_no_ || !events_) return;
  // The batch is taken out of the stream before any handler runs, so the loop stays valid when a
  // handler drops events_.
  auto batch = events_->drain();
  for (auto& e : batch) {
    // An event may end this lease (a failure) or replace it (a reconnect by a handler).
    if (lease_no != lease_no_ || !events_) return;
    on_lease_event(std::move(e));
  }
}

// Takes the event by value, so keys, reply slots and the lease can be moved out of it, and it
// outlives the stream that Ready and Failed drop. The last hop seen is attached to the questions
// that follow it. The phase is not set for Ready or Failed: connected() and fail() do that when
// the tab calls them.
void LeaseFollower::on_lease_event(session::LeaseEvent event) {
  std::visit(
      Overloaded{
          [&](ssh::event::Hop& e) { hop_ = std::move(e.hop); },
          [&](ssh::event::Connecting&) { phase_ = state::Connecting{}; },
          [&](ssh::event::LoggingIn&) { phase_ = state::Authenticating{}; },
          [&](ssh::event::HostKey& e) {
            report(confirm_host_key(machine_.host, std::move(e.key), std::move(e.reply), hop_,
                                    machine_.port));
          },
          [&](ssh::event::Secret& e) {
            report(need_secret(std::move(e.request), hop_, attempt_, std::move(e.way)));
          },
          [&](ssh::event::Questions& e) { report(need_answers(std::move(e.questions), hop_)); },
          [&](ssh::event::ProxyCert& e) {
            report(
                confirm_proxy_cert(e.id, std::move(e.name), std::move(e.cert), std::move(e.reply)));
          },
          [&](session::lease::Ready& e) {
            // The stream ends here; what stays of the lease is the handle the tab now holds.
            events_.reset();
            if (handlers_.ready) handlers_.ready(std::move(e.shared));
          },
          [&](session::lease::Failed& e) {
            events_.reset();
            if (handlers_.failed) handlers_.failed(closed::close_reason_text(e.reason), e.reason);
          },
      },
      event);
  changed();
}

void LeaseFollower::logged_in() {
  logged_in_ = true;
  report(ContentEvent::Connected{attempt_});
}

std::uint64_t LeaseFollower::connected(const ssh::Connection& conn) {
  if (!logged_in_) logged_in();
  retries_.connected();
  retry_.reset();
  note_.reset();
  phase_ = state::Connected{};
  // A tab can compare this number with generation() to tell whether its work still belongs to the
  // current connection.
  const auto gen = ++generation_;
  watched_ = conn;
  watcher_ = std::make_unique<QTimer>();
  std::weak_ptr<LeaseFollower*> weak = self_;
  QObject::connect(watcher_.get(), &QTimer::timeout, [weak, gen] {
    if (auto self = weak.lock()) (*self)->watch(gen);
  });
  watcher_->start(int(timing_.watch.count()));
  return gen;
}

void LeaseFollower::watch(std::uint64_t generation) {
  if (generation != generation_ || !watched_) return stop_watch();
  if (!watched_->is_closed()) return;
  log::info("{}: connection lost", area_);
  stop_watch();
  if (handlers_.failed) {
    const auto why = watched_->lost();
    handlers_.failed(closed::close_reason_text(why), why);
  }
}

// May be called when nothing is being watched.
void LeaseFollower::stop_watch() {
  // Dropped later when it is the timer whose signal runs now.
  if (watcher_) {
    watcher_->stop();
    watcher_.release()->deleteLater();
  }
  watched_.reset();
}

void LeaseFollower::fail(const ssh::CloseReason& reason) {
  const auto rejected = Rejected::of(reason);
  stop_watch();
  events_.reset();
  // Wakeups already posted for this lease now carry an old number and do nothing.
  ++lease_no_;
  retry_.reset();
  // Idle stands when the machine has no id, and follow_retry() then just clears the note.
  session::remote::RetryPlan plan = session::remote::retry_plan::Idle{};
  // A tab without a saved connection cannot be reconnected: its record is left alone.
  if (machine_.id) plan = retries_.closed(reason, ui::look::current().auto_reconnect);
  phase_ = state::Ended{reason};
  // The plan stands before the shell hears of the end: its handling may cancel the retry
  // (a login given up), which must not be undone afterwards.
  follow_retry(plan);
  report(ContentEvent::SessionEnded{rejected, attempt_});
  changed();
}

// Turns a plan into the timer and the retry line. It leaves an existing timer alone unless it sets
// a new one, so both callers drop theirs first.
void LeaseFollower::follow_retry(const session::remote::RetryPlan& plan) {
  std::visit(Overloaded{
                 [&](const session::remote::retry_plan::Idle&) { note_.reset(); },
                 [&](const session::remote::retry_plan::GaveUp&) {
                   note_ = text(Key::session_retry_gave_up);
                 },
                 [&](const session::remote::retry_plan::Retry& r) {
                   retry_ = std::make_unique<QTimer>();
                   retry_->setSingleShot(true);
                   std::weak_ptr<LeaseFollower*> weak = self_;
                   QObject::connect(retry_.get(), &QTimer::timeout, [weak] {
                     if (auto self = weak.lock()) (*self)->fire_retry();
                   });
                   // A delay of 5 with a `second` of 1000 ms waits 5000 ms. Shortening `second`
                   // changes the wait but not the line, which shows the delay itself.
                   retry_->start(int(timing_.second.count() * std::int64_t(r.delay)));
                   note_ =
                       i18n::tf(Key::files_retry_in,
                                {{"secs", std::to_string(r.delay)},
                                 {"n", std::to_string(r.attempt)},
                                 {"total", std::to_string(session::remote::kRetryDelays.size())}});
                 },
             },
             plan);
}

// Reached from the timer and from retry_now(). The phase stays Ended, which reconnect() requires.
void LeaseFollower::fire_retry() {
  // Dropped later: this runs inside the timer's own signal.
  if (retry_) {
    retry_->stop();
    retry_.release()->deleteLater();
  }
  note_ = text(Key::status_connecting);
  // True marks the schedule's own retry; ask_reconnect() sends false.
  report(ContentEvent::Reconnect{true});
  changed();
}

bool LeaseFollower::cancel_waiting() {
  const bool had_timer = retry_ != nullptr;
  // Has its own statement so that the series is cancelled even when a timer was pending. Once the
  // timer has fired, a counted try still changes the note, but the result is false.
  const bool had_tries = retries_.cancel() > 0;
  retry_.reset();
  if (had_timer || had_tries) {
    note_ = text(Key::session_retry_cancelled);
    changed();
  }
  return had_timer;
}

void LeaseFollower::retry_now() {
  if (!retry_) return;
  fire_retry();
}

void LeaseFollower::retry_failed(const ssh::CloseReason* why) {
  // The reason is replaced only in an ended tab, so a live session is not marked as over.
  if (why && std::holds_alternative<state::Ended>(phase_)) phase_ = state::Ended{*why};
  auto plan = retries_.failed();
  // No plan means there is nothing to continue, and a timer already set is left running.
  if (!plan) return changed();
  retry_.reset();
  follow_retry(*plan);
  changed();
}

// Unlike fail(), this reports no SessionEnded and plans no retry; the tab hears of it only through
// changed().
void LeaseFollower::disconnect() {
  retries_.cancel();
  retry_.reset();
  // A lease still on its way is given up too: the user asked for no connection, and its
  // later Ready must not bring the tab back.
  events_.reset();
  ++lease_no_;
  stop_watch();
  phase_ = state::Ended{ssh::close::ByUser{}};
  changed();
}

void LeaseFollower::ask_reconnect() { report(ContentEvent::Reconnect{false}); }

}  // namespace tarnwick::content
