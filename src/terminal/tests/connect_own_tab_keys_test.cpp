// A tab the user opens takes the keyboard once the dialog that opened it has closed, though its
// login asks nothing, against a real telnet server: what is typed next goes into it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using workspace::WorkspaceEvent;

// Holds one telnet server, one shell and one active window for a whole test, so tabs opened by one
// case are still there when the next case starts.
struct OwnTabKeys : ::testing::Test {
  t::TelnetServer telnetd;
  VaultShell vs;
  // Built in place because the port is known only once the server runs. Members initialise in the
  // order they are declared, so telnetd must stay above this one.
  config::Connection saved = [this] {
    config::Connection c;
    // The pane's + case below asks for its connection by this number, so the two must stay equal.
    c.id = 1;
    c.name = "switch";
    c.host = "127.0.0.1";
    c.port = static_cast<std::uint16_t>(telnetd.port());
    c.protocol = config::TelnetOptions{};
    return c;
  }();
  QWidget* window = nullptr;

  void SetUp() override {
    vs.save({saved});
    window = vs.fx.win(vs.win).handle.data();
    window->show();
    window->activateWindow();
    // Qt reports a focus widget only while a window of the application is active, so without this
    // wait the focus checks would fail for no fault of the tabs. A failure here skips the test
    // body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  Shell& shell() { return vs.shell(); }
  std::string typed_address() const {
    return "telnet://" + t::current_user() + "@127.0.0.1:" + std::to_string(telnetd.port());
  }
  // Every terminal tab of the window's workspaces.
  std::vector<std::shared_ptr<content::tab::TerminalTab>> terminals() {
    std::vector<std::shared_ptr<content::tab::TerminalTab>> out;
    for (const auto& open : vs.fx.win(vs.win).workspaces)
      for (const auto& [tab, _] : open.view->model().tabs)
        if (auto term = open.view->content_of<content::tab::TerminalTab>(tab)) out.push_back(term);
    return out;
  }
};

TEST_F(OwnTabKeys, ATabOpenedByTheUserTakesTheKeysWhateverOpenedIt) {
  struct Case {
    const char* name;
    std::function<void(OwnTabKeys&)> open;
  };
  const Case cases[] = {
      {"quick connect, typed and Enter",
       [](OwnTabKeys& s) {
         quick::open(s.shell(), s.vs.win);
         auto palette = s.vs.top<dialogs::QuickConnect>();
         // A failed ASSERT leaves only this lambda. The test then goes on and stops at its wait
         // for a new tab.
         ASSERT_TRUE(palette);
         s.vs.fx.settle();
         // The keys below are sent straight to the input, which would take them even without the
         // focus, so the focus has to be checked on its own.
         ASSERT_EQ(QApplication::focusWidget(), palette->input());
         QTest::keyClicks(palette->input(), QString::fromStdString(s.typed_address()));
         QTest::keyClick(palette->input(), Qt::Key_Return);
       }},
      {"the pane's + with a saved connection",
       [](OwnTabKeys& s) {
         auto* view = s.vs.fx.win(s.vs.win).active_view();
         const auto pane = *view->model().focus;
         const auto page = view->model().pages[view->model().active].id;
         s.vs.fx.flows->on_workspace_event(
             s.shell(), *view, WorkspaceEvent::Connect{workspace::Place::pane(page, pane), 1},
             s.vs.win);
       }},
      {"the centre",
       [](OwnTabKeys& s) {
         s.vs.fx.flows->activate_workspace(s.shell(), s.vs.win, std::nullopt);
         s.vs.fx.settle();
         s.shell().services().begin_connect(s.shell(), s.saved, ConnectDest{}, s.vs.win);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted afresh for each case because earlier tabs stay open: with 2 there already, the wait
    // below is for 3.
    const auto before = terminals().size();
    c.open(*this);
    ASSERT_TRUE(until([&] { return terminals().size() == before + 1; })) << telnetd.log();
    // Takes the last one listed as the new tab, which holds only while new tabs are listed after
    // the older ones.
    const auto term = terminals().back();
    ASSERT_TRUE(until([&] { return term->view() && term->view()->isVisible(); }));
    vs.fx.settle();
    EXPECT_FALSE(shell().has_modal(vs.win));
    EXPECT_EQ(QApplication::focusWidget(), term->view()) << "the new tab has not the keys";
    ASSERT_TRUE(until([&] {
      const auto state = term->session_state();
      return state && std::holds_alternative<session::state::Connected>(*state);
    })) << telnetd.log();
    // Lets work queued by the connect run first, so that a late change of focus is caught by the
    // second check.
    vs.fx.settle();
    EXPECT_EQ(QApplication::focusWidget(), term->view()) << "the keys left it as it connected";
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
