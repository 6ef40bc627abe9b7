#pragma once

// The two popup menus of a window, shown while the window record says they are open.

#include <QPointer>
#include <memory>

#include "terminal/app/win.hpp"

class QWidget;

namespace tarnwick::ui::menu {
class MenuPopup;
}

namespace tarnwick::app {

class Shell;

namespace menus {
// A click on the icon within this time of the menu closing does not reopen it: that click was
// the one that closed it.
inline constexpr std::chrono::milliseconds REOPEN_GUARD{300};
}  // namespace menus

class MenuLayer {
 public:
  MenuLayer(std::weak_ptr<Shell> shell, QWidget* window);
  ~MenuLayer();
  void sync(Shell& shell, const Win& win);
  ui::menu::MenuPopup* icon_menu() const { return icon_; }
  ui::menu::MenuPopup* bars_menu() const { return bars_; }

 private:
  std::weak_ptr<Shell> shell_;
  QWidget* window_;
  QPointer<ui::menu::MenuPopup> icon_;
  QPointer<ui::menu::MenuPopup> bars_;
  std::optional<Point> bars_at_;
};

}  // namespace tarnwick::app
