/*
 * Turns text chosen by a remote peer into something fit for display. Each of the three public
 * functions repairs the bytes with `lossy_utf8` before scanning them with `control_at`, whose
 * result is the number of bytes to skip. Where there is a length cut it comes last, because a
 * replacement can be longer than the control it stands for.
 */
#include "base/peer_text.hpp"

#include "base/utf8.hpp"

namespace tarnwick::base {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t control_at(std::string_view text, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = at(i);
  if (b < 0x20 || b == 0x7F) return 1;
  // C1 controls are U+0080 to U+009F: 0xC2 followed by 0x80-0x9F.
  if (b == 0xC2 && i + 1 < text.size() && at(i + 1) >= 0x80 && at(i + 1) <= 0x9F) return 2;
  if (b == 0xD8 && i + 1 < text.size() && at(i + 1) == 0x9C) return 2;  // U+061C
  if (b == 0xE2 && i + 2 < text.size()) {
    const unsigned char b1 = at(i + 1), b2 = at(i + 2);
    if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F)) return 3;  // U+200E, U+200F
    if (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) return 3;    // U+202A-U+202E
    if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return 3;    // U+2066-U+2069
  }
  return 0;
}

namespace {

// Every control of `text` replaced, line feeds kept when `keep_lines`.
std::string replaced(std::string_view text, bool keep_lines) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (keep_lines && text[i] == '\n') {
      out += '\n';
      ++i;
    } else if (keep_lines && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Skips the CR alone; the next round copies the LF. A CR without an LF behind it falls
      // through and is replaced.
      ++i;  // CR LF is a line break like LF
    } else if (auto n = control_at(text, i)) {
      out += kReplacement;
      i += n;
    } else {
      // Copying single bytes is enough: `control_at` matches only at an ASCII byte or a lead byte,
      // so no match can start inside a character.
      out += text[i++];
    }
  }
  return out;
}

void cut_to_fit(std::string& out) {
  if (out.size() <= kPeerTextMax) return;
  // 512 - 3 = 509. `out[cut]` is the first byte dropped, so while it is a continuation byte the
  // cut moves back; in a run of two-byte characters from offset 0 it lands on 508.
  std::size_t cut = kPeerTextMax - kEllipsis.size();
  while (cut > 0 && continuation(static_cast<unsigned char>(out[cut]))) --cut;
  out.resize(cut);
  out += kEllipsis;
}

}  // namespace

std::string peer_text(std::string_view raw) {
  std::string out = replaced(lossy_utf8(raw), false);
  cut_to_fit(out);
  return out;
}

std::string peer_name(std::string_view raw) {
  const std::string text = lossy_utf8(raw);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (const auto n = control_at(text, i)) {
      if (b < 0x20)
        append_utf8(out, 0x2400 + b);  // the Control Pictures: ␀ … ␟
      else if (b == 0x7F)
        append_utf8(out, 0x2421);  // ␡
      else
        out += kReplacement;
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string peer_lines(std::string_view raw) {
  std::string out = replaced(lossy_utf8(raw), true);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  std::size_t lines = 1, at = 0;
  for (; at < out.size(); ++at) {
    // The eighth line feed raises `lines` to 9 and stops the scan on it, so the resize drops that
    // line feed too.
    if (out[at] == '\n' && ++lines > kPeerLinesMax) break;
  }
  if (at < out.size()) {
    out.resize(at);
    out += kEllipsis;
  }
  cut_to_fit(out);
  return out;
}

}  // namespace tarnwick::base
