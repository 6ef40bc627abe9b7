// Working-directory announcements, the user's colours with colour-scheme reports, the direct
// resets, the default cursor, scrolling and the mode questions.

#include <gtest/gtest.h>

#include "helpers.hpp"
#include "theme/scheme.hpp"
#include "vt/engine/engine.hpp"
#include "vt/scheme_colors.hpp"

namespace tarnwick::vt {
namespace {

using testing::FaultGuard;
using testing::Fixture;
using testing::rgb;
using testing::row_text;
namespace fault = engine::fault;

TEST(PwdPath, Table) {
  // An empty out means that the input is refused, as opposed to an accepted path.
  struct Case {
    std::string_view in;
    std::optional<std::string_view> out;
  };
  // A file URL loses its host, and the path starts at the next slash; a URL without one is
  // refused. Escapes are decoded in plain paths too, but a broken one, such as %zz or a final %4,
  // stays as literal text.
  const Case cases[] = {
      {"file:///home/a%20b", "/home/a b"},
      {"file://server/srv/x", "/srv/x"},
      {"file://server", std::nullopt},
      {"file://", std::nullopt},
      {"/tmp/100%", "/tmp/100%"},
      {"/tmp/1%4", "/tmp/1%4"},
      {"/x/%zz", "/x/%zz"},
      {"/x/%C3%A9", "/x/\xC3\xA9"},
      {"/x/%c3%a9", "/x/\xC3\xA9"},
      {"/x/%FF", std::nullopt},
      {"/x/\xFF", std::nullopt},
      {"a/b", std::nullopt},
      {"", std::nullopt},
      {"file:/x", std::nullopt},
      {"/", "/"},
      // Control characters, raw or escaped, would cut the path short or reach a terminal.
      {"/tmp/a%00b", std::nullopt},
      {"/tmp/a%0Ab", std::nullopt},
      {"/tmp/a%1B[2J", std::nullopt},
      {"/tmp/a%7F", std::nullopt},
      {"/tmp/a%C2%9B", std::nullopt},
      {"/tmp/a\tb", std::nullopt},
      {"/tmp/a%C2%A0b",
       "/tmp/a\xC2\xA0"
       "b"},
  };
  for (const auto& c : cases) {
    // The checks apply to the decoded text: %C2%9B becomes the control U+009B and is refused,
    // while %C2%A0, a no-break space, passes.
    auto got = Terminal::pwd_path(c.in);
    if (c.out) {
      // ASSERT rather than EXPECT, because the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << c.in;
      EXPECT_EQ(*got, *c.out) << c.in;
    } else {
      EXPECT_FALSE(got.has_value()) << c.in << " gave " << got.value_or("");
    }
  }
}

// take_pwd hands out the announcement as it was sent, still a URL where the program sent one;
// turning it into a path is the job of pwd_path.
TEST(TakePwd, ReportsEachAnnouncementOnce) {
  Fixture f;
  EXPECT_FALSE(f.term.take_pwd().has_value());
  f.term.write("\x1b]7;file://host/home/me\x07");
  EXPECT_EQ(f.term.take_pwd(), "file://host/home/me");
  EXPECT_FALSE(f.term.take_pwd().has_value()) << "no new announcement";

  // An empty announcement is still an announcement, so the result is an empty string and not
  // nullopt. Callers must keep the two apart.
  f.term.write("\x1b]7;\x07");
  auto empty = f.term.take_pwd();
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, "");
  EXPECT_FALSE(Terminal::pwd_path(*empty).has_value());

  // Split across chunks, and with a byte that is not UTF-8.
  f.term.write("\x1b]7;/tmp/\xFF");
  f.term.write("x\x1b\\");
  EXPECT_EQ(f.term.take_pwd(), "/tmp/\xEF\xBF\xBDx");

  f.term.write("\x1b]7;/a\x07");
  FaultGuard guard;
  // The failed read gives an empty string, not nullopt, and the path /a must not turn up late on
  // the second call.
  fault::fail(fault::Call::terminal_get, engine::Status::no_value);
  EXPECT_EQ(f.term.take_pwd(), "") << "a failed read still clears the announcement";
  EXPECT_FALSE(f.term.take_pwd().has_value());
}

// Starts from a complete scheme so that only the background differs between the cases.
Colors with_background(Rgb bg) {
  Colors c = colors_for(theme::TARNWICK_DARK);
  c.background = bg;
  return c;
}

TEST(SetColors, BrightnessDecidesTheAnswerToSchemeQueries) {
  struct Case {
    Rgb bg;
    const char* answer;
  };
  // In the answer 1 stands for dark and 2 for light. Green has the weight 0.587, so 218 gives
  // 127.97 and 219 gives 128.55; a plain average of the three channels would be 73 for the last
  // row and call it dark.
  const Case cases[] = {
      {rgb(128, 128, 128), "\x1b[?997;2n"},  // exactly 128 is light
      {rgb(127, 127, 127), "\x1b[?997;1n"},
      {rgb(255, 255, 255), "\x1b[?997;2n"},
      {rgb(0, 0, 0), "\x1b[?997;1n"},
      {rgb(0, 218, 0), "\x1b[?997;1n"},  // green weighs most: 127.97 is still dark
      {rgb(0, 219, 0), "\x1b[?997;2n"},  // 128.55
  };
  Fixture f;
  f.term.write("\x1b[?996n");
  EXPECT_EQ(f.take_replies(), "") << "before any colours the query goes unanswered";
  for (const auto& c : cases) {
    // Mode ?2031 is off here, so set_colors sends nothing by itself and the reply read below is
    // the answer to the query alone.
    ASSERT_TRUE(f.term.set_colors(with_background(c.bg)).ok());
    f.term.write("\x1b[?996n");
    EXPECT_EQ(f.take_replies(), c.answer)
        << int(c.bg.r) << "," << int(c.bg.g) << "," << int(c.bg.b);
  }
}

TEST(SetColors, ModeTwentyThirtyOneReportsOnlyRealChanges) {
  const Colors dark = colors_for(theme::TARNWICK_DARK);
  // A second dark scheme: its colours differ from the first, but the dark or light answer does
  // not, and only that answer may trigger a report.
  const Colors other_dark = colors_for(*theme::BUILTIN_SCHEMES[3]);  // Dracula
  const Colors light = colors_for(theme::TARNWICK_LIGHT);
  Fixture f;
  f.term.write("\x1b[?2031h");
  ASSERT_TRUE(f.term.set_colors(light).ok());
  EXPECT_EQ(f.take_replies(), "") << "the first colours never report";
  ASSERT_TRUE(f.term.set_colors(dark).ok());
  EXPECT_EQ(f.take_replies(), "\x1b[?997;1n");
  ASSERT_TRUE(f.term.set_colors(other_dark).ok());
  EXPECT_EQ(f.take_replies(), "") << "dark to dark is no change";
  ASSERT_TRUE(f.term.set_colors(light).ok());
  EXPECT_EQ(f.take_replies(), "\x1b[?997;2n") << "exactly one report";

  f.term.write("\x1b[?2031l");
  // Light to dark would be reported with the mode on, so the silence shows that resetting ?2031
  // took effect.
  ASSERT_TRUE(f.term.set_colors(dark).ok());
  EXPECT_EQ(f.take_replies(), "") << "not asked for";
}

TEST(SetColors, FailingStepsAreNamed) {
  struct Case {
    uint16_t option;
    const char* label;
  };
  // The numbers are engine option numbers, which set_call turns into the call to fail. set_colors
  // names the step by its label, and invalid_value arrives as -2.
  const Case cases[] = {{11, "fg"}, {12, "bg"}, {13, "cursor"}, {14, "palette"}};
  Fixture f;
  FaultGuard guard;
  for (const auto& c : cases) {
    fault::fail(fault::set_call(c.option), engine::Status::invalid_value);
    auto r = f.term.set_colors(colors_for(theme::TARNWICK_DARK));
    ASSERT_FALSE(r.ok()) << c.label;
    EXPECT_EQ(r.error(), (Error{c.label, -2}));
  }
}

TEST(Colors, ProgramOverridesShowAndResetDirectly) {
  Fixture f(20, 4);
  const Colors scheme = colors_for(theme::TARNWICK_DARK);
  ASSERT_TRUE(f.term.set_colors(scheme).ok());
  // frame() returns a reference, so it is fetched again after each change instead of being read
  // on.
  const Frame* fr = &f.term.frame();
  // The flag tells whether a program has overridden a colour, not whether colours differ from the
  // last frame: set_colors leaves it false, OSC 11 makes it true.
  EXPECT_FALSE(fr->colors_changed);
  EXPECT_EQ(fr->background, rgb(0x11, 0x12, 0x14));

  f.term.write("\x1b]11;rgb:ff/00/00\x07");
  fr = &f.term.frame();
  EXPECT_TRUE(fr->colors_changed);
  EXPECT_EQ(fr->background, rgb(255, 0, 0));

  // The chunk ends inside a sequence; the reset must neither be swallowed by it nor break it.
  f.term.write("\x1b[3");
  // Were the reset done by writing OSC sequences into the stream, they would land inside the open
  // ESC [3. The 1m that follows must still complete SGR 31, which selects palette entry 1.
  f.term.reset_colors();
  f.term.write("1mX");
  fr = &f.term.frame();
  EXPECT_FALSE(fr->colors_changed);
  EXPECT_EQ(fr->background, scheme.background);
  EXPECT_EQ(fr->rows[0][0].text, "X");
  EXPECT_EQ(fr->rows[0][0].fg, scheme.palette[1]) << "the split SGR 31 still applied";

  f.term.write("\x1b]4;200;rgb:01/02/03\x07");
  EXPECT_TRUE(f.term.frame().colors_changed) << "a single palette entry counts";
  f.term.reset_colors();
  EXPECT_FALSE(f.term.frame().colors_changed);

  // New configured colours keep a program's override.
  f.term.write("\x1b]10;rgb:00/ff/00\x07");
  ASSERT_TRUE(f.term.set_colors(colors_for(theme::TARNWICK_LIGHT)).ok());
  fr = &f.term.frame();
  EXPECT_EQ(fr->foreground, rgb(0, 255, 0));
  EXPECT_TRUE(fr->colors_changed);
}

TEST(DefaultCursor, AppliesAtOnceOverTheProgramsChoice) {
  struct Case {
    CursorShape shape;
    bool blink;
  };
  // DECSCUSR has no code for a hollow cursor, so a default applied by writing that sequence could
  // not pass this table. Block comes last and is thus the default that DECSCUSR 0 returns to
  // below.
  const Case cases[] = {{CursorShape::Bar, true},
                        {CursorShape::Underline, false},
                        {CursorShape::Hollow, false},
                        {CursorShape::Block, true}};
  Fixture f;
  for (const auto& c : cases) {
    f.term.write("\x1b[4 q");  // the program picks a steady underline
    f.term.write("\x1b[");     // and a chunk ends mid-sequence
    ASSERT_TRUE(f.term.set_default_cursor(c.shape, c.blink).ok());
    const Frame& fr = f.term.frame();
    EXPECT_EQ(fr.cursor_style, c.shape);
    EXPECT_EQ(fr.cursor_blinking, c.blink);
    f.term.write("m");  // completes the pending CSI harmlessly
  }
  // DECSCUSR 0 returns to the configured default.
  f.term.write("\x1b[6 q");
  // The program first moves away from the block default; without this step the return to it would
  // prove nothing.
  EXPECT_EQ(f.term.frame().cursor_style, CursorShape::Bar);
  f.term.write("\x1b[0 q");
  EXPECT_EQ(f.term.frame().cursor_style, CursorShape::Block);

  FaultGuard guard;
  // Shape and blinking are separate engine options, and each failure has its own label.
  fault::fail(fault::set_call(22), engine::Status::invalid_value);
  EXPECT_EQ(f.term.set_default_cursor(CursorShape::Bar, false).error(),
            (Error{"default cursor", -2}));
  fault::fail(fault::set_call(23), engine::Status::invalid_value);
  EXPECT_EQ(f.term.set_default_cursor(CursorShape::Bar, false).error(),
            (Error{"default cursor blink", -2}));
}

// Each line ends in CR LF, so the cursor is left on an empty row that takes up one row of the
// view.
std::string numbered_lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

TEST(Scrolling, ViewportMovesAndScrollbackLimitHolds) {
  // A limit of 100 holds the lines pushed out of the 5-row view, so nothing is lost until the
  // limit is lowered.
  Fixture f(20, 5, 100);
  f.term.write(numbered_lines(30));  // lines 0..29, then an empty cursor line
  EXPECT_FALSE(f.term.scrolled_back());
  // 30 lines and the cursor row make 31 rows, of which the last 5 are visible: 26 to 30.
  EXPECT_EQ(row_text(f.term.frame(), 0), "line 26");

  // Negative values move up into the history: 26 - 10 = 16. The positive 3 below moves back down
  // to 19.
  f.term.scroll(-10);
  EXPECT_TRUE(f.term.scrolled_back());
  const Frame& back = f.term.frame();
  EXPECT_EQ(row_text(back, 0), "line 16");
  EXPECT_FALSE(back.cursor_in_view) << "the cursor's row is below the viewport";

  f.term.scroll(3);
  EXPECT_EQ(row_text(f.term.frame(), 0), "line 19");
  f.term.scroll_to_bottom();
  EXPECT_FALSE(f.term.scrolled_back());
  EXPECT_TRUE(f.term.frame().cursor_in_view);

  // Lowering the limit prunes at once.
  ASSERT_TRUE(f.term.set_scrollback_lines(5).ok());
  // Scrolling stops at the oldest line kept, however large the step: 26 - 5 = 21.
  f.term.scroll(-1000);
  EXPECT_EQ(row_text(f.term.frame(), 0), "line 21");

  ASSERT_TRUE(f.term.set_scrollback_lines(0).ok());
  f.term.scroll(-1000);
  EXPECT_FALSE(f.term.scrolled_back()) << "no scrollback is kept";

  FaultGuard guard;
  fault::fail(fault::Call::terminal_get, engine::Status::invalid_value);
  EXPECT_FALSE(f.term.scrolled_back()) << "a failed read answers no";
}

TEST(Modes, Questions) {
  Fixture f;
  EXPECT_FALSE(f.term.alt_screen());
  EXPECT_TRUE(f.term.alt_scroll()) << "on by default so the wheel works in less";
  EXPECT_FALSE(f.term.mouse_tracking());

  struct Case {
    const char* set;
    bool alt, mouse;
  };
  // 1006 only selects a report format, so on its own it does not count as mouse tracking.
  const Case cases[] = {
      {"\x1b[?1049h", true, false}, {"\x1b[?1047h", true, false},  {"\x1b[?47h", true, false},
      {"\x1b[?9h", false, true},    {"\x1b[?1000h", false, true},  {"\x1b[?1002h", false, true},
      {"\x1b[?1003h", false, true}, {"\x1b[?1006h", false, false},
  };
  for (const auto& c : cases) {
    // A new terminal per row, since modes would add up on a shared one and hide a wrong answer.
    Fixture g;
    g.term.write(c.set);
    // The + 1 skips the ESC, so a failure message prints readable text instead of switching modes
    // in the developer's own terminal.
    EXPECT_EQ(g.term.alt_screen(), c.alt) << c.set + 1;
    EXPECT_EQ(g.term.mouse_tracking(), c.mouse) << c.set + 1;
  }
  // Alternate scroll is on from the start, so the test switches it off to see the answer change.
  f.term.write("\x1b[?1007l");
  EXPECT_FALSE(f.term.alt_scroll());
}

}  // namespace
}  // namespace tarnwick::vt
