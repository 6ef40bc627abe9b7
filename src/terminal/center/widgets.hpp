#pragma once

// The centre's two small controls of its own: the framed search box and a 28 px icon button.

#include <string>

#include <QWidget>

#include "terminal/ui/fade.hpp"

class QLineEdit;

namespace tarnwick::center {

// 260 × 30 (down to 160 wide where the heading beside it needs the room), a 1 px border, the
// search icon and a frameless line edit.
inline constexpr int kSearchWidth = 260, kSearchLeast = 160;
class SearchBox : public QWidget {
 public:
  explicit SearchBox(QWidget* parent);
  QLineEdit* input() const { return input_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QLineEdit* input_;
};

// An icon centred in a 28 × 28 box that takes the selected colour under the pointer.
class IconButton : public ui::motion::Fade {
 public:
  IconButton(std::string id, std::string icon, QWidget* parent);
  void restyle();

 protected:
  void paint_content(QPainter& p) override;

 private:
  std::string icon_;
};

}  // namespace tarnwick::center
