#pragma once

// Where shell windows go on the screen and the options every shell window opens with. Pure
// functions over plain numbers, so placement is tested without a display.

#include <optional>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "terminal/app/win.hpp"

namespace tarnwick::app::windows {

inline constexpr Bounds DEFAULT_SIZE{0, 0, 1000, 680};
inline constexpr Bounds FIRST_WINDOW_SIZE{0, 0, 1440, 920};
inline constexpr float CASCADE_STEP = 30;
// A window dropped at a point opens up and to the left of it, so the pointer lands on its tabs.
inline constexpr float PLACED_LEFT = 48, PLACED_UP = 96;
inline constexpr const char* APP_ID = "tarnwick-terminal";

struct MinSize {
  float width = 900, height = 560;
  bool operator==(const MinSize&) const = default;
};
MinSize min_size(config::settings::UiMode mode);

struct Display {
  std::string id;
  Bounds full;
  Bounds visible;  // less what the desktop reserves (panels)
};

struct WindowOptions {
  Bounds bounds;
  std::optional<std::string> display;
  std::string title;
  MinSize min;
  bool focus = true;
};

WindowOptions window_options(Bounds bounds, std::optional<std::string> display, std::string title,
                             MinSize min);

// `base` moved by `step` right and down; back to the display's origin when it would pass the
// display's right or bottom edge.
Bounds cascade(Bounds base, float step, std::optional<Bounds> display);

// A default-size window for a tab dropped at `point`, kept inside the visible area of the display
// under the point (or the primary one, `displays[primary]`).
struct Placed {
  Bounds bounds;
  std::optional<std::string> display;
};
Placed placed_at(Point point, const std::vector<Display>& displays, std::size_t primary = 0);

// `size` centred in `area`.
Bounds centred(Bounds size, Bounds area);

// The displays as the platform lists them, and the index of the primary one.
std::vector<Display> displays(std::size_t* primary);

}  // namespace tarnwick::app::windows
