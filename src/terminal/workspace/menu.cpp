// The one popup menu a workspace may show: opening, replacing and closing it.

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

namespace {

const MenuTarget::TabMenu* content_menu(const std::optional<ShownMenu>& m) {
  if (!m) return nullptr;
  auto* t = std::get_if<MenuTarget::TabMenu>(&m->target.v);
  return t && t->with_content ? t : nullptr;
}

}  // namespace

void WorkspaceView::open_menu(MenuTarget target, Point point) {
  auto serial = ++menu_counter_;
  auto old = std::move(menu_);
  menu_ = ShownMenu{std::move(target), point, serial};
  if (auto* was = content_menu(old)) {
    auto* now = content_menu(menu_);
    // The content keeps its menu state while its own menu is simply reopened.
    if (!now || now->tab != was->tab) {
      if (auto* c = content(was->tab)) c->menu_closed();
    }
  }
  notify();
}

void WorkspaceView::close_menu() {
  if (!menu_) return;
  auto old = std::move(menu_);
  menu_.reset();
  if (auto* was = content_menu(old)) {
    if (auto* c = content(was->tab)) c->menu_closed();
  }
  notify();
}

}  // namespace tarnwick::workspace
