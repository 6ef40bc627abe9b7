#pragma once

// The building blocks of forms and settings pages: rows with a label column, cards that stack
// rows with hairlines between them, navigation items, and a probe that reports its bounds.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "terminal/ui/fade.hpp"
#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::form {

// Title (and optional sub-line and help) on the left, the control on the right at its natural
// width; at least 36 px high.
QWidget* form_row(const UiPalette& p, std::string label, std::optional<std::string> sub,
                  std::optional<std::vector<NoteLine>> help, QWidget* control,
                  QWidget* parent = nullptr);
// The same with the label at the top, for controls taller than one line.
QWidget* form_row_top(const UiPalette& p, std::string label, std::optional<std::string> sub,
                      QWidget* control, QWidget* parent = nullptr);

class Card : public QWidget {
 public:
  Card(const UiPalette& p, std::vector<QWidget*> rows, int row_padding, QWidget* parent = nullptr);
  // Hairlines drawn between rows: one fewer than the rows.
  int hairlines() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const UiPalette& palette_;
  std::vector<QWidget*> rows_;
};

Card* card_with(const UiPalette& p, std::vector<QWidget*> rows, int row_padding,
                QWidget* parent = nullptr);

class NavItem : public motion::Fade {
 public:
  NavItem(std::optional<std::string> icon, std::string label, bool active, bool indented,
          const UiPalette& p, QWidget* parent = nullptr);
  void set_active(bool active);
  bool active() const { return active_; }
  // Where the icon or label starts, from the left edge.
  int content_left() const;
  QSize sizeHint() const override;

 protected:
  void paint_content(QPainter& p) override;

 private:
  std::optional<std::string> icon_;
  std::string label_;
  bool active_, indented_;
  const UiPalette& palette_;
};

NavItem* nav_item(std::string id, std::optional<std::string> icon, std::string label, bool active,
                  bool indented, const UiPalette& p, QWidget* parent = nullptr);

// Writes its bounds (in its window) into the cell and calls `changed` only when they moved.
class BoundsProbe : public QWidget {
 public:
  BoundsProbe(std::shared_ptr<QRect> cell, std::function<void()> changed,
              QWidget* parent = nullptr);

 protected:
  void moveEvent(QMoveEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void report();
  std::shared_ptr<QRect> cell_;
  std::function<void()> changed_;
};

}  // namespace tarnwick::ui::form
