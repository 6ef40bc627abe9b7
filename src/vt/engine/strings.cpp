// Operating system commands (OSC) and device control strings (DCS).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {
namespace {

// Returns -1 for anything that is not a hex digit; callers reject the whole colour on that.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One component of 1 to 4 hex digits, scaled to 8 bits.
std::optional<uint8_t> hex_component(std::string_view s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  uint32_t v = 0;
  for (char c : s) {
    int h = hex_value(c);
    if (h < 0) return std::nullopt;
    v = v << 4 | uint32_t(h);
  }
  // Scales by the largest value the digit count can hold, rounding to nearest. "8" gives (8 * 255
  // + 7) / 15 = 136, and "f" gives 255. At four digits the product still fits in 32 bits.
  uint32_t max = (1u << (4 * s.size())) - 1;
  return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

struct NamedColor {
  const char* name;
  Rgb rgb;
};
// A few X11 names programs actually send.
constexpr NamedColor kNames[] = {
    {"black", {0, 0, 0}},      {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},    {"blue", {0, 0, 255}},      {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},   {"magenta", {255, 0, 255}}, {"gray", {190, 190, 190}},
    {"grey", {190, 190, 190}},
};

// Accepts "rgb:r/g/b", "#" followed by hex digits, or a name from kNames in any ASCII case.
// Everything else yields nullopt, which callers treat as "leave the colour unchanged".
std::optional<Rgb> parse_color(std::string_view s) {
  if (s.substr(0, 4) == "rgb:") {
    s.remove_prefix(4);
    size_t a = s.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    size_t b = s.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    auto r = hex_component(s.substr(0, a));
    auto g = hex_component(s.substr(a + 1, b - a - 1));
    auto bl = hex_component(s.substr(b + 1));
    if (!r || !g || !bl) return std::nullopt;
    return Rgb{*r, *g, *bl};
  }
  if (!s.empty() && s[0] == '#') {
    // "#rgb" to "#rrrrggggbbbb": X11 takes the leading digits as the high bits.
    s.remove_prefix(1);
    // The three components must have equal length, 1 to 4 digits each.
    if (s.empty() || s.size() % 3 != 0 || s.size() > 12) return std::nullopt;
    size_t n = s.size() / 3;
    uint8_t out[3];
    for (size_t k = 0; k < 3; ++k) {
      uint32_t v = 0;
      for (char c : s.substr(k * n, n)) {
        int h = hex_value(c);
        if (h < 0) return std::nullopt;
        v = v << 4 | uint32_t(h);
      }
      int bits = int(4 * n);
      // Shifts instead of scaling, unlike the "rgb:" form: "#fff" gives 0xf0 per component, while
      // "rgb:f/f/f" gives 0xff. Three digits such as "abc" are shifted right by 4 and give 0xab.
      out[k] = static_cast<uint8_t>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
    }
    return Rgb{out[0], out[1], out[2]};
  }
  std::string lower;
  for (char c : s) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  for (const auto& n : kNames)
    if (lower == n.name) return n.rgb;
  return std::nullopt;
}

// Accepts only a string made up entirely of decimal digits. Empty input, a sign, trailing
// characters and values beyond 32 bits all give nullopt.
std::optional<uint32_t> parse_uint(std::string_view s) {
  uint32_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Gives an oversize clipboard request a non-null data pointer although its bytes were thrown away.
const char kEmptyMarker[1] = {0};

}  // namespace

// ---------------------------------------------------------------------------------------------
// OSC

void TerminalCore::osc_start() {
  osc_buf.clear();
  osc_mode = StringMode::collect;
}

// May be called with the string cut at any point, since all progress lives in members. Bytes are
// collected one at a time so that the switch to clipboard mode takes effect in the middle of a
// chunk, with the rest of that chunk going to the decoder.
void TerminalCore::osc_put(const char* bytes, size_t len) {
  size_t i = 0;
  while (i < len) {
    if (osc_mode == StringMode::clipboard) {
      for (; i < len; ++i) clipboard_byte(bytes[i]);
      return;
    }
    // After an overflow, or outside a string, bytes are ignored until osc_start() sets the mode to
    // collect again.
    if (osc_mode == StringMode::overflow || osc_mode == StringMode::none) return;
    char c = bytes[i++];
    osc_buf.push_back(c);
    if (osc_buf.size() > kMaxOscBytes) {
      // Dropped whole: a title or colour this long is not legitimate.
      osc_mode = StringMode::overflow;
      osc_buf.clear();
      osc_buf.shrink_to_fit();
      return;
    }
    // "52;<selection>;" switches to streaming so large clipboard payloads need no big buffer.
    if (c == ';' && osc_buf.size() > 3 && osc_buf.compare(0, 3, "52;") == 0) {
      // Cuts off the leading "52;" and the closing ';'. "52;p;" has 5 bytes, which leaves "p";
      // "52;;" leaves an empty selection, which means standard. Only the first letter is looked
      // at.
      std::string_view sel(osc_buf.data() + 3, osc_buf.size() - 4);
      clip_location = ClipboardLocation::standard;
      if (!sel.empty()) {
        char k = sel[0];
        if (k == 'p')
          clip_location = ClipboardLocation::primary;
        else if (k == 's')
          clip_location = ClipboardLocation::selection;
      }
      // The decoder state must start from zero here, because an aborted string can leave data from
      // an earlier payload behind.
      clip_data.clear();
      clip_decoded = 0;
      clip_acc = 0;
      clip_bits = 0;
      clip_query = false;
      clip_invalid = false;
      osc_mode = StringMode::clipboard;
    }
  }
}

// Decodes base64 as a stream, one character per call, with up to 7 leftover bits carried between
// calls in clip_acc.
void TerminalCore::clipboard_byte(char c) {
  // A '?' is a query only before any payload has been decoded; later it falls through and counts
  // as an invalid character.
  if (c == '?' && clip_decoded == 0 && clip_bits == 0) {
    clip_query = true;
    return;
  }
  // Padding carries no bits. For "TQ==" the first two characters yield 'M', and the 4 bits left
  // over are never emitted.
  if (c == '=') return;
  int v = base64_value(c);
  if (v < 0) {
    clip_invalid = true;
    return;
  }
  // Old bits falling off the top of the accumulator do no harm, as only the lowest clip_bits are
  // still needed. For "TW", 19 << 6 | 22 = 1238 holds 12 bits; shifting right by 4 gives 77, 'M',
  // and leaves 4 bits for the next character.
  clip_acc = clip_acc << 6 | uint32_t(v);
  clip_bits += 6;
  if (clip_bits >= 8) {
    clip_bits -= 8;
    char byte = static_cast<char>(clip_acc >> clip_bits & 0xFF);
    ++clip_decoded;
    // Kept only up to the maximum; beyond that only counted.
    if (clip_decoded <= clipboard_max)
      clip_data.push_back(byte);
    else if (!clip_data.empty()) {
      // Reached at the first byte past the limit, which frees everything kept so far; after that
      // only clip_decoded grows.
      clip_data.clear();
      clip_data.shrink_to_fit();
    }
  }
}

void TerminalCore::clipboard_finish() {
  // Reading the clipboard is never answered: the reply would type program-chosen text.
  if (clip_query && clip_decoded == 0) return;
  if (!on_clipboard) return;
  ClipboardContent content;
  content.mime = "text/plain";
  // For an oversize payload, size is the decoded length but data points to a single byte, so a
  // callback has to check oversize before it reads size bytes.
  if (clip_decoded > clipboard_max) {
    content.oversize = true;
    content.data = kEmptyMarker;
    content.size = clip_decoded;
  } else {
    content.data = clip_data.data();
    content.size = clip_data.size();
  }
  ClipboardWriteRequest req;
  req.location = clip_location;
  req.contents = std::span<const ClipboardContent>(&content, 1);
  // The request points into the local content object and clip_data, so it is valid only during the
  // callback. An empty payload that is not a query is delivered too, with size 0.
  on_clipboard(owner, userdata, req);
  clip_data.clear();
  if (clip_data.capacity() > 64 * 1024) clip_data.shrink_to_fit();
}

// The mode is reset first, so stray bytes after the end are ignored. An aborted string is neither
// dispatched nor delivered to the clipboard callback.
void TerminalCore::osc_end(bool ok, bool bel) {
  StringMode m = osc_mode;
  osc_mode = StringMode::none;
  if (!ok) {
    osc_buf.clear();
    return;
  }
  if (m == StringMode::clipboard) {
    clipboard_finish();
    osc_buf.clear();
    return;
  }
  if (m != StringMode::collect) return;
  // The dispatcher works on a view into osc_buf, so the buffer may only be cleared afterwards.
  osc_dispatch(osc_buf, bel);
  osc_buf.clear();
  if (osc_buf.capacity() > 4096) osc_buf.shrink_to_fit();
}

// Splits off the number before the first ';' and leaves the remainder to the handler. Without a
// ';' the whole string is the number and args is empty, as in "104".
void TerminalCore::osc_dispatch(std::string_view s, bool bel) {
  size_t semi = s.find(';');
  auto num = parse_uint(s.substr(0, semi));
  if (!num) return;
  std::string_view args = semi == std::string_view::npos ? std::string_view{} : s.substr(semi + 1);
  switch (*num) {
    case 4: osc_palette(args, bel); break;
    case 7:
      pwd.assign(args);
      if (on_pwd) on_pwd(owner, userdata);
      break;
    case 10:
    case 11:
    case 12: osc_color(int(*num), args, bel); break;
    case 104: {
      // No arguments resets the whole palette; otherwise each listed index is reset, and entries
      // that are malformed or above 255 are skipped.
      if (args.empty()) {
        ovr_palette.fill(std::nullopt);
      } else {
        while (!args.empty()) {
          size_t e = args.find(';');
          if (auto i = parse_uint(args.substr(0, e)); i && *i < 256) ovr_palette[*i].reset();
          if (e == std::string_view::npos) break;
          args.remove_prefix(e + 1);
        }
      }
      ++render_epoch;
      break;
    }
    case 110:
      ovr_fg.reset();
      ++render_epoch;
      break;
    case 111:
      ovr_bg.reset();
      ++render_epoch;
      break;
    case 112: ovr_cursor.reset(); break;
    default:
      // Titles (0, 1, 2), hyperlinks (8), notifications (9, 777), shell integration (133, 633)
      // and the rest are accepted and ignored.
      break;
  }
}

// "1;red;2;?" sets entry 1 and then replies with entry 2. A bad index skips its pair only, and a
// last index without a colour ends the loop.
void TerminalCore::osc_palette(std::string_view args, bool bel) {
  // Pairs of index;colour, each a set or a query ("?").
  while (!args.empty()) {
    size_t a = args.find(';');
    if (a == std::string_view::npos) return;
    auto idx = parse_uint(args.substr(0, a));
    args.remove_prefix(a + 1);
    size_t b = args.find(';');
    std::string_view value = args.substr(0, b);
    args = b == std::string_view::npos ? std::string_view{} : args.substr(b + 1);
    if (!idx || *idx > 255) continue;
    if (value == "?") {
      Rgb c = eff_palette(*idx);
      // Each 8-bit component is printed twice to make 16 bits, so 0xab is sent as "abab". The
      // reply ends with the same terminator the request used.
      reply_fmt("\x1b]4;%u;rgb:%02x%02x/%02x%02x/%02x%02x%s", *idx, c.r, c.r, c.g, c.g, c.b, c.b,
                bel ? "\x07" : "\x1b\\");
    } else if (auto c = parse_color(value)) {
      ovr_palette[*idx] = *c;
      ++render_epoch;
    }
  }
}

// Each further spec moves on to the next colour: "10;red;?" sets the foreground and queries the
// background. A spec that does not parse changes nothing but still uses up its slot.
void TerminalCore::osc_color(int which, std::string_view args, bool bel) {
  // OSC 10 may carry several specs for 10, 11, 12 in turn.
  while (which <= 12) {
    size_t e = args.find(';');
    std::string_view value = args.substr(0, e);
    if (value == "?") {
      // The cursor colour falls back from the program's override to the configured one, and then
      // to the effective foreground.
      Rgb c = which == 10   ? eff_fg()
              : which == 11 ? eff_bg()
                            : ovr_cursor.value_or(cfg_cursor.value_or(eff_fg()));
      reply_fmt("\x1b]%d;rgb:%02x%02x/%02x%02x/%02x%02x%s", which, c.r, c.r, c.g, c.g, c.b, c.b,
                bel ? "\x07" : "\x1b\\");
    } else if (auto c = parse_color(value)) {
      if (which == 10)
        ovr_fg = *c;
      else if (which == 11)
        ovr_bg = *c;
      else
        ovr_cursor = *c;
      if (which != 12) ++render_epoch;
    }
    if (e == std::string_view::npos) break;
    args.remove_prefix(e + 1);
    ++which;
  }
}

// ---------------------------------------------------------------------------------------------
// DCS

void TerminalCore::dcs_hook(const Sequence& seq) {
  // Copied because the sequence that opened the string is needed again in dcs_dispatch(), once the
  // data is complete.
  dcs_seq = seq;
  dcs_buf.clear();
  dcs_overflow = false;
}

void TerminalCore::dcs_put(const char* bytes, size_t len) {
  if (dcs_overflow) return;
  // Checked before appending, so the buffer does not grow past the limit. One chunk too many
  // discards the entire string, and dcs_unhook() then skips the dispatch.
  if (dcs_buf.size() + len > kMaxDcsBytes) {
    dcs_overflow = true;
    dcs_buf.clear();
    return;
  }
  dcs_buf.append(bytes, len);
}

void TerminalCore::dcs_unhook(bool ok) {
  if (ok && !dcs_overflow) dcs_dispatch();
  dcs_buf.clear();
  if (dcs_buf.capacity() > kMaxDcsBytes) dcs_buf.shrink_to_fit();
}

// Picks the request by the opening sequence and answers from current state. In the DECRQSS
// replies, "1$r" introduces a known setting and "0$r" an unknown one.
void TerminalCore::dcs_dispatch() {
  const Sequence& s = dcs_seq;
  if (s.prefix == 0 && s.intermediate() == '$' && s.final_byte == 'q') {
    // DECRQSS: answered only for settings we know; never echoes the request itself.
    if (dcs_buf == "m") {
      // Starts with a reset, so replaying the reply gives the current pen whatever was set before.
      // Bold with a red foreground (index 1) reports "0;1;31".
      std::string sgr = "0";
      auto add = [&](const char* x) { sgr += ';', sgr += x; };
      if (pen.attrs & attr::bold) add("1");
      if (pen.attrs & attr::faint) add("2");
      if (pen.attrs & attr::italic) add("3");
      // Style 1 is reported as plain "4", higher styles with a subparameter, so 3 becomes "4:3".
      uint16_t ul = (pen.attrs & attr::underline_mask) >> attr::underline_shift;
      if (ul == 1)
        add("4");
      else if (ul > 1)
        sgr += ";4:" + std::to_string(ul);
      if (pen.attrs & attr::blink) add("5");
      if (pen.attrs & attr::inverse) add("7");
      if (pen.attrs & attr::invisible) add("8");
      if (pen.attrs & attr::strike) add("9");
      // Palette colours below 16 use the short codes: with base 30, index 1 gives 31 and index 9
      // gives 30 + 60 + 9 - 8 = 91. Index 200 becomes "38:5:200". A colour with neither tag adds
      // nothing, since the leading 0 already implies the default.
      auto colour = [&](uint32_t c, int base, int ext) {
        if (color::tag(c) == color::kIndexTag) {
          uint32_t i = c & 0xFF;
          if (i < 8)
            sgr += ';' + std::to_string(base + int(i));
          else if (i < 16)
            sgr += ';' + std::to_string(base + 60 + int(i) - 8);
          else
            sgr += ';' + std::to_string(ext) + ":5:" + std::to_string(i);
        } else if (color::tag(c) == color::kRgbTag) {
          // The empty field between the two colons is the colour space slot, so red comes out as
          // "38:2::255:0:0".
          sgr += ';' + std::to_string(ext) + ":2::" + std::to_string(c >> 16 & 0xFF) + ':' +
                 std::to_string(c >> 8 & 0xFF) + ':' + std::to_string(c & 0xFF);
        }
      };
      colour(pen.fg, 30, 38);
      colour(pen.bg, 40, 48);
      reply("\x1bP1$r" + sgr + "m\x1b\\");
    } else if (dcs_buf == "r") {
      // Margins are stored from zero and reported from one.
      reply_fmt("\x1bP1$r%u;%ur\x1b\\", unsigned(top + 1), unsigned(bottom + 1));
    } else if (dcs_buf == "s") {
      reply_fmt("\x1bP1$r%u;%us\x1b\\", unsigned(left + 1), unsigned(right + 1));
    } else if (dcs_buf == " q") {
      // What the program has set wins over the defaults, separately for shape and blinking.
      CursorStyle st = program_style.value_or(default_style);
      bool blink = program_blink.value_or(default_blink);
      int v = st == CursorStyle::underline ? 3 : st == CursorStyle::bar ? 5 : 1;
      // Odd numbers are the blinking shapes and the next even number is the steady one, so a
      // steady bar is 5 + 1 = 6.
      if (!blink) ++v;
      reply_fmt("\x1bP1$r%d q\x1b\\", v);
    } else {
      reply("\x1bP0$r\x1b\\");
    }
    return;
  }
  if (s.prefix == 0 && s.intermediate() == '+' && s.final_byte == 'q') {
    // XTGETTCAP: nothing is offered; each name is answered "not found" without echoing it.
    reply("\x1bP0+r\x1b\\");
    return;
  }
  // Sixel, tmux passthrough and the rest are ignored.
}

}  // namespace tarnwick::vt::engine
