#pragma once

// Word-at-a-time scanning shared by the parser and the screen's quick path: where a run of
// printable ASCII ends, the value of a parameter's digits, and a whole control sequence of numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vt/engine/parser.hpp"

namespace tarnwick::vt::engine::scan {

// The first byte at or after p that is not printable ASCII (0x20..0x7E), or end.
inline const uint8_t* printable_end(const uint8_t* p, const uint8_t* end) {
  // A sequence right after another one: no text to look for.
  if (p < end && *p == 0x1B) return p;
#ifdef __SSE2__
  // Sixteen bytes at a time, and the exact end of the run from the mask: short words between
  // sequences would otherwise end in a byte loop that mispredicts its exit.
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed bytes: 0x80..0xFF are negative, so they fail the first test.
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(printable)) & 0xFFFFu;
    if (other) return p + __builtin_ctz(other);
    p += 16;
  }
#endif
  // Eight bytes at a time while all of them are printable ASCII. The tests may flag a printable
  // byte next to a non-printable one; the byte loop below then decides.
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    uint64_t below = (w - 0x2020202020202020ull) & ~w & 0x8080808080808080ull;
    uint64_t above = ((w + 0x0101010101010101ull) | w) & 0x8080808080808080ull;
    if (below | above) break;
    p += 8;
  }
  while (p < end && *p >= 0x20 && *p < 0x7F) ++p;
  return p;
}

// Eight bytes of a parameter string with '0' taken away from each: digits read 0..9. The high bit
// of each byte of the result marks a byte that is not a digit. A byte at or above 0x80 may
// disturb the marks of the bytes after it, which lie past a byte no parameter string holds.
inline uint64_t non_digits(uint64_t t) {
  return ((t + 0x7676767676767676ull) | t) & 0x8080808080808080ull;
}

// The byte offset of the first byte of t that is not a digit, or 8 when all eight are.
inline unsigned digit_count(uint64_t t) {
  const uint64_t marks = non_digits(t);
  return marks ? static_cast<unsigned>(__builtin_ctzll(marks)) >> 3 : 8;
}

// The value of the first n (0..4) digits of t, which holds them less '0' each: the digits are
// moved to the top bytes (zeros in front read as leading zeros) and combined pairwise.
inline uint32_t digits4_value(uint32_t t, unsigned n) {
  uint32_t d = t << (16 - 4 * n) << (16 - 4 * n);
  d = (d * 10 + (d >> 8)) & 0x00FF00FF;
  return (d * 100 + (d >> 16)) & 0xFFFF;
}

// The value of the first n (0..7) digits of t, saturated, without a branch per digit. Up to four
// digits, the usual case, take the shorter 32-bit form.
inline uint32_t digits_value(uint64_t t, unsigned n) {
  if (__builtin_expect(n <= 4, 1)) return digits4_value(static_cast<uint32_t>(t), n);
  uint64_t d = t << (56 - 8 * n) << 8;
  d = d * 10 + (d >> 8);
  d = ((d & 0x000000FF000000FFull) * 0x000F424000000064ull +
       ((d >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull) >>
      32;
  return std::min(static_cast<uint32_t>(d), kMaxParamValue);
}

// What read_csi (below) does, going on at q, where a number starts, with the marker stored and
// `count` numbers before q already read (`present` marking those given).
inline __attribute__((always_inline)) size_t read_csi_from(const uint8_t* const p, const uint8_t* q,
                                                           const uint8_t* const end, Sequence& seq,
                                                           uint32_t count, uint32_t present) {
  Params& prm = seq.params;
  uint32_t sub = 0;
  auto finish = [&](uint8_t final_byte, size_t length) {
    prm.count = static_cast<uint8_t>(count);
    prm.present_mask = present;
    prm.sub_mask = sub;
    seq.final_byte = static_cast<char>(final_byte);
    return length;
  };
  while (end - q >= 8) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    const uint64_t t = w ^ 0x3030303030303030ull;
    uint64_t stops = non_digits(t);
    if (!stops) return 0;
    unsigned from = 0;  // where the number being read starts in the word
    do {
      const unsigned at = static_cast<unsigned>(__builtin_ctzll(stops)) >> 3;
      const unsigned n = at - from;
      const uint8_t sep = static_cast<uint8_t>(w >> (8 * at));
      prm.value[count] = digits_value(t >> (8 * from), n);
      present |= uint32_t(n != 0) << count;
      if ((sep | 1) == ';') {  // ';' or ':'
        if (++count == kMaxParams) return 0;
        if (sep == ':') sub |= 1u << count;
        from = at + 1;
        stops &= stops - 1;
        continue;
      }
      if (sep - 0x40u > 0x7Eu - 0x40u) return 0;
      // The last number counts unless the list is empty.
      count += (count | n) != 0;
      return finish(sep, static_cast<size_t>(q - p) + at + 1);
    } while (stops);
    // The digits after the last separator go on past the word.
    q += from;
  }
  // The last few bytes of the buffer, one at a time.
  uint32_t value = 0;
  bool digits = false;
  while (q < end) {
    const uint8_t b = *q++;
    if (unsigned(b - '0') < 10u) {
      value = std::min(value * 10 + (b - '0'), kMaxParamValue);
      digits = true;
    } else if ((b | 1) == ';') {
      prm.value[count] = value;
      present |= uint32_t(digits) << count;
      if (++count == kMaxParams) return 0;
      sub |= uint32_t(b == ':') << count;
      value = 0;
      digits = false;
    } else if (b - 0x40u <= 0x7Eu - 0x40u) {
      if (count || digits) {
        prm.value[count] = value;
        present |= uint32_t(digits) << count;
        ++count;
      }
      return finish(b, static_cast<size_t>(q - p));
    } else {
      return 0;
    }
  }
  return 0;
}

// "ESC [ numbers final" whole at p (p[0] ESC, p[1] '['), with a private marker ('<' '=' '>' '?')
// before the numbers or none, the numbers separated by ';' or ':', into seq as the state machine
// would leave it. Returns the sequence's length, or 0 for anything else (intermediates, a marker
// after the numbers began, a control or DEL inside, a number of eight digits or more, more
// numbers than fit, the end of the buffer), which the state machine then reads.
//
// The numbers are read from eight bytes at a time, as many per step as the word holds: a branch
// per digit mispredicts on every number of a length unlike the last one.
inline __attribute__((always_inline)) size_t read_csi(const uint8_t* const p,
                                                      const uint8_t* const end, Sequence& seq) {
  const uint8_t* q = p + 2;
  // The marker and the intermediates stored together, and first: a dispatch tests them together
  // with one load, which waits for separate smaller stores to drain. The marker is a branch
  // expected not taken: selected without one, it would hold every later read back.
  char marker = 0;
  if (__builtin_expect(q < end && (*q & 0xFC) == 0x3C, 0)) marker = static_cast<char>(*q++);
  seq.prefix = marker;
  seq.inter = {};
  seq.inter_count = 0;
  return read_csi_from(p, q, end, seq, 0, 0);
}

}  // namespace tarnwick::vt::engine::scan
