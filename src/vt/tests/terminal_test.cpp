/*
 * Checks how a terminal is created, how it answers queries from the program, and how it queues
 * clipboard writes. Escape sequences go in through write; replies come out through the
 * effects().reply callable, and the fixture hands them over in take_replies. The bell count and
 * the last good size are read from effects(). Clipboard writes wait in a bounded queue until
 * take_clipboard_writes drains it. Creation steps are also made to fail one at a time, and the
 * error must carry the label of the step.
 */
#include "vt/terminal.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "helpers.hpp"
#include "theme/scheme.hpp"
#include "vt/engine/engine.hpp"
#include "vt/scheme_colors.hpp"

namespace tarnwick::vt {
namespace {

using testing::FaultGuard;
using testing::Fixture;
using testing::row_text;
namespace fault = engine::fault;

TEST(TerminalCreate, ZeroSizeBecomesOneByOne) {
  Fixture f(0, 0);
  const Frame& frame = f.term.frame();
  EXPECT_EQ(frame.cols, 1);
  EXPECT_EQ(frame.rows.size(), 1u);
}

TEST(TerminalCreate, EachFailingStepNamesItself) {
  struct Case {
    fault::Call call;
    const char* label;
  };
  const Case cases[] = {
      {fault::Call::terminal_new, "terminal_new"},
      {fault::Call::render_state_new, "render_state_new"},
      {fault::Call::row_iterator_new, "row_iterator_new"},
      {fault::Call::row_cells_new, "row_cells_new"},
      {fault::set_call(0), "set userdata"},
      {fault::set_call(1), "set write_pty"},
      {fault::set_call(2), "set bell"},
      {fault::set_call(25), "set pwd_changed"},
      {fault::set_call(26), "set clipboard_write"},
      {fault::set_call(7), "set color_scheme"},
      {fault::set_call(6), "set size"},
      {fault::set_call(39), "clipboard max"},
      {fault::set_call(28), "scrollback"},
      {fault::set_call(27), "scrollback bytes"},
  };
  FaultGuard guard;
  for (const auto& c : cases) {
    fault::fail(c.call, engine::Status::out_of_memory);
    auto t = Terminal::create(80, 24, 100);
    ASSERT_FALSE(t.ok()) << c.label;
    EXPECT_EQ(t.error(), (Error{c.label, -1}));
    // Clearing the fault first lets the second create run undisturbed, so its result depends only
    // on what the failed attempt left behind.
    fault::clear();
    // Nothing half-made is left behind: the next creation works normally.
    EXPECT_TRUE(Terminal::create(80, 24, 100).ok()) << c.label;
  }
}

TEST(TerminalCreate, ErrorDebugForm) {
  std::ostringstream os;
  os << Error{"terminal_new", -2};
  EXPECT_EQ(os.str(), "Error(\"terminal_new\", -2)");
}

TEST(TerminalCreate, ScrollbackAboveTheEngineLimitIsRefused) {
  auto t = Terminal::create(80, 24, 1'000'001);
  ASSERT_FALSE(t.ok());
  EXPECT_EQ(t.error(), (Error{"scrollback", -2}));
}

TEST(TerminalReplies, GoToTheReplyCallableAndSurviveAMove) {
  Fixture f;
  // CSI 5n asks for the device status and gets 0n for "ready". CSI 6n, used below, asks for the
  // cursor position and is answered in the same one-based row and column that CSI H takes.
  f.term.write("\x1b[5n");
  EXPECT_EQ(f.take_replies(), "\x1b[0n");

  // The engine holds the address of the callback record; moving the terminal must not break it.
  Terminal moved = std::move(f.term);
  moved.write("\x1b[3;7H\x1b[6n");
  EXPECT_EQ(f.take_replies(), "\x1b[3;7R");

  moved.effects().reply = nullptr;
  moved.write("\x1b[5n");  // dropped, not crashed
  EXPECT_EQ(f.take_replies(), "");

  // Assigning over a live terminal releases the old one and keeps the new one working.
  std::string got;
  Terminal other = Fixture::make(10, 3, 10);
  // After the move assignment the reply must arrive in `got`, which shows that the callable came
  // along with the terminal; the width of 10 shows the same for the screen.
  other.effects().reply = [&got](std::string_view b) { got.append(b); };
  moved = std::move(other);
  moved.write("\x1b[2;2H\x1b[6n");
  EXPECT_EQ(got, "\x1b[2;2R");
  EXPECT_EQ(moved.frame().cols, 10);
}

TEST(TerminalReplies, SizeQueriesWaitForTheFirstResize) {
  Fixture f(80, 24);
  f.term.write("\x1b[18t\x1b[14t\x1b[16t");
  EXPECT_EQ(f.take_replies(), "") << "no size is known before the view has laid out";

  // The arguments are columns, rows, cell width and cell height, but replies put rows and heights
  // first. 18t gives 30 and 100, 14t gives pixels as 30 x 18 = 540 and 100 x 9 = 900, and 16t
  // gives the cell as 18 and 9.
  ASSERT_TRUE(f.term.resize(100, 30, 9, 18).ok());
  f.term.write("\x1b[18t");
  EXPECT_EQ(f.take_replies(), "\x1b[8;30;100t");
  f.term.write("\x1b[14t");
  EXPECT_EQ(f.take_replies(), "\x1b[4;540;900t");
  f.term.write("\x1b[16t");
  EXPECT_EQ(f.take_replies(), "\x1b[6;18;9t");

  // A failed resize keeps the last good size.
  FaultGuard guard;
  fault::fail(fault::Call::resize, engine::Status::invalid_value);
  auto r = f.term.resize(120, 40, 10, 20);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), (Error{"resize", -2}));
  f.term.write("\x1b[18t");
  EXPECT_EQ(f.take_replies(), "\x1b[8;30;100t");
}

TEST(TerminalReplies, ResizeTakesZeroAsOne) {
  Fixture f;
  ASSERT_TRUE(f.term.resize(0, 0, 8, 16).ok());
  EXPECT_EQ(f.term.effects().size, (SizeReport{1, 1, 8, 16}));
  EXPECT_EQ(f.term.frame().rows.size(), 1u);
}

TEST(TerminalReplies, BellsAreCounted) {
  Fixture f;
  f.term.write("a\ab\a\x1b]0;title\a");  // the last BEL ends a string, it is no bell
  EXPECT_EQ(f.term.effects().bells, 2u);
}

// --- clipboard writes ---

std::string base64(std::string_view in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts keep a byte such as 0xFF from being sign-extended where char is signed, which
    // would set the bits of the bytes before it.
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string osc52(char target, std::string_view text) {
  return std::string("\x1b]52;") + target + ";" + base64(text) + "\x1b\\";
}

TEST(TerminalClipboard, SizesAroundTheLimit) {
  struct Case {
    size_t size;
    bool text;
  };
  const Case cases[] = {{0, true},       {1, true},        {1048575, true},
                        {1048576, true}, {1048577, false}, {3 * 1048576, false}};
  Fixture f;
  // The limit is 1048576 decoded bytes, inclusive; one byte more and just the size is reported. An
  // empty text still queues an entry. Taking the writes empties the queue of the shared terminal,
  // so each round sees its own write alone.
  for (const auto& c : cases) {
    f.term.write(osc52('c', std::string(c.size, 'x')));
    auto writes = f.term.take_clipboard_writes();
    ASSERT_EQ(writes.size(), 1u) << c.size;
    if (c.text) {
      const auto* t = std::get_if<ClipboardWrite::Text>(&writes[0].value);
      ASSERT_NE(t, nullptr) << c.size;
      EXPECT_EQ(t->text.size(), c.size);
      EXPECT_FALSE(t->primary);
    } else {
      const auto* big = std::get_if<ClipboardWrite::TooLarge>(&writes[0].value);
      ASSERT_NE(big, nullptr) << c.size;
      EXPECT_EQ(big->bytes, c.size);
    }
  }
}

TEST(TerminalClipboard, NineWritesLeaveTheLastEight) {
  Fixture f;
  // The queue keeps eight entries and drops the oldest, so "w1" is lost when "w9" arrives.
  for (int i = 1; i <= 9; ++i) f.term.write(osc52('c', "w" + std::to_string(i)));
  auto writes = f.term.take_clipboard_writes();
  ASSERT_EQ(writes.size(), 8u);
  EXPECT_EQ(std::get<ClipboardWrite::Text>(writes.front().value).text, "w2");
  EXPECT_EQ(std::get<ClipboardWrite::Text>(writes.back().value).text, "w9");
  EXPECT_TRUE(f.term.take_clipboard_writes().empty()) << "taking empties the queue";
}

TEST(TerminalClipboard, TargetsAndLenientText) {
  Fixture f;
  // Of these three targets, 'p' alone sets the primary flag; 's' is handled like 'c'. The text is
  // decoded leniently, so the stray 0xFF becomes U+FFFD and " byte" survives.
  f.term.write(osc52('p', "to primary"));
  f.term.write(osc52('s', "to selection"));
  f.term.write(osc52('c', "bad \xff byte"));
  auto writes = f.term.take_clipboard_writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0], (ClipboardWrite{ClipboardWrite::Text{"to primary", true}}));
  EXPECT_EQ(writes[1], (ClipboardWrite{ClipboardWrite::Text{"to selection", false}}));
  EXPECT_EQ(writes[2], (ClipboardWrite{ClipboardWrite::Text{"bad \xEF\xBF\xBD byte", false}}));
  // A read request is never answered: it would hand clipboard contents to the program.
  f.term.write("\x1b]52;c;?\x1b\\");
  EXPECT_EQ(f.take_replies(), "");
  EXPECT_TRUE(f.term.take_clipboard_writes().empty());
}

}  // namespace
}  // namespace tarnwick::vt
