/*
 * Turns the bytes of a file into UTF-8 text with LF line ends, and such text back into bytes.
 * Reading first settles on one encoding, cuts off a mark that belongs to it, looks for zero bytes
 * and converts; the line breaks are recorded before CR LF pairs shrink to LF. Each conversion
 * reports whether it had to put in U+FFFD, and such a text becomes read-only. Writing puts nothing
 * in place of a character the encoding lacks: it stops there and hands the character back as the
 * error. ICU converters are opened for each conversion and closed after it.
 */
#include "session/textfile/codec.hpp"

#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "base/log.hpp"
#include "base/utf8.hpp"

namespace tarnwick::session::textfile {

namespace {

using K = Encoding::Kind;

// windows-1252's bytes 0x80 to 0x9F; the rest of the bytes are their own code points. The five
// that the code page leaves open (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls, as the
// web reads them, so no byte is ever invalid.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The next code point of text that came from the editor (valid UTF-8); a stray byte counts as
// U+FFFD so that a broken input cannot stall the walk.
char32_t next_code_point(std::string_view s, std::size_t& at) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(at);
  // The lead byte gives the length; a byte from 0x80 to 0xBF cannot start a character and gets 0.
  // Such a byte, or a sequence that would run past the end, moves the walk on by one byte, so the
  // callers' loops end on every input.
  std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n == 0 || at + n > s.size()) {
    ++at;
    return U'\uFFFD';
  }
  // 0x7F >> n keeps the payload bits of the lead byte, and each further byte adds six. For E2 82
  // AC, n is 3: 0xE2 & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
  char32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(at + i) & 0x3F);
  at += n;
  return cp;
}

// decode() makes a text read-only when `replaced` is set, and passes over a preferred encoding for
// the same reason.
struct Converted {
  std::string text;
  bool replaced = false;
};

Converted utf16_to_utf8(std::string_view bytes, bool little) {
  Converted out;
  out.text.reserve(bytes.size() + bytes.size() / 2);
  auto unit = [&](std::size_t i) -> char16_t {
    auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    return static_cast<char16_t>(hi << 8 | lo);
  };
  const std::size_t whole = bytes.size() & ~std::size_t{1};
  std::size_t i = 0;
  while (i < whole) {
    char16_t u = unit(i);
    i += 2;
    // A high surrogate takes the next unit only if that is a low one; otherwise it alone becomes
    // U+FFFD and the next unit is read afresh. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
    // which is U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i < whole) {
      char16_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        base::append_utf8(out.text, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      out.text += kReplacement;
      out.replaced = true;
      continue;
    }
    base::append_utf8(out.text, u);
  }
  if (whole != bytes.size()) {
    // A last odd byte is half a code unit.
    out.text += kReplacement;
    out.replaced = true;
  }
  return out;
}

// Every byte has a character in both kinds, so `replaced` stays false. In windows-1252, 0x80
// becomes U+20AC and 0xE9 stays U+00E9; x-user-defined moves 0x80 to 0xFF up to U+F780 to U+F7FF.
Converted single_byte_to_utf8(std::string_view bytes, K kind) {
  Converted out;
  out.text.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.text += ch;
    } else if (kind == K::UserDefined) {
      base::append_utf8(out.text, 0xF780 + b - 0x80);
    } else {
      base::append_utf8(out.text, b < 0xA0 ? kWin1252High[b - 0x80] : b);
    }
  }
  return out;
}

struct Closer {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, Closer>;

// Null, after a log entry, when ICU cannot open the name; callers must check before use.
Converter open_converter(const char* name) {
  UErrorCode e = U_ZERO_ERROR;
  Converter c(ucnv_open(name, &e));
  if (U_FAILURE(e)) {
    log::error("editor: no converter {}: {}", name, u_errorName(e));
    return nullptr;
  }
  return c;
}

struct ToUnicode {
  bool replaced = false;
  // The web's gb18030 decoder reads the single byte 0x80 as the euro sign, which code page 936
  // (GBK) writes there; ICU's gb18030 has no character at 0x80.
  bool euro_at_80 = false;
};

// Each malformed or unmapped sequence becomes one U+FFFD, and the converter goes on.
void replace_and_note(const void* context, UConverterToUnicodeArgs* args, const char* units,
                      int32_t length, UConverterCallbackReason reason, UErrorCode* err) {
  // ICU also calls this when a converter is reset or closed. On closing, the state in
  // icu_to_utf8() is already gone, being declared after the converter, so `context` must not be
  // read before this return.
  if (reason > UCNV_IRREGULAR) return;
  auto* state = static_cast<ToUnicode*>(const_cast<void*>(context));
  *err = U_ZERO_ERROR;
  // With the error cleared, ICU carries on after the callback. The euro sign is a proper reading,
  // so this path leaves `replaced` alone and the file can still be edited.
  if (state->euro_at_80 && length == 1 && static_cast<unsigned char>(units[0]) == 0x80) {
    static const UChar euro = 0x20AC;
    ucnv_cbToUWriteUChars(args, &euro, 1, 0, err);
    return;
  }
  state->replaced = true;
  static const UChar fffd = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &fffd, 1, 0, err);
}

struct FirstUnmapped {
  std::optional<char32_t> ch;
};

// Stops the conversion at the first character the target cannot hold and keeps it.
void stop_and_keep(const void* context, UConverterFromUnicodeArgs*, const UChar*, int32_t,
                   UChar32 code_point, UConverterCallbackReason reason, UErrorCode*) {
  if (reason > UCNV_IRREGULAR) return;
  auto* first = static_cast<FirstUnmapped*>(const_cast<void*>(context));
  // The error code is left as ICU set it, which is what ends the conversion and makes pump()
  // return false.
  if (!first->ch) first->ch = static_cast<char32_t>(code_point);
}

// Streams `bytes` from one converter to the other through ICU's pivot; the output grows as
// needed, so a 50 MiB file is converted in one pass.
bool pump(UConverter* to, UConverter* from, std::string_view bytes, std::string& out,
          std::size_t first_guess) {
  // The extra 64 bytes also matter for empty input: a buffer of size 0 would stay at 0 when
  // doubled.
  out.resize(first_guess + 64);
  std::array<UChar, 16 * 1024> pivot;
  // These pointers and `source` keep ICU's place between rounds. Characters already read but not
  // yet written wait in the pivot, so setting them up again inside the loop would lose text.
  UChar* pivot_source = pivot.data();
  UChar* pivot_target = pivot.data();
  const char* source = bytes.data();
  std::size_t written = 0;
  bool reset = true;
  for (;;) {
    // Worked out anew in each round, because growing `out` may move its storage.
    char* target = out.data() + written;
    UErrorCode e = U_ZERO_ERROR;
    // The last `true` says that all input is present, so a sequence cut off at the end is a fault
    // and not something to wait for.
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, bytes.data() + bytes.size(),
                   pivot.data(), &pivot_source, &pivot_target, pivot.data() + pivot.size(), reset,
                   true, &e);
    // Only the first round resets the converters; a later reset would drop what they hold from the
    // round before.
    reset = false;
    written = static_cast<std::size_t>(target - out.data());
    if (e == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      continue;
    }
    out.resize(written);
    return U_SUCCESS(e);
  }
}

Converted icu_to_utf8(std::string_view bytes, const char* name) {
  Converted out;
  auto from = open_converter(name);
  auto to = open_converter("UTF-8");
  if (!from || !to) {
    // Without a converter the bytes are still shown, read as UTF-8, but flagged so that the text
    // becomes read-only.
    out.text = base::lossy_utf8(bytes);
    out.replaced = true;
    return out;
  }
  UErrorCode e = U_ZERO_ERROR;
  ToUnicode state;
  // The test is on the converter's name, so it covers GBK as well, which also reads through
  // gb18030.
  state.euro_at_80 = std::string_view(name) == "gb18030";
  ucnv_setToUCallBack(from.get(), replace_and_note, &state, nullptr, nullptr, &e);
  // Two bytes of a CJK encoding are one character of three UTF-8 bytes.
  const bool whole = pump(to.get(), from.get(), bytes, out.text, bytes.size() + bytes.size() / 2);
  out.replaced = state.replaced || !whole;
  return out;
}

// `valid_utf8` tells that the bytes were already found to be valid UTF-8.
Converted to_utf8(std::string_view bytes, const Encoding& enc, bool valid_utf8 = false) {
  switch (enc.kind) {
    case K::Utf8: {
      if (valid_utf8 || base::valid_utf8(bytes)) return Converted{std::string(bytes), false};
      return Converted{base::lossy_utf8(bytes), true};
    }
    case K::Utf16Le: return utf16_to_utf8(bytes, true);
    case K::Utf16Be: return utf16_to_utf8(bytes, false);
    case K::Windows1252:
    case K::UserDefined: return single_byte_to_utf8(bytes, enc.kind);
    case K::Icu: return icu_to_utf8(bytes, enc.icu_decoder);
  }
  return {};
}

// Names the detector gives that the label table lacks, for encodings it has under another name.
const Encoding* detector_alias(std::string_view name) {
  // Unified Hangul Code is windows-949, which the web calls EUC-KR.
  if (name == "UHC") return encoding("windows-949");
  return nullptr;
}

// Compares canonical names, so a guess that came in under another label, such as "gb2312" for GBK,
// is recognised too.
bool east_asian(const Encoding& e) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "GBK", "gb18030", "Big5", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "EUC-KR"};
  return std::find(kNames.begin(), kNames.end(), e.name) != kNames.end();
}

// Never null, which decode() relies on: a name that neither the labels nor the aliases know ends
// as windows-1252.
const Encoding* guess(std::string_view bytes) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> d(uchardet_new(),
                                                                             uchardet_delete);
  std::string name;
  if (d && uchardet_handle_data(d.get(), bytes.data(), bytes.size()) == 0) {
    // The detector has to be told that the data has ended before it is asked for its answer.
    uchardet_data_end(d.get());
    if (const char* got = uchardet_get_charset(d.get())) name = got;
  }
  if (const auto* e = encoding(name)) return e;
  if (const auto* e = detector_alias(name)) return e;
  return encoding("windows-1252");
}

// Works in place, as the write position never passes the read position. A CR with no LF after it
// stays in the text.
void to_lf(Decoded& d) {
  std::string& s = d.text;
  std::size_t lf = 0, crlf = 0, w = 0;
  for (std::size_t r = 0; r < s.size(); ++r) {
    char c = s[r];
    if (c == '\n') {
      ++lf;
    } else if (c == '\r' && r + 1 < s.size() && s[r + 1] == '\n') {
      ++crlf;
      continue;  // the LF that follows is written next
    }
    s[w++] = c;
  }
  s.resize(w);
  // `lf` also counted the LF of each pair, so lf - crlf is the number of lone ones.
  // "a\r\nb\r\nc\n" has lf 3 and crlf 2, and 2 > 1 gives true; a tie gives false.
  d.crlf = crlf > lf - crlf;
}

void append_utf16(std::string& out, char16_t u, bool little) {
  const auto lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
  out += little ? lo : hi;
  out += little ? hi : lo;
}

std::string utf8_to_utf16(std::string_view text, bool little, bool bom) {
  std::string out;
  out.reserve(text.size() * 2 + 2);
  if (bom) append_utf16(out, 0xFEFF, little);
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t cp = next_code_point(text, at);
    if (cp >= 0x10000) {
      // The reverse of the pairing in utf16_to_utf8(): U+1F600 less 0x10000 is 0xF600, whose upper
      // bits 0x3D give D83D and whose lower ten, 0x200, give DE00.
      cp -= 0x10000;
      append_utf16(out, static_cast<char16_t>(0xD800 + (cp >> 10)), little);
      append_utf16(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), little);
    } else {
      append_utf16(out, static_cast<char16_t>(cp), little);
    }
  }
  return out;
}

Encoded utf8_to_single_byte(std::string_view text, K kind) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t cp = next_code_point(text, at);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    if (kind == K::UserDefined) {
      if (cp >= 0xF780 && cp <= 0xF7FF) {
        out += static_cast<char>(cp - 0xF780 + 0x80);
        continue;
      }
      return base::err(Unmappable{cp});
    }
    if (cp >= 0xA0 && cp <= 0xFF) {
      out += static_cast<char>(cp);
      continue;
    }
    bool found = false;
    // The index is the byte's distance from 0x80: U+20AC at 0 becomes 0x80, U+0178 at 31 becomes
    // 0x9F. U+0080 is not in the table and so cannot be written, while U+0081 can.
    for (std::size_t i = 0; i < kWin1252High.size(); ++i) {
      if (kWin1252High[i] == cp) {
        out += static_cast<char>(0x80 + i);
        found = true;
        break;
      }
    }
    if (!found) return base::err(Unmappable{cp});
  }
  return out;
}

Encoded utf8_to_icu(std::string_view text, const char* name) {
  auto to = open_converter(name);
  auto from = open_converter("UTF-8");
  if (!to || !from) return base::err(Unmappable{});
  FirstUnmapped first;
  UErrorCode e = U_ZERO_ERROR;
  ucnv_setFromUCallBack(to.get(), stop_and_keep, &first, nullptr, nullptr, &e);
  std::string out;
  if (pump(to.get(), from.get(), text, out, text.size())) return out;
  // '?' stands in when the conversion failed without stop_and_keep() having seen a character.
  return base::err(Unmappable{first.ch.value_or(U'?')});
}

}  // namespace

std::span<const Encoding* const> preferred_for(std::string_view language) {
  static const std::array<const Encoding*, 1> zh_cn = {encoding("GBK")};
  static const std::array<const Encoding*, 1> zh_tw = {encoding("Big5")};
  static const std::array<const Encoding*, 2> ja = {encoding("Shift_JIS"), encoding("EUC-JP")};
  static const std::array<const Encoding*, 1> ko = {encoding("EUC-KR")};
  // The whole tag must match, whatever its case: "ZH-cn" finds GBK, but "ja-JP" finds nothing.
  auto is = [&](std::string_view tag) {
    if (language.size() != tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(language[i])) !=
          std::tolower(static_cast<unsigned char>(tag[i])))
        return false;
    }
    return true;
  };
  if (is("zh-CN")) return zh_cn;
  if (is("zh-TW")) return zh_tw;
  if (is("ja")) return ja;
  if (is("ko")) return ko;
  return {};
}

Decoded decode(std::string_view bytes, const Encoding* chosen,
               std::span<const Encoding* const> prefer) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  const Encoding* mark = nullptr;
  std::size_t mark_size = 0;
  if (bytes.size() >= 3 && starts("\xEF\xBB\xBF")) {
    mark = &utf8();
    mark_size = 3;
  } else if (bytes.size() >= 2 && starts("\xFF\xFE")) {
    mark = encoding("UTF-16LE");
    mark_size = 2;
  } else if (bytes.size() >= 2 && starts("\xFE\xFF")) {
    mark = encoding("UTF-16BE");
    mark_size = 2;
  }

  Decoded d;
  bool checked_utf8 = false;
  if (chosen) {
    d.encoding = chosen;
  } else if (mark) {
    d.encoding = mark;
  } else if (base::valid_utf8(bytes)) {
    d.encoding = &utf8();
    // No mark was found on this path, so nothing is cut from the bytes later and the check still
    // holds for to_utf8().
    checked_utf8 = true;
  } else {
    d.encoding = guess(bytes);
    if (!east_asian(*d.encoding)) {
      for (const auto* e : prefer) {
        // Each candidate converts the whole input, and the result is thrown away; the winner is
        // converted again below.
        if (e && !to_utf8(bytes, *e).replaced) {
          d.encoding = e;
          break;
        }
      }
    }
  }
  // With another encoding chosen, the mark's bytes stay and are decoded as text.
  if (mark && d.encoding == mark) {
    bytes.remove_prefix(mark_size);
    d.bom = true;
  }
  // In UTF-16 zero bytes are ordinary, as in 41 00 for "A", so they say nothing about a binary
  // file there.
  const bool utf16 = d.encoding->kind == K::Utf16Le || d.encoding->kind == K::Utf16Be;
  if (!utf16 && std::memchr(bytes.data(), 0, bytes.size()) != nullptr)
    d.read_only = ReadOnly::Binary;
  auto converted = to_utf8(bytes, *d.encoding, checked_utf8);
  if (converted.replaced && !d.read_only) d.read_only = ReadOnly::Undecodable;
  d.text = std::move(converted.text);
  // Has to run before to_lf(), which removes the CR of each pair and with it the difference
  // between the breaks.
  d.lines = line_breaks(d.text);
  to_lf(d);
  return d;
}

Encoded encode(std::string_view text, const Encoding& enc, bool bom, bool crlf) {
  std::string with_endings;
  // Every LF gets a CR, so `text` must not hold CR LF already: that would become CR CR LF. Text
  // whose breaks are already written out goes in with `crlf` false.
  if (crlf) {
    with_endings.reserve(text.size() + text.size() / 16);
    for (char c : text) {
      if (c == '\n') with_endings += '\r';
      with_endings += c;
    }
    text = with_endings;
  }
  switch (enc.kind) {
    case K::Utf16Le: return utf8_to_utf16(text, true, bom);
    case K::Utf16Be: return utf8_to_utf16(text, false, bom);
    case K::Utf8: {
      std::string out;
      out.reserve(text.size() + 3);
      if (bom) out = "\xEF\xBB\xBF";
      out.append(text);
      return out;
    }
    case K::Windows1252:
    case K::UserDefined: return utf8_to_single_byte(text, enc.kind);
    case K::Icu: return utf8_to_icu(text, enc.icu_encoder);
  }
  return base::err(Unmappable{});
}

}  // namespace tarnwick::session::textfile
