// The terminal snippets and extensions send to.

#include <gtest/gtest.h>

#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::workspace::testing {
namespace {

// Checks which terminal receives text from snippets and extensions, and when a send is refused.
// Each test adds fake contents to a Bench as tabs, sends through the view and compares what the
// fakes recorded in sent. Snippets reach local terminals too, while the extension calls refuse
// those and give the reason as an error string. Some tests draw a frame before another tab becomes
// active, because the view goes on serving the terminal that was active at the last drawing.
constexpr const char* NO_TERMINAL =
    "no terminal to send to: open one first (tarnwick.terminal.open)";
// Compared word for word with the view's error, so a change of wording there has to be made here
// too.
constexpr const char* LOCAL =
    "the terminal in use is on this computer: extensions may only send to a server's terminals";

TEST(SnippetTarget, FollowsTheActiveTerminalAndStaysOnTheLast) {
  Bench b;
  auto term = std::make_shared<FakeTerminal>();
  TabId t = b.add(term, saved(1, "a"));
  EXPECT_EQ(b.view->snippet_target(), t);
  // Draws while t is still active, so that the view has it on record before the Snippets tab takes
  // its place.
  b.view->frame();
  auto page = b.view->model().pages[0].id;
  b.add(std::make_shared<FakeSnippets>(), std::nullopt, TabKind::Snippets,
        Place::pane(page, PaneId{0}));
  EXPECT_EQ(b.view->snippet_target(), t);  // a Snippets tab is active, the terminal still served

  EXPECT_TRUE(b.view->send_to_terminal("ls", false));
  EXPECT_TRUE(b.view->send_to_terminal("make", true));
  EXPECT_EQ(term->sent, (std::vector<std::pair<std::string, bool>>{{"ls", false}, {"make", true}}));
  // Sending asks for the focus on the terminal, and the request lasts only until the next frame
  // takes it.
  EXPECT_EQ(b.view->focus_request(), t);
  b.view->frame();
  EXPECT_FALSE(b.view->focus_request());

  // With its terminal closed the view forgets the target, and the Snippets tab that stays open
  // does not stand in for it.
  b.view->close_tab(t);
  EXPECT_FALSE(b.view->snippet_target());
  EXPECT_FALSE(b.view->send_to_terminal("ls", false));
  EXPECT_EQ(b.view->send_from_extension("ls", false).error(), NO_TERMINAL);
}

TEST(SnippetTarget, AnEndedSessionTakesNothing) {
  Bench b;
  auto term = std::make_shared<FakeTerminal>();
  // The tab stays open and only its session is over, yet extensions get the same message as with
  // no terminal at all.
  term->state = SessionState{content::state::Ended{ssh::close::ConnectionLost{}}};
  TabId t = b.add(term, saved(1, "a"));
  EXPECT_FALSE(b.view->send_to_terminal("ls", true));
  EXPECT_FALSE(b.view->send_from_extension_to(t, "ls", true));
  EXPECT_EQ(b.view->send_from_extension("ls", true).error(), NO_TERMINAL);
  EXPECT_TRUE(term->sent.empty());
}

TEST(SnippetTarget, ExtensionsMaySendOnlyToServers) {
  Bench b;
  auto local = std::make_shared<FakeTerminal>();
  local->local = true;
  TabId tl = b.add(local, Machine::this_computer());
  EXPECT_TRUE(b.view->send_to_terminal("ls", false));  // snippets may
  EXPECT_EQ(b.view->send_from_extension("ls", false).error(), LOCAL);
  EXPECT_FALSE(b.view->send_from_extension_to(tl, "ls", false));  // the same check by tab
  // Only the snippet's send arrived: a refused one must leave nothing in the terminal.
  EXPECT_EQ(local->sent.size(), 1u);

  // A placeholder is no terminal yet.
  Bench p;
  p.add(std::make_shared<FakeRestored>(RestoredPlan{}), saved(1, "a"));
  EXPECT_FALSE(p.view->send_to_terminal("ls", false));
  EXPECT_EQ(p.view->send_from_extension("ls", false).error(), NO_TERMINAL);

  // The request from an extension page is answered through its reply slot.
  Bench r;
  auto remote = std::make_shared<FakeTerminal>();
  r.add(remote, saved(1, "a"));
  r.view->frame();  // the terminal was the active one at the last drawing
  auto page = std::make_shared<FakeContent>();
  r.add(page, std::nullopt, TabKind::Extension, Place::right_column());
  // The reply end moves into the event and the test keeps the other. The checks below first ask
  // whether an answer came at all, then whether it reports success.
  auto [reply, answer] = base::oneshot<content::SendOutcome>();
  page->fire(ContentEvent::SendFromExtension{
      "uptime", content::ReplySlot<content::SendOutcome>(std::move(reply)), true});
  auto got = answer.wait();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok());
  ASSERT_EQ(remote->sent.size(), 1u);
  EXPECT_EQ(remote->sent.back(), (std::pair<std::string, bool>{"uptime", true}));
}

TEST(SnippetTarget, ExtensionTerminals) {
  Bench b;
  auto up = std::make_shared<FakeTerminal>();
  up->state = SessionState{content::state::Connected{}};
  auto coming = std::make_shared<FakeTerminal>();
  coming->state = SessionState{content::state::Authenticating{}};
  auto ended = std::make_shared<FakeTerminal>();
  ended->state = SessionState{content::state::Ended{ssh::close::ByUser{}}};
  auto local = std::make_shared<FakeTerminal>();
  local->local = true;
  TabId t1 = b.add(up, saved(1, "a"));
  TabId t2 = b.add(coming, saved(2, "b", model::Proto::Telnet));
  TabId t3 = b.add(ended, saved(1, "a"));
  b.add(local, Machine::this_computer());
  b.add(std::make_shared<FakeRestored>(RestoredPlan{}), saved(1, "a"));
  b.add(std::make_shared<FakeFiles>(), saved(1, "a"), TabKind::Files);
  // Tabs count from zero, so this picks the second one added, the Telnet terminal, which is why
  // list[1] is the target.
  b.view->select_tab(PaneId{0}, 1);
  auto list = b.view->extension_terminals();
  // Six tabs give three entries: the local terminal, the placeholder and the files tab are left
  // out. The ended session stays listed, as closed, though it takes no text.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].tab, t1);
  EXPECT_EQ(list[0].status, "connected");
  // Authenticating has no word of its own here and counts as connecting.
  EXPECT_EQ(list[1].status, "connecting");
  EXPECT_EQ(list[1].protocol, model::Proto::Telnet);
  EXPECT_TRUE(list[1].target);
  EXPECT_EQ(list[2].status, "closed");
  // The id is built from the content's own id, not from the TabId: content 7 would be "t7".
  EXPECT_EQ(list[0].id, "t" + std::to_string(up->id()));
  (void)t2;
  (void)t3;
}

TEST(SnippetTarget, SnippetsTabsShowTheTargetOnce) {
  Bench b;
  auto term = std::make_shared<FakeTerminal>();
  b.add(term, saved(1, "a"));
  b.view->new_snippets(Place::right_column());
  b.view->new_snippets(Place::right_column());
  b.view->frame();
  // Nothing changed since the first frame, so this one must not hand the target over again;
  // targets would then hold two entries.
  b.view->frame();
  ASSERT_EQ(b.factory.snippet_tabs.size(), 2u);
  for (auto& s : b.factory.snippet_tabs) {
    ASSERT_EQ(s->targets.size(), 1u);
    EXPECT_EQ(s->targets[0].first, "Shell 1 \u00b7 srv-1");
    EXPECT_TRUE(s->targets[0].second);
  }
  // A third one gets the target at the next frame, as the others do again.
  b.view->new_snippets(Place::right_column());
  b.view->frame();
  EXPECT_EQ(b.factory.snippet_tabs[2]->targets.size(), 1u);
  EXPECT_EQ(b.view->model().focus, PaneId{0});  // the terminal keeps the focus
}

}  // namespace
}  // namespace tarnwick::workspace::testing
