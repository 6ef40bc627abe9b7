// The parser alone: bytes in, the verbs it reports out (as a compact log), for every split.

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vt/engine/parser.hpp"

namespace tarnwick::vt::engine {
namespace {

// Logs verbs as text: P(print run) U+hex X(control) E(esc) C(csi) O(osc) D(dcs).
class Log : public ParserSink {
 public:
  // The expected logs are compared as exact strings, so spacing matters: a print run ends in ")"
  // alone, while the other verbs end in a space.
  std::string out;
  std::string counts;  // the number of parameters of each CSI
  void print_ascii(const char* b, size_t n) override {
    // Only a print run leaves ")" as the last character, so a run arriving straight after another
    // is inserted before that parenthesis: "ab" then "c" gives P(abc), not P(ab)P(c). Without
    // this, the log would depend on where the input was cut.
    if (!out.empty() && out.back() == ')' && printing_) {
      out.insert(out.size() - 1, std::string(b, n));  // split runs read as one
      return;
    }
    out += "P(" + std::string(b, n) + ")";
    printing_ = true;
  }
  void print(uint32_t cp) override {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%X ", cp);
    out += buf;
    printing_ = false;
  }
  void execute(uint8_t c) override {
    out += "X" + std::to_string(c) + " ";
    printing_ = false;
  }
  void esc_dispatch(const Sequence& s) override {
    out += "E(" + inter(s) + s.final_byte + ") ";
    printing_ = false;
  }
  void csi_dispatch(const Sequence& s) override {
    // The count-and-character constructor gives an empty string when prefix is zero, so no NUL
    // byte gets into the log.
    out += "C(" + std::string(s.prefix ? 1 : 0, s.prefix) + params(s.params) + inter(s) +
           s.final_byte + ") ";
    // An empty list and one empty number read the same above; a few sequences tell them apart.
    counts += std::to_string(s.params.count) + ' ';
    printing_ = false;
  }
  // OSC text collects in osc_ and reaches the log only in osc_end, so the number of osc_put calls
  // leaves no trace.
  void osc_start() override { osc_.clear(); }
  void osc_put(const char* b, size_t n) override { osc_.append(b, n); }
  void osc_end(bool ok, bool bel) override {
    // "O!" marks a string that ended with ok false. ",st" means only that BEL did not end it, so
    // cancelled strings carry it too.
    out += std::string(ok ? "O(" : "O!(") + osc_ + (bel ? ",bel) " : ",st) ");
    printing_ = false;
  }
  // The header is rendered here and held in dcs_; dcs_put appends the data and dcs_unhook closes
  // the entry and logs it.
  void dcs_hook(const Sequence& s) override {
    dcs_ = "D(" + params(s.params) + inter(s) + s.final_byte + ":";
  }
  void dcs_put(const char* b, size_t n) override { dcs_.append(b, n); }
  void dcs_unhook(bool ok) override {
    out += dcs_ + (ok ? ") " : "!) ");
    printing_ = false;
  }

 private:
  static std::string inter(const Sequence& s) { return std::string(s.inter.data(), s.inter_count); }
  static std::string params(const Params& p) {
    std::string r;
    for (size_t i = 0; i < p.count; ++i) {
      if (i) r += p.is_sub(i) ? ":" : ";";
      // A parameter without its present bit prints as nothing, which keeps "1;;3" distinct from
      // "1;0;3".
      if (p.present_mask >> i & 1u) r += std::to_string(p.value[i]);
    }
    return r;
  }
  bool printing_ = false;
  std::string osc_, dcs_;
};

struct Case {
  const char* name;
  std::string bytes;
  std::string log;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. It
// shows the name in place of raw control bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string many(const char* piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

const std::vector<Case>& cases() {
  // The limit cases count to 32 parameters: many("1;", 40) + "2m" holds 41, and the log keeps the
  // first 32, all ones. Literals such as "\x1b" "7" are split because a hex escape takes in every
  // hex digit after it.
  static const std::vector<Case> c = {
      {"text_and_controls", "ab\r\ncd", "P(ab)X13 X10 P(cd)"},
      {"csi_params_and_defaults", "\x1b[1;;3H\x1b[m", "C(1;;3H) C(m) "},
      {"csi_private_and_intermediate", "\x1b[?25l\x1b[2 q\x1b[>4;2m", "C(?25l) C(2 q) C(>4;2m) "},
      {"sub_parameters", "\x1b[38:2::10:20:30m", "C(38:2::10:20:30m) "},
      {"parameter_saturates", "\x1b[123456789C", "C(65535C) "},
      {"thirty_second_parameter_is_kept", "\x1b[" + many("1;", 31) + "2m",
       "C(" + many("1;", 31) + "2m) "},
      {"parameters_past_the_limit_are_dropped", "\x1b[" + many("1;", 40) + "2m",
       "C(" + many("1;", 31) + "1m) "},
      {"sub_parameter_at_the_limit", "\x1b[" + many("1;", 31) + "2:3:4m",
       "C(" + many("1;", 31) + "2m) "},
      {"control_inside_csi", "\x1b[1\r2H", "X13 C(12H) "},
      {"can_cancels",
       "\x1b[12\x18"
       "x",
       "X24 P(x)"},
      {"esc_restarts",
       "\x1b[12\x1b"
       "7",
       "E(7) "},
      {"private_marker_late_is_ignored",
       "\x1b[1?h"
       "x",
       "P(x)"},
      {"esc_intermediates", "\x1b(0\x1b#8", "E((0) E(#8) "},
      {"osc_bel_and_st", "\x1b]0;hi\x07\x1b]2;yo\x1b\\", "O(0;hi,bel) O(2;yo,st) "},
      {"osc_with_utf8", "\x1b]2;\xc3\xa9\x07", "O(2;\xc3\xa9,bel) "},
      {"osc_cancelled_by_esc", "\x1b]2;x\x1b[A", "O!(2;x,st) C(A) "},
      {"osc_cancelled_by_can", "\x1b]2;x\x18y", "X24 O!(2;x,st) P(y)"},
      {"dcs_with_params", "\x1bP1;2$qm\x1b\\", "D(1;2$q:m) "},
      {"dcs_many_params", "\x1bP" + many("9;", 40) + "q\x1b\\", "D(" + many("9;", 31) + "9q:) "},
      {"apc_pm_sos_swallowed", "\x1b_abc\x1b\\\x1b^x\x1b\\\x1bXy\x1b\\z", "P(z)"},
      {"utf8_multibyte", "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", "U+E9 U+4E2D U+1F600 "},
      {"utf8_invalid_and_overlong",
       "\xff\xc0\xaf\xed\xa0\x80"
       "a",
       "U+FFFD U+FFFD U+FFFD U+FFFD U+FFFD P(a)"},
      {"c1_bytes_are_not_controls",
       "\x9b"
       "31m",
       "U+FFFD P(31m)"},
      {"del_is_ignored",
       "a\x7f"
       "b",
       "P(ab)"},
  };
  return c;
}

class ParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParserCases, LogIsTheSameForEverySplit) {
  const Case& c = GetParam();
  // The first step feeds the whole input at once; the others cut it into pieces, the last one
  // trimmed by std::min. Five bytes at step 2 arrive as 2, 2 and 1.
  for (size_t step :
       {c.bytes.size() ? c.bytes.size() : 1, size_t(1), size_t(2), size_t(3), size_t(7)}) {
    // Parser state carries over between feeds, so each step needs a fresh log and parser.
    Log log;
    Parser p(log);
    for (size_t at = 0; at < c.bytes.size(); at += step)
      p.feed(c.bytes.data() + at, std::min(step, c.bytes.size() - at));
    EXPECT_EQ(log.out, c.log) << "pieces of " << step;
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ParserCases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random streams of sequences and text, fed whole (the fast paths for printable runs, complete
// CSIs and UTF-8) and one byte at a time (the state machine), must report the same verbs.
std::string random_csi(std::mt19937& rng) {
  std::string s = "\x1b[";
  if (rng() % 4 == 0) s += static_cast<char>("<=>?"[rng() % 4]);
  // One sequence in forty gets 30 to 35 parameters, to land on both sides of the limit of 32; the
  // rest get 0 to 5.
  const int params = static_cast<int>(rng() % 40 == 0 ? 30 + rng() % 6 : rng() % 6);
  for (int i = 0; i < params; ++i) {
    if (i) s += rng() % 5 == 0 ? ':' : ';';
    // Zero digits leave an empty parameter, and the occasional run of up to 11 digits goes well
    // past the 65535 at which values saturate.
    const int digits = static_cast<int>(rng() % 8 == 0 ? rng() % 12 : rng() % 4);
    for (int d = 0; d < digits; ++d) s += static_cast<char>('0' + rng() % 10);
  }
  switch (rng() % 12) {
    case 0: s += static_cast<char>(0x20 + rng() % 16); break;    // intermediate
    // The range includes CAN (0x18) and ESC (0x1b), so the sequence may be cut short or restarted,
    // and the final byte below then means something else.
    case 1: s += static_cast<char>(rng() % 0x20); break;         // control inside
    case 2: s += static_cast<char>(0x7F + rng() % 0x81); break;  // DEL and high bytes
    case 3: s += static_cast<char>("<=>?"[rng() % 4]); break;    // late private marker
    default: break;
  }
  // Final bytes run from 0x40 to 0x7E; the modulus leaves out DEL.
  s += static_cast<char>(0x40 + rng() % 0x3F);
  return s;
}

TEST(ParserFastPaths, WholeBuffersGiveTheSameVerbsAsOneByteAtATime) {
  // Besides valid characters there are a surrogate, overlong forms, a value just past U+10FFFF (f4
  // 90 80 80) and that limit itself. Characters cut short run into whatever piece is drawn next.
  static const char* pieces[] = {"\xc3\xa9",
                                 "\xe4\xb8\xad",
                                 "\xf0\x9f\x98\x80",
                                 "\xcc\x81",
                                 "\xed\xa0\x80",
                                 "\xe0\x9f\xbf",
                                 "\xf0\x8f\xbf\xbf",
                                 "\xf4\x90\x80\x80",
                                 "\xf4\x8f\xbf\xbf",
                                 "\xf0\x9f\x98",
                                 "\xe2\x82",
                                 "\xc3",
                                 "\xff",
                                 "\r\n",
                                 "\x1b"
                                 "7",
                                 "\x18"};
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // The standard fixes the output of mt19937, so the seed in a failure message is enough to
    // rebuild the same bytes.
    std::mt19937 rng(seed);
    std::string bytes;
    for (int i = 0; i < 60; ++i) {
      switch (rng() % 4) {
        case 0:
        case 1: bytes += random_csi(rng); break;
        case 2:
          for (uint32_t n = rng() % 40; n; --n) bytes += static_cast<char>(0x20 + rng() % 0x5F);
          break;
        default: bytes += pieces[rng() % std::size(pieces)]; break;
      }
    }
    Log whole, bytewise;
    Parser a(whole), b(bytewise);
    a.feed(bytes.data(), bytes.size());
    // Each byte is a loop-local copy that is gone after its call, so the parser has to carry
    // unfinished sequences in its own state.
    for (char c : bytes) b.feed(&c, 1);
    ASSERT_EQ(whole.out, bytewise.out) << "seed " << seed;
    // This catches a difference that out hides: no parameters and one empty parameter both log as
    // C(m).
    ASSERT_EQ(whole.counts, bytewise.counts) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tarnwick::vt::engine
