// The workspace tabs of the title bar: a name is cut to the room the bar really gives the tab,
// never to a width fixed beforehand, and the tab tells the whole name in its tooltip.

#include <QTest>
#include <cstdlib>
#include <map>
#include <set>

#include "i18n/i18n.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/tab_row.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::app::testing {
namespace {

using workspace::testing::FakeContent;

template <class T = QWidget>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(name);
}

// A workspace's name is cut where the bar really leaves it room, with "…", and the tab tells the
// whole name in its tooltip; a name that fits is shown whole with no tooltip. The active tab
// keeps its whole name however long (up to the row's cap); the others take at most 220 px.
TEST_F(ShellTest, WorkspaceTabsCutTheirNamesToTheirRoomAndTellThemInFull) {
  const std::string long_name = "This connection to the staging database";
  struct Case {
    const char* name;
    int window_width;
    std::size_t workspaces;
    std::string title;
    bool cut;  // whether the tabs that are not active show their names cut
  };
  const Case cases[] = {
      {"one short name", 1200, 1, "web1", false},
      {"one long name in a wide window", 1600, 1, long_name, false},
      {"two long names in a wide window", 1600, 2, long_name, true},
      {"nine long names at 1000 px", 1000, 9, long_name, true},
      {"nine long names at the smallest width", 900, 9, long_name, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = open(workspace_with(std::make_shared<FakeContent>()));
    for (std::size_t i = 1; i < c.workspaces; ++i)
      shell->attach_workspace(w->id(), workspace_with(std::make_shared<FakeContent>()));
    for (auto& open : shell->find(w->id())->workspaces) open.view->set_title(c.title);
    w->resize(c.window_width, 700);
    w->refresh();
    settle();
    auto* bar = w->title_bar();
    for (std::size_t i = 0; i < c.workspaces; ++i) {
      SCOPED_TRACE(i);
      auto* tab = child(bar, ("ws-" + std::to_string(i)).c_str());
      ASSERT_TRUE(tab);
      auto* title = tab->findChild<ui::controls::Text*>("ws-title");
      ASSERT_TRUE(title);
      EXPECT_EQ(title->text(), c.title);
      // A tab the bar has no room for is cut off at the row's end (the next test holds how far
      // the row then goes); what shows is held to the rule here.
      if (!tab->isVisible()) continue;
      const bool active = shell->find(w->id())->active == i;
      if (!active) {
        EXPECT_LE(tab->width(), 220);
      }
      const bool cut = c.cut && !active;
      const auto drawn = ui::fit::check::drawn(*title).front().lines.front();
      EXPECT_EQ(title->elided(), cut) << drawn.toStdString();
      if (cut) {
        EXPECT_TRUE(drawn.isEmpty() || drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
        // Cut to the room the label has, not to a width fixed beforehand.
        const QFontMetricsF fm(ui::fit::check::drawn(*title).front().font);
        EXPECT_GT(fm.horizontalAdvance(drawn), title->width() - fm.horizontalAdvance("W\u2026"))
            << drawn.toStdString() << " in " << title->width() << " px";
        EXPECT_EQ(tab->toolTip().toStdString(), c.title);
        // A cut name has the whole tab: no room stays kept for the hidden close button.
        if (auto* close = tab->findChild<QWidget*>(("ws-close-" + std::to_string(i)).c_str());
            close && close->isHidden())
          EXPECT_GE(title->geometry().right() + 1,
                    tab->width() - tab->layout()->contentsMargins().right())
              << "the name ends " << tab->width() - title->geometry().right() - 1
              << " px before the tab's edge";
      } else {
        EXPECT_EQ(drawn.toStdString(), c.title);
        EXPECT_TRUE(tab->toolTip().isEmpty());
      }
      for (const auto& fault : ui::fit::check::faults(*tab)) ADD_FAILURE() << fault;
    }
    rec->allow_close = true;
    shell->remove_window(w->id());
    settle();
  }
}

// Ten workspaces: the active tab's name shows whole, the others' at least their first ten
// characters; the tabs that do not fit are cut off at the row's end, where the first of them
// shows a part of itself, and clicking it brings it whole into the bar.
TEST_F(ShellTest, WorkspaceTabsKeepTheirNamesAndReachThoseCutOff) {
  struct Case {
    const char* name;
    int window_width;
    const char* stem;
    i18n::Locale language;
    int beside;  // how many tabs the bar shows with their names beside the active one, at least
  };
  const Case cases[] = {
      {"English at 1000 px", 1000, "Production cluster ", i18n::Locale::english(), 2},
      {"English at 1600 px", 1600, "Production cluster ", i18n::Locale::english(), 5},
      {"Chinese at 1000 px", 1000, "\u751f\u4ea7\u73af\u5883\u96c6\u7fa4\u4e0e\u6570\u636e\u5e93",
       i18n::Locale::source(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    i18n::set_locale(c.language);
    auto* w = open(workspace_with(std::make_shared<FakeContent>()));
    for (std::size_t i = 1; i < 10; ++i)
      shell->attach_workspace(w->id(), workspace_with(std::make_shared<FakeContent>()));
    std::size_t n = 0;
    for (auto& open : shell->find(w->id())->workspaces)
      open.view->set_title(c.stem + std::to_string(++n));
    w->resize(c.window_width, 700);
    for (std::size_t chosen : {std::size_t{0}, std::size_t{9}}) {
      SCOPED_TRACE(chosen);
      shell->find(w->id())->active = chosen;
      w->refresh();
      settle();
      auto* bar = w->title_bar();
      auto tab_at = [&](std::size_t i) { return child(bar, ("ws-" + std::to_string(i)).c_str()); };
      auto* row = child(bar, "titlebar-tabs");
      ASSERT_TRUE(row);
      int shown = 0;
      std::optional<std::size_t> partial;
      std::set<QString> read;
      for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto* tab = tab_at(i);
        ASSERT_TRUE(tab);
        auto* title = tab->findChild<ui::controls::Text*>("ws-title");
        ASSERT_TRUE(title);
        const QString whole = QString::fromStdString(title->text());
        if (i == chosen) {
          ASSERT_TRUE(tab->isVisible()) << "the active tab is in the bar";
          EXPECT_FALSE(title->elided()) << "its name is whole";
          continue;
        }
        if (!tab->isVisible()) continue;
        const auto drawn = ui::fit::check::drawn(*title).front().lines.front();
        // Enough to be told apart: its first characters (half of them where the others share
        // them), and a text no other tab shows.
        if (drawn.startsWith(whole.left(ui::tab_row::TELL_APART / 2)) &&
            read.emplace(drawn).second) {
          ++shown;
        } else {
          // Only a tab cut at an end of the row shows less.
          EXPECT_FALSE(partial) << drawn.toStdString();
          EXPECT_TRUE(tab->geometry().right() + 1 >= row->width() || tab->x() == 0)
              << drawn.toStdString();
          partial = i;
        }
        for (const auto& fault : ui::fit::check::faults(*tab)) ADD_FAILURE() << fault;
      }
      EXPECT_GE(shown, c.beside) << "tabs beside the active one keep their names";
      if (chosen == 0 && c.window_width == 1000) {
        // Every tab is reached by clicking the last one the bar shows: it shows whole then,
        // and the bar moves on to show some of the next.
        std::size_t last = 0;
        for (int step = 0; step < 10 && shell->find(w->id())->active != 9u; ++step) {
          SCOPED_TRACE(step);
          std::size_t end = 0;
          for (std::size_t i = 0; i < 10; ++i)
            if (tab_at(i)->isVisible()) end = i;
          ASSERT_TRUE(step == 0 || end > last) << "the bar moved on";
          last = end;
          auto* tab = tab_at(end);
          QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(tab->width() / 2, tab->height() / 2));
          w->refresh();
          settle();
          ASSERT_EQ(shell->find(w->id())->active, end);
          EXPECT_FALSE(tab_at(end)->findChild<ui::controls::Text*>("ws-title")->elided());
        }
        EXPECT_EQ(shell->find(w->id())->active, 9u) << "the last tab was reached";
      }
    }
    if (const char* dir = std::getenv("TARNWICK_SHOT_DIR"))
      w->grab().save(QString("%1/titlebar-%2-%3.png")
                         .arg(dir, QString::fromUtf8(c.language.tag()))
                         .arg(c.window_width));
    i18n::set_locale(i18n::Locale::english());
    rec->allow_close = true;
    shell->remove_window(w->id());
    settle();
  }
}

// Names that begin alike are cut where they differ, so no two tabs read the same; each tells
// its whole name in its tooltip.
TEST_F(ShellTest, WorkspaceTabsWhoseNamesBeginAlikeReadDifferently) {
  auto* w = open(workspace_with(std::make_shared<FakeContent>()));
  for (std::size_t i = 1; i < 5; ++i)
    shell->attach_workspace(w->id(), workspace_with(std::make_shared<FakeContent>()));
  std::size_t n = 0;
  for (auto& open : shell->find(w->id())->workspaces)
    open.view->set_title("quarterly-financial-report-draft-v" + std::to_string(++n));
  w->resize(1300, 700);
  for (std::size_t chosen : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(chosen);
    shell->find(w->id())->active = chosen;
    w->refresh();
    settle();
    std::map<QString, std::size_t> read;
    for (std::size_t i = 0; i < 5; ++i) {
      auto* tab = child(w->title_bar(), ("ws-" + std::to_string(i)).c_str());
      ASSERT_TRUE(tab);
      if (!tab->isVisible()) continue;
      auto* title = tab->findChild<ui::controls::Text*>("ws-title");
      const auto drawn = ui::fit::check::drawn(*title).front().lines.front();
      // A tab cut at the row's end shows what the row has room for.
      if (tab->geometry().right() + 1 >= tab->parentWidget()->width()) continue;
      const auto [at, fresh] = read.emplace(drawn, i);
      EXPECT_TRUE(fresh) << "tabs " << at->second << " and " << i << " both read "
                         << drawn.toStdString();
      if (title->elided()) {
        EXPECT_EQ(tab->toolTip().toStdString(), title->text());
      }
    }
    EXPECT_GE(read.size(), 2u);
  }
  rec->allow_close = true;
  shell->remove_window(w->id());
  settle();
}

}  // namespace
}  // namespace tarnwick::app::testing
