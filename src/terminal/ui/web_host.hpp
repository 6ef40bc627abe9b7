#pragma once

// Where native pages would sit in each window's frame, so the window background paints around
// them, pages hide while something is drawn above them, and a window with pages turns
// see-through. No page engine runs on Linux desktops: no slot is ever made here, `holes` is
// empty and `subtract` gives the whole area, and the background passes through unchanged. UI
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick::ui::web_host {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

enum class FocusRequest { Blur, Focus, Settled };
enum class Appearance { Opaque, Transparent, Blurred };

// A tab's page, shared by its tab (strongly) and the host (weakly).
struct Slot {
  std::optional<std::uint64_t> window;
  std::uint64_t frame = 0;
  bool shown = false;
  bool visible = false;
  FocusRequest focus_request = FocusRequest::Settled;
  ~Slot();
};

// How the host changes a window's background and asks for the next frame; the shell installs
// them. Without them nothing is applied.
struct Platform {
  std::function<void(std::uint64_t window, Appearance)> apply;
  std::function<void(std::uint64_t window, std::function<void()> before_next_frame)> next_frame;
  std::function<void(std::function<void()>)> later;  // a task on the UI thread
};
void set_platform(Platform platform);

void begin_frame(std::uint64_t window);
void overlay(std::uint64_t window);
void place(const std::shared_ptr<Slot>& slot, Rect bounds, std::uint64_t window);
std::vector<Rect> holes(std::uint64_t window);
void set_background(std::uint64_t window, Appearance appearance);
void apply_later(const std::shared_ptr<Slot>& slot);

// The parts of `area` outside every hole, cut hole by hole; pieces never overlap.
std::vector<Rect> subtract(Rect area, const std::vector<Rect>& holes);

}  // namespace tarnwick::ui::web_host
