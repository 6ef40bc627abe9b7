/*
 * Keeps the next due time of each extension and trigger index in a map that every call prunes,
 * fills and moves forward.
 */
#include "terminal/extensions/schedule.hpp"

#include <algorithm>
#include <set>

namespace tarnwick::extensions::triggers {

std::vector<Due> Schedule::due(const std::vector<On>& on, Time now) {
  std::set<std::pair<std::string, std::size_t>> wanted;
  for (const auto& o : on) wanted.insert({o.id, o.index});
  std::erase_if(next_, [&](const auto& entry) { return !wanted.contains(entry.first); });
  std::vector<Due> out;
  for (const auto& o : on) {
    const auto period = std::chrono::minutes(o.minutes);
    auto [it, made] = next_.try_emplace({o.id, o.index}, now + period);
    if (made || it->second > now) continue;
    out.push_back({o.id, o.index});
    // Counted from this tick, not the missed time: a 10-minute trigger due at 12:00 but seen at
    // 12:25 is next due at 12:35.
    it->second = now + period;
  }
  return out;
}

}  // namespace tarnwick::extensions::triggers
