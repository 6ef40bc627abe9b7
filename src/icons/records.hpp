#pragma once

// The record lines both kinds of index share: three tab-separated fields, the last running to
// the end of the line (tabs included). Empty lines, comment lines and lines with fewer than two
// tabs are skipped; a carriage return before a line feed is not part of the line.

#include <string_view>

namespace tarnwick::icons {

template <class Fn>
void for_each_record(std::string_view text, Fn&& fn) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t t1 = line.find('\t');
    if (t1 == std::string_view::npos) continue;
    const std::size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) continue;
    fn(line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1));
  }
}

}  // namespace tarnwick::icons
