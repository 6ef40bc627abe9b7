#pragma once

// vt::Terminal: the program's handle on one engine terminal. It feeds the engine a session's
// output, answers the engine's callbacks (replies, working directory, clipboard writes,
// colour-scheme and size queries), applies the user's colours and cursor, and reads the screen
// into a Frame. UI thread only; callbacks run synchronously inside write().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "vt/frame.hpp"
#include "vt/types.hpp"

namespace tarnwick::vt {

namespace engine {
class Terminal;
class RenderState;
class RowIterator;
class RowCells;
class Search;
class TrackedGridRef;
}  // namespace engine

// Appearance of the colours last set, numbered as the engine's colour scheme; Unset until the
// first set_colors.
enum class SchemeKind : uint8_t { Light = 0, Dark = 1, Unset = 2 };

// What the engine's callbacks write into. Allocated on its own so its address, which the engine
// holds, survives moves of the Terminal.
struct Effects {
  static constexpr size_t kMaxClipboardWrites = 8;

  std::vector<ClipboardWrite> clipboard_writes;  // oldest first; at most 8
  std::optional<SizeReport> size;                // set by the first successful resize
  std::function<void(std::string_view)> reply;   // replies to the program
  uint64_t clipboard_max = 1048576;
  uint32_t bells = 0;
  bool pwd_changed = false;
  bool clipboard_allowed = false;
  SchemeKind scheme = SchemeKind::Unset;
};

// A cell position the engine keeps on its text while output scrolls. Release it before the
// Terminal it came from.
class Anchor {
 public:
  explicit Anchor(std::unique_ptr<engine::TrackedGridRef> ref);
  ~Anchor();
  Anchor(Anchor&&) noexcept;
  Anchor& operator=(Anchor&&) noexcept;
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;

  const engine::TrackedGridRef* ref() const { return ref_.get(); }

 private:
  std::unique_ptr<engine::TrackedGridRef> ref_;
};

struct SearchState {
  std::optional<uint64_t> selected;  // index among all matches; 0 is the newest
  uint64_t total = 0;
  bool complete = false;
  friend bool operator==(const SearchState&, const SearchState&) = default;
};

// One visible piece of a match: a run of cells on one viewport row.
struct MatchSpan {
  uint16_t row = 0;
  uint16_t start = 0;
  uint16_t end = 0;  // inclusive
  bool selected = false;
  friend bool operator==(const MatchSpan&, const MatchSpan&) = default;
};

class Terminal {
 public:
  // 0 columns or rows are taken as 1.
  static base::Result<Terminal, Error> create(uint16_t cols, uint16_t rows,
                                              size_t scrollback_lines);
  ~Terminal();
  Terminal(Terminal&&) noexcept;
  Terminal& operator=(Terminal&&) noexcept;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // --- output, size, viewport ---
  void write(std::string_view bytes);
  base::Result<void, Error> resize(uint16_t cols, uint16_t rows, uint32_t cell_width,
                                   uint32_t cell_height);
  void scroll(ptrdiff_t delta);  // negative: toward older lines
  void scroll_to_bottom();
  bool scrolled_back() const;

  // --- modes ---
  bool alt_screen() const;
  bool alt_scroll() const;
  bool mouse_tracking() const;
  // A DEC private mode; a failing query counts as not set.
  bool mode(uint16_t dec_mode) const;

  // --- colours, cursor, limits ---
  base::Result<void, Error> set_colors(const Colors& colors);
  void reset_colors();
  base::Result<void, Error> set_default_cursor(CursorShape shape, bool blink);
  base::Result<void, Error> set_scrollback_lines(size_t lines);
  base::Result<void, Error> set_clipboard_writes(bool allowed, uint64_t max_bytes);

  // --- working directory ---
  // Absent unless the program announced a directory since the last call; the payload as sent
  // (a file:// URL or a path), possibly empty.
  std::optional<std::string> take_pwd();
  // The local path of a working-directory announcement; absent for anything that is not an
  // absolute path, not UTF-8, or holds control characters once decoded.
  static std::optional<std::string> pwd_path(std::string_view text);

  // --- screen ---
  // Brings the frame up to date and returns it; valid until the next call on this terminal.
  const Frame& frame();
  // The cursor as frame() would give it, without reading the rows: cheap enough to follow the
  // cursor after every batch of output, where the rows are read only for a paint.
  FrameCursor cursor();

  // --- selection (viewport cells) ---
  base::Result<void, Error> select(uint16_t start_col, uint16_t start_row, uint16_t end_col,
                                   uint16_t end_row);
  std::optional<std::string> selection_text() const;
  void clear_selection();

  // --- anchors (active-area cells) ---
  std::optional<Anchor> anchor(uint16_t col, uint16_t row);
  std::optional<std::pair<uint16_t, uint16_t>> anchor_at(const Anchor& anchor) const;

  // --- search ---
  base::Result<void, Error> search_set(std::string_view needle);
  SearchState search_step(bool forward);  // forward: toward older matches
  SearchState search_update();            // bounded work per call
  void search_clear();
  std::vector<MatchSpan> search_spans() const;
  bool searching() const { return search_ != nullptr; }

  // --- paste ---
  // The bytes to send for pasted text: filtered and, when the program asked for it, bracketed.
  // Empty only when encoding failed (logged); the text itself is never sent unfiltered.
  std::string encode_paste(std::string_view text) const;

  // --- access for the owner and the encoders ---
  Effects& effects() { return *effects_; }
  const Effects& effects() const { return *effects_; }
  std::vector<ClipboardWrite> take_clipboard_writes();
  engine::Terminal& engine() { return *terminal_; }
  const engine::Terminal& engine() const { return *terminal_; }

 private:
  Terminal();

  // Members are released in the order the engine needs (see the destructor).
  Frame frame_;
  std::unique_ptr<Colors> last_colors_;
  std::unique_ptr<Effects> effects_;
  std::unique_ptr<engine::Terminal> terminal_;
  std::unique_ptr<engine::RenderState> render_state_;
  std::unique_ptr<engine::RowIterator> row_iterator_;
  std::unique_ptr<engine::RowCells> row_cells_;
  std::unique_ptr<engine::Search> search_;
  // Only the binding sets a selection, so while none was set no cell can be selected and the
  // frame skips that read for every cell.
  bool may_have_selection_ = false;
};

}  // namespace tarnwick::vt
