// The frame-statistics panel: the figures it shows for a set of frames, and that it is drawn in
// the top-right corner of every main window while it is switched on.

#include "terminal/diag/frame_stats.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "config/settings.hpp"
#include "terminal/diag/init.hpp"
#include "testing/death_folder.hpp"

namespace tarnwick::diag::frame_stats {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// A fixed start instead of the real clock, so that the same frames give the same figures on every
// run.
const Clock::time_point T0 = Clock::time_point{} + std::chrono::hours(2);

struct Frame {
  int at_ms;
  double draw_ms;
};

TEST(FrameStats, WhatThePanelShowsForTheLastSecond) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    int now_ms;
    Lines lines;
  };
  // The fps figure counts the frames of the last second, while frame and draw average the gaps and
  // the drawing times. In the steady case gaps of 16, 17 and 17 ms average 16.7, and draws of 2,
  // 3, 4 and 7 average 4. At 1400 the frame at 400 is exactly a second old and is gone, and its
  // gap to 500 goes with it: 700 and 200 remain, averaging 450.
  const Case cases[] = {
      {"no frames", {}, 500, {"0 fps", "frame -", "draw -"}},
      {"one frame has no time between frames",
       {{100, 2}},
       500,
       {"1 fps", "frame -", "draw 2.0 ms, max 2.0"}},
      {"steady frames",
       {{100, 2}, {116, 3}, {133, 4}, {150, 7}},
       200,
       {"4 fps", "frame 16.7 ms, worst 17.0", "draw 4.0 ms, max 7.0"}},
      {"frames a second old or older drop out",
       {{0, 9}, {400, 9}, {500, 1}, {1200, 2}, {1400, 3}},
       1400,
       {"3 fps", "frame 450.0 ms, worst 700.0", "draw 2.0 ms, max 3.0"}},
      {"a quiet window falls to nothing",
       {{100, 2}, {200, 2}},
       1300,
       {"0 fps", "frame -", "draw -"}},
  };
  for (const auto& c : cases) {
    FrameTimes times;
    for (const auto& f : c.frames)
      times.add(T0 + milliseconds(f.at_ms),
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double, std::milli>(f.draw_ms)));
    EXPECT_EQ(times.lines(T0 + milliseconds(c.now_ms)), c.lines) << c.name;
  }
}

// A plain white main window, so the panel's pixels stand out.
class White : public QWidget {
 public:
  White() {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    resize(400, 300);
  }
};

// Finds hidden children too, so null means that the window has no panel at all, not that one is
// merely out of sight.
QWidget* panel_of(QWidget& w) {
  return w.findChild<QWidget*>(OBJECT_NAME, Qt::FindDirectChildrenOnly);
}

// Dark pixels (the panel) and light ones inside it (its text) within a rectangle of the window.
struct Ink {
  int dark = 0, light = 0, total = 0;
};
// The rectangle is in logical pixels and the grabbed image in device pixels, hence the scaling;
// one sample per logical pixel keeps total at the rectangle's area on any screen. Lightness from
// 60 to 150 counts as neither dark nor light, which leaves out half-blended edges of the text.
Ink ink(QWidget& w, QRect r) {
  const QImage img = w.grab().toImage();
  const qreal dpr = img.devicePixelRatio();
  Ink out;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const int l = QColor(img.pixel(int(x * dpr), int(y * dpr))).lightness();
      ++out.total;
      if (l < 60) ++out.dark;
      if (l > 150) ++out.light;
    }
  return out;
}

TEST(FrameStats, ThePanelIsDrawnInTheCornerOfEveryMainWindow) {
  White first;
  first.show();
  set_shown(true);
  QWidget* panel = panel_of(first);
  ASSERT_TRUE(panel) << "a window open before the switch gets a panel";
  // QRect::right() is the last column inside the panel, one less than left plus width, hence the
  // extra 1.
  EXPECT_EQ(panel->geometry().right(), first.width() - INSET_RIGHT - 1);
  EXPECT_EQ(panel->y(), INSET_TOP);

  const QRect area = panel->geometry();
  const Ink idle = ink(first, area);
  EXPECT_GT(idle.dark, idle.total / 2) << "the panel's dark ground";
  EXPECT_GT(idle.light, 0) << "and its text";
  const QRect left_of(0, INSET_TOP, area.left() - 1, area.height());
  EXPECT_EQ(ink(first, left_of).dark, 0) << "nothing is drawn beside it";

  // Frames reach the panel at its next reading.
  const auto now = Clock::now();
  // Four frames 16 ms apart, the first from 80 to 78 ms ago and the last from 32 to 30, so each
  // took 2 ms to draw.
  for (int i = 0; i < 4; ++i)
    frame(&first, now - milliseconds(80 - 16 * i), now - milliseconds(78 - 16 * i));
  const QImage before = first.grab(area).toImage();
  refresh_all();
  EXPECT_NE(first.grab(panel->geometry()).toImage(), before) << "the figures changed";

  first.resize(600, 300);
  EXPECT_EQ(panel->geometry().right(), 600 - INSET_RIGHT - 1) << "it follows the corner";

  White later;
  later.show();
  EXPECT_TRUE(panel_of(later)) << "a window opened while it is on gets one too";
  // A popup without a parent is a top-level window as well, so that alone must not earn it a
  // panel.
  QWidget popup(nullptr, Qt::Popup);
  popup.resize(200, 200);
  popup.show();
  EXPECT_FALSE(panel_of(popup)) << "popups are no main windows";
  popup.hide();

  set_shown(false);
  EXPECT_FALSE(panel_of(first));
  EXPECT_FALSE(panel_of(later));
  // The window is 600 wide by now, so these 40 columns end where the panel's right edge was.
  EXPECT_EQ(ink(first, QRect(600 - INSET_RIGHT - 40, INSET_TOP, 40, 20)).dark, 0)
      << "and the corner is clear again";
}

TEST(FrameStats, TheSettingAndTheCommandLineSwitchIt) {
  config::Settings s;
  s.frame_stats = true;
  diag::apply(s);
  EXPECT_TRUE(shown());
  s.frame_stats = false;
  diag::apply(s);
  EXPECT_FALSE(shown());

  // "--frame-stats" keeps it on whatever the setting says; init is once a process, so in a child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const tarnwick::testing::DeathFolder folder("tarnwick-frames");
  const auto data = folder.path();
  // The flag given to init is on and the settings applied after it are plain defaults; the child
  // exits with 3 if apply switched the panel off.
  EXPECT_EXIT(
      {
        diag::init(data, config::Settings{}, false, /*frame stats*/ true);
        diag::apply(config::Settings{});
        std::exit(shown() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::diag::frame_stats
