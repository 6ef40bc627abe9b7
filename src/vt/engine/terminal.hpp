#pragma once

// The emulator: parses a program's output, keeps the screens and the scrollback, answers the
// program's queries through callbacks. Single-threaded: every call, and every callback, runs on
// the caller's thread; callbacks run synchronously inside write() (and the few other calls that
// process input).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

class Terminal;
class TrackedGridRef;

// Option numbers (kept stable; the fault hook and logs use them).
enum class Option : uint16_t {
  userdata = 0,
  write_pty = 1,
  bell = 2,
  size = 6,
  color_scheme = 7,
  color_foreground = 11,
  color_background = 12,
  color_cursor = 13,
  color_palette = 14,
  selection = 21,
  default_cursor_style = 22,
  default_cursor_blink = 23,
  pwd_changed = 25,
  clipboard_write = 26,
  scrollback_max_bytes = 27,
  scrollback_max_lines = 28,
  clipboard_write_max_bytes = 39,
};

// Data numbers of Terminal::get-style queries (kept for reference and logs).
enum class TerminalData : uint16_t { scrollbar = 9, pwd = 13, mode = 37 };

struct ClipboardContent {
  std::string_view mime;  // "text/plain"
  // The decoded payload. When `oversize` is set the payload exceeded the configured maximum and
  // was not kept: `data` points at an empty marker (never null) and `size` is the decoded size;
  // the data must then not be read.
  const char* data = nullptr;
  uint64_t size = 0;
  bool oversize = false;

  std::string_view text() const {
    return oversize ? std::string_view{} : std::string_view(data, size);
  }
};

struct ClipboardReply {
  ClipboardResult result = ClipboardResult::denied;
  bool remember = false;
};

// A clipboard write (OSC 52) asked by the program. Valid only during the callback.
class ClipboardWriteRequest {
 public:
  ClipboardLocation location = ClipboardLocation::standard;
  std::span<const ClipboardContent> contents;

  // Answers the request; the last answer given during the callback counts.
  void reply(ClipboardReply r) const { reply_ = r; }
  const std::optional<ClipboardReply>& answer() const { return reply_; }

 private:
  mutable std::optional<ClipboardReply> reply_;
};

// Callbacks. `userdata` is the pointer set with set_userdata.
using WritePtyFn = void (*)(Terminal& term, void* userdata, const char* bytes, size_t len);
using BellFn = void (*)(Terminal& term, void* userdata);
using PwdChangedFn = void (*)(Terminal& term, void* userdata);
// Return false to leave the query unanswered.
using SizeFn = bool (*)(Terminal& term, void* userdata, SizeReport* out);
using ColorSchemeFn = bool (*)(Terminal& term, void* userdata, ColorScheme* out);
using ClipboardWriteFn = void (*)(Terminal& term, void* userdata,
                                  const ClipboardWriteRequest& request);

enum class SelectionFormat : int32_t { plain = 0 };

struct SelectionFormatOptions {
  SelectionFormat format = SelectionFormat::plain;
  bool unwrap = true;                    // join soft-wrapped rows
  bool trim = true;                      // drop trailing blanks of each line
  const Selection* selection = nullptr;  // null: the terminal's current selection
};

constexpr size_t kMaxScrollbackLines = 1'000'000;
constexpr uint64_t kDefaultClipboardMaxBytes = 1'048'576;
// Largest screen accepted (cols x rows): two screens of 16-byte cells stay near half a gigabyte.
constexpr size_t kMaxCells = size_t(1) << 24;

class Terminal {
 public:
  // cols and rows of 0 are refused (invalid_value).
  static Status create(uint16_t cols, uint16_t rows, std::unique_ptr<Terminal>& out);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Feeds program output. Any split of sequences and UTF-8 across calls is accepted.
  void write(const char* bytes, size_t len);
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

  // Reflows the primary screen and its scrollback; the alternate screen is cut or padded. The
  // pixel cell size feeds size reports and pixel mouse reports. Marks every row dirty.
  Status resize(uint16_t cols, uint16_t rows, uint32_t cell_width_px, uint32_t cell_height_px);

  void scroll_viewport(ScrollViewport scroll);

  // --- options (each returns invalid_value for an out-of-range value) ---
  Status set_userdata(void* userdata);
  Status set_write_pty(WritePtyFn fn);
  Status set_bell(BellFn fn);
  Status set_size_query(SizeFn fn);
  Status set_color_scheme_query(ColorSchemeFn fn);
  Status set_pwd_changed(PwdChangedFn fn);
  Status set_clipboard_write(ClipboardWriteFn fn);
  // Configured colours (the layer below the program's overrides); null restores the built-in.
  Status set_color_foreground(const Rgb* rgb);
  Status set_color_background(const Rgb* rgb);
  Status set_color_cursor(const Rgb* rgb);  // null: no configured cursor colour
  Status set_color_palette(const Palette* palette);
  // Null clears the selection.
  Status set_selection(const Selection* selection);
  Status set_default_cursor_style(CursorStyle style);
  Status set_default_cursor_blink(bool blink);
  // Null: no byte limit. Otherwise the scrollback is pruned to about this many bytes.
  Status set_scrollback_max_bytes(const uint64_t* max_bytes);
  // 0 keeps no scrollback; at most kMaxScrollbackLines. Prunes at once when lowered.
  Status set_scrollback_max_lines(size_t lines);
  Status set_clipboard_write_max_bytes(uint64_t max_bytes);

  // --- queries ---
  Status get_scrollbar(Scrollbar& out) const;
  // The last OSC 7 payload as sent; valid until the next write.
  Status get_pwd(std::string_view& out) const;
  // DEC private mode (or ANSI mode when `ansi`). Unknown modes give invalid_value.
  Status get_mode(uint16_t mode, bool& value, bool ansi = false) const;

  // --- references and selection ---
  Status grid_ref(Point point, GridRef& out) const;
  Status grid_ref_track(Point point, std::unique_ptr<TrackedGridRef>& out);
  Status point_from_grid_ref(const GridRef& ref, PointTag tag, Coordinate& out) const;
  // Text of the selection; no_value when there is none.
  Status format_selection(const SelectionFormatOptions& options, std::string& out) const;

  // --- direct resets (not through the byte stream, so a pending sequence cannot swallow them) ---
  void reset_color_overrides();  // palette, fg, bg, cursor back to the configured layer
  void reset_cursor_style();     // the default cursor style and blink

  // --- plain reads, for tools and tests ---
  uint16_t cols() const;
  uint16_t rows() const;
  Coordinate cursor() const;  // active-area position
  bool alternate_screen_active() const;
  // Active-screen row as text: wide characters once, blanks as spaces, trailing blanks removed.
  std::string row_text(uint16_t row) const;
  std::string screen_text() const;  // every active row, each ending in '\n'
  size_t scrollback_lines() const;
  // Approximate bytes held by the scrollback (benchmarks).
  size_t scrollback_bytes() const;

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  Terminal();
  std::unique_ptr<Impl> impl_;
};

// A cell reference that follows its text while output scrolls and the screen reflows. Release it
// before its terminal (releasing after is harmless: it is then simply invalid).
class TrackedGridRef {
 public:
  ~TrackedGridRef();
  TrackedGridRef(const TrackedGridRef&) = delete;
  TrackedGridRef& operator=(const TrackedGridRef&) = delete;

  // Fails (no_value) once the cell has scrolled into the scrollback or was erased.
  Status point(PointTag tag, Coordinate& out) const;

  struct State;
  explicit TrackedGridRef(std::shared_ptr<State> state);

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tarnwick::vt::engine
