/*
 * Keeps, for a window id, which page slots were placed in the current frame, and brings their
 * shown and visible flags into line once that frame is over. begin_frame opens a frame, place and
 * overlay record what is drawn in it, and the sweep handed to the platform's next_frame compares
 * those records with the slots. A sweep may change the window background and passes changed slots
 * to apply_later, which settles them in one batch. All of this shares the single Host; subtract
 * stands apart as plain geometry without state.
 */
#include "terminal/ui/web_host.hpp"

#include <algorithm>
#include <map>

#include "base/log.hpp"

namespace tarnwick::ui::web_host {

namespace {

struct HostWindow {
  std::vector<Rect> pages;
  std::vector<std::weak_ptr<Slot>> placed;
  std::uint64_t frame = 0;
  bool overlay = false;
  bool sweep_pending = false;
  bool has_pages = false;
  std::optional<Appearance> background;
};

struct Host {
  std::map<std::uint64_t, HostWindow> windows;
  Platform platform;
  std::vector<std::weak_ptr<Slot>> pending_apply;
  bool apply_scheduled = false;
};

Host& host() {
  static Host h;
  return h;
}

// Looking up an unknown id creates its entry. std::map keeps its nodes in place, so a HostWindow
// reference stays valid while other windows are added.
HostWindow& window_of(std::uint64_t id) { return host().windows[id]; }

void prune(HostWindow& w) {
  std::erase_if(w.placed, [](const std::weak_ptr<Slot>& s) { return s.expired(); });
}

// Pages need a see-through window, so Opaque gives way to Transparent while there are pages;
// Blurred is kept as it is. With no background set, the pages alone decide.
Appearance shown_appearance(const HostWindow& w) {
  if (!w.background) return w.has_pages ? Appearance::Transparent : Appearance::Opaque;
  if (*w.background == Appearance::Opaque && w.has_pages) return Appearance::Transparent;
  return *w.background;
}

// Runs after the frame it was scheduled in. If begin_frame has counted on since then, the records
// belong to a newer frame with its own sweep, so this one does nothing.
void sweep(std::uint64_t id, std::uint64_t frame) {
  auto& w = window_of(id);
  if (w.frame != frame) return;
  prune(w);
  struct Change {
    std::shared_ptr<Slot> slot;
    bool shown, visible;
  };
  // The changes hold strong pointers, so a slot cannot go away between being found here and being
  // updated below.
  std::vector<Change> changes;
  bool seen = false;
  for (const auto& weak : w.placed) {
    auto s = weak.lock();
    // A slot since placed in another window belongs to that window's sweep, though its weak
    // pointer is still listed here.
    if (!s || (s->window && *s->window != id)) continue;
    seen = true;
    if (s->window == id && s->frame == frame) {
      // The wanted value of visible is !overlay, so equal flags mean a mismatch: visible true
      // under an overlay becomes false, and the next sweep finds nothing to change.
      if (s->visible == w.overlay) changes.push_back({s, true, !w.overlay});
    } else if (s->shown) {
      changes.push_back({s, false, s->visible});
    }
  }
  // The background is sent again only when the window gains its first page or loses its last.
  // Living slots count even if they were not placed in this frame.
  if (seen != w.has_pages) {
    w.has_pages = seen;
    if (host().platform.apply) host().platform.apply(id, shown_appearance(w));
  }
  for (auto& c : changes) {
    // Blur is asked for only when a slot goes from visible to not visible, so the test has to come
    // before the flags are overwritten.
    if (c.slot->visible && !c.visible) c.slot->focus_request = FocusRequest::Blur;
    c.slot->shown = c.shown;
    c.slot->visible = c.visible;
    apply_later(c.slot);
  }
}

void schedule_sweep(std::uint64_t id) {
  auto& w = window_of(id);
  w.sweep_pending = true;
  // The frame number is captured by value, which lets sweep tell that it has been overtaken.
  const auto frame = w.frame;
  if (host().platform.next_frame) host().platform.next_frame(id, [id, frame] { sweep(id, frame); });
}

}  // namespace

Slot::~Slot() { log::debug("web: page closed"); }

void set_platform(Platform platform) { host().platform = std::move(platform); }

void begin_frame(std::uint64_t id) {
  auto& w = window_of(id);
  // The count goes up before schedule_sweep reads it; otherwise the new sweep would carry the old
  // number.
  ++w.frame;
  w.pages.clear();
  w.overlay = false;
  w.sweep_pending = false;
  prune(w);
  // has_pages is tested too: when the last slot has died the list is empty, but one more sweep
  // must still give the background back.
  if (!w.placed.empty() || w.has_pages) schedule_sweep(id);
}

void overlay(std::uint64_t id) { window_of(id).overlay = true; }

void place(const std::shared_ptr<Slot>& slot, Rect bounds, std::uint64_t id) {
  auto& w = window_of(id);
  // A slot placed twice in one frame is listed once, yet both rectangles count as holes.
  const bool known = std::any_of(w.placed.begin(), w.placed.end(),
                                 [&](const std::weak_ptr<Slot>& s) { return s.lock() == slot; });
  if (!known) w.placed.push_back(slot);
  w.pages.push_back(bounds);
  slot->window = id;
  slot->frame = w.frame;
  if (!w.sweep_pending) schedule_sweep(id);
}

std::vector<Rect> holes(std::uint64_t id) { return window_of(id).pages; }

void set_background(std::uint64_t id, Appearance appearance) {
  auto& w = window_of(id);
  // The wish is stored as given, not as shown, so that a later sweep can return to Opaque when the
  // pages are gone.
  w.background = appearance;
  const auto shown =
      appearance == Appearance::Opaque && w.has_pages ? Appearance::Transparent : appearance;
  if (host().platform.apply) host().platform.apply(id, shown);
}

// Requests made before the queued task runs are gathered into that one task, each slot once.
// Without a platform `later` the task runs at once, inside this call.
void apply_later(const std::shared_ptr<Slot>& slot) {
  auto& h = host();
  const bool queued = std::any_of(h.pending_apply.begin(), h.pending_apply.end(),
                                  [&](const std::weak_ptr<Slot>& s) { return s.lock() == slot; });
  if (!queued) h.pending_apply.push_back(slot);
  if (h.apply_scheduled) return;
  h.apply_scheduled = true;
  auto run = [] {
    auto& hh = host();
    hh.apply_scheduled = false;
    auto taken = std::move(hh.pending_apply);
    hh.pending_apply.clear();
    for (auto& weak : taken)
      if (auto s = weak.lock()) s->focus_request = FocusRequest::Settled;
  };
  if (h.platform.later) {
    h.platform.later(run);
  } else {
    run();
  }
}

// Each hole is cut from the pieces left by the holes before it. Area 0,0 100×100 with a hole at
// 20,30 of 40×50 gives a top band 100×30, a bottom band 100×20 at y 80, a left part 20×50 and a
// right part 40×50 at x 60: 8000 px², the area less the hole.
std::vector<Rect> subtract(Rect area, const std::vector<Rect>& holes) {
  std::vector<Rect> pieces{area};
  for (const auto& hole : holes) {
    std::vector<Rect> next;
    next.reserve(pieces.size() + 3);
    for (const auto& p : pieces) {
      const float left = std::max(p.x, hole.x), top = std::max(p.y, hole.y);
      const float width = std::max(std::min(p.x + p.w, hole.x + hole.w) - left, 0.0f);
      const float height = std::max(std::min(p.y + p.h, hole.y + hole.h) - top, 0.0f);
      // A hole that misses the piece or only touches its edge leaves it whole.
      if (!(width > 0) || !(height > 0)) {
        next.push_back(p);
        continue;
      }
      // The bands above and below take the piece's full width and the side parts only the height
      // of the cut, which is why the corners are not covered twice.
      if (top > p.y) next.push_back({p.x, p.y, p.w, top - p.y});
      if (top + height < p.y + p.h)
        next.push_back({p.x, top + height, p.w, p.y + p.h - (top + height)});
      if (left > p.x) next.push_back({p.x, top, left - p.x, height});
      if (left + width < p.x + p.w)
        next.push_back({left + width, top, p.x + p.w - (left + width), height});
    }
    pieces = std::move(next);
  }
  return pieces;
}

}  // namespace tarnwick::ui::web_host
