// The tunnels panel on a real X server: from a saved SSH connection's tab the rail opens the
// panel, the rule form adds a local rule to the test's echo server, and a client on its port
// gets the echo while the row counts the connection. With TARNWICK_SHOTS set to a folder, the
// window is saved there at each step (empty panel, form, running row, lost connection). Runs
// only on the xcb platform; start it under xvfb-run.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <fstream>

#include "terminal/app/connect/records.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using content::tunnels::TunnelsTab;

std::vector<pid_t> sessions_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

TEST(TunnelsOnX11, FromTheRailToARuleThatEchoes) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
  t::TempDir home{"tarnwick-home"};
  const QByteArray old_home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home.path().string()));
  TunnelsTab::timing() = content::tunnels::Timing{};
  {
    FlowsShell fx;
    auto s = std::make_unique<ConnectServices>();
    fx.shell->set_services(std::move(s));
    t::Sshd sshd;
    t::EchoServer echo;
    const auto c = to_sshd(1, sshd, "web");
    ASSERT_TRUE(fx.shell->store().change([&](config::Connections& cat) { cat.upsert(c); }));
    // The window shows a terminal of the saved connection, as after a connect.
    auto view =
        workspace::WorkspaceView::with_tab(fx.shell->machine_for(c), model::TabKind::Terminal,
                                           std::make_shared<workspace::testing::FakeTerminal>(),
                                           fx.shell->environment(), fx.shell->tab_factory());
    view->set_viewport(1100, 700);
    const auto win = fx.open(std::move(view));
    auto* window = fx.win(win).handle.data();
    window->setGeometry(0, 0, 1100, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto shots = qEnvironmentVariable("TARNWICK_SHOTS");
    auto shot = [&](const char* name) {
      fx.settle();
      if (!shots.isEmpty()) window->grab().save(shots + "/" + name + ".png");
    };
    auto* ws = fx.win(win).workspaces.front().view.get();
    auto panel = [&]() -> std::shared_ptr<TunnelsTab> {
      for (const auto& [tab, record] : ws->model().tabs)
        if (auto p = ws->content_of<TunnelsTab>(tab)) return p;
      return nullptr;
    };

    ws->rail_click("tunnels", {});
    ASSERT_TRUE(until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      return panel() && panel()->connected();
    })) << sshd.log();
    auto p = panel();
    shot("tunnels-empty");

    auto* add = p->element()->findChild<QWidget*>("tunnel-add");
    ASSERT_TRUE(add && add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    fx.settle();
    auto* stack = fx.shell->stack(win);
    ASSERT_TRUE(stack && !stack->empty());
    auto form = dialogs::as<dialogs::ForwardForm>(*stack->top());
    ASSERT_TRUE(form);
    const int port = t::free_port();
    QTest::keyClicks(form->port_input(), QString::number(port));
    QTest::keyClicks(form->to_port_input(), QString::number(echo.port()));
    QTest::keyClicks(form->note_input(), "echo");
    shot("tunnels-form");
    auto* save = form->element()->findChild<QWidget*>("forward-save");
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    ASSERT_TRUE(until([&] { return p->local_port(1).has_value(); }));
    EXPECT_TRUE(stack->empty());

    // A client that stays connected is counted on the row.
    const int fd = t::connect_local(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(t::write_all(fd, "ping"));
    EXPECT_EQ(t::read_exact(fd, 4), "ping");
    auto status = [&] {
      auto* s = p->element()->findChild<ui::controls::Text*>("tunnel-status-0");
      return s ? s->text() : std::string();
    };
    ASSERT_TRUE(until([&] { return status().find("1 connection \u00b7") != std::string::npos; }))
        << status();
    shot("tunnels-running");
    ::close(fd);

    for (pid_t child : sessions_of(sshd.pid())) ::kill(child, SIGKILL);
    ASSERT_TRUE(until([&] { return !p->is_live() && p->retry_pending(); }));
    shot("tunnels-lost");
    p->cancel_waiting();
  }
  qputenv("HOME", old_home);
}

}  // namespace
}  // namespace tarnwick::app::testing
