// A remote tab whose server goes away and comes back: the countdown, Esc, and a new session in
// the same view, against a real sshd on 127.0.0.1.

#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>

#include "i18n/i18n.hpp"
#include "session/remote/launch.hpp"
#include "session/tests/remote_peers.hpp"
#include "tab_screen.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::tab {
namespace {

using terminal_view::testing::await;
namespace t = tarnwick::testing;

// The processes the sshd forked for the connections it serves.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

TEST(TabReconnect, CountdownEscAndANewSessionInTheSameView) {
  i18n::set_locale(i18n::Locale::english());
  session::test::Server server;
  session::pool::Pool pool;
  auto start = [&] {
    session::SshStart s;
    s.saved_id = 12;
    s.login = server.auth();
    s.target = server.target();
    s.known_hosts = server.kh;
    s.wire = session::wire::Ssh{};
    s.pool = pool;
    return s;
  };
  auto tab = TerminalTab::launch(start());
  std::vector<bool> reconnects;
  auto sub = tab->subscribe([&](const ContentEvent& e) {
    if (auto* r = e.get<ContentEvent::Reconnect>()) reconnects.push_back(r->automatic);
  });
  tab->element()->resize(900, 1400);
  tab->element()->show();
  auto shows = [&](const std::string& text, int ms = 20000) {
    return await([&] { return screen(*tab).find(text) != std::string::npos; }, ms);
  };
  auto connected = [&] {
    return await([&] { return tab->session_state() == SessionState(state::Connected{}); }, 20000);
  };

  ASSERT_TRUE(connected()) << screen(*tab) << server.sshd.log();
  EXPECT_TRUE(shows("Connecting to " + server.target().display()));
  tab->send_text("echo first_$((40+2))", true);
  ASSERT_TRUE(shows("first_42")) << screen(*tab);

  // The server goes away with every connection it served.
  auto sessions = children_of(server.sshd.pid());
  server.sshd.stop();
  for (pid_t p : sessions) ::kill(p, SIGKILL);
  ASSERT_TRUE(shows("Reconnecting in 2 s (try 1 of 9); press Esc to cancel.")) << screen(*tab);
  EXPECT_TRUE(tab->waiting_to_reconnect());

  // The countdown ends by itself and asks the shell for the automatic kind of reconnection.
  ASSERT_TRUE(await([&] { return !reconnects.empty(); }, 10000));
  EXPECT_EQ(reconnects, std::vector<bool>{true});
  EXPECT_FALSE(tab->waiting_to_reconnect());
  // The server is still away: the attempt fails, and the next wait is longer.
  ASSERT_TRUE(tab->reconnect(start()));
  ASSERT_TRUE(shows("Reconnecting in 5 s (try 2 of 9); press Esc to cancel.")) << screen(*tab);

  // Esc cancels the wait, once.
  EXPECT_TRUE(tab->cancel_retry());
  ASSERT_TRUE(shows("Reconnecting cancelled.")) << screen(*tab);
  EXPECT_TRUE(shows("Press Enter to reconnect."));
  EXPECT_FALSE(tab->cancel_retry());
  EXPECT_FALSE(tab->waiting_to_reconnect());

  // Back on the same port; Enter reconnects into the same view.
  t::Process again(
      {"/usr/sbin/sshd", "-D", "-e", "-f", (server.sshd.dir() / "sshd_config").string()},
      server.sshd.dir() / "sshd-again.log");
  ASSERT_TRUE(t::wait_for_port(server.sshd.port())) << again.log();
  ASSERT_TRUE(tab->reconnect(start()));
  ASSERT_TRUE(connected()) << screen(*tab) << again.log();
  EXPECT_FALSE(tab->reconnect(start())) << "a live session is never replaced";
  EXPECT_EQ(tab->session_state(), SessionState(state::Connected{}));
  tab->send_text("echo back_$((1+1))", true);
  ASSERT_TRUE(shows("back_2")) << screen(*tab);
  auto text = screen(*tab);
  EXPECT_LT(text.find("first_42"), text.find("back_2")) << "the old screen stays above: " << text;
  EXPECT_EQ(reconnects.size(), 1u);
}

}  // namespace
}  // namespace tarnwick::content::tab
