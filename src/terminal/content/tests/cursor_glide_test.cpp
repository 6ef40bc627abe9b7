// The gliding cursor, stepped by hand: which moves slide, which are held, which jump, and how
// the view feeds it (keys that explain a move, the reduced-motion wish, composition).

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QTest>
#include <cmath>
#include <variant>

#include "terminal/content/terminal/glide.hpp"
#include "terminal/ui/motion.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using Cell = std::pair<uint16_t, uint16_t>;
// The other three geometries each differ from this one in a single value, so a changed outcome can
// be put down to that value: the alternate screen, the cell height or the number of columns.
constexpr GlideGeometry kGeo{80, 24, 7.8f, 18.0f, false};
constexpr GlideGeometry kAlt{80, 24, 7.8f, 18.0f, true};
constexpr GlideGeometry kTaller{80, 24, 7.8f, 20.0f, false};
constexpr GlideGeometry kWider{100, 24, 7.8f, 18.0f, false};

// GlideTime counts in seconds, while the tables below are written in milliseconds.
GlideTime ms(double v) { return GlideTime(v / 1000.0); }

// One call of place (`want` absent: no position offered) or one noted key.
struct Place {
  double at_ms;
  // Absent while the cursor is hidden.
  std::optional<Cell> cursor;
  std::optional<Pos> want;
  // Whether the glide must report itself as animating after this call. A held cursor stands still
  // and is not animating.
  bool gliding = false;
  GlideGeometry geo = kGeo;
  bool smooth = true;
};
struct Key {
  double at_ms;
  // The farthest move back, in cells, that this key can explain.
  std::optional<float> reach;  // absent: any distance
};
using Step = std::variant<Place, Key>;

struct Case {
  const char* name;
  std::vector<Step> steps;
};

Pos at(float c, float r) { return {c, r}; }

// The ease-out is cubic: 45 of 90 ms is half the time, 1 - 0.5^3 = 0.875 of the way, so 5 to 6
// stands at 5.875 and 20 to 17 at 17.375. Distance is counted along the text: one row up in 80
// columns is 80 cells back. A note is judged again when the hold ends: one from 1000 is still
// fresh when the move comes at 1200, but too old at 1300, so the cursor jumps.
const std::vector<Case> kCases = {
    {"the first cursor is drawn at once", {Place{1000, Cell{5, 3}, at(5, 3)}}},
    {"one cell forward glides with an ease-out over 90 ms",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1200, Cell{6, 3}, at(5, 3), true},
      Place{1245, Cell{6, 3}, at(5.875f, 3), true}, Place{1300, Cell{6, 3}, at(6, 3)}}},
    {"eight cells forward glide",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1200, Cell{13, 3}, at(5, 3), true}}},
    {"nine cells forward jump",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1200, Cell{14, 3}, at(14, 3)}}},
    {"a noted backspace explains one cell back; the note is used up",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Key{1200, 2.0f}, Place{1200, Cell{4, 3}, at(5, 3), true},
      Place{1300, Cell{4, 3}, at(4, 3)},
      // a second move back finds no note: held, then jumps
      Place{1400, Cell{3, 3}, at(4, 3)}, Place{1500, Cell{3, 3}, at(3, 3)}}},
    {"ten columns back and home again within 90 ms shows nothing",
     {Place{1000, Cell{20, 3}, at(20, 3)}, Place{1200, Cell{10, 3}, at(20, 3)},
      Place{1250, Cell{20, 3}, at(20, 3)}, Place{1400, Cell{20, 3}, at(20, 3)}}},
    {"an unexplained move back is held for 90 ms, then jumps",
     {Place{1000, Cell{20, 3}, at(20, 3)}, Place{1200, Cell{17, 3}, at(20, 3)},
      Place{1250, Cell{17, 3}, at(20, 3)}, Place{1300, Cell{17, 3}, at(17, 3)}}},
    {"a held move back glides when an Up arrow was noted",
     {Place{1000, Cell{20, 3}, at(20, 3)}, Key{1150, std::nullopt},
      Place{1200, Cell{17, 3}, at(20, 3)}, Place{1300, Cell{17, 3}, at(20, 3), true},
      Place{1345, Cell{17, 3}, at(17.375f, 3), true}}},
    {"a note that expired after 250 ms explains nothing",
     {Place{1000, Cell{20, 3}, at(20, 3)}, Key{1000, std::nullopt},
      Place{1200, Cell{17, 3}, at(20, 3)}, Place{1300, Cell{17, 3}, at(17, 3)}}},
    {"a move up one row counts a whole line back, beyond a reach of 2",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Key{1200, 2.0f}, Place{1200, Cell{5, 2}, at(5, 3)}}},
    {"a move back soon after a jump jumps too",
     {Place{1000, Cell{20, 3}, at(20, 3)}, Place{1050, Cell{17, 3}, at(17, 3)}}},
    {"on the alternate screen a move back glides without a note",
     {Place{1000, Cell{20, 3}, at(20, 3), false, kAlt},
      Place{1200, Cell{17, 3}, at(20, 3), true, kAlt}}},
    {"a new cell size resets: the cursor jumps",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1200, Cell{6, 3}, at(6, 3), false, kTaller}}},
    {"a resized screen resets: the cursor jumps",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1200, Cell{6, 3}, at(6, 3), false, kWider}}},
    {"hidden for 100 ms the glide goes on",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1100, std::nullopt, std::nullopt},
      Place{1200, Cell{6, 3}, at(5, 3), true}}},
    {"hidden for 300 ms the cursor jumps when it shows again",
     {Place{1000, Cell{5, 3}, at(5, 3)}, Place{1100, std::nullopt, std::nullopt},
      Place{1400, Cell{6, 3}, at(6, 3)}}},
    {"smooth off: always the cell itself, nothing when absent",
     {Place{1000, Cell{5, 3}, at(5, 3), false, kGeo, false},
      Place{1010, Cell{6, 3}, at(6, 3), false, kGeo, false},
      Place{1020, std::nullopt, std::nullopt, false, kGeo, false},
      Place{1030, Cell{7, 3}, at(7, 3), false, kGeo, false}}},
};

TEST(CursorGlide, MovesGlideHoldOrJumpByTheRules) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh glide for each case, since notes, holds and the last position carry over from step
    // to step.
    Glide g;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      if (const auto* k = std::get_if<Key>(&c.steps[i])) {
        g.note(k->reach, ms(k->at_ms));
        continue;
      }
      const auto& p = std::get<Place>(c.steps[i]);
      auto got = g.place(p.cursor, p.geo, p.smooth, ms(p.at_ms));
      // Must stop the test on a mismatch, because want is dereferenced below whenever a position
      // came back.
      ASSERT_EQ(got.has_value(), p.want.has_value());
      if (got) {
        EXPECT_NEAR(got->col, p.want->col, 1e-3);
        EXPECT_NEAR(got->row, p.want->row, 1e-3);
      }
      // Read after place, which is the call that updates it.
      EXPECT_EQ(g.animating, p.gliding);
    }
  }
}

TEST(CursorGlide, RemembersAtMostEightKeysForAQuarterSecond) {
  Glide g;
  // The notes fall at 1000 to 1008 ms, so all eight earlier ones are fresh when the ninth arrives.
  for (int i = 0; i < 9; ++i) g.note(2.0f, ms(1000 + i));
  EXPECT_EQ(g.history.size(), 8u) << "a ninth key is not noted while eight are fresh";
  // At 1250 the note from 1000 is exactly 250 ms old and gone, while the one from 1001 is 249 ms
  // old and stays: 8 - 1 + 1 = 8.
  g.note(std::nullopt, ms(1250));
  EXPECT_EQ(g.history.size(), 8u) << "the first expired, the new one fits";
  // The only note without a reach is the new one, which proves it was taken in.
  EXPECT_FALSE(g.history.back().reach);
  // By 1600 even the note from 1250 is 350 ms old, so only the new one remains.
  g.note(2.0f, ms(1600));
  EXPECT_EQ(g.history.size(), 1u);
}

// The view around the glide: keys noted after they are sent, and the reasons to jump.
struct ViewGlide : ::testing::Test {
  // The wish is set for the whole process, so it is cleared even after a failed test, or later
  // tests would see cursors that only jump.
  void TearDown() override { ui::motion::set_reduce_motion(false); }
};

// A smooth-cursor view whose time moves only when the test steps it.
std::unique_ptr<testing::ViewFixture> smooth_view() {
  TerminalOptions o;
  o.smooth_cursor = true;
  o.cursor_blink = false;
  auto f = std::make_unique<testing::ViewFixture>(o);
  f->manual_clock(ms(10000));
  return f;
}

TEST_F(ViewGlide, ReducedMotionAndCompositionJumpOtherwiseTheCursorGlides) {
  struct Mode {
    const char* name;
    bool reduce;
    bool compose;
    bool glides;
  };
  for (const Mode m :
       {Mode{"smooth", false, false, true}, Mode{"reduced motion", true, false, false},
        Mode{"composing", false, true, false}}) {
    SCOPED_TRACE(m.name);
    ui::motion::set_reduce_motion(m.reduce);
    auto f = smooth_view();
    f->feed("ab");
    auto p = f->view->build_paint();  // the move, whether or not a paint came first
    // Well over the 90 ms of a glide, so the cursor has come to rest at column 2 before the real
    // check begins.
    f->step(ms(200));
    p = f->view->build_paint();
    ASSERT_TRUE(p.glide);
    EXPECT_EQ(p.glide->first, 2) << "settled after the first move";
    if (m.compose) {
      // Preedit text puts the view into composition, and it is left open while the next output
      // arrives.
      QInputMethodEvent e(QStringLiteral("ni"), {});
      QApplication::sendEvent(f->view.get(), &e);
    }
    f->step(ms(200));
    f->feed("c");
    // This paint is where the view first sees the new cell and starts the glide. Without it the 45
    // ms below would pass before the glide had begun.
    p = f->view->build_paint();
    f->step(ms(45));
    p = f->view->build_paint();
    ASSERT_TRUE(p.glide);
    if (m.glides) {
      EXPECT_NEAR(p.glide->first, 2.875f, 1e-3) << "halfway in time, 87.5 % of the way";
      EXPECT_TRUE(f->view->cursor_glide().anchor) << "the target is anchored while gliding";
    } else {
      // Compared exactly: a jump lands on the cell itself, with no interpolation to round.
      EXPECT_EQ(p.glide->first, 3.0f);
      EXPECT_FALSE(f->view->cursor_glide().glide.animating);
      EXPECT_FALSE(f->view->cursor_glide().anchor);
    }
  }
}

TEST_F(ViewGlide, ABackspaceSentExplainsTheEchoedMoveBack) {
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "backspace typed" : "no key");
    auto f = smooth_view();
    f->feed("abc");
    (void)f->view->build_paint();
    f->step(ms(200));
    if (typed) {
      // The key has to go through the view, since sending it is what notes it for the glide.
      QTest::keyClick(f->view.get(), Qt::Key_Backspace);
      EXPECT_EQ(f->session->sent, "\x7f");
    }
    // The echo is fed by hand and moves the cursor from column 3 to 2, one cell back and within
    // the reach of a backspace.
    f->feed("\b");
    auto p = f->view->build_paint();
    const auto& g = f->view->cursor_glide().glide;
    ASSERT_TRUE(p.glide);
    // A glide at its start and a held cursor are drawn in the same place, so only the two states
    // checked below tell them apart.
    EXPECT_EQ(p.glide->first, 3.0f) << "nothing moves yet";
    EXPECT_EQ(g.animating, typed);
    EXPECT_EQ(g.pending_since.has_value(), !typed) << "an unexplained move back is held";
  }
}

}  // namespace
}  // namespace tarnwick::terminal_view
