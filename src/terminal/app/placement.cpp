/*
 * Computes where windows open and how large they are, as plain float rectangles. Qt is asked only
 * when the screens are read; the resulting list and primary index are what point placement takes
 * as input, while the remaining functions work purely on the values passed in.
 */
#include "terminal/app/placement.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace tarnwick::app::windows {

MinSize min_size(config::settings::UiMode mode) {
  if (mode == config::settings::UiMode::Mini) return {520, 320};
  return {900, 560};
}

WindowOptions window_options(Bounds bounds, std::optional<std::string> display, std::string title,
                             MinSize min) {
  WindowOptions o;
  o.bounds = bounds;
  o.display = std::move(display);
  o.title = std::move(title);
  o.min = min;
  o.focus = true;
  return o;
}

Bounds cascade(Bounds base, float step, std::optional<Bounds> display) {
  Bounds b = base;
  b.x += step;
  b.y += step;
  // Overflow on either axis resets both: a 1200 wide window stepped to x 730 on a 1920 wide
  // display at the origin goes to (0, 0), even if its height still fits.
  if (display && (b.x + base.width > display->x + display->width ||
                  b.y + base.height > display->y + display->height)) {
    b.x = display->x;
    b.y = display->y;
  }
  return b;
}

namespace {
bool contains(const Bounds& b, Point p) {
  // Right and bottom edges are excluded, so a point on the border of two adjoining screens belongs
  // to just one.
  return p.x >= b.x && p.y >= b.y && p.x < b.x + b.width && p.y < b.y + b.height;
}
}  // namespace

Placed placed_at(Point point, const std::vector<Display>& displays, std::size_t primary) {
  const Display* d = nullptr;
  for (const auto& each : displays) {
    if (contains(each.full, point)) {
      d = &each;
      break;
    }
  }
  // With no usable primary either, the window keeps its unclamped position and names no display.
  if (!d && primary < displays.size()) d = &displays[primary];
  Placed out;
  out.bounds = {point.x - PLACED_LEFT, point.y - PLACED_UP, DEFAULT_SIZE.width,
                DEFAULT_SIZE.height};
  if (!d) return out;
  const Bounds& v = d->visible;
  auto fit = [](float candidate, float origin, float extent, float size) {
    // The origin is applied last, so an oversized window keeps its top left corner visible: size
    // 1200 in extent 1000 from 0 gives -200, then 0.
    return std::max(std::min(candidate, origin + extent - size), origin);
  };
  out.bounds.x = fit(out.bounds.x, v.x, v.width, out.bounds.width);
  out.bounds.y = fit(out.bounds.y, v.y, v.height, out.bounds.height);
  out.display = d->id;
  return out;
}

Bounds centred(Bounds size, Bounds area) {
  // An area without width leaves the size uncut and centres it on the area's x: 800 wide at x 500
  // starts at 100.
  const float w = std::min(size.width, area.width > 0 ? area.width : size.width);
  const float h = std::min(size.height, area.height > 0 ? area.height : size.height);
  return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

std::vector<Display> displays(std::size_t* primary) {
  std::vector<Display> out;
  // Stays 0 when there are no screens, which point placement rejects against the empty list.
  if (primary) *primary = 0;
  const auto screens = QGuiApplication::screens();
  auto* main = QGuiApplication::primaryScreen();
  for (qsizetype i = 0; i < screens.size(); ++i) {
    auto* s = screens[i];
    const QRect f = s->geometry(), v = s->availableGeometry();
    out.push_back({s->name().toStdString(),
                   {float(f.x()), float(f.y()), float(f.width()), float(f.height())},
                   {float(v.x()), float(v.y()), float(v.width()), float(v.height())}});
    if (s == main && primary) *primary = static_cast<std::size_t>(i);
  }
  return out;
}

}  // namespace tarnwick::app::windows
