// Key presses, mouse events and pastes as the bytes a program receives, under the modes the
// program switched on (always taken from a terminal that was sent those modes).

#include <ostream>
#include <string>
#include <vector>

#include "helpers.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

// One keystroke and the bytes it must produce. The modes are written to a fresh terminal, the
// encoder takes its settings from that terminal, and the result is compared byte for byte. An
// empty expected string means the event is silent: encode still returns ok, with a length of zero.
struct KeyCase {
  const char* name;
  std::string modes;  // written to the terminal first
  Key key;
  uint8_t mods;
  // Empty means the event gets no text at all, as set_utf8 is then not called; the encoder has
  // just the key and the modifiers to go by.
  std::string text;
  std::string expected;
  KeyAction action = KeyAction::press;
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr uint8_t S = mod_shift, C = mod_ctrl, A = mod_alt;
// Takes lower-case ASCII letters and relies on the letter enumerators following Key::a in order:
// letter('c') is Key::a + 2.
Key letter(char c) { return static_cast<Key>(uint16_t(Key::a) + (c - 'a')); }

// The modifier parameter in the expected bytes is 1 plus the bits shift 1, alt 2 and ctrl 4: ctrl
// gives 5, and shift with alt gives 4, as in "\x1b[1;4D". The kitty rows push flag sums: 3 is 1+2
// and adds releases, 9 is 1+8 and turns plain keys into sequences, 13 adds 4 for the shifted
// alternate, 25 is 9+16 and adds the text. The NUL row uses std::string(1, '\0'), because a "\0"
// literal would convert to an empty string.
const std::vector<KeyCase>& key_cases() {
  static const std::vector<KeyCase> c = {
      // Legacy xterm
      {"text", "", letter('a'), 0, "a", "a"},
      {"shifted_text", "", letter('a'), S, "A", "A"},
      {"ctrl_letter", "", letter('c'), C, "", "\x03"},
      {"ctrl_alt_letter", "", letter('c'), C | A, "", "\x1b\x03"},
      {"alt_text_gets_escape", "", letter('x'), A, "x", "\x1bx"},
      {"ctrl_space_is_nul", "", Key::space, C, "", std::string(1, '\0')},
      {"ctrl_bracket_is_escape", "", Key::bracket_left, C, "", "\x1b"},
      {"enter", "", Key::enter, 0, "\r", "\r"},
      {"alt_enter", "", Key::enter, A, "", "\x1b\r"},
      {"backspace_is_del", "", Key::backspace, 0, "", "\x7f"},
      {"ctrl_backspace_is_bs", "", Key::backspace, C, "", "\x08"},
      {"backarrow_mode_swaps", "\x1b[?67h", Key::backspace, 0, "", "\x08"},
      {"tab_and_backtab", "", Key::tab, S, "", "\x1b[Z"},
      {"escape", "", Key::escape, 0, "", "\x1b"},
      {"arrow_normal", "", Key::arrow_up, 0, "", "\x1b[A"},
      {"arrow_application", "\x1b[?1h", Key::arrow_up, 0, "", "\x1bOA"},
      {"arrow_ctrl", "\x1b[?1h", Key::arrow_up, C, "", "\x1b[1;5A"},
      {"arrow_shift_alt", "", Key::arrow_left, S | A, "", "\x1b[1;4D"},
      {"end_application", "\x1b[?1h", Key::end, 0, "", "\x1bOF"},
      {"delete", "", Key::delete_, 0, "", "\x1b[3~"},
      {"shift_delete", "", Key::delete_, S, "", "\x1b[3;2~"},
      {"page_up", "", Key::page_up, 0, "", "\x1b[5~"},
      {"f1", "", Key::f1, 0, "", "\x1bOP"},
      {"ctrl_f1", "", Key::f1, C, "", "\x1b[1;5P"},
      {"f5", "", static_cast<Key>(uint16_t(Key::f1) + 4), 0, "", "\x1b[15~"},
      {"shift_f12", "", Key::f12, S, "", "\x1b[24;2~"},
      {"unidentified_with_text", "", Key::unidentified, 0, "\xc3\xa9", "\xc3\xa9"},
      {"unidentified_without_text", "", Key::unidentified, 0, "", ""},
      // modifyOtherKeys
      {"mok2_ctrl_letter", "\x1b[>4;2m", letter('a'), C, "", "\x1b[27;5;97~"},
      {"mok2_ctrl_enter", "\x1b[>4;2m", Key::enter, C, "", "\x1b[27;5;13~"},
      {"mok2_plain_text_unchanged", "\x1b[>4;2m", letter('a'), 0, "a", "a"},
      {"mok1_keeps_control_chars", "\x1b[>4;1m", letter('a'), C, "", "\x01"},
      {"mok1_ctrl_digit", "\x1b[>4;1m", static_cast<Key>(uint16_t(Key::digit_0) + 1), C, "",
       "\x1b[27;5;49~"},
      {"mok_reset", "\x1b[>4;2m\x1b[>4m", letter('a'), C, "", "\x01"},
      // kitty keyboard protocol
      {"kitty_text_stays_text", "\x1b[>1u", letter('a'), 0, "a", "a"},
      {"kitty_ctrl_letter", "\x1b[>1u", letter('a'), C, "", "\x1b[97;5u"},
      {"kitty_alt_letter", "\x1b[>1u", letter('a'), A, "a", "\x1b[97;3u"},
      {"kitty_escape_disambiguated", "\x1b[>1u", Key::escape, 0, "", "\x1b[27u"},
      {"kitty_enter_plain", "\x1b[>1u", Key::enter, 0, "\r", "\r"},
      {"kitty_shift_enter", "\x1b[>1u", Key::enter, S, "", "\x1b[13;2u"},
      {"kitty_arrow", "\x1b[>1u", Key::arrow_up, 0, "", "\x1b[A"},
      {"kitty_ctrl_arrow", "\x1b[>1u", Key::arrow_up, C, "", "\x1b[1;5A"},
      {"kitty_f3", "\x1b[>1u", static_cast<Key>(uint16_t(Key::f1) + 2), 0, "", "\x1b[13~"},
      {"kitty_all_keys", "\x1b[>9u", letter('a'), 0, "a", "\x1b[97u"},
      {"kitty_all_keys_enter", "\x1b[>9u", Key::enter, 0, "\r", "\x1b[13u"},
      {"kitty_alternates", "\x1b[>13u", letter('a'), S, "A", "\x1b[97:65;2u"},
      {"kitty_associated_text", "\x1b[>25u", letter('a'), 0, "a", "\x1b[97;1;97u"},
      {"kitty_release_needs_flag", "\x1b[>1u", letter('a'), 0, "a", "", KeyAction::release},
      {"kitty_release_reported", "\x1b[>3u", letter('a'), 0, "a", "\x1b[97;1:3u",
       KeyAction::release},
      {"legacy_release_is_silent", "", letter('a'), 0, "a", "", KeyAction::release},
  };
  return c;
}

// Has no state of its own; it ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, Encode) {
  const KeyCase& k = GetParam();
  auto t = make_terminal(80, 24);
  // Comes before set_from_terminal, so that the modes are already switched on when the encoder
  // reads them.
  t->write(k.modes);
  std::unique_ptr<KeyEncoder> enc;
  std::unique_ptr<KeyEvent> ev;
  // ASSERT rather than EXPECT: if creation failed, the pointers used below could be null.
  ASSERT_EQ(KeyEncoder::create(enc), Status::ok);
  ASSERT_EQ(KeyEvent::create(ev), Status::ok);
  enc->set_from_terminal(*t);
  ev->set_action(k.action);
  ev->set_key(k.key);
  ev->set_mods(k.mods);
  // Shift counts as consumed just when the key also produced text, since it is then already part
  // of that text ("A" rather than "a"). Shift with Delete has no text, so it stays unconsumed and
  // shows up as the 2 in "\x1b[3;2~".
  ev->set_consumed_mods(!k.text.empty() && (k.mods & S) ? S : 0);
  if (!k.text.empty()) ev->set_utf8(k.text.data(), k.text.size());
  char buf[128];
  size_t n = 0;
  ASSERT_EQ(enc->encode(*ev, buf, n), Status::ok);
  // Built from pointer and length, because the output is not a C string: Ctrl+Space yields a
  // single zero byte, which a conversion from buf alone would read as empty.
  EXPECT_EQ(std::string(buf, n), k.expected);
}

// The lambda turns the row's name into the test name, so names must be unique within the table and
// use letters, digits and underscores alone, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(key_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With too little room, encode must report the full length through n, so that a caller can
// allocate and try again. The sequence here takes 10 bytes and the buffer has 4. No action is set,
// so the case also depends on a new event not being a release.
TEST(KeyEncoder, ReportsNeededRoom) {
  auto t = make_terminal(80, 24);
  t->write("\x1b[>25u");
  std::unique_ptr<KeyEncoder> enc;
  std::unique_ptr<KeyEvent> ev;
  ASSERT_EQ(KeyEncoder::create(enc), Status::ok);
  ASSERT_EQ(KeyEvent::create(ev), Status::ok);
  enc->set_from_terminal(*t);
  ev->set_key(letter('a'));
  ev->set_utf8("a", 1);
  char small[4];
  size_t n = 0;
  EXPECT_EQ(enc->encode(*ev, small, n), Status::out_of_space);
  EXPECT_EQ(n, std::string("\x1b[97;1;97u").size());
}

// ---------------------------------------------------------------------------------------------

struct MouseCase {
  const char* name;
  std::string modes;
  MouseAction action;
  // The table's numbers are not the codes sent: button 1 is sent as 0, 2 as 2, 3 as 1, and the
  // wheel's 4 and 5 as 64 and 65.
  int button;  // 0: none, else MouseButton
  uint8_t mods;
  // In pixels from the top left, and possibly outside the grid; the encoder turns them into cells
  // using the size set in the test.
  float x, y;
  // Whether some button is down while the pointer moves, given to the encoder apart from the
  // event's own button. Under mode 1002 it is set in the row that reports motion and clear in the
  // one that does not.
  bool held;
  std::string expected;
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

// In the default format each value is one byte with 32 added. Column 2 and row 2 both become 34, a
// double quote. A left press is 0+32, a space; a release is 3+32, '#'; held motion adds 32 more,
// giving '@'. Button 3 with shift (4) and ctrl (16) is 1+4+16+32 = 53, '5'. Pixel x 3005 is column
// 301, and 333 does not fit in a byte, so the default format sends nothing, while mode 1005 sends
// it as the UTF-8 pair c5 8d.
const std::vector<MouseCase>& mouse_cases() {
  // Cells are 10x20 pixels; (15, 25) is column 1, row 1 (reported 1-based as 2;2).
  static const std::vector<MouseCase> c = {
      {"off_reports_nothing", "", MouseAction::press, 1, 0, 15, 25, false, ""},
      {"normal_press", "\x1b[?1000h", MouseAction::press, 1, 0, 15, 25, false, "\x1b[M \"\""},
      {"normal_release", "\x1b[?1000h", MouseAction::release, 1, 0, 15, 25, false, "\x1b[M#\"\""},
      {"normal_ignores_motion", "\x1b[?1000h", MouseAction::motion, 1, 0, 15, 25, true, ""},
      {"normal_mods", "\x1b[?1000h", MouseAction::press, 3, S | C, 15, 25, false, "\x1b[M5\"\""},
      {"wheel", "\x1b[?1000h", MouseAction::press, 4, 0, 15, 25, false, "\x1b[M`\"\""},
      {"wheel_release_silent", "\x1b[?1000h", MouseAction::release, 5, 0, 15, 25, false, ""},
      {"button_motion_while_held", "\x1b[?1002h", MouseAction::motion, 1, 0, 15, 25, true,
       "\x1b[M@\"\""},
      {"button_motion_without_button", "\x1b[?1002h", MouseAction::motion, 0, 0, 15, 25, false, ""},
      {"any_motion", "\x1b[?1003h", MouseAction::motion, 0, 0, 15, 25, false, "\x1b[MC\"\""},
      {"x10_press_without_mods", "\x1b[?9h", MouseAction::press, 1, S, 15, 25, false,
       "\x1b[M \"\""},
      {"x10_no_release", "\x1b[?9h", MouseAction::release, 1, 0, 15, 25, false, ""},
      {"sgr_press_ctrl", "\x1b[?1000h\x1b[?1006h", MouseAction::press, 1, C, 15, 25, false,
       "\x1b[<16;2;2M"},
      {"sgr_release_keeps_button", "\x1b[?1000h\x1b[?1006h", MouseAction::release, 2, 0, 15, 25,
       false, "\x1b[<2;2;2m"},
      {"sgr_wheel_down", "\x1b[?1000h\x1b[?1006h", MouseAction::press, 5, 0, 15, 25, false,
       "\x1b[<65;2;2M"},
      {"urxvt", "\x1b[?1000h\x1b[?1015h", MouseAction::press, 1, 0, 15, 25, false, "\x1b[32;2;2M"},
      {"sgr_pixels", "\x1b[?1000h\x1b[?1016h", MouseAction::press, 1, 0, 15.5f, 25.2f, false,
       "\x1b[<0;16;26M"},
      {"default_format_cannot_reach_far_columns", "\x1b[?1000h", MouseAction::press, 1, 0, 3005, 25,
       false, ""},
      {"utf8_format_far_column", "\x1b[?1000h\x1b[?1005h", MouseAction::press, 1, 0, 3005, 25,
       false, "\x1b[M \xc5\x8d\""},
      {"pointer_outside_clamps_to_grid", "\x1b[?1000h\x1b[?1006h", MouseAction::press, 1, 0, -50,
       9999, false, "\x1b[<0;1;24M"},
  };
  return c;
}

// Runs as Table/Mouse; like Keys, it adds nothing to the GoogleTest base.
class Mouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(Mouse, Encode) {
  const MouseCase& m = GetParam();
  auto t = make_terminal(80, 24);
  t->write(m.modes);
  std::unique_ptr<MouseEncoder> enc;
  std::unique_ptr<MouseEvent> ev;
  ASSERT_EQ(MouseEncoder::create(enc), Status::ok);
  ASSERT_EQ(MouseEvent::create(ev), Status::ok);
  enc->set_from_terminal(*t);
  // 400 columns of 10 px so far columns exist; 24 rows of 20 px.
  enc->set_size(MouseSize{4000, 480, 10, 20, 0, 0, 0, 0});
  enc->set_any_button_pressed(m.held);
  ev->set_action(m.action);
  // Zero stands for no button and must not be cast to a MouseButton; the event's button is cleared
  // instead, as for motion with nothing pressed.
  if (m.button)
    ev->set_button(static_cast<MouseButton>(m.button));
  else
    ev->clear_button();
  ev->set_mods(m.mods);
  ev->set_position(m.x, m.y);
  char buf[64];
  size_t n = 0;
  ASSERT_EQ(enc->encode(*ev, buf, n), Status::ok);
  EXPECT_EQ(std::string(buf, n), m.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Mouse, ::testing::ValuesIn(mouse_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With last-cell tracking on, motion inside one cell is reported once. At 10 pixels a column, x of
// 11, 14 and 19 all fall in column 1, so the first is sent (as 2) and the next two are empty; 21
// enters column 2 and is sent as 3. The code 35 is 32 for motion plus 3 for no button.
TEST(MouseEncoder, MotionOnlyOnCellChangeWhenTracking) {
  auto t = make_terminal(80, 24);
  t->write("\x1b[?1003h\x1b[?1006h");
  std::unique_ptr<MouseEncoder> enc;
  std::unique_ptr<MouseEvent> ev;
  ASSERT_EQ(MouseEncoder::create(enc), Status::ok);
  ASSERT_EQ(MouseEvent::create(ev), Status::ok);
  enc->set_from_terminal(*t);
  enc->set_size(MouseSize{800, 480, 10, 20, 0, 0, 0, 0});
  enc->set_track_last_cell(true);
  ev->set_action(MouseAction::motion);
  char buf[64];
  size_t n;
  std::vector<std::string> got;
  // The same encoder has to serve all four positions, since the remembered cell lives in it. Each
  // call must also set n, to zero when silent, or the bytes of the previous report would be
  // collected again.
  for (float x : {11.f, 14.f, 19.f, 21.f}) {
    ev->set_position(x, 5);
    ASSERT_EQ(enc->encode(*ev, buf, n), Status::ok);
    got.emplace_back(buf, n);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"\x1b[<35;2;1M", "", "", "\x1b[<35;3;1M"}));
}

// ---------------------------------------------------------------------------------------------

struct PasteCase {
  const char* name;
  std::string text;
  // True wraps the text in the 200~ and 201~ markers and keeps its newlines; false sends it bare,
  // with newlines turned into carriage returns.
  bool bracketed;
  std::string expected;
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// The instantiated suite is named Table/Paste, which keeps it apart from the plain TEST(Paste,
// ...) further down.
class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, Encode) {
  const PasteCase& p = GetParam();
  // A copy, so the shared table row stays as it is whatever the call does with its argument.
  std::string text = p.text;
  std::vector<char> out(paste_encoded_capacity(text.size()));
  size_t n = 0;
  ASSERT_EQ(paste_encode(text, p.bracketed, out, n), Status::ok);
  // Checks the capacity promise itself: a caller who allocates that much for the original text
  // must never run out of room, even with both markers added.
  EXPECT_LE(n, paste_encoded_capacity(p.text.size()));
  EXPECT_EQ(std::string(out.data(), n), p.expected);
}

// A CR LF pair becomes one CR, while two LFs become two. The pasted end marker loses just its ESC,
// which leaves the harmless text "[201~" inside the real markers. Some literals are split in two
// because a hex escape takes every hex digit that follows: "\x01c" would be one escape, not a
// control byte and a 'c'.
INSTANTIATE_TEST_SUITE_P(
    Table, Paste,
    ::testing::Values(PasteCase{"newlines_become_cr", "a\nb\r\nc\n\nd", false, "a\rb\rc\r\rd"},
                      PasteCase{"bracketed_keeps_newlines", "a\nb", true, "\x1b[200~a\nb\x1b[201~"},
                      PasteCase{"end_marker_cannot_be_pasted", "x\x1b[201~y", true,
                                "\x1b[200~x[201~y\x1b[201~"},
                      PasteCase{"empty_bracketed_gives_markers", "", true, "\x1b[200~\x1b[201~"},
                      PasteCase{"controls_removed_tab_kept",
                                "a\tb\x07\x7f\x01"
                                "c",
                                false, "a\tbc"},
                      PasteCase{"c1_removed_other_utf8_kept",
                                "\xc2\x9b"
                                "1m\xc2\xa0\xc3\xa9",
                                false, "1m\xc2\xa0\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 17 bytes are the two 6-byte markers around the 5 bytes of "hello"; the needed length is
// reported even though the buffer holds 4.
TEST(Paste, ReportsNeededRoom) {
  std::string text = "hello";
  char out[4];
  size_t n = 0;
  EXPECT_EQ(paste_encode(text, true, out, n), Status::out_of_space);
  EXPECT_EQ(n, 17u);
}

// Dark is reported as 1 and light as 2. Both calls share buf and n, so the second must overwrite
// what the first left there.
TEST(ColorSchemeReport, DarkAndLight) {
  char buf[16];
  size_t n = 0;
  ASSERT_EQ(color_scheme_report_encode(true, buf, n), Status::ok);
  EXPECT_EQ(std::string(buf, n), "\x1b[?997;1n");
  ASSERT_EQ(color_scheme_report_encode(false, buf, n), Status::ok);
  EXPECT_EQ(std::string(buf, n), "\x1b[?997;2n");
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
