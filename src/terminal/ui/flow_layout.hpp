#pragma once

// A row of widgets that wraps onto further lines when the width runs out: the monitor's cards,
// the variables bar's fields and the snippet form's group choices. Items keep their size hints;
// a line is as high as its tallest item and its items are centred in it vertically. The layout
// answers height-for-width, so a parent layout gives it the lines it needs at its width.

#include <vector>

#include <QLayout>

namespace tarnwick::ui {

class FlowLayout : public QLayout {
 public:
  // `gap` between items on a line, `line_gap` between lines; -1 takes `gap` for both.
  explicit FlowLayout(QWidget* parent = nullptr, int gap = 6, int line_gap = -1);
  ~FlowLayout() override;

  int gap() const { return gap_; }
  int line_gap() const { return line_gap_; }
  void set_gaps(int gap, int line_gap = -1);

  // How many lines the items take at this width (margins included in the width).
  int lines_at(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items inside `rect` (moving them only when `apply`); returns the height used and
  // the number of lines.
  int arrange(const QRect& rect, bool apply, int* lines = nullptr) const;

  std::vector<QLayoutItem*> items_;
  int gap_;
  int line_gap_;
};

}  // namespace tarnwick::ui
