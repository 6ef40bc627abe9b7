// The find bar: what opening it takes from the selection, what it keeps, its status line, and
// that keys and clicks inside it never reach the terminal.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/content/terminal/find_bar.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

using testing::ViewFixture;
using Key = i18n::Key;

// The expected line is built from the same translation template as the real one, so the tests hold
// in whatever language is active. Both numbers are passed as text, which lets "-" stand where no
// match is current.
QString count(const char* n, const char* total) {
  return QString::fromStdString(
      std::string(i18n::tf(Key::term_find_count, {{"n", n}, {"total", total}})));
}
QString text(Key k) { return QString::fromStdString(std::string(i18n::t(k))); }

// The state's values are the chosen match, the total and whether the search is complete. The
// chosen match counts from zero and the line from one, so 3 of 5 reads as 4 of 5. An empty query
// gives an empty line even with five matches on record, and a total of zero reads as searching
// until the search is complete.
TEST(ViewFind, StatusLineForEachState) {
  struct Case {
    const char* what;
    vt::SearchState state;
    bool query_empty;
    QString want;
  } cases[] = {
      {"empty query", {std::nullopt, 5, true}, true, ""},
      {"first of five", {0, 5, true}, false, count("1", "5")},
      {"a step later", {3, 5, false}, false, count("4", "5")},
      {"none current yet", {std::nullopt, 5, true}, false, count("-", "5")},
      {"still searching", {std::nullopt, 0, false}, false, text(Key::term_find_searching)},
      {"nothing found", {std::nullopt, 0, true}, false, text(Key::term_find_none)},
  };
  for (const auto& c : cases) EXPECT_EQ(find_status_text(c.state, c.query_empty), c.want) << c.what;
}

TEST(ViewFind, OpeningTakesAOneLineSelectionAndKeepsTheQueryWhenOpenedAgain) {
  ViewFixture f;
  f.feed("alpha beta\r\ngamma beta\r\n");
  // The arguments are start column, start row, end column, end row, with the end cell included.
  ASSERT_TRUE(f.view->terminal().select(0, 0, 3, 1));  // two lines
  f.view->open_find();
  ASSERT_TRUE(f.view->find_bar());
  EXPECT_EQ(f.view->find_bar()->input()->text(), "") << "a selection over two lines is no query";
  EXPECT_EQ(f.view->find_bar()->status.total, 0u);
  f.view->close_find();
  f.settle();

  // Columns 6 to 9 of "gamma beta" are exactly "beta", which also occurs once in the line above,
  // hence two matches.
  ASSERT_TRUE(f.view->terminal().select(6, 1, 9, 1));
  f.view->open_find();
  auto* bar = f.view->find_bar();
  EXPECT_EQ(bar->input()->text(), "beta");
  ASSERT_TRUE(testing::await([&] { return bar->status.complete; }));
  EXPECT_EQ(bar->status.total, 2u);
  ASSERT_TRUE(bar->status.selected) << "the first match is chosen as soon as it is found";
  const auto chosen = bar->status.selected;

  // Focus goes back to the terminal first, so the last check proves that opening an open bar
  // returns it to the input.
  f.view->setFocus();
  f.view->open_find();
  EXPECT_EQ(f.view->find_bar(), bar);
  EXPECT_EQ(bar->input()->text(), "beta");
  EXPECT_EQ(bar->status.selected, chosen);
  EXPECT_TRUE(bar->input()->hasFocus());
}

TEST(ViewFind, KeysAndClicksInTheBarStayThere) {
  ViewFixture f;
  f.feed("foo foo\r\n");
  ASSERT_TRUE(f.view->terminal().select(0, 0, 2, 0));
  f.view->open_find();
  auto* bar = f.view->find_bar();
  f.session->sent.clear();
  QTest::keyClicks(bar->input(), "fo");
  QTest::keyClick(bar->input(), Qt::Key_Return);
  EXPECT_EQ(f.session->sent, "") << "typing a query sends nothing to the program";
  // A press on the status text or the bar itself does not reach the terminal's selection.
  auto* label = bar->findChild<QLabel*>();
  ASSERT_TRUE(label);
  // One click lands on the child label and the other on the bar's own surface near its corner. The
  // selection made above must outlive both.
  QTest::mouseClick(label, Qt::LeftButton);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(f.view->terminal().selection_text());
  EXPECT_EQ(f.session->sent, "");
}

TEST(ViewFind, OutputBringsTheFirstMatchOfAQueryThatHadNone) {
  ViewFixture f;
  f.view->open_find();
  auto* bar = f.view->find_bar();
  QTest::keyClicks(bar->input(), "zebra");
  ASSERT_TRUE(testing::await([&] { return bar->status.complete; }));
  EXPECT_EQ(bar->status.total, 0u);
  EXPECT_TRUE(bar->jump_pending) << "no match yet: the jump waits";
  f.feed("a zebra\r\n");
  // The search was already complete with no match, so completeness alone would pass before the new
  // output is searched. The total has to be awaited with it.
  ASSERT_TRUE(testing::await([&] { return bar->status.complete && bar->status.total == 1; }));
  EXPECT_EQ(bar->status.selected, 0u);
  EXPECT_FALSE(bar->jump_pending);
  EXPECT_EQ(bar->status_text(), count("1", "1"));
  // Closing while a search could still tick leaves nothing running.
  f.view->close_find();
  EXPECT_FALSE(f.view->find_open());
}

TEST(ViewFind, EveryStepShowsItsMatchAlsoOneInTheScrollback) {
  ViewFixture f;  // 24 rows
  std::string lines;
  for (int i = 1; i <= 200; ++i) lines += std::to_string(i) + "\r\n";
  f.feed(lines);
  f.view->open_find();
  auto* bar = f.view->find_bar();
  QTest::keyClicks(bar->input(), "15");  // 15, 115 and 150 to 159
  ASSERT_TRUE(testing::await([&] { return bar->status.complete && bar->status.selected; }));
  ASSERT_EQ(bar->status.total, 12u);
  // True when the selected match is among the spans the terminal reports. The frame is asked for
  // first and its result dropped, so the spans are read after it.
  auto current_shown = [&] {
    f.view->terminal().frame();
    for (const auto& s : f.view->terminal().search_spans())
      if (s.selected) return true;
    return false;
  };
  EXPECT_TRUE(current_shown()) << "the first jump, 159, is above the last 24 lines";
  // Older steps go up through the scrollback and past the oldest back to the newest; newer
  // steps come down again.
  for (int step = 1; step <= 13; ++step) {
    // Twelve matches make a round of twelve steps: from 159 the twelfth Return is back at 159 and
    // the thirteenth is at 158.
    QTest::keyClick(bar->input(), Qt::Key_Return);
    EXPECT_TRUE(current_shown()) << "older step " << step << ", match " << *bar->status.selected;
  }
  // Shift turns the direction round, so the first of these goes from 158 to 159.
  for (int step = 1; step <= 3; ++step) {
    QTest::keyClick(bar->input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(current_shown()) << "newer step " << step << ", match " << *bar->status.selected;
  }
}

}  // namespace
}  // namespace tarnwick::terminal_view
