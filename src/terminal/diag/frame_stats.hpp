#pragma once

// The frame-statistics overlay: a small panel in the top-right corner of every top-level window
// with the frames it presented in the last second, the time between them and the time spent
// drawing them. Switched by the `diagnostics.frame_stats` setting and "--frame-stats".

#include <chrono>
#include <deque>
#include <string>
#include <vector>

class QWidget;

namespace tarnwick::diag::frame_stats {

using Clock = std::chrono::steady_clock;

// The span the figures cover and how often a shown panel reads them again.
inline constexpr std::chrono::milliseconds SPAN{1000};
inline constexpr std::chrono::milliseconds REFRESH{500};
// The panel's distance from the window's right edge and from its top edge (below a title bar).
inline constexpr int INSET_RIGHT = 8;
inline constexpr int INSET_TOP = 44;
// The object name of the panel, one per window.
inline constexpr const char* OBJECT_NAME = "frame-stats";

// The frames of one window within the last second.
class FrameTimes {
 public:
  // One frame that reached the screen at `presented` after `draw` of drawing.
  void add(Clock::time_point presented, Clock::duration draw);
  // What the panel shows at `now`, over the frames of (now − 1 s, now]:
  //   "{n} fps"
  //   "frame {mean:.1f} ms, worst {max:.1f}"   (time between frames; "frame -" below two frames)
  //   "draw {mean:.1f} ms, max {max:.1f}"      ("draw -" without frames)
  std::vector<std::string> lines(Clock::time_point now) const;

 private:
  struct Frame {
    Clock::time_point presented;
    Clock::duration draw;
  };
  std::deque<Frame> frames_;  // oldest first, none older than a span before the newest
};

// Shows or hides the panel on every top-level window, those open now and those opened later.
// Needs a Qt application.
void set_shown(bool on);
bool shown();

// A frame of a top-level window, drawn from `start` to `end`: fed by the application object.
// Costs nothing while the panel is hidden.
void frame(const QWidget* window, Clock::time_point start, Clock::time_point end);

// Reads the figures again now and redraws every shown panel (the timer does so every 500 ms).
void refresh_all();

}  // namespace tarnwick::diag::frame_stats
