#include "terminal/app/win.hpp"

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace windows {
Open::Open() = default;
Open::Open(std::unique_ptr<workspace::WorkspaceView> v) : view(std::move(v)) {}
Open::Open(Open&&) noexcept = default;
Open& Open::operator=(Open&&) noexcept = default;
Open::~Open() {
  // Subscriptions first: they point into the view.
  subscriptions.clear();
  if (widget) widget->deleteLater();
}
}  // namespace windows

workspace::WorkspaceView* Win::active_view() const {
  if (!active || *active >= workspaces.size()) return nullptr;
  return workspaces[*active].view.get();
}

}  // namespace tarnwick::app
