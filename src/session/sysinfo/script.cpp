/*
 * Builds the remote shell's input by putting the interval in front of the script text; an interval
 * of 0 gives N=1, 5000 gives N=3600.
 */
#include "session/sysinfo/script.hpp"

#include <algorithm>

namespace tarnwick::session::sysinfo {

std::string script(std::uint32_t interval) {
  const auto n = std::clamp<std::uint32_t>(interval, 1, kMaxInterval);
  const auto text = script_text();
  std::string out = "N=" + std::to_string(n) + "\n";
  out.reserve(out.size() + text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\r'; });
  return out;
}

}  // namespace tarnwick::session::sysinfo
