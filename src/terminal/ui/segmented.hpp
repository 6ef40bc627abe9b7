#pragma once

// A choice among a few fixed values shown side by side. The holder owns the value: a click
// hands a segment's value to the holder, which stores it and shows the choice again; only then
// does the highlight move. Given less than its width, the track goes on in a further line rather
// than stick out of what holds it (never narrower than its widest segment).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::controls {

class SegmentedChoice : public QWidget {
 public:
  explicit SegmentedChoice(QWidget* parent = nullptr);

  // Labels in left-to-right order and, for each, whether it is the value in effect.
  void set_segments(std::vector<std::string> labels, std::vector<bool> selected,
                    const UiPalette& p);
  void set_on_click(std::function<void(size_t)> on_click) { on_click_ = std::move(on_click); }

  size_t count() const { return labels_.size(); }
  bool selected(size_t i) const { return selected_.at(i); }
  QRect segment_rect(size_t i) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  int segment_at(QPoint p) const;
  void relayout();
  // The segments placed in lines no wider than `width`; one line when it is 0.
  std::vector<QRect> placed(int width) const;
  // Its widest segment and the track around it.
  int least_width() const;

  std::vector<std::string> labels_;
  std::vector<bool> selected_;
  std::vector<QRect> rects_;
  const UiPalette* palette_;
  std::function<void(size_t)> on_click_;
  int pressed_ = -1;
};

// Shows `items` with `current` highlighted (every item equal to it) and sends the clicked
// item's value to `on_change`, also when it is the value already in effect.
template <class T>
void segmented(SegmentedChoice& widget, const std::vector<std::pair<T, std::string>>& items,
               const T& current, const UiPalette& p, std::function<void(const T&)> on_change) {
  std::vector<std::string> labels;
  std::vector<bool> selected;
  std::vector<T> values;
  for (const auto& [value, text] : items) {
    labels.push_back(text);
    selected.push_back(value == current);
    values.push_back(value);
  }
  widget.set_segments(std::move(labels), std::move(selected), p);
  widget.set_on_click([values = std::move(values), on_change = std::move(on_change)](size_t i) {
    if (on_change && i < values.size()) on_change(values[i]);
  });
}

}  // namespace tarnwick::ui::controls
