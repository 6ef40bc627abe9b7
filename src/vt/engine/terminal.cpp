// The public Terminal object: construction, options, queries.

#include "vt/engine/terminal.hpp"

#include <algorithm>

#include "vt/engine/fault.hpp"
#include "vt/engine/terminal_impl.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {
namespace {

// The xterm default palette: 16 system colours, the 6x6x6 cube, 24 greys.
Palette default_palette() {
  static constexpr Rgb base[16] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                   {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                                   {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  Palette p{};
  for (int i = 0; i < 16; ++i) p[i] = base[i];
  // Level 0 stays 0 and the others start at 95 in steps of 40, so 1 gives 95, 2 gives 135 and 5
  // gives 255, the largest value a uint8_t holds.
  auto level = [](int k) { return static_cast<uint8_t>(k == 0 ? 0 : 55 + 40 * k); };
  // The cube fills entries 16 to 231 with blue changing fastest: r = g = b = 5 lands on 16 + 180 +
  // 30 + 5 = 231, just before the greys.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p[16 + 36 * r + 6 * g + b] = Rgb{level(r), level(g), level(b)};
  for (int k = 0; k < 24; ++k) {
    // The greys run from 8 at entry 232 to 8 + 230 = 238 at entry 255.
    auto v = static_cast<uint8_t>(8 + 10 * k);
    p[232 + k] = Rgb{v, v, v};
  }
  return p;
}

}  // namespace

TerminalCore::TerminalCore(Terminal& o, uint16_t c, uint16_t r)
    : cols(c), rows(r), owner(o), parser(*this) {
  // Both screens get their full set of rows here, whichever is shown. The ring must hold exactly
  // `rows` rows, because Screen::slot() wraps an index by subtracting the ring size once.
  for (Screen* s : {&primary, &alternate}) {
    s->ring.resize(rows);
    for (Row& row : s->ring) {
      row.cells.assign(cols, Cell{});
      row.extent = 0;  // nothing written yet
    }
  }
  cfg_palette = default_palette();
  // The field defaults leave bottom and right at 0 and the tab list empty, so margins and tab
  // stops have to be set up before any output is processed.
  reset_margins();
  reset_tabs();
}

// Tracked references may outlive the terminal. Clearing their core pointer makes
// TrackedGridRef::point() answer no_value instead of reaching into a destroyed core.
TerminalCore::~TerminalCore() {
  for (auto& w : tracked)
    if (auto s = w.lock()) s->core = nullptr;
}

// ---------------------------------------------------------------------------------------------

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the public header
// only declares.
Terminal::~Terminal() = default;

// `out` is assigned only on success, so a refused size leaves whatever the caller had there.
Status Terminal::create(uint16_t cols, uint16_t rows, std::unique_ptr<Terminal>& out) {
  if (Status s = fault::check(fault::Call::terminal_new); s != Status::ok) return s;
  if (cols == 0 || rows == 0) return Status::invalid_value;
  // The cast keeps the product out of int, where 65535 x 65535 would overflow. 4096 x 4096 is
  // exactly kMaxCells and is accepted; one more column is refused.
  if (size_t(cols) * rows > kMaxCells) return Status::limit_exceeded;
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<Terminal> t(new Terminal());
  // The core keeps a reference to this Terminal. That holds because the object lives on the heap
  // and cannot be copied: moving the unique_ptr leaves its address unchanged.
  t->impl_->core = std::make_unique<TerminalCore>(*t, cols, rows);
  out = std::move(t);
  return Status::ok;
}

void Terminal::write(const char* bytes, size_t len) {
  if (len) impl_->core->write(bytes, len);
}

// The checks come before any change, so a refused size leaves the grid and the stored cell size as
// they were.
Status Terminal::resize(uint16_t cols, uint16_t rows, uint32_t cw, uint32_t ch) {
  if (Status s = fault::check(fault::Call::resize); s != Status::ok) return s;
  if (cols == 0 || rows == 0) return Status::invalid_value;
  if (size_t(cols) * rows > kMaxCells) return Status::limit_exceeded;
  TerminalCore& c = *impl_->core;
  c.cell_w = cw;
  c.cell_h = ch;
  c.sized = true;
  c.resize(cols, rows);
  // Sent after the new size is in place, as rows, columns, pixel height, pixel width. For 80
  // columns by 24 rows with cells of 10 x 20 pixels the program reads 48;24;80;480;800.
  if (c.modes.in_band_resize)
    c.reply_fmt("\x1b[48;%u;%u;%u;%ut", rows, cols, unsigned(rows * ch), unsigned(cols * cw));
  return Status::ok;
}

// viewport_offset counts lines back from the bottom: 0 shows the live screen and history.size()
// the oldest line. The alternate screen has no scrollback, so the call does nothing there.
void Terminal::scroll_viewport(ScrollViewport s) {
  TerminalCore& c = *impl_->core;
  if (c.alt_active()) return;
  size_t max = c.history.size();
  size_t before = c.viewport_offset;
  switch (s.tag) {
    case ScrollTag::top: c.viewport_offset = max; break;
    case ScrollTag::bottom: c.viewport_offset = 0; break;
    case ScrollTag::delta: {
      // A negative delta scrolls back into the history and a positive one towards the bottom. From
      // offset 5, -3 gives 8, while 10 gives -5, which is clamped to 0; signed arithmetic keeps
      // that from wrapping.
      int64_t v = int64_t(c.viewport_offset) - s.delta;
      c.viewport_offset = static_cast<size_t>(std::clamp<int64_t>(v, 0, int64_t(max)));
      break;
    }
  }
  (void)before;
}

// Goes first in each setter: when the fault hook returns an error for this option, the setter
// returns it before touching any state.
#define TW_SET(opt) \
  if (Status s_ = fault::check(fault::set_call(uint16_t(Option::opt))); s_ != Status::ok) return s_

Status Terminal::set_userdata(void* u) {
  TW_SET(userdata);
  impl_->core->userdata = u;
  return Status::ok;
}
Status Terminal::set_write_pty(WritePtyFn fn) {
  TW_SET(write_pty);
  impl_->core->on_write = fn;
  return Status::ok;
}
Status Terminal::set_bell(BellFn fn) {
  TW_SET(bell);
  impl_->core->on_bell = fn;
  return Status::ok;
}
Status Terminal::set_size_query(SizeFn fn) {
  TW_SET(size);
  impl_->core->on_size = fn;
  return Status::ok;
}
Status Terminal::set_color_scheme_query(ColorSchemeFn fn) {
  TW_SET(color_scheme);
  impl_->core->on_scheme = fn;
  return Status::ok;
}
Status Terminal::set_pwd_changed(PwdChangedFn fn) {
  TW_SET(pwd_changed);
  impl_->core->on_pwd = fn;
  return Status::ok;
}
Status Terminal::set_clipboard_write(ClipboardWriteFn fn) {
  TW_SET(clipboard_write);
  impl_->core->on_clipboard = fn;
  return Status::ok;
}
Status Terminal::set_color_foreground(const Rgb* rgb) {
  TW_SET(color_foreground);
  TerminalCore& c = *impl_->core;
  // The fallback repeats the initial value of cfg_fg in TerminalCore, so the two must be changed
  // together. A colour set by the program still wins, since eff_fg() looks at the override first.
  c.cfg_fg = rgb ? *rgb : Rgb{0xE5, 0xE5, 0xE5};
  ++c.render_epoch;
  return Status::ok;
}
Status Terminal::set_color_background(const Rgb* rgb) {
  TW_SET(color_background);
  TerminalCore& c = *impl_->core;
  c.cfg_bg = rgb ? *rgb : Rgb{0x10, 0x10, 0x10};
  ++c.render_epoch;
  return Status::ok;
}
Status Terminal::set_color_cursor(const Rgb* rgb) {
  TW_SET(color_cursor);
  TerminalCore& c = *impl_->core;
  if (rgb)
    c.cfg_cursor = *rgb;
  else
    c.cfg_cursor.reset();
  return Status::ok;
}
Status Terminal::set_color_palette(const Palette* p) {
  TW_SET(color_palette);
  TerminalCore& c = *impl_->core;
  c.cfg_palette = p ? *p : default_palette();
  ++c.render_epoch;
  return Status::ok;
}
Status Terminal::set_selection(const Selection* sel) {
  TW_SET(selection);
  TerminalCore& c = *impl_->core;
  if (!sel) {
    // The epoch moves only if there was a selection to clear, so clearing twice does not signal a
    // second change.
    if (c.selection) ++c.selection_epoch;
    c.selection.reset();
    return Status::ok;
  }
  // References from another layout generation are refused, because their line numbers may now name
  // different text.
  if (sel->start.generation != c.layout_generation || sel->end.generation != c.layout_generation)
    return Status::invalid_value;
  // Works on a copy, leaving the caller's selection unsorted. selection_touched() depends on the
  // stored order: it tests a line against start.line and end.line directly.
  Selection s = *sel;
  // Kept ordered, start before end.
  if (s.end.line < s.start.line || (s.end.line == s.start.line && s.end.col < s.start.col))
    std::swap(s.start, s.end);
  c.selection = s;
  ++c.selection_epoch;
  return Status::ok;
}
Status Terminal::set_default_cursor_style(CursorStyle style) {
  TW_SET(default_cursor_style);
  int v = static_cast<int>(style);
  // A value outside 0 to 3 is stored as block rather than refused.
  impl_->core->default_style = v >= 0 && v <= 3 ? style : CursorStyle::block;
  return Status::ok;
}
Status Terminal::set_default_cursor_blink(bool blink) {
  TW_SET(default_cursor_blink);
  impl_->core->default_blink = blink;
  return Status::ok;
}
Status Terminal::set_scrollback_max_bytes(const uint64_t* max_bytes) {
  TW_SET(scrollback_max_bytes);
  // Null is passed on as 0, so a pointer to 0 has the same effect as null.
  impl_->core->history.set_max_bytes(max_bytes ? static_cast<size_t>(*max_bytes) : 0);
  return Status::ok;
}
Status Terminal::set_scrollback_max_lines(size_t lines) {
  TW_SET(scrollback_max_lines);
  if (lines > kMaxScrollbackLines) return Status::invalid_value;
  TerminalCore& c = *impl_->core;
  c.history.set_max_lines(lines);
  // Must follow the pruning. An offset larger than the history would put viewport_top_abs() before
  // the oldest kept line; with offset 500 and 200 lines left it becomes 200.
  c.viewport_offset = std::min(c.viewport_offset, c.history.size());
  ++c.render_epoch;
  return Status::ok;
}
Status Terminal::set_clipboard_write_max_bytes(uint64_t max_bytes) {
  TW_SET(clipboard_write_max_bytes);
  impl_->core->clipboard_max = max_bytes;
  return Status::ok;
}

#undef TW_SET

// ---------------------------------------------------------------------------------------------

Status Terminal::get_scrollbar(Scrollbar& out) const {
  if (Status s = fault::check(fault::Call::terminal_get); s != Status::ok) return s;
  const TerminalCore& c = *impl_->core;
  uint64_t hist = c.alt_active() ? 0 : c.history.size();
  out.total = hist + c.rows;
  out.len = c.rows;
  // The scrollbar measures from the top while viewport_offset measures from the bottom. With 1000
  // history lines, 24 rows and an offset of 30, total is 1024 and offset is 970.
  out.offset = hist - c.viewport_offset;
  return Status::ok;
}

Status Terminal::get_pwd(std::string_view& out) const {
  if (Status s = fault::check(fault::Call::terminal_get); s != Status::ok) return s;
  out = impl_->core->pwd;
  return Status::ok;
}

Status Terminal::get_mode(uint16_t mode, bool& value, bool ansi) const {
  if (Status s = fault::check(fault::Call::terminal_get); s != Status::ok) return s;
  const TerminalCore& c = *impl_->core;
  auto v = ansi ? c.ansi_mode(mode) : c.dec_mode(mode);
  // An empty result means the mode is unknown; `value` is then left untouched.
  if (!v) return Status::invalid_value;
  value = *v;
  return Status::ok;
}

// Empties only the program's layer, so eff_fg(), eff_bg() and eff_palette() fall back to the
// configured colours. The epoch is bumped because rows already drawn may use the old ones.
void Terminal::reset_color_overrides() {
  TerminalCore& c = *impl_->core;
  c.ovr_fg.reset();
  c.ovr_bg.reset();
  c.ovr_cursor.reset();
  c.ovr_palette.fill(std::nullopt);
  ++c.render_epoch;
}

void Terminal::reset_cursor_style() {
  TerminalCore& c = *impl_->core;
  c.program_style.reset();
  c.program_blink.reset();
}

uint16_t Terminal::cols() const { return impl_->core->cols; }
uint16_t Terminal::rows() const { return impl_->core->rows; }
Coordinate Terminal::cursor() const {
  const TerminalCore& c = *impl_->core;
  return Coordinate{c.scr->x, c.scr->y};
}
bool Terminal::alternate_screen_active() const { return impl_->core->alt_active(); }
size_t Terminal::scrollback_lines() const { return impl_->core->history.size(); }
size_t Terminal::scrollback_bytes() const { return impl_->core->history.bytes(); }

static std::string row_to_text(const Row& r) {
  std::string s;
  for (size_t x = 0; x < r.cells.size(); ++x) {
    const Cell& c = r.cells[x];
    // The second half of a wide character adds nothing, as its first cell already gave the text.
    if (c.wide == uint8_t(CellWide::spacer_tail)) continue;
    // A cell never written becomes a space to keep later text in its column. The final trim
    // removes trailing blanks of this kind and printed spaces alike.
    if (c.cp == 0) {
      s.push_back(' ');
      continue;
    }
    utf8_append(s, c.cp);
    // The cell holds only the base code point; the marks joined to it are in the row's extras and
    // must follow it directly.
    if (c.flags & cell_flag::grapheme)
      if (const Extra* e = r.extra_at(static_cast<uint16_t>(x)))
        for (char32_t cp : e->cps) utf8_append(s, cp);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Terminal::row_text(uint16_t row) const {
  const TerminalCore& c = *impl_->core;
  // A row out of range gives an empty string, the same answer as a blank row.
  if (row >= c.rows) return {};
  return row_to_text(c.row(row));
}

std::string Terminal::screen_text() const {
  std::string out;
  for (uint16_t y = 0; y < rows(); ++y) {
    out += row_text(y);
    out += '\n';
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// References

uint64_t TerminalCore::viewport_top_abs() const {
  return screen_base() - (alt_active() ? 0 : viewport_offset);
}

const Row* TerminalCore::line_abs(uint64_t abs, Row& scratch) const {
  // The result points either at the live row or at `scratch`, so the caller must keep `scratch`
  // alive and finish with the line before reusing it.
  uint64_t base = screen_base();
  if (abs >= base) {
    if (abs - base >= rows) return nullptr;
    return &row(static_cast<uint16_t>(abs - base));
  }
  // While the alternate screen is active the primary's scrollback cannot be reached, even by a
  // number that exists there.
  if (alt_active() || abs < history.first_abs()) return nullptr;
  history.get(static_cast<size_t>(abs - history.first_abs()), scratch, cols);
  return &scratch;
}

const Row* TerminalCore::viewport_row(uint16_t y, Row& scratch, uint64_t& key) const {
  // `y` must be below `rows`; unlike line_abs(), nothing is checked here and no null is returned.
  uint64_t abs = viewport_top_abs() + y;
  uint64_t base = screen_base();
  if (abs >= base) {
    const Row& r = row(static_cast<uint16_t>(abs - base));
    key = r.gen;
    return &r;
  }
  // The key tells a caller whether the row's content is the same as before. Live rows use the
  // generation that touch() advances, scrollback lines their absolute number; the top bit keeps
  // the two kinds from matching by accident.
  key = (1ull << 63) | abs;
  history.get(static_cast<size_t>(abs - history.first_abs()), scratch, cols);
  return &scratch;
}

Status Terminal::grid_ref(Point p, GridRef& out) const {
  if (Status s = fault::check(fault::Call::grid_ref); s != Status::ok) return s;
  const TerminalCore& c = *impl_->core;
  if (p.coord.col >= c.cols) return Status::invalid_value;
  uint64_t abs;
  switch (p.tag) {
    case PointTag::active:
      if (p.coord.row >= c.rows) return Status::invalid_value;
      abs = c.screen_base() + p.coord.row;
      break;
    case PointTag::viewport:
      if (p.coord.row >= c.rows) return Status::invalid_value;
      abs = c.viewport_top_abs() + p.coord.row;
      break;
    case PointTag::screen:
      // Screen coordinates count from the oldest scrollback line: with 50 history lines and 24
      // rows, rows 0 to 73 are valid and row 50 is the first active one.
      if (p.coord.row >= c.total_lines()) return Status::invalid_value;
      abs = c.first_line_abs() + p.coord.row;
      break;
    case PointTag::history:
      if (c.alt_active() || p.coord.row >= c.history.size()) return Status::invalid_value;
      abs = c.history.first_abs() + p.coord.row;
      break;
    default: return Status::invalid_value;
  }
  // Bit 62 marks a line of the alternate screen, since the two screens number their lines
  // separately. The generation is cut to 32 bits, so comparisons with it cut the current one the
  // same way.
  out = GridRef{abs | (c.alt_active() ? (1ull << 62) : 0), p.coord.col,
                uint32_t(c.layout_generation)};
  return Status::ok;
}

Status Terminal::point_from_grid_ref(const GridRef& ref, PointTag tag, Coordinate& out) const {
  if (Status s = fault::check(fault::Call::point_from_grid_ref); s != Status::ok) return s;
  const TerminalCore& c = *impl_->core;
  bool alt_ref = ref.line >> 62 & 1;
  uint64_t abs = ref.line & ~(1ull << 62);
  // A reference from before a renumbering, or to the screen not now shown, has no position; this
  // is reported as no_value, not as a caller's error.
  if (ref.generation != uint32_t(c.layout_generation) || alt_ref != c.alt_active())
    return Status::no_value;
  // The line may have been pruned from the scrollback since the reference was taken.
  if (abs < c.first_line_abs() || abs >= c.screen_base() + c.rows) return Status::no_value;
  uint64_t origin;
  switch (tag) {
    case PointTag::active: origin = c.screen_base(); break;
    case PointTag::viewport: origin = c.viewport_top_abs(); break;
    case PointTag::screen: origin = c.first_line_abs(); break;
    case PointTag::history:
      if (abs >= c.screen_base()) return Status::no_value;
      origin = c.history.first_abs();
      break;
    default: return Status::invalid_value;
  }
  // A line above the area asked for would make the unsigned subtraction below wrap to a huge row.
  if (abs < origin) return Status::no_value;
  uint64_t row = abs - origin;
  if ((tag == PointTag::active || tag == PointTag::viewport) && row >= c.rows)
    return Status::no_value;
  out = Coordinate{ref.col, static_cast<uint32_t>(row)};
  return Status::ok;
}

Status Terminal::grid_ref_track(Point p, std::unique_ptr<TrackedGridRef>& out) {
  if (Status s = fault::check(fault::Call::grid_ref_track); s != Status::ok) return s;
  TerminalCore& c = *impl_->core;
  GridRef ref;
  if (Status s = grid_ref(p, ref); s != Status::ok) return s;
  uint64_t abs = ref.line & ~(1ull << 62);
  if (abs < c.screen_base()) return Status::invalid_value;  // only the active area is tracked
  // The TrackedGridRef owns this state and the core holds only a weak_ptr, so releasing the
  // reference never has to go through the terminal.
  auto st = std::make_shared<TrackedGridRef::State>();
  st->core = &c;
  st->alt = c.alt_active();
  // Stored without bit 62, as the screen is kept in `alt`; the refs_ methods compare it with plain
  // line numbers.
  st->line = abs;
  st->col = ref.col;
  // Forget references that are gone, so the list stays as short as the live set.
  std::erase_if(c.tracked, [](const std::weak_ptr<TrackedState>& w) { return w.expired(); });
  c.tracked.push_back(st);
  out = std::make_unique<TrackedGridRef>(st);
  return Status::ok;
}

TrackedGridRef::TrackedGridRef(std::shared_ptr<State> s) : state_(std::move(s)) {}
// Nothing is unregistered: the core's weak_ptr expires, the refs_ methods skip it, and the next
// successful grid_ref_track() drops it from the list.
TrackedGridRef::~TrackedGridRef() = default;

Status TrackedGridRef::point(PointTag tag, Coordinate& out) const {
  if (Status s = fault::check(fault::Call::tracked_point); s != Status::ok) return s;
  const TrackedState& st = *state_;
  if (!st.core || !st.valid) return Status::no_value;
  const TerminalCore& c = *st.core;
  // Uses the screen the reference was taken on, which may not be the one shown; hence base_of()
  // rather than screen_base().
  const Screen& s = st.alt ? c.alternate : c.primary;
  uint64_t base = c.base_of(s);
  if (st.line < base || st.line >= base + c.rows) return Status::no_value;
  uint32_t row = static_cast<uint32_t>(st.line - base);
  switch (tag) {
    case PointTag::active: out = Coordinate{st.col, row}; return Status::ok;
    case PointTag::viewport: {
      // The viewport shows only the active screen, whereas an active-area position is answered for
      // a hidden screen too.
      if (st.alt != c.alt_active()) return Status::no_value;
      uint64_t top = c.viewport_top_abs();
      if (st.line < top || st.line >= top + c.rows) return Status::no_value;
      out = Coordinate{st.col, static_cast<uint32_t>(st.line - top)};
      return Status::ok;
    }
    case PointTag::screen:
      out = Coordinate{st.col,
                       static_cast<uint32_t>(st.line - (st.alt ? base : c.history.first_abs()))};
      return Status::ok;
    default: return Status::no_value;
  }
}

// Content moving inside a region: references follow their rows; those pushed out are lost.
void TerminalCore::refs_scrolled_region(uint16_t from, uint16_t to, int32_t delta) {
  uint64_t base = screen_base();
  for (auto& w : tracked) {
    auto s = w.lock();
    if (!s || !s->valid || s->alt != alt_active()) continue;
    if (s->line < base + from || s->line > base + to) continue;
    // For region rows 2 to 10 and a delta of -3, row 8 moves to 5 and stays valid, while row 4
    // would land on 1, outside the region, and is lost. The sum is signed because it can fall
    // below 0.
    int64_t nr = int64_t(s->line - base) + delta;
    if (nr < from || nr > to)
      s->valid = false;
    else
      s->line = base + uint64_t(nr);
  }
}

void TerminalCore::refs_erased(uint16_t y, uint16_t from, uint16_t to) {
  uint64_t abs = screen_base() + y;
  for (auto& w : tracked) {
    auto s = w.lock();
    if (!s || !s->valid || s->alt != alt_active()) continue;
    // `to` is exclusive, so a reference just past the erased cells survives.
    if (s->line == abs && s->col >= from && s->col < to) s->valid = false;
  }
}

void TerminalCore::refs_erased_rows(uint16_t from, uint16_t to) {
  // `to` is inclusive and must be below 65535, or the 16-bit counter would never pass it. Passing
  // cols as the end covers every column.
  for (uint16_t y = from; y <= to; ++y) refs_erased(y, 0, cols);
}

// The selection is cleared when its text changes; scrolling the whole screen keeps it.
void TerminalCore::selection_touched(uint16_t y) {
  if (!selection) return;
  // Selection lines keep bit 62, so it has to be added here for the comparison to match on the
  // alternate screen. Only lines are compared: a change anywhere on a selected line clears the
  // selection, even outside its columns.
  uint64_t abs = (screen_base() + y) | (alt_active() ? (1ull << 62) : 0);
  if (abs >= selection->start.line && abs <= selection->end.line) {
    selection.reset();
    ++selection_epoch;
  }
}

void TerminalCore::selection_touched_rows(uint16_t from, uint16_t to) {
  for (uint16_t y = from; y <= to && selection; ++y) selection_touched(y);
}

// ---------------------------------------------------------------------------------------------
// Selection text

Status Terminal::format_selection(const SelectionFormatOptions& o, std::string& out) const {
  if (Status s = fault::check(fault::Call::selection_format); s != Status::ok) return s;
  const TerminalCore& c = *impl_->core;
  // A selection passed in the options takes precedence over the terminal's own.
  const Selection* sel = o.selection ? o.selection : (c.selection ? &*c.selection : nullptr);
  if (!sel) return Status::no_value;
  // Copies, because a selection from the caller may run backwards and is sorted below without
  // changing it.
  GridRef a = sel->start, b = sel->end;
  if (a.generation != uint32_t(c.layout_generation) ||
      b.generation != uint32_t(c.layout_generation))
    return Status::no_value;
  if (b.line < a.line || (b.line == a.line && b.col < a.col)) std::swap(a, b);
  bool alt_ref = a.line >> 62 & 1;
  if (alt_ref != c.alt_active()) return Status::no_value;
  uint64_t la = a.line & ~(1ull << 62), lb = b.line & ~(1ull << 62);
  // Cleared only after the checks, so a no_value answer leaves the caller's string alone.
  out.clear();
  Row scratch;
  for (uint64_t l = la; l <= lb; ++l) {
    const Row* r = c.line_abs(l, scratch);
    // Lines no longer kept are skipped and leave no empty line in the text.
    if (!r) continue;
    uint16_t from = l == la ? a.col : 0;
    uint16_t to = l == lb ? static_cast<uint16_t>(std::min<uint32_t>(b.col + 1u, c.cols)) : c.cols;
    std::string line;
    for (uint16_t x = from; x < to && x < r->cells.size(); ++x) {
      const Cell& cell = r->cells[x];
      if (cell.wide == uint8_t(CellWide::spacer_tail) ||
          cell.wide == uint8_t(CellWide::spacer_head))
        continue;
      if (cell.cp == 0) {
        line.push_back(' ');
        continue;
      }
      utf8_append(line, cell.cp);
      if (cell.flags & cell_flag::grapheme)
        if (const Extra* e = r->extra_at(x))
          for (char32_t cp : e->cps) utf8_append(line, cp);
    }
    // A soft-wrapped row continues on the next, so it gets no newline and keeps its trailing
    // blanks: "foo " followed by "bar" must give "foo bar", not "foobar".
    bool joined = o.unwrap && r->wrapped && l != lb;
    if (o.trim && !joined)
      while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    // Newlines go between lines, so the text does not end with one added here.
    if (l != lb && !joined) out += '\n';
  }
  return Status::ok;
}

}  // namespace tarnwick::vt::engine
