// Text printed in batches (whole writes) and one code point at a time (one byte per write) must
// leave identical cells: code points, styles, wide halves, grapheme marks, wrap flags, cursor and
// the character REP repeats. Random lines of mixed scripts hit every way out of a batch.

#include <random>
#include <string>

#include "helpers.hpp"
#include "same_screen.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

std::string random_stream(uint32_t seed, uint16_t cols, uint16_t rows) {
  static const char* pieces[] = {"\xe4\xb8\xad",
                                 "\xe6\x96\x87",
                                 "\xf0\x9f\x98\x80",
                                 "\xcc\x81",
                                 "\xcc\x88",
                                 "\xc3\xa9",
                                 "\xd0\x96",
                                 "\xe2\x80\x8d",
                                 "\xef\xb8\x8f",
                                 "\xc2\x85",
                                 "x",
                                 "  ",
                                 "abcdefghijklmnopqrst",
                                 "\r",
                                 "\n",
                                 "\b",
                                 "\t",
                                 "\x1b[1;31m",
                                 "\x1b[0m",
                                 "\x1b[44m",
                                 "\x1b[4h",
                                 "\x1b[4l",
                                 "\x1b[?7l",
                                 "\x1b[?7h",
                                 "\x1b[3b",
                                 "\x1b(0",
                                 "\x1b(B",
                                 "\x1b"
                                 "N",
                                 "\x1b[2K",
                                 "\x1b[3@",
                                 "\x1b[2P",
                                 "\x1b[?2027h",
                                 "\x1b[?2027l"};
  std::mt19937 rng(seed);
  std::string s = "\x1b[?69h\x1b[3;" + std::to_string(cols - 3) + "s";
  for (int i = 0; i < 600; ++i) {
    uint32_t r = rng() % 100;
    if (r < 6) {
      s +=
          "\x1b[" + std::to_string(1 + rng() % rows) + ";" + std::to_string(1 + rng() % cols) + "H";
    } else if (r < 8) {
      s += rng() % 2 ? "\x1b[?69l" : "\x1b[?69h\x1b[3;" + std::to_string(cols - 3) + "s";
    } else {
      s += pieces[rng() % std::size(pieces)];
    }
  }
  return s;
}

TEST(PrintPaths, BatchedTextMatchesOneCodePointAtATime) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const uint16_t cols = static_cast<uint16_t>(8 + seed % 13), rows = 5;
    std::string bytes = random_stream(seed, cols, rows);
    auto whole = make_terminal(cols, rows);
    whole->write(bytes);
    auto bytewise = make_terminal(cols, rows);
    for (char ch : bytes) bytewise->write(&ch, 1);
    expect_same_screen(*whole->impl().core, *bytewise->impl().core, seed);
    EXPECT_EQ(whole->screen_text(), bytewise->screen_text()) << "seed " << seed;
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tarnwick::vt::engine::testing
