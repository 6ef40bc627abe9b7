// Chart geometry point by point, and the timing of fades and entry animations on a clock
// stepped by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QWidget>

#include "terminal/ui/appear.hpp"
#include "terminal/ui/chart.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/motion.hpp"

namespace tarnwick::ui {
namespace {

using chart::Series;
using theme::Color;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const QRectF kBox(10, 20, 118, 42);  // left 10, right 128, bottom 62

Series series(std::vector<std::optional<float>> samples) {
  return Series{std::move(samples), Color::rgb(0x6E9BF5)};
}

size_t points(const std::vector<chart::Run>& runs) {
  size_t n = 0;
  for (const auto& r : runs) n += r.points.size();
  return n;
}

TEST(UiChart, RunsAndGaps) {
  struct Case {
    const char* name;
    std::vector<Series> series;
    size_t runs, points;
  };
  const std::optional<float> gap;
  const Case cases[] = {
      {"no series", {}, 0, 0},
      {"only gaps", {series({gap, gap})}, 0, 0},
      {"lone sample between gaps", {series({gap, 0.5f, gap})}, 0, 0},
      {"two adjacent samples", {series({gap, 0.5f, 0.6f})}, 1, 2},
      {"a gap splits a line", {series({0.1f, 0.2f, gap, 0.3f, 0.4f})}, 2, 4},
      {"NaN and infinity count as gaps", {series({0.1f, kNaN, 0.3f, kInf, 0.2f, 0.4f})}, 1, 2},
      {"two series", {series({0.1f, 0.2f}), series({0.3f, 0.4f})}, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto runs = chart::sparkline_runs(c.series, 60, std::nullopt, kBox);
    EXPECT_EQ(runs.size(), c.runs);
    EXPECT_EQ(points(runs), c.points);
  }
}

TEST(UiChart, ScaleAndVerticalPlacement) {
  // All zero without a fixed top: the scale is epsilon and the line lies on the bottom.
  auto runs = chart::sparkline_runs({series({0.f, 0.f})}, 60, std::nullopt, kBox);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].points[0].y(), 61);
  EXPECT_FLOAT_EQ(chart::scale_of({series({0.f})}, std::nullopt), 1.1920929e-7f);

  // Above a fixed top: at the top inset; negative: on the bottom line.
  runs = chart::sparkline_runs({series({2.0f, -1.0f})}, 60, 1.0f, kBox);
  EXPECT_DOUBLE_EQ(runs[0].points[0].y(), 21);
  EXPECT_DOUBLE_EQ(runs[0].points[1].y(), 61);

  // A broken sample must not become the top of the scale.
  EXPECT_FLOAT_EQ(chart::scale_of({series({0.5f, kInf, kNaN, 0.25f})}, std::nullopt), 0.5f);
  runs = chart::sparkline_runs({series({0.5f, kInf, 0.25f, 0.5f})}, 60, std::nullopt, kBox);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].points[0].y(), 21 + 20);  // half way: 61 - 0.5 * 40
  EXPECT_DOUBLE_EQ(runs[0].points[1].y(), 21);
}

TEST(UiChart, HorizontalPlacement) {
  std::vector<std::optional<float>> hundred(100, 0.5f);
  auto runs = chart::sparkline_runs({series(hundred)}, 60, 1.0f, kBox);
  ASSERT_EQ(runs.size(), 1u);
  const auto& pts = runs[0].points;
  EXPECT_DOUBLE_EQ(pts.back().x(), 128);  // the newest sample at the right edge
  size_t at_left = 0;
  for (const auto& p : pts) at_left += p.x() == 10;
  EXPECT_EQ(at_left, 41u);
  EXPECT_DOUBLE_EQ(pts[40].x(), 10);
  EXPECT_GT(pts[41].x(), 10);

  for (size_t n : {0u, 1u, 2u}) {
    runs = chart::sparkline_runs({series({0.5f, 0.5f})}, n, 1.0f, kBox);
    EXPECT_DOUBLE_EQ(runs[0].points[0].x(), 10) << n;  // the step is the full width
  }
}

TEST(UiChart, BarParts) {
  const QRectF bar(0, 0, 200, 8);
  struct Case {
    const char* name;
    std::vector<chart::Part> parts;
    std::vector<double> widths;
  } cases[] = {
      {"plain", {{0.25f, {}}, {0.5f, {}}}, {50, 100}},
      {"negative has no width", {{-0.5f, {}}, {0.5f, {}}}, {0, 100}},
      {"above one fills the bar", {{1.5f, {}}}, {200}},
      {"a sum above one is clipped", {{0.75f, {}}, {0.5f, {}}}, {150, 50}},
      {"NaN has no width", {{kNaN, {}}, {0.25f, {}}}, {0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rects = chart::bar_rects(c.parts, bar);
    ASSERT_EQ(rects.size(), c.widths.size());
    double x = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_DOUBLE_EQ(rects[i].width(), c.widths[i]);
      EXPECT_DOUBLE_EQ(rects[i].x(), x);
      x += c.widths[i];
    }
  }
}

class UiMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    motion::set_clock([this] { return now; });
  }
  void TearDown() override {
    motion::set_clock({});
    motion::set_reduce_motion(false);
  }
  double now = 1000;
};

TEST_F(UiMotion, EaseOutCubic) {
  EXPECT_FLOAT_EQ(motion::ease_out_cubic(-1), 0);
  EXPECT_FLOAT_EQ(motion::ease_out_cubic(0.5f), 0.875f);
  EXPECT_FLOAT_EQ(motion::ease_out_cubic(2), 1);
}

TEST_F(UiMotion, FadeStartsAtItsTargetAndTurnsBackInTheTimeSpent) {
  const Color rest = Color::rgba(0x1F202400), hover = Color::rgb(0x1F2024);
  motion::ColorTransition t;
  EXPECT_EQ(t.update(rest, now), rest);  // no fade on first appearance
  EXPECT_FALSE(t.running(now));

  EXPECT_EQ(t.update(hover, now), rest);
  EXPECT_TRUE(t.running(now));
  now += 60;  // half way in time: 0.875 of the way in colour
  const Color mid = t.update(hover, now);
  EXPECT_EQ(mid.value & 0xFFFFFF00u, hover.value & 0xFFFFFF00u);  // only alpha moves
  EXPECT_EQ(mid.a(), std::lround(0.875 * 255));

  t.update(rest, now);  // the pointer left: back in 0.875 × 120 = 105 ms
  now += 50;
  EXPECT_NE(t.update(rest, now), rest);
  now += 54;
  EXPECT_TRUE(t.running(now));
  now += 1;
  EXPECT_FALSE(t.running(now));
  EXPECT_EQ(t.update(rest, now), rest);
}

TEST_F(UiMotion, ReducedMotionSwitchesAtOnce) {
  motion::set_reduce_motion(true);
  motion::ColorTransition t;
  t.update(Color::rgb(0x000000), now);
  EXPECT_EQ(t.update(Color::rgb(0xFFFFFF), now), Color::rgb(0xFFFFFF));
  EXPECT_FALSE(t.running(now));
}

TEST_F(UiMotion, EntryAnimationFrames) {
  struct Case {
    double at;
    float opacity, margin;
  } cases[] = {{0, 0, 6}, {80, 0.875f, 0.75f}, {160, 1, 0}, {500, 1, 0}};
  for (const auto& c : cases) {
    const auto f = motion::appear_at(c.at);
    EXPECT_FLOAT_EQ(f.opacity, c.opacity) << c.at;
    EXPECT_NEAR(f.margin_top, c.margin, 1e-5) << c.at;
  }
}

TEST_F(UiMotion, FadeWidgetWithoutRestIsTransparentUntilHovered) {
  motion::Fade fade(std::nullopt, Color::rgb(0x1F2024), 6);
  EXPECT_EQ(fade.background().a(), 0);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&fade, &enter);
  now += motion::kFadeMs;
  fade.set_colors(std::nullopt, Color::rgb(0x1F2024));  // a redraw at the later time
  EXPECT_EQ(fade.background(), Color::rgb(0x1F2024));
  EXPECT_TRUE(fade.hovered());

  motion::Fade rested(Color::rgb(0x26282D), Color::rgb(0x1F2024), 6);
  EXPECT_EQ(rested.background(), Color::rgb(0x26282D));
}

TEST_F(UiMotion, EntryWrappersWithAndWithoutReducedMotion) {
  QWidget host;
  auto* element = new QWidget(&host);
  QWidget* wrapped = motion::appear(element);
  EXPECT_NE(wrapped, element);
  EXPECT_EQ(element->parentWidget(), wrapped);
  ASSERT_TRUE(wrapped->graphicsEffect());  // starts invisible and fades in

  motion::set_reduce_motion(true);
  auto* still = new QWidget(&host);
  EXPECT_EQ(motion::appear(still), still);
  auto* card = new QWidget(&host);
  QWidget* dialog = motion::appear_dialog(card);
  EXPECT_NE(dialog, card);  // the column wrapper is there either way
  EXPECT_EQ(card->parentWidget(), dialog);
  EXPECT_FALSE(dialog->graphicsEffect());
}

}  // namespace
}  // namespace tarnwick::ui

namespace tarnwick::ui::motion {
namespace {

// What an entering card looks like mid-fade is what Qt's own opacity effect makes of it, at
// one and two device pixels per pixel and whatever the card's height against the bands. The card
// is partly see-through, so nothing of a larger card drawn before it may show, and holds a part
// fading on its own, drawn while the card's picture is being drawn.
TEST(UiFading, BlendsAsQtsOpacityEffectDoes) {
  for (int ratio : {1, 2}) {
    for (int height : {7, 130, 301}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", height " << height);
      QImage ours, qts;
      for (QImage* out : {&ours, &qts}) {
        QWidget back;
        back.resize(260, 330);
        back.setStyleSheet(QStringLiteral("background: #204060;"));
        auto* card = new QWidget(&back);
        card->setGeometry(13, 9, 220, height);
        card->setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                           "stop:0 rgba(240, 192, 32, 150), stop:1 #3080f0);"));
        auto* part = new QWidget(card);
        part->setGeometry(20, 2, 120, std::max(1, std::min(height - 4, 60)));
        part->setStyleSheet(QStringLiteral("background: rgba(200, 40, 90, 200);"));
        for (auto [widget, opacity] : {std::pair{card, 0.4}, std::pair{part, 0.7}}) {
          if (out == &ours) {
            auto* e = new Fading(widget);
            e->set_opacity(opacity);
            widget->setGraphicsEffect(e);
          } else {
            auto* e = new QGraphicsOpacityEffect(widget);
            e->setOpacity(opacity);
            widget->setGraphicsEffect(e);
          }
        }
        *out = QImage(back.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        out->setDevicePixelRatio(ratio);
        out->fill(Qt::black);
        back.render(out);
      }
      int most = 0;
      for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
          const QRgb a = ours.pixel(x, y), b = qts.pixel(x, y);
          most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                           std::abs(qBlue(a) - qBlue(b))});
        }
      EXPECT_LE(most, 1);
    }
  }
}

}  // namespace
}  // namespace tarnwick::ui::motion
