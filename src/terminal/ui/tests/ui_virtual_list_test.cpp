// The fixed-height list makes only the rows in view, follows its scroll bar, and is as high as its
// rows up to its cap.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "terminal/ui/virtual_list.hpp"

namespace tarnwick::ui {
namespace {

TEST(UiVirtualList, TheRowsInViewOfAScrollOffset) {
  struct Case {
    const char* name;
    std::size_t count;
    int top, height;
    RowRange want;
  };
  const Case cases[] = {
      {"empty", 0, 0, 300, {0, 0}},
      {"fewer rows than room", 5, 0, 300, {0, 5}},
      {"top of many", 3000, 0, 300, {0, 11}},
      {"a row partly in view at each end", 3000, 14, 300, {0, 12}},
      {"exactly on a row's edge", 3000, 280, 280, {10, 20}},
      {"the end", 3000, 3000 * 28 - 300, 300, {2989, 3000}},
      {"past the end", 10, 5000, 300, {10, 10}},
      {"no height", 10, 0, 0, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rows_in_view(c.count, 28, c.top, c.height), c.want) << c.name;
}

struct Made {
  std::vector<std::size_t> asked;
  VirtualList::Make make() {
    return [this](std::size_t i, QWidget* parent) {
      asked.push_back(i);
      auto* l = new QLabel(QString::number(i), parent);
      l->setObjectName(QStringLiteral("row-%1").arg(i));
      return l;
    };
  }
};

TEST(UiVirtualList, ThousandsOfRowsCostTheVisibleOnes) {
  QWidget host;
  host.resize(320, 400);
  auto& list = *new VirtualList(28, &host);
  list.set_max_height(300);
  list.resize(300, list.sizeHint().height());
  Made made;
  list.set_rows(3000, made.make());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(list.height(), 300);
  EXPECT_LE(list.made().size(), 12u);
  ASSERT_TRUE(list.row(0));
  EXPECT_EQ(list.row(1)->geometry(), QRect(0, 28, list.viewport()->width(), 28));
  EXPECT_LT(made.asked.size(), 30u);

  // Scrolled to the end: the last rows stand in view, the first are gone.
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
  EXPECT_TRUE(list.row(2999));
  EXPECT_FALSE(list.row(0));
  EXPECT_LE(list.made().size(), 12u);
  EXPECT_EQ(list.row(2999)->geometry().bottom(), list.viewport()->height() - 1);

  // Fewer rows: the list shrinks to them, the scroll goes back within reach.
  list.set_rows(5, made.make());
  EXPECT_EQ(list.height(), 5 * 28);
  EXPECT_EQ(list.verticalScrollBar()->value(), 0);
  EXPECT_EQ(list.made().size(), 5u);
  EXPECT_EQ(list.row(4)->geometry().top(), 4 * 28);

  list.set_rows(20, made.make());
  EXPECT_EQ(list.height(), 300);
  list.scroll_to(19);
  EXPECT_TRUE(list.row(19));
  EXPECT_EQ(list.verticalScrollBar()->value(), 20 * 28 - list.viewport()->height());
}

// The row height is the holder's: the same list serves 48 and 34 px rows.
TEST(UiVirtualList, TheRowHeightIsAParameter) {
  for (int h : {48, 34}) {
    QWidget host;
    host.resize(220, 600);
    auto& list = *new VirtualList(h, &host);
    list.set_max_height(10 * h);
    Made made;
    list.set_rows(100, made.make());
    list.resize(200, list.sizeHint().height());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(list.height(), 10 * h);
    EXPECT_EQ(list.made().size(), 10u) << h;
    EXPECT_EQ(list.row(3)->geometry().top(), 3 * h);
  }
}

}  // namespace
}  // namespace tarnwick::ui
