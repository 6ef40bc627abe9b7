#pragma once

// The monitor tab's short histories and the choices the view makes from a sample: the main
// interface, the interfaces worth listing and the order of the process rows. Plain values, no
// widgets.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "session/sysinfo/records.hpp"

namespace tarnwick::content::sysinfo {

namespace rec = session::sysinfo;

// Four lines of at most kLength values, oldest first; an absent value is a gap.
struct History {
  static constexpr std::size_t kLength = 60;
  using Line = std::vector<std::optional<float>>;
  Line cpu, memory, rx, tx;

  // One value on each line, for a sample that has a CPU split (from a run's second on).
  void add(const rec::Sample& sample, const std::optional<rec::Info>& info);
  // The connection ended: a line that ended with a value gets one gap, so the charts show
  // the interruption (and a second failure in a row adds none).
  void interrupt();
};

// The interface charted and shown in the headline: the default route's when the sample has
// it, else the only one, else the one with the most traffic (the last of equals).
const rec::Net* main_interface(const std::vector<rec::Net>& net,
                               const std::optional<rec::Info>& info);

// The interfaces that carried traffic, the main one first, then by current rate and by total.
std::vector<const rec::Net*> listed_interfaces(const std::vector<rec::Net>& net,
                                               const rec::Net* main);

enum class Sort { Cpu, Memory };
// The process rows in the chosen order; equal rows keep their order.
std::vector<const rec::Proc*> ordered(const std::vector<rec::Proc>& procs, Sort sort);

}  // namespace tarnwick::content::sysinfo
