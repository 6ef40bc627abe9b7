/*
 * Lists the font families of a text system and finds out by measuring glyphs which are monospaced
 * and which cover Chinese. scan() classifies each listed family and sorts the result, but does not
 * store it: handing it to Catalog::set() is up to the caller. The catalog shares one immutable
 * list under a mutex, so readers can keep an old list while a new one is put in place.
 */
#include "terminal/fonts/catalog.hpp"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "base/log.hpp"
#include "terminal/fonts/term_font.hpp"

namespace tarnwick::fonts {

namespace {

// Folds A to Z only; other bytes, such as those of accented letters in UTF-8, must match exactly.
bool ascii_iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lx = (x >= 'A' && x <= 'Z') ? char(x + 32) : x;
           auto ly = (y >= 'A' && y <= 'Z') ? char(y + 32) : y;
           return lx == ly;
         });
}

// Measurements are compared only with others taken at this size.
constexpr float kProbeSize = 16;

struct Measure {
  std::optional<float> advance;
  std::optional<Bounds> bounds;
  bool operator==(const Measure&) const = default;
};

Measure measure(TextSystem& ts, FaceId f, char32_t c) {
  return {ts.advance(f, c, kProbeSize), ts.bounds(f, c, kProbeSize)};
}

}  // namespace

bool installed(TextSystem& ts, std::string_view family) {
  if (family == kFallbackFamily) return true;
  FontDesc d;
  d.family = std::string(family);
  auto face = ts.resolve(d);
  if (!face) return false;
  // The text system may resolve a name to a face of another family, so the face's own name
  // decides.
  auto name = ts.family_of(*face);
  return name && ascii_iequal(*name, family);
}

Classification classify(TextSystem& ts, std::string_view family) {
  FontDesc d;
  d.family = std::string(family);
  auto face = ts.resolve(d);
  if (!face) return {};
  // U+FFFF is mapped by no font, so it measures as the missing-glyph symbol.
  Measure missing = measure(ts, *face, 0xFFFF);
  auto glyph = [&](char32_t c) -> std::optional<float> {
    Measure m = measure(ts, *face, c);
    // Both advance and bounds must equal the missing glyph's; a real glyph may share its advance,
    // as in a monospaced font.
    if (!m.advance || m == missing) return std::nullopt;
    return m.advance;
  };
  Classification out;
  auto i = glyph('i'), m = glyph('M'), w = glyph('W');
  // Advances of 9.6, 9.6 and 9.6 pass; 4 and 13 do not. A missing letter also rules the family
  // out.
  out.mono = i && m && w && std::fabs(*i - *m) < 0.01f && std::fabs(*m - *w) < 0.01f;
  out.cjk = glyph(0x4E2D) && glyph(0x6587);
  return out;
}

void sort_fonts(std::vector<FontInfo>& fonts) {
  auto key = [](const FontInfo& f) {
    return QString::fromStdString(f.name).toLower().toStdString();
  };
  std::vector<std::pair<std::string, FontInfo>> keyed;
  keyed.reserve(fonts.size());
  // The key is a finished copy before the font is moved from.
  for (auto& f : fonts) keyed.emplace_back(key(f), std::move(f));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.mono != b.second.mono) return a.second.mono;
    // Puts the fallback family first only within its own group, since monospacing was compared
    // before.
    bool ja = a.second.name == kFallbackFamily, jb = b.second.name == kFallbackFamily;
    if (ja != jb) return ja;
    return a.first < b.first;
  });
  fonts.clear();
  for (auto& [k, f] : keyed) fonts.push_back(std::move(f));
}

std::vector<FontInfo> scan(TextSystem& ts) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto names = ts.families();
  auto listed = Clock::now();
  std::vector<FontInfo> out;
  for (auto& n : names) {
    if (!n.empty() && (n[0] == '@' || n[0] == '.')) continue;
    auto c = classify(ts, n);
    // The name is moved only after classify() has read it.
    out.push_back({std::move(n), c.mono, c.cjk});
  }
  sort_fonts(out);
  auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  size_t mono = std::count_if(out.begin(), out.end(), [](const FontInfo& f) { return f.mono; });
  log::info("fonts: {} installed ({} monospaced), listed in {} ms, read in {} ms", out.size(), mono,
            ms(listed - start), ms(Clock::now() - start));
  return out;
}

Catalog& Catalog::global() {
  static Catalog c;
  return c;
}

void Catalog::set(std::vector<FontInfo> fonts) {
  auto p = std::make_shared<const std::vector<FontInfo>>(std::move(fonts));
  // The list is built before locking, so readers wait only for the pointer swap.
  std::lock_guard lock(mutex_);
  fonts_ = std::move(p);
}

std::shared_ptr<const std::vector<FontInfo>> Catalog::fonts() const {
  std::lock_guard lock(mutex_);
  return fonts_;
}

}  // namespace tarnwick::fonts
