#include "vt/engine/parser.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

#include "vt/engine/scan.hpp"

namespace tarnwick::vt::engine {
namespace {

using State = Parser::State;

enum class Action : uint8_t {
  none,     // stay silent
  execute,  // C0 control
  print,    // printable (ground only)
  collect,  // intermediate or private marker
  param,    // digit, ';' or ':'
  esc,      // esc_dispatch
  csi,      // csi_dispatch
  put,      // string byte (OSC, DCS)
  utf8,     // byte >= 0x80 in ground
  end_bel,  // BEL ending an OSC string
};

struct Entry {
  Action action = Action::none;
  State next = State::count_;  // count_: stay in the current state
};

struct Range {
  uint8_t lo, hi;
  Action action;
  State next;
};

using Table = std::array<std::array<Entry, 256>, static_cast<size_t>(State::count_)>;

constexpr void fill(Table& t, State s, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    for (int b = r.lo; b <= r.hi; ++b) t[static_cast<size_t>(s)][b] = Entry{r.action, r.next};
}

constexpr State stay = State::count_;

// The C0 rows shared by the escape and CSI states: controls execute and the sequence goes on
// (CAN, SUB and ESC are handled for every state below).
constexpr Range c0_exec{0x00, 0x1F, Action::execute, stay};

// Transitions follow the DEC VT500 parser diagram; each state's row reads as in that diagram.
constexpr Table build_table() {
  Table t{};
  // Every byte not listed below leaves the state unchanged and does nothing.
  for (auto& row : t)
    for (auto& e : row) e = Entry{Action::none, State::count_};
  fill(t, State::ground,
       {{0x00, 0x1F, Action::execute, stay},
        {0x20, 0x7E, Action::print, stay},
        {0x80, 0xFF, Action::utf8, stay}});
  fill(t, State::escape,
       {c0_exec,
        {0x20, 0x2F, Action::collect, State::escape_intermediate},
        {0x30, 0x7E, Action::esc, State::ground},
        {0x50, 0x50, Action::none, State::dcs_entry},
        {0x58, 0x58, Action::none, State::sos_pm_apc_string},
        {0x5B, 0x5B, Action::none, State::csi_entry},
        {0x5D, 0x5D, Action::none, State::osc_string},
        {0x5E, 0x5F, Action::none, State::sos_pm_apc_string}});
  fill(t, State::escape_intermediate,
       {c0_exec, {0x20, 0x2F, Action::collect, stay}, {0x30, 0x7E, Action::esc, State::ground}});
  fill(t, State::csi_entry,
       {c0_exec,
        {0x20, 0x2F, Action::collect, State::csi_intermediate},
        {0x30, 0x3B, Action::param, State::csi_param},
        {0x3C, 0x3F, Action::collect, State::csi_param},
        {0x40, 0x7E, Action::csi, State::ground}});
  fill(t, State::csi_param,
       {c0_exec,
        {0x20, 0x2F, Action::collect, State::csi_intermediate},
        {0x30, 0x3B, Action::param, stay},
        {0x3C, 0x3F, Action::none, State::csi_ignore},
        {0x40, 0x7E, Action::csi, State::ground}});
  fill(t, State::csi_intermediate,
       {c0_exec,
        {0x20, 0x2F, Action::collect, stay},
        {0x30, 0x3F, Action::none, State::csi_ignore},
        {0x40, 0x7E, Action::csi, State::ground}});
  fill(t, State::csi_ignore, {c0_exec, {0x40, 0x7E, Action::none, State::ground}});
  fill(t, State::dcs_entry,
       {{0x20, 0x2F, Action::collect, State::dcs_intermediate},
        {0x30, 0x3B, Action::param, State::dcs_param},
        {0x3C, 0x3F, Action::collect, State::dcs_param},
        {0x40, 0x7E, Action::none, State::dcs_passthrough}});
  fill(t, State::dcs_param,
       {{0x20, 0x2F, Action::collect, State::dcs_intermediate},
        {0x30, 0x3B, Action::param, stay},
        {0x3C, 0x3F, Action::none, State::dcs_ignore},
        {0x40, 0x7E, Action::none, State::dcs_passthrough}});
  fill(t, State::dcs_intermediate,
       {{0x20, 0x2F, Action::collect, stay},
        {0x30, 0x3F, Action::none, State::dcs_ignore},
        {0x40, 0x7E, Action::none, State::dcs_passthrough}});
  fill(t, State::dcs_passthrough,
       {{0x00, 0x7E, Action::put, stay}, {0x80, 0xFF, Action::put, stay}});
  fill(t, State::osc_string,
       {{0x07, 0x07, Action::end_bel, State::ground}, {0x20, 0xFF, Action::put, stay}});
  // Anywhere: CAN and SUB abort the sequence, ESC starts a new one. The string states treat ESC
  // specially (it may begin ST), see feed_byte.
  for (size_t s = 0; s < static_cast<size_t>(State::count_); ++s) {
    t[s][0x18] = Entry{Action::execute, State::ground};
    t[s][0x1A] = Entry{Action::execute, State::ground};
    t[s][0x1B] = Entry{Action::none, State::escape};
  }
  return t;
}

constexpr Table kTable = build_table();

bool is_string_state(State s) {
  return s == State::osc_string || s == State::dcs_passthrough || s == State::dcs_ignore ||
         s == State::sos_pm_apc_string;
}

}  // namespace

void Parser::reset() {
  if (string_kind_ == StringKind::osc) sink_.osc_end(false, false);
  if (string_kind_ == StringKind::dcs) sink_.dcs_unhook(false);
  string_kind_ = StringKind::none;
  state_ = State::ground;
  string_esc_ = false;
  chunk_len_ = 0;
  utf8_need_ = 0;
  clear();
}

void Parser::clear() {
  seq_.params.count = 0;
  seq_.params.sub_mask = 0;
  seq_.params.present_mask = 0;
  seq_.prefix = 0;
  seq_.inter_count = 0;
  seq_.final_byte = 0;
  param_started_ = false;
  params_full_ = false;
}

void Parser::flush_string() {
  if (chunk_len_ == 0) return;
  if (string_kind_ == StringKind::osc) sink_.osc_put(chunk_.data(), chunk_len_);
  if (string_kind_ == StringKind::dcs) sink_.dcs_put(chunk_.data(), chunk_len_);
  chunk_len_ = 0;
}

void Parser::string_byte(uint8_t b) {
  if (string_kind_ != StringKind::osc && string_kind_ != StringKind::dcs) return;
  chunk_[chunk_len_++] = static_cast<char>(b);
  if (chunk_len_ == chunk_.size()) flush_string();
}

void Parser::transition(State next) {
  State prev = state_;
  if (next == prev) return;
  // Leaving a string state without ST (CAN, SUB or a new sequence) cancels the string.
  if (prev == State::osc_string && string_kind_ == StringKind::osc) {
    flush_string();
    sink_.osc_end(false, false);
    string_kind_ = StringKind::none;
  } else if (prev == State::dcs_passthrough && string_kind_ == StringKind::dcs) {
    flush_string();
    sink_.dcs_unhook(false);
    string_kind_ = StringKind::none;
  }
  state_ = next;
  switch (next) {
    case State::escape:
    case State::csi_entry:
    case State::dcs_entry: clear(); break;
    case State::osc_string:
      string_kind_ = StringKind::osc;
      chunk_len_ = 0;
      sink_.osc_start();
      break;
    case State::dcs_passthrough:
      string_kind_ = StringKind::dcs;
      chunk_len_ = 0;
      sink_.dcs_hook(seq_);
      break;
    case State::sos_pm_apc_string:
    case State::dcs_ignore: string_kind_ = StringKind::other; break;
    default: break;
  }
}

void Parser::param_byte(uint8_t b) {
  Params& p = seq_.params;
  if (!param_started_) {
    param_started_ = true;
    p.count = 1;
    p.value[0] = 0;
  }
  if (params_full_) return;
  if (b == ';' || b == ':') {
    if (p.count >= kMaxParams) {
      // Further parameters (and their digits) are dropped; the sequence still runs.
      params_full_ = true;
      return;
    }
    p.value[p.count] = 0;
    if (b == ':') p.sub_mask |= 1u << p.count;
    ++p.count;
    return;
  }
  size_t i = p.count - 1u;
  if (i >= kMaxParams) return;
  uint32_t v = p.value[i] * 10 + (b - '0');
  p.value[i] = v > kMaxParamValue ? kMaxParamValue : v;
  p.present_mask |= 1u << i;
}

void Parser::collect(uint8_t b) {
  if (b >= 0x3C && b <= 0x3F) {
    seq_.prefix = static_cast<char>(b);
    return;
  }
  if (seq_.inter_count < kMaxIntermediates) {
    seq_.inter[seq_.inter_count++] = static_cast<char>(b);
  } else {
    // Too many intermediates: no known sequence has them; make the final byte unmatchable.
    seq_.inter[0] = 0x7F;
  }
}

void Parser::ground_utf8(uint8_t b) {
  if (utf8_need_ == 0) {
    if (b >= 0xC2 && b <= 0xDF) {
      utf8_cp_ = b & 0x1F, utf8_need_ = 1, utf8_min_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8_cp_ = b & 0x0F, utf8_need_ = 2, utf8_min_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8_cp_ = b & 0x07, utf8_need_ = 3, utf8_min_ = 0x10000;
    } else {
      sink_.print(0xFFFD);
      return;
    }
    utf8_seen_ = 0;
    return;
  }
  if ((b & 0xC0) != 0x80) {
    // A sequence cut short: one replacement for it, then this byte starts afresh.
    utf8_need_ = 0;
    sink_.print(0xFFFD);
    ground_utf8(b);
    return;
  }
  utf8_cp_ = utf8_cp_ << 6 | (b & 0x3F);
  ++utf8_seen_;
  // Reject overlong forms and surrogates as soon as the second byte shows them.
  if (utf8_seen_ == 1) {
    uint32_t top = utf8_cp_ << (6 * (utf8_need_ - 1));
    if ((utf8_need_ == 2 && (top < 0x800 || (top >= 0xD800 && top <= 0xDFFF))) ||
        (utf8_need_ == 3 && (top < 0x10000 || top > 0x10FFFF))) {
      utf8_need_ = 0;
      sink_.print(0xFFFD);
      return;
    }
  }
  if (utf8_seen_ == utf8_need_) {
    utf8_need_ = 0;
    sink_.print(utf8_cp_ >= utf8_min_ ? utf8_cp_ : 0xFFFD);
  }
}

void Parser::feed_byte(uint8_t b) {
  if (utf8_need_ && state_ == State::ground && (b & 0xC0) != 0x80) {
    utf8_need_ = 0;
    sink_.print(0xFFFD);
  }
  if (is_string_state(state_)) {
    if (string_esc_) {
      string_esc_ = false;
      if (b == '\\') {
        flush_string();
        if (string_kind_ == StringKind::osc) sink_.osc_end(true, false);
        if (string_kind_ == StringKind::dcs) sink_.dcs_unhook(true);
        string_kind_ = StringKind::none;
        state_ = State::ground;
        return;
      }
      // Not ST: the string is cancelled and this byte follows an ESC.
      transition(State::escape);
      feed_byte(b);
      return;
    }
    if (b == 0x1B) {
      string_esc_ = true;
      return;
    }
  }
  const Entry& e = kTable[static_cast<size_t>(state_)][b];
  switch (e.action) {
    case Action::none: break;
    case Action::execute: sink_.execute(b); break;
    case Action::print: {
      char c = static_cast<char>(b);
      sink_.print_ascii(&c, 1);
      break;
    }
    case Action::collect: collect(b); break;
    case Action::param: param_byte(b); break;
    case Action::esc:
      seq_.final_byte = static_cast<char>(b);
      sink_.esc_dispatch(seq_);
      break;
    case Action::csi:
      seq_.final_byte = static_cast<char>(b);
      sink_.csi_dispatch(seq_);
      break;
    case Action::put: string_byte(b); break;
    case Action::utf8: ground_utf8(b); break;
    case Action::end_bel:
      flush_string();
      sink_.osc_end(true, true);
      string_kind_ = StringKind::none;
      state_ = State::ground;
      return;
  }
  if (e.next != State::count_) {
    if (e.next == State::dcs_passthrough) seq_.final_byte = static_cast<char>(b);
    transition(e.next);
  }
}

// A complete "ESC [ numbers final" inside the buffer is by far the most common sequence; it is
// read in one go. Anything unusual returns 0 and goes through the state machine instead, which
// gives the same result.
size_t Parser::fast_csi(const uint8_t* p, const uint8_t* end) {
  const size_t n = scan::read_csi(p, end, seq_);
  if (n) sink_.csi_dispatch(seq_);
  return n;
}

void ParserSink::print_run(const uint32_t* cps, size_t n) {
  char ascii[64];
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    if (cps[i] < 0x80) {
      ascii[k++] = static_cast<char>(cps[i]);
      if (k < sizeof ascii && i + 1 < n && cps[i + 1] < 0x80) continue;
      print_ascii(ascii, k);
      k = 0;
    } else {
      print(cps[i]);
    }
  }
}

namespace {
// Length of the well-formed sequence at p that decodes to a printable code point, else 0. The
// same rules as the single-sequence paths of feed(), so both give the same code points.
inline size_t utf8_seq(const uint8_t* p, const uint8_t* end, uint32_t& cp) {
  const uint8_t b0 = *p;
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (p + 3 < end && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
      cp = uint32_t(b0 & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6 |
           (p[3] & 0x3F);
      if (cp >= 0x10000 && cp <= 0x10FFFF) return 4;
    }
    return 0;
  }
  if (b0 < 0xC2 || b0 > 0xEF || p + 2 >= end) return 0;
  if (b0 < 0xE0) {
    if ((p[1] & 0xC0) != 0x80) return 0;
    cp = uint32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  if ((p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
  cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
  return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 0;
}
}  // namespace

// Sequence length by lead byte for text_run: 1 for printable ASCII, 2 to 4 for the leads of
// well-formed sequences, 0 for anything that ends the run.
constexpr std::array<uint8_t, 256> kTextLength = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0x20; b < 0x7F; ++b) t[b] = 1;
  for (int b = 0xC2; b <= 0xDF; ++b) t[b] = 2;
  for (int b = 0xE0; b <= 0xEF; ++b) t[b] = 3;
  for (int b = 0xF0; b <= 0xF4; ++b) t[b] = 4;
  return t;
}();

namespace {
// Four bytes from p (little-endian) begin with a three-byte sequence led by E1..EC or EE..EF:
// every such sequence with continuation bytes is well formed (E0 may be overlong, ED may encode
// a surrogate; both take the general decode).
inline bool is_plain_three(uint32_t w) {
  const uint32_t lead = w & 0xFF;
  return (w & 0xC0C0F0) == 0x8080E0 && lead != 0xE0 && lead != 0xED;
}

inline uint32_t plain_three(uint32_t w) {
  return (w & 0x0F) << 12 | (w >> 2 & 0xFC0) | (w >> 16 & 0x3F);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four of those sequences at a time, while sixteen bytes are left and all four are of that form
// (what is_plain_three tests, for each): a line of ideographs decodes in a few instructions a
// character. Writes at most `room` code points and returns how many.
__attribute__((target("ssse3"))) size_t plain_threes_ssse3(const uint8_t* p, const uint8_t* end,
                                                           uint32_t* out, size_t room) {
  // The lead and continuation bytes of four sequences, and the bytes past them left out.
  const __m128i tag_mask = _mm_setr_epi8(char(0xF0), char(0xC0), char(0xC0), char(0xF0), char(0xC0),
                                         char(0xC0), char(0xF0), char(0xC0), char(0xC0), char(0xF0),
                                         char(0xC0), char(0xC0), 0, 0, 0, 0);
  const __m128i tag_value = _mm_setr_epi8(
      char(0xE0), char(0x80), char(0x80), char(0xE0), char(0x80), char(0x80), char(0xE0),
      char(0x80), char(0x80), char(0xE0), char(0x80), char(0x80), 0, 0, 0, 0);
  // Each sequence into a word of its own, last byte lowest.
  const __m128i gather = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  size_t k = 0;
  while (end - p >= 16 && room - k >= 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned tagged = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, tag_mask), tag_value)));
    // E0 and ED never pass as continuation bytes, so a match anywhere is a lead.
    const unsigned excluded = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE0))),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xED))))));
    if (((tagged & ~excluded) & 0xFFF) != 0xFFF) break;
    const __m128i w = _mm_shuffle_epi8(v, gather);
    const __m128i cp =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(w, _mm_set1_epi32(0x3F)),
                                  _mm_and_si128(_mm_srli_epi32(w, 2), _mm_set1_epi32(0xFC0))),
                     _mm_and_si128(_mm_srli_epi32(w, 4), _mm_set1_epi32(0xF000)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), cp);
    k += 4;
    p += 12;
  }
  return k;
}
const bool kHasSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif
}  // namespace

// Decodes text that mixes UTF-8 with short stretches of ASCII and hands it over in batches.
// Stops at anything else, and before a long ASCII stretch, which the caller's word-at-a-time
// path copies faster. Returns the bytes consumed (0 when p does not start a sequence it takes).
size_t Parser::text_run(const uint8_t* p, const uint8_t* end) {
  constexpr size_t kLongAscii = 16;
  // By sequence length: the lead byte's payload bits, the continuation bytes' tag bits and
  // their values, and the smallest code point that length may encode.
  static constexpr uint32_t kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr uint32_t kTagMask[5] = {0, 0, 0xC000, 0xC0C000, 0xC0C0C000};
  static constexpr uint32_t kTagValue[5] = {0, 0, 0x8000, 0x808000, 0x80808000};
  static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  uint32_t buf[256];
  size_t n = 0;
  const uint8_t* const start = p;
  size_t ascii = 0;  // printable ASCII bytes at the end of buf, one after another
  bool handed_back = false;
  while (p < end) {
    if (uint32_t(*p) - 0x20 < 0x7F - 0x20) {
      // A word of ASCII between other scripts, a byte at a time without decoding.
      do {
        if (ascii + 1 >= kLongAscii) {
          // Hand the stretch back.
          n -= ascii;
          p -= ascii;
          handed_back = true;
          break;
        }
        buf[n++] = *p++;
        ++ascii;
        if (n == std::size(buf)) {
          sink_.print_run(buf, n);
          n = 0;
          // A stretch that began before the batch can no longer be handed back.
          ascii = 0;
        }
      } while (p < end && uint32_t(*p) - 0x20 < 0x7F - 0x20);
      if (handed_back) break;
      continue;
    }
    uint32_t cp;
    size_t len;
    if (end - p >= 4) {
      uint32_t w;
      std::memcpy(&w, p, 4);
      if (is_plain_three(w)) {
        // A run of three-byte characters (ideographs, kana, Hangul, most symbols): their form
        // alone shows they are well formed, so each takes a few instructions, not the general
        // decode below.
        for (;;) {
          buf[n++] = plain_three(w);
          p += 3;
          if (n == std::size(buf)) {
            sink_.print_run(buf, n);
            n = 0;
          }
#if defined(__x86_64__) && defined(__GNUC__)
          // Only where a group of four may follow: between words of mixed scripts a call that
          // takes nothing costs more than it saves.
          if (kHasSsse3 && end - p >= 16 && ((p[0] & p[9]) & 0xF0) == 0xE0) {
            const size_t k = plain_threes_ssse3(p, end, buf + n, std::size(buf) - n);
            n += k;
            p += 3 * k;
            if (n == std::size(buf)) {
              sink_.print_run(buf, n);
              n = 0;
            }
          }
#endif
          if (end - p < 4) break;
          std::memcpy(&w, p, 4);
          if (!is_plain_three(w)) break;
        }
        ascii = 0;
        continue;
      }
      if ((w & 0xC0C0FFFF) == 0x80809FF0) {
        // U+1F000..U+1FFFF (emoji, their skin tones, most pictographs): always well formed.
        buf[n++] = 0x1F000 | (w >> 10 & 0xFC0) | (w >> 24 & 0x3F);
        p += 4;
        ascii = 0;
        if (n == std::size(buf)) {
          sink_.print_run(buf, n);
          n = 0;
        }
        continue;
      }
      // Any length decodes the same way, without a branch on it: mixed scripts change the
      // length at random. The six-bit groups of a four-byte form, shifted right, give the
      // shorter forms.
      len = kTextLength[w & 0xFF];
      const uint32_t groups = (w & kLeadBits[len]) << 18 | (w >> 8 & 0x3F) << 12 |
                              (w >> 16 & 0x3F) << 6 | (w >> 24 & 0x3F);
      cp = groups >> (6 * (4 - len) & 31);
      // One test of them all: bitwise, as a chain of conditions would branch on each.
      const bool bad = (len == 0) | ((w & kTagMask[len]) != kTagValue[len]) | (cp < kMinimum[len]) |
                       (cp - 0xD800 < 0x800) | (cp > 0x10FFFF);
      if (bad) break;
    } else {
      len = *p >= 0x80 ? utf8_seq(p, end, cp) : 0;
      if (!len) break;
    }
    ascii = 0;
    buf[n++] = cp;
    p += len;
    if (n == std::size(buf)) {
      sink_.print_run(buf, n);
      n = 0;
    }
  }
  if (n) sink_.print_run(buf, n);
  return static_cast<size_t>(p - start);
}

void Parser::feed(const char* bytes, size_t len) { run<false>(bytes, len); }

size_t Parser::feed_until_csi(const char* bytes, size_t len) { return run<true>(bytes, len); }

template <bool kStopAtCsi>
size_t Parser::run(const char* bytes, size_t len) {
  const auto* const start = reinterpret_cast<const uint8_t*>(bytes);
  const auto* p = start;
  const auto* end = p + len;
  while (p < end) {
    if (state_ == State::ground && utf8_need_ == 0) {
      // Fast path: a run of printable ASCII goes to the sink in one call.
      const uint8_t* run = p;
      p = scan::printable_end(p, end);
      if (p != run)
        sink_.print_ascii(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
      if (p == end) break;
      if (*p == 0x1B && p + 1 < end && p[1] == '[') {
        if (kStopAtCsi && p != start) break;
        if (size_t n = fast_csi(p, end)) {
          p += n;
          continue;
        }
      } else if (size_t n = *p >= 0xC2 ? text_run(p, end) : 0) {
        p += n;
        continue;
      } else if (*p >= 0xF0 && *p <= 0xF4 && p + 3 < end && (p[1] & 0xC0) == 0x80 &&
                 (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
        uint32_t cp = uint32_t(p[0] & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 |
                      uint32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
          sink_.print(cp);
          p += 4;
          continue;
        }
      } else if (*p >= 0xC2 && *p <= 0xEF && p + 2 < end) {
        // Whole two- and three-byte sequences decode here; the rest goes byte by byte.
        uint8_t b0 = *p;
        if (b0 < 0xE0) {
          if ((p[1] & 0xC0) == 0x80) {
            sink_.print(uint32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
            continue;
          }
        } else if ((p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
          uint32_t cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
          if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            sink_.print(cp);
            p += 3;
            continue;
          }
        }
      } else if (*p < 0x20 && *p != 0x1B && *p != 0x18 && *p != 0x1A) {
        sink_.execute(*p++);
        continue;
      }
    }
    feed_byte(*p++);
  }
  flush_string();
  return static_cast<size_t>(p - start);
}

}  // namespace tarnwick::vt::engine
