// Cursor moves, colour changes and erases parsed from one buffer take quick paths of their own;
// fed one byte at a time they go through the state machine and the general dispatch. Both ways
// must leave the same cells, cursor, pen and dirty rows, alone and in random mixes, also with
// origin mode, margins, wide characters and a selection in the way.

#include <random>
#include <string>
#include <vector>

#include "helpers.hpp"
#include "same_screen.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

// Sequences with a quick path, in their usual forms and in the forms it must leave to the
// general one (defaults, zeros, saturated numbers, sub-parameters, markers, too many numbers).
const std::vector<std::string>& sequences() {
  static const std::vector<std::string> s = {
      // Cursor position
      "\x1b[H", "\x1b[5;7H", "\x1b[;7H", "\x1b[5;H", "\x1b[0;0H", "\x1b[5H", "\x1b[99;999H",
      "\x1b[70000;70000H", "\x1b[3;4;5H", "\x1b[2;3f", "\x1b[2:3H", "\x1b[?2;3H",
      "\x1b[00000000002;000000000003H",
      // Colours and attributes
      "\x1b[m", "\x1b[0m", "\x1b[;m", "\x1b[31;42m", "\x1b[37;40m", "\x1b[30;47m", "\x1b[91;102m",
      "\x1b[97;107m", "\x1b[39;49m", "\x1b[39m", "\x1b[49m", "\x1b[1;4;7m", "\x1b[1;;4m",
      "\x1b[;31m", "\x1b[22;23;24;25;27;28;29m", "\x1b[2;3;5;6;8;9;21;53;55m", "\x1b[38;5;196m",
      "\x1b[48;5;21m", "\x1b[38;5;0m", "\x1b[38;5;255m", "\x1b[38;5;300m", "\x1b[38;5m",
      "\x1b[38;5;m", "\x1b[38m", "\x1b[48m", "\x1b[38;2;1;2;3m", "\x1b[48;2;10;20;30m",
      "\x1b[48;2;10;20m", "\x1b[38;2;300;2;3m", "\x1b[38:5:100m", "\x1b[38:2::1:2:3m", "\x1b[4:3m",
      "\x1b[4:0m", "\x1b[58;5;3m", "\x1b[59m", "\x1b[38;5;1;48;5;2;1m", "\x1b[1;38;5;33;4m",
      "\x1b[38;5;1;2m", "\x1b[7;27m", "\x1b[10;11;12;26;50;65535m", "\x1b[>4;2m",
      "\x1b[31;32;33;34;35;36;37;41;42;43;44;45;46;47;90;91;92;93;94;95;96;97m",
      // Erase in line
      "\x1b[K", "\x1b[0K", "\x1b[1K", "\x1b[2K", "\x1b[3K", "\x1b[;K", "\x1b[1;2K", "\x1b[?K",
      "\x1b[?2K", "\x1b[0:1K"};
  return s;
}

// What the sequences meet: text (wide, joined, at the margin), controls and the modes that
// change what a cursor move or an erase does.
const std::vector<std::string>& scenery() {
  static const std::vector<std::string> s = {"ab",
                                             "cdefghijklmnopqrstuvwxyz",
                                             "\xe4\xb8\xad",
                                             "e\xcc\x81",
                                             "\xf0\x9f\x98\x80",
                                             "\r\n",
                                             "\r",
                                             "\b",
                                             "\t",
                                             "\x1b[3b",
                                             "\x1b[2;5r",
                                             "\x1b[r",
                                             "\x1b[?6h",
                                             "\x1b[?6l",
                                             "\x1b[?69h\x1b[3;9s",
                                             "\x1b[?69l",
                                             "\x1b[?7l",
                                             "\x1b[?7h",
                                             "\x1b[4h",
                                             "\x1b[4l",
                                             "\x1b[?1049h",
                                             "\x1b[?1049l",
                                             "\x1b(0",
                                             "\x1b(B",
                                             "\x1b"
                                             "7",
                                             "\x1b"
                                             "8"};
  return s;
}

struct Pair {
  std::unique_ptr<Terminal> whole = make_terminal(20, 6);
  std::unique_ptr<Terminal> bytewise = make_terminal(20, 6);

  void write(const std::string& bytes) {
    whole->write(bytes);
    for (char c : bytes) bytewise->write(&c, 1);
  }
  TerminalCore& a() { return *whole->impl().core; }
  TerminalCore& b() { return *bytewise->impl().core; }
};

// Rows changed since `gens` was taken, as a bit per row.
uint32_t changed_rows(const TerminalCore& t, const std::vector<uint64_t>& gens) {
  uint32_t mask = 0;
  for (uint16_t y = 0; y < t.rows; ++y)
    if (t.scr->at(y).gen != gens[y]) mask |= 1u << y;
  return mask;
}

std::vector<uint64_t> gens_of(const TerminalCore& t) {
  std::vector<uint64_t> g;
  for (uint16_t y = 0; y < t.rows; ++y) g.push_back(t.scr->at(y).gen);
  return g;
}

TEST(SequencePaths, EachSequenceAloneMatchesTheStateMachine) {
  // A coloured screen with wide characters and marks where the erases land.
  const std::string setup =
      "\x1b[44m0123456789\xe4\xb8\xad"
      "abcdefgh\r\n\x1b[0;33m\xf0\x9f\x98\x80"
      "e\xcc\x81 wxyz\x1b[45m\x1b[2K\x1b[3;3H\xe4\xb8\xad\xe4\xb8\xad\x1b[1;12H";
  uint32_t index = 0;
  for (const std::string& seq : sequences()) {
    for (const char* mode : {"", "\x1b[2;5r\x1b[?6h\x1b[?69h\x1b[4;15s\x1b[2;3H"}) {
      Pair p;
      p.write(setup);
      p.write(mode);
      const std::vector<uint64_t> ga = gens_of(p.a()), gb = gens_of(p.b());
      // The quick ways read eight bytes at a time: a sequence alone at the end of a write is
      // left to the parser, so text follows it in the same write.
      p.write(seq + "xyzzy-xyzzy");
      EXPECT_EQ(changed_rows(p.a(), ga), changed_rows(p.b(), gb)) << "sequence " << index;
      expect_same_screen(p.a(), p.b(), index);
      if (HasFatalFailure()) return;
    }
    ++index;
  }
}

TEST(SequencePaths, RandomMixesMatchTheStateMachine) {
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    std::mt19937 rng(seed);
    Pair p;
    // Every fifth stream carries a selection, which erases and prints must clear.
    const bool select = seed % 5 == 0;
    // Written whole a hundred pieces at a time, with the selection set in between.
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
      if (select && i % 100 == 0) {
        p.write(bytes);
        bytes.clear();
        GridRef from, to;
        ASSERT_EQ(p.whole->grid_ref(Point{PointTag::active, {2, 1}}, from), Status::ok);
        ASSERT_EQ(p.whole->grid_ref(Point{PointTag::active, {10, 3}}, to), Status::ok);
        Selection sel{from, to};
        ASSERT_EQ(p.whole->set_selection(&sel), Status::ok);
        ASSERT_EQ(p.bytewise->set_selection(&sel), Status::ok);
      }
      const uint32_t pick = rng() % 6;
      if (pick == 0) {
        // Anywhere on the screen and past it.
        bytes += "\x1b[" + std::to_string(rng() % 9) + ";" + std::to_string(rng() % 24) + "H";
      } else if (pick < 4) {
        bytes += sequences()[rng() % sequences().size()];
      } else {
        bytes += scenery()[rng() % scenery().size()];
      }
    }
    p.write(bytes);
    expect_same_screen(p.a(), p.b(), seed);
    EXPECT_EQ(p.a().selection.has_value(), p.b().selection.has_value()) << "seed " << seed;
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
