// The workspace tabs of the title bar: a name is cut to the room the bar really gives the tab,
// never to a width fixed beforehand, and the tab tells the whole name in its tooltip.

#include "terminal/app/title_bar.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::app::testing {
namespace {

using workspace::testing::FakeContent;

template <class T = QWidget>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(name);
}

// A workspace's name is cut where the bar really leaves it room, with "…", and the tab tells the
// whole name in its tooltip; a name that fits is shown whole with no tooltip.
TEST_F(ShellTest, WorkspaceTabsCutTheirNamesToTheirRoomAndTellThemInFull) {
  const std::string long_name = "This connection to the staging database";
  struct Case {
    const char* name;
    int window_width;
    std::size_t workspaces;
    std::string title;
    bool cut;
  };
  const Case cases[] = {
      {"one short name", 1200, 1, "web1", false},
      {"one long name in a wide window", 1600, 1, long_name, true},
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
      EXPECT_LE(tab->width(), 220);
      const auto drawn = ui::fit::check::drawn(*title).front().lines.front();
      EXPECT_EQ(title->elided(), c.cut) << drawn.toStdString();
      if (c.cut) {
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

}  // namespace
}  // namespace tarnwick::app::testing
