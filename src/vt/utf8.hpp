#pragma once

// Lenient UTF-8 for text that comes from the program (clipboard writes, working directories,
// graphemes): invalid sequences become U+FFFD, one per maximal invalid subpart, as Unicode
// recommends, so a stray byte never swallows the valid text after it.

#include <string>
#include <string_view>

namespace tarnwick::vt::utf8 {

bool valid(std::string_view bytes);
// Replaces `out` (reusing its storage) with `bytes` decoded leniently.
void assign_lossy(std::string& out, std::string_view bytes);
inline std::string lossy(std::string_view bytes) {
  std::string out;
  assign_lossy(out, bytes);
  return out;
}

}  // namespace tarnwick::vt::utf8
