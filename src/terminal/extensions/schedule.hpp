#pragma once

// When interval triggers are due: each (extension, trigger) is first due one full period after
// the tick that first sees it, then one period after each tick it ran at. Missed periods are not
// made up.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::extensions::triggers {

struct Due {
  std::string id;
  std::size_t index = 0;
  bool operator==(const Due&) const = default;
};

struct On {
  std::string id;
  std::size_t index = 0;
  std::uint32_t minutes = 0;
};

class Schedule {
 public:
  using Time = std::chrono::system_clock::time_point;
  // Forgets the entries not in `on`, then gives those due at `now` in the order of `on`.
  std::vector<Due> due(const std::vector<On>& on, Time now);
  std::size_t size() const { return next_.size(); }

 private:
  std::map<std::pair<std::string, std::size_t>, Time> next_;
};

}  // namespace tarnwick::extensions::triggers
