// The colour picker: hue, saturation and lightness to a colour and back, and the swatch with its
// pop-up driven by the pointer and the keyboard in a real (offscreen) window.

#include <gtest/gtest.h>

#include <QTest>

#include "terminal/ui/color_picker.hpp"

namespace tarnwick::ui {
namespace {

using theme::DARK;
using theme::Hsla;
using Clock = ColorPicker::Clock;

// Conversion is checked one way against known colours, then there and back. The round trip must be
// exact for 8-bit channels, since the pop-up holds a colour as hue, saturation and lightness while
// callers may set and read it as RGB.
TEST(UiColorPicker, HueSaturationLightnessToAColourAndBack) {
  struct Case {
    Hsla hsla;
    std::uint32_t rgb;
  };
  // Channels are scaled to 255 and rounded. Hue 210/360 at saturation and lightness 0.5 spans 0.25
  // to 0.75: red 63.75 gives 0x40, green 127.5 gives 0x80, blue 191.25 gives 0xBF.
  const Case cases[] = {
      {{0, 1, 0.5f, 1}, 0xFF0000},
      {{1.0f / 3, 1, 0.5f, 1}, 0x00FF00},
      {{2.0f / 3, 1, 0.25f, 1}, 0x000080},
      {{1.0f / 6, 1, 0.5f, 1}, 0xFFFF00},
      {{0.7f, 0, 1, 1}, 0xFFFFFF},
      {{0.7f, 0, 0, 1}, 0x000000},
      {{0.5f, 0, 0.5f, 1}, 0x808080},  // 127.5 rounds away from zero
      {{210.0f / 360, 0.5f, 0.5f, 1}, 0x4080BF},
      {{1, 1, 0.5f, 1}, 0xFF0000},  // a full turn is red again
      {{0, 2, 1.5f, 1}, 0xFFFFFF},  // out of range: clamped
  };
  for (const auto& c : cases)
    EXPECT_EQ(picker::rgb_of(c.hsla), c.rgb) << c.hsla.h << " " << c.hsla.s << " " << c.hsla.l;
  for (std::uint32_t rgb : {0x3DAA78u, 0x1F9D63u, 0x123456u, 0xFEDCBAu, 0x010101u, 0xFFFFFFu})
    EXPECT_EQ(picker::rgb_of(picker::hsla_of(rgb)), rgb) << std::hex << rgb;
}

// Each test gets a fresh picker inside a shown window, a list of what it reported, and a clock
// that moves only when the test moves it. The window is the picker's parent and deletes it.
class Picker : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(500, 400);
    picker_ = new ColorPicker("tint", DARK, &window_);
    picker_->move(20, 20);
    // The picker reads `now_` at each call, so a test passes time by adding to it instead of
    // sleeping.
    picker_->set_clock([this] { return now_; });
    picker_->set_on_change([this](std::optional<Hsla> c) {
      changes_.push_back(c ? std::optional<std::uint32_t>(picker::rgb_of(*c)) : std::nullopt);
    });
    window_.show();
    window_.activateWindow();
    // Focus checks need an active window; a failed assertion here keeps the test body from
    // running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  // The prefix is the name given to the picker in `SetUp`. The result is null when the pop-up has
  // no such part, which the tests use to check for absence.
  QWidget* part(const char* suffix) const {
    return window_.findChild<QWidget*>(QStringLiteral("tint-%1").arg(QLatin1String(suffix)));
  }
  void click_swatch() { QTest::mouseClick(picker_, Qt::LeftButton, {}, picker_->rect().center()); }
  // `processEvents` alone does not run a `deleteLater` posted at this loop level, so deferred
  // deletions are sent explicitly before a test looks at what is left.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QWidget window_;
  ColorPicker* picker_ = nullptr;
  std::vector<std::optional<std::uint32_t>> changes_;
  Clock::time_point now_ = Clock::time_point(std::chrono::hours(1));
};

TEST_F(Picker, TheSquareAndTheStripPickAndTheSetterStaysSilent) {
  picker_->set_rgb(0x123456);
  EXPECT_EQ(picker_->rgb(), 0x123456u);
  EXPECT_EQ(picker_->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
  picker_->set_rgb(std::nullopt);
  EXPECT_FALSE(picker_->value());
  EXPECT_TRUE(changes_.empty()) << "set by the holder: nothing reported";

  click_swatch();
  ASSERT_TRUE(picker_->popup_open());
  QWidget* square = part("square");
  QWidget* hue = part("hue");
  ASSERT_TRUE(square && hue);
  EXPECT_FALSE(part("none")) << "no colour is offered only when the holder asks";
  // Right edge, half height: full saturation at lightness 0.5, over the hue a third along.
  QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint((hue->width() - 1) / 3, hue->height() / 2));
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(square->width() - 1, square->height() / 2));
  // One report for each click, the hue's included, although the picker held no colour before it.
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_.back(), 0x00FF00u);
  EXPECT_EQ(picker_->rgb(), 0x00FF00u);
  // QTest takes a null point as "use the centre", hence x = 1. At lightness 1 the saturation there
  // does not matter.
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(1, 0));  // (0, 0) would be the centre
  EXPECT_EQ(changes_.back(), 0xFFFFFFu) << "the top is white";
  QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
  EXPECT_EQ(changes_.back(), 0xFFFFFFu) << "a new hue leaves saturation and lightness";

  // A grey from the holder keeps the hue the strip shows.
  picker_->set_rgb(0x00FF00);
  // Grey has no hue of its own, so reading it back from RGB alone would lose the third of a turn
  // set just before.
  picker_->set_rgb(0x808080);
  EXPECT_FLOAT_EQ(picker_->shown().h, 1.0f / 3);
  // Four clicks, four reports: the two setter calls above added none.
  EXPECT_EQ(changes_.size(), 4u);
}

TEST_F(Picker, TheKeyboardOpensMovesAndCloses) {
  picker_->set_value(Hsla{0, 0.5f, 0.5f, 1});
  picker_->setFocus();
  QTest::keyClick(picker_, Qt::Key_Space);
  ASSERT_TRUE(picker_->popup_open());
  QWidget* square = part("square");
  ASSERT_TRUE(square);
  EXPECT_TRUE(square->hasFocus()) << "the keyboard goes into the pop-up";
  // Arrows step by 0.01, and Shift makes it 0.1: 0.5 becomes 0.6 here, then Down takes lightness
  // from 0.5 to 0.49.
  QTest::keyClick(square, Qt::Key_Right, Qt::ShiftModifier);  // saturation 0.6
  QTest::keyClick(square, Qt::Key_Down);                      // lightness 0.49
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_NEAR(picker_->value()->s, 0.6f, 1e-5);
  EXPECT_NEAR(picker_->value()->l, 0.49f, 1e-5);
  // Unclamped, a hundred steps from 0.49 would end at 1.49.
  for (int i = 0; i < 100; ++i) QTest::keyClick(square, Qt::Key_Up);
  EXPECT_FLOAT_EQ(picker_->value()->l, 1.0f) << "held at the edge";

  QTest::keyClick(square, Qt::Key_Tab);
  QWidget* hue = part("hue");
  ASSERT_TRUE(hue && hue->hasFocus());
  // Without a "none" part the ring has two stops, so Tab from the strip wraps round to the square.
  QTest::keyClick(hue, Qt::Key_Tab);
  EXPECT_TRUE(square->hasFocus()) << "Tab stays among the pop-up's parts";
  QTest::keyClick(square, Qt::Key_Backtab);
  QTest::keyClick(hue, Qt::Key_Right);
  // Lightness is still 1, so the colour is white whatever the hue; the step shows only because the
  // value is kept as HSL.
  EXPECT_NEAR(picker_->value()->h, 0.01f, 1e-5);

  const auto seen = changes_.size();
  QTest::keyClick(hue, Qt::Key_Escape);
  settle();
  EXPECT_FALSE(picker_->popup_open());
  EXPECT_TRUE(picker_->hasFocus()) << "back on the swatch";
  EXPECT_EQ(changes_.size(), seen);
}

TEST_F(Picker, NoColourWhereTheHolderOffersIt) {
  picker_->set_none_label("No colour");
  picker_->set_rgb(0x3DAA78);
  click_swatch();
  ASSERT_TRUE(part("none"));
  QTest::mouseClick(part("none"), Qt::LeftButton);
  // `set_rgb` stayed silent, so the single report is the click on "none".
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_.back(), std::nullopt);
  EXPECT_FALSE(picker_->value());
  EXPECT_EQ(picker_->palette().color(QPalette::Window).alpha(), 0);
  // Back to a colour from none: the square starts from the colour last shown.
  QWidget* hue = part("hue");
  QTest::keyClick(hue, Qt::Key_Left);
  ASSERT_TRUE(picker_->value());
  // 0x3DAA78 has a hue of about 0.4236, so one step left gives about 0.4136.
  EXPECT_NEAR(picker_->value()->h, picker::hsla_of(0x3DAA78).h - 0.01f, 1e-5);
}

TEST_F(Picker, APressOutsideClosesAndItsOwnClickDoesNotReopen) {
  click_swatch();
  ASSERT_TRUE(picker_->popup_open());
  // The point has to miss both the swatch and the pop-up.
  QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(450, 350));
  settle();
  EXPECT_FALSE(picker_->popup_open());
  now_ += std::chrono::milliseconds(299);
  click_swatch();
  EXPECT_FALSE(picker_->popup_open()) << "within 300 ms of the press outside";
  // Exactly 300 ms after the press the swatch works again, so the refused click at 299 ms did not
  // restart the wait.
  now_ += std::chrono::milliseconds(1);
  click_swatch();
  ASSERT_TRUE(picker_->popup_open());

  // A press on the swatch closes the open pop-up: the click it ends is not a new request.
  QTest::mousePress(picker_, Qt::LeftButton, {}, picker_->rect().center());
  settle();
  EXPECT_FALSE(picker_->popup_open());
  QTest::mouseRelease(picker_, Qt::LeftButton, {}, picker_->rect().center());
  EXPECT_FALSE(picker_->popup_open());
  now_ += std::chrono::milliseconds(300);
  click_swatch();
  EXPECT_TRUE(picker_->popup_open());
  // Opening and closing alone never count as a change of colour.
  EXPECT_TRUE(changes_.empty());
}

}  // namespace
}  // namespace tarnwick::ui
