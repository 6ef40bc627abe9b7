/*
 * Plays a byte stream into a fresh libvterm terminal and writes its final screen out as text. The
 * bytes go through the parser first. Then the cell grid is read row by row, each cell's code
 * points being turned back into UTF-8, and the cursor is read last from the state layer. Nothing
 * outlives a call, so each result depends only on the size and the bytes.
 */
#include "vterm_screen.hpp"

#include <memory>

#include <vterm.h>

namespace tarnwick::vt::engine::reference {
namespace {

void append_utf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | cp >> 6));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // For example U+2264 becomes E2 89 A4: the top 4 bits, then two groups of 6.
    s.push_back(static_cast<char>(0xE0 | cp >> 12));
    s.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | cp >> 18));
    s.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string vterm_screen(int cols, int rows, std::string_view bytes) {
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(rows, cols), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  // In pieces the size of a large pty read: libvterm 0.1.4 crashes on one write of a few MiB.
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    auto piece = bytes.substr(at, kPiece);
    vterm_input_write(vt.get(), piece.data(), piece.size());
  }
  std::string out;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < cols;) {
      VTermScreenCell cell;
      VTermPos pos{r, c};
      vterm_screen_get_cell(screen, pos, &cell);
      // A cell nobody wrote holds no character, but needs a space to keep later text in its
      // column.
      if (cell.chars[0] == 0) {
        line.push_back(' ');
      } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
          append_utf8(line, cell.chars[i]);
      }
      // A wide character reports width 2, so its right half is stepped over and not printed.
      c += cell.width > 0 ? cell.width : 1;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  VTermPos cur;
  vterm_state_get_cursorpos(vterm_obtain_state(vt.get()), &cur);
  out += "cursor " + std::to_string(cur.row) + " " + std::to_string(cur.col) + "\n";
  return out;
}

}  // namespace tarnwick::vt::engine::reference
