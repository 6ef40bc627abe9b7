#include "terminal/app/win.hpp"

#include <utility>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace windows {

ViewHandle::ViewHandle(std::unique_ptr<workspace::WorkspaceView> v)
    : owned_(std::move(v)), raw_(owned_.get()) {}
ViewHandle::ViewHandle(ViewHandle&& o) noexcept
    : owned_(std::move(o.owned_)), raw_(std::exchange(o.raw_, nullptr)) {}
ViewHandle& ViewHandle::operator=(ViewHandle&& o) noexcept {
  owned_ = std::move(o.owned_);
  raw_ = std::exchange(o.raw_, nullptr);
  return *this;
}
ViewHandle::~ViewHandle() = default;

std::unique_ptr<workspace::WorkspaceView> ViewHandle::lend() { return std::move(owned_); }

std::unique_ptr<workspace::WorkspaceView> ViewHandle::take() {
  if (!owned_) return nullptr;
  raw_ = nullptr;
  return std::move(owned_);
}

Open::Open() = default;
Open::Open(std::unique_ptr<workspace::WorkspaceView> v) : view(std::move(v)) {}
// Moved by hand: a copied widget pointer left behind would delete the widget with the old entry.
Open::Open(Open&& o) noexcept
    : view(std::move(o.view)),
      widget(std::exchange(o.widget, nullptr)),
      subscriptions(std::move(o.subscriptions)) {
  o.subscriptions.clear();
}
Open& Open::operator=(Open&& o) noexcept {
  if (this == &o) return *this;
  subscriptions.clear();
  if (widget) widget->deleteLater();
  view = std::move(o.view);
  widget = std::exchange(o.widget, nullptr);
  subscriptions = std::move(o.subscriptions);
  o.subscriptions.clear();
  return *this;
}
Open::~Open() {
  // Subscriptions first: they point into the view.
  subscriptions.clear();
  // The widget owns a lent view; both go once the current event is over.
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
}
}  // namespace windows

workspace::WorkspaceView* Win::active_view() const {
  if (!active || *active >= workspaces.size()) return nullptr;
  return workspaces[*active].view.get();
}

}  // namespace tarnwick::app
