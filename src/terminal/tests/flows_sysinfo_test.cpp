// The Info tab opened by the connect flows against a real sshd on 127.0.0.1: one tab per
// machine, samples over the pooled connection, and a loss that the shell reconnects into the
// same tab.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "terminal/app/connect/records.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using content::sysinfo::SysinfoTab;

struct Home {
  t::TempDir dir{"tarnwick-home"};
  QByteArray old = qgetenv("HOME");
  Home() { qputenv("HOME", QByteArray::fromStdString(dir.path().string())); }
  ~Home() { qputenv("HOME", old); }
};

std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

struct Info : ::testing::Test {
  Home home;
  FlowsShell fx;
  ConnectServices* services = nullptr;
  WindowId win = 0;

  void SetUp() override {
    auto& timing = SysinfoTab::timing();
    timing.watch = std::chrono::milliseconds(50);
    timing.second = std::chrono::milliseconds(100);
    auto s = std::make_unique<ConnectServices>();
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
  }
  void TearDown() override { SysinfoTab::timing() = {}; }
  Shell& shell() { return *fx.shell; }
  workspace::WorkspaceView* ws() { return fx.win(win).workspaces.front().view.get(); }
  std::vector<std::shared_ptr<SysinfoTab>> monitors() {
    std::vector<std::shared_ptr<SysinfoTab>> out;
    for (const auto& [tab, record] : ws()->model().tabs) {
      if (record.kind != model::TabKind::Info) continue;
      if (auto m = ws()->content_of<SysinfoTab>(tab)) out.push_back(m);
    }
    return out;
  }
  // Asks for the Info tab as the rail's tool does once the workspace sends it to the shell.
  void ask(const config::Connection& c) {
    shell().begin_connect(c, Dest{Dest::Info{workspace::Place::right_column(), ws()->id()}}, win);
  }
  template <class F>
  bool until_trusted(F cond) {
    return until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      return cond();
    });
  }
};

TEST_F(Info, OneTabPerMachineReusedByAReconnect) {
  t::Sshd sshd;
  const auto c = to_sshd(1, sshd, "web");
  ASSERT_TRUE(shell().store().change([&](config::Connections& cat) { cat.upsert(c); }));
  ask(c);
  ASSERT_TRUE(until_trusted([&] {
    auto m = monitors();
    return m.size() == 1 && m[0]->latest() && m[0]->latest()->cpu;
  })) << sshd.log();
  auto tab = monitors()[0];
  EXPECT_EQ(tab->info()->os, "Linux");
  EXPECT_EQ(tab->machine().id, std::optional<std::uint64_t>(1));
  EXPECT_EQ(ws()->model().tabs.size(), 2u) << "the terminal and the monitor";

  // Asked again for the same machine: the one tab stays, its run untouched.
  const auto run = tab->sample_generation();
  ask(c);
  // Over the live pooled connection the start comes at once; a moment for its events.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(monitors().size(), 1u);
  EXPECT_EQ(tab->sample_generation(), run) << "a connected tab ignores a new start";

  // The sessions go: the tab's timer asks the shell, which reconnects this same tab.
  for (pid_t child : children_of(sshd.pid())) ::kill(child, SIGKILL);
  ASSERT_TRUE(until([&] { return !tab->is_live(); }));
  ASSERT_TRUE(until_trusted([&] { return tab->connected() && tab->history().cpu.back(); }))
      << sshd.log();
  ASSERT_EQ(monitors().size(), 1u);
  EXPECT_EQ(monitors()[0], tab) << "the same tab reconnected";
  EXPECT_GT(tab->sample_generation(), run);
}

}  // namespace
}  // namespace tarnwick::app::testing
