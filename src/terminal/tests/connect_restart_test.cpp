// Three terminal tabs over one pooled SSH connection when the server goes down and comes back:
// the tabs' own retries bring all three back behind one login, and a leader closed while the
// others wait for it lets them go at the next tick.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;

// A server that takes connections and never says a word: a connect to it hangs in the greeting.
class Silent {
 public:
  explicit Silent(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0;
  }
  ~Silent() { ::close(fd_); }
  bool ok() const { return ok_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

struct ConnectThreeTabs : Connecting {
  t::Sshd sshd;
  config::Connection c = to_sshd(1, sshd, "web");
  workspace::WorkspaceView* ws = nullptr;

  void SetUp() override {
    Connecting::SetUp();
    save({c});
    shell().begin_connect(c, Dest{}, win);
    ASSERT_TRUE(trusting_until([&] { return live(c); })) << sshd.log();
    ws = fx.win(win).workspaces.back().view.get();
    for (int i = 0; i < 2; ++i) {
      shell().begin_connect(c, Dest{Dest::Terminal{workspace::Place::right_column(), ws->id()}},
                            win);
    }
    ASSERT_EQ(ws->model().tabs.size(), 3u);
    ASSERT_TRUE(until([&] { return up() == 3; })) << sshd.log();
    ASSERT_EQ(services->begun.size(), 1u);
  }
  std::vector<std::shared_ptr<content::tab::TerminalTab>> terminals() {
    std::vector<std::shared_ptr<content::tab::TerminalTab>> out;
    for (const auto& [id, _] : ws->model().tabs) {
      if (auto term = ws->content_of<content::tab::TerminalTab>(id)) out.push_back(term);
    }
    return out;
  }
  static bool connected(const content::tab::TerminalTab& term) {
    const auto state = term.session_state();
    return state && std::holds_alternative<session::state::Connected>(*state);
  }
  std::size_t up() {
    std::size_t n = 0;
    for (const auto& term : terminals()) n += connected(*term);
    return n;
  }
  // The computer "wakes": tabs counting down to their next try try now, so the test need not
  // sit out the growing delays between tries.
  void nudge() {
    for (const auto& term : terminals()) {
      if (term->waiting_to_reconnect()) term->retry_now();
    }
  }
  const connect::Reconnecting* entry() {
    auto& table = shell().connect_tables().reconnecting;
    auto it = table.find(c.id);
    return it == table.end() ? nullptr : &it->second;
  }
};

TEST_F(ConnectThreeTabs, AllComeBackAfterTheServerRestartsWithOneLogin) {
  sshd.stop_all();
  ASSERT_TRUE(until([&] { return up() == 0; }));
  sshd.start();
  ASSERT_TRUE(until([&] {
    nudge();
    return up() == 3;
  })) << sshd.log();
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 1), 1u) << sshd.log();
  EXPECT_FALSE(entry());
}

TEST_F(ConnectThreeTabs, ALeaderClosedWhileTheOthersWaitLetsThemGoAtTheNextTick) {
  sshd.stop_all();
  std::optional<Silent> silent;
  silent.emplace(sshd.port());
  ASSERT_TRUE(silent->ok());
  // The first tab to try leads and hangs in the greeting; the other two queue behind it.
  ASSERT_TRUE(until([&] {
    nudge();
    return entry() && entry()->waiting.size() == 2;
  }));
  const auto leader = entry()->tab;
  ws->close_tab(leader);
  fx.settle();
  shell().tick();
  EXPECT_FALSE(entry() && entry()->tab == leader);

  // Let go, they try again by themselves and are back with the server.
  silent.reset();
  sshd.start();
  ASSERT_TRUE(until([&] {
    nudge();
    return up() == 2;
  })) << sshd.log();
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 1), 1u) << sshd.log();
}

TEST_F(ConnectThreeTabs, TheFirstTabBackBringsEveryTabOfItsMachineAtOnceInEveryWindow) {
  const auto second = fx.open(fx.workspace({live_terminal()}));
  shell().begin_connect(c, Dest{}, second);
  auto* there = fx.win(second).workspaces.back().view.get();
  auto there_term = [&] {
    return there->content_of<content::tab::TerminalTab>(there->active_tab()->first);
  };
  ASSERT_TRUE(until([&] { return up() == 3 && connected(*there_term()); })) << sshd.log();

  auto all = [&] {
    auto out = terminals();
    out.push_back(there_term());
    return out;
  };
  auto all_waiting = [&] {
    for (const auto& term : all())
      if (!term->waiting_to_reconnect()) return false;
    return true;
  };
  sshd.stop_all();
  ASSERT_TRUE(until(all_waiting));
  // A few tries against the stopped server: each tab now counts down 20 s to its next one.
  for (int round = 0; round < 3; ++round) {
    for (const auto& term : all())
      if (term->waiting_to_reconnect()) term->retry_now();
    ASSERT_TRUE(until(all_waiting));
  }

  sshd.start();
  const auto first = terminals().front();
  first->retry_now();
  ASSERT_TRUE(until([&] { return connected(*first); })) << sshd.log();
  fx.settle();
  for (const auto& term : all()) EXPECT_FALSE(term->waiting_to_reconnect());
  ASSERT_TRUE(
      until([&] { return up() == 3 && connected(*there_term()); }, std::chrono::seconds(15)))
      << sshd.log();
}

TEST_F(Connecting, TheJumpHostBackBringsTheTabsThroughItAtOnce) {
  t::Sshd bastion, inner;
  const auto jump = to_sshd(1, bastion, "bastion");
  auto behind = to_sshd(2, inner, "behind");
  behind.jump = config::Jump::saved(1);
  save({jump, behind});
  shell().begin_connect(jump, Dest{}, win);
  ASSERT_TRUE(trusting_until([&] { return live(jump); })) << bastion.log();
  shell().begin_connect(behind, Dest{}, win);
  ASSERT_TRUE(trusting_until([&] { return live(behind); })) << inner.log();
  auto term = [&](std::size_t workspace) {
    auto* ws = fx.win(win).workspaces[workspace].view.get();
    return ws->content_of<content::tab::TerminalTab>(ws->active_tab()->first);
  };
  const auto own = term(1), through = term(2);
  ASSERT_TRUE(until([&] { return ConnectThreeTabs::connected(*through); }));

  bastion.stop_all();
  auto both_waiting = [&] {
    return own->waiting_to_reconnect() && through->waiting_to_reconnect();
  };
  ASSERT_TRUE(until(both_waiting));
  // A few tries against the stopped jump host: the tab through it now waits 20 s for its next.
  for (int round = 0; round < 3; ++round) {
    for (const auto& tab : {own, through})
      if (tab->waiting_to_reconnect()) tab->retry_now();
    ASSERT_TRUE(until(both_waiting));
  }
  bastion.start();
  own->retry_now();
  ASSERT_TRUE(until([&] { return ConnectThreeTabs::connected(*own); })) << bastion.log();
  fx.settle();
  EXPECT_FALSE(through->waiting_to_reconnect()) << "it waits on the jump host just back";
  ASSERT_TRUE(
      until([&] { return ConnectThreeTabs::connected(*through); }, std::chrono::seconds(15)))
      << bastion.log() << inner.log();
}

}  // namespace
}  // namespace tarnwick::app::testing
