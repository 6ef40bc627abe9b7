#include "base/peer_text.hpp"

#include "base/utf8.hpp"

namespace tarnwick::base {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::string peer_text(std::string_view raw) {
  const std::string text = lossy_utf8(raw);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    // C1 controls are U+0080 to U+009F: 0xC2 followed by 0x80-0x9F.
    bool c1 = b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (b < 0x20 || b == 0x7F || c1) {
      out += kReplacement;
      if (c1) ++i;
    } else {
      out += text[i];
    }
  }
  if (out.size() <= kPeerTextMax) return out;
  std::size_t cut = kPeerTextMax - kEllipsis.size();
  while (cut > 0 && continuation(static_cast<unsigned char>(out[cut]))) --cut;
  out.resize(cut);
  out += kEllipsis;
  return out;
}

}  // namespace tarnwick::base
