#pragma once

// The workbench title bar (application icon, "Connections" tab, one tab per workspace, the
// new-workspace button, the drag area, the title items and the window buttons) and the row of
// title items that the mini corner shows too. Both are rebuilt from the shell's state and keep
// none of their own.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "terminal/app/win.hpp"
#include "theme/color.hpp"

class QHBoxLayout;

namespace tarnwick::app {

class Shell;
namespace chrome {
class Button;
}

namespace title {
inline constexpr int BAR_H = 40;
// The two icon colours of title items: ordinary and lit.
struct ItemColors {
  theme::Color ordinary;
  theme::Color lit;
  theme::Color off;
};
ItemColors item_colors();
}  // namespace title

class TitleItems : public QWidget {
 public:
  TitleItems(std::weak_ptr<Shell> shell, bool mini, QWidget* parent = nullptr);
  void sync(Shell& shell, const Win& win);
  // The items now shown, by key.
  const std::vector<std::string>& keys() const { return keys_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::weak_ptr<Shell> shell_;
  bool mini_;
  WindowId win_ = 0;
  std::string shown_;  // what the children were built from, the lock's state aside
  bool unlocked_ = false;
  QPointer<chrome::Button> lock_;  // the vault's lock among them, if shown
  std::vector<std::string> keys_;
  QHBoxLayout* row_;
};

class TitleBar : public QWidget {
 public:
  TitleBar(std::weak_ptr<Shell> shell, QWidget* parent = nullptr);
  void sync(Shell& shell, const Win& win);
  TitleItems* items() const { return items_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild(Shell& shell, const Win& win);

  std::weak_ptr<Shell> shell_;
  WindowId win_ = 0;
  std::string shown_;
  QWidget* tabs_ = nullptr;
  QHBoxLayout* tabs_row_ = nullptr;
  TitleItems* items_ = nullptr;
};

}  // namespace tarnwick::app
