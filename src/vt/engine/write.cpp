// The program's output: text and the control sequences full-screen programs redraw with are
// read here without the parser's general machinery; the parser takes everything else, and gives
// the same screen for any of it (tests/sequence_paths_test.cpp holds both ways side by side).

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

// "ESC [ numbers final" with the numbers separated by ';' only, whole in the buffer, read into
// quick_seq a parameter per step from eight bytes at a time, as the parser's own quick path
// does. Returns its length, or 0 for anything else (a private marker, ':', intermediates, a
// control inside, a number of eight digits or more, too many numbers, the end of the buffer).
// Inside quick's loop and calling nothing, it keeps its values in registers.
inline __attribute__((always_inline)) size_t TerminalCore::quick_csi(const uint8_t* const p,
                                                                     const uint8_t* const end) {
  const uint8_t* q = p + 2;
  Params& prm = quick_seq.params;
  uint32_t count = 0, present = 0;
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
      const uint32_t value = scan::digits_value(t >> (8 * from), n);
      if (sep == ';') {
        if (count + 1 >= kMaxParams) return 0;
        prm.value[count] = value;
        present |= uint32_t(n != 0) << count;
        ++count;
        from = at + 1;
        stops &= stops - 1;
        continue;
      }
      if (sep < 0x40 || sep > 0x7E) return 0;
      if (count || n) {
        prm.value[count] = value;
        present |= uint32_t(n != 0) << count;
        ++count;
      }
      prm.count = static_cast<uint8_t>(count);
      prm.present_mask = present;
      quick_seq.final_byte = static_cast<char>(sep);
      return static_cast<size_t>(q - p) + at + 1;
    } while (stops);
    // The digits after the last separator go on past the word.
    q += from;
  }
  return 0;
}

// Runs of printable ASCII and CSIs of numbers alone, one after another, until anything else.
// Returns the bytes taken.
size_t TerminalCore::quick(const uint8_t* const start, const uint8_t* const end) {
  const uint8_t* p = start;
  for (;;) {
    const uint8_t* run = p;
    p = scan::printable_end(p, end);
    if (p != run) print_ascii(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    uint16_t intro;
    if (end - p < 3 || (std::memcpy(&intro, p, 2), intro != ('[' << 8 | 0x1B))) break;
    const size_t n = quick_csi(p, end);
    if (!n) break;
    csi_quick(quick_seq);
    p += n;
  }
  return static_cast<size_t>(p - start);
}

}  // namespace tarnwick::vt::engine
