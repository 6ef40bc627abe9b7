/*
 * Turns the text typed so far into the rows quick connect shows. The text is trimmed and lowered
 * once, then tried as an address, and those results drive all three groups. Saved connections are
 * scored and sorted, recent entries are filtered by substring, and direct rows come last because
 * they leave out whatever the recent group already shows. Empty text lists every saved and recent
 * entry and no direct row.
 */
#include "config/quick_connect_rank.hpp"

#include <algorithm>
#include <optional>

#include "config/connection_text.hpp"
#include "config/quick_connect_address.hpp"

namespace tarnwick::config::quick_connect {
namespace {

// Offering more aliases than this drowns the saved and recent rows.
constexpr size_t kMaxAliases = 5;

struct Scored {
  uint8_t score;
  const Connection* c;
};

std::optional<uint8_t> score(const Connection& c, std::string_view trimmed, std::string_view lower,
                             const std::optional<Address>& a, bool telnet_form) {
  // Lower is better: 0 for empty text or a matching address, 1 for a prefix, 2 for text further
  // inside a field, and no value drops the connection.
  if (trimmed.empty()) return 0;
  if (a) {
    bool protocol_agrees = c.is_ssh() != telnet_form;
    // A user or port left out of the typed address matches any, so a host alone matches that host
    // on every port.
    if (protocol_agrees && text::ascii_iequal(c.host, a->host) &&
        (!a->user || c.user == *a->user) && (!a->port || c.port == *a->port)) {
      return 0;
    }
  }
  const std::string fields[] = {text::lower(c.name), text::lower(c.short_name), text::lower(c.host),
                                text::lower(c.user), text::lower(c.group)};
  for (const auto& f : fields) {
    if (f.starts_with(lower)) return 1;
  }
  // A separate pass, so a prefix in a late field beats a substring in an early one: "web" scores 1
  // for name "my-web" in group "web servers".
  for (const auto& f : fields) {
    if (f.find(lower) != std::string::npos) return 2;
  }
  return std::nullopt;
}

bool in_recent(const std::vector<std::string>& recent, std::string_view s) {
  return std::any_of(recent.begin(), recent.end(),
                     [&](const std::string& r) { return text::ascii_iequal(r, s); });
}

}  // namespace

Ranked rank(std::string_view typed, std::span<const Connection> saved, const Recent& recent,
            std::span<const std::string> aliases) {
  const std::string_view trimmed = text::trim(typed);
  const std::string lower = text::lower(trimmed);
  std::optional<Address> address = Address::telnet(trimmed);
  // Must be noted before the fallback below fills `address` too.
  const bool telnet_form = address.has_value();
  if (!address) address = Address::parse(trimmed);

  std::vector<Scored> scored;
  for (const auto& c : saved) {
    // Tests whether a score exists, not its value, so the best score of 0 is kept.
    if (auto s = score(c, trimmed, lower, address, telnet_form)) scored.push_back({*s, &c});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) {
    if (x.score != y.score) return x.score < y.score;
    // Never connected counts as 0 and so sorts after any dated connection of equal score.
    uint64_t tx = x.c->last_connected.value_or(0), ty = y.c->last_connected.value_or(0);
    if (tx != ty) return tx > ty;
    return x.c->name < y.c->name;
  });

  Ranked out;
  for (const auto& s : scored) out.saved.push_back(s.c->id);
  for (const auto& e : recent.recent) {
    if (lower.empty() || text::lower(e.text).find(lower) != std::string::npos) {
      out.recent.push_back(e.text);
    }
  }
  if (trimmed.empty()) return out;

  if (address && !in_recent(out.recent, trimmed)) {
    bool alias = !telnet_form && std::any_of(aliases.begin(), aliases.end(), [&](const auto& a) {
      return text::ascii_iequal(a, address->host);
    });
    out.direct.push_back(Direct{std::string(trimmed), alias});
  }
  size_t offered = 0;
  for (const auto& a : aliases) {
    if (offered == kMaxAliases) break;
    // Checking the filtered recent rows is enough: a recent entry equal to this alias contains the
    // typed text too, so it passed the filter above.
    if (!a.starts_with(lower) || a == lower || in_recent(out.recent, a)) continue;
    out.direct.push_back(Direct{a, true});
    ++offered;
  }
  return out;
}

}  // namespace tarnwick::config::quick_connect
