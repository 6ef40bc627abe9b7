// A resize while the cursor waits to wrap: the next character lands after the last one printed,
// never on it, whichever way the width changes, with reflow (the primary screen) or without (the
// alternate screen, a change of height only), with wide characters and with margins.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "helpers.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

struct WrapCase {
  const char* name;
  uint16_t cols, rows;
  std::string before;
  std::vector<std::pair<uint16_t, uint16_t>> sizes;  // resizes, cols and rows
  std::string after;
  std::vector<std::string> screen;
  std::string cursor;  // "row,col"
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class ResizeWhileWrapPending : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ResizeWhileWrapPending, NextCharacterLandsAfterTheLast) {
  const WrapCase& c = GetParam();
  auto t = make_terminal(c.cols, c.rows);
  t->write(c.before);
  for (auto [cols, rows] : c.sizes) ASSERT_EQ(t->resize(cols, rows, 8, 16), Status::ok);
  t->write(c.after);
  EXPECT_EQ(rows_of(*t), c.screen);
  EXPECT_EQ(cursor_of(*t), c.cursor);
}

const std::string kWide = "\xe4\xb8\xad";  // two cells

INSTANTIATE_TEST_SUITE_P(
    Table, ResizeWhileWrapPending,
    ::testing::Values(
        // Wider: the row keeps its text, and the cursor goes on in the column after it.
        WrapCase{"wider_goes_on_after_the_last_column",
                 80,
                 2,
                 "\x1b[79GAB",
                 {{100, 2}},
                 "C",
                 {std::string(78, ' ') + "ABC", ""},
                 "0,81"},
        WrapCase{"shell_line_filling_the_row_then_typing",
                 10,
                 2,
                 "$ abcdefgh",
                 {{14, 2}},
                 "ij",
                 {"$ abcdefghij", ""},
                 "0,12"},
        WrapCase{"wider_rejoins_a_wrapped_line",
                 10,
                 3,
                 "0123456789abcdefghij",
                 {{15, 3}},
                 "X",
                 {"0123456789abcde", "fghijX", ""},
                 "1,6"},
        // Narrower with reflow: the cursor follows the text that moves, to just after it.
        WrapCase{"narrower_follows_the_moved_text",
                 10,
                 3,
                 "0123456789",
                 {{8, 3}},
                 "X",
                 {"01234567", "89X", ""},
                 "1,3"},
        WrapCase{"narrower_to_a_row_end_keeps_waiting",
                 10,
                 3,
                 "0123456789",
                 {{5, 3}},
                 "X",
                 {"01234", "56789", "X"},
                 "2,1"},
        WrapCase{"narrower_then_wider_again",
                 10,
                 3,
                 "0123456789",
                 {{7, 3}, {10, 3}},
                 "X",
                 {"0123456789", "X", ""},
                 "1,1"},
        // Only the height changes: nothing rewraps and the wrap still waits.
        WrapCase{"taller_keeps_waiting",
                 10,
                 2,
                 "\x1b[9Gab",
                 {{10, 4}},
                 "C",
                 {"        ab", "C", "", ""},
                 "1,1"},
        // Without reflow: the alternate screen is cut or padded.
        WrapCase{"alternate_wider",
                 10,
                 2,
                 "\x1b[?1049h\x1b[9Gab",
                 {{12, 2}},
                 "C",
                 {"        abC", ""},
                 "0,11"},
        WrapCase{"alternate_narrower_keeps_waiting",
                 10,
                 2,
                 "\x1b[?1049h0123456789",
                 {{8, 2}},
                 "X",
                 {"01234567", "X"},
                 "1,1"},
        // A wide character in the last two columns.
        WrapCase{"wide_wider",
                 10,
                 2,
                 "\x1b[9G" + kWide,
                 {{12, 2}},
                 "X",
                 {"        " + kWide + "X", ""},
                 "0,11"},
        WrapCase{"wide_narrower_moves_whole",
                 10,
                 2,
                 "\x1b[9G" + kWide,
                 {{9, 2}},
                 "X",
                 {"", kWide + "X"},
                 "1,3"},
        WrapCase{"wide_on_alternate_wider",
                 10,
                 2,
                 "\x1b[?1049h\x1b[9G" + kWide,
                 {{11, 2}},
                 "X",
                 {"        " + kWide + "X", ""},
                 "0,10"},
        // Origin mode with margins: they reset on resize, and the cursor stays after its text.
        WrapCase{"origin_mode_in_a_scroll_region",
                 10,
                 4,
                 "\x1b[2;3r\x1b[?6h\x1b[2;9Hab",
                 {{12, 4}},
                 "C",
                 {"", "", "        abC", ""},
                 "2,11"},
        WrapCase{"origin_mode_at_the_right_margin",
                 10,
                 3,
                 "\x1b[?69h\x1b[3;6s\x1b[?6h\x1b[1;1Habcd",
                 {{12, 3}},
                 "X",
                 {"  abcdX", "", ""},
                 "0,7"},
        WrapCase{"origin_mode_at_the_right_margin_narrower",
                 10,
                 3,
                 "\x1b[?69h\x1b[3;6s\x1b[?6h\x1b[1;1Habcd",
                 {{5, 3}},
                 "X",
                 {"  abc", "dX", ""},
                 "1,2"},
        // A cursor saved while waiting goes back after its character too.
        WrapCase{"saved_cursor_restored_after_resize",
                 10,
                 3,
                 "\x1b[9Gab\x1b"
                 "7\r\n",
                 {{12, 3}},
                 "\x1b"
                 "8C",
                 {"        abC", "", ""},
                 "0,11"},
        WrapCase{"saved_at_the_right_margin_wider",
                 10,
                 3,
                 "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b"
                 "7\x1b[3;1H",
                 {{12, 3}},
                 "\x1b"
                 "8X",
                 {"  abcdX", "", ""},
                 "0,7"},
        WrapCase{"saved_at_the_right_margin_narrowed_to_it",
                 10,
                 3,
                 "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b"
                 "7\x1b[3;1H",
                 {{6, 3}},
                 "\x1b"
                 "8X",
                 {"  abcd", "X", ""},
                 "1,1"},
        // Not held back: a cursor that does not wait to wrap stays on its cell, and the program
        // that put it there overwrites what it chose to.
        WrapCase{"cursor_moved_onto_the_last_column_stays",
                 10,
                 2,
                 "\x1b[9Gab\x1b[1;10H",
                 {{12, 2}},
                 "C",
                 {"        aC", ""},
                 "0,10"},
        WrapCase{"without_autowrap_nothing_waits",
                 10,
                 2,
                 "\x1b[?7l\x1b[9Gab",
                 {{12, 2}},
                 "C",
                 {"        aC", ""},
                 "0,10"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::vt::engine::testing
