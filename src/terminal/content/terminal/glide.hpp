#pragma once
// Where the cursor is drawn, frame by frame: short forward moves slide over 90 ms; backward
// moves slide only when a recent key explains them, so a program that parks the cursor
// elsewhere for a moment (status lines, prompts redrawn) is never seen flying about.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace tarnwick::terminal_view {

using GlideTime = std::chrono::duration<double>;  // since the view was created

struct GlideGeometry {
  uint16_t columns = 0;
  uint16_t rows = 0;
  float cell_width = 0;
  float cell_height = 0;
  bool alt_screen = false;
  bool operator==(const GlideGeometry&) const = default;
};

struct Pos {
  float col = 0, row = 0;
  bool operator==(const Pos&) const = default;
};

class Glide {
 public:
  struct Note {
    std::optional<float> reach;  // absent: any distance
    GlideTime expires;
  };

  void note(std::optional<float> reach, GlideTime now);
  std::optional<Pos> place(std::optional<std::pair<uint16_t, uint16_t>> cursor,
                           const GlideGeometry& geometry, bool smooth, GlideTime now);
  // Where a slide under way has got to at `now`, changing nothing; `shown` when none is.
  std::optional<Pos> at(GlideTime now) const;

  std::deque<Note> history;
  std::optional<GlideGeometry> geometry;
  Pos from, to;
  std::optional<Pos> shown;
  bool animating = false;
  GlideTime anim_start{0};
  GlideTime last_snap{0};
  std::optional<GlideTime> hidden_since;
  std::optional<GlideTime> pending_since;
  bool snap_once = false;

 private:
  void reset(const GlideGeometry& g);
  Pos jump(Pos p, GlideTime now);
  std::optional<Pos> start(Pos p, GlideTime now);
  void expire(GlideTime now);
};

}  // namespace tarnwick::terminal_view
