// The icon crop dialog: its geometry for small, ordinary and huge pictures, zooming about the
// centre within its limits, dragging that stops at the edges, the wheel's one step per event,
// and a marked square landing whole in the 256² result.

#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/icon_crop.hpp"
#include "terminal/ui/motion.hpp"

namespace tarnwick::dialogs::icon_crop {
namespace {

TEST(IconCropGeometry, StartZoomLimitsAndTheFirstCut) {
  struct Case {
    int w, h;
    float scale, shown_w, shown_h, z_min, z_max;
    Cut first;
  };
  const Case cases[] = {
      {64, 64, 1, 64, 64, 4.375f, 4.375f, {0, 0, 64}},
      {800, 600, 1, 800, 600, 280.0f / 600, 4.375f, {100, 0, 600}},
      {4000, 3000, 0.256f, 1024, 768, 280.0f / 768, 280.0f / (0.256f * 64), {500, 0, 3000}},
      {600, 2000, 0.512f, 307, 1024, 280.0f / 307, 280.0f / (0.512f * 64), {0, 700, 600}},
  };
  for (const auto& c : cases) {
    const Geometry g = Geometry::start(c.w, c.h);
    EXPECT_FLOAT_EQ(g.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.w, c.shown_w) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.h, c.shown_h) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.z_min(), c.z_min) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.z_max(), c.z_max) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.zoom, c.z_min) << c.w << "x" << c.h;
    const Cut cut = g.cut();
    EXPECT_NEAR(cut.x, c.first.x, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(cut.y, c.first.y, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(cut.side, c.first.side, 1) << c.w << "x" << c.h;
  }
}

TEST(IconCropGeometry, ZoomKeepsTheCentreAndDragStopsAtTheEdges) {
  Geometry g = Geometry::start(800, 600);
  // A 64² picture cannot zoom at all.
  Geometry tiny = Geometry::start(64, 64);
  tiny.zoom_by(1.2f);
  EXPECT_FLOAT_EQ(tiny.zoom, 4.375f);

  const float cx = g.x + 140 / g.zoom, cy = g.y + 140 / g.zoom;
  g.zoom_by(1.2f);
  EXPECT_NEAR(g.x + 140 / g.zoom, cx, 1e-3);
  EXPECT_NEAR(g.y + 140 / g.zoom, cy, 1e-3);
  for (int i = 0; i < 40; ++i) g.zoom_by(1.2f);
  EXPECT_FLOAT_EQ(g.zoom, g.z_max());
  const Geometry at_max = g;
  g.zoom_by(1.2f);
  EXPECT_EQ(g.zoom, at_max.zoom);
  EXPECT_EQ(g.x, at_max.x);
  EXPECT_EQ(g.cut().side, 64) << "64 source pixels fill the viewport";

  // Dragged far to the right: the square goes to the left edge and no further.
  g.drag(QPointF(g.x, g.y), QPointF(100000, 0));
  EXPECT_FLOAT_EQ(g.x, 0);
  g.drag(QPointF(g.x, g.y), QPointF(-100000, -100000));
  EXPECT_FLOAT_EQ(g.x, 800 - 280 / g.zoom);
  EXPECT_FLOAT_EQ(g.y, 600 - 280 / g.zoom);
  // Zooming out near that corner pulls the square back inside.
  for (int i = 0; i < 40; ++i) g.zoom_by(1 / 1.2f);
  EXPECT_FLOAT_EQ(g.zoom, g.z_min());
  EXPECT_FLOAT_EQ(g.y, 0);
  EXPECT_FLOAT_EQ(g.x, 200);

  // A square picture at its smallest zoom has nowhere to go.
  Geometry square = Geometry::start(500, 500);
  square.drag(QPointF(0, 0), QPointF(-50, 70));
  EXPECT_FLOAT_EQ(square.x, 0);
  EXPECT_FLOAT_EQ(square.y, 0);
}

struct Crop : ::testing::Test {
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(true);
  }
  void TearDown() override { ui::motion::set_reduce_motion(false); }
  static QImage marked() {
    // Grey 4000 × 3000 with a green square of 300² at (1850, 1350), the middle.
    QImage img(4000, 3000, QImage::Format_RGBA8888);
    img.fill(QColor(128, 128, 128));
    for (int y = 1350; y < 1650; ++y)
      for (int x = 1850; x < 2150; ++x) img.setPixelColor(x, y, QColor(0, 255, 0));
    return img;
  }
};

TEST_F(Crop, TheWheelStepsOnceAndAMarkedSquareLandsInTheResult) {
  const QImage source = marked();
  auto crop = std::make_shared<IconCrop>(source, display_copy(source));
  EXPECT_EQ(crop->shown().size(), QSize(1024, 768));
  QWidget* card = crop->element();
  card->show();
  QWidget* view = card->findChild<QWidget*>(QStringLiteral("icon-crop-view"));
  ASSERT_TRUE(view);
  auto wheel = [&](int dy) {
    QWheelEvent e(QPointF(140, 140), view->mapToGlobal(QPointF(140, 140)), QPoint(0, 0),
                  QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
  };
  const float start = crop->geometry().zoom;
  wheel(1);
  EXPECT_FLOAT_EQ(crop->geometry().zoom, start * 1.2f);
  wheel(100000);
  EXPECT_FLOAT_EQ(crop->geometry().zoom, start * 1.2f * 1.2f);
  wheel(-3);
  wheel(0);
  EXPECT_FLOAT_EQ(crop->geometry().zoom, start * 1.2f * 1.2f / 1.2f);
  crop->reset();

  // Zoomed in until the square covers just the marked part: the whole result is green.
  while (crop->geometry().cut().side > 300) crop->zoom_by(1.2f);
  const QImage icon = crop->crop();
  ASSERT_EQ(icon.size(), QSize(256, 256));
  for (auto [x, y] : {std::pair{2, 2}, {128, 128}, {253, 253}, {2, 253}})
    EXPECT_EQ(icon.pixelColor(x, y), QColor(0, 255, 0)) << x << "," << y;

  // Pressed, let go outside and moved back in without a button: the picture stays.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(crop->dragging());
  const float x = crop->geometry().x;
  crop->move(QPointF(40, 100), false);
  EXPECT_FALSE(crop->dragging());
  crop->move(QPointF(10, 100), true);
  EXPECT_EQ(crop->geometry().x, x);
  // A drag to the right shows more of the left side.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  crop->move(QPointF(160, 100), true);
  EXPECT_LT(crop->geometry().x, x);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(160, 100));
  EXPECT_FALSE(crop->dragging());
}

TEST_F(Crop, EscapeCancelsAndEnterSaves) {
  QImage img(800, 600, QImage::Format_RGBA8888);
  img.fill(Qt::red);
  auto crop = std::make_shared<IconCrop>(img, display_copy(img));
  std::vector<IconCropEvent> heard;
  auto sub = crop->events().subscribe([&](const IconCropEvent& e) { heard.push_back(e); });
  crop->escape();
  crop->enter();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard[0].cut);
  ASSERT_TRUE(heard[1].cut);
  EXPECT_EQ(*heard[1].cut, (Cut{100, 0, 600}));
  EXPECT_FALSE(crop->closes_on_outside_click());
  const QImage icon = cut_out(img, *heard[1].cut);
  EXPECT_EQ(icon.size(), QSize(256, 256));
  EXPECT_EQ(icon.pixelColor(10, 10), QColor(Qt::red));
}

}  // namespace
}  // namespace tarnwick::dialogs::icon_crop
