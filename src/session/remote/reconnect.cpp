/*
 * Decides whether a dropped session is tried again, and when, then acts on it through the timer
 * and the hooks. A close goes to `AutoReconnect`, which answers with a plan; `follow` turns the
 * plan into a status line, a countdown or a hint, and the countdown's end asks for the
 * reconnection. A nonzero `attempts_` marks a run in progress. Each new session has to be handed
 * to `adopted`, or a cancel cannot stop it on its way up.
 */
#include "session/remote/reconnect.hpp"

#include "i18n/i18n.hpp"

namespace tarnwick::session::remote {

using i18n::Key;

bool retryable(const ssh::CloseReason& reason) {
  const ssh::CloseReason* r = &reason;
  while (auto* hop = r->get<ssh::close::Hop>()) r = &*hop->reason;
  // A reason not named here, such as ByUser, ends a run.
  return r->is<ssh::close::ConnectionLost>() || r->is<ssh::close::TimedOut>() ||
         r->is<ssh::close::LoginDropped>() || r->is<ssh::close::LoginStalled>() ||
         r->is<ssh::close::Unreachable>() || r->is<ssh::close::ClosedEarly>() ||
         r->is<ssh::close::ProxyFailed>() || r->is<ssh::close::JumpFailed>() ||
         r->is<ssh::close::Error>();
}

void AutoReconnect::connected() {
  attempts_ = 0;
  was_up_ = true;
}

RetryPlan AutoReconnect::next() {
  // The first call gives 2 seconds and attempt 1, the ninth 60 seconds and attempt 9; the tenth
  // gives up.
  if (attempts_ < kRetryDelays.size()) {
    auto delay = kRetryDelays[attempts_];
    ++attempts_;
    return retry_plan::Retry{delay, attempts_};
  }
  attempts_ = 0;
  return retry_plan::GaveUp{};
}

RetryPlan AutoReconnect::closed(const ssh::CloseReason& reason, bool enabled) {
  // `was_up_` is read before it is cleared below. A first login that fails has neither a past
  // session nor a run behind it, so it is not retried.
  bool retry = enabled && (attempts_ > 0 || was_up_) && retryable(reason);
  was_up_ = false;
  if (retry) return next();
  attempts_ = 0;
  return retry_plan::Idle{};
}

std::optional<RetryPlan> AutoReconnect::failed() {
  if (attempts_ == 0) return std::nullopt;
  return next();
}

std::uint64_t AutoReconnect::cancel() {
  auto had = attempts_;
  attempts_ = 0;
  return had;
}

std::string reconnect_hint(bool offers_startup) {
  return std::string(
      i18n::t(offers_startup ? Key::session_reconnect_hint_startup : Key::session_reconnect_hint));
}

Reconnector::Reconnector(StartTimer timers, RetryHooks hooks)
    : timers_(std::move(timers)),
      hooks_(std::move(hooks)),
      self_(std::make_shared<Reconnector*>(this)) {}

// The shared slot is emptied first, so a countdown callback that can still lock it finds null.
Reconnector::~Reconnector() {
  *self_ = nullptr;
  pending_.reset();
}

void Reconnector::adopted(ssh::Sender<ssh::Command> commands) {
  pending_.reset();
  // A mark left from the session before would swallow this one's close.
  stopped_by_cancel_ = false;
  on_its_way_ = std::move(commands);
}

void Reconnector::connected() {
  on_its_way_.reset();
  pending_.reset();
  state_.connected();
}

void Reconnector::closed(const ssh::CloseReason& reason, bool enabled, bool reconnectable,
                         bool tell) {
  on_its_way_.reset();
  pending_.reset();
  if (!reconnectable) {
    stopped_by_cancel_ = false;
    return;
  }
  // Runs even if the plan is then dropped, so that `was_up_` is cleared for the next session.
  auto plan = state_.closed(reason, enabled);
  if (stopped_by_cancel_) {
    // The cancel already wrote its lines; this close is only its echo.
    stopped_by_cancel_ = false;
    return;
  }
  follow(plan, reconnectable, tell);
}

void Reconnector::hint() { hooks_.status(reconnect_hint(hooks_.offers_startup())); }

void Reconnector::follow(const RetryPlan& plan, bool reconnectable, bool tell) {
  if (auto* r = std::get_if<retry_plan::Retry>(&plan)) {
    auto secs = std::to_string(r->delay);
    auto n = std::to_string(r->attempt);
    auto total = std::to_string(kRetryDelays.size());
    hooks_.status(i18n::tf(Key::session_retry_in, {{"secs", secs}, {"n", n}, {"total", total}}));
    std::weak_ptr<Reconnector*> weak = self_;
    pending_.reset();
    pending_ = timers_(std::chrono::seconds(r->delay), [weak] {
      if (auto p = weak.lock(); p && *p) (*p)->fire();
    });
    return;
  }
  if (std::holds_alternative<retry_plan::GaveUp>(plan)) {
    hooks_.status(std::string(i18n::t(Key::session_retry_gave_up)));
    hint();
    return;
  }
  if (reconnectable && tell) hint();
}

void Reconnector::fire() {
  // The countdown may be the caller of this; it is released only after the request went out.
  auto done = std::move(pending_);
  hooks_.reconnect();
}

void Reconnector::retry_now() {
  // The attempt was counted when its countdown began, so going early does not use up another.
  if (!pending_) return;
  auto done = std::move(pending_);
  hooks_.reconnect();
}

void Reconnector::retry_failed() {
  auto plan = state_.failed();
  if (!plan) return;
  pending_.reset();
  // Passing true is right here: a run can only have begun in `closed` for a reconnectable tab.
  follow(*plan, true);
}

bool Reconnector::cancel_retry() {
  auto had = state_.cancel();
  if (pending_) {
    pending_.reset();
  } else if (had == 0) {
    // No run and no countdown: a first login on its way up is left alone.
    return false;
  }
  if (on_its_way_ && had > 0) {
    // An attempt of the run is still on its way up: cancelling the run stops it too, so it
    // cannot come back as a session the user just said no to.
    on_its_way_->send(ssh::command::Disconnect{});
    on_its_way_.reset();
    stopped_by_cancel_ = true;
  }
  hooks_.status(std::string(i18n::t(Key::session_retry_cancelled)));
  hint();
  return true;
}

}  // namespace tarnwick::session::remote
