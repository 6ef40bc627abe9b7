// The program's output: text and control sequences made of numbers are read here without the
// parser's general machinery and act through the same dispatch the parser calls; the parser takes
// everything else, and gives the same screen for any of it (tests/sequence_paths_test.cpp holds
// both ways side by side).

#include <algorithm>
#include <array>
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

namespace {
// What a number alone does to the pen: the bits of each field it keeps, and what it puts in. Read
// without a branch on the number: the colours and attributes a redraw sends change at random.
// 38, 48 and 58 take the numbers after them (extended_colour); 4 followed by a sub-parameter
// picks an underline's kind.
struct SgrEffect {
  uint32_t keep_fg = ~0u, fg = 0, keep_bg = ~0u, bg = 0;
  uint16_t keep_attrs = 0xFFFF, attrs = 0;
  bool extended = false;
};
constexpr size_t kSgrNumbers = 108;  // 107 is the last one that means something alone
constexpr std::array<SgrEffect, kSgrNumbers + 1> kSgrEffects = [] {
  std::array<SgrEffect, kSgrNumbers + 1> t{};
  auto fg = [&](size_t v, uint32_t c) { t[v].keep_fg = 0, t[v].fg = c; };
  auto bg = [&](size_t v, uint32_t c) { t[v].keep_bg = 0, t[v].bg = c; };
  auto attrs = [&](size_t v, uint16_t clear, uint16_t set) {
    t[v].keep_attrs = uint16_t(~clear), t[v].attrs = set;
  };
  auto underline = [&](size_t v, uint16_t kind) {
    attrs(v, attr::underline_mask, uint16_t(kind << attr::underline_shift));
  };
  fg(0, color::kDefault), bg(0, color::kDefault), attrs(0, 0xFFFF, 0);
  attrs(1, 0, attr::bold);
  attrs(2, 0, attr::faint);
  attrs(3, 0, attr::italic);
  underline(4, 1);
  attrs(5, 0, attr::blink);
  attrs(6, 0, attr::blink);
  attrs(7, 0, attr::inverse);
  attrs(8, 0, attr::invisible);
  attrs(9, 0, attr::strike);
  underline(21, 2);
  attrs(22, attr::bold | attr::faint, 0);
  attrs(23, attr::italic, 0);
  underline(24, 0);
  attrs(25, attr::blink, 0);
  attrs(27, attr::inverse, 0);
  attrs(28, attr::invisible, 0);
  attrs(29, attr::strike, 0);
  for (uint8_t i = 0; i < 8; ++i) {
    fg(30 + i, color::index(i));
    bg(40 + i, color::index(i));
    fg(90 + i, color::index(uint8_t(8 + i)));
    bg(100 + i, color::index(uint8_t(8 + i)));
  }
  fg(39, color::kDefault);
  bg(49, color::kDefault);
  attrs(53, 0, attr::overline);
  attrs(55, attr::overline, 0);
  t[38].extended = t[48].extended = t[58].extended = true;
  return t;
}();

// 38, 48 and 58 at slot i: a colour from the palette (5) or as red, green and blue (2), with ';'
// or as a ':' group, which may carry a colour space first (38:2:id:r:g:b). Sets `out` when the
// colour is whole and returns the last slot the attribute took.
size_t extended_colour(const Params& p, size_t i, uint32_t& out, bool& ok) {
  const bool colon = p.is_sub(i + 1);
  size_t j = i + 1;
  const uint32_t kind = p.get(j, 0);
  ok = false;
  if (kind == 5) {
    if (j + 1 < p.count) {
      out = color::index(static_cast<uint8_t>(std::min<uint32_t>(p.get(j + 1, 0), 255)));
      ok = true;
    }
    j += 1;
  } else if (kind == 2) {
    size_t first = j + 1;
    if (colon) {
      size_t subs = 0;
      while (p.is_sub(j + 1 + subs)) ++subs;
      if (subs >= 4) first = j + 2;
    }
    if (first + 2 < p.count) {
      auto channel = [&](size_t k) {
        return static_cast<uint8_t>(std::min<uint32_t>(p.get(k, 0), 255));
      };
      out = color::rgb(channel(first), channel(first + 1), channel(first + 2));
      ok = true;
    }
    j = first + 2;
  }
  if (colon) {
    // The whole sub-parameter group goes, whatever it held.
    j = i;
    while (p.is_sub(j + 1)) ++j;
  }
  return j;
}

// 38, 48 and 58 with the numbers they take, and 4 followed by a sub-parameter: the group at slot
// i applied to `pen`, and the group's last slot. Apart from sgr's loop, which the usual numbers
// keep in registers.
struct SgrGroup {
  Pen pen;
  size_t last;
};
__attribute__((noinline)) SgrGroup sgr_group(const Params& p, size_t i, Pen pen) {
  const uint32_t v = p.value[i];
  if (v == 4) {
    // 4:k, the underline's kind; 4:0 none.
    const uint32_t k = std::min<uint32_t>(p.get(i + 1, 1), 5);
    pen.attrs = uint16_t((pen.attrs & ~attr::underline_mask) | (k << attr::underline_shift));
    ++i;
    while (p.is_sub(i + 1)) ++i;
    return {pen, i};
  }
  uint32_t c = 0;
  bool ok = false;
  i = extended_colour(p, i, c, ok);
  // The underline colour (58) is read past and not kept.
  if (ok && v == 38) pen.fg = c;
  if (ok && v == 48) pen.bg = c;
  return {pen, i};
}
}  // namespace

// Here rather than with the other sequences (control.cpp), for the quick way below to have it
// inline. The pen stays in a local while it changes. Reads p.value directly: a slot below the
// count that was left empty holds 0, as SGR takes it.
inline __attribute__((always_inline)) void TerminalCore::sgr(const Params& p) {
  const size_t n = p.count;
  if (n == 0) {
    pen = Pen{};
    return;
  }
  Pen next = pen;
  for (size_t i = 0; i < n; ++i) {
    if (p.sub_mask >> i & 1) continue;  // stray sub-parameters of an unknown attribute
    const uint32_t v = p.value[i];
    const SgrEffect& e = kSgrEffects[std::min<size_t>(v, kSgrNumbers)];
    if (e.extended && i + 2 < n && p.value[i + 1] == 5 && !(p.sub_mask >> (i + 1) & 1)) {
      // A colour from the palette, the usual extended form (as sgr_group reads it).
      const uint32_t c =
          color::index(static_cast<uint8_t>(std::min<uint32_t>(p.value[i + 2], 255)));
      next.fg = v == 38 ? c : next.fg;
      next.bg = v == 48 ? c : next.bg;
      i += 2;
      continue;
    }
    if (e.extended || (p.sub_mask && v == 4 && p.is_sub(i + 1))) {
      const SgrGroup g = sgr_group(p, i, next);
      next = g.pen;
      i = g.last;
      continue;
    }
    next.fg = (next.fg & e.keep_fg) | e.fg;
    next.bg = (next.bg & e.keep_bg) | e.bg;
    next.attrs = uint16_t((next.attrs & e.keep_attrs) | e.attrs);
  }
  pen = next;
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

// "ESC [" at p with at most two numbers of up to four digits each and a final byte, all in the
// eight bytes after the "ESC [" (end - p at least 10): the cursor positions, two-number colours
// and erases of a redraw, acted on from registers, with no branch on how long the numbers are.
// A palette colour (38;5;n, 48;5;n) is taken too; other lists of three numbers or more go on in
// read_csi_from at their third. Returns the sequence's length, or 0 for any other form (markers,
// intermediates, sub-parameters, numbers of five digits or more), which read_csi takes.
inline __attribute__((always_inline)) size_t TerminalCore::quick_csi(const uint8_t* const p,
                                                                     const uint8_t* const end) {
  uint64_t w;
  std::memcpy(&w, p + 2, 8);
  const uint64_t t = w ^ 0x3030303030303030ull;
  const uint64_t stops = scan::non_digits(t);
  if (!stops) return 0;
  const unsigned a = static_cast<unsigned>(__builtin_ctzll(stops)) >> 3;
  const uint8_t first = static_cast<uint8_t>(w >> (8 * a));
  if (a > 4) return 0;
  uint32_t v0 = scan::digits4_value(static_cast<uint32_t>(t), a), v1 = 0;
  uint32_t count = a != 0, present = a != 0;
  unsigned length = a + 3;
  uint8_t final_byte = first;
  if (first == ';') {
    const uint64_t rest = stops & (stops - 1);
    if (!rest) return 0;
    const unsigned c = static_cast<unsigned>(__builtin_ctzll(rest)) >> 3;
    const unsigned n = c - a - 1;
    if (n > 4) return 0;
    final_byte = static_cast<uint8_t>(w >> (8 * c));
    v1 = scan::digits4_value(static_cast<uint32_t>(t >> (8 * a + 8)), n);
    count = 2;
    present |= uint32_t(n != 0) << 1;
    length = c + 3;
    if (final_byte == ';') {
      // A colour from the palette (38;5;n, 48;5;n) whose number may end past the word: read from
      // where it starts.
      if ((v0 == 38 || v0 == 48) && v1 == 5 && end - p >= 18) {
        uint64_t w2;
        std::memcpy(&w2, p + length, 8);
        const uint64_t t2 = w2 ^ 0x3030303030303030ull;
        const unsigned d =
            static_cast<unsigned>(__builtin_ctzll(scan::non_digits(t2) | 1ull << 63)) >> 3;
        if (d <= 4 && static_cast<uint8_t>(w2 >> (8 * d)) == 'm') {
          last_cell_valid = false;
          const uint32_t colour = color::index(
              static_cast<uint8_t>(std::min<uint32_t>(scan::digits4_value(uint32_t(t2), d), 255)));
          pen.fg = v0 == 38 ? colour : pen.fg;
          pen.bg = v0 == 48 ? colour : pen.bg;
          return length + d + 1;
        }
      }
      // Three numbers or more: the general reader goes on from the third.
      quick_seq.prefix = 0;
      quick_seq.inter = {};
      quick_seq.inter_count = 0;
      quick_seq.params.value[0] = v0;
      quick_seq.params.value[1] = v1;
      const size_t all = scan::read_csi_from(p, p + length, end, quick_seq, 2, present);
      if (all) dispatch_csi(quick_seq);
      return all;
    }
  }
  if (final_byte - 0x40u > 0x7Eu - 0x40u) return 0;
  switch (final_byte) {
    case 'H':
      last_cell_valid = false;
      cursor_to(v0, v1);
      return length;
    case 'm': {
      // One or two numbers that need none after them: each is one entry of the table.
      const SgrEffect& e0 = kSgrEffects[std::min<size_t>(v0, kSgrNumbers)];
      const SgrEffect& e1 =
          kSgrEffects[count > 1 ? std::min<size_t>(v1, kSgrNumbers) : kSgrNumbers];
      if (e0.extended | e1.extended) break;
      last_cell_valid = false;
      Pen next = pen;
      next.fg = (((next.fg & e0.keep_fg) | e0.fg) & e1.keep_fg) | e1.fg;
      next.bg = (((next.bg & e0.keep_bg) | e0.bg) & e1.keep_bg) | e1.bg;
      next.attrs = uint16_t((((next.attrs & e0.keep_attrs) | e0.attrs) & e1.keep_attrs) | e1.attrs);
      pen = next;
      return length;
    }
    case 'K':
      last_cell_valid = false;
      erase_line(v0);
      return length;
    default: break;
  }
  // Any other final, as read_csi would have left the sequence.
  Params& prm = quick_seq.params;
  prm.value[0] = v0;
  prm.value[1] = v1;
  prm.count = static_cast<uint8_t>(count);
  prm.present_mask = present;
  prm.sub_mask = 0;
  quick_seq.prefix = 0;
  quick_seq.inter = {};
  quick_seq.inter_count = 0;
  quick_seq.final_byte = static_cast<char>(final_byte);
  dispatch_csi(quick_seq);
  return length;
}

// Runs of printable ASCII and control sequences of numbers, one after another, until anything
// else. Returns the bytes taken.
//
// This and the functions it spends its time in (print_ascii, clear_cells, erase_line,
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
    if (end - p >= 10) {
      if (const size_t n = quick_csi(p, end)) {
        p += n;
        continue;
      }
    }
    const size_t n = scan::read_csi(p, end, quick_seq);
    if (!n) break;
    p += n;
    dispatch_csi(quick_seq);
  }
  return static_cast<size_t>(p - start);
}

}  // namespace tarnwick::vt::engine
