// The tunnels panel opened by the connect flows against a real sshd on 127.0.0.1: local and
// dynamic rules that carry data (the dynamic one used by curl as a SOCKS5 proxy), a remote rule
// on a server port of the server's choosing or refused by the server, the rule form on the
// window's stack, the refusal while connections.toml is unreadable, and a loss that the shell
// reconnects.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <fstream>

#include "terminal/app/connect/records.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/workspace/widgets.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "terminal/workspace/workspace_widget.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using config::Forward;
using config::ForwardKind;
using connect::Dest;
using content::tunnels::TunnelsTab;

// Points HOME at an empty temporary folder for as long as the object lives. The old value is saved
// by a member initialiser, which runs before the constructor body overwrites it, and is put back
// before the folder goes.
struct Home {
  t::TempDir dir{"tarnwick-home"};
  QByteArray old = qgetenv("HOME");
  Home() { qputenv("HOME", QByteArray::fromStdString(dir.path().string())); }
  ~Home() { qputenv("HOME", old); }
};

// Reads the kernel's list of the children started by the process's main thread, pids separated by
// spaces. If the process is gone the file does not open, the first read fails and the result is
// empty.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

// Sends the text and reads back exactly as many bytes. A failed connect or write gives an empty
// string, so comparing the result with the text is enough to catch every failure.
std::string echoed(int port, const std::string& text) {
  const int fd = t::connect_local(port);
  if (fd < 0) return {};
  std::string got;
  if (t::write_all(fd, text)) got = t::read_exact(fd, text.size());
  ::close(fd);
  return got;
}

// A web server on loopback that serves one file, for a real client through the SOCKS port.
struct WebServer {
  t::TempDir dir{"tarnwick-web"};
  // Chosen before the constructor body runs, because the command line there needs it.
  int port = t::free_port();
  t::Process process;
  WebServer() {
    t::write_file(dir / "hello.txt", "hello over socks\n", std::filesystem::perms(0644));
    process = t::Process({"/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1",
                          std::to_string(port), "--directory", dir.path().string()},
                         dir / "log");
    // Without this wait curl could be started before Python listens.
    t::wait_for_port(port);
  }
};

// The order of the members matters: home comes before fx, so HOME is already replaced when the
// shell is built and is restored only after the shell has gone.
struct Tunnels : ::testing::Test {
  Home home;
  FlowsShell fx;
  ConnectServices* services = nullptr;
  WindowId win = 0;
  t::EchoServer echo;

  void SetUp() override {
    // The timing is shared by all panels, not held by one, so it is shortened before any panel
    // exists and TearDown puts the defaults back, including a value that a test changed on its
    // way.
    TunnelsTab::timing() = content::tunnels::Timing{
        std::chrono::milliseconds(50), std::chrono::milliseconds(50), std::chrono::milliseconds(5)};
    auto s = std::make_unique<ConnectServices>();
    // The shell owns the services after the move; this plain pointer lets a test count logins and
    // is good only while that shell keeps them.
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
  }
  void TearDown() override { TunnelsTab::timing() = {}; }
  Shell& shell() { return *fx.shell; }
  workspace::WorkspaceView* ws() { return fx.win(win).workspaces.front().view.get(); }
  config::Connection saved(const t::Sshd& sshd, std::vector<Forward> rules) {
    auto c = to_sshd(1, sshd, "web");
    c.ssh()->forward = std::move(rules);
    EXPECT_TRUE(shell().store().change([&](config::Connections& cat) { cat.upsert(c); }));
    return c;
  }
  // Null until the panel's tab exists and has its content, so callers poll for it.
  std::shared_ptr<TunnelsTab> panel() {
    for (const auto& [tab, record] : ws()->model().tabs) {
      if (record.kind != model::TabKind::Tunnels) continue;
      if (auto p = ws()->content_of<TunnelsTab>(tab)) return p;
    }
    return nullptr;
  }
  // Opens the panel as the rail button does, trusting the host key, until `cond` holds.
  template <class F>
  bool open_until(const config::Connection& c, F cond) {
    shell().begin_connect(c, Dest{Dest::Tunnels{workspace::Place::right_column(), ws()->id()}},
                          win);
    // Every round accepts whatever question is on the window, so a test that expects a question of
    // its own must not wait with this. `cond` runs only once there is a panel to pass to it.
    return until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      return panel() && cond(*panel());
    });
  }
  static bool running(TunnelsTab& p, std::uint64_t id) {
    // A rule without a run gives null, which counts as not running.
    const auto* r = p.run_of(id);
    return r && std::holds_alternative<content::tunnels::run::Running>(*r);
  }
  static std::string status(TunnelsTab& p, std::uint64_t id) {
    return content::tunnels::status_of(p.run_of(id), p.wanted(id)).text;
  }
};

Forward rule(std::uint64_t id, ForwardKind kind, int to = 0) {
  // Port 0 leaves the choice of the listening port to the system, or to the server for a remote
  // rule, so the tests read the real port from the panel. With `to` left at 0 no target is set,
  // which suits a dynamic rule, whose client names the target.
  Forward f{.id = id, .kind = kind, .port = 0};
  if (to) {
    f.to_host = "127.0.0.1";
    f.to_port = static_cast<std::uint16_t>(to);
  }
  return f;
}

TEST_F(Tunnels, LocalDynamicAndRemoteRulesCarryDataAndALossIsReconnected) {
  t::Sshd sshd;
  WebServer web;
  const auto c =
      saved(sshd, {rule(1, ForwardKind::Local, echo.port()), rule(2, ForwardKind::Dynamic),
                   rule(3, ForwardKind::Remote, echo.port())});
  ASSERT_TRUE(open_until(c, [](TunnelsTab& p) {
    return running(p, 1) && running(p, 2) && running(p, 3);
  })) << sshd.log();
  auto p = panel();

  EXPECT_EQ(echoed(*p->local_port(1), "through the panel"), "through the panel");
  // With --socks5-hostname curl passes the host on to the proxy instead of resolving it itself, so
  // the request has to go through rule 2. The time limit keeps a stuck tunnel from hanging the
  // test.
  const auto curl = t::run({"curl", "-s", "--max-time", "20", "--socks5-hostname",
                            "127.0.0.1:" + std::to_string(*p->local_port(2)),
                            "http://127.0.0.1:" + std::to_string(web.port) + "/hello.txt"});
  EXPECT_EQ(curl.exit_code, 0) << curl.output;
  EXPECT_EQ(curl.output, "hello over socks\n");
  // Rule 3 asked for port 0, so a server_port other than 0 is the one sshd picked and reported
  // back.
  const auto* remote = std::get_if<content::tunnels::run::Running>(p->run_of(3));
  ASSERT_TRUE(remote && remote->server_port && *remote->server_port != 0);
  EXPECT_EQ(echoed(*remote->server_port, "from the server side"), "from the server side");
  // "through the panel" is 17 bytes and comes back whole, hence 17 B each way on rule 1. The size
  // of the web server's reply headers is not fixed, so rule 2 need only differ from 0 B. The rows
  // are refreshed on a timer, so the texts are polled.
  ASSERT_TRUE(until([&] {
    return status(*p, 1).find("\u2191 17 B \u2193 17 B") != std::string::npos &&
           status(*p, 2).find("\u2193 0 B") == std::string::npos;
  })) << status(*p, 1)
      << " / " << status(*p, 2);
  EXPECT_EQ(p->status_detail(), "3 forwardings running");

  // The session goes; the panel's timer asks the shell, which reconnects it over a new login.
  const auto before = services->begun.size();
  // A reconnect 2 s away takes 200 ms here: long enough to see the panel lost.
  TunnelsTab::timing().second = std::chrono::milliseconds(100);
  // Kills the processes that serve the sessions but not the listening sshd, so the server is still
  // there for the new login.
  for (pid_t child : children_of(sshd.pid())) ::kill(child, SIGKILL);
  // The loss has to be seen first; otherwise the wait for running rules below could be met by the
  // old session.
  ASSERT_TRUE(until([&] { return !p->is_live(); }));
  EXPECT_EQ(status(*p, 1), "Starts once connected");
  ASSERT_TRUE(until([&] { return running(*p, 1) && running(*p, 2) && running(*p, 3); }))
      << sshd.log();
  EXPECT_GT(services->begun.size(), before);
  // Compares the pointers: the reconnect must reuse the panel's object and not open a second one.
  EXPECT_EQ(panel(), p) << "the same panel reconnected";
  // The port is asked for again, since a rule with port 0 may listen on another one after the
  // reconnect.
  EXPECT_EQ(echoed(*p->local_port(1), "after the loss"), "after the loss");
}

TEST_F(Tunnels, TheServerMayRefuseRemoteRules) {
  // The server permits local forwarding only, so on one connection rule 1 fails while rule 2 runs,
  // which shows that a refusal does not bring down the rest.
  t::Sshd sshd({.config = {"AllowTcpForwarding local"}});
  const auto c = saved(
      sshd, {rule(1, ForwardKind::Remote, echo.port()), rule(2, ForwardKind::Local, echo.port())});
  ASSERT_TRUE(open_until(c, [](TunnelsTab& p) {
    return running(p, 2) && p.run_of(1) &&
           std::holds_alternative<content::tunnels::run::Failed>(*p.run_of(1));
  })) << sshd.log();
  EXPECT_EQ(status(*panel(), 1),
            "The server refused to listen on port 0: it may not allow forwarding (sshd's "
            "AllowTcpForwarding), or the port is taken or needs administrator rights.");
}

TEST_F(Tunnels, TheRuleFormAddsARuleThatStarts) {
  t::Sshd sshd;
  const auto c = saved(sshd, {});
  // There are no rules to wait for, so the connection itself is the condition.
  ASSERT_TRUE(open_until(c, [](TunnelsTab& p) { return p.connected(); })) << sshd.log();
  auto p = panel();
  // No rule is passed, so the form is for a new one.
  p->edit_dialog(std::nullopt);
  fx.settle();
  auto* stack = shell().stack(win);
  ASSERT_TRUE(stack && !stack->empty());
  auto form = dialogs::as<dialogs::ForwardForm>(*stack->top());
  ASSERT_TRUE(form);
  // A definite port this time, because the test types it into the form and then connects to it
  // directly.
  const int port = t::free_port();
  form->port_input()->setText(QString::number(port));
  form->to_port_input()->setText(QString::number(echo.port()));
  form->submit();
  fx.settle();
  EXPECT_TRUE(stack->empty()) << "the panel closed its form";
  // The first rule of a connection without rules gets id 1, which the checks below rely on.
  ASSERT_TRUE(until([&] { return running(*p, 1); })) << status(*p, 1);
  EXPECT_EQ(echoed(port, "new rule"), "new rule");
  const auto* stored = shell().store().connections().get(1);
  ASSERT_TRUE(stored && stored->ssh()->forward.size() == 1);
  EXPECT_EQ(stored->ssh()->forward[0].to_port, echo.port());

  // A row's Edit opens the rule as it reads now, after a change that kept the row's widgets;
  // Cancel closes the form and changes nothing.
  p->stop(1);
  fx.settle();
  // A copy, changed and handed back through save_rule(). With auto_start off and the rule stopped,
  // saving must not start it, as the last check confirms.
  auto moved = *p->rule(1);
  moved.port = static_cast<std::uint16_t>(t::free_port());
  moved.auto_start = false;
  p->save_rule(moved);
  fx.settle();
  // The number in the object name is the row, counted from 0, and not the rule's id, which is 1.
  auto* edit = p->element()->findChild<QWidget*>("tunnel-edit-0");
  ASSERT_TRUE(edit);
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
  fx.settle();
  ASSERT_FALSE(stack->empty());
  auto editing = dialogs::as<dialogs::ForwardForm>(*stack->top());
  ASSERT_TRUE(editing);
  EXPECT_EQ(editing->port_input()->text(), QString::number(moved.port));
  editing->escape();
  fx.settle();
  EXPECT_TRUE(stack->empty());
  EXPECT_EQ(shell().store().connections().get(1)->ssh()->forward.size(), 1u);
  EXPECT_FALSE(p->wanted(1));
}

// The status bar's count follows what runs: Stop takes the forwarding off it at once, a start
// puts it back.
TEST_F(Tunnels, TheStatusBarCountsTheForwardingsThatRunAfterAStop) {
  t::Sshd sshd;
  const auto c = saved(sshd, {rule(1, ForwardKind::Local, echo.port())});
  ASSERT_TRUE(open_until(c, [](TunnelsTab& p) { return running(p, 1); })) << sshd.log();
  auto p = panel();
  // The panel's tab is the shown one, so the bar tells its detail.
  for (const auto& [tab, record] : ws()->model().tabs) {
    if (record.kind != model::TabKind::Tunnels) continue;
    const auto& page = ws()->model().visible();
    const auto pane = page.pane_of(tab);
    ASSERT_TRUE(pane);
    const auto& tabs = page.pane(*pane)->tabs;
    // select_tab() takes the position within the pane, not the tab's id: in a pane with two tabs
    // the second is at 1.
    ws()->select_tab(*pane, std::find(tabs.begin(), tabs.end(), tab) - tabs.begin());
  }
  fx.settle();
  auto* widget =
      dynamic_cast<workspace::WorkspaceWidget*>(fx.win(win).workspaces.front().widget.data());
  ASSERT_TRUE(widget);
  // Matches the whole text, singular included, and fetches the texts on each call so that polling
  // sees updates.
  auto shown = [&] {
    const auto& texts = widget->status_bar()->texts();
    return std::find(texts.begin(), texts.end(), "1 forwarding running") != texts.end();
  };
  ASSERT_TRUE(until(shown));

  p->toggle(1);
  fx.settle();
  // Checked after a single settle and without polling, because a stop must show at once; the start
  // below needs time and is waited for.
  EXPECT_FALSE(p->wanted(1));
  EXPECT_FALSE(shown()) << "Stop takes it off the bar";
  p->toggle(1);
  EXPECT_TRUE(until([&] { return running(*p, 1) && shown(); }));
}

TEST_F(Tunnels, SavingWhileTheCatalogueIsUnreadableIsRefusedWithTheNotice) {
  t::Sshd sshd;
  // The run starts again over a connections.toml it cannot read.
  fx.stop();
  t::write_file(fx.dir / "connections.toml", "not [ toml");
  fx.start();
  auto s = std::make_unique<ConnectServices>();
  services = s.get();
  fx.shell->set_services(std::move(s));
  win = fx.open(fx.workspace({live_terminal()}));
  ASSERT_TRUE(shell().store().unreadable());
  // A connection this run knows only in memory, with one rule.
  auto typed = to_sshd(0, sshd, "typed");
  typed.ssh()->forward = {rule(1, ForwardKind::Local, echo.port())};
  // The connection goes in with id 0, so the id to look it up by is the one add_temp() returns.
  const auto id = shell().store().add_temp(typed, "typed", false);
  ASSERT_TRUE(open_until(*shell().store().get(id), [](TunnelsTab& p) { return running(p, 1); }))
      << sshd.log();
  auto p = panel();

  auto edited = *p->rule(1);
  edited.note = "changed";
  p->save_rule(edited);
  fx.settle();
  auto notice = fx.question(win);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->title(), "Cannot save now");
  // The first notice has to be gone before the delete, or the next check could find it and pass
  // without a second refusal.
  fx.answer(win, dialogs::confirm::Accept{});
  p->delete_rule(1);
  fx.settle();
  ASSERT_TRUE(fx.question(win));
  EXPECT_EQ(fx.question(win)->title(), "Cannot save now");
  ASSERT_EQ(p->rules().size(), 1u);
  // The rule was made without a note, so an empty one shows that "changed" never reached the
  // panel's list.
  EXPECT_EQ(p->rules()[0].note, "");
  EXPECT_TRUE(running(*p, 1)) << "a refused change leaves the rule running";
  // The unreadable file must stay as it was, byte for byte, so that whatever its owner wrote in it
  // can still be repaired.
  EXPECT_EQ(t::read_file(fx.dir / "connections.toml"), "not [ toml");
}

}  // namespace
}  // namespace tarnwick::app::testing
