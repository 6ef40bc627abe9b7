/*
 * Checks the mouse reports and the paste bytes sent to a program. The mouse tests go from a
 * pointer position in pixels and a grid geometry through MouseEncoder to the report text, with
 * tracking mode and format taken from the terminal at the time of the call. The encoder remembers
 * the last cell it reported, so events of one case must run in order on one encoder. The paste
 * tests go through Terminal::encode_paste, whose result depends on whether the terminal is in
 * bracketed paste mode.
 */
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "vt/engine/engine.hpp"
#include "vt/mouse.hpp"

namespace tarnwick::vt {
namespace {

using testing::FaultGuard;
using testing::Fixture;
namespace fault = engine::fault;

// 80x24 cells of 10x20 px, no margins: a pointer at (45, 50) is on cell 5;3 (1-based).
constexpr GridGeometry kGrid{10, 20, 0, 0, 800, 480};

// x and y are pixels, not cells. Modifiers are not parameters; a test that needs them sets them on
// the result.
MouseInput at(float x, float y, MouseAction action, MouseButton button) {
  MouseInput m;
  m.x = x;
  m.y = y;
  m.action = action;
  m.button = button;
  return m;
}

MouseInput press(MouseButton b = MouseButton::Left) { return at(45, 50, MouseAction::Press, b); }
MouseInput release(MouseButton b = MouseButton::Left) {
  return at(45, 50, MouseAction::Release, b);
}

TEST(MouseGeometry, VirtualScreenOfFractionalCells) {
  // cols = 10.5, whole-pixel cells of 9, grid 94 px wide, screen 123 px wide.
  const GridGeometry g{8.5f, 17.0f, 14.0f, 10.0f, 117.25f, 100.0f};
  // The real layout is rescaled to whole-pixel cells: (117.25 - 2 * 14) / 8.5 = 10.5 columns,
  // which take 94.5 px at 9 px each. With both margins that makes 122.5, rounded up to 123.
  const engine::MouseSize s = MouseEncoder::screen_of(g);
  EXPECT_EQ(s.cell_width, 9u);
  EXPECT_EQ(s.cell_height, 17u);
  EXPECT_EQ(s.padding_left, 14u);
  EXPECT_EQ(s.padding_top, 10u);
  EXPECT_EQ(s.screen_width, 123u);
  // The right padding takes up the rounding: 123 - 14 - 94 = 15, so that padding and grid add up
  // to the screen width.
  EXPECT_EQ(s.padding_right, 15u);
  EXPECT_EQ(s.screen_height, 100u);
  EXPECT_EQ(s.padding_bottom, 10u);

  // Inside the grid the distance from its left edge is scaled by 9 / 8.5: 48 - 14 = 34 becomes 36,
  // and 14 + 36 = 50.
  EXPECT_FLOAT_EQ(MouseEncoder::position_of(g, 48.0f, 10.0f).first, 50.0f)
      << "the left edge of column 4 lands on 14 + 4 * 9";
  EXPECT_FLOAT_EQ(MouseEncoder::position_of(g, 4.0f, 10.0f).first, 4.0f)
      << "left of the grid the distance stays unscaled";
  // The real grid ends at 14 + 89.25 = 103.25, so 117 lies 13.75 px beyond it. That distance is
  // added unscaled to the rescaled edge at 14 + 94.5.
  EXPECT_FLOAT_EQ(MouseEncoder::position_of(g, 117.0f, 10.0f).first, 14.0f + 94.5f + 13.75f)
      << "right of the grid too";
}

// events and reports run in parallel and must have equal length; an empty report means that
// nothing is sent for that event.
struct ReportCase {
  const char* name;
  const char* modes;
  std::vector<std::pair<MouseInput, bool>> events;  // input, any button held
  std::vector<std::string> reports;
};

TEST(MouseEncode, Reports) {
  // y is fixed, so x alone picks the column: 55 and 57 are both column 6, 65 is column 7.
  const auto motion = [](float x, MouseButton b) { return at(x, 50, MouseAction::Motion, b); };
  // Modifiers add to the button code: shift 4, alt 8, ctrl 16. Shift with ctrl on the left button
  // gives 20.
  MouseInput mods = press();
  mods.shift = mods.ctrl = true;
  MouseInput alt = press();
  alt.alt = true;
  // The default encoding sends button, column and row as one byte each, offset by 32: a left press
  // on 5;3 is a space, % (37) and # (35). A release sends code 3 whatever the button, hence # in
  // front.
  const std::string x10 = "\x1b[M";
  // Motion adds 32 to the button code, so a left drag is 32 and bare motion is 32 + 3 = 35. SGR
  // marks a release by a final m and can therefore keep the button number, while urxvt falls back
  // to code 3, sent as 35.
  const ReportCase cases[] = {
      {"no tracking, no report", "", {{press(), false}}, {""}},
      {"sgr press and release",
       "\x1b[?1000h\x1b[?1006h",
       {{press(), true}, {release(), false}},
       {"\x1b[<0;5;3M", "\x1b[<0;5;3m"}},
      {"sgr buttons and wheel",
       "\x1b[?1000h\x1b[?1006h",
       {{press(MouseButton::Middle), true},
        {press(MouseButton::Right), true},
        {press(MouseButton::WheelUp), false},
        {press(MouseButton::WheelDown), false}},
       {"\x1b[<1;5;3M", "\x1b[<2;5;3M", "\x1b[<64;5;3M", "\x1b[<65;5;3M"}},
      {"sgr modifiers",
       "\x1b[?1000h\x1b[?1006h",
       {{mods, true}, {alt, true}},
       {"\x1b[<20;5;3M", "\x1b[<8;5;3M"}},
      {"normal tracking ignores motion",
       "\x1b[?1000h\x1b[?1006h",
       {{motion(65, MouseButton::Left), true}},
       {""}},
      {"button tracking reports drags once per cell",
       "\x1b[?1002h\x1b[?1006h",
       {{motion(55, MouseButton::Left), true},
        {motion(57, MouseButton::Left), true},
        {motion(65, MouseButton::None), false}},
       {"\x1b[<32;6;3M", "", ""}},
      {"any-event tracking reports bare motion",
       "\x1b[?1003h\x1b[?1006h",
       {{motion(55, MouseButton::None), false}},
       {"\x1b[<35;6;3M"}},
      {"default encoding",
       "\x1b[?1000h",
       {{press(), true}, {release(), false}},
       {x10 + " %#", x10 + "#%#"}},
      {"default encoding wheel",
       "\x1b[?1000h",
       {{press(MouseButton::WheelDown), false}},
       {x10 + "a%#"}},
      {"x10 mode: presses only, no modifiers",
       "\x1b[?9h",
       {{mods, true}, {release(), false}},
       {x10 + " %#", ""}},
      {"urxvt",
       "\x1b[?1000h\x1b[?1015h",
       {{press(), true}, {release(), false}},
       {"\x1b[32;5;3M", "\x1b[35;5;3M"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.term.write(c.modes);
    // A new encoder per case keeps a cell remembered from one case from silencing motion in the
    // next.
    auto enc = MouseEncoder::create();
    ASSERT_TRUE(enc.ok());
    ASSERT_EQ(c.events.size(), c.reports.size()) << c.name;
    for (size_t i = 0; i < c.events.size(); ++i) {
      EXPECT_EQ(enc->encode(f.term, kGrid, c.events[i].first, c.events[i].second), c.reports[i])
          << c.name << " event " << i;
    }
  }
}

TEST(MouseEncode, Utf8AndPixelFormats) {
  // 300 columns, so that x = 2005 lands on column 201. One UTF-8 byte reaches only to column 95,
  // since 32 + 95 = 127.
  const GridGeometry wide{10, 20, 0, 0, 3000, 480};
  Fixture f;
  f.term.write("\x1b[?1000h\x1b[?1005h");
  auto enc = MouseEncoder::create();
  ASSERT_TRUE(enc.ok());
  // Column 201 is 32 + 201 = 233, sent as two UTF-8 bytes.
  EXPECT_EQ(enc->encode(f.term, wide, at(2005, 50, MouseAction::Press, MouseButton::Left), true),
            "\x1b[M \xC3\xA9#");

  Fixture g;
  g.term.write("\x1b[?1000h\x1b[?1016h");
  auto px = MouseEncoder::create();
  ASSERT_TRUE(px.ok());
  // Mode ?1016 keeps the SGR form but carries pixels; counting from 0 or from 1 is accepted.
  const std::string r = px->encode(g.term, kGrid, press(), true);
  EXPECT_TRUE(r == "\x1b[<0;45;50M" || r == "\x1b[<0;46;51M") << "pixel coordinates: " << r;
}

TEST(MouseEncode, ModeChangesAreSeenAndDegenerateGridsSendNothing) {
  Fixture f;
  auto enc = MouseEncoder::create();
  ASSERT_TRUE(enc.ok());
  f.term.write("\x1b[?1000h");
  EXPECT_EQ(enc->encode(f.term, kGrid, press(), true), "\x1b[M %#");
  f.term.write("\x1b[?1006h");
  EXPECT_EQ(enc->encode(f.term, kGrid, press(), true), "\x1b[<0;5;3M") << "format refreshed";
  f.term.write("\x1b[?1000l");
  EXPECT_EQ(enc->encode(f.term, kGrid, press(), true), "") << "tracking turned off";

  // Only tracking had been switched off, so the SGR format from ?1006 is still in force when it
  // returns.
  f.term.write("\x1b[?1000h");
  // Cells half a pixel wide count as degenerate: the encoder sends no report rather than a made-up
  // position.
  const GridGeometry tiny{0.5f, 20, 0, 0, 800, 480};
  EXPECT_EQ(enc->encode(f.term, tiny, press(), true), "");
  // A new geometry is told to the engine: cells twice as wide put x=45 on column 3.
  const GridGeometry wider{20, 20, 0, 0, 1600, 480};
  EXPECT_EQ(enc->encode(f.term, wider, press(), true), "\x1b[<0;3;3M");

  FaultGuard guard;
  fault::fail(fault::Call::mouse_encode, engine::Status::invalid_value);
  EXPECT_EQ(enc->encode(f.term, wider, press(), true), "");
  fault::fail(fault::Call::mouse_encoder_new, engine::Status::out_of_memory);
  EXPECT_EQ(MouseEncoder::create().error(), (Error{"mouse_encoder_new", -1}));
  fault::fail(fault::Call::mouse_event_new, engine::Status::out_of_memory);
  EXPECT_EQ(MouseEncoder::create().error(), (Error{"mouse_event_new", -1}));
}

// --- paste ---

TEST(Paste, FilteredAndBracketed) {
  // text is a std::string because one row contains a NUL; that row spells out its length of 5 for
  // the same reason.
  struct Case {
    const char* name;
    bool bracketed;
    std::string text;
    std::string bytes;
  };
  const std::string open = "\x1b[200~", close = "\x1b[201~";
  // Only the ESC of ESC [201~ is dropped, and the remaining [201~ is plain text that ends no
  // bracket. The C1 row loses both bytes of U+009B, which by itself can introduce a control
  // sequence.
  const Case cases[] = {
      {"plain", false, "hello", "hello"},
      {"newline becomes enter", false, "a\nb", "a\rb"},
      {"crlf becomes one enter", false, "a\r\nb", "a\rb"},
      {"tab kept", false, "a\tb", "a\tb"},
      {"escape removed", false, "x\x1b[201~y", "x[201~y"},
      {"controls removed", false,
       std::string("a\x03\x00\x7f"
                   "b",
                   5),
       "ab"},
      {"c1 removed", false,
       "a\xC2\x9B"
       "1mb",
       "a1mb"},
      {"utf-8 kept", false, "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
      {"bracketed keeps newlines", true, "a\nb", open + "a\nb" + close},
      {"cannot end the bracket early", true, "x\x1b[201~rm -rf ~\n",
       open + "x[201~rm -rf ~\n" + close},
      {"empty bracketed gives the markers", true, "", open + close},
  };
  for (const auto& c : cases) {
    Fixture f;
    if (c.bracketed) f.term.write("\x1b[?2004h");
    EXPECT_EQ(f.term.encode_paste(c.text), c.bytes) << c.name;
  }
}

TEST(Paste, LargeTextFitsAndFailureSendsNothing) {
  Fixture f;
  f.term.write("\x1b[?2004h");
  std::string big(1 << 20, 'x');
  big[1000] = '\x1b';
  const std::string out = f.term.encode_paste(big);
  // Each marker is 6 bytes and the single ESC is dropped: 6 + 1048576 - 1 + 6 = 1048587.
  EXPECT_EQ(out.size(), 6 + (1u << 20) - 1 + 6);

  FaultGuard guard;
  fault::fail(fault::Call::paste_encode, engine::Status::invalid_value);
  EXPECT_EQ(f.term.encode_paste("x\x1b[201~y"), "")
      << "never the raw text, which could end the bracket and run commands";
  // The fault is spent and bracketed mode is still set, so the next paste goes out whole.
  EXPECT_EQ(f.term.encode_paste("ok"), "\x1b[200~ok\x1b[201~");
}

}  // namespace
}  // namespace tarnwick::vt
