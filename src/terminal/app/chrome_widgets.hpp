#pragma once

// Small widgets the window chrome is made of: hover-fading buttons that show an embedded icon,
// and the area that moves the window.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "terminal/ui/fade.hpp"
#include "theme/palette.hpp"

namespace tarnwick::app::chrome {

using theme::Color;

// The interface palette of the current look.
const theme::UiPalette& palette();

// Paints an embedded icon (an asset path) tinted with one colour, centred in `box`.
void paint_asset(QPainter& p, const QRectF& box, const std::string& path, Color color, float size);

// A button of the chrome: fixed size, hover background, an optional active background, and one
// icon (or picture) in its centre. Its element id is its object name.
class Button : public ui::motion::Fade {
 public:
  Button(std::string id, QSize size, float radius, Color hover, QWidget* parent = nullptr);
  void set_icon(std::string path, Color color, float size);
  void set_picture(QImage image, float size);
  void set_active(std::optional<Color> active_bg);
  bool active() const { return active_; }
  const std::string& icon() const { return icon_; }
  Color icon_color() const { return color_; }
  void on_click(std::function<void()> fn);

 protected:
  void paint_content(QPainter& p) override;

 private:
  Color hover_;
  bool active_ = false;
  std::string icon_;
  Color color_{};
  float size_ = 16;
  QImage picture_;
};

// Moves the window when pressed with the left button; a double click maximises or restores it.
class DragArea : public QWidget {
 public:
  explicit DragArea(std::string id, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Maximises or restores the top-level window of `w`.
void zoom(QWidget* w);

// The edges and corners of a frameless window: a press there hands the resize to the window
// system. They stay above every widget the window gets later, and hide while the window is
// maximised or full screen. `sync_resize_grips` follows a change of the window's state.
inline constexpr int GRIP_EDGE = 4;
inline constexpr int GRIP_CORNER = 10;
void add_resize_grips(QWidget* window);
void sync_resize_grips(QWidget* window);

}  // namespace tarnwick::app::chrome
