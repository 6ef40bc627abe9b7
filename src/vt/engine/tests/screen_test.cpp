// Screens as text: bytes in, rows and cursor out. Each case is also fed one byte at a time, which
// must give the same screen (the parser keeps all of its state between writes).

#include <ostream>
#include <string>
#include <vector>

#include "helpers.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

struct Case {
  const char* name;
  uint16_t cols, rows;
  std::string bytes;
  std::vector<std::string> screen;
  std::string cursor;  // "row,col"
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      // Wrapping
      {"deferred_wrap_keeps_cursor_on_last_column", 5, 3, "abcde", {"abcde", "", ""}, "0,4"},
      {"deferred_wrap_happens_on_next_char", 5, 3, "abcdef", {"abcde", "f", ""}, "1,1"},
      {"cr_cancels_pending_wrap", 5, 3, "abcde\rX", {"Xbcde", "", ""}, "0,1"},
      {"bs_at_pending_wrap_moves_left", 5, 3, "abcde\bX", {"abcXe", "", ""}, "0,4"},
      {"autowrap_off_overwrites_last_column", 5, 3, "\x1b[?7labcdefg", {"abcdg", "", ""}, "0,4"},
      {"wrap_at_bottom_scrolls", 3, 2, "abcdefgh", {"def", "gh"}, "1,2"},
      {"cup_cancels_pending_wrap", 5, 3, "abcde\x1b[1;5HX", {"abcdX", "", ""}, "0,4"},
      // Tab-separated text that reaches the margin just before a tab keeps every character.
      {"tab_at_the_margin_keeps_the_wait",
       20,
       3,
       "abcdefghijklmnopqrsT\tUV",
       {"abcdefghijklmnopqrsT", "UV", ""},
       "1,2"},
      // Wide and combining characters
      {"wide_char_takes_two_cells",
       6,
       2,
       "a\xe4\xb8\xad"
       "b",
       {"a\xe4\xb8\xad"
        "b",
        ""},
       "0,4"},
      {"wide_char_at_last_column_wraps_whole",
       5,
       2,
       "abcd\xe4\xb8\xad",
       {"abcd", "\xe4\xb8\xad"},
       "1,2"},
      {"overwriting_wide_tail_clears_head", 6, 2, "\xe4\xb8\xad\x1b[1;2HX", {" X", ""}, "0,2"},
      {"overwriting_wide_head_clears_tail", 6, 2, "\xe4\xb8\xad\x1b[1;1HX", {"X", ""}, "0,1"},
      {"combining_mark_joins_previous_cell", 6, 2, "e\xcc\x81x", {"e\xcc\x81x", ""}, "0,2"},
      {"emoji_is_wide", 6, 2, "\xf0\x9f\x98\x80x", {"\xf0\x9f\x98\x80x", ""}, "0,3"},
      // Lines of mixed text are printed in batches; each case here leaves the batch somewhere.
      {"mark_after_wide_joins_it",
       6,
       2,
       "\xe4\xb8\xad\xcc\x81x",
       {"\xe4\xb8\xad\xcc\x81x", ""},
       "0,3"},
      {"text_over_wide_cells_clears_their_halves",
       6,
       2,
       "\xe4\xb8\xad\xe6\x96\x87\x1b[1;2H\xc3\xa9x",
       {" \xc3\xa9x", ""},
       "0,3"},
      {"text_over_grapheme_drops_its_marks",
       6,
       2,
       "e\xcc\x81\xcc\x88"
       "b\r\xc3\xbc\xc3\xbc",
       {"\xc3\xbc\xc3\xbc", ""},
       "0,2"},
      {"mark_after_wide_at_edge_joins_before_wrap",
       4,
       2,
       "ab\xe4\xb8\xad\xcc\x81x",
       {"ab\xe4\xb8\xad\xcc\x81", "x"},
       "1,1"},
      {"wide_text_wraps_at_right_margin",
       6,
       3,
       "\x1b[?69h\x1b[2;4s\x1b[1;2H\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",
       {" \xe4\xb8\xad", " \xe6\x96\x87", " \xe5\xad\x97"},
       "2,3"},
      {"invalid_utf8_gives_replacement",
       6,
       2,
       "a\xff"
       "b\xc3",
       {"a\xef\xbf\xbd"
        "b",
        ""},
       "0,3"},
      {"truncated_utf8_then_ascii", 6, 2, "a\xe4\xb8z", {"a\xef\xbf\xbdz", ""}, "0,3"},
      // Cursor movement
      {"cup_and_relative_moves",
       10,
       4,
       "\x1b[3;4Hx\x1b[Ay\x1b[2Dz\x1b[Bw",
       {"", "   zy", "   xw", ""},
       "2,5"},
      {"moves_clamp_at_edges", 5, 3, "\x1b[10;10Hx\x1b[99Ay", {"    y", "", "    x"}, "0,4"},
      {"cha_hpa_vpa", 10, 4, "\x1b[5Ga\x1b[3`b\x1b[3dc", {"  b a", "", "   c", ""}, "2,4"},
      {"cnl_cpl", 10, 4, "ab\x1b[2Ec\x1b[Fd", {"ab", "d", "c", ""}, "1,1"},
      // HPB and VPB move back as CUB and CUU do: clamped, stopped by margins, never scrolling.
      {"hpb_undoes_hpr", 20, 2, "\x1b[5`\x1b[3a\x1b[3jX", {"    X", ""}, "0,5"},
      {"vpb_undoes_vpr",
       10,
       8,
       "\x1b[3;3f\x1b[5d\x1b[2e\x1b[2kX",
       {"", "", "", "", "  X", "", "", ""},
       "4,3"},
      {"hpb_vpb_clamp_without_scrolling",
       10,
       3,
       "\x1b[2;5H\x1b[9jX\x1b[9kY",
       {" Y", "X", ""},
       "0,2"},
      {"hpb_at_pending_wrap", 5, 2, "abcde\x1b[jX", {"abcXe", ""}, "0,4"},
      {"vpb_stops_at_top_margin", 10, 4, "\x1b[2;3r\x1b[3;1H\x1b[5kX", {"", "X", "", ""}, "1,1"},
      {"hpb_stops_at_left_margin",
       10,
       2,
       "\x1b[?69h\x1b[3;6s\x1b[1;5H\x1b[9jX",
       {"  X", ""},
       "0,3"},
      {"save_restore_cursor",
       10,
       3,
       "\x1b[2;3H\x1b"
       "7\x1b[Hx\x1b"
       "8y",
       {"x", "  y", ""},
       "1,3"},
      {"scosc_scorc", 10, 3, "\x1b[2;3H\x1b[s\x1b[Hx\x1b[uy", {"x", "  y", ""}, "1,3"},
      // A cursor saved while it waits to wrap still waits once restored, at the last column or
      // at a right margin, whichever way it is saved and restored and on either screen: the next
      // character goes on the next row instead of overwriting the last one printed.
      {"restored_wrap_at_the_last_column",
       10,
       3,
       "\x1b[9Gab\x1b"
       "7\x1b[3;1Hz\x1b"
       "8C",
       {"        ab", "C", "z"},
       "1,1"},
      {"restored_wrap_at_the_right_margin",
       10,
       3,
       "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b"
       "7\x1b[3;1Hz\x1b"
       "8X",
       {"  abcd", "  X", "z"},
       "1,3"},
      {"restored_wrap_by_scorc",
       10,
       3,
       "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b"
       "7\x1b[3;1Hz\x1b[uX",
       {"  abcd", "  X", "z"},
       "1,3"},
      {"restored_wrap_by_mode_1048",
       10,
       3,
       "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b[?1048h\x1b[3;1Hz\x1b[?1048lX",
       {"  abcd", "  X", "z"},
       "1,3"},
      {"restored_wrap_on_leaving_mode_1049",
       10,
       3,
       "\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b[?1049h\x1b[3;1Hz\x1b[?1049lX",
       {"  abcd", "  X", ""},
       "1,3"},
      {"restored_wrap_on_the_alternate_screen",
       10,
       3,
       "\x1b[?1049h\x1b[?69h\x1b[3;6s\x1b[1;3Habcd\x1b"
       "7\x1b[3;1Hz\x1b"
       "8X",
       {"  abcd", "  X", "z"},
       "1,3"},
      {"restored_wrap_in_origin_mode",
       10,
       4,
       "\x1b[2;3r\x1b[?69h\x1b[3;6s\x1b[?6h\x1b[1;1Habcd\x1b"
       "7\x1b[?6l\x1b[Hz\x1b"
       "8X",
       {"z", "  abcd", "  X", ""},
       "2,3"},
      // Switching screens without a restore takes the cursor along whole, wait included, and
      // leaves no wait behind from before the switch.
      {"switch_takes_the_wait_along", 10, 3, "\x1b[9Gab\x1b[?47hC", {"", "C", ""}, "1,1"},
      {"switch_back_leaves_no_old_wait",
       10,
       3,
       "\x1b[9Gab\x1b[?1047h\x1b[2;3H\x1b[?1047lX",
       {"        ab", "  X", ""},
       "1,3"},
      // Not held back: a cursor saved without a wait, or restored while autowrap was off (a
      // restore brings no wait back then), stays on its cell and the next character overwrites
      // the last, as the program asked.
      {"restored_cursor_that_did_not_wait",
       10,
       3,
       "\x1b[9Gab\x1b[1;10H\x1b"
       "7\x1b[3;1H\x1b"
       "8C",
       {"        aC", "", ""},
       "0,9"},
      {"restored_wait_without_autowrap",
       10,
       3,
       "\x1b[9Gab\x1b"
       "7\x1b[?7l\x1b"
       "8\x1b[?7hC",
       {"        aC", "", ""},
       "0,9"},
      // Tabs
      {"default_tab_stops", 20, 2, "a\tb\tc", {"a       b       c", ""}, "0,17"},
      {"tab_stops_at_last_column", 12, 2, "\t\t\tx", {"           x", ""}, "0,11"},
      {"hts_and_tbc", 20, 2, "\x1b[3g\x1b[4G\x1bH\r\tx\tz", {"   x               z", ""}, "0,19"},
      {"cbt_goes_back", 20, 2, "\x1b[20G\x1b[2Zx", {"        x", ""}, "0,9"},
      // Erasing, with the current background kept by erased cells
      {"el_right_left_all",
       10,
       3,
       "abcdef\x1b[1;3H\x1b[K\r\n123456\x1b[4D\x1b[1K\r\nxyz\x1b[2K",
       {"ab", "   456", ""},
       "2,3"},
      {"ed_below_and_above", 5, 3, "aaaaabbbbbccccc\x1b[2;3H\x1b[J", {"aaaaa", "bb", ""}, "1,2"},
      {"ed_above", 5, 3, "aaaaabbbbbccccc\x1b[2;3H\x1b[1J", {"", "   bb", "ccccc"}, "1,2"},
      {"ech_erases_without_moving", 10, 2, "abcdef\x1b[1;2H\x1b[3X", {"a   ef", ""}, "0,1"},
      // Insert and delete
      {"ich_shifts_right_and_drops_off_edge",
       6,
       2,
       "abcdef\x1b[1;2H\x1b[2@",
       {"a  bcd", ""},
       "0,1"},
      {"dch_shifts_left", 6, 2, "abcdef\x1b[1;2H\x1b[2P", {"adef", ""}, "0,1"},
      {"insert_mode", 6, 2, "abc\x1b[1;1H\x1b[4hXY\x1b[4lZ", {"XYZbc", ""}, "0,3"},
      {"il_dl_in_region",
       5,
       4,
       "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[2;1H\x1b[L\x1b[4;1H\x1b[M",
       {"1", "", "2", "4"},
       "3,0"},
      {"dl_full_screen", 5, 3, "1\r\n2\r\n3\x1b[1;1H\x1b[M", {"2", "3", ""}, "0,0"},
      {"rep_repeats_last_char", 10, 2, "x\x1b[4b", {"xxxxx", ""}, "0,5"},
      // REP repeats the whole grapheme last printed, as its cell holds it.
      {"rep_repeats_the_mark_too",
       10,
       2,
       "e\xcc\x81\x1b[2b",
       {"e\xcc\x81"
        "e\xcc\x81"
        "e\xcc\x81",
        ""},
       "0,3"},
      {"rep_repeats_every_mark",
       10,
       2,
       "a\xcc\x88\xcc\x81\x1b[b",
       {"a\xcc\x88\xcc\x81"
        "a\xcc\x88\xcc\x81",
        ""},
       "0,2"},
      {"rep_repeats_a_wide_char_with_its_mark",
       10,
       2,
       "\xe4\xb8\xad\xcc\x81\x1b[2b",
       {"\xe4\xb8\xad\xcc\x81"
        "\xe4\xb8\xad\xcc\x81"
        "\xe4\xb8\xad\xcc\x81",
        ""},
       "0,6"},
      {"rep_repeats_marks_across_the_wrap",
       5,
       2,
       "\x1b[5Ge\xcc\x81\x1b[2b",
       {"    e\xcc\x81",
        "e\xcc\x81"
        "e\xcc\x81"},
       "1,2"},
      {"rep_repeats_a_joined_sequence_in_grapheme_mode",
       10,
       2,
       "\x1b[?2027h\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb\x1b[b|",
       {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"
        "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb|",
        ""},
       "0,5"},
      {"rep_keeps_the_width_a_selector_gave",
       10,
       2,
       "\x1b[?2027h\xe2\x9d\xa4\xef\xb8\x8f\x1b[b|",
       {"\xe2\x9d\xa4\xef\xb8\x8f"
        "\xe2\x9d\xa4\xef\xb8\x8f|",
        ""},
       "0,5"},
      // A control between the character and REP ended the run: there is nothing to repeat.
      {"rep_after_a_control_repeats_nothing", 10, 2, "x\r\x1b[3b", {"x", ""}, "0,0"},
      {"rep_after_a_cursor_move_repeats_nothing", 10, 2, "x\x1b[1;5H\x1b[3b", {"x", ""}, "0,4"},
      // A string (a link, a status request, a title) puts nothing on the screen and moves
      // nothing, so the run goes on through it, as through BEL.
      {"rep_after_strings_still_repeats",
       10,
       2,
       "x\x1b]8;;http://a\x1b\\\x1bP$qm\x1b\\\x1b]0;t\x07\x1b[2b|",
       {"xxx|", ""},
       "0,4"},
      // Scrolling regions and margins
      {"scroll_region_index",
       5,
       4,
       "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[3;1H\nX",
       {"1", "3", "X", "4"},
       "2,1"},
      {"reverse_index_at_top_of_region",
       5,
       4,
       "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[2;1H\x1bMX",
       {"1", "X", "2", "4"},
       "1,1"},
      {"su_sd", 5, 3, "1\r\n2\r\n3\x1b[S", {"2", "3", ""}, "2,1"},
      {"sd", 5, 3, "1\r\n2\r\n3\x1b[T", {"", "1", "2"}, "2,1"},
      {"origin_mode_addresses_region",
       5,
       4,
       "\x1b[2;3r\x1b[?6h\x1b[1;1HA\x1b[5;1HB",
       {"", "A", "B", ""},
       "2,1"},
      {"lr_margins_scroll",
       6,
       3,
       "abcdef\r\nghijkl\r\nmnopqr\x1b[?69h\x1b[2;4s\x1b[1;3r\x1b[3;2H\n",
       {"ahijef", "gnopkl", "m   qr"},
       "2,1"},
      {"lr_margins_wrap_at_right_margin",
       6,
       3,
       "\x1b[?69h\x1b[2;4s\x1b[1;2Habcde",
       {" abc", " de", ""},
       "1,3"},
      {"decstbm_invalid_is_ignored", 5, 3, "\x1b[3;2rX", {"X", "", ""}, "0,1"},
      // Character sets
      {"dec_graphics_line_drawing",
       6,
       2,
       "\x1b(0lqk\x1b(Bx",
       {"\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90x", ""},
       "0,4"},
      {"shift_out_uses_g1", 6, 2, "\x1b)0a\x0eq\x0fq", {"a\xe2\x94\x80q", ""}, "0,3"},
      // Controls inside sequences and cancelled sequences
      {"control_inside_csi_executes", 10, 3, "ab\x1b[2\nC", {"ab", "", ""}, "1,4"},
      {"can_aborts_sequence",
       10,
       2,
       "a\x1b[3\x18"
       "b",
       {"ab", ""},
       "0,2"},
      {"esc_restarts_sequence", 10, 2, "a\x1b[3\x1b[1;5Hb", {"a   b", ""}, "0,5"},
      {"unknown_csi_is_ignored", 10, 2, "a\x1b[?1;2;3zb\x1b[>5Tc", {"abc", ""}, "0,3"},
      {"osc_title_is_swallowed",
       10,
       2,
       "a\x1b]0;title\x07"
       "b\x1b]2;t\x1b\\c",
       {"abc", ""},
       "0,3"},
      {"esc_in_osc_without_st_cancels_it", 10, 2, "a\x1b]0;ti\x1b[2Cb", {"a  b", ""}, "0,4"},
      {"dcs_and_apc_are_swallowed",
       10,
       2,
       "a\x1bPq#0;2;0;0;0\x1b\\b\x1b_Gabc\x1b\\c",
       {"abc", ""},
       "0,3"},
      {"many_parameters_do_not_break_parsing",
       10,
       2,
       "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;"
       "32;33;34;35mX",
       {"X", ""},
       "0,1"},
      {"huge_parameter_saturates", 10, 2, "\x1b[99999999999999999999Cx", {"         x", ""}, "0,9"},
      // Screens
      {"alt_screen_1049_restores_primary_and_cursor",
       10,
       3,
       "prim\x1b[?1049h\x1b[2;2Halt\x1b[?1049l!",
       {"prim!", "", ""},
       "0,5"},
      {"alt_screen_is_cleared_on_entry",
       10,
       3,
       "\x1b[?1049hxx\x1b[?1049l\x1b[?1049h",
       {"", "", ""},
       "0,0"},
      {"decaln_fills_with_e", 3, 2, "\x1b#8", {"EEE", "EEE"}, "0,0"},
      {"ris_clears_everything",
       5,
       2,
       "ab\x1b[?6h\x1b"
       "c",
       {"", ""},
       "0,0"},
      {"lnm_makes_lf_return", 10, 3, "\x1b[20hab\ncd", {"ab", "cd", ""}, "1,2"},
      {"decstr_keeps_screen", 10, 2, "ab\x1b[?7l\x1b[!pcd", {"abcd", ""}, "0,4"},
  };
  return c;
}

// What each control does to a cursor waiting to wrap after the last column: a line filled to
// its last column with "J", the control, then "UV". Checked against tmux and libvterm run as
// black boxes (tests/tools/tmux_screen.sh, tests/reference): where the two part, tmux holds,
// but for the program's own choices named below.
struct AfterWait {
  const char* name;
  std::string control;
  std::vector<std::string> screen;
  std::string cursor;
};

std::vector<Case> after_wait() {
  static const std::vector<AfterWait> waits = {
      // The wait holds: the next character goes on the row after the one the cursor is on, and
      // the character printed last stays. A tab, an erase or an insert at the margin acts past it;
      // a line feed, a reverse one and VPA move the cursor up or down its column, still waiting.
      {"ht", "\t", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"ht_twice", "\t\t", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"cht", "\x1b[2I", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"ht_after_sgr", "\x1b[1m\t", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"lf", "\n", {"", "abcdefghiJ", "", "UV"}, "3,2"},
      {"vt", "\v", {"", "abcdefghiJ", "", "UV"}, "3,2"},
      {"ff", "\f", {"", "abcdefghiJ", "", "UV"}, "3,2"},
      {"ind",
       "\x1b"
       "D",
       {"", "abcdefghiJ", "", "UV"},
       "3,2"},
      {"ri", "\x1bM", {"", "UVcdefghiJ", "", ""}, "1,2"},
      {"vpa_same_row", "\x1b[2d", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"vpa_other_row", "\x1b[4d", {"abcdefghiJ", "", "", "UV"}, "3,2"},
      {"el_right", "\x1b[K", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"el_left", "\x1b[1K", {"", "", "UV", ""}, "2,2"},
      {"el_all", "\x1b[2K", {"", "", "UV", ""}, "2,2"},
      {"ed_below", "\x1b[J", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"ed_above", "\x1b[1J", {"", "", "UV", ""}, "2,2"},
      {"ed_all", "\x1b[2J", {"", "", "UV", ""}, "2,2"},
      {"ed_scrollback", "\x1b[3J", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"ech", "\x1b[3X", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"ich", "\x1b[2@", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"dch", "\x1b[2P", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"il", "\x1b[L", {"", "", "UVcdefghiJ", ""}, "2,2"},
      {"dl", "\x1b[M", {"", "", "UV", ""}, "2,2"},
      {"su", "\x1b[S", {"abcdefghiJ", "", "UV", ""}, "2,2"},
      {"sd", "\x1b[T", {"", "", "UVcdefghiJ", ""}, "2,2"},
      {"sgr", "\x1b[0;1m", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"sgr_truecolor", "\x1b[38;2;1;2;3m", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"decawm_off_and_on", "\x1b[?7l\x1b[?7h", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"decstr", "\x1b[!p", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"irm", "\x1b[4h", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"decsc",
       "\x1b"
       "7",
       {"", "abcdefghiJ", "UV", ""},
       "2,2"},
      {"hts", "\x1bH", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"tbc", "\x1b[3g", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"bel", "\a", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"del", "\x7f", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"so_si", "\x0e\x0f", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"osc_title", "\x1b]0;t\a", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"apc", "\x1b_x\x1b\\", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"dsr", "\x1b[6n", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"decscusr", "\x1b[2 q", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"dectcem", "\x1b[?25l", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"alt_screen_on", "\x1b[?1049h", {"", "", "UV", ""}, "2,2"},
      // The wait ends: the cursor stands on the last column (or moves), and the next character
      // overwrites what is there. HPR, VPR and the left and right margins follow libvterm: tmux has
      // none of them.
      {"nel",
       "\x1b"
       "E",
       {"", "abcdefghiJ", "UV", ""},
       "2,2"},
      {"cnl", "\x1b[E", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"cpl", "\x1b[F", {"UV", "abcdefghiJ", "", ""}, "0,2"},
      {"cr", "\r", {"", "UVcdefghiJ", "", ""}, "1,2"},
      {"cuf", "\x1b[C", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"cuu", "\x1b[A", {"         U", "VbcdefghiJ", "", ""}, "1,1"},
      {"cud", "\x1b[B", {"", "abcdefghiJ", "         U", "V"}, "3,1"},
      {"cup_same", "\x1b[2;10H", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"cup_home", "\x1b[H", {"UV", "abcdefghiJ", "", ""}, "0,2"},
      {"hvp_same", "\x1b[2;10f", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"cha_same", "\x1b[10G", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"hpa_same", "\x1b[10`", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"cbt", "\x1b[Z", {"", "abcdefghUV", "", ""}, "1,9"},
      {"decstbm", "\x1b[r", {"UV", "abcdefghiJ", "", ""}, "0,2"},
      {"decom", "\x1b[?6h", {"UV", "abcdefghiJ", "", ""}, "0,2"},
      {"hpr", "\x1b[a", {"", "abcdefghiU", "V", ""}, "2,1"},
      {"vpr", "\x1b[e", {"", "abcdefghiJ", "         U", "V"}, "3,1"},
      {"decslrm", "\x1b[?69h\x1b[s", {"UV", "abcdefghiJ", "", ""}, "0,2"},
      // The program's own choices where the references part: BS and CUB move left of the last
      // column (vttest's autowrap screen checks it); autowrap turned off overwrites the last column
      // rather than dropping the text; a restored cursor waits again as it waited when saved; REP
      // repeats across the wrap as printing does.
      {"bs", "\b", {"", "abcdefghUV", "", ""}, "1,9"},
      {"cub", "\x1b[D", {"", "abcdefghUV", "", ""}, "1,9"},
      {"reverse_wrap_bs", "\x1b[?45h\b", {"", "abcdefghUV", "", ""}, "1,9"},
      {"decawm_off", "\x1b[?7l", {"", "abcdefghiV", "", ""}, "1,9"},
      {"decsc_decrc",
       "\x1b"
       "7\x1b"
       "8",
       {"", "abcdefghiJ", "UV", ""},
       "2,2"},
      {"decsc_cr_decrc",
       "\x1b"
       "7\r\x1b"
       "8",
       {"", "abcdefghiJ", "UV", ""},
       "2,2"},
      {"scosc_scorc", "\x1b[s\x1b[u", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"alt_screen_off", "\x1b[?1049h\x1b[?1049l", {"", "abcdefghiJ", "UV", ""}, "2,2"},
      {"rep", "\x1b[b", {"", "abcdefghiJ", "JUV", ""}, "2,3"},
  };
  std::vector<Case> out;
  for (const AfterWait& w : waits)
    out.push_back({w.name, 10, 4, "\x1b[2;1HabcdefghiJ" + w.control + "UV", w.screen, w.cursor});
  return out;
}

class Screens : public ::testing::TestWithParam<Case> {};

TEST_P(Screens, MatchExpectedText) {
  const Case& c = GetParam();
  auto whole = make_terminal(c.cols, c.rows);
  whole->write(c.bytes);
  EXPECT_EQ(rows_of(*whole), c.screen);
  EXPECT_EQ(cursor_of(*whole), c.cursor);

  auto bytewise = make_terminal(c.cols, c.rows);
  for (char ch : c.bytes) bytewise->write(&ch, 1);
  EXPECT_EQ(rows_of(*bytewise), c.screen) << "fed one byte at a time";
  EXPECT_EQ(cursor_of(*bytewise), c.cursor) << "fed one byte at a time";
}

INSTANTIATE_TEST_SUITE_P(Table, Screens, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(AfterWait, Screens, ::testing::ValuesIn(after_wait()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::vt::engine::testing
