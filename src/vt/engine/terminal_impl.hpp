#pragma once

// Internal state of a Terminal. Shared by the files that implement its parts (printing, control
// sequences, strings, resize, references); not part of the public interface.

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vt/engine/grid.hpp"
#include "vt/engine/parser.hpp"
#include "vt/engine/scrollback.hpp"
#include "vt/engine/terminal.hpp"

namespace tarnwick::vt::engine {

enum class Charset : uint8_t { ascii, dec_graphics, uk };

struct SavedCursor {
  uint16_t x = 0, y = 0;
  Pen pen;
  bool pending_wrap = false;
  bool origin = false;
  std::array<Charset, 4> g{};
  uint8_t gl = 0;
  bool valid = false;
};

struct Screen {
  // Rows as a ring: a full-screen scroll moves `origin` instead of the rows.
  std::vector<Row> ring;
  uint16_t origin = 0;
  // origin and y are both below the ring size, so one subtraction replaces a division.
  size_t slot(uint16_t y) const {
    size_t i = size_t(origin) + y;
    return i >= ring.size() ? i - ring.size() : i;
  }
  Row& at(uint16_t y) { return ring[slot(y)]; }
  const Row& at(uint16_t y) const { return ring[slot(y)]; }
  // Rows [from, to] move up (or down) by n; the n rows pushed out take the places freed at the
  // other end, for the caller to clear.
  void rotate_up(uint16_t from, uint16_t to, uint16_t n);
  void rotate_down(uint16_t from, uint16_t to, uint16_t n);
  // Cursor.
  uint16_t x = 0, y = 0;
  bool pending_wrap = false;
  SavedCursor saved;
  // Kitty keyboard flags stack; the top is the active set.
  std::array<uint8_t, 16> kitty_stack{};
  uint8_t kitty_depth = 0;
  uint8_t kitty_flags() const { return kitty_depth ? kitty_stack[kitty_depth - 1] : 0; }
  // Absolute line number of row 0 when this is the alternate screen (the primary screen's rows
  // are numbered after its scrollback).
  uint64_t alt_base = 0;
};

struct Modes {
  // DEC private.
  bool cursor_keys = false;      // 1
  bool reverse_video = false;    // 5
  bool origin = false;           // 6
  bool autowrap = true;          // 7
  bool cursor_blink = false;     // 12
  bool cursor_visible = true;    // 25
  bool reverse_wrap = false;     // 45
  bool keypad_app = false;       // 66 (and DECKPAM)
  bool backarrow_bs = false;     // 67
  bool lr_margins = false;       // 69
  bool focus_events = false;     // 1004
  bool alt_scroll = true;        // 1007
  bool meta_8bit = false;        // 1034
  bool alt_esc = true;           // 1036 / 1039
  bool bracketed_paste = false;  // 2004
  bool sync_output = false;      // 2026
  // 2027: off by default so cell widths agree with wcwidth(), which shells and editors use.
  bool grapheme_cluster = false;
  bool color_scheme_reports = false;  // 2031
  bool in_band_resize = false;        // 2048
  uint8_t mouse_tracking = 0;         // 0 none, 9, 1000, 1002, 1003 stored as code 1..4
  uint8_t mouse_format = 0;   // 0 x10, 1 utf8 1005, 2 sgr 1006, 3 urxvt 1015, 4 sgr-pixels 1016
  bool column_132 = false;    // 3, accepted only with mode 40
  bool allow_column = false;  // 40
  // ANSI.
  bool insert = false;   // 4
  bool newline = false;  // 20 LNM
};

struct TrackedState;

class TerminalCore final : public ParserSink {
 public:
  TerminalCore(Terminal& owner, uint16_t cols, uint16_t rows);
  ~TerminalCore() override;

  // ParserSink
  void print_ascii(const char* bytes, size_t len) override;
  void print(uint32_t cp) override;
  void print_run(const uint32_t* cps, size_t n) override;
  void execute(uint8_t control) override;
  void esc_dispatch(const Sequence& seq) override;
  void csi_dispatch(const Sequence& seq) override;
  void osc_start() override;
  void osc_put(const char* bytes, size_t len) override;
  void osc_end(bool ok, bool bel) override;
  void dcs_hook(const Sequence& seq) override;
  void dcs_put(const char* bytes, size_t len) override;
  void dcs_unhook(bool ok) override;

  // Output of the program. Text and control sequences made of numbers take a quick way here
  // (write.cpp); the parser reads everything else.
  void write(const char* bytes, size_t len);
  size_t quick(const uint8_t* p, const uint8_t* end);
  // What csi_dispatch does, for the quick way to have inline.
  void dispatch_csi(const Sequence& seq);
  // The shortest sequences, read and acted on at once (write.cpp).
  size_t quick_csi(const uint8_t* p, const uint8_t* end);
  // The sequence the quick way read last.
  Sequence quick_seq;

  // --- geometry ---
  uint16_t cols = 0, rows = 0;
  uint32_t cell_w = 0, cell_h = 0;
  bool sized = false;  // a resize with a pixel size has happened

  Screen primary, alternate;
  Screen* scr = &primary;
  bool alt_active() const { return scr == &alternate; }
  Scrollback history;
  // The absolute number of the first scrollback line written after the primary screen was last
  // cleared. What came before a clear stays in the scrollback: no resize brings it back onto the
  // screen.
  uint64_t history_floor = 0;
  size_t viewport_offset = 0;  // lines scrolled back from the bottom

  // Scroll region and margins (inclusive).
  uint16_t top = 0, bottom = 0, left = 0, right = 0;

  Pen pen;
  std::array<Charset, 4> g{};
  uint8_t gl = 0;            // 0: G0, 1: G1
  int8_t single_shift = -1;  // SS2/SS3 pending
  Modes modes;
  std::vector<bool> tabs;
  uint32_t last_printed = 0;  // the base of the grapheme REP repeats
  uint8_t modify_other_keys = 0;

  // Grapheme joining: where the last printed cell is, and the break state after it.
  bool last_cell_valid = false;
  uint16_t last_cell_x = 0, last_cell_y = 0;
  uint32_t last_cp = 0;
  int32_t grapheme_state = 0;

  // Colours: configured layer and program overrides.
  Rgb cfg_fg{0xE5, 0xE5, 0xE5}, cfg_bg{0x10, 0x10, 0x10};
  std::optional<Rgb> cfg_cursor;
  Palette cfg_palette{};
  std::optional<Rgb> ovr_fg, ovr_bg, ovr_cursor;
  std::array<std::optional<Rgb>, 256> ovr_palette{};
  Rgb eff_fg() const { return ovr_fg.value_or(cfg_fg); }
  Rgb eff_bg() const { return ovr_bg.value_or(cfg_bg); }
  Rgb eff_palette(size_t i) const { return ovr_palette[i].value_or(cfg_palette[i]); }

  // Cursor style.
  CursorStyle default_style = CursorStyle::block;
  bool default_blink = false;
  std::optional<CursorStyle> program_style;  // DECSCUSR
  std::optional<bool> program_blink;

  // Callbacks.
  void* userdata = nullptr;
  WritePtyFn on_write = nullptr;
  BellFn on_bell = nullptr;
  SizeFn on_size = nullptr;
  ColorSchemeFn on_scheme = nullptr;
  PwdChangedFn on_pwd = nullptr;
  ClipboardWriteFn on_clipboard = nullptr;
  uint64_t clipboard_max = kDefaultClipboardMaxBytes;

  std::string pwd;

  // Selection, kept in absolute coordinates so it follows scrolling.
  std::optional<Selection> selection;

  // Change tracking.
  uint64_t gen_counter = 1;
  uint64_t layout_generation = 1;  // bumps when absolute numbering changes (reflow, clear)
  uint64_t render_epoch = 1;       // bumps when every row must be repainted
  uint64_t selection_epoch = 1;
  std::chrono::steady_clock::time_point sync_since{};

  std::vector<std::weak_ptr<TrackedState>> tracked;

  Terminal& owner;
  Parser parser;

  // --- helpers used across files ---
  Row& row(uint16_t y) { return scr->at(y); }
  const Row& row(uint16_t y) const { return scr->at(y); }
  void touch(Row& r) { r.gen = ++gen_counter; }
  void touch_row(uint16_t y) { touch(scr->at(y)); }
  uint64_t screen_base() const {
    return alt_active() ? alternate.alt_base : history.first_abs() + history.size();
  }
  uint64_t base_of(const Screen& s) const {
    return &s == &alternate ? alternate.alt_base : history.first_abs() + history.size();
  }
  void reply(std::string_view bytes);
  void reply_fmt(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  Cell erase_cell() const { return blank_cell(pen.bg); }
  void clear_cells(uint16_t y, uint16_t from, uint16_t to);  // [from, to), erased with bce
  void fix_wide_edges(Row& r, uint16_t from, uint16_t to);   // before overwriting [from, to)
  // The same, skipping the call in the usual case (nothing wide at the edges, no graphemes).
  // A row with graphemes elsewhere still skips the call when none is overwritten.
  void fix_edges(Row& r, uint16_t from, uint16_t to) {
    const Cell* c = r.cells.data();
    // At the end of the row only the first cell can be half of a character outside the range
    // (an erase to the end of the line then leaves the last cell alone).
    const uint8_t last = to < r.cells.size() ? c[to - 1].wide | c[to].wide : 0;
    if (c[from].wide | last) {
      fix_wide_edges(r, from, to);
      return;
    }
    if (!r.extras.empty())
      for (uint16_t i = from; i < to; ++i)
        if (c[i].flags & cell_flag::grapheme) {
          fix_wide_edges(r, from, to);
          return;
        }
  }
  void clear_row(Row& r);

  // Cursor movement.
  uint16_t min_y() const { return modes.origin ? top : 0; }
  uint16_t max_y() const { return modes.origin ? bottom : rows - 1; }
  // Screen coordinates, clamped. Inline: CUP is the most frequent sequence of full-screen
  // programs.
  void move_to(int32_t x, int32_t y) {
    Screen& s = *scr;
    s.pending_wrap = false;
    int32_t min_x = 0, max_x = cols - 1;
    if (modes.origin && modes.lr_margins) min_x = left, max_x = right;
    s.x = static_cast<uint16_t>(std::clamp(x, min_x, max_x));
    s.y = static_cast<uint16_t>(std::clamp<int32_t>(y, min_y(), max_y()));
  }
  // CUP and HVP. The text that usually follows lands on cells that a busy screen keeps in the
  // second-level cache at best; they are fetched while the colours after the move are read.
  __attribute__((always_inline)) void cursor_position(const Params& p) {
    cursor_to(p.get_nz(0, 1), p.get_nz(1, 1));
  }
  // The same with the numbers given: row and column from 1, 0 read as 1.
  __attribute__((always_inline)) void cursor_to(uint32_t row, uint32_t col) {
    move_to(int32_t(std::max(col, 1u)) - 1 + (modes.origin && modes.lr_margins ? left : 0),
            int32_t(std::max(row, 1u)) - 1 + (modes.origin ? top : 0));
    const Cell* at = scr->at(scr->y).cells.data() + scr->x;
    __builtin_prefetch(at);
    __builtin_prefetch(at + 8);
  }
  void set_x(int32_t x);
  void linefeed();
  void index();
  void reverse_index();
  void carriage_return();
  void backspace();
  void tab_forward(uint32_t n);
  void tab_backward(uint32_t n);

  // Scrolling inside the region.
  void scroll_up(uint16_t n);
  void scroll_down(uint16_t n);
  void scroll_up_rows(uint16_t from, uint16_t to, uint16_t n);  // full-width rows [from, to]
  void scroll_down_rows(uint16_t from, uint16_t to, uint16_t n);
  bool full_width_region() const { return left == 0 && right == cols - 1; }

  // Editing.
  void insert_chars(uint32_t n);
  void delete_chars(uint32_t n);
  void erase_chars(uint32_t n);
  void insert_lines(uint32_t n);
  void delete_lines(uint32_t n);
  void erase_display(uint32_t mode, bool selective);
  // The primary screen was cleared: the scrollback so far stays where it is.
  void mark_cleared();
  void erase_line(uint32_t mode);

  // print_ascii in every case; print_ascii itself takes the usual one.
  __attribute__((noinline)) void print_text(const char* bytes, size_t len);
  // False when the character is not shown (a wide one with no room and no wrapping).
  bool put_cell(uint32_t cp, int width);
  // REP: the grapheme printed last, marks and width as its cell holds them.
  void repeat_last(uint32_t n);
  void wrap_now();
  // The cursor waits to wrap and the next character will: with autowrap off it overwrites the
  // last column instead, as if nothing waited.
  bool wrap_waits() const { return scr->pending_wrap && modes.autowrap; }
  void join_grapheme(uint32_t cp);

  // Modes and state.
  void set_dec_mode(uint32_t mode, bool on);
  void set_ansi_mode(uint32_t mode, bool on);
  std::optional<bool> dec_mode(uint32_t mode) const;
  std::optional<bool> ansi_mode(uint32_t mode) const;
  void switch_screen(bool alt, bool clear, bool save_restore);
  void save_cursor();
  void restore_cursor();
  void full_reset();
  void soft_reset();
  void reset_tabs();
  void reset_margins();
  void sgr(const Params& p);  // in write.cpp, inline in the dispatch there
  void decaln();

  // Sequences.
  // Every CSI but the few dispatch_csi takes itself; apart, as those need none of the registers
  // its large switch saves and restores.
  __attribute__((noinline)) void csi_sequence(const Sequence& seq);
  void csi_private(const Sequence& seq);
  void report_device_status(const Sequence& seq);
  void report_mode(const Sequence& seq);
  void window_ops(const Params& p);
  void kitty_keyboard(const Sequence& seq);

  // Strings.
  enum class StringMode : uint8_t { none, collect, clipboard, overflow };
  StringMode osc_mode = StringMode::none;
  std::string osc_buf;
  // OSC 52 streaming.
  ClipboardLocation clip_location = ClipboardLocation::standard;
  std::string clip_data;
  uint64_t clip_decoded = 0;
  uint32_t clip_acc = 0;
  int clip_bits = 0;
  bool clip_query = false;
  bool clip_invalid = false;
  void osc_dispatch(std::string_view s, bool bel);
  void osc_color(int which, std::string_view args, bool bel);
  void osc_palette(std::string_view args, bool bel);
  void clipboard_byte(char c);
  void clipboard_finish();

  Sequence dcs_seq;
  std::string dcs_buf;
  bool dcs_overflow = false;
  void dcs_dispatch();

  // Tracked references and the selection react to content moving or disappearing.
  void refs_scrolled_region(uint16_t from, uint16_t to, int32_t delta);  // rows shift by delta
  void refs_erased(uint16_t y, uint16_t from, uint16_t to);              // [from, to) on row y
  void refs_erased_rows(uint16_t from, uint16_t to);                     // rows [from, to]
  void selection_touched(uint16_t y);  // row y of the active screen changed
  void selection_touched_rows(uint16_t from, uint16_t to);

  // Resize.
  void resize(uint16_t new_cols, uint16_t new_rows);
  void reflow_primary(uint16_t new_cols, uint16_t new_rows);
  void resize_plain(Screen& s, uint16_t new_cols, uint16_t new_rows);

  // Reading.
  // Fills `out` with the viewport row y (from the scrollback or the screen).
  const Row* viewport_row(uint16_t y, Row& scratch, uint64_t& key) const;
  uint64_t viewport_top_abs() const;
  // Line by absolute number across scrollback and the active screen; null if gone.
  const Row* line_abs(uint64_t abs, Row& scratch) const;
  uint64_t total_lines() const { return (alt_active() ? 0 : history.size()) + rows; }
  uint64_t first_line_abs() const {
    return alt_active() ? alternate.alt_base : history.first_abs();
  }
};

struct Terminal::Impl {
  std::unique_ptr<TerminalCore> core;
};

struct TrackedState {
  TerminalCore* core = nullptr;
  bool alt = false;
  uint64_t line = 0;
  uint16_t col = 0;
  bool valid = true;
};

struct TrackedGridRef::State : TrackedState {};

// How printing stores the cells of a word: one store per cell, two cells to a store (AVX2), or
// four to a masked store (AVX-512). Set at start to the best the processor has; tests try every
// way it has.
enum class CellStoreWay : uint8_t { one_by_one, pairs, masked };
extern CellStoreWay g_cell_store_way;
// The ways this processor can run, one_by_one first.
std::vector<CellStoreWay> supported_cell_store_ways();

// Width of a code point in cells (0 for marks that join the previous cell).
int char_width(uint32_t cp);
// The DEC special graphics replacement for an ASCII byte, or the byte itself.
uint32_t dec_graphics(uint32_t c);

}  // namespace tarnwick::vt::engine
