#include "vt/engine/paste.hpp"

#include <cstring>

#include "vt/engine/fault.hpp"

namespace tarnwick::vt::engine {

Status paste_encode(std::span<char> text, bool bracketed, std::span<char> out, size_t& written) {
  if (Status s = fault::check(fault::Call::paste_encode); s != Status::ok) return s;
  // Filter in place first: the result is never longer than the input.
  size_t n = 0;
  const size_t len = text.size();
  bool prev_cr = false;  // the previous input byte kept was CR
  for (size_t i = 0; i < len; ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b == 0x1B || b == 0x7F || (b < 0x20 && b != '\t' && b != '\r' && b != '\n')) continue;
    // C1 controls arrive as UTF-8 C2 80..C2 9F.
    if (b == 0xC2 && i + 1 < len) {
      auto b2 = static_cast<uint8_t>(text[i + 1]);
      if (b2 >= 0x80 && b2 <= 0x9F) {
        ++i;
        continue;
      }
    }
    if (!bracketed && b == '\n') {
      // LF and CRLF both become the CR that Enter sends.
      if (!prev_cr) text[n++] = '\r';
      prev_cr = false;
      continue;
    }
    prev_cr = b == '\r';
    text[n++] = static_cast<char>(b);
  }
  static constexpr char kStart[] = "\x1b[200~";
  static constexpr char kEnd[] = "\x1b[201~";
  size_t need = n + (bracketed ? 12 : 0);
  written = need;
  if (out.size() < need) return Status::out_of_space;
  size_t at = 0;
  if (bracketed) std::memcpy(out.data(), kStart, 6), at = 6;
  if (n) std::memcpy(out.data() + at, text.data(), n);
  at += n;
  if (bracketed) std::memcpy(out.data() + at, kEnd, 6), at += 6;
  written = at;
  return Status::ok;
}

Status color_scheme_report_encode(bool dark, std::span<char> out, size_t& written) {
  if (Status s = fault::check(fault::Call::color_scheme_report_encode); s != Status::ok) return s;
  const char* r = dark ? "\x1b[?997;1n" : "\x1b[?997;2n";
  size_t n = std::strlen(r);
  written = n;
  if (out.size() < n) return Status::out_of_space;
  std::memcpy(out.data(), r, n);
  return Status::ok;
}

}  // namespace tarnwick::vt::engine
