// The tabs of one connection come back together after their server went down and returned: one
// login serves them all, and each tab has the server's login banner ("Last login …") of its own
// session. Real sshd on 127.0.0.1 with PAM, the last-login record and the message of the day.

#include <gtest/gtest.h>

#include <sstream>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using workspace::Place;

// Every line the tab's terminal holds, its scrollback first.
std::string held_text(content::tab::TerminalTab& tab) {
  auto& term = tab.view()->terminal();
  auto line = [](const auto& row) {
    std::string out;
    for (const auto& cell : row) out += cell.text.empty() ? " " : cell.text;
    return out + "\n";
  };
  term.scroll(-1'000'000);
  std::string out;
  for (const auto& row : term.frame().rows) out += line(row);
  while (term.scrolled_back()) {
    term.scroll(1);
    out += line(term.frame().rows.back());
  }
  return out;
}

// Where sshd's log puts each new session channel and each shell it starts, in order.
std::vector<char> session_steps(const std::string& log) {
  std::vector<char> steps;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("server_input_channel_open: ctype session") != std::string::npos)
      steps.push_back('o');
    else if (line.starts_with("Starting session: shell"))
      steps.push_back('s');
  }
  return steps;
}

TEST(LoginBanners, EachTabOfOneConnectionHasItsOwnAfterTheServerCameBack) {
  t::Sshd server(
      {.config = {"UsePAM yes", "PrintLastLog yes", "PrintMotd yes", "LogLevel DEBUG1"}});
  VaultShell vs;
  const auto web = to_sshd(1, server, "web");
  vs.save({web});
  // Four tabs on one connection: two in one pane (one hidden behind the other), one on a page
  // of its own and one in a workspace behind the one in front.
  auto* front = vs.open_typing(web, "");
  ASSERT_TRUE(front) << server.log();
  const auto& m = front->model();
  for (auto place : {Place::pane(m.pages[m.active].id, *m.focus), Place::new_page()}) {
    const auto before = m.tabs.size();
    vs.shell().begin_connect(web, connect::Dest{connect::Dest::Terminal{place, front->id()}},
                             vs.win);
    ASSERT_TRUE(until([&] { return m.tabs.size() > before && VaultShell::all_connected(*front); }))
        << server.log();
  }
  auto* behind = vs.open_typing(web, "");
  ASSERT_TRUE(behind) << server.log();
  vs.show(front);
  std::vector<std::shared_ptr<content::tab::TerminalTab>> tabs;
  for (auto* ws : {front, behind})
    for (const auto& [id, _] : ws->model().tabs)
      tabs.push_back(ws->content_of<content::tab::TerminalTab>(id));
  ASSERT_EQ(tabs.size(), 4u);
  auto all = [&](bool connected) {
    return VaultShell::all_connected(*front) == connected &&
           VaultShell::all_connected(*behind) == connected;
  };
  auto banners = [&](std::size_t each) {
    for (auto& tab : tabs)
      if (count_of(held_text(*tab), "Last login: ") != each) return false;
    return true;
  };
  ASSERT_TRUE(until([&] { return banners(1); })) << held_text(*tabs[0]);
  EXPECT_EQ(t::logged(server, "Accepted publickey", 1), 1u) << "one connection for the four";

  server.stop_all();
  ASSERT_TRUE(until([&] { return all(false) && !vs.live(web); }, std::chrono::seconds(20)));
  server.start();
  ASSERT_TRUE(until([&] { return all(true); }, std::chrono::seconds(60))) << server.log();
  // Each session's banner in its own tab: a second one in every tab, none gathered in one.
  EXPECT_TRUE(until([&] { return banners(2); })) << [&] {
    std::string out;
    for (auto& tab : tabs) out += "---\n" + held_text(*tab);
    return out;
  }();
  const auto log = server.log();
  EXPECT_EQ(t::occurrences(log, "Accepted publickey"), 1u) << "one login serves the four again";
  // One session after another: each new session comes once the shell before it has started.
  EXPECT_EQ(session_steps(log), (std::vector<char>{'o', 's', 'o', 's', 'o', 's', 'o', 's'})) << log;
}

}  // namespace
}  // namespace tarnwick::app::testing
