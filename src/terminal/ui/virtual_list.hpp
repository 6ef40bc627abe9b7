#pragma once

// A scrolling list of rows of one fixed height that makes only the rows in view: a list of
// thousands (installed fonts, known hosts, licences) costs the dozen rows that show. The holder
// gives the count and a builder; rows are made again when they scroll back into view, so a row
// keeps no state of its own.

#include <cstddef>
#include <functional>
#include <map>

#include <QAbstractScrollArea>

namespace tarnwick::ui {

// The rows [first, last) that a viewport of `height` px shows at scroll offset `top`, one more
// row at each end being partly in view.
struct RowRange {
  std::size_t first = 0, last = 0;
  bool operator==(const RowRange&) const = default;
};
RowRange rows_in_view(std::size_t count, int row_height, int top, int height);

class VirtualList : public QAbstractScrollArea {
 public:
  // Makes the row of an index, as a child of the given parent.
  using Make = std::function<QWidget*(std::size_t index, QWidget* parent)>;

  explicit VirtualList(int row_height, QWidget* parent = nullptr);

  // New rows: every made row goes and those in view are made anew; the scroll stays where it
  // was when the new rows still reach that far.
  void set_rows(std::size_t count, Make make);
  // The list is as high as its rows, up to `px`; beyond that it scrolls.
  void set_max_height(int px);
  void scroll_to(std::size_t index);

  std::size_t count() const { return count_; }
  int row_height() const { return row_height_; }
  // The rows made at this moment, by index.
  const std::map<std::size_t, QWidget*>& made() const { return made_; }
  QWidget* row(std::size_t index) const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void fit_height();
  void sync();

  int row_height_;
  int max_height_ = 0;
  std::size_t count_ = 0;
  Make make_;
  std::map<std::size_t, QWidget*> made_;
};

}  // namespace tarnwick::ui
