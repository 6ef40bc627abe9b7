#pragma once

// The two corner strips of a mini window (the menu icon on the left; the mini title items and
// the window buttons on the right) and the view of a mini window without a workspace.

#include <QWidget>
#include <memory>

#include "terminal/app/win.hpp"

namespace tarnwick::app {

class Shell;
class TitleItems;

namespace mini {
inline constexpr int BUTTON_W = 44, BUTTON_H = 36;
inline constexpr float LEFT_FRAME = 40;  // when the left rail is hidden
inline constexpr float RAIL_W = 45;
// 44 x (items + the three window buttons).
float corner_width(std::size_t items);
// The room (left, right) a mini window's workspace keeps free for the corners.
std::pair<float, float> frames(bool show_left, bool show_right, float corner_w);
}  // namespace mini

class MiniCorners {
 public:
  MiniCorners(std::weak_ptr<Shell> shell, QWidget* window);
  void sync(Shell& shell, const Win& win);
  void hide();
  QWidget* left() const { return left_; }
  QWidget* right() const { return right_; }

 private:
  std::weak_ptr<Shell> shell_;
  QWidget* window_;
  QWidget* left_;
  QWidget* right_;
  TitleItems* items_;
  QWidget* buttons_;
  std::string shown_;
};

// "Nothing is open in this window yet." with its two buttons.
QWidget* mini_empty_view(std::weak_ptr<Shell> shell, WindowId win, float corner_w, QWidget* parent);

}  // namespace tarnwick::app
