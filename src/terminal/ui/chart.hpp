#pragma once

// Small charts of the system monitor: recent-history lines and a bar split into parts. The
// geometry is computed apart from painting so it can be checked point by point.

#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "theme/color.hpp"

namespace tarnwick::ui::chart {

struct Series {
  std::vector<std::optional<float>> samples;  // oldest first; a gap breaks the line
  theme::Color color;
};

struct Run {
  std::vector<QPointF> points;
  theme::Color color;
};

// The top of the scale: `max` or the largest finite sample, never below float epsilon.
float scale_of(const std::vector<Series>& series, std::optional<float> max);
// The runs of at least two points to draw inside `bounds`. NaN and infinite samples count as
// missing: a broken reading must not pull the scale or the line off the chart.
std::vector<Run> sparkline_runs(const std::vector<Series>& series, size_t slot_count,
                                std::optional<float> max, const QRectF& bounds);

struct Part {
  float fraction;  // share of the width; clamped to 0..1, not normalised
  theme::Color color;
};
// Each part's rectangle, laid side by side from the left and clipped at the right end.
std::vector<QRectF> bar_rects(const std::vector<Part>& parts, const QRectF& bounds);

class Sparklines : public QWidget {
 public:
  Sparklines(std::vector<Series> series, size_t slot_count, std::optional<float> max, int height,
             QWidget* parent = nullptr);
  void set_series(std::vector<Series> series);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<Series> series_;
  size_t slot_count_;
  std::optional<float> max_;
};

class Bar : public QWidget {
 public:
  Bar(std::vector<Part> parts, theme::Color track, int height, QWidget* parent = nullptr);
  void set_parts(std::vector<Part> parts);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<Part> parts_;
  theme::Color track_;
};

Sparklines* sparklines(std::vector<Series> series, size_t slot_count, std::optional<float> max,
                       int height, QWidget* parent = nullptr);
Bar* bar(std::vector<Part> parts, theme::Color track, int height, QWidget* parent = nullptr);

}  // namespace tarnwick::ui::chart
