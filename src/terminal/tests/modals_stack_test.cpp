// The modal stack of one window: what is drawn, who has the focus, which keys and presses reach
// the top view, dragging the card, and that nothing gets through to the window behind.

#include <QBackingStore>
#include <QPainter>
#include <QShortcut>

#include "terminal/app/modals/layer.hpp"
#include "terminal/app/modals/shadow.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::modals {
namespace {

using testing::Window;

// A dialog whose answers a test sets, counting the calls the stack makes.
class Answering final : public dialogs::Dialog {
 public:
  struct Answers {
    int fields = 0;  // text inputs in the body
    bool centered = false;
    bool outside = false;
    float width = 460;
    int body_height = 0;  // a tall body to test shrinking
  };
  explicit Answering(Answers a) : a_(a) {}

  int focus_calls = 0, escapes = 0, enters = 0;
  std::vector<QLineEdit*> inputs;

  void focus() override {
    ++focus_calls;
    if (!inputs.empty()) inputs.front()->setFocus();
  }
  bool has_fields() const override { return a_.fields > 0; }
  bool centered() const override { return a_.centered; }
  bool closes_on_outside_click() const override { return a_.outside; }
  void escape() override { ++escapes; }
  void enter() override { ++enters; }

 protected:
  QWidget* render() override {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    inputs.clear();
    for (int i = 0; i < a_.fields; ++i) {
      auto* e = new QLineEdit(QStringLiteral("text %1").arg(i));
      e->setObjectName(QStringLiteral("field-%1").arg(i));
      inputs.push_back(e);
      column->addWidget(e);
    }
    if (a_.body_height) {
      auto* tall = new QWidget;
      tall->setMinimumHeight(a_.body_height);
      column->addWidget(tall);
    }
    dialogs::dialog::DialogParts parts;
    parts.title = "Answering";
    parts.body = body;
    parts.width = a_.width;
    return dialogs::dialog::dialog(std::move(parts), *ui::look::current().palette, [] {});
  }

 private:
  Answers a_;
};

class ModalsStack : public Window {
 protected:
  std::shared_ptr<Answering> push(Answering::Answers a = {}) {
    auto d = std::make_shared<Answering>(a);
    stack.push(dialogs::modal(d));
    return d;
  }
  QWidget* box() const { return stack.card_box(); }

  Stack stack{&window};
  int changes = 0, behind = 0;
  void SetUp() override {
    Window::SetUp();
    stack.set_on_change([this] { ++changes; });
    stack.set_focus_behind([this] {
      ++behind;
      probe->setFocus();
    });
  }
};

TEST_F(ModalsStack, OnlyTheTopIsShownAndAPopUncoversTheOneBelow) {
  auto a = push();
  auto b = push();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(a->element()->isVisible());
  EXPECT_TRUE(b->element()->isVisible());
  ASSERT_NE(stack.layer(), nullptr);
  EXPECT_EQ(stack.layer()->geometry(), window.rect());
  stack.pop();
  EXPECT_TRUE(a->element()->isVisible());
  EXPECT_FALSE(b->element()->isVisible());
  EXPECT_EQ(changes, 3);
  stack.pop();
  EXPECT_EQ(stack.layer(), nullptr);
  EXPECT_EQ(focused(), probe);
  // An empty stack still re-focuses and reports.
  stack.pop();
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(behind, 2);
}

TEST_F(ModalsStack, WithoutFieldsTheLayerTakesTheKeys) {
  auto d = push();
  EXPECT_EQ(focused(), stack.layer());
  EXPECT_EQ(d->focus_calls, 0);
  key(Qt::Key_Return);
  key(Qt::Key_Enter, Qt::ShiftModifier);
  key(Qt::Key_Escape);
  EXPECT_EQ(d->enters, 2);
  EXPECT_EQ(d->escapes, 1);
  // The view answered but nothing removed it: only its owner does that.
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_EQ(probe->keys, 0);
}

TEST_F(ModalsStack, WithFieldsTheViewFocusesItselfAndHearsItsOwnEnter) {
  auto d = push({.fields = 2});
  EXPECT_EQ(d->focus_calls, 1);
  EXPECT_EQ(focused(), d->inputs[0]);
  key(Qt::Key_Return);
  EXPECT_EQ(d->enters, 0);
  key(Qt::Key_Escape);
  EXPECT_EQ(d->escapes, 1);
  // Covered and uncovered: focused again.
  auto top = push();
  stack.pop();
  EXPECT_EQ(d->focus_calls, 2);
  EXPECT_EQ(top->focus_calls, 0);
}

TEST_F(ModalsStack, TabStaysInsideTheCard) {
  auto d = push({.fields = 2});
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), d->inputs[1]);
  EXPECT_EQ(d->inputs[1]->selectedText(), QStringLiteral("text 1"));
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), d->inputs[0]);
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), d->inputs[1]);
  EXPECT_EQ(probe->focus_ins, 0);
  // Control+Tab and Alt+Tab are not the layer's.
  key(Qt::Key_Tab, Qt::ControlModifier);
  key(Qt::Key_Tab, Qt::AltModifier);
  EXPECT_EQ(focused(), d->inputs[1]);
  EXPECT_EQ(probe->focus_ins, 0);
}

TEST_F(ModalsStack, TabInACardWithNothingFocusableLeavesTheFocus) {
  push();
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), stack.layer());
  EXPECT_EQ(probe->focus_ins, 0);
}

TEST_F(ModalsStack, NothingReachesTheWindowBehind) {
  int shortcut = 0;
  auto* sc = new QShortcut(QKeySequence(Qt::Key_F9), &window);
  QObject::connect(sc, &QShortcut::activated, [&] { ++shortcut; });
  const QPoint on_probe = in_window(probe, probe->rect().center());

  for (int fields : {0, 1}) {
    SCOPED_TRACE(fields);
    auto d = push({.fields = fields});
    type(QStringLiteral("ab"));
    key(Qt::Key_F9);
    click_at(on_probe);
    QWheelEvent wheel(QPointF(on_probe), QPointF(window.mapToGlobal(on_probe)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QWidget* under = window.childAt(on_probe);
    ASSERT_NE(under, nullptr);
    QApplication::sendEvent(under, &wheel);
    EXPECT_EQ(probe->keys, 0);
    EXPECT_EQ(probe->presses, 0);
    EXPECT_EQ(probe->wheels, 0);
    EXPECT_EQ(shortcut, 0);
    stack.pop();
  }
  // With the stack empty the same input arrives.
  key(Qt::Key_F9);
  EXPECT_EQ(shortcut, 1);
  click_at(on_probe);
  EXPECT_EQ(probe->presses, 1);
}

TEST_F(ModalsStack, OutsidePressClosesOnlyWhereAllowed) {
  const QPoint dimmed(20, 650);
  auto stays = push();
  click_at(dimmed);
  EXPECT_EQ(stays->escapes, 0);
  auto goes = push({.fields = 1, .outside = true});
  click_at(dimmed);
  EXPECT_EQ(goes->escapes, 1);
  // A press on the card is never outside.
  click(box());
  click(goes->inputs[0]);
  EXPECT_EQ(goes->escapes, 1);
}

TEST_F(ModalsStack, PlacementNearTheTopOrCentred) {
  push();
  QRect r = box()->geometry();
  EXPECT_EQ(r.top(), 110);
  EXPECT_EQ(r.width(), 460);
  EXPECT_EQ(r.left(), (900 - 460) / 2);
  stack.pop();

  push({.centered = true, .width = 600});
  r = box()->geometry();
  EXPECT_EQ(r.width(), 600);
  EXPECT_NEAR(r.center().y(), 350, 1);
  stack.pop();

  // Narrow and short window: the card keeps 16 px at the sides and 24 px below, and its body
  // shrinks.
  window.resize(300, 400);
  push({.body_height = 1000});
  r = box()->geometry();
  EXPECT_EQ(r.left(), 16);
  EXPECT_EQ(r.width(), 300 - 32);
  EXPECT_EQ(r.bottom() + 1, 400 - 24);
  auto* body = find(box(), QStringLiteral("dialog-body"));
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->height(), 1000);
}

TEST(ModalsMoves, FollowKeepsTheCardReachable) {
  const float W = 900, H = 700;
  int view = 0;
  struct Case {
    const char* name;
    float press_y;  // below the card's top
    float dx, dy;
    bool starts;
    float ox, oy;  // expected offset
  };
  const Case cases[] = {
      {"44 px down is still the header", 44, 10, 5, true, 10, 5},
      {"45 px down is the body", 45, 10, 5, false, 0, 0},
      {"far left keeps 80 px", 10, -5000, 0, true, 80 - 460 - 220, 0},
      {"far right keeps 80 px", 10, 5000, 0, true, (W - 80) - 220, 0},
      {"up stops at the top", 10, 0, -5000, true, 0, -110},
      {"down keeps 44 px", 10, 0, 5000, true, 0, (H - 44) - 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moves m;
    m.set_bounds({220, 110, 460, 300});
    EXPECT_EQ(m.press(&view, 300, 110 + c.press_y), c.starts);
    EXPECT_EQ(m.follow(300 + c.dx, 110 + c.press_y + c.dy, true, W, H), c.starts);
    auto [ox, oy] = m.offset(&view);
    EXPECT_FLOAT_EQ(ox, c.ox);
    EXPECT_FLOAT_EQ(oy, c.oy);
  }

  // A move without the button (released outside the window) ends the drag and moves nothing.
  Moves m;
  m.set_bounds({220, 110, 460, 300});
  ASSERT_TRUE(m.press(&view, 300, 120));
  EXPECT_FALSE(m.follow(400, 200, false, W, H));
  EXPECT_FALSE(m.dragging());
  EXPECT_FALSE(m.follow(500, 300, true, W, H));
  EXPECT_TRUE(m.offsets().empty());

  // No bounds yet, or a window too small for the rule: nothing moves.
  Moves fresh;
  EXPECT_FALSE(fresh.press(&view, 0, 0));
  Moves tiny;
  tiny.set_bounds({0, 0, 60, 40});
  ASSERT_TRUE(tiny.press(&view, 10, 10));
  EXPECT_FALSE(tiny.follow(20, 20, true, 90, 40));
}

TEST_F(ModalsStack, DraggedCardsKeepTheirPlaceUntilPopped) {
  auto a = push();
  const QRect start = box()->geometry();
  const QPoint grab = start.topLeft() + QPoint(100, 20);
  QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(window.windowHandle(), grab + QPoint(40, 30));
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, grab + QPoint(40, 30));
  EXPECT_EQ(box()->geometry().topLeft(), start.topLeft() + QPoint(40, 30));

  push();
  EXPECT_EQ(box()->geometry().topLeft(), start.topLeft());
  stack.pop();
  EXPECT_EQ(box()->geometry().topLeft(), start.topLeft() + QPoint(40, 30));
  stack.pop();
  EXPECT_TRUE(stack.moves().offsets().empty());
}

TEST_F(ModalsStack, FindingAndClosingADialog) {
  auto a = push();
  auto b = push();
  EXPECT_FALSE(stack.close_modal(a));
  EXPECT_EQ(stack.size(), 2u);
  EXPECT_TRUE(stack.is_top<Answering>(b->id()));
  EXPECT_FALSE(stack.is_top<Answering>(a->id()));
  EXPECT_EQ(stack.of<Answering>(), (std::vector<std::shared_ptr<Answering>>{a, b}));
  EXPECT_TRUE(stack.close_modal(b));
  EXPECT_TRUE(stack.is_top<Answering>(a->id()));
  // Removing by id from below the top keeps the top where it is.
  auto c = push();
  EXPECT_TRUE(stack.remove(a->id()));
  EXPECT_FALSE(stack.remove(a->id()));
  // A covered card waits in the box; once its view is gone it is its dialog's alone again.
  EXPECT_FALSE(box()->isAncestorOf(a->element()));
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(c->element()->isVisible());
  EXPECT_TRUE(stack.remove(c->id()));
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(stack.layer(), nullptr);
}

// The largest difference of one colour channel between two images of the same size, within
// `where` (or outside it).
int difference(const QImage& a, const QImage& b, const QRect& where, bool inside) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (where.contains(x, y) != inside) continue;
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return most;
}

TEST(ModalsShadow, ThePreparedPiecesLookLikeTheRingsAndStayInsideTheBounds) {
  struct Case {
    QRect card;
    int ratio;
  };
  const Case cases[] = {
      {{240, 110, 420, 211}, 1},  // a master prompt
      {{240, 110, 420, 211}, 2},  // the same on a high-density screen: a picture of its own
      {{220, 110, 460, 343}, 1},  // a set-up dialog, at an even position
      {{240, 110, 420, 211}, 1},  // the prompt again, after other sizes
      {{31, 57, 97, 93}, 1},      // just large enough for the pieces
      {{40, 40, 60, 300}, 1},     // too narrow: drawn ring by ring
  };
  // Ring by ring, each ring's 2/255 of black rounds away over a dark background: the rings are
  // the reference only over a light one. Over a dark one the pieces still show the shadow's
  // soft end.
  const QColor light(236, 238, 242), dark(58, 60, 66);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.card.x() << "," << c.card.y() << " " << c.card.width()
                                      << "x" << c.card.height() << " @" << c.ratio);
    auto canvas = [&](QColor behind) {
      QImage image(900 * c.ratio, 700 * c.ratio, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(c.ratio);
      image.fill(behind);
      return image;
    };
    auto drawn = [&](QColor behind, bool pieces) {
      QImage image = canvas(behind);
      QPainter p(&image);
      if (pieces)
        shadow::paint(p, c.card);
      else
        shadow::paint_rings(p, QRectF(c.card));
      return image;
    };
    const QRect bounds = shadow::bounds(c.card);
    const QRect device(bounds.topLeft() * c.ratio, bounds.size() * c.ratio);
    const QImage rings = drawn(light, false), pieces = drawn(light, true);
    // There is a shadow to compare: below the card it is darker than what is behind.
    const QPoint under(c.card.center().x() * c.ratio, (c.card.bottom() + 6) * c.ratio);
    EXPECT_LT(qRed(rings.pixel(under)), light.red() - 4);
    // The same pixels but for rounding: the pieces are blended once, the rings one by one.
    EXPECT_LE(difference(rings, pieces, device, true), 3);
    // Nothing is drawn outside the bounds the layer repaints when a card moves.
    EXPECT_EQ(difference(rings, canvas(light), device, false), 0);
    EXPECT_EQ(difference(pieces, canvas(light), device, false), 0);
    const QImage on_dark = drawn(dark, true);
    EXPECT_EQ(difference(on_dark, canvas(dark), device, false), 0);
    EXPECT_LT(qRed(on_dark.pixel(under)), dark.red());
  }
}

// What the window shows after cards of different sizes came and went is what a full repaint
// draws: the layer repaints only around the card, and must not leave old shadows behind.
TEST_F(ModalsStack, RepaintsAroundTheCardLeaveNothingBehind) {
  auto* store = window.backingStore();
  ASSERT_NE(store, nullptr);
  // What the window painted last; the offscreen platform paints into an image.
  if (!dynamic_cast<QImage*>(store->paintDevice())) GTEST_SKIP() << "no image behind the window";
  auto shown = [&] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return dynamic_cast<QImage*>(store->paintDevice())->convertToFormat(QImage::Format_RGB32);
  };
  auto full = [&] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  for (bool motion : {false, true}) {
    SCOPED_TRACE(motion ? "entering" : "reduced motion");
    ui::motion::set_reduce_motion(!motion);
    // With motion the large card is covered mid-entry and must come back as it ends.
    auto large = push({.width = 600, .body_height = 300});
    if (!motion) shown();
    push({.width = 300});
    QImage now = shown();
    ASSERT_FALSE(now.isNull());
    EXPECT_EQ(difference(now, full(), now.rect(), true), 0);
    stack.pop();
    now = shown();
    EXPECT_EQ(difference(now, full(), now.rect(), true), 0);
    QWidget* column = large->element()->parentWidget();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->graphicsEffect(), nullptr);
    EXPECT_EQ(box()->height(), large->element()->height());
    stack.pop();
    shown();
  }
}

}  // namespace
}  // namespace tarnwick::modals
