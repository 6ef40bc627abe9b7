#pragma once
// TerminalView: the widget that shows one session. It owns the engine terminal, applies the
// session's output chunk by chunk on the UI thread, paints the grid, and sends what the user
// types, pastes and clicks back to the session. What only the tab can act on (clipboard writes
// from the program, a new working directory, the context menu, a new grid size) goes out as a
// TerminalEvent.

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "session/output.hpp"
#include "terminal/content/terminal/find_bar.hpp"
#include "terminal/content/terminal/frame_clock.hpp"
#include "terminal/content/terminal/glide.hpp"
#include "terminal/content/terminal/options.hpp"
#include "terminal/content/terminal/paint.hpp"
#include "terminal/fonts/term_font.hpp"
#include "terminal/model/emitter.hpp"
#include "theme/scheme.hpp"
#include "vt/key.hpp"
#include "vt/mouse.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::session {
class Session;
}

namespace tarnwick::terminal_view {

struct TerminalEvent {
  struct ClipboardWrite {
    vt::ClipboardWrite write;
  };
  struct CwdChanged {
    std::optional<std::string> path;
  };
  struct ContextMenu {
    QPoint at;  // window coordinates
  };
  struct Resized {};
  std::variant<ClipboardWrite, CwdChanged, ContextMenu, Resized> value;
};

struct CursorGlide {
  std::optional<vt::Anchor> anchor;
  std::pair<uint16_t, uint16_t> cell{0, 0};
  Glide glide;
};

class TerminalView : public QWidget, private FindTarget {
  Q_OBJECT

 public:
  using SessionPtr = std::shared_ptr<session::Session>;

  TerminalView(SessionPtr session, session::OutputReceiver output,
               const theme::TerminalScheme& scheme, TerminalOptions options,
               QWidget* parent = nullptr);
  ~TerminalView() override;

  // Binds another session; chunks still queued from the previous one are dropped.
  void attach(SessionPtr session, session::OutputReceiver output);
  void set_grid(uint16_t columns, uint16_t rows);
  void set_options(const TerminalOptions& options);
  void set_scheme(const theme::TerminalScheme& scheme);
  // The UI kit's look changed: the font's cells, and the grid with them, follow it.
  void look_changed();

  content::Subscription subscribe(std::function<void(const TerminalEvent&)> fn) {
    return events_.subscribe(std::move(fn));
  }

  // Typing from other parts of the program, as a paste, then Enter when `enter`; false (and
  // nothing sent) when the text cannot be encoded.
  bool send_text(std::string_view text, bool enter);
  void replace_text_in_range(std::string_view text);
  void paste();
  void paste_text(std::string_view text);
  void paste_middle();
  bool copy_selection();
  void selection_made();

  void open_find();
  void close_find() override;
  void set_find_status(const vt::SearchState& state) override;
  bool find_open() const { return find_ != nullptr; }
  FindBar* find_bar() const { return find_; }

  void zoom_by(float pixels);
  void zoom_reset();

  // Everything one frame paints, read from the current state; it changes none of it.
  Paint build_paint();

  vt::Terminal& terminal() override { return terminal_; }
  std::pair<uint16_t, uint16_t> grid() const { return grid_; }
  std::pair<float, float> cell() const { return cell_; }
  float zoom() const { return zoom_; }
  const std::optional<std::string>& marked_text() const { return marked_text_; }
  const std::optional<std::string>& cwd() const { return cwd_; }
  bool blink_on() const { return blink_on_; }
  bool blinking() const { return clock_->active(FrameClock::Timer::Blink); }
  uint64_t paints() const { return paints_; }
  const CursorGlide& cursor_glide() const { return glide_; }
  // The clock of frames, the blink, the gliding cursor and noted keys; tests install a
  // `ManualClock` and step it. Timers started on the previous clock are dropped.
  void set_frame_clock(std::unique_ptr<FrameClock> clock);
  // The grid's rectangle in this widget's coordinates.
  QRectF grid_bounds() const;
  // Where the input method puts its candidate window.
  QRect cursor_cell_rect() const;
  // Qt asks before matching application shortcuts; the terminal claims the keys a shell
  // needs and leaves chorded keys to the program's own bindings.
  static bool claims_shortcut(int key, Qt::KeyboardModifiers mods);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // What the screen shows as of the last flush: the next flush asks Qt to repaint only the
  // rows that differ from it, and nothing when none does.
  struct Shown {
    // What changes every row at once.
    struct Whole {
      int width = 0, height = 0;
      qreal pixel_ratio = 0;
      bool alone = false;
      Metrics metrics;
      theme::Color fill, background, selection, cursor, match, current_match;
      vt::Rgb foreground, background_rgb;
      TerminalOptions options;
      bool operator==(const Whole&) const = default;
    };
    struct Cursor {
      bool in_view = false, visible = false, focused = false, blink_on = true;
      uint16_t x = 0, y = 0;
      vt::CursorShape style = vt::CursorShape::Block;
      std::optional<std::pair<float, float>> glide;
      std::optional<std::string> preedit;
      bool operator==(const Cursor&) const = default;
    };
    bool valid = false;
    Whole whole;
    Cursor cursor;
    std::vector<uint64_t> versions;
    std::vector<std::vector<vt::Cell>> rows;
    std::vector<vt::MatchSpan> spans;
    // Rows a paint drew from a newer state than this one (Qt's own paints, or output that came
    // between the flush and its paint), and those of a cursor it drew elsewhere: the next
    // flush repaints them too, so what it drew there cannot stay behind.
    std::vector<char> unsure;
  };
  static Shown::Cursor cursor_key(const vt::Frame& f, const Paint& p);
  Shown::Whole whole_key(const Paint& p) const;
  // Everything a paint needs but the frame's rows, which it reads from the terminal in place.
  Paint paint_state();
  // Asks Qt to repaint what changed since the last flush (see `Shown`).
  void flush();
  // The rows the cursor can touch, for a cursor as `Shown` keeps it.
  void mark_cursor_rows(const Shown::Cursor& c, std::vector<char>& rows) const;
  // The widget's band of rows [first, last], and `margin` pixels more on either side.
  QRect row_band(size_t first, size_t last, size_t rows, float margin) const;

  void install_reply_route();
  void start_pump(session::OutputReceiver output);
  void drain_output(uint64_t generation);
  // One chunk of output and what it reports; the batch it came in asks for the redraw.
  void apply_chunk(const session::Chunk& chunk);
  void request_redraw() override;
  // As request_redraw, but the paint waits at least `settle` for more of the same change.
  void schedule_redraw(GlideTime settle);
  void deliver(std::string_view bytes);
  // Typing changes the picture by itself only when it ends a selection, leaves the scrollback,
  // shows a blinking cursor again or takes the composed text away; otherwise the echo paints.
  // A paint for nothing would use up the frame, and the echo, a moment later, would wait for
  // the next one.
  enum class TypingShows : std::uint8_t { Nothing, Cursor, More };
  TypingShows typing_shows() const;
  // After a key, by what it showed before it was sent: a cursor hidden by the blink shows
  // again with the echo when the echo comes within a few milliseconds, in one paint.
  void typed(TypingShows shown);
  void refresh_find() override;
  std::uint16_t shown_rows() const override { return grid_.second; }
  std::size_t scrollback_rows() const override { return options_.scrollback; }
  void layout_grid();
  void update_metrics();
  // Whether the view paints over the layer under the panes or covers its rectangle alone.
  void follow_layer();
  const Metrics& metrics();
  // The state a frame shows, brought up to date where it changes rather than in paint: the
  // blink follows the cursor and the focus; the gliding cursor moves on to the current time.
  void sync_cursor();
  void on_timer(FrameClock::Timer timer);
  void keep_blinking();
  void stop_blinking();
  bool handle_key(QKeyEvent* e);
  void report(vt::MouseAction action, vt::MouseButton button, Qt::KeyboardModifiers mods,
              QPointF pos);
  void wheel(QWheelEvent* e);
  void scroll_lines(long n);
  std::pair<uint16_t, uint16_t> cell_at(QPointF p) const;
  GlideTime clock() const { return clock_->now(); }
  void set_clipboard(const std::string& text, bool primary);

  content::Emitter<TerminalEvent> events_;
  CursorGlide glide_;
  FindBar* find_ = nullptr;
  vt::Terminal terminal_;
  std::optional<std::string> marked_text_;
  std::optional<std::string> cwd_;
  vt::MouseEncoder mouse_encoder_;
  vt::KeyEncoder key_encoder_;
  TerminalOptions options_;
  SessionPtr session_;
  const theme::TerminalScheme* scheme_;
  std::pair<float, float> cell_{7.8f, 18.0f};
  std::pair<uint16_t, uint16_t> grid_{80, 24};
  float zoom_ = 0;
  bool blink_on_ = true;
  std::optional<QPointF> selecting_;
  std::optional<vt::MouseButton> reported_button_;
  float scroll_rest_ = 0;
  std::pair<float, float> report_rest_{0, 0};
  float zoom_rest_ = 0;

  session::OutputReceiver output_;
  uint64_t generation_ = 0;
  std::unique_ptr<FrameClock> clock_;
  std::optional<GlideTime> last_paint_;
  // The frame timer runs to give a key's echo a moment to come, and output the moment the rest
  // of its burst takes; a key's echo paints at once.
  bool echo_wait_ = false;
  std::optional<GlideTime> typed_at_;  // when the last key was sent
  std::optional<Pos> glide_at_;
  uint64_t paints_ = 0;
  Shown shown_;
  // The runs of cells each flush found changed, kept to spare the allocation each frame.
  std::vector<std::pair<size_t, size_t>> changed_runs_;
  std::vector<size_t> changed_runs_of_;
  std::vector<char> changed_cells_;
  RowPictures pictures_;
  Shown::Whole pictures_whole_;  // what the kept pictures were drawn with
  std::optional<fonts::TermFont> font_;
  config::settings::TerminalFont font_settings_;
  std::optional<Metrics> metrics_;
  float metrics_size_ = 0;
};

}  // namespace tarnwick::terminal_view
