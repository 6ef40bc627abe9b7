#pragma once

// A box whose background fades to a hover colour while the pointer is over it. Buttons, help
// tips, menu rows and navigation items are built on it.

#include <optional>

#include <QTimer>
#include <QWidget>

#include "terminal/ui/motion.hpp"
#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::motion {

class Fade : public QWidget {
  Q_OBJECT
 public:
  // `rest` absent: transparent at rest (the hover colour with alpha 0).
  Fade(std::optional<Color> rest, Color hover, float radius, QWidget* parent = nullptr);

  void set_colors(std::optional<Color> rest, Color hover);
  bool hovered() const { return hovered_; }
  // The background this frame.
  Color background() const { return shown_; }
  // Clicks: a press and a release over the box with the left button.
  void set_clickable(bool on);

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;
  // Subclasses draw their content over the background.
  virtual void paint_content(QPainter&) {}
  void set_hovered(bool on);

 private:
  Color target() const;
  void step();

  std::optional<Color> rest_;
  Color hover_;
  float radius_;
  bool hovered_ = false;
  bool clickable_ = true;
  bool pressed_ = false;
  ColorTransition transition_;
  Color shown_{};
  QTimer tick_;
};

}  // namespace tarnwick::ui::motion
