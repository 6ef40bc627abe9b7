// The wrapping row: items fill a line left to right and go on below when the width runs out;
// the height asked for follows the width, so a column around it makes room for every line.

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "terminal/ui/flow_layout.hpp"

namespace tarnwick::ui {
namespace {

// A widget that only has a size.
class Box : public QWidget {
 public:
  Box(QSize size, QWidget* parent) : QWidget(parent), size_(size) {}
  QSize sizeHint() const override { return size_; }
  QSize minimumSizeHint() const override { return size_; }

 private:
  QSize size_;
};

struct Row {
  QWidget host;
  FlowLayout* flow = new FlowLayout(&host, 8, 4);
  std::vector<Box*> boxes;
  explicit Row(std::vector<QSize> sizes) {
    for (QSize s : sizes) {
      boxes.push_back(new Box(s, &host));
      flow->addWidget(boxes.back());
    }
  }
  void lay_out(int width) {
    host.resize(width, flow->heightForWidth(width));
    flow->setGeometry(host.rect());
  }
};

TEST(UiFlowLayout, ItemsWrapWhenTheWidthRunsOut) {
  struct Case {
    const char* name;
    int width;
    int lines;
    std::vector<QPoint> at;  // top left of each box
    int height;
  };
  // Three boxes 100 wide; the middle one is taller, and the short ones sit centred on its line.
  const std::vector<QSize> sizes{{100, 20}, {100, 28}, {100, 20}};
  const std::vector<Case> cases{
      {"all on one line", 400, 1, {{0, 4}, {108, 0}, {216, 4}}, 28},
      {"exactly wide enough", 316, 1, {{0, 4}, {108, 0}, {216, 4}}, 28},
      {"one pixel short", 315, 2, {{0, 4}, {108, 0}, {0, 32}}, 52},
      {"one a line", 150, 3, {{0, 0}, {0, 24}, {0, 56}}, 76},
      {"narrower than any item", 50, 3, {{0, 0}, {0, 24}, {0, 56}}, 76},
  };
  for (const Case& c : cases) {
    Row row(sizes);
    row.lay_out(c.width);
    EXPECT_EQ(row.flow->lines_at(c.width), c.lines) << c.name;
    EXPECT_EQ(row.flow->heightForWidth(c.width), c.height) << c.name;
    for (size_t i = 0; i < sizes.size(); ++i)
      EXPECT_EQ(row.boxes[i]->geometry().topLeft(), c.at[i]) << c.name << " box " << i;
  }
}

TEST(UiFlowLayout, HiddenItemsTakeNoPlaceAndMarginsCount) {
  Row row({{100, 20}, {100, 20}, {100, 20}});
  row.flow->setContentsMargins(10, 6, 10, 6);
  row.boxes[1]->hide();
  // 10 + 100 + 8 + 100 + 10: the two shown boxes fit one line.
  row.lay_out(228);
  EXPECT_EQ(row.flow->lines_at(228), 1);
  EXPECT_EQ(row.boxes[2]->geometry().topLeft(), QPoint(118, 6));
  EXPECT_EQ(row.flow->heightForWidth(228), 32);
  EXPECT_EQ(row.flow->sizeHint(), QSize(228, 32));
  EXPECT_EQ(row.flow->minimumSize(), QSize(120, 32));

  Row empty({});
  EXPECT_EQ(empty.flow->lines_at(300), 0);
  EXPECT_EQ(empty.flow->heightForWidth(300), 0);
}

TEST(UiFlowLayout, AColumnGivesItTheHeightOfItsLines) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* host = new QWidget(&window);
  auto* flow = new FlowLayout(host, 8, 4);
  for (int i = 0; i < 4; ++i) flow->addWidget(new Box({100, 20}, host));
  column->addWidget(host);
  column->addStretch(1);
  window.resize(220, 400);
  window.show();
  column->activate();
  EXPECT_EQ(host->height(), 44);  // two lines of two
  window.resize(500, 400);
  column->activate();
  EXPECT_EQ(host->height(), 20);
}

}  // namespace
}  // namespace tarnwick::ui
