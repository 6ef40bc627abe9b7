/*
 * Turns the terminal's cursor cell into the position to draw. `note` records short-lived reasons
 * for a backward move; `place` then handles a changed geometry or a hidden cursor, brings any
 * slide up to `now`, and decides whether to stay, jump or slide. A note must therefore come before
 * the `place` call it explains, with both on the same time scale.
 */
#include "terminal/content/terminal/glide.hpp"

#include <algorithm>
#include <cmath>

namespace tarnwick::terminal_view {

namespace {
constexpr GlideTime kDuration{0.09};
constexpr GlideTime kNoteLife{0.25};
constexpr GlideTime kHiddenReset{0.25};
constexpr float kMaxGlide = 8.0f;
constexpr size_t kMaxNotes = 8;
}  // namespace

void Glide::expire(GlideTime now) {
  std::erase_if(history, [now](const Note& n) { return n.expires <= now; });
}

void Glide::note(std::optional<float> reach, GlideTime now) {
  expire(now);
  // With eight live notes a new one is dropped and the older ones stay.
  if (history.size() < kMaxNotes) history.push_back({reach, now + kNoteLife});
}

void Glide::reset(const GlideGeometry& g) {
  history.clear();
  anim_start = last_snap = GlideTime{0};
  hidden_since.reset();
  pending_since.reset();
  from = to = Pos{};
  shown.reset();
  animating = snap_once = false;
  geometry = g;
}

Pos Glide::jump(Pos p, GlideTime now) {
  from = to = p;
  animating = false;
  pending_since.reset();
  shown = p;
  last_snap = now;
  return p;
}

std::optional<Pos> Glide::start(Pos p, GlideTime now) {
  pending_since.reset();
  float dc = p.col - shown->col, dr = p.row - shown->row;
  // Straight-line distance in cells: 6 columns and 6 rows make about 8.5, so that move jumps.
  if (std::sqrt(dc * dc + dr * dr) > kMaxGlide) return jump(p, now);
  from = *shown;
  to = p;
  anim_start = now;
  animating = true;
  return shown;
}

std::optional<Pos> Glide::at(GlideTime now) const {
  if (!animating) return shown;
  double t = now < anim_start ? 0.0 : (now - anim_start) / kDuration;
  if (t >= 1) return to;
  // Fast at first, then easing out: halfway through the time, 1 - 0.5^3 = 0.875 of the way is
  // covered.
  float e = static_cast<float>(1 - std::pow(1 - t, 3));
  return Pos{from.col + (to.col - from.col) * e, from.row + (to.row - from.row) * e};
}

std::optional<Pos> Glide::place(std::optional<std::pair<uint16_t, uint16_t>> cursor,
                                const GlideGeometry& g, bool smooth, GlideTime now) {
  if (!geometry || *geometry != g) reset(g);
  if (!cursor) {
    if (!hidden_since) hidden_since = now;
    if (!smooth) {
      reset(g);
      return std::nullopt;
    }
    if (now < *hidden_since) return std::nullopt;
    if (now - *hidden_since >= kHiddenReset) reset(g);
    return std::nullopt;
  }
  if (hidden_since) {
    auto since = *hidden_since;
    hidden_since.reset();
    if (now >= since && now - since >= kHiddenReset) reset(g);
  }
  if (animating) {
    // Brought up to date first, so a new target starts its slide from where the cursor is now.
    shown = at(now);
    animating = now < anim_start || now - anim_start < kDuration;
  }
  Pos now_pos{static_cast<float>(cursor->first), static_cast<float>(cursor->second)};
  expire(now);
  bool snap = std::exchange(snap_once, false);
  if (!smooth || !shown || snap) return jump(now_pos, now);
  if (to == now_pos) {
    pending_since.reset();
    return shown;
  }
  // Cells moved back in reading order: with 80 columns, from column 2 of row 5 to column 78 of row
  // 4 is 2 + 80 - 78 = 4.
  float back = (to.col + g.columns * (to.row - now_pos.row)) - now_pos.col;
  if (!g.alt_screen && back > 0) {
    auto fits = std::find_if(history.begin(), history.end(),
                             [back](const Note& n) { return n.reach && *n.reach >= back; });
    if (fits != history.end()) {
      // Each note explains one move, so it is used up.
      history.erase(fits);
      return start(now_pos, now);
    }
    if (now < last_snap || now - last_snap < kDuration) return jump(now_pos, now);
    if (!pending_since) pending_since = now;
    // An unexplained move back holds the old position for 90 ms; a cursor that returns meanwhile
    // never appears to move.
    if (now < *pending_since || now - *pending_since < kDuration) return shown;
    // Notes without a reach count only after that wait.
    auto any = std::find_if(history.begin(), history.end(),
                            [back](const Note& n) { return !n.reach || *n.reach >= back; });
    if (any == history.end()) return jump(now_pos, now);
    history.erase(any);
  }
  return start(now_pos, now);
}

}  // namespace tarnwick::terminal_view
