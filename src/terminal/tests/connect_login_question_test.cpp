// A login's question and the dialogs open over its tab's window, against an sshd that checks
// passwords: it waits while any dialog is up there and comes up the moment the last one closes,
// with the keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>

#include "terminal/app/modals/stack.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "testing/kept_log.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using dialogs::SecretPrompt;

struct LoginQuestion : ::testing::Test {
  t::PamSshd sshd;
  VaultShell vs;
  config::Connection conn = by_password(1, sshd, "pam");
  config::Connection other = by_password(2, sshd, "old");
  QWidget* window = nullptr;

  void SetUp() override {
    vs.save({conn, other});
    // The server's key is known: the password is the only question.
    std::ofstream(shell().data_dir() / "known_hosts") << sshd.known_hosts_line() << "\n";
    window = vs.fx.win(vs.win).handle.data();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  Shell& shell() { return vs.shell(); }
  modals::Stack* stack() { return shell().find_stack(vs.win); }
  std::size_t open() { return stack() ? stack()->size() : 0; }
  bool focus_in_dialog() {
    QWidget* held = QApplication::focusWidget();
    QWidget* layer = stack() ? stack()->layer() : nullptr;
    return held && layer && (held == layer || layer->isAncestorOf(held));
  }
};

// A confirmation is open when the login of the shown tab asks for its password. An Enter meant
// for the confirmation must answer it, not the login.
TEST_F(LoginQuestion, ALoginsQuestionWaitsForAnOpenConfirmationAndComesUpWhenItCloses) {
  auto& logged = t::kept_log();
  logged.clear();
  shell().ask_delete_connection(other.id, other.name, vs.win, {});
  ASSERT_EQ(open(), 1u);
  const auto confirmation = stack()->top();
  ASSERT_TRUE(dialogs::as<dialogs::Confirm>(*confirmation));

  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  auto* ws = vs.newest();
  ASSERT_EQ(vs.fx.win(vs.win).active_view(), ws) << "the new tab is not the one shown";
  // The login reached the server and asked: its question waits, marked on its tab.
  ASSERT_TRUE(until([&] { return ws->any_waits() || open() > 1; })) << sshd.log();
  EXPECT_EQ(open(), 1u) << "the question came up over the confirmation";
  EXPECT_EQ(stack()->top(), confirmation);
  ASSERT_TRUE(focus_in_dialog());
  // The log says what holds the question: the tab is shown, the dialog over it is not closed.
  EXPECT_EQ(logged.with(log::Level::Info, "with no dialog over its window").size(), 1u);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The confirmation's answer is handled once its Enter has returned. In that same turn, with
  // no timer run: the confirmation answered and gone, and the question up with the keys.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_EQ(shell().store().get(other.id), nullptr) << "the Enter did not answer the confirmation";
  ASSERT_EQ(open(), 1u);
  ASSERT_TRUE(dialogs::as<SecretPrompt>(*stack()->top())) << "the question did not come up";
  EXPECT_TRUE(focus_in_dialog());
  EXPECT_FALSE(ws->any_waits());

  QTest::keyClicks(QApplication::focusWidget(), t::PamSshd::kPassword);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
  EXPECT_EQ(t::logged(sshd, "Accepted password", 1), 1u) << sshd.log();
}

}  // namespace
}  // namespace tarnwick::app::testing
