// The workspace core with fake contents: adding, selecting and closing tabs, and what becomes
// of each event a tab reports.

#include <gtest/gtest.h>

#include <map>

#include "layout/geometry.hpp"
#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

using content::ReplySlot;

TEST(WorkspaceCore, ContentEventsBecomeWorkspaceEvents) {
  Bench b;
  auto local = std::make_shared<FakeTerminal>();
  auto remote = std::make_shared<FakeTerminal>();
  auto direct = std::make_shared<FakeTerminal>();
  auto loose = std::make_shared<FakeContent>();
  TabId tl = b.add(local, Machine::this_computer());
  TabId tr = b.add(remote, saved(3, "db"));
  Machine typed = saved(0, "typed");
  typed.id.reset();
  TabId td = b.add(direct, typed);
  b.add(loose, std::nullopt, TabKind::Web);
  (void)tl;

  // Questions need the tab's machine; without one the slot goes and the login sees "cancelled".
  auto [r1, a1] = base::oneshot<base::SecretBytes>();
  loose->fire(
      content::need_secret(ssh::SecretRequest{{}, std::nullopt, std::move(r1), false}, {}, 4));
  EXPECT_TRUE(b.of<WorkspaceEvent::AskSecret>().empty());
  EXPECT_TRUE(a1.ready());
  EXPECT_EQ(a1.wait(), std::nullopt);

  auto [r2, a2] = base::oneshot<base::SecretBytes>();
  remote->fire(
      content::need_secret(ssh::SecretRequest{{}, std::nullopt, std::move(r2), false}, {}, 4));
  ASSERT_EQ(b.of<WorkspaceEvent::AskSecret>().size(), 1u);
  auto ask = b.of<WorkspaceEvent::AskSecret>()[0];
  EXPECT_EQ(ask.machine.host, "db");
  EXPECT_EQ(ask.attempt, 4u);
  EXPECT_TRUE(ask.reply.answer(base::SecretBytes(std::string_view("s3cret"))));
  EXPECT_TRUE(a2.wait());

  // Connected and Reconnect only for machines with a connection id.
  direct->fire(ContentEvent::Connected{1});
  direct->fire(ContentEvent::Reconnect{true});
  local->fire(ContentEvent::Connected{1});
  EXPECT_TRUE(b.of<WorkspaceEvent::Connected>().empty());
  remote->fire(ContentEvent::Connected{8});
  remote->fire(ContentEvent::Reconnect{true});
  ASSERT_EQ(b.of<WorkspaceEvent::Connected>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::Connected>()[0].id, 3u);
  EXPECT_EQ(b.of<WorkspaceEvent::Connected>()[0].tab, tr);
  ASSERT_EQ(b.of<WorkspaceEvent::Reconnect>().size(), 1u);
  EXPECT_TRUE(b.of<WorkspaceEvent::Reconnect>()[0].automatic);

  // Host-key labels: the hop's name when the question is about a jump host.
  auto [r3, a3] = base::oneshot<bool>();
  remote->fire(
      content::confirm_host_key("db", {}, std::move(r3), ssh::HopName{"bastion", "b", "", 22}));
  auto [r4, a4] = base::oneshot<bool>();
  remote->fire(content::confirm_host_key("db", {}, std::move(r4), std::nullopt));
  auto trust = b.of<WorkspaceEvent::TrustHost>();
  ASSERT_EQ(trust.size(), 2u);
  EXPECT_EQ(trust[0].label, "bastion");
  EXPECT_EQ(trust[1].label, "srv-3");

  remote->fire(ContentEvent::SessionEnded{content::Rejected{content::Rejected::Own{}}, 8});
  ASSERT_EQ(b.of<WorkspaceEvent::SessionEnded>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::SessionEnded>()[0].tab, tr);
  (void)td;
}

TEST(WorkspaceCore, WorkingFoldersReachOnlyThatMachinesFileTabs) {
  Bench b;
  auto term = std::make_shared<FakeTerminal>();
  auto files_same = std::make_shared<FakeFiles>();
  auto files_other = std::make_shared<FakeFiles>();
  b.add(term, saved(1, "a"));
  b.add(files_same, saved(1, "a"), TabKind::Files);
  b.add(files_other, saved(2, "b"), TabKind::Files);
  term->fire(ContentEvent::WorkingDir{"/srv"});
  term->fire(ContentEvent::WorkingDir{"/srv/app"});
  term->fire(ContentEvent::WorkingDir{std::nullopt});
  EXPECT_EQ(files_same->followed, (std::vector<std::string>{"/srv", "/srv/app"}));
  EXPECT_TRUE(files_other->followed.empty());
  EXPECT_EQ(b.view->cwds().at(0), "/srv/app");

  // Turning following on: the remembered folder when there is one, else only a refresh.
  files_same->fire(ContentEvent::FollowTerminal{true});
  EXPECT_EQ(files_same->followed.back(), "/srv/app");
  files_other->fire(ContentEvent::FollowTerminal{true});
  EXPECT_EQ(files_other->follow_refreshes, 1);
}

TEST(WorkspaceCore, TitleChangesQueuedOpensAndClose) {
  Bench b;
  auto editor = std::make_shared<FakeEditor>();
  TabId t = b.add(editor, saved(1, "a"), TabKind::Editor);
  editor->own_title = "main.rs";
  editor->fire(ContentEvent::TitleChanged{});
  EXPECT_EQ(b.view->model().tabs.at(t).title, "main.rs");

  editor->fire(ContentEvent::OpenWeb{"https://example.org"});
  editor->fire(ContentEvent::OpenTerminal{5});
  EXPECT_EQ(b.view->pending().size(), 2u);
  b.view->frame();
  EXPECT_TRUE(b.view->pending().empty());
  ASSERT_EQ(b.factory.webs.size(), 1u);
  EXPECT_EQ(b.factory.webs[0]->detail, "https://example.org");
  ASSERT_EQ(b.of<WorkspaceEvent::Connect>().size(), 1u);
  EXPECT_EQ(b.of<WorkspaceEvent::Connect>()[0].id, 5u);

  editor->fire(ContentEvent::Close{});
  EXPECT_FALSE(b.view->model().tabs.contains(t));
  EXPECT_EQ(editor->disconnected, 1);
  // A late title change of the closed tab changes nothing.
  editor->fire(ContentEvent::TitleChanged{});
  EXPECT_FALSE(b.view->model().tabs.contains(t));
}

TEST(WorkspaceCore, ClosingAsksWhenWorkWouldBeLost) {
  Bench b;
  auto editor = std::make_shared<FakeContent>();
  editor->dirty = true;
  editor->live = true;
  auto local = std::make_shared<FakeTerminal>();
  local->live = true;
  auto serial = std::make_shared<FakeTerminal>();
  serial->live = true;
  auto ended = std::make_shared<FakeTerminal>();
  TabId te = b.add(editor, saved(1, "a"), TabKind::Editor);
  TabId tl = b.add(local, Machine::this_computer());
  TabId ts = b.add(serial, saved(4, "/dev/ttyS0", model::Proto::Serial));
  TabId tx = b.add(ended, saved(1, "a"));

  b.view->request_close_tab(te);
  ASSERT_EQ(b.of<WorkspaceEvent::SaveBeforeClose>().size(), 1u);
  EXPECT_TRUE(b.view->model().tabs.contains(te));

  b.view->request_close_tab(tl);
  b.view->request_close_tab(ts);
  auto asks = b.of<WorkspaceEvent::CloseTab>();
  ASSERT_EQ(asks.size(), 2u);
  EXPECT_EQ(asks[0].label, "This computer");
  EXPECT_EQ(asks[0].address, "");
  EXPECT_EQ(asks[1].address, "/dev/ttyS0");

  b.view->request_close_tab(tx);
  EXPECT_FALSE(b.view->model().tabs.contains(tx));
  EXPECT_EQ(ended->disconnected, 1);
}

TEST(WorkspaceCore, ClosingATabOnAHiddenPageClosesIt) {
  Bench b;
  auto hidden = std::make_shared<FakeTerminal>();
  TabId t = b.add(hidden, Machine::this_computer());
  b.view->new_page();
  ASSERT_EQ(b.view->model().active, 1u);
  b.view->close_tab(t);
  EXPECT_FALSE(b.view->model().tabs.contains(t));
  EXPECT_FALSE(b.view->model().pages[0].page.pane_of(t));
  EXPECT_EQ(hidden->disconnected, 1);
}

TEST(WorkspaceCore, ClosingTheLastTabOfAPaneMovesFocus) {
  Bench b;
  TabId a = b.add(std::make_shared<FakeTerminal>(), Machine::this_computer());
  auto page = b.view->model().pages[0].id;
  TabId c = b.add(std::make_shared<FakeTerminal>(), Machine::this_computer(), TabKind::Terminal,
                  Place::edge(page, PaneId{0}, layout::Edge::Right));
  auto pane_c = *b.view->model().visible().pane_of(c);
  EXPECT_EQ(b.view->model().focus, pane_c);
  b.view->close_tab(c);
  EXPECT_EQ(b.view->model().focus, b.view->model().visible().pane_of(a));
}

// A panel opened beside a terminal takes a quarter of the pages, and never less than a pane's
// least width: in the smallest window a quarter is about 200 px, too narrow for the panels.
TEST(WorkspaceCore, APanelOpenedAsAColumnKeepsAPanesLeastWidth) {
  for (const auto& [w, h] : {std::pair{900.f, 560.f}, std::pair{1440.f, 920.f}}) {
    SCOPED_TRACE(w);
    Bench b;
    b.view->set_viewport(w, h);
    const auto m = saved(3, "c");
    b.add(std::make_shared<FakeTerminal>(), m);
    const TabId info =
        b.add(std::make_shared<FakeContent>(), m, TabKind::Info, Place::right_column());
    const auto area = b.view->page_area();
    const auto& page = b.view->model().visible();
    const auto pane = page.pane_of(info);
    ASSERT_TRUE(pane);
    float width = 0;
    for (const auto& [id, r] : layout::geometry::layout(page.root(), area).panes)
      if (id == *pane) width = r.width;
    EXPECT_GE(width, layout::DEFAULT_MIN_WIDTH);
    EXPECT_NEAR(width, *column_width(TabKind::Info, area), 1.0f);
    EXPECT_LT(width, area.width / 2) << "a column of its own, beside the terminal";
  }
}

// The column opened in a larger window keeps its least width when the window is made smaller
// (its share alone would give it about 200 px at 900x560): the terminal beside it gives way.
TEST(WorkspaceCore, APanelKeepsItsLeastWidthWhenTheWindowIsMadeSmaller) {
  for (const auto& [w, h] : {std::pair{1000.f, 680.f}, std::pair{1440.f, 920.f}}) {
    SCOPED_TRACE(w);
    Bench b;
    b.view->set_viewport(w, h);
    const auto m = saved(3, "c");
    const TabId term = b.add(std::make_shared<FakeTerminal>(), m);
    const TabId info =
        b.add(std::make_shared<FakeContent>(), m, TabKind::Info, Place::right_column());
    auto widths = [&] {
      std::map<PaneId, float> out;
      for (const auto& [id, r] : b.view->shown_layout().panes) out[id] = r.width;
      return out;
    };
    const auto before = widths();
    b.view->set_viewport(900, 560);
    const auto& page = b.view->model().visible();
    auto small = widths();
    EXPECT_GE(small[*page.pane_of(info)] + 1, layout::DEFAULT_MIN_WIDTH);
    EXPECT_GE(small[*page.pane_of(term)], layout::TERMINAL_MIN_WIDTH);
    // Made large again, the window shows the split as it was made.
    b.view->set_viewport(w, h);
    EXPECT_EQ(widths(), before);
  }
}

// The window's title: the active tab's and its machine's.
TEST(WorkspaceCore, TheTitleNamesTheMachineOnce) {
  Bench b;
  const auto m = saved(3, "c");
  // A tab whose own title names its machine (the files of a server) is not told the machine
  // twice; one that only starts with it is.
  for (const auto& [own, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Files \u00b7 srv-3", "Files \u00b7 srv-3"},
           {"srv-3", "srv-3"},
           {"srv-3 logs", "srv-3 logs \u00b7 srv-3"}}) {
    auto named = std::make_shared<FakeContent>();
    named->own_title = own;
    b.add(named, m, TabKind::Files);
    EXPECT_EQ(b.view->active_title(), shown);
  }
}

TEST(WorkspaceCore, SelectionTitlesAndColours) {
  Bench b;
  auto m1 = saved(1, "a");
  auto m2 = saved(2, "b");
  auto m3 = saved(3, "c");
  m3.color = model::MachineColor::Amber;
  TabId t1 = b.add(std::make_shared<FakeTerminal>(), m1);
  b.add(std::make_shared<FakeTerminal>(), m2);
  b.add(std::make_shared<FakeTerminal>(), m3);
  b.view->set_tab_machine(t1, saved(9, "unused"));  // a fourth machine record, later unused
  EXPECT_EQ(b.view->model().machines.size(), 4u);
  b.view->close_tab(t1);
  EXPECT_EQ(b.view->colors(), (std::vector<model::MachineColor>{model::MachineColor::Blue,
                                                                model::MachineColor::Amber}));
  EXPECT_EQ(b.view->active_title(), "Shell 1 \u00b7 srv-3");

  auto snip = std::make_shared<FakeSnippets>();
  auto page = b.view->model().pages[0].id;
  b.add(snip, std::nullopt, TabKind::Snippets, Place::edge(page, PaneId{0}, layout::Edge::Right));
  auto snippets_pane = *b.view->model().visible().pane_of(TabId{b.view->model().issued});
  // The terminal pane keeps focus when the Snippets column appears and when it is selected.
  EXPECT_NE(b.view->model().focus, snippets_pane);
  b.view->select_tab(snippets_pane, 0);
  EXPECT_NE(b.view->model().focus, snippets_pane);

  // A Snippets tab has no machine to re-point.
  auto before = b.view->model().machines;
  b.view->set_tab_machine(TabId{b.view->model().issued}, saved(5, "x"));
  EXPECT_EQ(b.view->model().machines, before);
}

TEST(WorkspaceCore, DemonstrationTerminalsAreLiveAndFileSamplesAreNot) {
  FakeEnv env;
  FakeFactory factory;
  i18n::set_locale(i18n::Locale::english());
  auto view = WorkspaceView::demo(layout::Rect{0, 0, 1600, 900}, env, factory);
  EXPECT_EQ(factory.loopbacks.size(), 4u);
  EXPECT_FALSE(view->content(TabId{2}));
  EXPECT_FALSE(view->content(TabId{5}));
  ASSERT_TRUE(view->content_of<FakeTerminal>(TabId{1}));
  // The history ends each line with CR LF; the prompt has no line end.
  auto shown = *view->content_of<FakeTerminal>(TabId{3})->own_title;
  auto bar = shown.find('|');
  EXPECT_EQ(shown.substr(bar - 2, 2), "\r\n");
  EXPECT_EQ(shown.find("\r\n", bar), std::string::npos);
}

TEST(DemoText, VtLinesAndHexColours) {
  using model::Segment;
  EXPECT_EQ(vt_line({}), "");
  EXPECT_EQ(vt_line({Segment{2, "a"}, Segment{std::nullopt, "b"}, Segment{4, "c"}}),
            "\x1b[32ma\x1b[0mb\x1b[34mc\x1b[0m");
  EXPECT_EQ(vt_line({Segment{7, "x"}, Segment{8, "y"}, Segment{15, "z"}}),
            "\x1b[37mx\x1b[0m\x1b[90my\x1b[0m\x1b[97mz\x1b[0m");
  struct Case {
    const char* text;
    std::optional<std::uint32_t> colour;
  };
  const Case cases[] = {{"#1E90ff", 0x1E90FFFF},   {"1E90ff", std::nullopt},
                        {"#1E90f", std::nullopt},  {"#1E90ff0", std::nullopt},
                        {"#1E9G0f", std::nullopt}, {"#", std::nullopt},
                        {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parse_hex(c.text), c.colour) << c.text;
}

}  // namespace
}  // namespace tarnwick::workspace::testing
