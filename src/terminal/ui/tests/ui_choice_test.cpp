// The segmented choice, the select box and popup menus driven with the mouse and the keyboard
// in a real (offscreen) window.

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "i18n/locale.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::ui {
namespace {

using controls::SegmentedChoice;
using theme::DARK;

// The point is in w's own coordinates, so the centre of a segment_rect or a point inside a row can
// be passed as it stands.
void click(QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }
void click(QWidget* w) { click(w, w->rect().center()); }

// A holder as the forms are: it keeps the value and shows it again after every change.
template <class T>
struct Holder {
  std::vector<std::pair<T, std::string>> items;
  T value;
  SegmentedChoice widget{nullptr};
  std::vector<T> calls;
  // The callback captures this, so a Holder has to stay where it is once shown. It calls show()
  // again, which re-enters segmented() while the click is still being handled. The chosen value is
  // copied into calls and value first, because v is a reference handed in by the widget and the
  // new call gives that widget a fresh list.
  void show() {
    controls::segmented<T>(widget, items, value, DARK, [this](const T& v) {
      calls.push_back(v);
      value = v;
      show();
    });
  }
};

TEST(UiSegmented, ClicksHandTheValueToTheHolder) {
  // Value 2 sits at index 1 and value 10 at index 3: selected() and segment_rect() take the
  // position in the list, while the callback receives the value.
  Holder<int> h{{{1, "1 s"}, {2, "2 s"}, {5, "5 s"}, {10, "10 s"}}, 2};
  h.show();
  h.widget.show();
  EXPECT_TRUE(h.widget.selected(1));
  click(&h.widget, h.widget.segment_rect(3).center());
  EXPECT_EQ(h.calls, std::vector<int>{10});
  EXPECT_TRUE(h.widget.selected(3));
  EXPECT_FALSE(h.widget.selected(1));
  // The selected segment answers too, with the same value.
  click(&h.widget, h.widget.segment_rect(3).center());
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(h.calls, (std::vector<int>{10, 10}));
  // The padding between segments is nobody's.
  click(&h.widget, QPoint(1, 1));
  EXPECT_EQ(h.calls.size(), 2u);
}

TEST(UiSegmented, EqualValuesOptionalLocalesAndTheEmptyTrack) {
  // Selection goes by comparing values, not by position, so two items with the value 1 are both
  // highlighted.
  Holder<int> twins{{{1, "a"}, {1, "b"}, {2, "c"}}, 1};
  twins.show();
  EXPECT_TRUE(twins.widget.selected(0));
  EXPECT_TRUE(twins.widget.selected(1));
  EXPECT_FALSE(twins.widget.selected(2));

  using L = std::optional<i18n::Locale>;
  // An empty optional equals another empty optional, so "System" is a real choice that gets
  // highlighted, unlike a value that matches no item, as 7 further down.
  Holder<L> lang{
      {{L{}, "System"}, {L{i18n::Locale::en}, "English"}, {L{i18n::Locale::ja}, "日本語"}}, L{}};
  lang.show();
  EXPECT_TRUE(lang.widget.selected(0));
  EXPECT_FALSE(lang.widget.selected(1));
  // Setting the value changes nothing on screen by itself; the holder has to call show() to hand
  // it to the widget.
  lang.value = i18n::Locale::en;
  lang.show();
  EXPECT_FALSE(lang.widget.selected(0));
  EXPECT_TRUE(lang.widget.selected(1));

  Holder<int> none{{{1, "a"}}, 7};  // no value matches: nothing highlighted
  none.show();
  EXPECT_FALSE(none.widget.selected(0));

  SegmentedChoice empty;
  controls::segmented<int>(empty, {}, 0, DARK, {});
  EXPECT_EQ(empty.sizeHint(), QSize(4, 4));

  // A long label widens the track instead of being cut.
  Holder<int> long_label{{{1, "short"}, {2, "a label that is rather long indeed"}}, 1};
  long_label.show();
  EXPECT_GT(long_label.widget.segment_rect(1).width(),
            long_label.widget.segment_rect(0).width() * 3);
  EXPECT_EQ(long_label.widget.sizeHint().height(), 30);
}

// Given less than its width, the track goes on in a further line: every segment inside the
// widget, none overlapping, each still answering its own click.
TEST(UiSegmented, ANarrowTrackGoesOnInAFurtherLine) {
  Holder<int> h{{{1, "Fill and crop"}, {2, "Show whole"}, {3, "Stretch"}, {4, "Original size"}}, 1};
  h.show();
  QWidget holder;
  auto* v = new QVBoxLayout(&holder);
  v->setContentsMargins(0, 0, 0, 0);
  // The layout needs the widget as a child of holder, though it is a member of h and not on the
  // heap. It has to be taken back before holder goes out of scope.
  h.widget.setParent(&holder);
  v->addWidget(&h.widget, 0, Qt::AlignLeft);
  v->addStretch(1);
  const int natural = h.widget.sizeHint().width();
  const int one_line = h.widget.sizeHint().height();
  // One width with room to spare, one a single pixel too narrow, and the narrowest the widget asks
  // for.
  for (const int width : {natural + 40, natural - 1, h.widget.minimumSizeHint().width()}) {
    SCOPED_TRACE(width);
    holder.resize(width, 200);
    holder.show();
    // Several rounds, because a new width can change the track's height, which in turn asks the
    // layout for another pass.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_LE(h.widget.width(), width);
    // Taller than one line exactly when the width is short: false for natural + 40, true for
    // natural - 1.
    EXPECT_EQ(h.widget.height() > one_line, width < natural);
    for (size_t i = 0; i < h.widget.count(); ++i) {
      const QRect r = h.widget.segment_rect(i);
      EXPECT_TRUE(h.widget.rect().contains(r)) << i;
      // Taking j below i compares each pair once, six pairs for four segments.
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(r.intersects(h.widget.segment_rect(j)));
    }
    click(&h.widget, h.widget.segment_rect(3).center());
    EXPECT_EQ(h.calls.back(), 4);
  }
  // holder is declared after h and so destroyed first, and a QWidget deletes its children. Without
  // this line it would delete a member of h. The checks above are EXPECTs, which do not return
  // early, so this line is reached even when one of them fails.
  h.widget.setParent(nullptr);
}

TEST(UiSegmented, TakesNoKeyboardFocusAndIgnoresKeys) {
  Holder<int> h{{{1, "a"}, {2, "b"}}, 1};
  h.show();
  EXPECT_EQ(h.widget.focusPolicy(), Qt::NoFocus);
  // The keys are sent to the widget directly, so this checks its key handling and not just that it
  // cannot get the focus.
  QTest::keyClick(&h.widget, Qt::Key_Right);
  QTest::keyClick(&h.widget, Qt::Key_Space);
  QTest::keyClick(&h.widget, Qt::Key_Return);
  EXPECT_TRUE(h.calls.empty());
  EXPECT_TRUE(h.widget.selected(0));
}

// A window with a select box near its top-left and a second control to press on.
struct SelectFixture : ::testing::Test {
  // Parent of box and other, so it deletes them; the raw pointers below own nothing.
  QWidget window;
  form::SelectBox* box = nullptr;
  QWidget* other = nullptr;
  // The fixture holds the state and the box shows what show() passes it. A test that changes one
  // of these fields directly has to call show(), or cause a callback that does.
  bool open = false, enabled = true;
  int toggles = 0, closes = 0;
  std::string chosen = "Regular";
  size_t entries = 3;

  void SetUp() override {
    window.resize(400, 300);
    box = new form::SelectBox("icon-style", 180, DARK, &window);
    box->move(20, 20);
    other = new QWidget(&window);
    other->setGeometry(300, 250, 40, 30);
    // A toggle is a request: the list opens because the holder flips open and shows the state
    // again.
    box->set_on_toggle([this] {
      ++toggles;
      open = !open;
      show();
    });
    // Sets open to false instead of flipping it, so a close reported for a list that is already
    // closed cannot open it.
    box->set_on_close([this] {
      ++closes;
      open = false;
      show();
    });
    show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void show() {
    // The entries are passed as a function that reads entries and chosen when it is called, so a
    // test sets them before the list is opened.
    box->show_state(chosen, open, enabled, [this] {
      std::vector<MenuEntry> list;
      for (size_t i = 0; i < entries; ++i) {
        const std::string name = "Style " + std::to_string(i);
        // name is local to the loop, so the action captures it by value; it runs long after the
        // loop has ended.
        list.push_back(form::select_item(name, name == chosen, action([this, name] {
                                           chosen = name;
                                           // Choosing an item closes the list here, in the holder,
                                           // without counting as a toggle or a close.
                                           open = false;
                                           show();
                                         })));
      }
      return list;
    });
  }
};

TEST_F(SelectFixture, FieldOpensListAndItemChooses) {
  click(box);
  EXPECT_EQ(toggles, 1);
  ASSERT_TRUE(box->list_shown());
  QWidget* list = box->list();
  EXPECT_EQ(list->objectName(), "icon-style-menu");
  EXPECT_EQ(list->parentWidget(), &window);  // a raised child of the window
  // The field starts at y 20 and is 32 high, so 34 leaves a gap of 2 pixels between it and the
  // list.
  EXPECT_EQ(list->pos(), QPoint(20, 20 + 34));
  EXPECT_GE(list->width(), 180);
  EXPECT_LT(list->width(), 220);  // the panel's own minimum gives way to the field's width

  click(box->panel()->row(1));
  EXPECT_EQ(chosen, "Style 1");
  EXPECT_FALSE(box->list_shown());
}

TEST_F(SelectFixture, PressOutsideClosesAndTheFieldDoesNotReopen) {
  click(box);
  ASSERT_TRUE(box->list_shown());
  click(other);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(box->list_shown());

  click(box);
  ASSERT_TRUE(box->list_shown());
  // A press inside the list is not outside.
  QTest::mousePress(box->panel()->row(0), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(closes, 1);
  // Released far outside the row, so the press does not turn into a choice and the list is still
  // open for the next step.
  QTest::mouseRelease(box->panel()->row(0), Qt::LeftButton, {}, QPoint(200, 200));

  // Clicking the field of a shown list closes it, and the click does not open it again.
  const int toggles_before = toggles;
  click(box);
  // The press on the field is reported as a close, the second after the one on the other control.
  // The release that completes the click must not be reported as a toggle, which would open the
  // list again.
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(toggles, toggles_before);
  EXPECT_FALSE(box->list_shown());
  click(box);  // the next click opens as usual
  EXPECT_TRUE(box->list_shown());
}

TEST_F(SelectFixture, DisabledBoxIgnoresClicksAndNeverShowsItsList) {
  enabled = false;
  // The holder asks for an open list here; being disabled has to win over that.
  open = true;
  show();
  EXPECT_FALSE(box->list_shown());
  click(box);
  EXPECT_EQ(toggles, 0);
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
}

TEST_F(SelectFixture, LongListsScrollAndStayInsideTheWindow) {
  entries = 40;
  // Placed under the field unchanged, the list would start at y 234 and, being 260 high, end far
  // below the window's 300.
  box->move(300, 200);  // near the bottom right: the list must be pulled in
  click(box);
  ASSERT_TRUE(box->list_shown());
  const QRect r = box->list()->geometry();
  EXPECT_EQ(r.height(), 260);
  // QRect::right() is the last column inside the rectangle, hence the extra 1: with a margin of 8
  // in a window 400 wide the limit is 391.
  EXPECT_LE(r.right(), window.width() - 8 - 1);
  EXPECT_LE(r.bottom(), window.height() - 8 - 1);
  EXPECT_GE(r.left(), 8);
  EXPECT_EQ(box->height(), 32);  // the field never grows
}

TEST(UiSelectItem, OnlyTheCurrentValueCarriesTheMark) {
  const MenuEntry on = form::select_item("A", true, nullptr);
  const MenuEntry off = form::select_item("B", false, nullptr);
  // std::get throws if the entry holds another kind, so this also checks that select_item makes a
  // MenuItem.
  EXPECT_EQ(std::get<MenuItem>(on.kind).hint, std::optional<std::string>("✓"));
  EXPECT_FALSE(std::get<MenuItem>(off.kind).hint);
}

TEST(UiMenu, EntriesAndHints) {
  const MenuEntry title{MenuTitle{"T"}};
  // A hint changes items alone: a title, a separator and an info entry come back as they were, the
  // info entry with its detail still unset.
  EXPECT_EQ(std::get<MenuTitle>(MenuEntry::hint(title, "x").kind).caption, "T");
  EXPECT_TRUE(
      std::holds_alternative<MenuSeparator>(MenuEntry::hint(MenuEntry{MenuSeparator{}}, "x").kind));
  const MenuEntry info = MenuEntry::hint(MenuEntry{MenuInfo{"c", std::nullopt, std::nullopt}}, "x");
  EXPECT_FALSE(std::get<MenuInfo>(info.kind).detail);
  const MenuEntry item = MenuEntry::hint(MenuEntry::item("Copy", std::nullopt, nullptr), "Ctrl+C");
  EXPECT_EQ(std::get<MenuItem>(item.kind).hint, std::optional<std::string>("Ctrl+C"));
}

TEST(UiMenu, PanelWidthsAndDisabledItems) {
  menu::MenuPanel empty({}, DARK);
  EXPECT_EQ(empty.width(), 220);

  int runs = 0;
  // An entry with a null action is a disabled one; its row is still there and counts in the index
  // passed to row().
  std::vector<MenuEntry> entries{
      MenuEntry::item("Off", std::nullopt, nullptr),
      MenuEntry::item("On", std::nullopt, action([&] { ++runs; })),
      MenuEntry::item(std::string(120, 'w'), std::nullopt, action([] {}))};
  menu::MenuPanel panel(std::move(entries), DARK);
  panel.show();
  EXPECT_EQ(panel.width(), 360);  // a long label widens it to the maximum, no further
  click(panel.row(0));
  EXPECT_EQ(runs, 0);
  click(panel.row(1));
  EXPECT_EQ(runs, 1);
}

TEST(UiMenu, RowsWithAnEmptyIconLineUpWithRowsWithAnIcon) {
  std::vector<MenuEntry> entries{MenuEntry::item("A", std::string("copy"), action([] {})),
                                 MenuEntry::item("B", std::string(""), action([] {})),
                                 MenuEntry::item("C", std::nullopt, action([] {}))};
  menu::MenuPanel panel(std::move(entries), DARK);
  panel.show();
  // Finds the row's caption by its type and its height of 20, and gives -1 when there is none. Two
  // rows without a match would compare equal, which the fixed positions checked afterwards rule
  // out.
  auto label_x = [&](size_t i) {
    for (QWidget* w : panel.row(i)->findChildren<QWidget*>())
      if (qobject_cast<controls::Text*>(w) && w->height() == 20) return w->x();
    return -1;
  };
  EXPECT_EQ(label_x(0), label_x(1));
  EXPECT_EQ(label_x(2), 8);
  // The 8 pixels of padding that a row without an icon has, then 16 for the icon and 8 between it
  // and the caption: 32.
  EXPECT_EQ(label_x(0), 8 + 16 + 8);
}

// The popup is held by a QPointer, which becomes null if the popup is deleted, so the fixture does
// not keep a dangling pointer after a menu closes.
struct MenuPopupFixture : ::testing::Test {
  QWidget window;
  std::vector<std::string> ran;
  bool closed = false;
  QPointer<menu::MenuPopup> popup;

  void SetUp() override {
    window.resize(300, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Row numbers count every entry: 0 is the title, 1 the disabled item, 2 Rename, 3 the separator
  // and 4 Close. closed is reset for each menu but ran is not, so a test that opens two menus sees
  // the runs of both.
  void open(QPoint at) {
    closed = false;
    std::vector<MenuEntry> entries{
        MenuEntry{MenuTitle{"Tab"}}, MenuEntry::item("Disabled", std::nullopt, nullptr),
        MenuEntry::item("Rename", std::nullopt, action([this] { ran.push_back("rename"); })),
        MenuEntry{MenuSeparator{}},
        MenuEntry::item("Close", std::nullopt, action([this] { ran.push_back("close"); }))};
    popup = new menu::MenuPopup(std::move(entries), DARK, &window, at);
    popup->set_on_closed([this] { closed = true; });
  }
};

TEST_F(MenuPopupFixture, KeyboardWalksEnabledItems) {
  open(QPoint(10, 10));
  QTest::keyClick(popup, Qt::Key_Down);  // skips the title and the disabled row
  EXPECT_EQ(popup->panel()->highlighted(), 2);
  QTest::keyClick(popup, Qt::Key_Down);
  // From row 2 the separator at 3 is passed over.
  EXPECT_EQ(popup->panel()->highlighted(), 4);
  QTest::keyClick(popup, Qt::Key_Down);  // wraps
  EXPECT_EQ(popup->panel()->highlighted(), 2);
  QTest::keyClick(popup, Qt::Key_Up);
  // Up from the first enabled row wraps to the last one, the reverse of the step before.
  EXPECT_EQ(popup->panel()->highlighted(), 4);
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_EQ(ran, std::vector<std::string>{"close"});
  EXPECT_TRUE(closed);

  open(QPoint(10, 10));
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_TRUE(closed);
  // Still the one entry from the first menu: Escape closes without running the highlighted or any
  // other item.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(MenuPopupFixture, MouseRunsItemsAndPressesOutsideClose) {
  open(QPoint(250, 200));  // pulled back inside the window
  EXPECT_LE(popup->geometry().right(), window.width() - 8 - 1);
  EXPECT_LE(popup->geometry().bottom(), window.height() - 8 - 1);
  click(popup->panel()->row(2));
  EXPECT_EQ(ran, std::vector<std::string>{"rename"});
  EXPECT_TRUE(closed);

  open(QPoint(10, 10));
  click(popup->panel()->row(1));  // disabled: nothing runs, the menu stays
  EXPECT_FALSE(closed);
  // The far corner of the window, outside a menu opened near the top left.
  click(&window, QPoint(290, 230));
  EXPECT_TRUE(closed);
  EXPECT_EQ(ran.size(), 1u);
}

}  // namespace
}  // namespace tarnwick::ui
