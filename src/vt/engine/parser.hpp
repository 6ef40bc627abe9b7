#pragma once

// The byte-level state machine of DEC VT500-series terminals, extended with UTF-8. Bytes in,
// a handful of verbs out. It keeps no screen state and survives any split of its input: all of
// its state (including a partial UTF-8 sequence) lives in the object between calls. Fixed limits
// bound its memory whatever it is fed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnwick::vt::engine {

// 32 slots hold 16 parameters even when each carries a sub-parameter (SGR 38:2::r:g:b takes 6).
constexpr size_t kMaxParams = 32;
constexpr size_t kMaxIntermediates = 2;
// xterm and VTE cap numeric parameters at the same value; larger numbers saturate.
constexpr uint32_t kMaxParamValue = 65535;
// Longest OSC string kept; longer ones are dropped whole (OSC 52 streams separately).
constexpr size_t kMaxOscBytes = 64 * 1024;
// DCS payloads this engine acts on are tiny (DECRQSS, XTGETTCAP); the rest is discarded.
constexpr size_t kMaxDcsBytes = 4 * 1024;

struct Params {
  // Slots below count that were left empty hold 0.
  std::array<uint32_t, kMaxParams> value{};
  // Bit i: slot i is a sub-parameter of the slot before it (separated by ':').
  uint32_t sub_mask = 0;
  uint8_t count = 0;
  // Bit i: slot i was given explicitly (an empty slot reads as its default).
  uint32_t present_mask = 0;

  uint32_t get(size_t i, uint32_t def) const {
    if (i >= count || !(present_mask >> i & 1u)) return def;
    return value[i];
  }
  // Like get() but 0 also means the default, as for cursor movement counts.
  uint32_t get_nz(size_t i, uint32_t def) const {
    // An empty slot holds 0, which reads as the default here anyway.
    const uint32_t v = i < count ? value[i] : 0;
    return v == 0 ? def : v;
  }
  bool is_sub(size_t i) const { return i < count && (sub_mask >> i & 1u); }
};

struct Sequence {
  Params params;
  char prefix = 0;  // private marker '<' '=' '>' '?' or 0
  std::array<char, kMaxIntermediates> inter{};
  uint8_t inter_count = 0;
  char final_byte = 0;

  char intermediate() const { return inter_count ? inter[0] : 0; }
};

// What the parser calls. The screen implements it; tests and the fuzz harness use small ones.
class ParserSink {
 public:
  virtual ~ParserSink() = default;
  // A run of printable ASCII (0x20..0x7E), never empty.
  virtual void print_ascii(const char* bytes, size_t len) = 0;
  // One decoded code point >= 0x80 (U+FFFD for malformed input).
  virtual void print(uint32_t cp) = 0;
  // Printable text mixing both: code points >= 0x80 as for print, and printable ASCII, in
  // order. Means the same as the matching print_ascii and print calls; a sink may override it
  // to print a line of text without a call per character.
  virtual void print_run(const uint32_t* cps, size_t n);
  virtual void execute(uint8_t control) = 0;
  virtual void esc_dispatch(const Sequence& seq) = 0;
  virtual void csi_dispatch(const Sequence& seq) = 0;
  // An OSC string in pieces: start, data (possibly many calls), end. `bel` tells which
  // terminator ended it, so replies can use the same one. Cancelled strings end with ok false.
  virtual void osc_start() = 0;
  virtual void osc_put(const char* bytes, size_t len) = 0;
  virtual void osc_end(bool ok, bool bel) = 0;
  virtual void dcs_hook(const Sequence& seq) = 0;
  virtual void dcs_put(const char* bytes, size_t len) = 0;
  virtual void dcs_unhook(bool ok) = 0;
};

class Parser {
 public:
  enum class State : uint8_t {
    ground,
    escape,
    escape_intermediate,
    csi_entry,
    csi_param,
    csi_intermediate,
    csi_ignore,
    dcs_entry,
    dcs_param,
    dcs_intermediate,
    dcs_passthrough,
    dcs_ignore,
    osc_string,
    sos_pm_apc_string,
    count_,
  };

  explicit Parser(ParserSink& sink) : sink_(sink) {}

  void feed(const char* bytes, size_t len);
  // Like feed, but stops before a CSI in the ground state that is not the first byte, for a
  // caller with a quicker way of its own to read them. Returns the bytes taken, at least one.
  size_t feed_until_csi(const char* bytes, size_t len);
  void reset();
  State state() const { return state_; }
  // Between sequences: in the ground state with no UTF-8 sequence begun.
  bool idle() const { return state_ == State::ground && utf8_need_ == 0; }

 private:
  template <bool kStopAtCsi>
  size_t run(const char* bytes, size_t len);
  void feed_byte(uint8_t b);
  size_t fast_csi(const uint8_t* p, const uint8_t* end);
  size_t text_run(const uint8_t* p, const uint8_t* end);
  void ground_utf8(uint8_t b);
  void transition(State next);
  void param_byte(uint8_t b);
  void collect(uint8_t b);
  void clear();
  void string_byte(uint8_t b);
  void flush_string();

  ParserSink& sink_;
  State state_ = State::ground;
  Sequence seq_;
  bool param_started_ = false;
  bool params_full_ = false;
  // ESC seen inside a string: a following '\' ends it (ST); anything else cancels it.
  bool string_esc_ = false;
  enum class StringKind : uint8_t { none, osc, dcs, other } string_kind_ = StringKind::none;
  // String bytes are batched here before reaching the sink.
  std::array<char, 256> chunk_{};
  size_t chunk_len_ = 0;
  // Partial UTF-8 sequence.
  uint32_t utf8_cp_ = 0;
  uint8_t utf8_need_ = 0;
  uint8_t utf8_seen_ = 0;
  uint32_t utf8_min_ = 0;
};

}  // namespace tarnwick::vt::engine
