// The terminal tab's remote road with a scripted session, and its menu, status and commands.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "i18n/i18n.hpp"
#include "session/session_log.hpp"
#include "tab_screen.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/look.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::tab {
namespace {

using terminal_view::testing::await;
namespace c = ssh::close;
namespace ev = ssh::event;

// A remote session task played by the test: it pushes the events, the tab sends commands.
struct Script {
  // Both channels are shared, so the test can still push into a session the tab has replaced and
  // can see whether the tab closed its end.
  std::shared_ptr<base::Channel<ssh::Event>> events = std::make_shared<base::Channel<ssh::Event>>();
  session::Commands commands = std::make_shared<base::Channel<ssh::Command>>();
  // The attempt number comes back in the Connected and SessionEnded events, which is how the tests
  // tell sessions apart. A test may change the returned fields before handing the start to a tab.
  RemoteStart start(std::uint64_t attempt = 5) {
    RemoteStart s;
    s.address = "root@box:22";
    s.host = "box";
    s.port = 2222;
    s.attempt = attempt;
    s.commands = commands;
    s.events = events;
    s.reconnectable = true;
    return s;
  }
  void push(ssh::Event e) { events->push(std::move(e)); }
  // Leaves the second field of Output at its default, which the log test below shows to count as
  // output from the other side.
  void out(std::string_view text) {
    push(ev::Output{std::vector<std::uint8_t>(text.begin(), text.end())});
  }
  // What the tab asked for; the sizes the view reports on its own are left out.
  std::vector<std::size_t> sent_kinds() {
    // Empties the queue: each call returns only what was sent since the last one, so a call can
    // also serve to discard earlier commands. Kinds are variant indexes, compared with the index
    // of a sample command.
    std::vector<std::size_t> kinds;
    while (auto c = commands->try_pop())
      if (!std::holds_alternative<ssh::command::Resize>(*c)) kinds.push_back(c->index());
    return kinds;
  }
};

struct Tab {
  std::shared_ptr<TerminalTab> tab;
  std::vector<ContentEvent> events;
  // Last member, so the subscription ends before the events it fills are destroyed.
  Subscription sub;
  explicit Tab(std::shared_ptr<TerminalTab> t) : tab(std::move(t)) {
    i18n::set_locale(i18n::Locale::english());
    sub = tab->subscribe([this](const ContentEvent& e) { events.push_back(e); });
    tab->element()->resize(700, 420);
    tab->element()->show();
  }
  bool shows(const std::string& text) {
    return await([&] { return screen(*tab).find(text) != std::string::npos; });
  }
  template <class T>
  std::vector<T> of() const {
    std::vector<T> out;
    for (auto& e : events)
      if (auto* x = e.get<T>()) out.push_back(*x);
    return out;
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (auto& e : tab->menu_items()) {
      // std::get throws if an entry is not a MenuItem, so a menu with another kind of entry fails
      // the test here. An item without an action is marked "(off)".
      auto& item = std::get<ui::MenuItem>(e.kind);
      out.push_back(item.label + (item.action ? "" : " (off)"));
    }
    return out;
  }
};

TEST(TabRemote, ProgressQuestionsOutputAndTheEnd) {
  Script s;
  Tab t(TerminalTab::ssh(s.start()));
  EXPECT_EQ(t.tab->session_state(), SessionState(state::Connecting{}));
  EXPECT_FALSE(t.tab->title());
  EXPECT_FALSE(t.tab->reopen());

  s.push(ev::Hop{});
  s.push(ev::Hop{ssh::HopName{"jump-1", "j.example", "", 22}});
  s.push(ev::LoggingIn{});
  // The sending half travels to the tab inside the event and the receiving half stays here, so the
  // test can see the answer the session would get.
  auto [reply, answer] = base::oneshot<bool>();
  s.push(ev::HostKey{ssh::KeyInfo{"ssh-ed25519", "SHA256:x", "line"}, std::move(reply)});
  ASSERT_TRUE(t.shows("Authenticating\u2026")) << screen(*t.tab);
  EXPECT_NE(screen(*t.tab).find("Connecting to root@box:22\u2026"), std::string::npos);
  EXPECT_NE(screen(*t.tab).find("Connecting to jump host jump-1\u2026"), std::string::npos);
  EXPECT_EQ(t.tab->session_state(), SessionState(state::Authenticating{}));
  // The HostKey event carries only the key. Host and hop name come from the last Hop event, which
  // named jump-1 at j.example.
  auto asks = t.of<ContentEvent::ConfirmHostKey>();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].host, "j.example") << "the hop being reached asks";
  EXPECT_EQ(asks[0].hop, "jump-1");
  EXPECT_TRUE(asks[0].reply.answer(true));
  EXPECT_EQ(answer.wait(), true);

  t.tab->send_break();  // not connected yet: nothing is sent
  // This also empties the queue, so the list compared further down starts with the second break.
  EXPECT_TRUE(s.sent_kinds().empty());
  s.push(ev::Opened{});
  s.out("hello from box\r\n");
  ASSERT_TRUE(t.shows("hello from box"));
  EXPECT_EQ(t.tab->session_state(), SessionState(state::Connected{}));
  ASSERT_EQ(t.of<ContentEvent::Connected>().size(), 1u);
  EXPECT_EQ(t.of<ContentEvent::Connected>()[0].attempt, 5u);

  t.tab->send_break();
  t.tab->disconnect();
  EXPECT_FALSE(t.tab->restart()) << "a remote tab is reconnected by the shell, not restarted";
  // The order counts: the break goes out before the disconnect. The tab only asks for the end; the
  // Closed event pushed below brings it.
  std::vector<std::size_t> expected = {ssh::Command(ssh::command::Break{}).index(),
                                       ssh::Command(ssh::command::Disconnect{}).index()};
  EXPECT_EQ(s.sent_kinds(), expected);

  s.push(ev::Closed{c::HostKeyChanged{ssh::KeyInfo{"ssh-rsa", "SHA256:y", "l2"}, "/k", 7}});
  ASSERT_TRUE(t.shows("Server host key changed; connection blocked.")) << screen(*t.tab);
  auto changed = t.of<ContentEvent::HostKeyChanged>();
  ASSERT_EQ(changed.size(), 1u);
  // Host and port are those of the RemoteStart, box and 2222, not those of the jump host that
  // asked earlier; the line number 7 comes from the close reason.
  EXPECT_EQ(changed[0].host, "box");
  EXPECT_EQ(changed[0].port, 2222);
  EXPECT_EQ(changed[0].line, 7u);
  auto ended = t.of<ContentEvent::SessionEnded>();
  ASSERT_EQ(ended.size(), 1u);
  // A changed host key ends the session without counting as a rejected login, unlike the
  // AuthFailed in the next test.
  EXPECT_FALSE(ended[0].rejected);
  EXPECT_EQ(ended[0].attempt, 5u);
  EXPECT_FALSE(t.tab->is_live());
}

TEST(TabRemote, ARefusedHopAndAReconnection) {
  Script first;
  Tab t(TerminalTab::ssh(first.start(1)));
  auto [reply, answer] = base::oneshot<bool>();
  first.push(ev::HostKey{ssh::KeyInfo{}, std::move(reply)});
  // The login failure is wrapped in the hop where it happened. The tab unwraps it and reports the
  // hop's number, 9, as what was rejected.
  first.push(ev::Closed{c::Hop{"a", 9, ssh::Box<ssh::CloseReason>(c::AuthFailed{})}});
  ASSERT_TRUE(await([&] { return !t.tab->is_live(); }));
  auto ended = t.of<ContentEvent::SessionEnded>();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].rejected, Rejected{Rejected::Hop{9}});
  // Cleared so that the counts below cover the second session only.
  t.events.clear();

  // A reconnection starts over under a new number.
  Script second;
  t.tab->adopt(second.start(2));
  EXPECT_EQ(t.tab->session_state(), SessionState(state::Connecting{}));
  first.push(ev::Opened{});  // the old task, late: dropped
  second.push(ev::Opened{});
  ASSERT_TRUE(await([&] { return t.tab->session_state() == SessionState(state::Connected{}); }));
  // Without this pause the count could be taken before a stray event of the first session had its
  // chance to arrive. The same pause stands before other checks that something did not happen.
  terminal_view::testing::ViewFixture::settle();
  ASSERT_EQ(t.of<ContentEvent::Connected>().size(), 1u);
  EXPECT_EQ(t.of<ContentEvent::Connected>()[0].attempt, 2u);
}

TEST(TabRemote, QuestionsOfAReplacedSessionAreCancelled) {
  Script first;
  Tab t(TerminalTab::ssh(first.start(1)));
  auto [reply, answer] = base::oneshot<bool>();
  // Queued but not yet taken when the next session is adopted.
  first.push(ev::HostKey{ssh::KeyInfo{}, std::move(reply)});
  Script second;
  // The test does not wait between the push and this call, so the question is still in the channel
  // when the session is replaced.
  t.tab->adopt(second.start(2));
  // The wait ends without a value: nobody answered for the user, neither yes nor no.
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(5)), std::nullopt);
  terminal_view::testing::ViewFixture::settle();
  EXPECT_TRUE(t.of<ContentEvent::ConfirmHostKey>().empty());
  EXPECT_TRUE(first.events->closed()) << "the old task sees its tab gone";
}

TEST(TabRemote, TheSessionLogSkipsOutputMadeHere) {
  auto dir =
      std::filesystem::temp_directory_path() / ("tw-tab-remote-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Script s;
  auto start = s.start();
  start.serial = true;
  Tab t(TerminalTab::ssh(std::move(start)));
  // The raw format keeps the bytes as they came, line ends included, so the file can be compared
  // exactly at the end.
  auto log = session::SessionLog::create(dir, "line", session::LogFormat::Raw);
  ASSERT_TRUE(log);
  t.tab->start_log(std::move(*log));
  ASSERT_TRUE(t.tab->log_path());
  auto path = *t.tab->log_path();
  auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  s.push(ev::Opened{});
  // The second field tells where output was made: false for the line itself, true for text
  // produced on this side.
  s.push(ev::Output{bytes("from the line\r\n"), false});
  // A local echo and the hexadecimal lines of what was typed are shown, never logged.
  s.push(ev::Output{bytes("typed echo\r\n"), true});
  s.push(ev::Output{bytes("TX 61 62 63\r\n"), true});
  s.out("more from the line\r\n");
  // Events are taken in order, so once the last line is visible the two local ones before it have
  // been handled too.
  ASSERT_TRUE(t.shows("more from the line")) << screen(*t.tab);
  EXPECT_NE(screen(*t.tab).find("typed echo"), std::string::npos);
  EXPECT_NE(screen(*t.tab).find("TX 61 62 63"), std::string::npos);
  t.tab->stop_log();
  // Waits for the log's writer before the file is opened; otherwise the last bytes could still be
  // on their way.
  EXPECT_TRUE(session::session_log::finish_all(std::chrono::seconds(5)).empty());
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "from the line\r\nmore from the line\r\n");
  std::filesystem::remove_all(dir);
}

// The search goes on one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

TEST(TabRemote, WakingTriesAtOnceAndEscStopsTheAttemptOnItsWay) {
  Script first;
  Tab t(TerminalTab::ssh(first.start(1)));
  first.push(ev::Opened{});
  // Losing an opened, reconnectable session is what starts the countdown; the table in the next
  // test varies these conditions.
  first.push(ev::Closed{c::ConnectionLost{}});
  ASSERT_TRUE(t.shows("Reconnecting in 2 s (try 1 of 9); press Esc to cancel.")) << screen(*t.tab);
  t.tab->retry_now();  // the computer woke up
  // Read without waiting: retry_now() reports the request before it returns. The tab does not
  // connect by itself, it asks through this event and gets the new session through adopt().
  auto asked = t.of<ContentEvent::Reconnect>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].automatic);
  t.tab->retry_now();  // nothing is waiting any more
  EXPECT_EQ(t.of<ContentEvent::Reconnect>().size(), 1u);

  // The shell put the attempt in; Esc comes while it is still connecting.
  Script second;
  t.tab->adopt(second.start(2));
  (void)second.sent_kinds();
  // No countdown is running now, yet the call succeeds because an automatic attempt is under way.
  // It stops that attempt by sending Disconnect.
  EXPECT_TRUE(t.tab->cancel_retry());
  EXPECT_EQ(second.sent_kinds(),
            std::vector<std::size_t>{ssh::Command(ssh::command::Disconnect{}).index()});
  ASSERT_TRUE(t.shows("Reconnecting cancelled.")) << screen(*t.tab);
  // The script plays the session's reply to the disconnect. The cancellation has already printed
  // the hint, so this end must not print it again.
  second.push(ev::Closed{c::ByUser{}});
  ASSERT_TRUE(await([&] { return !t.tab->is_live(); }));
  terminal_view::testing::ViewFixture::settle();
  EXPECT_EQ(count(screen(*t.tab), "Press Enter to reconnect."), 1u)
      << "the stopped attempt's end adds nothing: " << screen(*t.tab);
  EXPECT_FALSE(t.tab->cancel_retry());
}

TEST(TabRemote, WhatEndsWithoutARetry) {
  struct Case {
    const char* name;
    bool reconnectable, was_up;
    ssh::CloseReason reason;
    bool hint;
  } cases[] = {
      {"refused at the first attempt", true, false,
       c::Unreachable{ssh::Unreachable::Refused, "refused"}, true},
      {"wrong login", true, true, c::AuthFailed{}, true},
      {"the user disconnected", true, true, c::ByUser{}, true},
      {"a typed address", false, true, c::ConnectionLost{}, false},
  };
  // None of the rows may start a countdown. The hint to press Enter depends on something else: it
  // appears for each reconnectable start, whatever the reason, and is missing for the typed
  // address.
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    Script s;
    auto start = s.start();
    start.reconnectable = k.reconnectable;
    Tab t(TerminalTab::ssh(std::move(start)));
    // Without Opened the session ends while still connecting, which is the first row's case.
    if (k.was_up) s.push(ev::Opened{});
    s.push(ev::Closed{k.reason});
    ASSERT_TRUE(await([&] { return !t.tab->is_live(); }));
    terminal_view::testing::ViewFixture::settle();
    auto text = screen(*t.tab);
    EXPECT_EQ(text.find("Reconnecting in"), std::string::npos) << text;
    EXPECT_FALSE(t.tab->waiting_to_reconnect());
    EXPECT_EQ(count(text, "Press Enter to reconnect."), k.hint ? 1u : 0u) << text;
  }
}

TEST(TabMenu, EntriesStatusAndZoom) {
  Script s;
  Tab t(TerminalTab::ssh(s.start()));
  s.push(ev::Opened{});
  s.out("plain\r\n");
  ASSERT_TRUE(t.shows("plain"));
  // Nothing is selected, so Copy is listed without an action, and the Copy command below returns
  // false to say it was not handled.
  EXPECT_EQ(t.labels(), (std::vector<std::string>{"Copy (off)", "Paste", "Find\u2026"}));
  EXPECT_FALSE(t.tab->command(content::Cmd::Copy)) << "the key goes on to the program";
  EXPECT_FALSE(t.tab->command(content::Cmd::NewTerminal));

  float base = ui::look::current().font.size;
  // An assertion that stops the test, because the sizes below build on it: one step up from 13
  // gives the 14 px expected next.
  ASSERT_EQ(base, 13);
  auto [cols, rows] = t.tab->view()->grid();
  const auto changes = t.of<ContentEvent::Changed>().size();
  EXPECT_TRUE(t.tab->command(content::Cmd::ZoomIn));
  EXPECT_GT(t.of<ContentEvent::Changed>().size(), changes)
      << "the workspace hears of the new grid, so the status bar follows";
  auto grid = [&] {
    auto [c, r] = t.tab->view()->grid();
    return std::to_string(c) + "\u00d7" + std::to_string(r);
  };
  EXPECT_EQ(t.tab->status_detail(), grid() + " \u00b7 14 px");
  EXPECT_EQ(t.labels().back(), "Reset font size");
  // At the default size the status drops its font part and the menu loses its reset entry, which
  // brings it back to three.
  EXPECT_TRUE(t.tab->command(content::Cmd::ZoomReset));
  EXPECT_EQ(t.tab->status_detail(), grid());
  EXPECT_EQ(t.tab->view()->grid(), std::pair(cols, rows));
  EXPECT_EQ(t.labels().size(), 3u);

  // Twenty steps down from 13 would pass zero; the size stops at 6. Sixty steps up from there
  // would reach 66 and stop at 48.
  for (int i = 0; i < 20; ++i) t.tab->command(content::Cmd::ZoomOut);
  EXPECT_EQ(t.tab->status_detail(), grid() + " \u00b7 6 px");
  for (int i = 0; i < 60; ++i) t.tab->command(content::Cmd::ZoomIn);
  EXPECT_EQ(t.tab->status_detail(), grid() + " \u00b7 48 px");
  // The menu's reset acts like the command.
  auto items = t.tab->menu_items();
  (*std::get<ui::MenuItem>(items.back().kind).action)();
  EXPECT_EQ(t.tab->status_detail(), grid());

  // A program that sets its own background offers the scheme back.
  s.out("\x1b]11;rgb:10/20/30\x07");
  // The escape sequence sets the default background. It is handled some time after the push, so
  // the menu is read only when the frame reports changed colors.
  ASSERT_TRUE(await([&] { return t.tab->view()->terminal().frame().colors_changed; }));
  ASSERT_EQ(t.labels().back(), "Restore color scheme");
  items = t.tab->menu_items();
  (*std::get<ui::MenuItem>(items.back().kind).action)();
  EXPECT_EQ(t.labels().size(), 3u);

  // A menu action kept after the tab is gone does nothing.
  items = t.tab->menu_items();
  // Copies the action out of the item, so it outlives the menu list as well as the tab.
  auto paste = std::get<ui::MenuItem>(items[1].kind).action;
  t.sub.reset();
  t.tab.reset();
  (*paste)();
}

TEST(TabMenu, ViewReportsBecomeContentEvents) {
  Script s;
  Tab t(TerminalTab::ssh(s.start()));
  s.push(ev::Opened{});
  // OSC 7 reports the working folder as a file URL; the tab keeps only its path, without scheme
  // and host.
  s.out("\x1b]7;file://localhost/srv/www\x07");
  ASSERT_TRUE(await([&] { return !t.of<ContentEvent::WorkingDir>().empty(); }));
  EXPECT_EQ(t.of<ContentEvent::WorkingDir>()[0].dir, "/srv/www");
  EXPECT_EQ(t.tab->cwd(), "/srv/www");
  EXPECT_TRUE(t.tab->send_text("ls", true));
  std::string typed;
  // Other commands, such as resizes, are passed over. The input bytes are joined, so it does not
  // matter whether the text and its Enter came in one command or two.
  while (auto cmd = s.commands->try_pop())
    if (auto* in = std::get_if<ssh::command::Input>(&*cmd))
      typed.append(in->bytes.begin(), in->bytes.end());
  // The second argument of send_text() adds Enter, which is sent as a carriage return and not as a
  // line feed.
  EXPECT_EQ(typed, "ls\r");
}

TEST(TabMenu, DemonstrationTabsHaveNoSession) {
  // A loopback tab shows its greeting without any session behind it. Its state is therefore empty
  // rather than ended, and there is nothing to restart, though the status text is still there.
  Tab t(TerminalTab::loopback("$ ", "Welcome"));
  EXPECT_FALSE(t.tab->session_state());
  EXPECT_FALSE(t.tab->is_live());
  EXPECT_FALSE(t.tab->restart());
  ASSERT_TRUE(t.shows("Welcome"));
  EXPECT_TRUE(t.tab->status_detail());
}

}  // namespace
}  // namespace tarnwick::content::tab
