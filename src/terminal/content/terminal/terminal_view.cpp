#include "terminal/content/terminal/terminal_view.hpp"

#include "session/session.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "base/log.hpp"
#include "terminal/content/terminal/find_bar.hpp"
#include "terminal/content/terminal/qt_canvas.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "vt/scheme_colors.hpp"

namespace tarnwick::terminal_view {

namespace {

constexpr uint64_t kClipboardLimit = 1048576;
constexpr GlideTime kBlink = std::chrono::milliseconds(530);
constexpr GlideTime kFrame = std::chrono::milliseconds(16);
// Times are seconds in a double: a timer set to end a frame can wake a hair before its end, and
// waiting for that hair again could go on for ever.
constexpr GlideTime kHair = std::chrono::microseconds(1);
// How long a key's own change of the picture waits for the key's echo to paint with it.
constexpr GlideTime kEchoWait = std::chrono::milliseconds(5);
// Output that is no echo of a key waits this long before it paints: a program writes a screen
// in pieces (a terminal hands it over a few KiB per read, top's screen in two or three) that come
// well within it, and the screen then paints once instead of once per piece.
constexpr GlideTime kBurstWait = std::chrono::milliseconds(2);
// Output this soon after a key is taken for its echo, which paints at once; a remote echo comes
// a round trip later.
constexpr GlideTime kEchoWindow = std::chrono::milliseconds(500);

template <class T>
T must(base::Result<T, vt::Error> r, const char* what) {
  if (!r) {
    // The view cannot exist without these; this is a crash of the program.
    log::error("{}: {}", what, r.error().debug());
    std::abort();
  }
  return std::move(*r);
}

uint32_t pixel(float v) {
  float r = std::round(v);
  if (!(r > 0)) return r < 0 ? 0 : 1;
  if (r > float(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return std::max<uint32_t>(static_cast<uint32_t>(r), 1);
}

vt::Rgb rgb_of(theme::Color c) { return vt::Rgb{c.r(), c.g(), c.b()}; }

// The session's output reaches the UI thread through this: one wake per batch of chunks.
class PumpWaker final : public base::Waker {
 public:
  PumpWaker(QPointer<TerminalView> view, uint64_t generation,
            std::function<void(TerminalView*, uint64_t)> drain)
      : view_(std::move(view)), generation_(generation), drain_(std::move(drain)) {}
  void wake() override {
    ui::post_to_ui([view = view_, g = generation_, drain = drain_] {
      if (view) drain(view.data(), g);
    });
  }

 private:
  QPointer<TerminalView> view_;
  uint64_t generation_;
  std::function<void(TerminalView*, uint64_t)> drain_;
};

}  // namespace

TerminalView::TerminalView(SessionPtr session, session::OutputReceiver output,
                           const theme::TerminalScheme& scheme, TerminalOptions options,
                           QWidget* parent)
    : QWidget(parent),
      terminal_(must(vt::Terminal::create(80, 24, options.scrollback), "create terminal")),
      mouse_encoder_(must(vt::MouseEncoder::create(), "create mouse encoder")),
      key_encoder_(must(vt::KeyEncoder::create(), "create key encoder")),
      options_(options),
      session_(std::move(session)),
      scheme_(&scheme) {
  (void)terminal_.set_colors(vt::colors_for(scheme));
  (void)terminal_.set_default_cursor(options_.cursor_style, options_.cursor_blink);
  (void)terminal_.set_clipboard_writes(options_.remote_copy == config::settings::RemoteCopy::Allow,
                                       kClipboardLimit);
  install_reply_route();
  set_frame_clock(std::make_unique<WallClock>());

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  follow_layer();
  setMouseTracking(true);
  setCursor(Qt::IBeamCursor);

  start_pump(std::move(output));
  sync_cursor();
}

void TerminalView::set_frame_clock(std::unique_ptr<FrameClock> clock) {
  using T = FrameClock::Timer;
  auto was = [this](T t) { return clock_ && clock_->active(t); };
  const bool frame = was(T::Frame), blink = was(T::Blink), glide = was(T::Glide);
  clock_ = std::move(clock);
  clock_->fire = [this](T t) { on_timer(t); };
  last_paint_.reset();
  typed_at_.reset();
  echo_wait_ = false;
  // What the old clock still had to do happens on the new one.
  if (frame) flush();
  if (blink) clock_->start(T::Blink, kBlink);
  if (glide) clock_->start(T::Glide, kFrame);
}

void TerminalView::on_timer(FrameClock::Timer timer) {
  switch (timer) {
    case FrameClock::Timer::Frame:
      echo_wait_ = false;
      flush();
      break;
    case FrameClock::Timer::Blink:
      blink_on_ = !blink_on_;
      clock_->start(FrameClock::Timer::Blink, kBlink);
      request_redraw();
      break;
    case FrameClock::Timer::Glide:
      sync_cursor();
      flush();
      break;
  }
}

TerminalView::~TerminalView() {
  // Anchors must go before the terminal they point into.
  glide_.anchor.reset();
}

void TerminalView::install_reply_route() {
  std::shared_ptr<session::Session> s = session_;
  terminal_.effects().reply = [s](std::string_view bytes) {
    s->send({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  };
}

void TerminalView::attach(SessionPtr session, session::OutputReceiver output) {
  session_ = std::move(session);
  install_reply_route();
  session_->resize(grid_.first, grid_.second);
  start_pump(std::move(output));
  request_redraw();
}

void TerminalView::start_pump(session::OutputReceiver output) {
  // A new generation: a drain already posted for the previous stream finds it stale, and
  // dropping the previous receiver closes that stream, so two sessions never mix.
  ++generation_;
  output_ = std::move(output);
  output_.set_waker(
      std::make_shared<PumpWaker>(QPointer<TerminalView>(this), generation_,
                                  [](TerminalView* v, uint64_t g) { v->drain_output(g); }));
}

void TerminalView::drain_output(uint64_t generation) {
  if (generation != generation_) return;
  auto chunks = output_.drain();
  if (chunks.empty()) return;
  for (const auto& chunk : chunks) {
    if (generation != generation_) return;  // a handler re-attached meanwhile
    apply_chunk(chunk);
  }
  // Once for the whole batch: nothing is painted between its chunks, and bringing the cursor's
  // state up to date reads every changed row of the screen, which under a flood cost as much
  // as the output itself when it followed each chunk.
  const bool echo = echo_wait_ || (typed_at_ && clock_->now() - *typed_at_ < kEchoWindow);
  schedule_redraw(echo ? GlideTime(0) : kBurstWait);
}

void TerminalView::apply_chunk(const session::Chunk& chunk) {
  terminal_.write({reinterpret_cast<const char*>(chunk.data()), chunk.size()});
  terminal_.scroll_to_bottom();
  stop_blinking();
  if (find_) {
    bool jump = find_->jump_pending;
    auto state = terminal_.search_update();
    if (jump && state.total >= 1) {
      state = terminal_.search_step(true);
      if (find_) find_->jump_pending = false;
    }
    set_find_status(state);
  }
  for (auto& w : terminal_.take_clipboard_writes())
    events_.send(TerminalEvent{TerminalEvent::ClipboardWrite{std::move(w)}});
  if (auto pwd = terminal_.take_pwd()) {
    auto path = vt::Terminal::pwd_path(*pwd);
    if (path) {
      if (!cwd_ || *cwd_ != *path) {
        cwd_ = path;
        events_.send(TerminalEvent{TerminalEvent::CwdChanged{path}});
      }
    } else if (cwd_) {
      cwd_.reset();
      events_.send(TerminalEvent{TerminalEvent::CwdChanged{std::nullopt}});
    }
  }
}

void TerminalView::request_redraw() { schedule_redraw(GlideTime(0)); }

void TerminalView::schedule_redraw(GlideTime settle) {
  // Every change of what the view shows comes through here, so the cursor's state follows it
  // here rather than in paint.
  sync_cursor();
  if (std::exchange(echo_wait_, false)) clock_->stop(FrameClock::Timer::Frame);
  // Qt merges update() calls, but a flood of output would still paint as fast as the event
  // loop turns; one paint per 16 ms is all a screen shows.
  if (clock_->active(FrameClock::Timer::Frame)) return;
  const GlideTime since = last_paint_ ? clock_->now() - *last_paint_ : kFrame;
  const GlideTime wait = std::max(settle, kFrame - since);
  if (wait <= GlideTime(0))
    flush();
  else
    clock_->start(FrameClock::Timer::Frame, wait);
}

void TerminalView::typed(TypingShows shown) {
  typed_at_ = clock_->now();
  switch (shown) {
    case TypingShows::Nothing: sync_cursor(); return;
    case TypingShows::More: request_redraw(); return;
    case TypingShows::Cursor: break;
  }
  sync_cursor();
  const bool quiet = !last_paint_ || clock_->now() - *last_paint_ >= kFrame;
  if (clock_->active(FrameClock::Timer::Frame) || !quiet) {
    request_redraw();
    return;
  }
  // Whatever comes first paints: the echo, other output or any other change, or this timer.
  clock_->start(FrameClock::Timer::Frame, kEchoWait);
  echo_wait_ = true;
}

void TerminalView::set_grid(uint16_t columns, uint16_t rows) {
  if (columns == 0 || rows == 0 || (columns == grid_.first && rows == grid_.second)) return;
  grid_ = {columns, rows};
  (void)terminal_.resize(columns, rows, pixel(cell_.first), pixel(cell_.second));
  session_->resize(columns, rows);
  events_.send(TerminalEvent{TerminalEvent::Resized{}});
  request_redraw();
}

void TerminalView::look_changed() {
  // A new font, size or line height changes the cells, and with them how many fit.
  update_metrics();
  follow_layer();
  request_redraw();
}

void TerminalView::follow_layer() {
  // Over the layer under the panes the fill is the scrim, blended over that layer, so Qt must
  // draw the layer first on every update. Without one the view covers its whole rectangle and
  // its fill (opaque, or the window's own translucency) is laid down as it is.
  setAttribute(Qt::WA_OpaquePaintEvent, !ui::look::layer_under_panes(ui::look::current()));
}

void TerminalView::set_options(const TerminalOptions& o) {
  if (o == options_) return;
  if (o.cursor_style != options_.cursor_style || o.cursor_blink != options_.cursor_blink)
    (void)terminal_.set_default_cursor(o.cursor_style, o.cursor_blink);
  if (o.scrollback != options_.scrollback) (void)terminal_.set_scrollback_lines(o.scrollback);
  if (o.remote_copy != options_.remote_copy)
    (void)terminal_.set_clipboard_writes(o.remote_copy == config::settings::RemoteCopy::Allow,
                                         kClipboardLimit);
  options_ = o;
  request_redraw();
}

void TerminalView::set_scheme(const theme::TerminalScheme& scheme) {
  scheme_ = &scheme;
  (void)terminal_.set_colors(vt::colors_for(scheme));
  request_redraw();
}

void TerminalView::stop_blinking() {
  blink_on_ = true;
  clock_->stop(FrameClock::Timer::Blink);
}

void TerminalView::keep_blinking() {
  if (!clock_->active(FrameClock::Timer::Blink)) clock_->start(FrameClock::Timer::Blink, kBlink);
}

const Metrics& TerminalView::metrics() {
  const auto& look = ui::look::current();
  float size = std::clamp(look.font.size + zoom_, 6.0f, 48.0f);
  if (!metrics_ || !font_ || font_settings_ != look.font || metrics_size_ != size) {
    auto& ts = fonts::TextSystem::shared();
    font_ =
        fonts::TermFont(look.font, [&ts](std::string_view f) { return fonts::installed(ts, f); });
    font_settings_ = look.font;
    metrics_size_ = size;
    metrics_ = Metrics::measure(*font_, ts, size);
  }
  return *metrics_;
}

void TerminalView::update_metrics() {
  const auto& m = metrics();
  if (m.cell_width != cell_.first || m.cell_height != cell_.second) {
    cell_ = {m.cell_width, m.cell_height};
    (void)terminal_.resize(grid_.first, grid_.second, pixel(cell_.first), pixel(cell_.second));
    // A new line height or letter spacing alone changes how many cells fit; the grid follows
    // now, not only at the next resize of the widget.
    layout_grid();
  }
}

void TerminalView::layout_grid() {
  auto fit = [](float space, float cell) {
    double n = std::floor(space / cell);
    return static_cast<uint16_t>(std::clamp(n, 1.0, 65535.0));
  };
  uint16_t cols = fit(width() - 2 * kPadX, cell_.first);
  uint16_t rows = fit(height() - 2 * kPadY, cell_.second);
  set_grid(cols, rows);
}

QRectF TerminalView::grid_bounds() const { return QRectF(rect()); }

void TerminalView::resizeEvent(QResizeEvent*) {
  update_metrics();
  layout_grid();
  if (find_) find_->place();
}

Paint TerminalView::build_paint() {
  Paint p = paint_state();
  p.frame.rows = terminal_.frame().rows;
  p.frame.versions = terminal_.frame().versions;
  return p;
}

Paint TerminalView::paint_state() {
  const auto& look = ui::look::current();
  bool focused = hasFocus();
  const vt::Frame& frame = terminal_.frame();

  Paint p;
  // All of the frame but its rows, which the painter reads where they are.
  p.frame.cols = frame.cols;
  p.frame.cursor_color = frame.cursor_color;
  static_cast<vt::FrameCursor&>(p.frame) = frame;
  p.frame.colors_changed = frame.colors_changed;
  p.frame.foreground = frame.foreground;
  p.frame.background = frame.background;
  p.frame.last_version = frame.last_version;
  const auto& s = *scheme_;
  if (!options_.program_colors) {
    p.frame.foreground = rgb_of(s.foreground);
    p.frame.background = rgb_of(s.background);
  }
  p.cursor_color =
      options_.program_colors && frame.cursor_color ? opaque(*frame.cursor_color) : s.cursor;
  float fill_alpha = look.opacity;
  if (ui::look::layer_under_panes(look)) fill_alpha = look.background.scrim / 100.0f;
  p.background = opaque(p.frame.background);
  p.fill = theme::Color::with_alpha(p.background, std::clamp(fill_alpha, 0.0f, 1.0f));
  p.selection = s.selection;
  p.match_color = theme::Color::with_alpha(s.ansi[3], 0.35f);
  p.current_match_color = theme::Color::with_alpha(s.ansi[11], 0.7f);
  if (find_) p.spans = terminal_.search_spans();
  p.preedit = marked_text_;
  p.metrics = metrics();
  p.focused = focused;
  p.blink_on = blink_on_;

  // A slide under way is drawn where it has got to by now; the glide timer moves its state on.
  if (glide_at_) {
    const auto& g = glide_.glide;
    const Pos at = g.animating ? g.at(clock()).value_or(*glide_at_) : *glide_at_;
    p.glide = {{at.col, at.row}};
  }
  return p;
}

void TerminalView::mark_cursor_rows(const Shown::Cursor& c, std::vector<char>& rows) const {
  if (!c.in_view || rows.empty()) return;
  auto mark = [&rows](float y) {
    const float r = std::clamp(y, 0.0f, float(rows.size() - 1));
    rows[size_t(std::floor(r))] = 1;
    rows[size_t(std::ceil(r))] = 1;
  };
  // A gliding cursor may stand between two rows. A preedit sits on the cursor's row, but its
  // glyphs, of any face, may reach into the rows beside it.
  mark(c.y);
  if (c.glide) mark(c.glide->second);
  if (c.preedit && !c.preedit->empty()) {
    mark(c.y - 1.0f);
    mark(c.y + 1.0f);
  }
}

QRect TerminalView::row_band(size_t first, size_t last, size_t rows, float margin) const {
  const float ch = cell_.second;
  // The first and last rows take the padding beside them too.
  float top = first == 0 ? 0 : kPadY + first * ch - margin;
  float bottom = last + 1 >= rows ? float(height()) : kPadY + (last + 1) * ch + margin;
  const int y0 = std::max(0, int(std::floor(top)));
  const int y1 = std::min(height(), int(std::ceil(bottom)));
  return QRect(0, y0, width(), std::max(0, y1 - y0));
}

namespace {

// Whether a row's glyphs may reach past its own band: the font's ASCII stays inside its cells
// when its ascent and descent fit, but a fallback face, an emoji or a stacked mark may not.
bool may_overflow(const std::vector<vt::Cell>& row, const Metrics& m) {
  if (m.ink_overflow > 0) return true;
  for (const auto& c : row)
    for (char b : c.text)
      if (static_cast<unsigned char>(b) >= 0x80) return true;
  return false;
}

}  // namespace

TerminalView::Shown::Cursor TerminalView::cursor_key(const vt::Frame& f, const Paint& p) {
  // A cursor that is not drawn is the same wherever it stands.
  const bool preedit = p.preedit && !p.preedit->empty();
  if (!f.cursor_in_view || (!preedit && (!f.cursor_visible || (p.focused && !p.blink_on))))
    return {};
  return {f.cursor_in_view, f.cursor_visible, p.focused, p.blink_on, f.cursor_x,
          f.cursor_y,       f.cursor_style,   p.glide,   p.preedit};
}

TerminalView::Shown::Whole TerminalView::whole_key(const Paint& p) const {
  return {width(),
          height(),
          devicePixelRatioF(),
          testAttribute(Qt::WA_OpaquePaintEvent),
          p.metrics,
          p.fill,
          p.background,
          p.selection,
          p.cursor_color,
          p.match_color,
          p.current_match_color,
          p.frame.foreground,
          p.frame.background,
          options_};
}

void TerminalView::flush() {
  // Whatever asked, no paint follows the last one within a frame. A timer set from an earlier
  // paint finds one here that came since: Qt made it by itself, or made late the one the flush
  // before had asked for, while more output came and set the timer.
  if (const GlideTime since = last_paint_ ? clock_->now() - *last_paint_ : kFrame;
      since < kFrame - kHair) {
    clock_->start(FrameClock::Timer::Frame, kFrame - since);
    return;
  }
  const vt::Frame& f = terminal_.frame();
  Paint p = paint_state();
  const Shown::Whole whole = whole_key(p);
  Shown::Cursor cursor = cursor_key(f, p);
  const size_t n = f.rows.size();
  Shown& s = shown_;
  if (!s.valid || !(whole == s.whole) || s.rows.size() != n || s.versions.size() != n) {
    s.valid = true;
    s.whole = whole;
    s.cursor = cursor;
    s.rows = f.rows;
    s.versions = f.versions;
    s.spans = p.spans;
    s.unsure.assign(n, 0);
    update();
    return;
  }
  std::vector<char> dirty(n, 0);
  s.unsure.resize(n, 0);
  std::swap(dirty, s.unsure);
  // Rows whose ink, before or after the change, may reach into the rows beside them.
  std::vector<char> spill(n, 0);
  // Rows where only some runs of cells changed, and those runs; the rest of such a row is left
  // as it is. A program that rewrites whole rows (top, a status line) often changes a few
  // numbers far apart on each: only those are repainted.
  std::vector<char> partial(n, 0);
  std::vector<std::pair<size_t, size_t>>& runs = changed_runs_;
  std::vector<size_t>& runs_of = changed_runs_of_;
  runs.clear();
  runs_of.assign(n + 1, 0);
  // A change of a few cells repaints them and some cells on either side: a ligature or a
  // contextual form around them may change with them, and a glyph may overhang its cell. With
  // nothing joined, a changed cell moves at most the glyph before it (a kerning pair) and ink
  // reaches less than a cell past its own.
  const size_t kReach = joins_cells(p.metrics) ? 4 : 2;
  constexpr size_t kRunsPerRow = 4;
  for (size_t r = 0; r < n; ++r) {
    runs_of[r] = runs.size();
    if (f.versions[r] == s.versions[r]) continue;
    s.versions[r] = f.versions[r];
    auto& was = s.rows[r];
    const auto& now = f.rows[r];
    const bool same_size = was.size() == now.size();
    // A program often writes a row again as it was; that changes nothing on the screen.
    size_t a = 0;
    if (same_size)
      while (a < now.size() && was[a] == now[a]) ++a;
    if (same_size && a == now.size()) continue;
    spill[r] = may_overflow(was, p.metrics) || may_overflow(now, p.metrics);
    if (!dirty[r] && !spill[r] && same_size) {
      partial[r] = 1;
      // Which cells changed, each compared once.
      std::vector<char>& differs = changed_cells_;
      differs.assign(now.size(), 0);
      for (size_t x = a; x < now.size(); ++x) differs[x] = !(was[x] == now[x]);
      // Runs of changed cells; two that the repainted cells around them would join are one.
      for (size_t x = a; x < now.size();) {
        size_t b = x;
        for (size_t k = x + 1; k < now.size() && k <= b + 2 * kReach + 1; ++k)
          if (differs[k]) b = k;
        runs.push_back({x, b});
        x = b + 1;
        while (x < now.size() && !differs[x]) ++x;
      }
      // A row changed all over is one band: each rectangle costs the window system a request
      // and the painter a clip of its own.
      if (runs.size() - runs_of[r] > kRunsPerRow) {
        const size_t last = runs.back().second;
        runs.resize(runs_of[r] + 1);
        runs.back().second = last;
      }
      for (size_t x = a; x < now.size(); ++x) was[x] = now[x];
    } else {
      was = now;
    }
    dirty[r] = 1;
  }
  runs_of[n] = runs.size();
  std::vector<char> whole_rows(n, 0);
  if (p.spans != s.spans) {
    for (const auto* list : {&s.spans, &p.spans})
      for (const auto& span : *list)
        if (span.row < n) whole_rows[span.row] = 1;
    s.spans = std::move(p.spans);
  }
  if (!(cursor == s.cursor)) {
    mark_cursor_rows(s.cursor, whole_rows);
    mark_cursor_rows(cursor, whole_rows);
    s.cursor = std::move(cursor);
  }
  for (size_t r = 0; r < n; ++r)
    if (whole_rows[r]) {
      dirty[r] = 1;
      partial[r] = 0;
    }
  QRegion region;
  const float cw = p.metrics.cell_width;
  for (size_t r = 0; r < n; ++r) {
    if (!dirty[r] || !partial[r]) continue;
    const QRect band = row_band(r, r, n, 0);
    const size_t cols = f.rows[r].size();
    for (size_t k = runs_of[r]; k < runs_of[r + 1]; ++k) {
      const auto [a, b] = runs[k];
      const int x0 = a <= kReach ? 0 : int(std::floor(kPadX + (a - kReach) * cw));
      const int x1 =
          b + kReach + 1 >= cols ? width() : int(std::ceil(kPadX + (b + kReach + 1) * cw));
      region += QRect(x0, band.top(), std::max(0, x1 - x0), band.height());
    }
  }
  for (size_t r = 0; r < n;) {
    if (!dirty[r] || partial[r]) {
      ++r;
      continue;
    }
    size_t e = r;
    bool spills = spill[r];
    while (e + 1 < n && dirty[e + 1] && !partial[e + 1]) spills |= spill[++e];
    // What spills may reach as far as the rows beside it (stacked marks go that high).
    region += row_band(r, e, n, spills ? p.metrics.cell_height : 0);
    r = e + 1;
  }
  if (!region.isEmpty()) update(region);
}

void TerminalView::sync_cursor() {
  // Only the cursor: this follows every batch of output, and reading the rows each time cost
  // more than the output itself under a flood (a paint reads them).
  const vt::FrameCursor frame = terminal_.cursor();
  if (frame.cursor_visible && frame.cursor_blinking && hasFocus())
    keep_blinking();
  else
    stop_blinking();

  // The gliding cursor.
  std::optional<std::pair<uint16_t, uint16_t>> cursor;
  if (frame.cursor_in_view && frame.cursor_visible) cursor = {{frame.cursor_x, frame.cursor_y}};
  GlideGeometry geo{grid_.first, grid_.second, cell_.first, cell_.second, terminal_.alt_screen()};
  // Qt has no reduced-motion setting; start-up reads the desktop's wish into the UI kit.
  const bool reduce = ui::motion::reduce_motion();
  bool smooth = options_.smooth_cursor && !terminal_.scrolled_back() && !marked_text_ && !reduce;
  auto& g = glide_.glide;
  bool moved = false;
  if (glide_.anchor) {
    auto at = terminal_.anchor_at(*glide_.anchor);
    if (!at || *at != glide_.cell) {
      g.snap_once = true;
      moved = true;
    }
  }
  auto placed = g.place(cursor, geo, smooth, clock());
  if (smooth && g.shown) {
    auto clamp16 = [](float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f)); };
    std::pair<uint16_t, uint16_t> target{clamp16(g.to.col), clamp16(g.to.row)};
    if (moved || !glide_.anchor || glide_.cell != target) {
      glide_.anchor.reset();
      glide_.anchor = terminal_.anchor(target.first, target.second);
      glide_.cell = target;
    }
  } else {
    glide_.anchor.reset();
  }
  if (smooth && !g.hidden_since && (g.animating || g.pending_since))
    clock_->start(FrameClock::Timer::Glide, kFrame);
  glide_at_ = placed;
}

void TerminalView::paintEvent(QPaintEvent* e) {
  last_paint_ = clock_->now();
  ++paints_;
  const vt::Frame& f = terminal_.frame();
  Paint p = paint_state();
  // The cursor where the last flush saw it: the rows repainted now are those it asked for.
  if (shown_.valid) p.glide = shown_.cursor.glide;
  QPainter painter(this);
  // Alone, the fill replaces what the window holds, its alpha included, so a translucent window
  // shows the desktop and not what was painted there before; over the layer it blends.
  const bool alone = testAttribute(Qt::WA_OpaquePaintEvent);
  if (alone) painter.setCompositionMode(QPainter::CompositionMode_Source);
  QtCanvas canvas(painter, fonts::TextSystem::shared());
  // Qt clips the painter to the region asked for; the rows it touches are drawn, and those
  // beside them whose glyphs may reach into it.
  const size_t n = f.rows.size();
  std::vector<char> which(n, 0);
  // Each row's band of x the region holds there: a row changed in a few cells is drawn only
  // where it can reach into them.
  std::vector<paint::Across> across(n, {float(width()), 0});
  // Whether each row's glyphs may reach past its band, read once per row.
  std::vector<signed char> overflows(n, -1);
  auto overflow = [&](size_t k) {
    if (overflows[k] < 0) overflows[k] = may_overflow(f.rows[k], p.metrics);
    return overflows[k] == 1;
  };
  auto take = [&](size_t k, const QRect& r) {
    if (!which[k]) across[k].reach = glyph_reach(p.metrics, !overflow(k));
    which[k] = 1;
    across[k].left = std::min(across[k].left, float(r.left()));
    across[k].right = std::max(across[k].right, float(r.right() + 1));
  };
  const float ch = p.metrics.cell_height;
  for (const QRect& r : e->region()) {
    canvas.quad({float(r.x()), float(r.y()), float(r.width()), float(r.height())}, p.fill);
    if (n == 0 || ch <= 0) continue;
    const float top = (r.top() - kPadY) / ch, bottom = (r.bottom() + 1 - kPadY) / ch;
    const long first = std::clamp(long(std::floor(top)), 0L, long(n) - 1);
    const long last = std::clamp(long(std::ceil(bottom)) - 1, 0L, long(n) - 1);
    for (long k = first; k <= last; ++k) take(size_t(k), r);
    for (long k : {first - 1, last + 1})
      if (k >= 0 && k < long(n) && overflow(size_t(k))) take(size_t(k), r);
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (auto whole = whole_key(p); !(whole == pictures_whole_)) {
    pictures_.clear();
    pictures_whole_ = std::move(whole);
  }
  paint_rows({0, 0, float(width()), float(height())}, p, f.rows, f.versions, which, &across, canvas,
             fonts::TextSystem::shared(), &pictures_);

  if (!shown_.valid || shown_.versions.size() != n) return;  // the next flush repaints all
  auto& unsure = shown_.unsure;
  unsure.resize(n, 0);
  for (size_t r = 0; r < n; ++r)
    if (which[r] && f.versions[r] != shown_.versions[r] && f.rows[r] != shown_.rows[r])
      unsure[r] = 1;
  if (p.spans != shown_.spans) {
    for (const auto& span : p.spans)
      if (span.row < n) unsure[span.row] = 1;
  }
  if (auto drawn = cursor_key(f, p); !(drawn == shown_.cursor)) mark_cursor_rows(drawn, unsure);
  // Nothing may ask for the flush that repaints them.
  if (std::find(unsure.begin(), unsure.end(), 1) != unsure.end() &&
      !clock_->active(FrameClock::Timer::Frame))
    clock_->start(FrameClock::Timer::Frame, kFrame);
}

void TerminalView::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  request_redraw();
}

void TerminalView::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  request_redraw();
}

void TerminalView::zoom_by(float pixels) {
  float base = ui::look::current().font.size;
  float size = std::clamp(base + zoom_ + pixels, 6.0f, 48.0f);
  zoom_ = size - base;
  update_metrics();
  layout_grid();
  request_redraw();
}

void TerminalView::zoom_reset() {
  zoom_ = 0;
  update_metrics();
  layout_grid();
  request_redraw();
}

}  // namespace tarnwick::terminal_view
