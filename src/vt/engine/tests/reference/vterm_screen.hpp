#pragma once

// The final screen that libvterm shows for a byte stream, in the format of tarnwick-vtdump:
// one line per row with trailing blanks removed, wide characters once, then "cursor ROW COL".
// Test and benchmark use only: the program never links libvterm.

#include <string>
#include <string_view>

namespace tarnwick::vt::engine::reference {

std::string vterm_screen(int cols, int rows, std::string_view bytes);

}  // namespace tarnwick::vt::engine::reference
