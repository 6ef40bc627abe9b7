// A pane's tab strip with more tabs than it has room for: the chosen tab shows its whole name,
// the others enough of theirs to be told apart, and the rest are cut off at the row's end and
// reached by choosing the one cut there, never squeezed to nothing.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTest>
#include <cstdlib>
#include <map>

#include "terminal/ui/paint.hpp"
#include "terminal/ui/tab_row.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

using widgets::TabSlot;
using widgets::TabStrip;

Machine server(const std::string& name) {
  Machine m;
  m.id = 7;
  m.name = name;
  m.short_name = name;
  m.user = "deploy";
  m.host = "10.0.0.7";
  m.port = 22;
  m.color = model::MachineColor::Blue;
  return m;
}

// What the tab draws of its name in the room it has.
QString drawn(const TabSlot& s, const std::string& name) {
  return ui::tab_row::fitted(ui::ui_font(13), QString::fromStdString(name), s.title.width(),
                             s.active, s.shared);
}

// What the tab's machine chip draws of the machine's label beside its dot.
QString chip_drawn(const TabSlot& s, const std::string& label) {
  if (s.chip.isEmpty()) return {};
  return QFontMetricsF(ui::ui_font(12))
      .elidedText(QString::fromStdString(label), Qt::ElideRight,
                  std::max(s.chip.width() - 23, 0.0));
}

// Whether the strip shows the whole tab: it lies between the row's start and the add button.
bool wholly_shown(const TabStrip& strip, const TabSlot& s) {
  return s.body.left() >= 0 && s.body.right() <= strip.add_button().left();
}

struct Case {
  const char* name;
  QSize body;
  int tabs;
  std::string stem;  // tab i is named stem + i
  bool on_server;
  int beside;  // how many tabs the row shows whole beside the chosen one, at least
};

TEST(WorkspaceTabFit, TheChosenNameIsWholeAndTheOthersCanBeToldApart) {
  const Case cases[] = {
      {"nine files in the editor window", {1000, 640}, 9, "deployment-settings-", true, 3},
      {"fourteen files maximised", {1600, 960}, 14, "deployment-settings-", true, 6},
      {"fourteen files without a machine", {1600, 960}, 14, "deployment-settings-", false, 6},
      {"names in Japanese",
       {1000, 640},
       9,
       "\u30c7\u30d7\u30ed\u30a4\u8a2d\u5b9a\u30d5\u30a1"
       "\u30a4\u30eb\u306e\u4e00\u89a7",
       true,
       2},
  };
  for (const Case& c : cases) {
    for (int chosen : {0, c.tabs / 2, c.tabs - 1}) {
      SCOPED_TRACE(std::string(c.name) + ", tab " + std::to_string(chosen) + " chosen");
      Screen s(c.body);
      std::vector<std::string> names;
      for (int i = 0; i < c.tabs; ++i) {
        auto t = std::make_shared<ShownTerminal>();
        names.push_back(c.stem + std::to_string(i + 1) + ".yaml");
        t->own_title = names.back();
        s.add(t, c.on_server ? std::optional(server("web-frontend-01")) : std::nullopt,
              TabKind::Editor);
      }
      s.view().select_tab(*s.view().model().focus, static_cast<std::uint64_t>(chosen));
      s.settle();
      auto* strip = s.pane(0).strip();
      const auto& laid = strip->tab_slots();
      ASSERT_EQ(laid.size(), names.size());
      int shown = 0;
      bool cut_off = false;
      std::map<QString, std::size_t> read;
      for (std::size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto& slot = laid[i];
        const QString text = drawn(slot, names[i]);
        if (slot.active) {
          EXPECT_TRUE(wholly_shown(*strip, slot)) << "the chosen tab is in view";
          EXPECT_EQ(text.toStdString(), names[i]) << "its name is whole";
          continue;
        }
        if (!wholly_shown(*strip, slot)) {
          cut_off = true;
          continue;
        }
        ++shown;
        // The part of the name shown tells the tabs apart: its start (the first ten characters,
        // or five where the others share them) and where it differs from the others.
        const QString whole = QString::fromStdString(names[i]);
        EXPECT_TRUE(text == whole || text.startsWith(whole.left(ui::tab_row::TELL_APART)) ||
                    text.startsWith(whole.left(ui::tab_row::TELL_APART / 2)))
            << text.toStdString();
        const auto [at, fresh] = read.emplace(text, i);
        EXPECT_TRUE(fresh) << "tabs " << at->second << " and " << i << " both read "
                           << text.toStdString();
      }
      if (const char* dir = std::getenv("TARNWICK_SHOT_DIR"); dir && chosen == c.tabs / 2)
        s.window->grab(QRect(0, 0, c.body.width(), 120))
            .save(QString("%1/tabs-%2.png").arg(dir).arg(QString(c.name).replace(' ', '-')));
      // The row is not emptied to make room: it holds several tabs beside the chosen one.
      EXPECT_GE(shown, c.beside);
      if (cut_off) {
        // Whatever is cut off is cut at an end of the row: the tabs shown lie in one run.
        int first = -1, last = -1;
        for (std::size_t i = 0; i < laid.size(); ++i) {
          if (!wholly_shown(*strip, laid[i])) continue;
          if (first < 0) first = static_cast<int>(i);
          last = static_cast<int>(i);
        }
        EXPECT_EQ(last - first + 1, shown + 1);
      }
    }
  }
}

// A tab cut off at the row's end is reached by choosing the one the row shows cut there: it then
// shows whole, and the next one comes into the cut.
TEST(WorkspaceTabFit, TabsPastTheEndAreReachedThroughTheCutOne) {
  Screen s({1000, 640});
  for (int i = 0; i < 12; ++i) {
    auto t = std::make_shared<ShownTerminal>();
    t->own_title = "service-log-" + std::to_string(i + 1) + ".txt";
    s.add(t, server("db-primary"), TabKind::Editor);
  }
  s.view().select_tab(*s.view().model().focus, 0);
  s.settle();
  auto* strip = s.pane(0).strip();
  for (int step = 0; step < 12; ++step) {
    const auto& laid = strip->tab_slots();
    // The first tab after the chosen one that the row does not show whole.
    auto chosen = std::find_if(laid.begin(), laid.end(), [](const TabSlot& t) { return t.active; });
    ASSERT_NE(chosen, laid.end());
    auto cut = std::find_if(chosen, laid.end(),
                            [&](const TabSlot& t) { return !wholly_shown(*strip, t); });
    if (cut == laid.end()) break;
    const auto index = static_cast<std::size_t>(cut - laid.begin());
    SCOPED_TRACE(index);
    // It shows enough of itself to be clicked.
    ASSERT_GE(strip->add_button().left() - cut->body.left(), 20);
    const QPointF at((cut->body.left() + strip->add_button().left()) / 2, cut->body.center().y());
    QTest::mouseClick(strip, Qt::LeftButton, {}, at.toPoint());
    s.settle();
    ASSERT_TRUE(strip->tab_slots()[index].active);
    EXPECT_TRUE(wholly_shown(*strip, strip->tab_slots()[index]));
  }
  EXPECT_TRUE(strip->tab_slots().back().active) << "the last tab was reached";
}

// An absurdly long name does not take the row: the chosen tab cuts it in its middle, keeping
// both ends, and the tabs beside it still show.
TEST(WorkspaceTabFit, AnAbsurdlyLongChosenNameIsCutInItsMiddle) {
  Screen s({1000, 640});
  const std::string long_name = "backup-" + std::string(200, 'x') + "-final.tar.gz";
  auto a = std::make_shared<ShownTerminal>();
  a->own_title = "notes.md";
  auto b = std::make_shared<ShownTerminal>();
  b->own_title = long_name;
  s.add(a, std::nullopt, TabKind::Editor);
  s.add(b, std::nullopt, TabKind::Editor);
  s.settle();
  auto* strip = s.pane(0).strip();
  const auto& laid = strip->tab_slots();
  ASSERT_EQ(laid.size(), 2u);
  ASSERT_TRUE(laid[1].active);
  EXPECT_LE(laid[1].title.width(), ui::tab_row::NAME_CAP + 0.5);
  const QString text = drawn(laid[1], long_name);
  EXPECT_TRUE(text.startsWith("backup-")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("-final.tar.gz")) << text.toStdString();
  EXPECT_EQ(drawn(laid[0], "notes.md").toStdString(), "notes.md");
  EXPECT_TRUE(wholly_shown(*strip, laid[0]));
}

// No two tabs of a row read the same: files whose names begin alike keep where they differ, and
// two "Shell 1" of two machines keep their machines' labels however narrow the pane.
TEST(WorkspaceTabFit, NoTwoTabsReadTheSame) {
  for (const int width : {1400, 1000, 760}) {
    SCOPED_TRACE(width);
    Screen s({width, 640});
    std::vector<std::pair<std::string, std::string>> tabs;  // title, machine label
    for (int i = 1; i <= 4; ++i) {
      auto t = std::make_shared<ShownTerminal>();
      const std::string name = "quarterly-financial-report-draft-v" + std::to_string(i) + ".txt";
      t->own_title = name;
      tabs.push_back({name, "web-frontend-01"});
      s.add(t, server("web-frontend-01"), TabKind::Editor);
    }
    for (const char* machine : {"db-primary", "db-replica"}) {
      auto t = std::make_shared<ShownTerminal>();
      t->own_title = "Shell 1";
      tabs.push_back({"Shell 1", machine});
      Machine m = server(machine);
      m.id = machine[3] == 'p' ? 8 : 9;
      s.add(t, m, TabKind::Terminal);
    }
    for (const std::uint64_t chosen : {0u, 2u, 5u}) {
      SCOPED_TRACE(chosen);
      s.view().select_tab(*s.view().model().focus, chosen);
      s.settle();
      auto* strip = s.pane(0).strip();
      const auto& laid = strip->tab_slots();
      ASSERT_EQ(laid.size(), tabs.size());
      std::map<QString, std::size_t> read;
      for (std::size_t i = 0; i < laid.size(); ++i) {
        if (!wholly_shown(*strip, laid[i])) continue;
        const QString shown =
            drawn(laid[i], tabs[i].first) + " | " + chip_drawn(laid[i], tabs[i].second);
        const auto [at, fresh] = read.emplace(shown, i);
        EXPECT_TRUE(fresh) << "tabs " << at->second << " and " << i << " both read "
                           << shown.toStdString();
      }
      EXPECT_GE(read.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace tarnwick::workspace::testing
