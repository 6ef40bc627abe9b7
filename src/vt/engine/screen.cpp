// Printing, cursor movement, scrolling and editing of the active screen.

#include <algorithm>
#include <cstring>

#include <utf8proc.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {

namespace {
int width_uncached(uint32_t cp) {
  if (cp < 0x7F) return cp >= 0x20 ? 1 : 0;
  if (cp < 0xA0) return 0;
  // Soft hyphen shows as a hyphen in most terminals and wcwidth counts it as 1.
  if (cp == 0xAD) return 1;
  int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
  return w < 0 ? 1 : w > 2 ? 2 : w;
}

// Widths of the Basic Multilingual Plane and of the emoji and symbol blocks (U+1F000..U+1FFFF),
// looked up once: printing asks for every character. One array, the symbols after the plane, so
// that finding a code point's slot needs no branch.
constexpr uint32_t kSymbolsFirst = 0x1F000, kSymbolsEnd = 0x20000;
constexpr uint32_t kPlaneSlots = 0x10000;
constexpr uint32_t kWidthSlots = kPlaneSlots + (kSymbolsEnd - kSymbolsFirst);
struct Widths {
  uint8_t slot[kWidthSlots];
  Widths() {
    for (uint32_t cp = 0; cp < kPlaneSlots; ++cp)
      slot[cp] = static_cast<uint8_t>(width_uncached(cp));
    for (uint32_t cp = kSymbolsFirst; cp < kSymbolsEnd; ++cp)
      slot[kPlaneSlots + cp - kSymbolsFirst] = static_cast<uint8_t>(width_uncached(cp));
  }
};

const Widths& widths() {
  static const Widths table;
  return table;
}

// The table slot of a code point, or kWidthSlots or more when the table does not hold it.
inline uint32_t width_slot(uint32_t cp) {
  const uint32_t in_symbols = cp - kSymbolsFirst;
  const uint32_t symbol_slot =
      in_symbols < kSymbolsEnd - kSymbolsFirst ? kPlaneSlots + in_symbols : kWidthSlots;
  return cp < kPlaneSlots ? cp : symbol_slot;
}

inline int width_in(const Widths& table, uint32_t cp) {
  const uint32_t slot = width_slot(cp);
  return slot < kWidthSlots ? table.slot[slot] : width_uncached(cp);
}

// A 16-byte cell as one value (the words cp, fg, bg, attrs | wide << 16 | flags << 24): a vector
// where the compiler has SSE2, two words elsewhere.
#ifdef __SSE2__
using CellBits = __m128i;
inline CellBits cell_bits(uint32_t cp, uint32_t fg, uint32_t bg, uint32_t last) {
  return _mm_set_epi32(int(last), int(bg), int(fg), int(cp));
}
inline CellBits bits_or(CellBits a, CellBits b) { return _mm_or_si128(a, b); }
inline CellBits bits_mask(bool on) { return _mm_set1_epi32(-int32_t(on)); }
// a where mask is set, else b.
inline CellBits bits_select(CellBits mask, CellBits a, CellBits b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
inline CellBits bits_load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void bits_store(char* p, CellBits v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#else
struct CellBits {
  uint64_t lo, hi;
};
inline CellBits cell_bits(uint32_t cp, uint32_t fg, uint32_t bg, uint32_t last) {
  return {cp | uint64_t(fg) << 32, bg | uint64_t(last) << 32};
}
inline CellBits bits_or(CellBits a, CellBits b) { return {a.lo | b.lo, a.hi | b.hi}; }
inline CellBits bits_mask(bool on) { return {-uint64_t(on), -uint64_t(on)}; }
inline CellBits bits_select(CellBits mask, CellBits a, CellBits b) {
  return {(mask.lo & a.lo) | (~mask.lo & b.lo), (mask.hi & a.hi) | (~mask.hi & b.hi)};
}
inline CellBits bits_load(const char* p) {
  CellBits v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void bits_store(char* p, CellBits v) { std::memcpy(p, &v, sizeof v); }
#endif
}  // namespace

int char_width(uint32_t cp) { return width_in(widths(), cp); }

uint32_t dec_graphics(uint32_t c) {
  // DEC special graphics for 0x5F..0x7E (the line-drawing set used by ncurses ACS and tmux).
  static constexpr uint16_t map[32] = {
      0x0020, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
      0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
      0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7};
  if (c >= 0x5F && c <= 0x7E) return map[c - 0x5F];
  return c;
}

// ---------------------------------------------------------------------------------------------
// Cell helpers

namespace {
// One 16-byte store per cell: filling field by field takes four, and erasing with a colour
// (full-screen programs do it on every update) is a fill. Four cells per step, and the last
// four stored again from the end instead of a loop over the rest, whose length is random.
#if defined(__x86_64__) && defined(__GNUC__)
// Where the processor has AVX, two cells per store: a long erase is a stream of stores.
__attribute__((target("avx"), aligned(64))) void fill_cells_avx(Cell* p, size_t n, __m128i v) {
  const __m256i two = _mm256_insertf128_si256(_mm256_castsi128_si256(v), v, 1);
  for (size_t i = 0; i + 4 <= n; i += 4) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), two);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 2), two);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 4), two);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 2), two);
}
const bool kHasAvx = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx") != 0;
}();
#endif

// The cells become blank with background bg. The value is made in a register: loading a cell
// just built in memory field by field waits for the stores to drain.
inline void fill_blank(Cell* p, size_t n, uint32_t bg) {
#ifdef __SSE2__
  const __m128i v = _mm_set_epi32(0, static_cast<int>(bg), 0, 0);
#if defined(__x86_64__) && defined(__GNUC__)
  if (n >= 16 && kHasAvx) {
    fill_cells_avx(p, n, v);
    return;
  }
#endif
  auto store4 = [v](Cell* at) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 1), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 3), v);
  };
  if (n >= 4) {
    for (size_t i = 0; i + 4 <= n; i += 4) store4(p + i);
    store4(p + n - 4);
    return;
  }
  for (size_t i = 0; i < n; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#else
  const Cell e = blank_cell(bg);
  unsigned char pattern[sizeof(Cell)];
  std::memcpy(pattern, &e, sizeof(Cell));
  for (size_t i = 0; i < n; ++i) std::memcpy(static_cast<void*>(p + i), pattern, sizeof(Cell));
#endif
}
}  // namespace

void TerminalCore::fix_wide_edges(Row& r, uint16_t from, uint16_t to) {
  if (from >= to) return;
  auto& c = r.cells;
  if (c[from].wide == uint8_t(CellWide::spacer_tail) && from > 0) {
    Cell& head = c[from - 1];
    head.cp = 0;
    head.wide = 0;
    if (head.flags & cell_flag::grapheme) r.drop_extra(from - 1);
    head.flags = 0;
  }
  if (to < c.size()) {
    if (c[to - 1].wide == uint8_t(CellWide::wide)) {
      c[to].cp = 0;
      c[to].wide = 0;
    } else if (c[to].wide == uint8_t(CellWide::spacer_tail)) {
      c[to].wide = 0;
    }
  }
  // Graphemes being overwritten lose their extra code points (cells carry a flag for them).
  if (!r.extras.empty())
    for (uint16_t i = from; i < to; ++i)
      if (c[i].flags & cell_flag::grapheme) {
        r.drop_extra(i);
        c[i].flags = 0;
      }
}

// Aligned as TerminalCore::quick explains.
__attribute__((aligned(64))) void TerminalCore::clear_cells(uint16_t y, uint16_t from,
                                                            uint16_t to) {
  to = std::min<uint16_t>(to, cols);
  if (from >= to) return;
  Row& r = row(y);
  fix_edges(r, from, to);
  if (pen.bg == color::kDefault) {
    // The erased cell is Cell{}, all zeros, and the cells from the extent on already are: an
    // erase to the end of a line, the common case, clears only what was written.
    uint16_t stop = r.extent == 0xFFFF ? to : std::min(to, r.extent);
    if (from < stop)
      std::memset(static_cast<void*>(r.cells.data() + from), 0, (stop - from) * sizeof(Cell));
    if (r.extent != 0xFFFF && to >= r.extent) r.extent = std::min(r.extent, from);
  } else {
    fill_blank(r.cells.data() + from, to - from, pen.bg);
    r.grow(to);
  }
  if (to == cols) r.wrapped = false;
  touch(r);
  if (!tracked.empty()) refs_erased(y, from, to);
  if (selection) selection_touched(y);
}

void TerminalCore::clear_row(Row& r) {
  if (r.cells.size() == cols && pen.bg == color::kDefault) {
    // Only the written part needs clearing.
    size_t n = std::min<size_t>(r.extent, cols);
    std::memset(static_cast<void*>(r.cells.data()), 0, n * sizeof(Cell));  // Cell{} is all zeros
    r.extent = 0;
  } else {
    r.cells.assign(cols, erase_cell());
    r.extent = pen.bg == color::kDefault ? 0 : 0xFFFF;
  }
  r.extras.clear();
  r.wrapped = false;
  touch(r);
}

// ---------------------------------------------------------------------------------------------
// Printing

void TerminalCore::wrap_now() {
  row(scr->y).wrapped = true;
  scr->pending_wrap = false;
  index();
  scr->x = modes.lr_margins ? left : 0;
}

namespace {
// The cells of a word of printable ASCII at c: the pen with each byte in a cell's first word.
// One 16-byte store per cell.
struct CellStores {
  __attribute__((always_inline)) static void word(char* c, const char* bytes, size_t len,
                                                  const Pen& pen) {
    const CellBits pen_cell = cell_bits(0, pen.fg, pen.bg, pen.attrs);
#pragma GCC unroll 2
    for (size_t i = 0; i < len; ++i)
      bits_store(c + 16 * i, bits_or(pen_cell, cell_bits(static_cast<uint8_t>(bytes[i]), 0, 0, 0)));
  }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define TARNWICK_MASKED_STORES "avx512f,avx512bw,avx512vl,bmi2"
// Four cells to a store, a word of up to eight letters in two stores whatever its length, the
// cells past its end masked off. A redraw's words vary in length at random, and a loop of one
// store per cell mispredicts its end on almost every word. A masked store touches no memory past
// its mask, so the row's end needs no care here. A store with nothing left to store still costs
// about as much as one that stores: the third and fourth wait for words that need them.
static_assert(offsetof(Pen, bg) == offsetof(Pen, fg) + 4, "fg and bg are read with one load");
struct MaskedCellStores {
  // Bytes 4k .. 4k+3 of v (one to a word) into the first words of four cells, the pen in the rest.
  __attribute__((target(TARNWICK_MASKED_STORES), always_inline)) static __m512i cells(__m512i pen4,
                                                                                      __m512i v,
                                                                                      int k) {
    const __m512i from = _mm512_set_epi32(3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
    return _mm512_mask_permutexvar_epi32(pen4, 0x1111,
                                         _mm512_add_epi32(from, _mm512_set1_epi32(4 * k)), v);
  }
  // Inline only where the caller has the same target (print_ascii_masked takes in all it calls).
  __attribute__((target(TARNWICK_MASKED_STORES))) static void word(char* c, const char* bytes,
                                                                   size_t len, const Pen& pen) {
    // The pen as a cell (0, fg, bg, attrs), four times: fg and bg come in one load.
    const __m128i fg_bg = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pen.fg));
    const __m128i cell = _mm_insert_epi32(_mm_slli_si128(fg_bg, 4), pen.attrs, 3);
    const __m512i pen4 = _mm512_maskz_shuffle_i32x4(0xFFFF, _mm512_zextsi128_si512(cell),
                                                    _mm512_zextsi128_si512(cell), 0);
    // A longer run of text (plain output) keeps to a loop, which it predicts.
    if (__builtin_expect(len > 16, 0)) return CellStores::word(c, bytes, len, pen);
    // The load is masked too, as the word may end at the end of the buffer.
    const unsigned n = static_cast<unsigned>(len);
    const __m512i v = _mm512_maskz_cvtepu8_epi32(
        0xFFFF, _mm_maskz_loadu_epi8(__mmask16(_bzhi_u32(~0u, n)), bytes));
    const uint64_t mask = _bzhi_u64(~0ull, 4 * n);
    _mm512_mask_storeu_epi32(c, __mmask16(mask), cells(pen4, v, 0));
    _mm512_mask_storeu_epi32(c + 64, __mmask16(mask >> 16), cells(pen4, v, 1));
    if (n > 8) _mm512_mask_storeu_epi32(c + 128, __mmask16(mask >> 32), cells(pen4, v, 2));
    if (n > 12) _mm512_mask_storeu_epi32(c + 192, __mmask16(mask >> 48), cells(pen4, v, 3));
  }
};

// Without masked stores: two cells to a store, a word of two to eight letters in four stores
// whatever its length, sixteen in eight. The stores past the word's end go back over its last
// cells (each store's place is min(2k, len - 2)), so nothing outside the word is written and no
// branch depends on the length. Each store's two letters come from a load of their own, so no
// byte past the word is read.
#define TARNWICK_PAIR_STORES "avx2"
struct PairCellStores {
  // Letters at..at+1 into the cells there.
  __attribute__((target(TARNWICK_PAIR_STORES), always_inline)) static void pair(char* c,
                                                                                const char* bytes,
                                                                                size_t at,
                                                                                __m256i pen2) {
    // The pair's first letter into the first word of the low cell, its second into the high one.
    const __m256i spread =
        _mm256_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    uint16_t two;
    std::memcpy(&two, bytes + at, 2);
    const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi16(short(two)), spread);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + 16 * at), _mm256_or_si256(v, pen2));
  }
  // Inline only where the caller has the same target, as for the masked stores.
  __attribute__((target(TARNWICK_PAIR_STORES))) static void word(char* c, const char* bytes,
                                                                 size_t len, const Pen& pen) {
    if (__builtin_expect(len - 2 > 14, 0)) return CellStores::word(c, bytes, len, pen);
    const __m256i pen2 = _mm256_setr_epi32(0, int(pen.fg), int(pen.bg), pen.attrs, 0, int(pen.fg),
                                           int(pen.bg), pen.attrs);
    const size_t last = len - 2;
    pair(c, bytes, 0, pen2);
    pair(c, bytes, std::min<size_t>(2, last), pen2);
    pair(c, bytes, std::min<size_t>(4, last), pen2);
    pair(c, bytes, std::min<size_t>(6, last), pen2);
    if (len > 8) {
      pair(c, bytes, std::min<size_t>(8, last), pen2);
      pair(c, bytes, std::min<size_t>(10, last), pen2);
      pair(c, bytes, std::min<size_t>(12, last), pen2);
      pair(c, bytes, last, pen2);
    }
  }
};

bool masked_stores_supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}
bool pair_stores_supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#else
bool masked_stores_supported() { return false; }
bool pair_stores_supported() { return false; }
#endif

// The usual case of print_ascii, as for CUP: a word that fits before the margin, landing on plain
// cells in a row without graphemes, with no pending wrap, selection or special mode. It needs few
// enough registers to save none. False when the case is not the usual one.
template <class Stores>
__attribute__((always_inline)) inline bool print_word(TerminalCore& t, const char* bytes,
                                                      size_t len) {
  Screen& sc = *t.scr;
  const uint32_t x = sc.x;
  const uint32_t limit = x <= t.right ? t.right : t.cols - 1u;
  if (sc.pending_wrap || t.single_shift >= 0 || t.g[t.gl] != Charset::ascii || t.modes.insert ||
      !t.modes.autowrap || t.selection || len > limit - x + 1)
    return false;
  Row& r = sc.at(sc.y);
  const Cell* cell = r.cells.data();
  const size_t end = x + len;
  if ((cell[x].wide | cell[end - 1].wide | (end < r.cells.size() ? cell[end].wide : 0)) ||
      !r.extras.empty())
    return false;
  Stores::word(reinterpret_cast<char*>(r.cells.data() + x), bytes, len, t.pen);
  r.grow(end);
  t.touch(r);
  t.grapheme_state = 0;
  t.last_cell_valid = true;
  t.last_cell_x = static_cast<uint16_t>(end - 1);
  t.last_cell_y = sc.y;
  t.last_cp = t.last_printed = static_cast<uint8_t>(bytes[len - 1]);
  if (end > limit) {
    sc.x = static_cast<uint16_t>(limit);
    sc.pending_wrap = true;
  } else {
    sc.x = static_cast<uint16_t>(end);
  }
  return true;
}

#ifdef TARNWICK_MASKED_STORES
// Aligned as TerminalCore::quick explains.
__attribute__((target(TARNWICK_MASKED_STORES), aligned(64), noinline, flatten)) void
print_ascii_masked(TerminalCore& t, const char* bytes, size_t len) {
  if (!print_word<MaskedCellStores>(t, bytes, len)) t.print_text(bytes, len);
}
__attribute__((target(TARNWICK_PAIR_STORES), aligned(64), noinline, flatten)) void
print_ascii_pairs(TerminalCore& t, const char* bytes, size_t len) {
  if (!print_word<PairCellStores>(t, bytes, len)) t.print_text(bytes, len);
}
#endif
}  // namespace

CellStoreWay g_cell_store_way = masked_stores_supported() ? CellStoreWay::masked
                                : pair_stores_supported() ? CellStoreWay::pairs
                                                          : CellStoreWay::one_by_one;

std::vector<CellStoreWay> supported_cell_store_ways() {
  std::vector<CellStoreWay> ways{CellStoreWay::one_by_one};
  if (pair_stores_supported()) ways.push_back(CellStoreWay::pairs);
  if (masked_stores_supported()) ways.push_back(CellStoreWay::masked);
  return ways;
}

// Aligned as TerminalCore::quick explains.
__attribute__((aligned(64))) void TerminalCore::print_ascii(const char* bytes, size_t len) {
#ifdef TARNWICK_MASKED_STORES
  if (g_cell_store_way == CellStoreWay::masked) return print_ascii_masked(*this, bytes, len);
  if (g_cell_store_way == CellStoreWay::pairs) return print_ascii_pairs(*this, bytes, len);
#endif
  if (!print_word<CellStores>(*this, bytes, len)) print_text(bytes, len);
}

void TerminalCore::print_text(const char* bytes, size_t len) {
  Charset cs = g[single_shift >= 0 ? single_shift : gl];
  if (cs != Charset::ascii || modes.insert || !modes.autowrap || single_shift >= 0) {
    for (size_t i = 0; i < len; ++i) print(static_cast<uint8_t>(bytes[i]));
    return;
  }
  grapheme_state = 0;
  // Held in locals: stores into the cells may alias any member as far as the compiler knows.
  Screen& sc = *scr;
  const CellBits pen_cell = cell_bits(0, pen.fg, pen.bg, pen.attrs);
  const uint32_t right_margin = right, last_col = cols - 1u;
  while (len) {
    if (sc.pending_wrap) wrap_now();
    const uint32_t x = sc.x, y = sc.y;
    const uint32_t limit = x <= right_margin ? right_margin : last_col;
    Row& r = sc.at(static_cast<uint16_t>(y));
    const size_t k = std::min<size_t>(len, size_t(limit - x) + 1);
    fix_edges(r, static_cast<uint16_t>(x), static_cast<uint16_t>(x + k));
    // A cell per store: the pen with the character in its first word.
    char* c = reinterpret_cast<char*>(r.cells.data() + x);
#pragma GCC unroll 4
    for (size_t i = 0; i < k; ++i)
      bits_store(c + 16 * i, bits_or(pen_cell, cell_bits(static_cast<uint8_t>(bytes[i]), 0, 0, 0)));
    r.grow(x + k);
    touch(r);
    if (selection) selection_touched(static_cast<uint16_t>(y));
    last_cell_valid = true;
    last_cell_x = static_cast<uint16_t>(x + k - 1);
    last_cell_y = static_cast<uint16_t>(y);
    last_cp = last_printed = static_cast<uint8_t>(bytes[k - 1]);
    bytes += k;
    len -= k;
    if (x + k > limit) {
      sc.x = static_cast<uint16_t>(limit);
      sc.pending_wrap = true;
    } else {
      sc.x = static_cast<uint16_t>(x + k);
    }
  }
}

void TerminalCore::print(uint32_t cp) {
  if (cp < 0x80) {
    Charset cs = g[single_shift >= 0 ? single_shift : gl];
    single_shift = -1;
    if (cs == Charset::dec_graphics)
      cp = dec_graphics(cp);
    else if (cs == Charset::uk && cp == '#')
      cp = 0xA3;
  } else {
    single_shift = -1;
  }
  int w = char_width(cp);
  if (last_cell_valid && cp >= 0x80) {
    bool joins;
    if (modes.grapheme_cluster) {
      joins = !utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(last_cp),
                                                static_cast<utf8proc_int32_t>(cp), &grapheme_state);
    } else {
      joins = w == 0;
    }
    if (joins) {
      join_grapheme(cp);
      return;
    }
  } else {
    grapheme_state = 0;
  }
  if (w == 0) {
    // A mark with nothing to attach to is dropped, as a lone combining mark has no cell.
    return;
  }
  put_cell(cp, w);
  last_printed = cp;
  last_cp = cp;
}

// The common case of print() and put_cell() for a line of text, with the row and the pen held
// in locals: narrow and wide characters landing on plain cells inside the margins, and marks
// joining the cell printed before them. Anything else (a mark joining an older cell, a wide
// character at the edge, overwriting wide cells or graphemes, a pending wrap, insert mode,
// another character set) goes through print() one code point at a time.
//
// Scripts mix widths at random, so the loop has no branch on a character's width: every step
// stores a cell (a mark's goes to scratch) and rewrites the next one (a spacer tail after a wide
// character, else its own value), and marks are joined once the cells are stored.
void TerminalCore::print_run(const uint32_t* cps, size_t n) {
  const uint8_t* const table = widths().slot;
  struct Mark {
    uint16_t col;
    uint32_t cp;
  };
  constexpr size_t kMarks = 64;
  Mark marks[kMarks];
  alignas(16) char scratch[32];
  size_t i = 0;
  while (i < n) {
    if (g[gl] != Charset::ascii || single_shift >= 0 || modes.insert || !modes.autowrap ||
        modes.grapheme_cluster || scr->pending_wrap) {
      print(cps[i++]);
      continue;
    }
    {
      // A mark first joins an older cell, and a code point outside the table has no cached
      // width: both take the long way.
      const uint32_t slot = width_slot(cps[i]);
      if (slot >= kWidthSlots || table[slot] == 0) {
        print(cps[i++]);
        continue;
      }
    }
    Screen& sc = *scr;
    const uint16_t y = sc.y;
    Row& r = sc.at(y);
    char* const cells = reinterpret_cast<char*>(r.cells.data());
    const size_t ncells = r.cells.size();
    const uint32_t limit = sc.x <= right ? right : cols - 1;
    const CellBits narrow_cell = cell_bits(0, pen.fg, pen.bg, pen.attrs);
    const CellBits wide_cell =
        cell_bits(0, pen.fg, pen.bg, pen.attrs | uint8_t(CellWide::wide) << 16);
    const CellBits tail_cell =
        cell_bits(0, pen.fg, pen.bg, pen.attrs | uint8_t(CellWide::spacer_tail) << 16);
    const Cell* cell = r.cells.data();
    const bool extras = !r.extras.empty();
    // From the row's extent on every cell is Cell{}: nothing there is wide or holds a grapheme,
    // so the run reads none of the cells it writes (a line of text on a fresh row, as under a
    // flood of output). Reading a cell just stored stalls the loop on the store.
    const bool fresh = r.extent != 0xFFFF && sc.x >= r.extent;
    const CellBits blank_bits = cell_bits(0, 0, 0, 0);
    const bool was_valid = last_cell_valid;
    const size_t first = i;
    uint32_t x = sc.x;
    uint32_t last_x = x;
    uint32_t lowest = 0xFFFFFFFF;
    bool wrap = false;
    size_t nm = 0;
    while (i < n) {
      if (fresh) {
        // On a fresh row the cells need no reading and a mark no scratch: the characters up
        // to the next mark take a shorter step, which lines of ideographs spend most time in.
        // It stops short of the limit and of the row's last cell (the general step takes
        // those), so a wide character always fits and the next cell always exists.
        const uint32_t stop = std::min<uint32_t>(limit, static_cast<uint32_t>(ncells) - 1);
        while (i < n) {
          const uint32_t cp = cps[i];
          const uint32_t slot = width_slot(cp);
          if (slot >= kWidthSlots) break;
          const uint32_t w = table[slot];
          if ((w == 0) | (x >= stop)) break;
          if (w == 2 && x + 2 < stop) {
            // A run of wide characters, as a line of ideographs is: each a wide cell and its
            // tail, stored without selecting by width. Stops two cells short of the edge, so
            // the step below takes the one that may wrap. Every wide character lies far above
            // ASCII, so `lowest` keeps what it tells.
            uint32_t c = cp;
            for (;;) {
              char* const at = cells + 16 * size_t(x);
              bits_store(at, bits_or(wide_cell, cell_bits(c, 0, 0, 0)));
              bits_store(at + 16, tail_cell);
              x += 2;
              ++i;
              if (i == n || x + 2 >= stop) break;
              c = cps[i];
              const uint32_t s = width_slot(c);
              if (s >= kWidthSlots || table[s] != 2) break;
            }
            last_x = x - 2;
            continue;
          }
          const CellBits is_wide = bits_mask(w == 2);
          char* const at = cells + 16 * size_t(x);
          bits_store(at,
                     bits_or(bits_select(is_wide, wide_cell, narrow_cell), cell_bits(cp, 0, 0, 0)));
          // A wide character's tail; past a narrow one the cell stays blank, as it already is.
          bits_store(at + 16, bits_select(is_wide, tail_cell, blank_bits));
          last_x = x;
          lowest = std::min(lowest, cp);
          x += w;
          ++i;
          if (x > limit) {
            x = limit;
            wrap = true;
            break;
          }
        }
        if (wrap || i == n) break;
      }
      const uint32_t cp = cps[i];
      const uint32_t slot = width_slot(cp);
      if (slot >= kWidthSlots) break;
      const uint32_t w = table[slot];
      if ((w == 2) & (x >= limit)) break;
      if (!fresh) {
        // The cells to be written; a mark looks at the next one, which is harmless.
        const size_t end = size_t(x) + (w | (w == 0));
        if (cell[x].wide | cell[end - 1].wide | (end < ncells ? cell[end].wide : 0)) break;
        if (extras && ((cell[x].flags | cell[end - 1].flags) & cell_flag::grapheme)) break;
      }
      // Selections by mask: the compiler turns these conditions into branches otherwise.
      const CellBits is_wide = bits_mask(w == 2);
      const uintptr_t is_cell = -uintptr_t(w != 0);
      const uintptr_t at = reinterpret_cast<uintptr_t>(cells + 16 * size_t(x));
      const uintptr_t spare = reinterpret_cast<uintptr_t>(scratch);
      char* const dst = reinterpret_cast<char*>((at & is_cell) | (spare & ~is_cell));
      bits_store(dst,
                 bits_or(bits_select(is_wide, wide_cell, narrow_cell), cell_bits(cp, 0, 0, 0)));
      const uintptr_t has_next = -uintptr_t(x + 1 < ncells);
      char* const next =
          reinterpret_cast<char*>(((at + 16) & has_next) | ((spare + 16) & ~has_next));
      // The next cell: a wide character's tail, else what it holds (blank on a fresh row).
      bits_store(next, bits_select(is_wide, tail_cell, fresh ? blank_bits : bits_load(next)));
      last_x = w ? x : last_x;
      lowest = std::min(lowest, cp);
      marks[nm] = Mark{static_cast<uint16_t>(last_x), cp};
      nm += w == 0;
      x += w;
      ++i;
      if (x > limit) {
        x = limit;
        wrap = true;
        break;
      }
      if (nm == kMarks) break;
    }
    if (i == first) {
      print(cps[i++]);
      continue;
    }
    // The last character stored (a mark has width 0; the run starts with a character).
    size_t last = i - 1;
    while (table[width_slot(cps[last])] == 0) --last;
    last_cell_valid = true;
    last_cell_y = y;
    for (size_t k = 0; k < nm; ++k) {
      last_cell_x = marks[k].col;
      join_grapheme(marks[k].cp);
    }
    if (lowest < 0x80 || !was_valid) grapheme_state = 0;
    r.grow(size_t(last_x) + (r.cells[last_x].wide == uint8_t(CellWide::wide) ? 2 : 1));
    touch(r);
    if (selection) selection_touched(y);
    last_cell_x = static_cast<uint16_t>(last_x);
    last_printed = cps[last];
    last_cp = cps[i - 1];
    sc.x = static_cast<uint16_t>(x);
    if (wrap) sc.pending_wrap = true;
  }
}

bool TerminalCore::put_cell(uint32_t cp, int width) {
  if (scr->pending_wrap && modes.autowrap) wrap_now();
  uint16_t limit = scr->x <= right ? right : cols - 1;
  if (width == 2 && scr->x >= limit) {
    if (limit == 0 || !modes.autowrap) {
      // No room for a wide character and no wrapping: it is not shown.
      return false;
    }
    // The wide character moves to the next line; this cell remembers why the line ends early.
    Row& r = row(scr->y);
    fix_wide_edges(r, scr->x, scr->x + 1);
    r.cells[scr->x] = blank_cell(pen.bg);
    r.cells[scr->x].wide = uint8_t(CellWide::spacer_head);
    r.grow(scr->x + 1u);
    touch(r);
    wrap_now();
    limit = scr->x <= right ? right : cols - 1;
    if (limit == scr->x) return false;  // a one-column region cannot hold it either
  }
  if (modes.insert) insert_chars(static_cast<uint32_t>(width));
  Screen& sc = *scr;
  const uint16_t x = sc.x, y = sc.y;
  Row& r = sc.at(y);
  fix_edges(r, x, static_cast<uint16_t>(x + width));
  // Built as two words and stored whole (as in print_ascii): byte-sized stores into a cell would
  // make the compiler reload every member of this object after each one.
  const uint64_t hi = uint64_t(pen.bg) | uint64_t(pen.attrs) << 32 |
                      uint64_t(width == 2 ? uint8_t(CellWide::wide) : 0) << 48;
  const uint64_t lo = uint64_t(pen.fg) << 32 | cp;
  char* c = reinterpret_cast<char*>(r.cells.data() + x);
  std::memcpy(c, &lo, 8);
  std::memcpy(c + 8, &hi, 8);
  if (width == 2) {
    const uint64_t tail_lo = uint64_t(pen.fg) << 32;
    const uint64_t tail_hi = uint64_t(pen.bg) | uint64_t(pen.attrs) << 32 |
                             uint64_t(uint8_t(CellWide::spacer_tail)) << 48;
    std::memcpy(c + 16, &tail_lo, 8);
    std::memcpy(c + 24, &tail_hi, 8);
  }
  r.grow(size_t(x) + size_t(width));
  touch(r);
  if (selection) selection_touched(y);
  last_cell_valid = true;
  last_cell_x = x;
  last_cell_y = y;
  if (x + width > limit) {
    sc.x = limit;
    sc.pending_wrap = modes.autowrap;
  } else {
    sc.x = static_cast<uint16_t>(x + width);
  }
  return true;
}

void TerminalCore::join_grapheme(uint32_t cp) {
  if (last_cell_y >= rows || last_cell_x >= cols) return;
  Row& r = row(last_cell_y);
  Cell& c = r.cells[last_cell_x];
  if (c.cp == 0) return;
  Extra& e = r.extra_for(last_cell_x);
  if (e.cps.size() < kMaxExtraCps) e.cps.push_back(cp);
  c.flags |= cell_flag::grapheme;
  last_cp = cp;
  touch(r);
  // VS16 asks for emoji presentation, which is two cells wide.
  if (cp == 0xFE0F && modes.grapheme_cluster && c.wide == 0) {
    uint16_t limit = last_cell_x <= right ? right : cols - 1;
    if (last_cell_x + 1 <= limit && last_cell_y == scr->y) {
      fix_wide_edges(r, last_cell_x + 1, last_cell_x + 2);
      c.wide = uint8_t(CellWide::wide);
      Cell& t = r.cells[last_cell_x + 1];
      t = c;
      t.cp = 0;
      t.flags = 0;
      t.wide = uint8_t(CellWide::spacer_tail);
      r.grow(last_cell_x + 2u);
      if (!scr->pending_wrap) {
        if (last_cell_x + 2 > limit) {
          scr->x = limit;
          scr->pending_wrap = modes.autowrap;
        } else {
          scr->x = last_cell_x + 2;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cursor

void TerminalCore::set_x(int32_t x) {
  scr->pending_wrap = false;
  scr->x = static_cast<uint16_t>(std::clamp<int32_t>(x, 0, cols - 1));
}

void TerminalCore::carriage_return() {
  scr->pending_wrap = false;
  scr->x = (modes.lr_margins && scr->x >= left) ? left : 0;
  if (modes.origin && modes.lr_margins) scr->x = left;
}

void TerminalCore::backspace() {
  // BS at a pending wrap moves left from the last column (vttest's autowrap screen checks it).
  scr->pending_wrap = false;
  uint16_t lm = (modes.lr_margins && scr->x >= left) ? left : 0;
  if (scr->x > lm) {
    --scr->x;
  } else if (modes.reverse_wrap && modes.autowrap) {
    // Reverse wrap goes back over the line end (readline uses it when erasing across lines).
    if (scr->y > top) {
      --scr->y;
      scr->x = right;
    }
  }
}

void TerminalCore::linefeed() {
  index();
  if (modes.newline) carriage_return();
}

// A line feed, and a reverse one, move the cursor up or down its column and leave a wait to wrap
// in place: the next character still goes on the row after the one it lands on.
void TerminalCore::index() {
  if (scr->y == bottom) {
    if (scr->x >= left && scr->x <= right) scroll_up(1);
  } else if (scr->y < rows - 1) {
    ++scr->y;
  }
}

void TerminalCore::reverse_index() {
  if (scr->y == top) {
    if (scr->x >= left && scr->x <= right) scroll_down(1);
  } else if (scr->y > 0) {
    --scr->y;
  }
}

// A cursor waiting to wrap stands at the margin already: a tab leaves it there, still waiting,
// and the character printed last stays where it is.
void TerminalCore::tab_forward(uint32_t n) {
  uint16_t limit = scr->x <= right ? right : cols - 1;
  while (n-- && scr->x < limit) {
    ++scr->x;
    while (scr->x < limit && !tabs[scr->x]) ++scr->x;
  }
}

void TerminalCore::tab_backward(uint32_t n) {
  uint16_t lm = (modes.lr_margins && scr->x >= left) ? left : 0;
  scr->pending_wrap = false;
  while (n-- && scr->x > lm) {
    --scr->x;
    while (scr->x > lm && !tabs[scr->x]) --scr->x;
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TerminalCore::scroll_up_rows(uint16_t from, uint16_t to, uint16_t n) {
  uint16_t height = to - from + 1;
  if (n > height) n = height;
  if (n == 0) return;
  bool whole = from == 0 && to == rows - 1;
  if (whole) {
    // Only lines leaving the top of the full primary screen enter the scrollback (as xterm).
    for (uint16_t i = 0; i < n; ++i) {
      Row& r = scr->at(i);
      if (!alt_active()) {
        history.push(r);
        if (viewport_offset)
          viewport_offset = std::min<size_t>(viewport_offset + 1, history.size());
      }
      clear_row(r);
    }
    scr->origin = static_cast<uint16_t>((scr->origin + n) % scr->ring.size());
    if (alt_active()) alternate.alt_base += n;
    if (selection && !alt_active() && viewport_offset == 0) selection_epoch++;
    return;
  }
  // A partial region: rows rotate inside it.
  scr->rotate_up(from, to, n);
  for (uint16_t y = to - n + 1; y <= to; ++y) clear_row(scr->at(y));
  for (uint16_t y = from; y <= to; ++y) touch_row(y);
  if (!tracked.empty()) refs_scrolled_region(from, to, -int32_t(n));
  if (selection) selection_touched_rows(from, to);
}

void TerminalCore::scroll_down_rows(uint16_t from, uint16_t to, uint16_t n) {
  uint16_t height = to - from + 1;
  if (n > height) n = height;
  if (n == 0) return;
  scr->rotate_down(from, to, n);
  for (uint16_t y = from; y < from + n; ++y) clear_row(scr->at(y));
  for (uint16_t y = from; y <= to; ++y) touch_row(y);
  if (!tracked.empty()) refs_scrolled_region(from, to, int32_t(n));
  if (selection) selection_touched_rows(from, to);
}

// Shifts the cells of columns [left, right] in rows [top, bottom] by n rows (margins set).
static void shift_block(TerminalCore& t, uint16_t from, uint16_t to, uint16_t n, bool up) {
  uint16_t height = to - from + 1;
  if (n > height) n = height;
  uint16_t l = t.left, r = t.right;
  auto copy_row = [&](uint16_t dst, uint16_t src) {
    Row& d = t.row(dst);
    Row& s = t.row(src);
    t.fix_wide_edges(d, l, r + 1);
    // The block's cells are replaced whole: the extras they had go, the source's come with its
    // cells. Kept ones would add up at every line and double the row at every scroll.
    d.drop_extras_in(l, r + 1);
    std::copy(s.cells.begin() + l, s.cells.begin() + r + 1, d.cells.begin() + l);
    // Wide characters cut by a margin lose their other half.
    if (d.cells[l].wide == uint8_t(CellWide::spacer_tail)) d.erase_at(l, t.erase_cell());
    if (d.cells[r].wide == uint8_t(CellWide::wide)) d.erase_at(r, t.erase_cell());
    for (const Extra& e : s.extras)
      if (e.col >= l && e.col <= r && (d.cells[e.col].flags & cell_flag::grapheme))
        d.extras.push_back(e);
    d.grow(r + 1u);
    t.touch(d);
  };
  if (up) {
    for (uint16_t y = from; y + n <= to; ++y) copy_row(y, y + n);
    for (uint16_t y = to - n + 1; y <= to; ++y) t.clear_cells(y, l, r + 1);
  } else {
    for (int32_t y = to; y - n >= from; --y) copy_row(uint16_t(y), uint16_t(y - n));
    for (uint16_t y = from; y < from + n; ++y) t.clear_cells(y, l, r + 1);
  }
  if (t.selection) t.selection_touched_rows(from, to);
}

void TerminalCore::scroll_up(uint16_t n) {
  if (full_width_region())
    scroll_up_rows(top, bottom, n);
  else
    shift_block(*this, top, bottom, n, true);
}

void TerminalCore::scroll_down(uint16_t n) {
  if (full_width_region())
    scroll_down_rows(top, bottom, n);
  else
    shift_block(*this, top, bottom, n, false);
}

// ---------------------------------------------------------------------------------------------
// Editing

// Inserting, deleting and erasing characters while the cursor waits to wrap act past the
// character printed last, where the next one goes: on nothing in that row, and the wait holds.
void TerminalCore::insert_chars(uint32_t n) {
  uint16_t x = scr->x;
  if (x < left || x > right || wrap_waits()) return;
  Row& r = row(scr->y);
  uint16_t end = right + 1;
  n = std::min<uint32_t>(n, end - x);
  fix_wide_edges(r, x, x + 1);
  // A wide character pushed across the right margin loses its tail.
  if (end - n > x) {
    uint16_t last = static_cast<uint16_t>(end - n - 1);
    if (r.cells[last].wide == uint8_t(CellWide::wide)) r.erase_at(last, erase_cell());
    if (end < cols && r.cells[end - 1].wide == uint8_t(CellWide::wide)) {
      r.cells[end] = erase_cell();
    }
  }
  std::move_backward(r.cells.begin() + x, r.cells.begin() + (end - n), r.cells.begin() + end);
  for (Extra& e : r.extras)
    if (e.col >= x && e.col < end) e.col = static_cast<uint16_t>(e.col + n);
  r.drop_extras_in(end, 0xFFFF);
  fill_blank(r.cells.data() + x, n, pen.bg);
  if (r.cells[end - 1].wide == uint8_t(CellWide::wide)) r.erase_at(end - 1, erase_cell());
  r.grow(end);
  touch(r);
  if (selection) selection_touched(scr->y);
}

void TerminalCore::delete_chars(uint32_t n) {
  uint16_t x = scr->x;
  if (x < left || x > right || wrap_waits()) return;
  Row& r = row(scr->y);
  uint16_t end = right + 1;
  n = std::min<uint32_t>(n, end - x);
  fix_wide_edges(r, x, static_cast<uint16_t>(x + n));
  if (end < cols && r.cells[end].wide == uint8_t(CellWide::spacer_tail)) {
    // The wide character straddling the right margin cannot move; it is erased.
    r.erase_at(end - 1, erase_cell());
    r.cells[end] = erase_cell();
  }
  r.drop_extras_in(x, static_cast<uint16_t>(x + n));
  std::move(r.cells.begin() + x + n, r.cells.begin() + end, r.cells.begin() + x);
  for (Extra& e : r.extras)
    if (e.col >= x + n && e.col < end) e.col = static_cast<uint16_t>(e.col - n);
  fill_blank(r.cells.data() + (end - n), n, pen.bg);
  if (r.cells[x].wide == uint8_t(CellWide::spacer_tail)) r.cells[x] = erase_cell();
  r.grow(end);
  touch(r);
  if (selection) selection_touched(scr->y);
}

void TerminalCore::erase_chars(uint32_t n) {
  if (wrap_waits()) return;
  uint32_t end = std::min<uint32_t>(uint32_t(scr->x) + std::max<uint32_t>(n, 1), cols);
  clear_cells(scr->y, scr->x, static_cast<uint16_t>(end));
}

// Inserting and deleting lines moves rows, not the cursor: its column, and a wait to wrap, stay.
void TerminalCore::insert_lines(uint32_t n) {
  if (scr->y < top || scr->y > bottom || scr->x < left || scr->x > right) return;
  uint16_t saved_top = top;
  top = scr->y;
  scroll_down(static_cast<uint16_t>(std::min<uint32_t>(n, rows)));
  top = saved_top;
}

void TerminalCore::delete_lines(uint32_t n) {
  if (scr->y < top || scr->y > bottom || scr->x < left || scr->x > right) return;
  uint16_t saved_top = top;
  top = scr->y;
  // Deleting lines never feeds the scrollback, even when the region is the whole screen.
  uint16_t count = static_cast<uint16_t>(std::min<uint32_t>(n, rows));
  if (full_width_region()) {
    bool whole = top == 0 && bottom == rows - 1;
    if (whole) {
      // Rotate within the screen without history.
      uint16_t height = bottom - top + 1;
      count = std::min(count, height);
      scr->rotate_up(top, bottom, count);
      for (uint16_t y = bottom - count + 1; y <= bottom; ++y) clear_row(scr->at(y));
      for (uint16_t y = top; y <= bottom; ++y) touch_row(y);
      if (!tracked.empty()) refs_scrolled_region(top, bottom, -int32_t(count));
      if (selection) selection_touched_rows(top, bottom);
    } else {
      scroll_up_rows(top, bottom, count);
    }
  } else {
    shift_block(*this, top, bottom, count, true);
  }
  top = saved_top;
}

// Erasing lines and the screen leaves the cursor, and a wait to wrap, where they are.
void TerminalCore::erase_display(uint32_t mode, bool /*selective*/) {
  switch (mode) {
    case 0:
      // From the home position this clears the whole screen, as "clear" does on some systems.
      if (scr->x == 0 && scr->y == 0 && !wrap_waits()) mark_cleared();
      if (!wrap_waits()) clear_cells(scr->y, scr->x, cols);
      for (uint16_t y = scr->y + 1; y < rows; ++y) clear_cells(y, 0, cols);
      break;
    case 1:
      for (uint16_t y = 0; y < scr->y; ++y) clear_cells(y, 0, cols);
      clear_cells(scr->y, 0, static_cast<uint16_t>(scr->x + 1));
      break;
    case 2:
      mark_cleared();
      for (uint16_t y = 0; y < rows; ++y) clear_cells(y, 0, cols);
      break;
    case 3:
      if (!alt_active()) {
        history.clear();
        mark_cleared();
        viewport_offset = 0;
        ++layout_generation;
        ++render_epoch;
        if (selection) {
          selection.reset();
          ++selection_epoch;
        }
      }
      break;
    default: break;
  }
}

void TerminalCore::mark_cleared() {
  if (!alt_active()) history_floor = history.first_abs() + history.size();
}

__attribute__((aligned(64))) void TerminalCore::erase_line(uint32_t mode) {
  switch (mode) {
    case 0:
      if (!wrap_waits()) clear_cells(scr->y, scr->x, cols);
      break;
    case 1: clear_cells(scr->y, 0, static_cast<uint16_t>(scr->x + 1)); break;
    case 2: clear_cells(scr->y, 0, cols); break;
    default: break;
  }
}

void TerminalCore::decaln() {
  reset_margins();
  for (uint16_t y = 0; y < rows; ++y) {
    Row& r = row(y);
    Cell e;
    e.cp = 'E';
    r.cells.assign(cols, e);
    r.extras.clear();
    r.wrapped = false;
    r.extent = 0xFFFF;
    touch(r);
  }
  move_to(0, 0);
  if (selection) selection_touched_rows(0, rows - 1);
}

// ---------------------------------------------------------------------------------------------
// Rows of a screen

// A line at a time, the usual step, moves each row once: swapping rows n apart moves each three
// times.
void Screen::rotate_up(uint16_t from, uint16_t to, uint16_t n) {
  if (n == 1 && from < to) {
    Row out = std::move(at(from));
    for (uint16_t y = from; y < to; ++y) at(y) = std::move(at(y + 1));
    at(to) = std::move(out);
    return;
  }
  for (uint16_t y = from; y + n <= to; ++y) std::swap(at(y), at(y + n));
}

void Screen::rotate_down(uint16_t from, uint16_t to, uint16_t n) {
  if (n == 1 && from < to) {
    Row out = std::move(at(to));
    for (uint16_t y = to; y > from; --y) at(y) = std::move(at(y - 1));
    at(from) = std::move(out);
    return;
  }
  for (int32_t y = to; y - n >= from; --y) std::swap(at(uint16_t(y)), at(uint16_t(y - n)));
}

}  // namespace tarnwick::vt::engine
