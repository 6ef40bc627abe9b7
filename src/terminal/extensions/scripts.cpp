/*
 * Keeps one record per extension id and turns it into text for the user. A run passes through
 * begin_by, any number of log calls and end; each of these alters the record first and then tells
 * the observers, who can read the new state through find. The stop methods only signal the script
 * through its stopper, so the record stays Running until end is called. The text functions take
 * the manifest as well, for its name and its limits.
 */
#include "terminal/extensions/scripts.hpp"

#include <fmt/format.h>

#include <ctime>

#include "base/log.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::extensions::scripts {

using i18n::Key;
using Kind = script::Failure::Kind;

std::string duration_text(std::optional<std::chrono::steady_clock::duration> took) {
  using namespace std::chrono;
  if (!took) return "0 ms";
  if (*took >= seconds(1)) return fmt::format("{:.1f} s", duration<double>(*took).count());
  // Cut down to whole milliseconds, so 999.9 ms reads "999 ms" and does not round up to a second.
  return fmt::format("{} ms", duration_cast<milliseconds>(*took).count());
}

std::string Record::text(const Manifest& manifest) const {
  std::string title = manifest.name;
  // The space is added only after a name, so a manifest without one starts with its version.
  if (!manifest.version.empty()) title += (title.empty() ? "" : " ") + manifest.version;
  std::time_t at = std::chrono::system_clock::to_time_t(started_at);
  std::tm local{};
  localtime_r(&at, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  std::string out = fmt::format("{} — {}, {} ({})\n", title, when, duration_text(took), by);
  if (not_kept != 0) out += fmt::format("… {} lines not kept\n", not_kept);
  for (const auto& line : log) {
    out += line.level == script::Level::Warn    ? "[warn] "
           : line.level == script::Level::Error ? "[error] "
                                                : "";
    out += line.text + "\n";
  }
  return out + scripts::outcome(*this, manifest) + "\n";
}

// Timeout and Memory quote the limits of the manifest passed in, so pass the one the run was
// started with.
std::string failure_text(const script::Failure& failure, const Manifest& manifest) {
  switch (failure.kind) {
    case Kind::Timeout:
      return i18n::tf(Key::ext_run_timeout, {{"seconds", std::to_string(manifest.seconds)}});
    case Kind::Memory:
      return i18n::tf(Key::ext_run_memory, {{"mb", std::to_string(manifest.memory_mb)}});
    case Kind::Stopped: return std::string(i18n::t(Key::ext_run_stopped));
    case Kind::Error: return failure.text;
  }
  return failure.text;
}

std::string outcome(const Record& record, const Manifest& manifest) {
  if (std::holds_alternative<Running>(record.outcome))
    return std::string(i18n::t(Key::ext_run_running));
  if (auto* f = std::get_if<Finished>(&record.outcome))
    return f->value ? i18n::tf(Key::ext_run_returned, {{"value", *f->value}})
                    : std::string(i18n::t(Key::ext_run_done));
  // Failure is the only alternative left once the two checks above have failed, so std::get cannot
  // throw here.
  return failure_text(std::get<script::Failure>(record.outcome), manifest);
}

// The fresh record starts as Running and replaces the previous one along with its log. Two clocks
// are read: the steady one measures the duration unaffected by changes to the system time, the
// other gives the date to show.
void Runs::begin_by(const std::string& id, script::Stopper stopper, std::string by) {
  Record r;
  r.stopper = std::move(stopper);
  r.started = std::chrono::steady_clock::now();
  r.started_at = std::chrono::system_clock::now();
  r.by = std::move(by);
  records_.insert_or_assign(id, std::move(r));
  changed(id);
}

void Runs::log(const std::string& id, script::Level level, std::string text) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  auto& r = it->second;
  // The oldest line makes room for the new one: after 201 lines the log holds 2 to 201 and
  // `not_kept` is 1.
  if (r.log.size() >= KEPT_LINES) {
    r.log.pop_front();
    ++r.not_kept;
  }
  r.log.push_back({level, std::move(text)});
  changed(id);
}

const Record* Runs::end(const std::string& id, const script::Outcome& result) {
  auto it = records_.find(id);
  if (it == records_.end()) return nullptr;
  auto& r = it->second;
  r.took = std::chrono::steady_clock::now() - r.started;
  // Without its stopper an ended record is passed over by stop and stop_all.
  r.stopper.reset();
  if (result.ok())
    r.outcome = Finished{result.value()};
  else
    r.outcome = result.error();
  changed(id);
  // The pointer stays valid because map nodes do not move, but a later begin_by for the same id
  // overwrites the record it points to.
  return &it->second;
}

void Runs::stop(const std::string& id) {
  auto it = records_.find(id);
  if (it != records_.end() && it->second.stopper) it->second.stopper->stop();
}

bool Runs::running(const std::string& id) const {
  auto it = records_.find(id);
  return it != records_.end() && std::holds_alternative<Running>(it->second.outcome);
}

const Record* Runs::find(const std::string& id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

void Runs::stop_revoked(const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    if (!running(id)) continue;
    log::info("extension {}: turned off or changed; its script is stopped", id);
    stop(id);
  }
}

void Runs::stop_all() {
  for (auto& [id, r] : records_)
    if (r.stopper) r.stopper->stop();
}

// Returns the number that forget needs. Numbers start at 1 and are not reused, so forgetting twice
// is harmless.
std::uint64_t Runs::observe(Observer fn) {
  observers_.emplace_back(++next_observer_, std::move(fn));
  return next_observer_;
}

void Runs::forget(std::uint64_t observer) {
  std::erase_if(observers_, [&](const auto& o) { return o.first == observer; });
}

void Runs::changed(std::string_view id) {
  // Because the loop runs over the copy, an observer removed during the round is still called if
  // its turn had not come.
  auto observers = observers_;  // an observer may forget itself
  for (const auto& [key, fn] : observers) fn(id);
}

}  // namespace tarnwick::extensions::scripts
