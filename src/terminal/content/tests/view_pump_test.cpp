// The output pump, session binding, grid size and what the view reports to its tab; and the
// painted result read back from grab().

#include <gtest/gtest.h>

#include <QImage>

#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::RecordingSession;
using testing::ViewFixture;

TEST(ViewPump, ChunksApplyInOrderAndPaintOncePerFrame) {
  ViewFixture f;
  testing::await([&] { return f.view->paints() > 0; });
  uint64_t before = f.view->paints();
  for (int i = 0; i < 200; ++i) f.out.send("line " + std::to_string(i) + "\r\n");
  f.settle();
  EXPECT_TRUE(f.screen_has("line 199"));
  EXPECT_TRUE(f.screen_has("line 180"));
  EXPECT_LE(f.view->paints() - before, 2u) << "many chunks, one repaint";
}

// Output that keeps coming, each piece on its own wake-up, is painted once per frame: the first
// piece after a quiet moment a moment later, with what came meanwhile, the ones after it when
// the next frame is due.
TEST(ViewPump, SteadyOutputPaintsOncePerFrame) {
  TerminalOptions o;
  o.cursor_blink = false;  // its paints would come at times of their own
  ViewFixture f(o);
  f.manual_clock(GlideTime(10));
  f.feed("start");
  f.step(std::chrono::milliseconds(20));  // its paint
  f.step(std::chrono::seconds(1));
  const uint64_t before = f.view->paints();
  constexpr int kPieces = 320;  // one a millisecond: 20 frame intervals
  for (int i = 0; i < kPieces; ++i) {
    f.feed("piece " + std::to_string(i) + "\r\n");
    f.step(std::chrono::milliseconds(1));
    if (i == 0) {
      EXPECT_EQ(f.view->paints(), before) << "the first piece waits for more of its burst";
    } else if (i == 2) {
      EXPECT_EQ(f.view->paints() - before, 1u) << "but not for a frame";
    }
  }
  f.step(std::chrono::milliseconds(16));  // the last frame
  const uint64_t painted = f.view->paints() - before;
  EXPECT_GE(painted, 20u) << "every frame shows the output so far";
  EXPECT_LE(painted, 21u) << "at most one paint a frame";
  EXPECT_TRUE(f.screen_has("piece " + std::to_string(kPieces - 1)));
}

// A program writes a screen in pieces that come a fraction of a millisecond apart (top's in two or
// three reads of a few KiB): the screen paints once, whole, not once for its first piece and
// again a frame later for the rest. A key's echo does not wait (ViewInput's cases).
TEST(ViewPump, AScreenWrittenInPiecesPaintsOnce) {
  TerminalOptions o;
  o.cursor_blink = false;
  ViewFixture f(o);
  f.manual_clock(GlideTime(10));
  f.feed("start");
  f.step(std::chrono::milliseconds(20));  // its paint
  f.step(std::chrono::seconds(1));
  const uint64_t before = f.view->paints();
  f.feed("\x1b[H\x1b[2Jtop of the screen\r\n");
  f.step(std::chrono::microseconds(300));
  f.feed("middle rows\r\n");
  f.step(std::chrono::microseconds(300));
  f.feed("last row");
  EXPECT_EQ(f.view->paints(), before) << "nothing yet: the rest may be on its way";
  f.step(std::chrono::milliseconds(2));
  EXPECT_EQ(f.view->paints() - before, 1u);
  f.step(std::chrono::milliseconds(100));
  EXPECT_EQ(f.view->paints() - before, 1u) << "the one paint showed all of it";
  EXPECT_TRUE(f.screen_has("last row"));
}

// The clock's time at every paint of a view, Qt's own included.
struct PaintTimes final : QObject {
  const ManualClock& clock;
  std::vector<GlideTime> at;
  explicit PaintTimes(const ManualClock& c) : clock(c) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) at.push_back(clock.now());
    return false;
  }
};

// Whatever starts it, a paint never follows the one before within a frame: not when Qt makes
// a paint asked for only after more output has come, not after a paint Qt makes by itself, and
// not for a step of the gliding cursor.
TEST(ViewPump, NoPaintFollowsTheLastWithinAFrame) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    bool smooth;
    std::function<void(ViewFixture&)> run;
  };
  const Case cases[] = {
      {"output between a flush and its paint", false,
       [](ViewFixture& f) {
         f.feed("a\r\n");                  // waits for the rest of its burst
         f.clock_->step(milliseconds(2));  // the flush: Qt is asked, has not painted yet
         f.out.send("b\r\n");              // and more output comes first
         QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
         f.settle();  // now the paint
       }},
      {"a paint Qt makes by itself", false,
       [](ViewFixture& f) {
         f.feed("a\r\n");
         f.view->repaint();  // as on an exposure, before the burst's wait is over
       }},
      {"the gliding cursor's step", true,
       [](ViewFixture& f) {
         f.feed("a");  // the cursor glides one cell on, its paint 2 ms later
         for (int i = 0; i < 40; ++i) f.step(milliseconds(1));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions o;
    o.cursor_blink = false;  // its paints would come at times of their own
    o.smooth_cursor = c.smooth;
    ViewFixture f(o);
    f.manual_clock(GlideTime(10));
    f.feed("start");
    f.step(milliseconds(20));
    f.step(std::chrono::seconds(1));
    PaintTimes paints(*f.clock_);
    f.view->installEventFilter(&paints);
    c.run(f);
    f.feed("end");
    const GlideTime fed = f.clock_->now();
    for (int i = 0; i < 200; ++i) f.step(milliseconds(1));
    f.view->removeEventFilter(&paints);
    ASSERT_GE(paints.at.size(), 2u);
    EXPECT_GE(paints.at.back(), fed) << "what came last is painted too";
    for (size_t i = 1; i < paints.at.size(); ++i) {
      // In whole microseconds: the clock counts seconds in a double.
      const auto gap =
          std::chrono::round<std::chrono::microseconds>(paints.at[i] - paints.at[i - 1]);
      EXPECT_GE(gap.count(), 16000) << "paint " << i << " of " << paints.at.size();
    }
    EXPECT_TRUE(f.screen_has("end"));
  }
}

TEST(ViewPump, ReattachDropsTheEarlierStream) {
  ViewFixture f;
  auto [old_tx, old_rx] = session::output_channel();
  f.view->attach(f.session, std::move(old_rx));
  old_tx.send("from-old-1 ");
  auto fresh = std::make_shared<RecordingSession>();
  auto [tx, rx] = session::output_channel();
  // The old stream's chunk is queued, and its wake-up posted, before the new attach.
  f.view->attach(fresh, std::move(rx));
  old_tx.send("from-old-2 ");
  tx.send("from-new");
  f.settle();
  EXPECT_TRUE(f.screen_has("from-new"));
  EXPECT_FALSE(f.screen_has("from-old"));
  ASSERT_FALSE(fresh->resizes.empty()) << "the new session learns the size at once";
  EXPECT_EQ(fresh->resizes.front(), f.view->grid());
  f.out.send("from-first");
  f.settle();
  EXPECT_FALSE(f.screen_has("from-first"));
}

TEST(ViewPump, RepliesGoToTheSessionAndScrollbackReturnsToBottom) {
  ViewFixture f;
  f.feed("\x1b[6n");
  EXPECT_EQ(f.session->sent, "\x1b[1;1R");
  std::string many;
  for (int i = 0; i < 100; ++i) many += "x\r\n";
  f.feed(many);
  f.view->terminal().scroll(-10);
  ASSERT_TRUE(f.view->terminal().scrolled_back());
  f.feed("more");
  EXPECT_FALSE(f.view->terminal().scrolled_back());
}

TEST(ViewPump, WorkingDirectoryAndClipboardEvents) {
  TerminalOptions o;
  o.remote_copy = config::settings::RemoteCopy::Allow;
  ViewFixture f(o);
  std::vector<std::optional<std::string>> cwds;
  std::vector<vt::ClipboardWrite> clips;
  auto sub = f.view->subscribe([&](const TerminalEvent& e) {
    if (auto* c = std::get_if<TerminalEvent::CwdChanged>(&e.value)) cwds.push_back(c->path);
    if (auto* c = std::get_if<TerminalEvent::ClipboardWrite>(&e.value)) clips.push_back(c->write);
  });
  f.feed("\x1b]7;file:///tmp/a\x07");
  f.feed("\x1b]7;file:///tmp/a\x07");
  f.feed("\x1b]7;relative\x07");
  f.feed("\x1b]7;relative\x07");
  EXPECT_EQ(cwds, (std::vector<std::optional<std::string>>{"/tmp/a", std::nullopt}));
  f.feed("\x1b]52;c;b25l\x07\x1b]52;c;dHdv\x07");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(std::get<vt::ClipboardText>(clips[0].value).text, "one");
  EXPECT_EQ(std::get<vt::ClipboardText>(clips[1].value).text, "two");
}

TEST(ViewGrid, SizeFollowsTheWidgetAndIgnoresNoChange) {
  ViewFixture f;
  int resized = 0;
  auto sub = f.view->subscribe([&](const TerminalEvent& e) {
    if (std::holds_alternative<TerminalEvent::Resized>(e.value)) ++resized;
  });
  f.session->resizes.clear();
  f.view->set_grid(0, 10);
  f.view->set_grid(f.view->grid().first, f.view->grid().second);
  EXPECT_EQ(resized, 0);
  EXPECT_TRUE(f.session->resizes.empty());
  f.view->resize(28 + 100 * 7.8 + 2, 20 + 30 * 18 + 3);
  f.settle();
  EXPECT_EQ(f.view->grid(), (std::pair<uint16_t, uint16_t>{100, 30}));
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(f.session->resizes.back(), (std::pair<uint16_t, uint16_t>{100, 30}));
  f.view->resize(10, 10);
  f.settle();
  EXPECT_EQ(f.view->grid(), (std::pair<uint16_t, uint16_t>{1, 1}));
}

TEST(ViewGrid, LineHeightAloneRefitsTheRows) {
  const ui::Look saved = ui::look::current();
  ViewFixture f;
  int resized = 0;
  auto sub = f.view->subscribe([&](const TerminalEvent& e) {
    if (std::holds_alternative<TerminalEvent::Resized>(e.value)) ++resized;
  });
  ASSERT_EQ(f.view->grid(), (std::pair<uint16_t, uint16_t>{80, 24}));
  struct Step {
    float line_height;
    float cell_height;
    uint16_t rows;
    int resized;
  };
  // 13 px × 1.5 = 19.5 → 20 px rows, 21 of them in 432 px; × 1.52 = 19.76 is 20 px again.
  for (const Step s : {Step{1.5f, 20, 21, 1}, Step{1.52f, 20, 21, 1}, Step{1.4f, 18, 24, 2}}) {
    SCOPED_TRACE(s.line_height);
    ui::Look look = saved;
    look.font.line_height = s.line_height;
    ui::look::install(look);
    f.view->look_changed();
    EXPECT_EQ(f.view->cell().second, s.cell_height);
    EXPECT_EQ(f.view->grid().second, s.rows);
    EXPECT_EQ(f.view->terminal().frame().rows.size(), s.rows);
    EXPECT_EQ(resized, s.resized) << "told only when the row count changed";
    EXPECT_EQ(f.session->resizes.back(), (std::pair<uint16_t, uint16_t>{80, s.rows}));
  }
  ui::look::install(saved);
}

TEST(ViewGrab, PaintedColoursComeFromTheCells) {
  TerminalOptions o;
  o.program_colors = false;
  ViewFixture f(o);
  f.feed("\x1b[?25l\x1b[41m    \x1b[0m\x1b]11;#00ff00\x07");
  QImage img = f.view->grab().toImage();
  auto [cw, ch] = f.view->cell();
  QColor red = img.pixelColor(int(14 + 1.5 * cw), int(10 + ch / 2));
  auto ansi_red = theme::TARNWICK_DARK.ansi[1];
  EXPECT_EQ(red.rgb() & 0xFFFFFF,
            (uint32_t(ansi_red.r()) << 16 | ansi_red.g() << 8 | ansi_red.b()));
  QColor bg = img.pixelColor(int(14 + 20 * cw), int(10 + 5 * ch));
  auto scheme_bg = theme::TARNWICK_DARK.background;
  EXPECT_EQ(bg.rgb() & 0xFFFFFF,
            (uint32_t(scheme_bg.r()) << 16 | scheme_bg.g() << 8 | scheme_bg.b()))
      << "with program colours off the program's background is not drawn";
}

}  // namespace
}  // namespace tarnwick::terminal_view
