#pragma once

// Drag payloads. They travel only inside this process (Qt hands the same object to the drop
// target in any of our windows), so they carry plain values rather than serialised bytes.

#include <optional>
#include <string>

#include <QMimeData>

#include "terminal/workspace/drag.hpp"

namespace tarnwick::workspace {

inline constexpr const char* TAB_MIME = "application/x-tarnwick-tab";
inline constexpr const char* RAIL_MIME = "application/x-tarnwick-rail-button";

class TabMime : public QMimeData {
 public:
  explicit TabMime(DraggedTab tab) : tab_(std::move(tab)) { setData(TAB_MIME, {}); }
  const DraggedTab& tab() const { return tab_; }

 private:
  DraggedTab tab_;
};

struct DraggedRailButton {
  std::string id, icon;
};

class RailMime : public QMimeData {
 public:
  explicit RailMime(DraggedRailButton button) : button_(std::move(button)) {
    setData(RAIL_MIME, {});
  }
  const DraggedRailButton& button() const { return button_; }

 private:
  DraggedRailButton button_;
};

// The payload of a drag, when it is one of ours.
inline const DraggedTab* dragged_tab(const QMimeData* m) {
  auto* t = dynamic_cast<const TabMime*>(m);
  return t ? &t->tab() : nullptr;
}
inline const DraggedRailButton* dragged_rail_button(const QMimeData* m) {
  auto* r = dynamic_cast<const RailMime*>(m);
  return r ? &r->button() : nullptr;
}

}  // namespace tarnwick::workspace
