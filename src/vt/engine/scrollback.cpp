#include "vt/engine/scrollback.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vt/engine/types.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

struct Run {
  uint16_t count;
  uint16_t attrs;
  uint32_t fg;
  uint32_t bg;
};

// A mixed line's cell: the code point in the low 21 bits, then its kind: 0 narrow or blank,
// 1 wide (its tail follows implicitly), 3 spacer head.
constexpr uint32_t kKindShift = 21;

#if defined(__SSE2__) && defined(__x86_64__)
// For four cells, by the mask of those that are tails (no entry of their own): the offset of each
// cell's entry, a tail's where the next entry overwrites it, then the bytes the four take.
constexpr auto kEntryAt = [] {
  std::array<std::array<uint8_t, 5>, 16> t{};
  for (unsigned tails = 0; tails < 16; ++tails) {
    uint8_t at = 0;
    for (unsigned j = 0; j < 4; ++j) {
      t[tails][j] = at;
      if (!(tails >> j & 1u)) at += 3;
    }
    t[tails][4] = at;
  }
  return t;
}();
#endif

uint16_t get_u16(const char*& p) {
  uint16_t v = static_cast<uint8_t>(p[0]) | static_cast<uint16_t>(static_cast<uint8_t>(p[1]) << 8);
  p += 2;
  return v;
}

}  // namespace

void Scrollback::push(const Row& row) {
  if (max_lines_ == 0) {
    ++first_abs_;
    return;
  }
  const uint16_t n = row.used_len();
  const Cell* cells = row.cells.data();
  // Worst case per cell: a run (12 bytes), a marker, 4 bytes of UTF-8, and the extras; cells
  // are stored as whole words, up to 3 bytes past their end.
  size_t bound = 4 + size_t(n) * (sizeof(Run) + 5) + 8;
  for (const Extra& e : row.extras) bound += 3 + 4 * e.cps.size();
  // Encoded straight into the block; the unused part of the reservation is handed back below.
  uint32_t block, offset;
  char* const start = reserve(bound, block, offset);
  char* p = start + 4;
  // Runs of equal styles; none at all when every cell has the default style.
  uint16_t runs = 0;
  // One pass copies the text as bytes, assuming the common case (plain ASCII, default style);
  // when that turns out wrong the cells are encoded again below.
  // A cell is four words: code point, fg, bg, then attrs | wide << 16 | flags << 24.
  // The copy stops at the first cell that is not plain ASCII (wide, a grapheme, a high code
  // point); such lines are encoded cell by cell below.
  uint32_t style = 0;
  bool ascii = true;
  uint16_t i = 0;
#ifdef __SSE2__
  // Eight cells per step with one test: a branch per cell costs more than the copy itself.
  {
    const __m128i odd_mask = _mm_setr_epi32(~0x7F, 0, 0, int(0xFFFF0000u));
    const __m128i style_mask = _mm_setr_epi32(0, -1, -1, 0xFFFF);
    __m128i style_acc = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
      __m128i c[8];
      __m128i odd = _mm_setzero_si128(), st = _mm_setzero_si128();
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) {
        c[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + j));
        odd = _mm_or_si128(odd, _mm_and_si128(c[j], odd_mask));
        st = _mm_or_si128(st, _mm_and_si128(c[j], style_mask));
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(odd, _mm_setzero_si128())) != 0xFFFF) break;
      style_acc = _mm_or_si128(style_acc, st);
      // The code points are below 0x80, so the saturating packs keep them whole.
      __m128i lo =
          _mm_unpacklo_epi64(_mm_unpacklo_epi32(c[0], c[1]), _mm_unpacklo_epi32(c[2], c[3]));
      __m128i hi =
          _mm_unpacklo_epi64(_mm_unpacklo_epi32(c[4], c[5]), _mm_unpacklo_epi32(c[6], c[7]));
      __m128i words = _mm_packs_epi32(lo, hi);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(words, words));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(style_acc, _mm_setzero_si128())) != 0xFFFF) style = 1;
  }
#endif
  for (; i < n; ++i) {
    uint32_t w[4];
    std::memcpy(w, &cells[i], sizeof w);
    if (w[0] >= 0x80 || (w[3] >> 16) != 0) {
      ascii = false;
      break;
    }
    style |= w[1] | w[2] | (w[3] & 0xFFFF);
    p[i] = static_cast<char>(w[0]);
  }
  if (!ascii) {
    style = 0;
    uint16_t k = 0;
#ifdef __SSE2__
    const __m128i style_mask = _mm_setr_epi32(0, -1, -1, 0xFFFF);
    __m128i acc = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4)
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j)
        acc = _mm_or_si128(
            acc, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + k + j)),
                               style_mask));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(acc, _mm_setzero_si128())) != 0xFFFF) style = 1;
#endif
    for (; k < n; ++k) style |= cells[k].fg | cells[k].bg | cells[k].attrs;
  }
  const bool any_style = style != 0;
  bool mixed = false;
  if (any_style) {
    uint16_t i = 0;
    while (i < n) {
      uint16_t j = i + 1;
      while (j < n && cells[j].fg == cells[i].fg && cells[j].bg == cells[i].bg &&
             cells[j].attrs == cells[i].attrs)
        ++j;
      Run r{static_cast<uint16_t>(j - i), cells[i].attrs, cells[i].fg, cells[i].bg};
      std::memcpy(p, &r, sizeof r);
      p += sizeof r;
      ++runs;
      i = j;
    }
  }
  if (ascii && !any_style) {
    p += n;  // already copied
  } else if (ascii) {
    for (uint16_t i = 0; i < n; ++i) p[i] = static_cast<char>(cells[i].cp);
    p += n;
  } else {
    // Mixed scripts: three bytes per cell (code point and kind, a wide cell's tail implied),
    // written without a branch per cell, then the graphemes' extra code points by column.
    mixed = true;
    char* const count_at = p;
    p += 2;
    uint16_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // A line of wide characters (ideographs, kana, Hangul) is pairs of a character and its tail:
    // four pairs make four entries side by side, twelve bytes, with no table of where each
    // goes. Taken from the line's start while the pairs last, so that a line of mixed widths
    // tests it once.
    for (; i + 8 <= n; i += 8) {
      const auto* const at8 = reinterpret_cast<const __m128i*>(cells + i);
      __m128i c[8];
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) c[j] = _mm_loadu_si128(at8 + j);
      const __m128i chars =
          _mm_unpacklo_epi64(_mm_unpacklo_epi32(c[0], c[2]), _mm_unpacklo_epi32(c[4], c[6]));
      const __m128i last_a =
          _mm_unpackhi_epi64(_mm_unpackhi_epi32(c[0], c[1]), _mm_unpackhi_epi32(c[2], c[3]));
      const __m128i last_b =
          _mm_unpackhi_epi64(_mm_unpackhi_epi32(c[4], c[5]), _mm_unpackhi_epi32(c[6], c[7]));
      const __m128i byte = _mm_set1_epi32(0xFF);
      const __m128i pair = _mm_setr_epi32(int(CellWide::wide), int(CellWide::spacer_tail),
                                          int(CellWide::wide), int(CellWide::spacer_tail));
      const __m128i pairs =
          _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(last_a, 16), byte), pair),
                        _mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(last_b, 16), byte), pair));
      // A wide cell without a character is a blank, whose entry differs.
      if (_mm_movemask_epi8(pairs) != 0xFFFF ||
          _mm_movemask_epi8(_mm_cmpeq_epi32(chars, _mm_setzero_si128())) != 0)
        break;
      const __m128i entry = _mm_or_si128(chars, _mm_set1_epi32(1 << kKindShift));
      const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(entry));
      const auto high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(entry, entry)));
      // Each entry is three bytes (the fourth of its word is 0).
      const uint64_t first = (low & 0xFFFFFF) | (low >> 32) << 24 | high << 48;
      const auto rest = static_cast<uint32_t>((high & 0xFFFFFF) >> 16 | (high >> 32) << 8);
      std::memcpy(p, &first, 8);
      std::memcpy(p + 8, &rest, 4);
      p += 12;
    }
    // Four cells per step: their entries are made side by side, then stored one after another
    // (a tail's store is written over by the next one).
    for (; i + 4 <= n; i += 4) {
      const auto* const at4 = reinterpret_cast<const __m128i*>(cells + i);
      const __m128i c0 = _mm_loadu_si128(at4), c1 = _mm_loadu_si128(at4 + 1);
      const __m128i c2 = _mm_loadu_si128(at4 + 2), c3 = _mm_loadu_si128(at4 + 3);
      const __m128i cps =
          _mm_unpacklo_epi64(_mm_unpacklo_epi32(c0, c1), _mm_unpacklo_epi32(c2, c3));
      const __m128i last =
          _mm_unpackhi_epi64(_mm_unpackhi_epi32(c0, c1), _mm_unpackhi_epi32(c2, c3));
      const __m128i wide = _mm_and_si128(_mm_srli_epi32(last, 16), _mm_set1_epi32(0xFF));
      // A wide cell without a character is a blank: its kind drops from 1 to 0.
      const __m128i blank_wide = _mm_and_si128(_mm_cmpeq_epi32(cps, _mm_setzero_si128()),
                                               _mm_cmpeq_epi32(wide, _mm_set1_epi32(1)));
      const __m128i kind = _mm_add_epi32(wide, blank_wide);
      const __m128i entry = _mm_or_si128(cps, _mm_slli_epi32(kind, int(kKindShift)));
      const unsigned tails = static_cast<unsigned>(_mm_movemask_ps(
          _mm_castsi128_ps(_mm_cmpeq_epi32(wide, _mm_set1_epi32(int(CellWide::spacer_tail))))));
      // Where each entry goes, by which of the four are tails: no chain of additions. The
      // entries leave the register whole; read back from memory they would wait on the store.
      const auto& to = kEntryAt[tails];
      const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(entry));
      const uint64_t high =
          static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(entry, entry)));
      const auto e0 = static_cast<uint32_t>(low), e1 = static_cast<uint32_t>(low >> 32);
      const auto e2 = static_cast<uint32_t>(high), e3 = static_cast<uint32_t>(high >> 32);
      std::memcpy(p + to[0], &e0, 4);
      std::memcpy(p + to[1], &e1, 4);
      std::memcpy(p + to[2], &e2, 4);
      std::memcpy(p + to[3], &e3, 4);
      p += to[4];
    }
#endif
    for (; i < n; ++i) {
      const uint32_t cp = cells[i].cp;
      const uint32_t wide = cells[i].wide;
      // 0, 1 or 3 as the cell's wide value (a tail's entry is overwritten); a wide cell without
      // a character reads back as a blank, as a blank it is. Arithmetic, not a conditional,
      // which the compiler makes a branch.
      const uint32_t kind = wide - (uint32_t(cp == 0) & uint32_t(wide == 1));
      const uint32_t entry = cp | kind << kKindShift;
      std::memcpy(p, &entry, 4);
      p += 3 & -uint32_t(wide != uint8_t(CellWide::spacer_tail));
    }
    const auto entries = static_cast<uint16_t>((p - count_at - 2) / 3);
    std::memcpy(count_at, &entries, 2);
    for (const Extra& e : row.extras) {
      if (e.col >= n) continue;
      const Cell& c = cells[e.col];
      if (!(c.flags & cell_flag::grapheme) || c.wide > uint8_t(CellWide::wide) || c.cp == 0)
        continue;
      size_t count = std::min<size_t>(e.cps.size(), 255);
      std::memcpy(p, &e.col, 2);
      p[2] = static_cast<char>(count);
      p += 3;
      for (size_t k = 0; k < count; ++k) p += utf8_encode(e.cps[k], p);
    }
  }
  std::memcpy(start, &n, 2);
  std::memcpy(start + 2, &runs, 2);
  size_t len = static_cast<size_t>(p - start);
  block_used_ -= bound - len;
  lines_.push_back(Line{block, offset, static_cast<uint32_t>(len), n, row.wrapped, mixed});
  bytes_ += len + sizeof(Line);
  if (lines_.size() > max_lines_ || max_bytes_) prune();
}

char* Scrollback::reserve(size_t n, uint32_t& block, uint32_t& offset) {
  if (blocks_.empty() || block_used_ + n > blocks_.back().size) {
    if (spare_.data && spare_.size >= n) {
      blocks_.push_back(std::move(spare_));
      spare_ = Block{};
    } else {
      size_t size = std::max(n, kBlockBytes);
      blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size});
    }
    block_used_ = 0;
  }
  block = static_cast<uint32_t>(block_base_ + blocks_.size() - 1);
  offset = static_cast<uint32_t>(block_used_);
  block_used_ += n;
  return blocks_.back().data.get() + offset;
}

void Scrollback::get(size_t i, Row& out, uint16_t cols) const {
  const Line& l = lines_[i];
  const Block& b = blocks_[static_cast<uint32_t>(l.block - static_cast<uint32_t>(block_base_))];
  const char* p = b.data.get() + l.offset;
  const char* end = p + l.len;
  uint16_t n = get_u16(p);
  uint16_t runs = get_u16(p);
  out.cells.assign(cols, Cell{});
  out.extent = 0xFFFF;
  out.extras.clear();
  out.wrapped = l.wrapped;
  const char* run_p = p;
  p += runs * sizeof(Run);
  uint16_t x = 0;
  auto put = [&](Cell c) {
    if (x < cols) out.cells[x] = c;
    ++x;
  };
  if (l.mixed) {
    const uint16_t entries = get_u16(p);
    const char* const extras = p + 3 * size_t(entries);
    for (uint16_t k = 0; k < entries && x < n; ++k, p += 3) {
      const uint32_t entry = static_cast<uint8_t>(p[0]) |
                             uint32_t(static_cast<uint8_t>(p[1])) << 8 |
                             uint32_t(static_cast<uint8_t>(p[2])) << 16;
      Cell c;
      c.cp = entry & ((1u << kKindShift) - 1);
      const uint32_t kind = entry >> kKindShift;
      if (kind == 3) {
        c.wide = static_cast<uint8_t>(CellWide::spacer_head);
        put(c);
      } else if (kind == 1) {
        if (x + 1 >= cols) {
          // Narrower now than when stored: the character no longer fits.
          put(Cell{});
          ++x;
          continue;
        }
        c.wide = static_cast<uint8_t>(CellWide::wide);
        put(c);
        Cell tail;
        tail.wide = static_cast<uint8_t>(CellWide::spacer_tail);
        put(tail);
      } else {
        put(c);
      }
    }
    for (p = extras; p + 3 <= end;) {
      const uint16_t col = get_u16(p);
      const size_t count = static_cast<uint8_t>(*p++);
      std::u32string cps;
      for (size_t k = 0; k < count && p < end; ++k) cps.push_back(utf8_decode_one(p, end));
      if (col >= cols || out.extra_at(col) || out.cells[col].cp == 0 ||
          out.cells[col].wide > uint8_t(CellWide::wide))
        continue;
      out.cells[col].flags |= cell_flag::grapheme;
      out.put_extra(col, std::move(cps));
    }
  } else {
    // ASCII: a byte per cell, 0 for a blank.
    for (; p < end && x < n; ++p) {
      Cell c;
      c.cp = static_cast<uint8_t>(*p);
      put(c);
    }
  }
  // Styles.
  uint16_t cx = 0;
  for (uint16_t r = 0; r < runs; ++r) {
    Run run;
    std::memcpy(&run, run_p + r * sizeof(Run), sizeof run);
    for (uint16_t k = 0; k < run.count && cx < cols; ++k, ++cx) {
      out.cells[cx].fg = run.fg;
      out.cells[cx].bg = run.bg;
      out.cells[cx].attrs = run.attrs;
    }
  }
}

void Scrollback::pop_newest(Row& out, uint16_t cols) {
  get(lines_.size() - 1, out, cols);
  const Line& l = lines_.back();
  bytes_ -= l.len + sizeof(Line);
  // Lines come back newest first, so the newest line's bytes usually end the last block and
  // can be handed back; resizing back and forth then never piles up dead copies.
  if (!blocks_.empty() && l.block == static_cast<uint32_t>(block_base_ + blocks_.size() - 1) &&
      l.offset + l.len == block_used_)
    block_used_ = l.offset;
  lines_.pop_back();
}

void Scrollback::clear() {
  first_abs_ += lines_.size();
  lines_.clear();
  blocks_.clear();
  spare_ = Block{};
  block_base_ = 0;
  block_used_ = 0;
  bytes_ = 0;
}

void Scrollback::set_max_lines(size_t n) {
  max_lines_ = n;
  prune();
}

void Scrollback::set_max_bytes(size_t n) {
  max_bytes_ = n;
  prune();
}

size_t Scrollback::bytes() const {
  size_t total = 0;
  for (const auto& b : blocks_) total += b.size;
  total += spare_.size;
  return total + lines_.size() * sizeof(Line);
}

void Scrollback::prune() {
  while (!lines_.empty() && (lines_.size() > max_lines_ || (max_bytes_ && bytes_ > max_bytes_))) {
    const Line& l = lines_.front();
    bytes_ -= l.len + sizeof(Line);
    lines_.pop_front();
    ++first_abs_;
    // Drop blocks no remaining line lives in.
    uint32_t keep =
        lines_.empty() ? static_cast<uint32_t>(block_base_ + blocks_.size()) : lines_.front().block;
    while (!blocks_.empty() && static_cast<uint32_t>(block_base_) != keep) {
      if (blocks_.size() == 1) break;
      drop_front_block();
    }
  }
  if (lines_.empty() && !blocks_.empty()) {
    block_base_ += blocks_.size();
    blocks_.clear();
    block_used_ = 0;
  }
}

void Scrollback::drop_front_block() {
  Block& b = blocks_.front();
  if (b.size == kBlockBytes && !spare_.data) spare_ = std::move(b);
  blocks_.pop_front();
  ++block_base_;
}

void Scrollback::push_copy(const Scrollback& other, size_t i) {
  if (max_lines_ == 0) {
    ++first_abs_;
    return;
  }
  const Line& l = other.lines_[i];
  const Block& b =
      other.blocks_[static_cast<uint32_t>(l.block - static_cast<uint32_t>(other.block_base_))];
  uint32_t block, offset;
  char* dst = reserve(l.len, block, offset);
  std::memcpy(dst, b.data.get() + l.offset, l.len);
  lines_.push_back(Line{block, offset, l.len, l.cells, l.wrapped, l.mixed});
  bytes_ += l.len + sizeof(Line);
  prune();
}

void Scrollback::swap_lines(Scrollback& other) {
  std::swap(lines_, other.lines_);
  std::swap(blocks_, other.blocks_);
  std::swap(block_base_, other.block_base_);
  std::swap(block_used_, other.block_used_);
  std::swap(bytes_, other.bytes_);
  prune();
}

}  // namespace tarnwick::vt::engine
