/*
 * Turns the visible part of a terminal into rows of self-contained cells with colours already
 * resolved, and hands them out through two cursors, one over rows and one over cells. An update
 * first skips rows whose key and selection span are unchanged, then compares the rest cell by
 * cell, and marks as dirty those that differ. Dirty marks pile up over several updates until
 * clean() drops them. Both cursors point straight into the snapshot without owning it, so it must
 * outlive them, and they read whatever the latest update left there.
 */
#include "vt/engine/render_state.hpp"

#include <algorithm>

#include "vt/engine/fault.hpp"
#include "vt/engine/terminal_impl.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {

namespace {

// Equality over all fields decides whether a row became dirty, so a field added here also takes
// part in that test. extra_off and extra_len pick a slice of the row's shared extras string.
struct RCell {
  uint32_t cp = 0;
  uint16_t extra_off = 0;
  uint8_t extra_len = 0;
  uint8_t wide = 0;
  uint16_t attrs = 0;
  bool has_fg = false, has_bg = false, selected = false;
  Rgb fg, bg;
  bool operator==(const RCell&) const = default;
};

struct RRow {
  std::vector<RCell> cells;
  std::u32string extras;
  // Names the content last read: a screen row's generation, or bit 63 plus the absolute line for a
  // scrollback row.
  uint64_t key = 0;
  // Selected columns, both ends included; -1 means no selection on this row.
  int64_t sel_from = -1, sel_to = -1;
  bool dirty = true;
};

// Holding a snapshot for a program that never ends its synchronized update is bounded.
constexpr auto kSyncTimeout = std::chrono::seconds(1);

// The cursor of the viewport whose first line is `top`.
void read_cursor(const TerminalCore& c, uint64_t top, RenderCursor& cu) {
  uint64_t cabs = c.screen_base() + c.scr->y;
  cu.has_viewport_position = cabs >= top && cabs < top + c.rows;
  cu.x = c.scr->x;
  cu.y = cu.has_viewport_position ? static_cast<uint16_t>(cabs - top) : 0;
  cu.visible = c.modes.cursor_visible;
  // A blink setting from the program wins, even when it is false; otherwise either of the other
  // two flags is enough.
  cu.blinking = c.program_blink ? *c.program_blink : (c.default_blink || c.modes.cursor_blink);
  cu.style = c.program_style.value_or(c.default_style);
  cu.wide_tail = c.row(c.scr->y).cells[c.scr->x].wide == uint8_t(CellWide::spacer_tail);
  cu.password_input = false;
}

}  // namespace

struct RenderState::Impl {
  uint16_t cols = 0, rows = 0;
  std::vector<RRow> row;
  RenderCursor cursor;
  RenderColors colors;
  // Compared as an address to notice a different terminal, and not dereferenced.
  const TerminalCore* core = nullptr;
  uint64_t epoch = 0;
  uint64_t layout = 0;
  bool has_snapshot = false;
  Row scratch;
  std::u32string extras;  // a row's extras while it is read
};

RenderState::RenderState() : impl_(std::make_unique<Impl>()) {}
RenderState::~RenderState() = default;

Status RenderState::create(std::unique_ptr<RenderState>& out) {
  if (Status s = fault::check(fault::Call::render_state_new); s != Status::ok) return s;
  // The constructor is private, so std::make_unique could not call it.
  out.reset(new RenderState());
  return Status::ok;
}

Status RenderState::update(Terminal& terminal) {
  if (Status s = fault::check(fault::Call::render_state_update); s != Status::ok) return s;
  const TerminalCore& c = *terminal.impl().core;
  Impl& st = *impl_;
  // The hold needs an earlier snapshot of this same terminal; without one there is nothing to keep
  // showing, so a snapshot is taken even in mid-update.
  if (c.modes.sync_output && st.has_snapshot && st.core == &c &&
      std::chrono::steady_clock::now() - c.sync_since < kSyncTimeout)
    return Status::ok;

  // Must be worked out before the fields below are overwritten. When true, the row keys are
  // ignored and each row is read and marked dirty. Cells store resolved colours, so a palette
  // change has to come with a new render_epoch, or rows with an unchanged key would keep the old
  // colours.
  bool all = !st.has_snapshot || st.core != &c || st.epoch != c.render_epoch ||
             st.layout != c.layout_generation || st.cols != c.cols || st.rows != c.rows;
  st.core = &c;
  st.epoch = c.render_epoch;
  st.layout = c.layout_generation;
  st.has_snapshot = true;
  if (st.cols != c.cols || st.rows != c.rows) {
    st.cols = c.cols;
    st.rows = c.rows;
    st.row.resize(c.rows);
    for (RRow& r : st.row) r.cells.resize(c.cols);
  }

  // Colours (effective layer), with reverse video swapping the defaults.
  RenderColors& col = st.colors;
  for (size_t i = 0; i < 256; ++i) col.palette[i] = c.eff_palette(i);
  col.foreground = c.eff_fg();
  col.background = c.eff_bg();
  if (c.modes.reverse_video) std::swap(col.foreground, col.background);
  std::optional<Rgb> cur = c.ovr_cursor ? c.ovr_cursor : c.cfg_cursor;
  col.has_cursor = cur.has_value();
  col.cursor = cur.value_or(Rgb{});

  uint64_t top = c.viewport_top_abs();
  const Selection* sel = c.selection ? &*c.selection : nullptr;
  // Lines of the alternate screen are compared with bit 62 set, so a selection whose lines lack
  // that bit cannot match there.
  uint64_t alt_bit = c.alt_active() ? (1ull << 62) : 0;

  for (uint16_t y = 0; y < c.rows; ++y) {
    RRow& rr = st.row[y];
    uint64_t key;
    const Row* src = nullptr;
    uint64_t abs = top + y;
    uint64_t base = c.screen_base();
    if (abs >= base) {
      src = &c.row(static_cast<uint16_t>(abs - base));
      key = src->gen;
    } else {
      // src stays null here, so the scrollback line is fetched only if the skip test below fails.
      key = (1ull << 63) | abs;
    }
    int64_t sf = -1, stt = -1;
    if (sel) {
      uint64_t l = abs | alt_bit;
      if (l >= sel->start.line && l <= sel->end.line) {
        sf = l == sel->start.line ? sel->start.col : 0;
        stt = l == sel->end.line ? sel->end.col : c.cols - 1;
      }
    }
    // A skipped row keeps its dirty mark from an earlier update, so changes not yet painted are
    // not lost.
    if (!all && key == rr.key && sf == rr.sel_from && stt == rr.sel_to) continue;
    if (!src) {
      c.history.get(static_cast<size_t>(abs - c.history.first_abs()), st.scratch, c.cols);
      src = &st.scratch;
    }
    rr.key = key;
    rr.sel_from = sf;
    rr.sel_to = stt;
    // A program that redraws often writes a row again as it was (top rewrites every row each
    // time): such a row stays clean, and nothing downstream reads it again.
    bool changed = all;
    std::u32string& extras = st.extras;
    extras.clear();
    for (uint16_t x = 0; x < c.cols; ++x) {
      const Cell& cell = src->cells[x];
      RCell o{};
      o.cp = cell.cp;
      o.wide = cell.wide;
      o.attrs = cell.attrs;
      o.extra_len = 0;
      if (cell.flags & cell_flag::grapheme) {
        if (const Extra* e = src->extra_at(x)) {
          // The row's extras lie end to end: if one cell has two and a later one has one, their
          // offsets are 0 and 2.
          o.extra_off = static_cast<uint16_t>(extras.size());
          o.extra_len = static_cast<uint8_t>(e->cps.size());
          extras += e->cps;
        }
      }
      // Returns false for a default colour and leaves `out` as it was, so two default-coloured
      // cells compare equal. The narrowing casts drop the tag bits above the 24-bit RGB value.
      auto resolve = [&](uint32_t v, Rgb& out) {
        if (color::tag(v) == color::kIndexTag) {
          out = col.palette[v & 0xFF];
          return true;
        }
        if (color::tag(v) == color::kRgbTag) {
          out = Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
          return true;
        }
        return false;
      };
      o.has_fg = resolve(cell.fg, o.fg);
      o.has_bg = resolve(cell.bg, o.bg);
      o.selected = sf >= 0 && x >= sf && x <= stt;
      RCell& was = rr.cells[x];
      // Compare before overwriting. Once a difference is found the comparisons stop, but the
      // copying goes on to the end of the row.
      if (!changed && !(was == o)) changed = true;
      was = o;
    }
    // The extras need their own test: replacing one combining mark with another leaves the cell's
    // code point, offset and length the same. Swapping hands the old buffer back for reuse by the
    // next row.
    if (changed || extras != rr.extras) {
      rr.dirty = true;
      rr.extras.swap(extras);
    }
  }

  // This marks no row dirty, so a painter has to track cursor moves itself.
  read_cursor(c, top, st.cursor);
  return Status::ok;
}

Status RenderState::update_cursor(Terminal& terminal) {
  const TerminalCore& c = *terminal.impl().core;
  // A synchronized update shows the snapshot as it was when the update began.
  if (c.modes.sync_output) return update(terminal);
  // Checked after the branch above because update() makes the same check itself.
  if (Status s = fault::check(fault::Call::render_state_update); s != Status::ok) return s;
  read_cursor(c, c.viewport_top_abs(), impl_->cursor);
  return Status::ok;
}

Status RenderState::clean() {
  // Keys and cells stay, as the next update compares against them.
  for (RRow& r : impl_->row) r.dirty = false;
  return Status::ok;
}

#define TW_GET \
  if (Status s_ = fault::check(fault::Call::render_state_get); s_ != Status::ok) return s_

Status RenderState::get_cols(uint16_t& out) const {
  TW_GET;
  out = impl_->cols;
  return Status::ok;
}
Status RenderState::get_rows(uint16_t& out) const {
  TW_GET;
  out = impl_->rows;
  return Status::ok;
}
Status RenderState::get_cursor(RenderCursor& out) const {
  TW_GET;
  out = impl_->cursor;
  return Status::ok;
}
Status RenderState::get_colors(RenderColors& out) const {
  TW_GET;
  out = impl_->colors;
  return Status::ok;
}
Status RenderState::get_row_iterator(RowIterator& it) const {
  TW_GET;
  it.state_ = impl_.get();
  // -1 stands before row 0, so next_dirty() must succeed before get_cells() is accepted.
  it.row_ = -1;
  return Status::ok;
}
#undef TW_GET

// ---------------------------------------------------------------------------------------------

Status RowIterator::create(std::unique_ptr<RowIterator>& out) {
  if (Status s = fault::check(fault::Call::row_iterator_new); s != Status::ok) return s;
  out.reset(new RowIterator());
  return Status::ok;
}
RowIterator::~RowIterator() = default;

bool RowIterator::next_dirty(uint16_t& y) {
  if (!state_) return false;
  const auto& rows = state_->row;
  for (int32_t i = row_ + 1; i < int32_t(rows.size()); ++i) {
    if (rows[size_t(i)].dirty) {
      row_ = i;
      y = static_cast<uint16_t>(i);
      return true;
    }
  }
  // Parks past the end: get_cells() then fails with invalid_value and further calls keep returning
  // false until the iterator is pointed at the snapshot again.
  row_ = int32_t(rows.size());
  return false;
}

Status RowIterator::get_cells(RowCells& cells) const {
  if (Status s = fault::check(fault::Call::row_get); s != Status::ok) return s;
  if (!state_ || row_ < 0 || row_ >= int32_t(state_->row.size())) return Status::invalid_value;
  cells.state_ = state_;
  cells.row_ = row_;
  cells.col_ = -1;
  return Status::ok;
}

Status RowCells::create(std::unique_ptr<RowCells>& out) {
  if (Status s = fault::check(fault::Call::row_cells_new); s != Status::ok) return s;
  out.reset(new RowCells());
  return Status::ok;
}
RowCells::~RowCells() = default;

bool RowCells::next() {
  if (!state_ || row_ < 0) return false;
  const auto& cells = state_->row[size_t(row_)].cells;
  // Parking at the cell count makes the getters fail after the end instead of repeating the last
  // cell.
  if (col_ + 1 >= int32_t(cells.size())) {
    col_ = int32_t(cells.size());
    return false;
  }
  ++col_;
  return true;
}

namespace {
// Common guard of the cell getters: `f` runs only for a cell that exists, so before the first
// next() and past the last cell they return invalid_value and leave their outputs alone.
template <class F>
Status with_cell(const RenderState::Impl* st, int32_t row, int32_t col, F&& f) {
  if (Status s = fault::check(fault::Call::row_cells_get); s != Status::ok) return s;
  if (!st || row < 0 || col < 0 || row >= int32_t(st->row.size())) return Status::invalid_value;
  const RRow& r = st->row[size_t(row)];
  if (col >= int32_t(r.cells.size())) return Status::invalid_value;
  return f(r, r.cells[size_t(col)]);
}
}  // namespace

Status RowCells::get_raw(RawCell& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    out.codepoint = c.cp;
    out.wide = static_cast<CellWide>(c.wide);
    out.has_grapheme = c.extra_len > 0;
    return Status::ok;
  });
}

namespace {
void style_of(const RCell& c, CellStyle& out) {
  out.bold = c.attrs & attr::bold;
  out.faint = c.attrs & attr::faint;
  out.italic = c.attrs & attr::italic;
  out.blink = c.attrs & attr::blink;
  out.inverse = c.attrs & attr::inverse;
  out.invisible = c.attrs & attr::invisible;
  out.strikethrough = c.attrs & attr::strike;
  out.overline = c.attrs & attr::overline;
  // Underline is a multi-bit field holding a kind, not a flag, so it is masked and shifted down.
  out.underline = static_cast<Underline>((c.attrs & attr::underline_mask) >> attr::underline_shift);
}
}  // namespace

Status RowCells::get_cell(CellRead& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    out.raw.codepoint = c.cp;
    out.raw.wide = static_cast<CellWide>(c.wide);
    out.raw.has_grapheme = c.extra_len > 0;
    style_of(c, out.style);
    // Default colours are reported through these flags, not as no_value as in get_fg() and
    // get_bg().
    out.has_fg = c.has_fg;
    out.has_bg = c.has_bg;
    out.fg = c.fg;
    out.bg = c.bg;
    out.selected = c.selected;
    return Status::ok;
  });
}

Status RowCells::get_style(CellStyle& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    style_of(c, out);
    return Status::ok;
  });
}

Status RowCells::get_fg(Rgb& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    if (!c.has_fg) return Status::no_value;
    out = c.fg;
    return Status::ok;
  });
}

Status RowCells::get_bg(Rgb& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    if (!c.has_bg) return Status::no_value;
    out = c.bg;
    return Status::ok;
  });
}

Status RowCells::get_selected(bool& out) const {
  return with_cell(state_, row_, col_, [&](const RRow&, const RCell& c) {
    out = c.selected;
    return Status::ok;
  });
}

Status RowCells::get_graphemes_utf8(std::span<char> buffer, size_t& len) const {
  return with_cell(state_, row_, col_, [&](const RRow& r, const RCell& c) {
    len = 0;
    if (c.cp == 0) return Status::ok;
    char tmp[4];
    // Measures first, so a buffer that is too small is left unwritten. For e followed by U+0301
    // the need is 1 + 2 = 3 bytes; a 2-byte buffer gives out_of_space with len 3.
    size_t need = utf8_encode(c.cp, tmp);
    for (size_t i = 0; i < c.extra_len; ++i) need += utf8_encode(r.extras[c.extra_off + i], tmp);
    if (need > buffer.size()) {
      len = need;
      return Status::out_of_space;
    }
    size_t at = utf8_encode(c.cp, buffer.data());
    for (size_t i = 0; i < c.extra_len; ++i)
      at += utf8_encode(r.extras[c.extra_off + i], buffer.data() + at);
    len = at;
    return Status::ok;
  });
}

}  // namespace tarnwick::vt::engine
