#include "terminal/content/terminal/cell_glyphs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "terminal/content/terminal/paint.hpp"

namespace tarnwick::terminal_view::cell_glyphs {

namespace {

using theme::Color;

// [x0, x1) x [y0, y1) in device pixels.
struct Px {
  int x0, y0, x1, y1;
};

// Stroke kinds of one arm, as written in the table below.
constexpr int kNone = 0, kLight = 1, kHeavy = 2, kDouble = 3;

// Arms of U+2500..U+257F, left, right, up, down; nullptr for what stays with the font (rounded
// corners and diagonals).
constexpr std::array<const char*, 128> kLines = {
    "1100",  "2200",  "0011",  "0022",  "1100", "2200",  "0011",  "0022",   // 2500
    "1100",  "2200",  "0011",  "0022",  "0101", "0201",  "0102",  "0202",   // 2508
    "1001",  "2001",  "1002",  "2002",  "0110", "0210",  "0120",  "0220",   // 2510
    "1010",  "2010",  "1020",  "2020",  "0111", "0211",  "0121",  "0112",   // 2518
    "0122",  "0221",  "0212",  "0222",  "1011", "2011",  "1021",  "1012",   // 2520
    "1022",  "2021",  "2012",  "2022",  "1101", "2101",  "1201",  "2201",   // 2528
    "1102",  "2102",  "1202",  "2202",  "1110", "2110",  "1210",  "2210",   // 2530
    "1120",  "2120",  "1220",  "2220",  "1111", "2111",  "1211",  "2211",   // 2538
    "1121",  "1112",  "1122",  "2121",  "1221", "2112",  "1212",  "2221",   // 2540
    "2212",  "2122",  "1222",  "2222",  "1100", "2200",  "0011",  "0022",   // 2548
    "3300",  "0033",  "0301",  "0103",  "0303", "3001",  "1003",  "3003",   // 2550
    "0310",  "0130",  "0330",  "3010",  "1030", "3030",  "0311",  "0133",   // 2558
    "0333",  "3011",  "1033",  "3033",  "3301", "1103",  "3303",  "3310",   // 2560
    "1130",  "3330",  "3311",  "1133",  "3333", nullptr, nullptr, nullptr,  // 2568
    nullptr, nullptr, nullptr, nullptr, "1000", "0010",  "0100",  "0001",   // 2570
    "2000",  "0020",  "0200",  "0002",  "1200", "0012",  "2100",  "0021",   // 2578
};

// Dashes per cell of the dashed lines; 0 for solid ones.
int dashes_of(uint32_t cp) {
  if (cp >= 0x2504 && cp <= 0x2507) return 3;
  if (cp >= 0x2508 && cp <= 0x250B) return 4;
  if (cp >= 0x254C && cp <= 0x254F) return 2;
  return 0;
}

// The one code point of `text` when it lies in U+2500..U+259F (all three-byte UTF-8).
std::optional<uint32_t> code_point(std::string_view text) {
  if (text.size() != 3) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(text[0]), b1 = static_cast<uint8_t>(text[1]),
             b2 = static_cast<uint8_t>(text[2]);
  if (b0 != 0xE2 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
  const uint32_t cp = (uint32_t(b0 & 0x0F) << 12) | (uint32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
  if (cp < 0x2500 || cp > 0x259F) return std::nullopt;
  if (cp < 0x2580 && kLines[cp - 0x2500] == nullptr) return std::nullopt;
  return cp;
}

// Start of a band `t` wide centred in [lo, hi).
int centred(int lo, int hi, int t) { return lo + std::max(0, hi - lo - t) / 2; }

// The split point `num`/`den` of the way through [lo, hi).
int part(int lo, int hi, int num, int den) {
  return lo + static_cast<int>(std::lround(double(hi - lo) * num / den));
}

void blocks(uint32_t cp, const Box& b, std::vector<Px>& out, float& alpha) {
  const int L = b.left, R = b.right, T = b.top, B = b.bottom;
  auto x = [&](int eighths) { return part(L, R, eighths, 8); };
  auto y = [&](int eighths) { return part(T, B, eighths, 8); };
  if (cp == 0x2580)
    out.push_back({L, T, R, y(4)});
  else if (cp >= 0x2581 && cp <= 0x2588)
    out.push_back({L, y(8 - int(cp - 0x2580)), R, B});
  else if (cp >= 0x2589 && cp <= 0x258F)
    out.push_back({L, T, x(8 - int(cp - 0x2588)), B});
  else if (cp == 0x2590)
    out.push_back({x(4), T, R, B});
  else if (cp >= 0x2591 && cp <= 0x2593) {
    out.push_back({L, T, R, B});
    alpha = 0.25f * float(cp - 0x2590);
  } else if (cp == 0x2594)
    out.push_back({L, T, R, y(1)});
  else if (cp == 0x2595)
    out.push_back({x(7), T, R, B});
  else {
    // Quadrants, as bits: upper left, upper right, lower left, lower right.
    static constexpr std::array<uint8_t, 10> kQuads = {0b0010, 0b0001, 0b1000, 0b1011, 0b1001,
                                                       0b1110, 0b1101, 0b0100, 0b0110, 0b0111};
    const uint8_t q = kQuads[cp - 0x2596];
    const int mx = x(4), my = y(4);
    if (q & 0b1000) out.push_back({L, T, mx, my});
    if (q & 0b0100) out.push_back({mx, T, R, my});
    if (q & 0b0010) out.push_back({L, my, mx, B});
    if (q & 0b0001) out.push_back({mx, my, R, B});
  }
}

// Strokes from the centre to the middle of each edge an arm touches. Perpendicular strokes are
// crossed, so corners close; double lines keep their gap and turn as two nested corners.
void lines(const char* arms, const Box& b, int light, std::vector<Px>& out) {
  const int L = b.left, R = b.right, T = b.top, B = b.bottom;
  const int l = arms[0] - '0', r = arms[1] - '0', u = arms[2] - '0', d = arms[3] - '0';
  const int heavy = 2 * light;
  auto thick = [&](int k) { return k == kHeavy ? heavy : light; };
  auto hy = [&](int t) { return centred(T, B, t); };
  auto vx = [&](int t) { return centred(L, R, t); };
  const int dh = hy(3 * light), dv = vx(3 * light);  // outer edge of a double line's band
  const bool hdouble = l == kDouble || r == kDouble, vdouble = u == kDouble || d == kDouble;
  const bool vertical = u || d, horizontal = l || r;
  const int tv = std::max(u == kNone || u == kDouble ? 0 : thick(u),
                          d == kNone || d == kDouble ? 0 : thick(d));
  const int th = std::max(l == kNone || l == kDouble ? 0 : thick(l),
                          r == kNone || r == kDouble ? 0 : thick(r));

  // Horizontal arms: where they end (left) or start (right) across the vertical stroke, for a
  // line at the top (first) or bottom (second) of a double band.
  auto left_end = [&](bool upper_line, int own) {
    if (!vertical) return vx(own) + own;
    if (!vdouble) return vx(tv) + tv;
    if (l == kDouble) return (upper_line ? u : d) ? dv + light : dv + 3 * light;
    return (u && d && !r) ? dv + light : dv + 3 * light;
  };
  auto right_start = [&](bool upper_line, int own) {
    if (!vertical) return vx(own);
    if (!vdouble) return vx(tv);
    if (r == kDouble) return (upper_line ? u : d) ? dv + 2 * light : dv;
    return (u && d && !l) ? dv + 2 * light : dv;
  };
  auto up_end = [&](bool left_line, int own) {
    if (!horizontal) return hy(own) + own;
    if (!hdouble) return hy(th) + th;
    if (u == kDouble) return (left_line ? l : r) ? dh + light : dh + 3 * light;
    return (l && r && !d) ? dh + light : dh + 3 * light;
  };
  auto down_start = [&](bool left_line, int own) {
    if (!horizontal) return hy(own);
    if (!hdouble) return hy(th);
    if (d == kDouble) return (left_line ? l : r) ? dh + 2 * light : dh;
    return (l && r && !u) ? dh + 2 * light : dh;
  };

  auto horizontal_arm = [&](int k, bool left) {
    if (k == kNone) return;
    if (k != kDouble) {
      const int t = thick(k), y = hy(t);
      out.push_back(left ? Px{L, y, left_end(true, t), y + t}
                         : Px{right_start(true, t), y, R, y + t});
      return;
    }
    for (bool upper : {true, false}) {
      const int y = upper ? dh : dh + 2 * light;
      out.push_back(left ? Px{L, y, left_end(upper, light), y + light}
                         : Px{right_start(upper, light), y, R, y + light});
    }
  };
  auto vertical_arm = [&](int k, bool up) {
    if (k == kNone) return;
    if (k != kDouble) {
      const int t = thick(k), x = vx(t);
      out.push_back(up ? Px{x, T, x + t, up_end(true, t)} : Px{x, down_start(true, t), x + t, B});
      return;
    }
    for (bool left_line : {true, false}) {
      const int x = left_line ? dv : dv + 2 * light;
      out.push_back(up ? Px{x, T, x + light, up_end(left_line, light)}
                       : Px{x, down_start(left_line, light), x + light, B});
    }
  };
  horizontal_arm(l, true);
  horizontal_arm(r, false);
  vertical_arm(u, true);
  vertical_arm(d, false);
}

// A solid line cut into `n` dashes per cell, the gaps split between both ends of each piece so
// a row of dashed cells keeps an even rhythm.
void dashes(const char* arms, int n, const Box& b, int light, std::vector<Px>& out) {
  const bool horizontal = arms[0] != '0';
  const int t = (horizontal ? arms[0] : arms[2]) == '2' ? 2 * light : light;
  const int lo = horizontal ? b.left : b.top, hi = horizontal ? b.right : b.bottom;
  const int across = horizontal ? centred(b.top, b.bottom, t) : centred(b.left, b.right, t);
  for (int i = 0; i < n; ++i) {
    const int s = part(lo, hi, i, n), e = part(lo, hi, i + 1, n);
    const int gap = e - s >= 2 ? std::max(1, int(std::lround((e - s) / 3.0))) : 0;
    const int a = s + gap / 2, z = e - (gap - gap / 2);
    if (z <= a) continue;
    out.push_back(horizontal ? Px{a, across, z, across + t} : Px{across, a, across + t, z});
  }
}

// The union of `rects` as rectangles that do not overlap: a translucent colour must not darken
// where two strokes cross.
std::vector<Px> disjoint(const std::vector<Px>& rects) {
  std::vector<int> ys;
  for (const auto& r : rects)
    if (r.x1 > r.x0 && r.y1 > r.y0) ys.insert(ys.end(), {r.y0, r.y1});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<Px> out;
  std::vector<std::pair<int, int>> previous;
  size_t previous_first = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int top = ys[i], bottom = ys[i + 1];
    std::vector<std::pair<int, int>> spans;
    for (const auto& r : rects)
      if (r.x1 > r.x0 && r.y0 <= top && r.y1 >= bottom) spans.emplace_back(r.x0, r.x1);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& s : spans)
      if (!merged.empty() && s.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, s.second);
      else
        merged.push_back(s);
    // A band covered exactly like the one above it grows those rectangles instead.
    if (!merged.empty() && merged == previous && out.size() >= previous_first + merged.size() &&
        out.back().y1 == top) {
      for (size_t k = previous_first; k < out.size(); ++k) out[k].y1 = bottom;
      continue;
    }
    previous_first = out.size();
    for (const auto& [a, z] : merged) out.push_back({a, top, z, bottom});
    previous = std::move(merged);
  }
  return out;
}

}  // namespace

Box cell_box(float x0, float row_top, float cell_width, float cell_height, size_t col, int cells,
             float pixel_ratio) {
  auto snap = [&](float v) { return static_cast<int>(round_half_away(v * pixel_ratio)); };
  return {snap(x0 + float(col) * cell_width), snap(row_top),
          snap(x0 + float(col + size_t(cells)) * cell_width), snap(row_top + cell_height)};
}

bool covers(std::string_view text) { return code_point(text).has_value(); }

bool draw(std::string_view text, const Box& box, float font_size, float pixel_ratio, Color color,
          Canvas& canvas) {
  auto cp = code_point(text);
  if (!cp) return false;
  std::vector<Px> rects;
  float alpha = 1;
  if (*cp >= 0x2580) {
    blocks(*cp, box, rects, alpha);
  } else {
    const int light = std::max(1, static_cast<int>(round_half_away(font_size * pixel_ratio / 13)));
    const char* arms = kLines[*cp - 0x2500];
    if (int n = dashes_of(*cp))
      dashes(arms, n, box, light, rects);
    else
      lines(arms, box, light, rects);
  }
  for (auto& r : rects) {
    r.x0 = std::clamp(r.x0, box.left, box.right);
    r.x1 = std::clamp(r.x1, box.left, box.right);
    r.y0 = std::clamp(r.y0, box.top, box.bottom);
    r.y1 = std::clamp(r.y1, box.top, box.bottom);
  }
  const Color c = alpha < 1 ? Color::with_alpha(color, alpha) : color;
  const float k = 1 / pixel_ratio;
  for (const auto& r : disjoint(rects))
    canvas.quad({r.x0 * k, r.y0 * k, (r.x1 - r.x0) * k, (r.y1 - r.y0) * k}, c);
  return true;
}

}  // namespace tarnwick::terminal_view::cell_glyphs
