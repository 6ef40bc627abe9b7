/*
 * Turns connection and credential records into the short texts and match results that the
 * connection table shows. The times work in whole seconds since the epoch: now_seconds supplies
 * the clock value, relative_time compares it with a record's time, and civil_from_days takes over
 * once the age is too great for a count. The credential search has two steps, normalising the
 * typed text once and then testing it against each credential. Nothing here keeps state between
 * calls.
 */
#include "terminal/center/texts.hpp"

#include <chrono>

#include <fmt/format.h>

#include "config/connection_text.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::center {

using Key = i18n::Key;

// Years start in March here, so a leap day falls at a year's end and needs no special case. Day 0
// gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1970-01-01.
CivilDate civil_from_days(std::uint64_t days) {
  // Days counted from 0000-03-01 over 400-year eras; every quantity is non-negative, so unsigned
  // division rounds down as the method needs.
  const std::uint64_t z = days + 719468;
  const std::uint64_t era = z / 146097;
  const std::uint64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365; the era's last day, 146096, would otherwise
  // give year 400 instead of 399.
  const std::uint64_t yoe = (doe - doe / 1460 + doe / 36524 - (doe == 146096 ? 1 : 0)) / 365;
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint64_t mp = (5 * doy + 2) / 153;
  const auto day = static_cast<std::uint32_t>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<std::uint32_t>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  const auto year = static_cast<std::int64_t>(era * 400 + yoe) + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::string relative_time(std::optional<std::uint64_t> last_connected, std::uint64_t now) {
  if (!last_connected) return std::string(i18n::t(Key::center_never));
  // A later timestamp is clamped because the unsigned subtraction would wrap to a huge age.
  const std::uint64_t elapsed = *last_connected > now ? 0 : now - *last_connected;
  auto count = [](Key key, std::uint64_t n) { return i18n::tf(key, {{"n", std::to_string(n)}}); };
  if (elapsed < 60) return std::string(i18n::t(Key::center_just_now));
  if (elapsed < 3600) return count(Key::center_minutes_ago, elapsed / 60);
  if (elapsed < 86400) return count(Key::center_hours_ago, elapsed / 3600);
  // Covers 24 to 48 hours, so the day count below starts at 2.
  if (elapsed < 172800) return std::string(i18n::t(Key::center_yesterday));
  if (elapsed < 2592000) return count(Key::center_days_ago, elapsed / 86400);
  const CivilDate d = civil_from_days(*last_connected / 86400);
  return fmt::format("{}-{:02}-{:02}", d.year, d.month, d.day);
}

std::uint64_t now_seconds() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A negative count cast to unsigned would become a far-future time.
  return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

Columns columns_for(float width) {
  const bool wide = width >= 1240;
  return {width >= 1010, wide, wide};
}

std::string address_text(const config::Connection& c) {
  if (const auto* s = std::get_if<config::SerialOptions>(&c.protocol)) {
    return fmt::format("{} \u00b7 {}", s->device, s->baud);
  }
  return fmt::format("{}:{}", c.host, c.port);
}

std::optional<std::string> protocol_badge(const config::Connection& c) {
  if (std::holds_alternative<config::TelnetOptions>(c.protocol)) return "Telnet";
  if (std::holds_alternative<config::SerialOptions>(c.protocol)) {
    return std::string(i18n::t(Key::center_serial));
  }
  return std::nullopt;
}

std::string credential_query(std::string_view search) {
  return config::text::lower(config::text::trim(search));
}

// The query must come from credential_query: only the name and user are lower-cased here, so a
// capital in the query would never match. An empty query matches every credential.
bool credential_matches(const config::Credential& c, std::string_view query) {
  if (query.empty()) return true;
  return config::text::lower(c.name).find(query) != std::string::npos ||
         config::text::lower(c.user).find(query) != std::string::npos;
}

}  // namespace tarnwick::center
