// Snapshot and restore of a workspace, and the start-up commands of its tabs.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

using config::SavedContent;
using config::SavedMachine;
using config::SavedNode;
using config::SavedTab;
using config::TabStartup;

// Checks both ways between a live workspace and its saved record, then the start-up commands of
// tabs. A record lists its machines once, and tabs point into that list by index. Restoring takes
// the record with one MachineNow per listed machine, in the same order, and builds placeholder
// tabs from plans. A later frame() opens some of them for real, while terminals wait until their
// placeholder fires Restore, which becomes an event for the shell. A snapshot goes the other way
// and asks the mapper how to record a machine.
SavedMachine local_record() { return SavedMachine{SavedMachine::Local{}}; }
SavedMachine saved_record(std::uint64_t id, std::string name) {
  return SavedMachine{SavedMachine::Saved{id, std::move(name)}};
}

// The shell's mapping: this computer, saved ids below 2^48, nothing for others.
std::optional<SavedMachine> mapper(const Machine& m) {
  if (m.local) return local_record();
  // A machine without an id, such as a typed address, ends up with no record just like one with a
  // temporary id.
  if (m.id && *m.id < model::TEMP_ID_BASE) return saved_record(*m.id, m.name);
  return std::nullopt;
}

// The machine argument is an index into the record's machines, not a connection id; nullopt means
// the tab names no machine.
SavedTab terminal(std::optional<std::uint64_t> machine, std::string title,
                  std::optional<std::string> profile = std::nullopt) {
  return SavedTab{std::move(title), machine,
                  SavedContent{SavedContent::Terminal{std::move(profile), {}, {}}}};
}

MachineNow now_local() { return MachineNow{Machine::this_computer(), "", std::nullopt}; }
// The second field is the machine's start-up command, which shows up again as the summary of a
// placeholder without a profile.
MachineNow now_saved(std::uint64_t id) {
  return MachineNow{saved(id, "h"), "uptime", std::nullopt};
}

TEST(Snapshot, RecordsWhatCanBeDescribed) {
  Bench b;
  auto local = std::make_shared<FakeTerminal>();
  local->local = true;
  local->profile = "zsh";
  local->detail = "zsh";
  local->dir = "/home/u/src";
  auto remote = std::make_shared<FakeTerminal>();
  remote->dir = "/srv";
  auto second = std::make_shared<FakeTerminal>();
  auto editor = std::make_shared<FakeEditor>();
  auto quick = std::make_shared<FakeTerminal>();
  b.add(local, Machine::this_computer());
  b.add(remote, saved(1, "a"));
  b.add(second, saved(1, "a"));
  b.add(quick, saved(model::TEMP_ID_BASE + 3, "q"));  // its address is gone: the mapper says none
  // Added last, so this is the active tab when the snapshot is taken.
  b.add(editor, saved(1, "a"), TabKind::Editor);
  auto rec = b.view->snapshot(mapper);

  ASSERT_EQ(rec.pages.size(), 1u);
  const auto& pane = std::get<SavedNode::Pane>(rec.pages[0].root.kind);
  // Five tabs were added and three are recorded: the quick connection has no record from the
  // mapper, and editors are left out.
  ASSERT_EQ(pane.tabs.size(), 3u);
  EXPECT_EQ(pane.active, 0u);  // the active editor is not recorded
  // Machines are listed in order of first use, and the two tabs on connection 1 share one entry.
  // The name written is the machine's own, not the "a" passed to saved().
  EXPECT_EQ(rec.machines, (std::vector<SavedMachine>{local_record(), saved_record(1, "srv-1")}));
  auto& t0 = std::get<SavedContent::Terminal>(pane.tabs[0].content.kind);
  EXPECT_EQ(t0.profile, "zsh");
  EXPECT_EQ(t0.dir, "/home/u/src");
  auto& t1 = std::get<SavedContent::Terminal>(pane.tabs[1].content.kind);
  EXPECT_FALSE(t1.dir);  // folders only for this computer
  EXPECT_EQ(pane.tabs[1].machine, pane.tabs[2].machine);
}

TEST(Restore, RebuildsPagesTabsAndFocus) {
  config::SavedWorkspace rec;
  rec.name = "work";
  rec.machines = {local_record(), saved_record(1, "srv-1")};
  SavedNode::Split split;
  split.axis = config::SavedAxis::Row;
  split.weights = {0.5f, 0.5f};  // three children, two weights: equal shares
  // Six tabs are recorded across the two pages, and two of them contradict their kind: the
  // terminal "bad" has no machine, and the first Snippets tab has one.
  split.children = {
      SavedNode{SavedNode::Pane{{terminal(0, "Shell 1", "zsh")}, 0}},
      SavedNode{SavedNode::Pane{{terminal(1, "Shell 1"), terminal(std::nullopt, "bad")}, 0}},
      SavedNode{SavedNode::Pane{
          {SavedTab{"Snippets", 1, SavedContent{SavedContent::Snippets{}}},
           SavedTab{"Snippets", std::nullopt, SavedContent{SavedContent::Snippets{}}}},
          0}}};
  rec.pages = {
      config::SavedPage{"  ", SavedNode{split}},
      config::SavedPage{"second", SavedNode{SavedNode::Pane{{terminal(1, "Shell 2")}, 0}}}};
  // Past the end of two pages, so the last page, index 1, is shown.
  rec.active_page = 5;
  rec.active_pane = 0;
  Bench b;
  b.env.profiles = {{"zsh", "Zsh", "", "/bin/zsh", "echo hi"}};
  // The MachineNow list is matched to rec.machines by position, so both must keep the same order.
  b.reset(WorkspaceView::restored(rec, {now_local(), now_saved(1)}, b.env, b.factory));
  const auto& m = b.view->model();
  // A page name of blanks counts as no name and gets a default one.
  EXPECT_EQ(m.pages[0].name, "Layout 1");
  EXPECT_EQ(m.active, 1u);
  // Dropped: a terminal without machine and a Snippets tab with one. Ids run 1, 2, 3, ...
  EXPECT_EQ(m.tabs.size(), 4u);
  // Dropped tabs use up no id: the two shells get 1 and 2, the kept Snippets tab 3 and the second
  // page's shell 4.
  for (std::uint64_t id = 1; id <= 4; ++id) EXPECT_TRUE(m.tabs.contains(TabId{id})) << id;
  auto laid = m.pages[0].page.layout(layout::Rect{0, 0, 902, 600});
  ASSERT_EQ(laid.panes.size(), 3u);
  // The first and third pane are compared because the third has no weight of its own in the
  // record.
  EXPECT_NEAR(laid.panes[0].second.width, laid.panes[2].second.width, 1.0f);
  ASSERT_EQ(b.factory.placeholders.size(), 4u);
  // The recorded profile id "zsh" is looked up in the environment's profiles, which supply the
  // label, the path and the command. The next placeholder has no profile and takes its machine's
  // command, "uptime".
  EXPECT_EQ(b.factory.placeholders[0]->plan.label, "Zsh");
  EXPECT_EQ(b.factory.placeholders[0]->plan.address, "/bin/zsh");
  EXPECT_EQ(b.factory.placeholders[0]->plan.summary, "echo hi");
  EXPECT_EQ(b.factory.placeholders[1]->plan.summary, "uptime");
  // Snippets tabs open for real at the first frame.
  ASSERT_EQ(b.view->pending().size(), 1u);
  b.view->frame();
  EXPECT_EQ(b.factory.snippet_tabs.size(), 1u);
  // The real content takes the placeholder's place under the same tab id, so whatever refers to
  // tab 3 stays valid.
  EXPECT_TRUE(b.view->content_of<FakeSnippets>(TabId{3}));
}

TEST(Restore, DeletedConnectionsAndTypedAddressesSurviveASnapshot) {
  config::SavedWorkspace rec;
  rec.machines = {saved_record(9, "old box"), SavedMachine{SavedMachine::Direct{"me@10.0.0.5"}}};
  rec.pages = {
      config::SavedPage{"p", SavedNode{SavedNode::Pane{{terminal(0, "a"), terminal(1, "b")}, 1}}}};
  // Stands in for a connection that no longer exists: only its name is left, and the third
  // MachineNow field carries that name as missing.
  Machine substitute;
  substitute.name = "old box";
  Machine typed = saved(0, "10.0.0.5", model::Proto::Ssh, "me");
  // Without an id the mapper cannot describe this machine, which is what the snapshot below
  // depends on.
  typed.id.reset();
  Bench b;
  b.reset(WorkspaceView::restored(
      rec, {MachineNow{substitute, "", "old box"}, MachineNow{typed, "", std::nullopt}}, b.env,
      b.factory));
  EXPECT_EQ(b.factory.placeholders[0]->plan.missing, "old box");
  EXPECT_EQ(b.factory.placeholders[0]->plan.address, "old box");
  auto again = b.view->snapshot(mapper);  // the mapper knows neither machine
  // Since the mapper answers nothing for both, these entries can only come from what the restore
  // kept. Losing them would erase a deleted connection or a typed address the next time the
  // workspace is saved.
  EXPECT_EQ(again.machines, rec.machines);
  EXPECT_EQ(again.pages, rec.pages);
}

TEST(Restore, PlaceholdersAskForTheirRealContent) {
  config::SavedWorkspace rec;
  rec.machines = {SavedMachine{SavedMachine::Direct{"me@10.0.0.5"}}, local_record()};
  rec.pages = {config::SavedPage{
      "p", SavedNode{SavedNode::Pane{
               {terminal(0, "typed"), terminal(1, "mine", "fish"),
                SavedTab{"Ext", std::nullopt, SavedContent{SavedContent::Extension{"notes"}}}},
               0}}}};
  Machine typed = saved(0, "10.0.0.5", model::Proto::Ssh, "me");
  typed.id.reset();
  Bench b;
  b.reset(WorkspaceView::restored(rec, {MachineNow{typed, "", std::nullopt}, now_local()}, b.env,
                                  b.factory));
  b.view->frame();  // the extension tab opens for real at once
  ASSERT_EQ(b.of<WorkspaceEvent::OpenExtension>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::OpenExtension>()[0].id, "notes");
  // The event names the placeholder's tab as the place, so the extension opens in that tab and not
  // in a new one.
  EXPECT_EQ(std::get<Place::InPlaceOf>(b.of<WorkspaceEvent::OpenExtension>()[0].place.v).tab,
            TabId{3});

  b.factory.placeholders[0]->fire(ContentEvent::Restore{});
  b.factory.placeholders[1]->fire(ContentEvent::Restore{});
  b.view->frame();
  // The kind of the recorded machine picks the event: a typed address goes back as the full text
  // with its user, and this computer goes back with the recorded profile.
  ASSERT_EQ(b.of<WorkspaceEvent::QuickConnect>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::QuickConnect>()[0].address, "me@10.0.0.5");
  ASSERT_EQ(b.of<WorkspaceEvent::OpenLocal>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::OpenLocal>()[0].profile, "fish");
}

TEST(Restore, CorruptRecordsAreRepaired) {
  // Nested far deeper than any page can be, with weights that are no numbers.
  SavedNode node{SavedNode::Pane{{terminal(0, "deep")}, 0}};
  // Each round wraps the tree so far in a split and adds one pane beside it, so 2000 rounds give
  // 2001 tabs. The axis alternates, so no split sits directly inside another of the same
  // direction.
  for (int i = 0; i < 2000; ++i) {
    SavedNode::Split s;
    s.axis = i % 2 ? config::SavedAxis::Row : config::SavedAxis::Column;
    // Infinity and NaN cannot be turned into shares, as their sum is NaN too.
    s.weights = {std::numeric_limits<float>::infinity(), std::nanf("")};
    s.children = {std::move(node),
                  SavedNode{SavedNode::Pane{{terminal(0, "t" + std::to_string(i))}, 0}}};
    node = SavedNode{std::move(s)};
  }
  config::SavedWorkspace rec;
  rec.machines = {local_record()};
  rec.pages = {config::SavedPage{"p", std::move(node)}};
  Bench b;
  b.reset(WorkspaceView::restored(rec, {now_local()}, b.env, b.factory));
  // Every tab survives although the nesting does not fit a page; check() then has nothing to
  // report about the visible page.
  EXPECT_EQ(b.view->model().tabs.size(), 2001u);
  EXPECT_FALSE(b.view->model().visible().check());
  EXPECT_TRUE(b.view->model().focus);

  // A record with no pages still gives one page, so there is always something to show.
  Bench empty;
  empty.reset(WorkspaceView::restored(config::SavedWorkspace{}, {}, empty.env, empty.factory));
  EXPECT_EQ(empty.view->page_names(), std::vector<std::string>{"Layout 1"});
}

// Names the program gave follow the language of the run that restores them, whichever language
// wrote the record; names the user gave stay as they were written.
TEST(Restore, DefaultNamesFollowThisRunsLanguage) {
  // One set of default names per language. The fields moved and files_box join a default name to a
  // second part with a dot; in files_box that part, "box", is the same in each language.
  struct Names {
    std::string workspace, moved, page, numbered, files, files_2, snippets, files_box;
  };
  const Names zh{"\u672c\u673a",   "\u6587\u4ef6 \u00b7 \u672c\u673a",
                 "\u5e03\u5c40 1", "\u5e03\u5c40 3",
                 "\u6587\u4ef6",   "\u6587\u4ef6 2",
                 "\u7247\u6bb5",   "\u6587\u4ef6 2 \u00b7 box"};
  const Names en{
      "This computer", "Files \u00b7 This computer", "Layout 1", "Layout 3", "Files", "Files 2",
      "Snippets",      "Files 2 \u00b7 box"};
  const Names ja{"\u3053\u306e\u30b3\u30f3\u30d4\u30e5\u30fc\u30bf\u30fc",
                 "\u30d5\u30a1\u30a4\u30eb \u00b7 "
                 "\u3053\u306e\u30b3\u30f3\u30d4\u30e5\u30fc\u30bf\u30fc",
                 "\u30ec\u30a4\u30a2\u30a6\u30c8 1",
                 "\u30ec\u30a4\u30a2\u30a6\u30c8 3",
                 "\u30d5\u30a1\u30a4\u30eb",
                 "\u30d5\u30a1\u30a4\u30eb 2",
                 "\u30b9\u30cb\u30da\u30c3\u30c8",
                 "\u30d5\u30a1\u30a4\u30eb 2 \u00b7 box"};
  struct Case {
    const char* name;
    // References into the sets above, which must therefore outlive the cases.
    const Names& written;
    i18n::Locale now;
    const Names& expected;
  };
  const Case cases[] = {
      {"Chinese record, English run", zh, i18n::Locale::english(), en},
      {"English record, Japanese run", en, i18n::Locale::ja, ja},
      {"Japanese record, Japanese run", ja, i18n::Locale::ja, ja},
  };
  auto files = [](std::string title) {
    return SavedTab{std::move(title), 0, SavedContent{SavedContent::Files{std::nullopt}}};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares this test's own Japanese spelling with the translation table, before the locale is
    // changed, so stopping here leaves the locale alone.
    ASSERT_EQ(std::string(i18n::t_in(i18n::Locale::ja, i18n::Key::local_machine)), ja.workspace);
    config::SavedWorkspace rec;
    rec.name = c.written.workspace;
    rec.machines = {local_record()};
    rec.pages = {config::SavedPage{
                     c.written.page,
                     SavedNode{SavedNode::Pane{
                         {files(c.written.files), files(c.written.files_2), terminal(0, "my notes"),
                          files(c.written.files_box), terminal(0, "notes \u00b7 box")},
                         0}}},
                 config::SavedPage{
                     c.written.numbered,
                     SavedNode{SavedNode::Pane{{SavedTab{c.written.snippets, std::nullopt,
                                                         SavedContent{SavedContent::Snippets{}}}},
                                               0}}},
                 config::SavedPage{"\u90e8\u7f72 1",
                                   SavedNode{SavedNode::Pane{{terminal(0, "Files 12b")}, 0}}}};
    // Two benches restore the same record, differing only in the workspace name, because a
    // workspace has a single title to check.
    Bench b, m;
    i18n::set_locale(c.now);
    b.reset(WorkspaceView::restored(rec, {now_local()}, b.env, b.factory));
    auto moved = rec;
    moved.name = c.written.moved;
    m.reset(WorkspaceView::restored(moved, {now_local()}, m.env, m.factory));
    // The locale is shared by the whole process, so it goes back before the checks. The names read
    // below are still in the other language, which shows they were settled during the restore.
    i18n::set_locale(i18n::Locale::english());

    const auto& w = b.view->model();
    EXPECT_EQ(w.title, c.expected.workspace);
    EXPECT_EQ(m.view->model().title, c.expected.moved);
    // A default name keeps its recorded number: "Layout 3" stays 3 although it is the second page.
    EXPECT_EQ(b.view->page_names(),
              (std::vector<std::string>{c.expected.page, c.expected.numbered, "\u90e8\u7f72 1"}));
    std::vector<std::string> titles;
    for (const auto& [id, tab] : w.tabs) titles.push_back(tab.title);
    EXPECT_EQ(titles, (std::vector<std::string>{c.expected.files, c.expected.files_2, "my notes",
                                                c.expected.files_box, "notes \u00b7 box",
                                                c.expected.snippets, "Files 12b"}));
  }
}

TEST(Startup, InfoAndChanges) {
  Bench b;
  auto telnet = std::make_shared<FakeTerminal>();
  // A Telnet tab has no start-up information at all.
  TabId tt = b.add(telnet, saved(2, "t", model::Proto::Telnet));
  EXPECT_FALSE(b.view->startup_info(tt));

  auto with_profile = std::make_shared<FakeTerminal>();
  with_profile->profile = "zsh";
  with_profile->dir = "/tmp";
  TabId tp = b.add(with_profile, Machine::this_computer());
  auto info = b.view->startup_info(tp);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->profile, "zsh");
  // The folder is left out here although the terminal reports one; the profile is given instead.
  EXPECT_FALSE(info->cwd);

  auto plain = std::make_shared<FakeTerminal>();
  plain->dir = "/srv";
  TabId tn = b.add(plain, saved(1, "a"));
  EXPECT_EQ(b.view->startup_info(tn)->cwd, "/srv");
  EXPECT_EQ(b.view->startup_info(tn)->connection, 1u);
  b.view->set_tab_startup(tn, TabStartup{TabStartup::Kind::Off, ""}, "ignored");
  // A live terminal is handed the choice itself, while a placeholder turns choice and default
  // command into a summary, as the cases below show.
  EXPECT_EQ(plain->choice.kind, TabStartup::Kind::Off);
  b.view->skip_startup(tn, true);
  EXPECT_TRUE(plain->skip);

  RestoredPlan files;
  files.kind = TabKind::Files;
  TabId tf = b.add(std::make_shared<FakeRestored>(files), saved(1, "a"), TabKind::Files);
  EXPECT_FALSE(b.view->startup_info(tf));

  // A terminal placeholder has no running shell to ask, so its profile is read from the plan's
  // detail. The Files placeholder above has no start-up information.
  RestoredPlan term;
  term.machine = local_record();
  term.detail = "fish";
  term.summary = "make";
  auto placeholder = std::make_shared<FakeRestored>(term);
  TabId tr = b.add(placeholder, Machine::this_computer());
  EXPECT_EQ(b.view->startup_info(tr)->profile, "fish");
  struct Case {
    TabStartup choice;
    std::string default_command;
    std::optional<std::string> summary;
  };
  // An own command of blanks gives no summary and does not fall back to the default "x". Of
  // several lines, the first that is not blank is shown trimmed, with an ellipsis for the rest.
  // Off hides even a set default, and Default shows the default command if there is one.
  const Case cases[] = {
      {TabStartup{TabStartup::Kind::Own, "   "}, "x", std::nullopt},
      {TabStartup{TabStartup::Kind::Own, "\n  cd /srv  \nmake\n"}, "", "cd /srv \u2026"},
      {TabStartup{TabStartup::Kind::Off, ""}, "make", std::nullopt},
      {TabStartup{TabStartup::Kind::Default, ""}, "", std::nullopt},
      {TabStartup{TabStartup::Kind::Default, ""}, "htop", "htop"},
  };
  // All cases run on one placeholder, so each also has to replace or clear the summary left by the
  // one before.
  for (const auto& c : cases) {
    b.view->set_tab_startup(tr, c.choice, c.default_command);
    EXPECT_EQ(placeholder->plan.summary, c.summary) << c.default_command;
  }
  // Skipping does not reach a placeholder, in contrast to the live terminal above.
  b.view->skip_startup(tr, true);
  EXPECT_FALSE(placeholder->skip);
}

}  // namespace
}  // namespace tarnwick::workspace::testing
