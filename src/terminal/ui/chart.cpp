/*
 * Turns sample histories and fractions into pixel geometry with free functions, which two widgets
 * then paint. Each paint recomputes the geometry from the stored data and the widget's current
 * rectangle, so nothing derived has to be kept in step; the setters just replace the data and
 * schedule a repaint. The series of one chart share a single scale, so their heights can be
 * compared.
 */
#include "terminal/ui/chart.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::chart {
namespace {

bool usable(const std::optional<float>& s) { return s && std::isfinite(*s); }

}  // namespace

float scale_of(const std::vector<Series>& series, std::optional<float> max) {
  float scale = 0;
  // A finite `max` wins even when samples exceed it; those are flattened to the top later by the
  // clamp in sparkline_runs.
  if (max && std::isfinite(*max)) {
    scale = *max;
  } else {
    for (const Series& s : series)
      for (const auto& v : s.samples)
        if (usable(v)) scale = std::max(scale, *v);
  }
  return scale > FLT_EPSILON ? scale : FLT_EPSILON;
}

std::vector<Run> sparkline_runs(const std::vector<Series>& series, size_t slot_count,
                                std::optional<float> max, const QRectF& b) {
  const float scale = scale_of(series, max);
  // At least two slots are assumed, so the divisor is never zero and the unsigned subtraction
  // can't wrap. A width of 100 with 5 slots gives a step of 25.
  const qreal step = b.width() / static_cast<qreal>(std::max<size_t>(slot_count, 2) - 1);
  const qreal bottom = b.bottom();
  std::vector<Run> runs;
  for (const Series& s : series) {
    const size_t n = s.samples.size();
    Run run{{}, s.color};
    // Stores a copy and empties the points, so the same `run` goes on collecting after a gap with
    // its colour kept.
    auto flush = [&] {
      if (run.points.size() >= 2) runs.push_back(run);
      run.points.clear();
    };
    for (size_t i = 0; i < n; ++i) {
      if (!usable(s.samples[i])) {
        flush();
        continue;
      }
      // Counted back from the newest sample at the right edge: 3 samples at step 25 in a width of
      // 100 land on 50, 75 and 100. Samples beyond the slot count pile up on the left edge.
      const qreal x = std::max(b.left(), b.right() - static_cast<qreal>(n - 1 - i) * step);
      const qreal v = std::clamp(*s.samples[i] / scale, 0.0f, 1.0f);
      // One pixel stays free above and below, leaving room for the stroke's thickness at 0 and at
      // full scale.
      run.points.emplace_back(x, bottom - 1 - v * (b.height() - 2));
    }
    flush();
  }
  return runs;
}

std::vector<QRectF> bar_rects(const std::vector<Part>& parts, const QRectF& b) {
  std::vector<QRectF> out;
  qreal x = b.left();
  for (const Part& p : parts) {
    const float f = std::isfinite(p.fraction) ? std::clamp(p.fraction, 0.0f, 1.0f) : 0.0f;
    // Fractions 0.7 and 0.5 in a width of 100 give 70 and 30. A part with no room left still gets
    // an empty rectangle, because Bar::paintEvent matches rectangles to parts by index.
    const qreal w = std::max<qreal>(0, std::min<qreal>(f * b.width(), b.right() - x));
    out.emplace_back(x, b.top(), w, b.height());
    x += w;
  }
  return out;
}

Sparklines::Sparklines(std::vector<Series> series, size_t slot_count, std::optional<float> max,
                       int height, QWidget* parent)
    : QWidget(parent), series_(std::move(series)), slot_count_(slot_count), max_(max) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Sparklines::set_series(std::vector<Series> series) {
  series_ = std::move(series);
  update();
}

void Sparklines::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Run& run : sparkline_runs(series_, slot_count_, max_, QRectF(rect()))) {
    QPainterPath area(QPointF(run.points.front().x(), height()));
    QPainterPath line(run.points.front());
    for (const QPointF& pt : run.points) area.lineTo(pt);
    for (size_t i = 1; i < run.points.size(); ++i) line.lineTo(run.points[i]);
    area.lineTo(run.points.back().x(), height());
    area.closeSubpath();
    p.fillPath(area, qcolor(theme::Color::with_alpha(run.color, 0.12f)));
    p.strokePath(line, QPen(qcolor(run.color), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
}

Bar::Bar(std::vector<Part> parts, theme::Color track, int height, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), track_(track) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Bar::set_parts(std::vector<Part> parts) {
  parts_ = std::move(parts);
  update();
}

void Bar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal r = height() / 2.0;
  QPainterPath pill;
  pill.addRoundedRect(QRectF(rect()), r, r);
  // Set before any fill, so track and parts alike get the rounded ends.
  p.setClipPath(pill);
  p.fillRect(rect(), qcolor(track_));
  const auto rects = bar_rects(parts_, QRectF(rect()));
  for (size_t i = 0; i < rects.size(); ++i) p.fillRect(rects[i], qcolor(parts_[i].color));
}

Sparklines* sparklines(std::vector<Series> series, size_t slot_count, std::optional<float> max,
                       int height, QWidget* parent) {
  return new Sparklines(std::move(series), slot_count, max, height, parent);
}

Bar* bar(std::vector<Part> parts, theme::Color track, int height, QWidget* parent) {
  return new Bar(std::move(parts), track, height, parent);
}

}  // namespace tarnwick::ui::chart
