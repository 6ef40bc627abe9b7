// The workspace model: machine places, titles, latest records, minimum pane sizes, the
// one-tab and demonstration workspaces.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/model/pane_mins.hpp"
#include "terminal/model/workspace.hpp"

namespace tarnwick::model {
namespace {

// Leaves short_name empty and keeps the defaults for the rest: SSH, not local, slate.
Machine ssh_machine(std::optional<std::uint64_t> id, std::string host, std::string way = "",
                    std::string name = "srv") {
  Machine m;
  m.id = id;
  m.name = std::move(name);
  m.user = "root";
  m.host = std::move(host);
  m.port = 22;
  m.way = std::move(way);
  return m;
}

class Model : public ::testing::Test {
 protected:
  // The expected titles and names below are English catalogue texts, so the locale is set before
  // each test.
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

TEST_F(Model, SamePlace) {
  Machine base = ssh_machine(5, "h");
  struct Case {
    const char* name;
    Machine a, b;
    bool same;
  };
  // Name and colour are not part of a place: this copy must still match its base.
  auto renamed = base;
  renamed.name = "other";
  renamed.color = MachineColor::Pink;
  auto other_port = base;
  other_port.port = 2222;
  const Case cases[] = {
      {"two local computers", Machine::this_computer(), Machine::this_computer(), true},
      {"same id and route", base, renamed, true},
      {"other route", base, ssh_machine(5, "h", "jump"), false},
      {"other port", base, other_port, false},
      {"other id", base, ssh_machine(6, "h"), false},
      {"direct machines never match", ssh_machine(std::nullopt, "h"),
       ssh_machine(std::nullopt, "h"), false},
      {"local and remote", Machine::this_computer(), base, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Machine::same_place(c.a, c.b), c.same) << c.name;
}

// The indexes build on one another: each call either finds an entry made by an earlier one or
// appends the next.
TEST_F(Model, EnteringMachinesSharesPlacesAndTracksTheLatest) {
  Workspace w;
  EXPECT_EQ(w.machine_index(ssh_machine(5, "h", "", "old")), 0u);
  EXPECT_EQ(w.machine_index(ssh_machine(5, "h", "", "new")), 0u);
  EXPECT_EQ(w.machines[0].name, "new");  // the newest description wins
  // Same id but another route, so a second entry is made and becomes the latest for id 5.
  EXPECT_EQ(w.machine_index(ssh_machine(5, "h", "via-b")), 1u);
  EXPECT_EQ(w.latest_index(5), 1u);
  // Without an id nothing can match, so two equal records get entries 2 and 3.
  EXPECT_EQ(w.machine_index(ssh_machine(std::nullopt, "h")), 2u);
  EXPECT_EQ(w.machine_index(ssh_machine(std::nullopt, "h")), 3u);
  // The local computer has no id either, but it matches itself, so the second call returns 4
  // again.
  EXPECT_EQ(w.machine_index(Machine::this_computer()), 4u);
  EXPECT_EQ(w.machine_index(Machine::this_computer()), 4u);

  // A moved copy keeps the existing record and does not move `latest` off the newer entry.
  EXPECT_EQ(w.moved_machine_index(ssh_machine(5, "h", "", "moved")), 0u);
  EXPECT_EQ(w.machines[0].name, "new");
  EXPECT_EQ(w.latest_index(5), 1u);

  // Index 99 lies beyond the five entries. The lookup must still find entry 1, the later of the
  // two with id 5, and gives nothing for id 77, which no entry has.
  w.latest[5] = 99;  // stale
  EXPECT_EQ(w.latest_index(5), 1u);
  EXPECT_EQ(w.latest_index(77), std::nullopt);
}

TEST_F(Model, TitlesAreUniquePerMachine) {
  Workspace w;
  w.machines = {ssh_machine(1, "a", "", "srv-a"), ssh_machine(2, "b", "", "srv-b")};
  // Shell 1 and Shell 3 leave a gap, and the new title is expected to fill it with Shell 2 rather
  // than go on to Shell 4.
  w.tabs[layout::TabId{1}] = Tab{0, "Shell 1", {}, TabKind::Terminal};
  w.tabs[layout::TabId{2}] = Tab{0, "Shell 3", {}, TabKind::Terminal};
  w.tabs[layout::TabId{3}] = Tab{0, "Files", {}, TabKind::Files};
  w.tabs[layout::TabId{4}] = Tab{std::nullopt, "zsh", {}, TabKind::Terminal};
  struct Case {
    std::optional<std::size_t> machine;
    TabKind kind;
    std::string expected;
  };
  // Terminals are numbered from 1, whereas the first Files or Snippets tab has no number and the
  // next one gets 2.
  const Case fresh[] = {
      {0, TabKind::Terminal, "Shell 2"},
      {1, TabKind::Terminal, "Shell 1"},
      {0, TabKind::Files, "Files 2"},
      {1, TabKind::Files, "Files"},
      {std::nullopt, TabKind::Snippets, "Snippets"},
  };
  for (const auto& c : fresh) EXPECT_EQ(w.new_title(c.machine, c.kind), c.expected);
  // Tabs without a machine form a group of their own: "zsh" is taken there by tab 4 but still free
  // on machine 0.
  EXPECT_EQ(w.free_title(std::nullopt, "zsh"), "zsh 2");
  EXPECT_EQ(w.free_title(0, "zsh"), "zsh");  // another machine's title does not count
}

// Two entries for one address (two quick connections to it, each with its own id) read the same
// beside their tabs' titles: the titles are numbered apart.
TEST_F(Model, TitlesAreNumberedApartForMachinesThatReadAlike) {
  Workspace w;
  // Different ids keep these two as separate places, although they share name, label and address.
  Machine first = ssh_machine(TEMP_ID_BASE + 1, "127.0.0.1", "", "127.0.0.1");
  Machine second = ssh_machine(TEMP_ID_BASE + 2, "127.0.0.1", "", "127.0.0.1");
  Machine other = ssh_machine(3, "10.0.0.3", "", "web");
  first.short_name = second.short_name = "127.0.0.1";
  other.short_name = "127.0.0.1 web";
  w.machines = {first, second, other};
  w.tabs[layout::TabId{1}] = Tab{0, "Shell 1", {}, TabKind::Terminal};
  // Machine 1 has no tabs yet. Shell 1 is taken by machine 0, which reads the same, so the count
  // goes on at 2.
  EXPECT_EQ(w.new_title(1, TabKind::Terminal), "Shell 2");
  EXPECT_EQ(w.new_title(1, TabKind::Files), "Files");
  w.tabs[layout::TabId{2}] = Tab{0, "Files", {}, TabKind::Files};
  EXPECT_EQ(w.new_title(1, TabKind::Files), "Files 2");
  EXPECT_EQ(w.new_title(2, TabKind::Terminal), "Shell 1") << "another name and label";
  // The short label alone reads the same in the status bar and the snippet panel.
  w.machines[2].short_name = "127.0.0.1";
  // The name is still "web", so the equal short label is enough to make Shell 1 count as taken.
  EXPECT_EQ(w.new_title(2, TabKind::Terminal), "Shell 2");
}

TEST_F(Model, TabIdsAreNeverGivenOutTwice) {
  Workspace w;
  EXPECT_EQ(w.next_tab_id(), layout::TabId{1});
  // Ids 1, 4 and 2 are entered out of order with 3 left free. The next id is one past the highest,
  // 5, and not the gap.
  w.tabs[layout::TabId{1}] = Tab{};
  w.tabs[layout::TabId{4}] = Tab{};
  w.tabs[layout::TabId{2}] = Tab{};
  EXPECT_EQ(w.next_tab_id(), layout::TabId{5});
  // Closing the highest tab does not free its id for the next one.
  w.tabs.erase(layout::TabId{4});
  // Id 5 was handed out above but never entered as a tab. It still counts as used, so the result
  // is 6 even though the highest tab left is 2.
  EXPECT_EQ(w.next_tab_id(), layout::TabId{6});
}

TEST_F(Model, Addresses) {
  // The user "root" and port 22 are still set here, and a serial line must show neither.
  auto serial = ssh_machine(1, "/dev/ttyUSB0");
  serial.proto = Proto::Serial;
  EXPECT_EQ(serial.address(), "/dev/ttyUSB0");
  auto anonymous = ssh_machine(1, "h");
  anonymous.user.clear();
  EXPECT_EQ(anonymous.address(), "h:22");
  EXPECT_EQ(ssh_machine(1, "h").address(), "root@h:22");
  auto local = Machine::this_computer();
  EXPECT_EQ(local.name, "This computer");
  EXPECT_TRUE(local.local);
  EXPECT_EQ(local.color, MachineColor::Slate);
}

TEST_F(Model, PaneMinimumsFollowTerminals) {
  std::map<layout::TabId, Tab> tabs;
  tabs[layout::TabId{1}] = Tab{std::nullopt, "", {}, TabKind::Files};
  tabs[layout::TabId{2}] = Tab{std::nullopt, "", {}, TabKind::Terminal};
  PaneMins mins(tabs);
  using P = std::pair<float, float>;
  // A pane without tabs, one whose tab 9 is not in the map and one with only a Files tab all get
  // the default minimum.
  EXPECT_EQ(mins.pane(layout::Pane{}), P(240, 157));
  EXPECT_EQ(mins.pane(layout::Pane{{layout::TabId{9}}, {}, 0}), P(240, 157));
  EXPECT_EQ(mins.pane(layout::Pane{{layout::TabId{1}}, {}, 0}), P(240, 157));
  // The terminal is the second tab, with index 0 selected, and it still raises both width and
  // height.
  EXPECT_EQ(mins.pane(layout::Pane{{layout::TabId{1}, layout::TabId{2}}, {}, 0}), P(340, 201));
}

TEST_F(Model, SingleAndDemo) {
  // The machine passed in becomes entry 0, and the one tab refers to it.
  auto one = Workspace::single("w", ssh_machine(3, "h"), layout::TabId{1}, TabKind::Files, "Files");
  EXPECT_EQ(one.pages.size(), 1u);
  EXPECT_EQ(one.pages[0].name, "Layout 1");
  EXPECT_EQ(one.tabs.at(layout::TabId{1}).machine, 0u);
  EXPECT_EQ(one.focus, layout::PaneId{0});

  // Bounds with room for the sample layout. The fallback would put five tabs in a single pane, so
  // the three panes checked below, with three tabs in pane 0, show that the split layout was
  // built.
  auto demo = Workspace::demo(layout::Rect{0, 0, 1600, 900});
  EXPECT_EQ(demo.machines.size(), 2u);
  EXPECT_EQ(demo.tabs.size(), 6u);
  ASSERT_EQ(demo.pages.size(), 2u);
  EXPECT_EQ(demo.pages[0].page.panes().size(), 3u);
  EXPECT_EQ(demo.pages[0].page.pane(layout::PaneId{0})->tabs.size(), 3u);
  EXPECT_EQ(demo.pages[1].page.pane_of(layout::TabId{6}).has_value(), true);
  EXPECT_FALSE(demo.pages[0].page.check());
  for (const auto& [id, tab] : demo.tabs) {
    bool terminal = tab.kind == TabKind::Terminal;
    // The content held by the variant has to agree with the tab's kind, as the two are set
    // separately for each sample tab.
    EXPECT_EQ(std::holds_alternative<Demo::Terminal>(tab.demo.v), terminal) << id.value;
    if (auto* t = std::get_if<Demo::Terminal>(&tab.demo.v)) {
      EXPECT_FALSE(t->lines.empty());
    }
  }
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  for (const auto& m : demo.machines) EXPECT_EQ(m.host.rfind("192.0.2.", 0), 0u);
}

}  // namespace
}  // namespace tarnwick::model
