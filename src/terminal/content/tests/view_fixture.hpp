#pragma once
// A terminal view bound to a session that records what it is sent, fed through a real output
// channel and pumped by the Qt event loop.

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/paint.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/look.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::terminal_view::testing {

struct RecordingSession final : session::Session {
  std::string sent;
  std::vector<std::pair<uint16_t, uint16_t>> resizes;
  void send(std::span<const uint8_t> b) override { sent.append(b.begin(), b.end()); }
  void resize(uint16_t c, uint16_t r) override { resizes.emplace_back(c, r); }
};

inline bool await(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

struct Recorder final : Canvas {
  struct Quad {
    Rect r;
    theme::Color color;
    float border;
  };
  struct Run {
    std::string text;
    std::vector<PlacedGlyph> glyphs;
    theme::Color color;
    float size = 0;
  };
  std::vector<Quad> quads;
  std::vector<Run> runs;
  void quad(const Rect& r, theme::Color c, float border) override {
    quads.push_back({r, c, border});
  }
  void glyphs(std::string_view text, const std::vector<PlacedGlyph>& g, theme::Color c,
              float size) override {
    runs.push_back({std::string(text), g, c, size});
  }
};

struct ViewFixture {
  std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
  session::OutputSender out;
  std::unique_ptr<TerminalView> view;
  ManualClock* clock_ = nullptr;

  explicit ViewFixture(TerminalOptions options = {}, int w = 28 + 80 * 7.8 + 1,
                       int h = 20 + 24 * 18) {
    auto [tx, rx] = session::output_channel();
    out = std::move(tx);
    view = std::make_unique<TerminalView>(session, std::move(rx), theme::TARNWICK_DARK, options);
    view->resize(w, h);
    view->show();
    view->setFocus();
    QApplication::processEvents();
  }
  // From here on the view's time moves only when the test steps it.
  ManualClock& manual_clock(GlideTime start = GlideTime(0)) {
    auto clock = std::make_unique<ManualClock>(start);
    clock_ = clock.get();
    view->set_frame_clock(std::move(clock));
    return *clock_;
  }
  // Moves the manual clock on and lets the view handle what fell due.
  void step(GlideTime by) {
    clock_->step(by);
    settle();
  }
  // Sends output and waits until the view has applied it.
  void feed(std::string_view bytes) {
    out.send(bytes);
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  std::string row_text(size_t r) {
    std::string s;
    const auto& f = view->terminal().frame();
    if (r >= f.rows.size()) return s;
    for (auto& c : f.rows[r]) s += c.text.empty() ? " " : c.text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  bool screen_has(const std::string& needle) {
    const auto& f = view->terminal().frame();
    for (size_t r = 0; r < f.rows.size(); ++r)
      if (row_text(r).find(needle) != std::string::npos) return true;
    return false;
  }
};

}  // namespace tarnwick::terminal_view::testing
