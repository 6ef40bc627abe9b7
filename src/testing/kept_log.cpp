/*
 * A logger that keeps each record in memory so that tests can look it up afterwards. Every access
 * to the list takes the same mutex, and the readers return copies, so a caller can walk a result
 * while other threads go on logging.
 */
#include "testing/kept_log.hpp"

#include <algorithm>

namespace tarnwick::testing {

void KeptLog::log(const log::Record& r) {
  std::lock_guard lock(mu_);
  lines_.push_back({r.level, std::string(r.target), std::string(r.message)});
}

void KeptLog::clear() {
  std::lock_guard lock(mu_);
  lines_.clear();
}

std::vector<KeptLog::Line> KeptLog::lines() const {
  std::lock_guard lock(mu_);
  return lines_;
}

std::vector<std::string> KeptLog::messages() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.message);
  return out;
}

// The level must match exactly, while `part` may stand anywhere in the message; an empty `part`
// matches every line of that level.
std::vector<std::string> KeptLog::with(log::Level level, std::string_view part) const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level && l.message.find(part) != std::string::npos) out.push_back(l.message);
  return out;
}

bool KeptLog::has(std::string_view message) const {
  std::lock_guard lock(mu_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.message == message; });
}

KeptLog& kept_log(bool* ok) {
  // Never destroyed: a worker may still log while the process exits.
  static auto* kept = new KeptLog;
  // Also true when this logger was already the installed one. It is worked out on the first call
  // only, and later calls report that same result.
  static const bool mine = log::install(kept) || log::installed() == kept;
  if (ok) *ok = mine;
  return *kept;
}

}  // namespace tarnwick::testing
