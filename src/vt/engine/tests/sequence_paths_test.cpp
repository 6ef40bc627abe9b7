// Control sequences of numbers parsed from one buffer take a quick way of their own; fed one byte
// at a time, or cut in two between writes, they go through the state machine. Every way must
// leave the same cells, cursor, pen, dirty rows, modes and replies, alone and in random mixes,
// also with origin mode, margins, wide characters and a selection in the way.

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
      "\x1b[00000000002;000000000003H", "\x1b[5;70000H", "\x1b[3;00007H", "\x1b[00003;7H",
      // Colours and attributes
      "\x1b[m", "\x1b[0m", "\x1b[;m", "\x1b[31;42m", "\x1b[37;40m", "\x1b[30;47m", "\x1b[91;102m",
      "\x1b[97;107m", "\x1b[39;49m", "\x1b[39m", "\x1b[49m", "\x1b[1;4;7m", "\x1b[1;;4m",
      "\x1b[;31m", "\x1b[22;23;24;25;27;28;29m", "\x1b[2;3;5;6;8;9;21;53;55m", "\x1b[38;5;196m",
      "\x1b[48;5;21m", "\x1b[38;5;0m", "\x1b[38;5;255m", "\x1b[38;5;300m", "\x1b[38;5m",
      "\x1b[38;5;m", "\x1b[38m", "\x1b[48m", "\x1b[38;2;1;2;3m", "\x1b[48;2;10;20;30m",
      "\x1b[48;2;10;20m", "\x1b[38;2;300;2;3m", "\x1b[38:5:100m", "\x1b[38:2::1:2:3m", "\x1b[4:3m",
      "\x1b[4:0m", "\x1b[4:m", "\x1b[58;5;3m", "\x1b[59m", "\x1b[38;5;1;48;5;2;1m",
      "\x1b[1;38;5;33;4m", "\x1b[38;5;1;2m", "\x1b[7;27m", "\x1b[10;11;12;26;50;65535m",
      "\x1b[>4;2m", "\x1b[31;32;33;34;35;36;37;41;42;43;44;45;46;47;90;91;92;93;94;95;96;97m",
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

// Palette colours (38;5;n, 48;5;n) in the forms each reader takes, from a pen of red on green: what
// the pen holds after them, written whole with text after them and a byte at a time.
TEST(SequencePaths, PaletteColoursSetThePen) {
  const uint32_t red = color::index(1), green = color::index(2);
  struct Case {
    const char* seq;
    uint32_t fg, bg;
    uint16_t attrs;
  };
  const Case cases[] = {
      {"\x1b[38;5;196m", color::index(196), green, 0},
      {"\x1b[48;5;21m", red, color::index(21), 0},
      {"\x1b[38;5;7m", color::index(7), green, 0},
      {"\x1b[38;5;300m", color::index(255), green, 0},
      {"\x1b[38;5;00042m", color::index(42), green, 0},
      {"\x1b[38;5;m", color::index(0), green, 0},
      {"\x1b[38;5m", red, green, 0},
      {"\x1b[58;5;3m", red, green, 0},
      {"\x1b[38;5:3m", color::index(3), green, 0},
      {"\x1b[38:5:100m", color::index(100), green, 0},
      {"\x1b[1;38;5;33;4m", color::index(33), green,
       uint16_t(attr::bold | 1 << attr::underline_shift)},
      {"\x1b[38;5;1;48;5;2;1m", color::index(1), color::index(2), attr::bold},
      {"\x1b[48;5;9;7m", red, color::index(9), attr::inverse},
  };
  for (const Case& c : cases) {
    // Alone in the write, and with text after it (the quick readers look ahead).
    for (const char* text : {"", "xyzzy-xyzzy"}) {
      Pair p;
      p.write("\x1b[31;42m" + std::string(c.seq) + text);
      for (const TerminalCore* t : {&p.a(), &p.b()}) {
        EXPECT_EQ(t->pen.fg, c.fg) << c.seq;
        EXPECT_EQ(t->pen.bg, c.bg) << c.seq;
        EXPECT_EQ(t->pen.attrs, c.attrs) << c.seq;
      }
    }
  }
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
      // The quick way reads eight bytes at a time, so text follows in the same write.
      p.write(seq + "xyzzy-xyzzy");
      EXPECT_EQ(changed_rows(p.a(), ga), changed_rows(p.b(), gb)) << "sequence " << index;
      expect_same_screen(p.a(), p.b(), index);
      if (HasFatalFailure()) return;
    }
    ++index;
  }
}

// Every other final a program sends with numbers, in the forms the quick way reads (markers,
// empty and zero numbers, sub-parameters) and in those it leaves to the state machine
// (intermediates, a control or DEL inside, a number too long, too many numbers).
const std::vector<std::string>& other_sequences() {
  static const std::vector<std::string> s = {
      // Moves
      "\x1b[A", "\x1b[0A", "\x1b[3A", "\x1b[9B", "\x1b[2e", "\x1b[4C", "\x1b[30a", "\x1b[3D",
      "\x1b[2E", "\x1b[F", "\x1b[5G", "\x1b[7`", "\x1b[3;4f", "\x1b[;4f", "\x1b[4d", "\x1b[0d",
      "\x1b[2I", "\x1b[2Z", "\x1b[3j", "\x1b[0j", "\x1b[2k", "\x1b[99k", "\x1b[1\r;2H",
      "\x1b[1;2\x7fH", "\x1b[12345678A", "\x1b[65536C",
      // Editing and scrolling
      "\x1b[2@", "\x1b[3P", "\x1b[2X", "\x1b[2L", "\x1b[M", "\x1b[2S", "\x1b[2T", "\x1b[1;2;3;4;5T",
      "\x1b[3b", "\x1b[J", "\x1b[1J", "\x1b[2J", "\x1b[?1J", "\x1b[?2J",
      // Tabs, margins, modes, the saved cursor
      "\x1b[g", "\x1b[3g", "\x1b[4h", "\x1b[4;20l", "\x1b[2;5r", "\x1b[;5r", "\x1b[4;r", "\x1b[r",
      "\x1b[?69h\x1b[3;9s", "\x1b[s", "\x1b[u", "\x1b[?6;7h", "\x1b[?6l", "\x1b[?7l",
      "\x1b[?25;;1h", "\x1b[?1049h", "\x1b[?1049l", "\x1b[?47h", "\x1b[?1000;1006h", "\x1b[?2004h",
      "\x1b[2 q", "\x1b[!p", "\x1b[?1;2s",
      // Replies and key reporting
      "\x1b[5n", "\x1b[6n", "\x1b[?6n", "\x1b[?15n", "\x1b[?996n", "\x1b[c", "\x1b[0c", "\x1b[>c",
      "\x1b[>0q", "\x1b[?u", "\x1b[>5u", "\x1b[<u", "\x1b[<9u", "\x1b[=3;2u", "\x1b[>4;2m",
      "\x1b[>4n", "\x1b[?2004$p", "\x1b[4$p", "\x1b[14t", "\x1b[18t", "\x1b[16t",
      // Unknown finals, markers and groups
      "\x1b[5y", "\x1b[1;2~", "\x1b[=5c", "\x1b[>1:2:3m", "\x1b[1:2A", "\x1b[?q"};
  return s;
}

// Whatever a sequence may set besides the screen, as text to compare.
std::string state_of(const TerminalCore& t) {
  std::string s(reinterpret_cast<const char*>(&t.modes), sizeof t.modes);
  for (uint32_t v : {uint32_t(t.top), uint32_t(t.bottom), uint32_t(t.left), uint32_t(t.right),
                     uint32_t(t.modify_other_keys), uint32_t(t.scr->kitty_flags()),
                     uint32_t(t.program_style.value_or(CursorStyle(99))),
                     uint32_t(t.program_blink.value_or(false)), uint32_t(t.scr->saved.valid),
                     uint32_t(t.scr->saved.x), uint32_t(t.scr->saved.y)})
    s += std::to_string(v) + ",";
  for (bool stop : t.tabs) s += stop ? 'T' : '.';
  return s;
}

TEST(SequencePaths, EveryCsiMatchesTheStateMachineWholeAndCut) {
  const std::string setup =
      "\x1b[44m0123456789\xe4\xb8\xad"
      "abcdefgh\r\n\x1b[0;33m\xf0\x9f\x98\x80"
      "e\xcc\x81 wxyz\r\n\tq\x1b[3;3H\xe4\xb8\xad\xe4\xb8\xad\x1b[2;12H";
  auto make = [](Recorder& rec) {
    auto t = make_terminal(20, 6, &rec);
    rec.size = SizeReport{6, 20, 8, 16};
    rec.scheme = ColorScheme::dark;
    (void)t->resize(20, 6, 8, 16);
    return t;
  };
  std::vector<std::string> all = sequences();
  all.insert(all.end(), other_sequences().begin(), other_sequences().end());
  uint32_t index = 0;
  for (const std::string& seq : all) {
    for (const char* mode : {"", "\x1b[2;5r\x1b[?6h\x1b[?69h\x1b[4;15s\x1b[2;3H"}) {
      // Text follows: the quick way reads eight bytes at a time, and the last few of a write one
      // at a time.
      const std::string bytes = seq + "xyzzy-xyzzy";
      Recorder ref_rec;
      auto ref = make(ref_rec);
      ref->write(setup);
      ref->write(mode);
      const std::vector<uint64_t> ref_gens = gens_of(*ref->impl().core);
      ref_rec.replies.clear();
      for (char c : bytes) ref->write(&c, 1);
      const TerminalCore& b = *ref->impl().core;
      // Whole (cut 0), cut in two at every byte, and whole at the end of a write.
      for (size_t cut = 0; cut <= seq.size(); ++cut) {
        Recorder rec;
        auto t = make(rec);
        t->write(setup);
        t->write(mode);
        const std::vector<uint64_t> gens = gens_of(*t->impl().core);
        rec.replies.clear();
        t->write(bytes.substr(0, cut));
        t->write(bytes.substr(cut));
        const TerminalCore& a = *t->impl().core;
        const uint32_t tag = index * 1000 + uint32_t(cut);
        EXPECT_EQ(rec.replies, ref_rec.replies) << "sequence " << index << " cut " << cut;
        EXPECT_EQ(state_of(a), state_of(b)) << "sequence " << index << " cut " << cut;
        EXPECT_EQ(changed_rows(a, gens), changed_rows(b, ref_gens))
            << "sequence " << index << " cut " << cut;
        expect_same_screen(a, b, tag);
        if (HasFatalFailure()) return;
      }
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
      const uint32_t pick = rng() % 7;
      if (pick == 0) {
        // Anywhere on the screen and past it.
        bytes += "\x1b[" + std::to_string(rng() % 9) + ";" + std::to_string(rng() % 24) + "H";
      } else if (pick < 4) {
        bytes += sequences()[rng() % sequences().size()];
      } else if (pick == 6) {
        bytes += other_sequences()[rng() % other_sequences().size()];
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
