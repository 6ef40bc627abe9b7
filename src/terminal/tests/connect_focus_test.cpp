// The keyboard stays where the user looks while connections come and go behind it: a tab that
// reconnects out of sight, against a real sshd, never takes the keys from the shown one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/typed_terminal.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using connect::Dest;

struct ConnectFocus : Connecting {
  t::Sshd sshd;
  config::Connection c = to_sshd(1, sshd, "web");
  std::shared_ptr<TypedTerminal> local = std::make_shared<TypedTerminal>();
  workspace::WorkspaceView* remote = nullptr;
  QWidget* window = nullptr;

  // A window showing a local shell with the keys, and a hidden workspace holding a connected
  // SSH terminal.
  void SetUp() override {
    Connecting::SetUp();
    save({c});
    window = fx.win(win).handle.data();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    shell().begin_connect(c, Dest{}, win);
    ASSERT_TRUE(trusting_until([&] { return live(c); })) << sshd.log();
    remote = fx.win(win).workspaces.back().view.get();
    ASSERT_TRUE(until([&] { return connected(); })) << sshd.log();
    fx.flows->add_workspace(shell(), win, fx.workspace({local}, "local"));
    fx.settle();
    ASSERT_TRUE(local->has_focus());
  }
  std::shared_ptr<content::tab::TerminalTab> terminal() {
    const auto tab = remote->active_tab();
    return tab ? remote->content_of<content::tab::TerminalTab>(tab->first) : nullptr;
  }
  bool connected() {
    auto term = terminal();
    const auto state = term ? term->session_state() : std::nullopt;
    return state && std::holds_alternative<session::state::Connected>(*state);
  }
  // Types a command as the user does: into whatever holds the keyboard focus now.
  void type_command(const std::string& line) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "the keys go nowhere";
    QTest::keyClicks(focus, QString::fromStdString(line));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    fx.settle();
  }
};

TEST_F(ConnectFocus, AHiddenTabThatReconnectsLeavesTheKeysWithTheShownShell) {
  auto term = terminal();
  ASSERT_TRUE(term);
  sshd.stop_all();
  ASSERT_TRUE(until([&] { return !connected(); }));
  sshd.start();
  ASSERT_TRUE(until([&] {
    if (term->waiting_to_reconnect()) term->retry_now();
    return connected();
  })) << sshd.log();
  fx.settle();

  // Were the keys in the hidden shell, the file would appear on the server (this machine).
  const auto mark = sshd.session_home() / "MARK";
  type_command("touch " + mark.string());
  EXPECT_EQ(local->typed(), "touch " + mark.string());
  EXPECT_FALSE(term->view() && term->view()->hasFocus());
  until([&] { return fs::exists(mark); }, std::chrono::seconds(2));
  EXPECT_FALSE(fs::exists(mark)) << "the command ran on the hidden server";
}

// A changed key met by a reconnect behind the shown shell is asked only once its tab is shown,
// then with the keys, naming the server by address and port.
TEST_F(ConnectFocus, AChangedKeyMetOutOfSightIsAskedWhenItsTabIsShown) {
  t::TempDir keys{"tarnwick-stranger"};
  ASSERT_EQ(
      t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (keys.path() / "key").string()})
          .exit_code,
      0);
  const auto pub = t::read_file(keys.path() / "key.pub");
  std::ofstream(shell().data_dir() / "known_hosts", std::ios::trunc)
      << "[127.0.0.1]:" << sshd.port() << " " << pub.substr(0, pub.rfind(' ')) << "\n";
  auto term = terminal();
  sshd.stop_all();
  ASSERT_TRUE(until([&] { return !connected(); }));
  sshd.start();
  auto blocked = [&] { return remote->tabs_blocked_by_host_key(shell().machine_for(c)).size(); };
  ASSERT_TRUE(until([&] {
    if (term->waiting_to_reconnect()) term->retry_now();
    return blocked() == 1;
  })) << sshd.log();
  auto stack = [&] { return shell().find_stack(win); };
  until([&] { return stack() && !stack()->empty(); }, std::chrono::seconds(1));
  EXPECT_TRUE(!stack() || stack()->empty()) << "asked over the shown shell";
  EXPECT_TRUE(local->has_focus());

  auto& w = fx.win(win);
  for (std::size_t i = 0; i < w.workspaces.size(); ++i)
    if (w.workspaces[i].view.get() == remote) fx.flows->activate_workspace(shell(), win, i);
  ASSERT_TRUE(until([&] { return stack() && stack()->size() == 1; }));
  fx.settle();
  QWidget* held = QApplication::focusWidget();
  ASSERT_TRUE(held && stack()->layer() &&
              (held == stack()->layer() || stack()->layer()->isAncestorOf(held)));
  const auto question = dialogs::as<dialogs::Confirm>(*stack()->top());
  ASSERT_TRUE(question);
  const auto said = question->subtitle_text().value_or("");
  EXPECT_NE(said.find("127.0.0.1:" + std::to_string(sshd.port())), std::string::npos) << said;
  QTest::keyClick(held, Qt::Key_Escape);
  fx.settle();
  EXPECT_TRUE(stack()->empty());
  EXPECT_TRUE(term->view() && term->view()->hasFocus());
}

}  // namespace
}  // namespace tarnwick::app::testing
