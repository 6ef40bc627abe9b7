// The program's output: text and control sequences made of numbers are read here without the
// parser's general machinery and act through the same dispatch the parser calls; the parser takes
// everything else, and gives the same screen for any of it (tests/sequence_paths_test.cpp holds
// both ways side by side).

#include <cstring>

#include "vt/engine/scan.hpp"
#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {

void TerminalCore::write(const char* bytes, size_t len) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes);
  const auto* const end = p + len;
  while (p < end) {
    if (parser.idle()) {
      p += quick(p, end);
      if (p == end) break;
    }
    p += parser.feed_until_csi(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
  }
}

// Here rather than with the other sequences (control.cpp) so that the quick way below calls it
// inline: the cursor positions, colours and line erases full-screen programs redraw with act
// without a call of their own, and every other CSI goes on to csi_sequence. The parser reaches
// the same code through its sink.
inline __attribute__((always_inline)) void TerminalCore::dispatch_csi(const Sequence& s) {
  if (!s.prefix && !s.inter_count) {
    switch (s.final_byte) {
      case 'H':
        last_cell_valid = false;
        cursor_position(s.params);
        return;
      case 'm':
        last_cell_valid = false;
        sgr(s.params);
        return;
      case 'K':
        last_cell_valid = false;
        erase_line(s.params.get(0, 0));
        return;
      default: break;
    }
  }
  csi_sequence(s);
}

void TerminalCore::csi_dispatch(const Sequence& s) { dispatch_csi(s); }

// Runs of printable ASCII and control sequences of numbers, one after another, until anything
// else. Returns the bytes taken.
//
// This and the functions it spends its time in (print_ascii, clear_cells, erase_line, sgr,
// fill_cells_avx) start on a cache line: otherwise where their loops fall follows unrelated code
// elsewhere in the file, and an unrelated change moved a full-screen redraw's rate by a tenth.
__attribute__((aligned(64))) size_t TerminalCore::quick(const uint8_t* const start,
                                                        const uint8_t* const end) {
  const uint8_t* p = start;
  for (;;) {
    const uint8_t* run = p;
    p = scan::printable_end(p, end);
    if (p != run) print_ascii(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    uint16_t intro;
    if (end - p < 3 || (std::memcpy(&intro, p, 2), intro != ('[' << 8 | 0x1B))) break;
    const size_t n = scan::read_csi(p, end, quick_seq);
    if (!n) break;
    p += n;
    dispatch_csi(quick_seq);
  }
  return static_cast<size_t>(p - start);
}

}  // namespace tarnwick::vt::engine
