/*
 * Checks the toast list and the layer that draws it. Fake timers collect the expiry callbacks, so
 * a test decides when time runs out, and a toast list made over them starts empty for its test or
 * case. The list tests cover the limit, expiry, window filter and observers; the layer tests
 * attach a layer for window 7 to a plain widget and measure its cards. Toasts with an action
 * differ from plain ones throughout: they get no timer and do not give way to newer toasts.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "i18n/i18n.hpp"
#include "terminal/app/toasts/toast_layer.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::app::toast {
namespace {

// Timers that run only when the test says so.
struct FakeTimers {
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> due;
  Toasts::Timer timer() {
    // The returned function keeps a pointer to this object, so the timers must outlive the list
    // that uses them.
    return [this](std::chrono::milliseconds d, std::function<void()> fn) {
      due.emplace_back(d, std::move(fn));
    };
  }
  void fire_all() {
    // Emptied before the callbacks run, so a timer started by one of them waits for the next call
    // and cannot upset the loop.
    auto now = std::move(due);
    for (auto& [d, fn] : now) fn();
  }
};

// No action and no warning; a toast made without a window belongs to none in particular.
Notice plain(std::string title, std::optional<std::uint64_t> window = std::nullopt) {
  return Notice{"bell", std::move(title), "", std::nullopt, window, false};
}

// An empty run is enough where the test does not click the card.
Notice with_action(std::string title, std::function<void(std::uint64_t)> run = {}) {
  Notice n = plain(std::move(title));
  n.action = Action{"Open", std::make_shared<std::function<void(std::uint64_t)>>(std::move(run))};
  return n;
}

std::vector<std::string> titles(const Toasts& list) {
  std::vector<std::string> out;
  for (const auto& t : list.items()) out.push_back(t.notice.title);
  return out;
}

// Showing a plain fifth toast removes "1", the oldest plain one. With four action toasts up,
// nothing older may go, so the plain newcomer itself is dropped; a fifth action toast takes the
// list past four.
TEST(Toasts, AtMostFourPlainToastsAndActionsNeverMakeRoom) {
  struct Case {
    const char* name;
    std::vector<Notice> shown;
    std::vector<std::string> left;
  } cases[] = {
      {"five plain: the first goes",
       {plain("1"), plain("2"), plain("3"), plain("4"), plain("5")},
       {"2", "3", "4", "5"}},
      {"four with actions, then a plain one that goes at once",
       {with_action("a"), with_action("b"), with_action("c"), with_action("d"), plain("5")},
       {"a", "b", "c", "d"}},
      {"five with actions all stay",
       {with_action("a"), with_action("b"), with_action("c"), with_action("d"), with_action("e")},
       {"a", "b", "c", "d", "e"}},
      {"four plain, then one with an action",
       {plain("1"), plain("2"), plain("3"), plain("4"), with_action("e")},
       {"2", "3", "4", "e"}},
  };
  for (auto& c : cases) {
    FakeTimers timers;
    Toasts list(timers.timer());
    std::uint64_t last = 0;
    for (auto& n : c.shown) {
      const auto id = list.show(std::move(n));
      // Ids count up from 1 in a new list, and a toast dropped at once still uses up its number.
      EXPECT_EQ(id, last + 1) << c.name;
      last = id;
    }
    EXPECT_EQ(titles(list), c.left) << c.name;
    // Expiry timers of toasts that are already gone remove nothing else.
    timers.fire_all();
    std::vector<std::string> with_actions;
    for (auto& t : c.left) {
      // The titles tell the kinds apart: plain toasts are digits, which sort before 'a', and
      // toasts with an action are letters. After the timers fire, only the letters may be left.
      if (t.size() == 1 && t[0] >= 'a') with_actions.push_back(t);
    }
    EXPECT_EQ(titles(list), with_actions) << c.name;
  }
}

TEST(Toasts, ExpiryWindowsAndIcons) {
  FakeTimers timers;
  Toasts list(timers.timer());
  int changes = 0;
  auto obs = list.observe([&] { ++changes; });
  list.show(plain("for window 2", 2));
  Notice warn = plain("warning");
  warn.warning = true;
  list.show(std::move(warn));
  list.show(with_action("stays"));
  // Three toasts but two timers: the one with an action does not expire. The plain one gets 6
  // seconds and the warning 10.
  ASSERT_EQ(timers.due.size(), 2u);
  EXPECT_EQ(timers.due[0].first, std::chrono::milliseconds(6000));
  EXPECT_EQ(timers.due[1].first, std::chrono::milliseconds(10000));
  EXPECT_EQ(changes, 3);

  // The flag decides whether toasts without a window count. Window 2 has one of its own and sees
  // three with the two unbound ones; window 3 has none of its own and sees those two.
  EXPECT_EQ(list.for_window(2, false).size(), 1u);
  EXPECT_EQ(list.for_window(2, true).size(), 3u);
  EXPECT_EQ(list.for_window(3, false).size(), 0u);
  EXPECT_EQ(list.for_window(3, true).size(), 2u);

  list.dismiss(99);  // observers hear of it even when nothing was there
  EXPECT_EQ(changes, 4);
  // With the observer gone, the two expiries still empty the list of plain toasts but leave the
  // count at 4.
  obs.reset();
  timers.fire_all();
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(titles(list), std::vector<std::string>{"stays"});

  // A known icon name comes back as it is; an unknown one falls back to the globe.
  EXPECT_EQ(icon_name("shield"), "shield");
  EXPECT_EQ(icon_name("nonsense"), "globe");
}

TEST(Toasts, LayerStacksInsideTheWindowAndClicksRunActionsAfterRemoval) {
  FakeTimers timers;
  Toasts list(timers.timer());
  QWidget window;
  window.resize(900, 600);
  ToastLayer layer(
      &window, 7, [] { return true; }, list);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  for (int i = 0; i < 5; ++i) list.show(plain("p" + std::to_string(i)));
  Notice long_body = plain("long");
  long_body.body = std::string(2000, 'x');
  list.show(std::move(long_body));
  list.show(plain("elsewhere", 8));  // pushes out another plain toast, shown in window 8 only
  bool ran = false;
  bool gone_first = false;
  // Traced through: p0 to p4 leaves p1 to p4, "long" pushes out p1, "elsewhere" p2 and "act" p3.
  // The list then holds p4, long, elsewhere and act. When the click runs the action, act is
  // already removed, so the action finds three.
  list.show(with_action("act", [&](std::uint64_t w) {
    ran = w == 7;
    gone_first = list.items().size() == 3;
  }));

  auto cards = layer.cards();
  ASSERT_EQ(cards.size(), 3u);  // p4, long, act: four toasts in all, one of them elsewhere
  EXPECT_EQ(cards[0]->toast().notice.title, "p4");
  int top = -1;
  for (auto* card : cards) {
    const QRect r(layer.mapTo(&window, card->geometry().topLeft()), card->size());
    // Short titles keep the least width; the long body grows its card to the most.
    EXPECT_EQ(r.width(), card->toast().notice.title == "long" ? CARD_MAX_WIDTH : CARD_WIDTH);
    EXPECT_EQ(r.right() + 1, window.width() - RIGHT_GAP);
    EXPECT_GE(r.left(), 8);
    EXPECT_LE(r.right() + 1, window.width() - RIGHT_GAP);
    EXPECT_LE(r.bottom() + 1, window.height() - BOTTOM_GAP);
    // Cards run downwards in the order shown, and the newest rests on the bottom gap.
    EXPECT_GT(r.top(), top);
    top = r.top();
  }
  const QRect last(layer.mapTo(&window, cards.back()->geometry().topLeft()), cards.back()->size());
  EXPECT_EQ(last.bottom() + 1, window.height() - BOTTOM_GAP);
  // Four lines of body at most, however long the text.
  EXPECT_LE(cards[1]->height(), 12 + 20 + 2 + 4 * 16 + 12);

  // Nothing is called on the layer here: it has to follow the window's new size by itself.
  window.resize(1000, 700);
  const QRect moved(layer.mapTo(&window, cards.back()->geometry().topLeft()), cards.back()->size());
  EXPECT_EQ(moved.right() + 1, 1000 - RIGHT_GAP);

  QTest::mouseClick(cards.back(), Qt::LeftButton);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(gone_first);
  EXPECT_EQ(layer.cards().size(), 2u);
}

// A body of several lines, as scripts write their reports, keeps its lines apart; a long line
// still wraps, and four lines are the most a card shows.
TEST(Toasts, BodyLinesEndAtLineFeeds) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> lines;
  };
  // There is no space to break at, so wrapping has to split the word itself.
  const std::string wide(200, 'w');
  const Case cases[] = {
      {"one line", "all fine", {"all fine"}},
      {"line feeds",
       "checked 1 machine:\nweb / 24%\r\nweb /home 3%",
       {"checked 1 machine:", "web / 24%", "web /home 3%"}},
      {"an empty line kept, trailing ones dropped", "a\n\nb\n\n", {"a", "", "b"}},
      {"cut after four", "1\n2\n3\n4\n5\n6", {"1", "2", "3", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Notice n = plain("t");
    n.body = c.body;
    std::vector<std::string> got;
    for (const auto& l : body_lines(n, 300)) got.push_back(l.toStdString());
    EXPECT_EQ(got, c.lines);
  }
  // A line wider than the column wraps into lines that each hold part of it.
  Notice n = plain("t");
  n.body = "head\n" + wide;
  const auto lines = body_lines(n, 300);
  // The head plus three pieces of the wide line reach the limit of four.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "head");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].isEmpty());
    EXPECT_FALSE(lines[i].contains(QLatin1Char('\n')));
  }

  // The card is as high as the lines it draws.
  FakeTimers timers;
  Toasts list(timers.timer());
  QWidget window;
  window.resize(900, 600);
  ToastLayer layer(
      &window, 7, [] { return true; }, list);
  Notice three = plain("three");
  three.body = "a\nb\nc";
  list.show(std::move(three));
  ASSERT_EQ(layer.cards().size(), 1u);
  // Three body lines of 16 px give a card of 94 px; the test above allows up to 110 px for four.
  EXPECT_EQ(layer.cards()[0]->sizeHint().height(), 12 + 20 + 2 + 3 * 16 + 12);
}

// A toast grows with its text up to its widest, then wraps: no title is cut, in any language,
// with or without an action beside it.
TEST(Toasts, ACardGrowsToItsTextThenWraps) {
  FakeTimers timers;
  Toasts list(timers.timer());
  QWidget window;
  window.resize(900, 600);
  ToastLayer layer(
      &window, 7, [] { return true; }, list);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    std::string title;
    bool action;
  };
  std::vector<Case> cases{{"Saved", false},
                          {std::string(3, 'x') + " a title of many words that needs more than one"
                                                 " line even at the widest a toast may grow to",
                           true}};
  // The same message in each language, since its length differs from one to the next.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    cases.push_back({std::string(i18n::t_in(locale, i18n::Key::settings_problems_toast)), true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto id = list.show(c.action ? with_action(c.title) : plain(c.title));
    auto cards = layer.cards();
    ASSERT_FALSE(cards.empty());
    Card* card = cards.back();
    EXPECT_GE(card->width(), CARD_WIDTH);
    EXPECT_LE(card->width(), CARD_MAX_WIDTH);
    for (const auto& fault : ui::fit::check::faults(layer)) ADD_FAILURE() << fault;
    const auto shown = ui::fit::drawn_by(*card).front();
    QString drawn;
    // Wrapped lines are joined again with a space, so a word lost or cut at a break would make the
    // text differ from the title.
    for (const auto& line : shown.lines) drawn += (drawn.isEmpty() ? "" : " ") + line;
    EXPECT_EQ(drawn.toStdString(), c.title) << "the whole title, on as many lines as it needs";
    if (shown.lines.size() > 1)
      EXPECT_EQ(card->width(), CARD_MAX_WIDTH) << "wraps only at the most";
    // Taken away before the next case, so that the last card is the one just shown; toasts with an
    // action would otherwise pile up.
    list.dismiss(id);
  }
}

}  // namespace
}  // namespace tarnwick::app::toast
