// The program's output: text and the control sequences full-screen programs redraw with are
// read here without the parser's general machinery; the parser takes everything else, and gives
// the same screen for any of it (tests/sequence_paths_test.cpp holds both ways side by side).

#include <cstring>

#include "vt/engine/scan.hpp"
#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {
namespace {
// The final bytes quick() acts on, as bits from 0x40 on: one test instead of a compare each.
constexpr uint64_t kQuickFinals =
    1ull << ('H' - 0x40) | 1ull << ('K' - 0x40) | 1ull << ('m' - 0x40);
inline bool is_quick_final(uint8_t b) {
  return static_cast<unsigned>(b - 0x40) < 64 && (kQuickFinals >> (b - 0x40) & 1);
}
}  // namespace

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

// "ESC [ numbers final" for a cursor position, colours or an erase in the line, with the numbers
// separated by ';' only, whole in the buffer: read into quick_params a number per step from eight
// bytes at a time, as the parser's own quick path does. Returns its length, or 0 for anything
// else (another final byte, a private marker, ':', intermediates, a control inside, a number of
// eight digits or more, too many numbers, the end of the buffer), which the parser reads.
// Inside quick's loop and calling nothing, it keeps its values in registers.
inline __attribute__((always_inline)) size_t TerminalCore::quick_csi(const uint8_t* const p,
                                                                     const uint8_t* const end) {
  const uint8_t* q = p + 2;
  uint32_t count = 0;
  while (end - q >= 8) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    const uint64_t t = w ^ 0x3030303030303030ull;
    uint64_t stops = scan::non_digits(t);
    if (!stops) return 0;
    unsigned from = 0;  // where the number being read starts in the word
    do {
      const unsigned at = static_cast<unsigned>(__builtin_ctzll(stops)) >> 3;
      const unsigned n = at - from;
      const uint8_t sep = static_cast<uint8_t>(w >> (8 * at));
      quick_params.value[count] = scan::digits_value(t >> (8 * from), n);
      if (sep == ';') {
        if (++count == kMaxParams) return 0;
        from = at + 1;
        stops &= stops - 1;
        continue;
      }
      if (!is_quick_final(sep)) return 0;
      // The last number counts unless the list is empty.
      count += (count | n) != 0;
      quick_params.count = static_cast<uint8_t>(count);
      quick_final = sep;
      return static_cast<size_t>(q - p) + at + 1;
    } while (stops);
    // The digits after the last separator go on past the word.
    q += from;
  }
  return 0;
}

// Runs of printable ASCII, cursor positions, colours and erases in the line, one after another,
// until anything else. Returns the bytes taken.
//
// This and the functions it spends its time in (print_ascii, clear_cells, erase_line,
// sgr_plain, fill_cells_avx) start on a cache line: otherwise where their loops fall follows
// unrelated code elsewhere in the file, and an unrelated change moved a full-screen redraw's
// rate by a tenth.
__attribute__((aligned(64))) size_t TerminalCore::quick(const uint8_t* const start,
                                                        const uint8_t* const end) {
  const uint8_t* p = start;
  const Params& prm = quick_params;
  // A position: an empty or zero slot and a missing one mean 1.
  auto number = [&prm](size_t i) {
    const uint32_t v = i < prm.count ? prm.value[i] : 0;
    return int32_t(v ? v : 1);
  };
  for (;;) {
    const uint8_t* run = p;
    p = scan::printable_end(p, end);
    if (p != run) print_ascii(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    uint16_t intro;
    if (end - p < 3 || (std::memcpy(&intro, p, 2), intro != ('[' << 8 | 0x1B))) break;
    const size_t n = quick_csi(p, end);
    if (!n) break;
    p += n;
    last_cell_valid = false;
    if (quick_final == 'H') {
      move_to(number(1) - 1 + (modes.origin && modes.lr_margins ? left : 0),
              number(0) - 1 + (modes.origin ? top : 0));
      // The text that follows goes to this row, after the colours are read: the row's record
      // (with where its cells are) is on its way by then. Random rows of a busy screen have
      // often left the first-level cache.
      __builtin_prefetch(&scr->at(scr->y));
    } else if (quick_final == 'm') {
      sgr_plain(prm);
    } else {
      erase_line(prm.count ? prm.value[0] : 0);
    }
  }
  return static_cast<size_t>(p - start);
}

}  // namespace tarnwick::vt::engine
