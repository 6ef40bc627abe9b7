/*
 * Turns the terminal's font settings into a font request, leaving the family at its default when
 * the chosen one is not installed and dropping a missing `cjk` family.
 */
#include "terminal/fonts/term_font.hpp"

#include <mutex>

#include "base/log.hpp"

namespace tarnwick::fonts {

namespace {
// Settings are applied again on every change; one warning per missing family is enough.
std::mutex warned_mutex;
// Guarded by warned_mutex. Only the last name is kept, so missing families A, B, A warn three
// times.
std::string warned_family;

std::string quote_name(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}
}  // namespace

bool any_family(std::string_view) { return true; }

TermFont::TermFont(const config::settings::TerminalFont& s, const InstalledFn& installed)
    : size(s.size),
      line_height(s.line_height),
      letter_spacing(s.letter_spacing),
      ligatures(s.ligatures) {
  if (installed(s.family)) {
    family = s.family;
  } else {
    std::lock_guard lock(warned_mutex);
    if (warned_family != s.family) {
      log::warn("font {} is not installed; using {}", quote_name(s.family), kFallbackFamily);
      warned_family = s.family;
    }
  }
  if (!s.cjk.empty() && installed(s.cjk)) cjk = s.cjk;
}

FontDesc TermFont::font() const {
  FontDesc d;
  d.family = family;
  // Sets both ligature features to 0; otherwise the list stays empty and requests no change.
  if (!ligatures) d.features = {{"calt", 0}, {"liga", 0}};
  if (cjk) d.fallbacks.push_back(*cjk);
  return d;
}

}  // namespace tarnwick::fonts
