// Password logins through the program's secret broker and its dialogs, against an sshd that
// checks passwords: what a remembered password spares the next terminal, a saved password the
// server no longer takes, a remember the vault could not take, a route through a proxy and two
// jump hosts, and a workspace closed while its password was being asked.

#include <gtest/gtest.h>

#include <algorithm>

#include "session/credentials/credentials.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace track = session::credentials::track;
using connect::Dest;
using dialogs::SecretPrompt;
using session::credentials::SavedState;

struct ConnectPasswords : ::testing::Test {
  t::PamSshd sshd;
  VaultShell vs;
  config::Connection conn = by_password(1, sshd, "pam");

  void SetUp() override {
    ASSERT_TRUE(vs.broker().unlocked());
    vs.save({conn});
  }
  Shell& shell() { return vs.shell(); }
  // What the server logged, once the `expected` logins are written.
  std::size_t accepted(std::size_t expected = 0) const {
    return t::logged(sshd, "Accepted password", expected);
  }
  std::string saved() {
    auto s = vs.broker().saved_secret(conn);
    return s ? std::string(s->view()) : std::string("(none)");
  }
};

TEST_F(ConnectPasswords, ARememberedPasswordIsKeptAndASecondTerminalOfTheLiveOneAsksNothing) {
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(
      vs.answering_until([&] { return vs.live(conn) && saved() != "(none)"; },
                         [](SecretPrompt& p) { VaultShell::type(p, t::PamSshd::kPassword, true); }))
      << sshd.log();
  EXPECT_EQ(saved(), t::PamSshd::kPassword);
  ASSERT_EQ(accepted(1), 1u);

  // Locked, the vault has nothing to say about a terminal over the live connection.
  ASSERT_TRUE(vs.broker().lock());
  auto* ws = vs.newest();
  shell().begin_connect(conn, Dest{Dest::Terminal{workspace::Place::right_column(), ws->id()}},
                        vs.win);
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr);
  EXPECT_EQ(vs.top<dialogs::MasterPrompt>(), nullptr);
  EXPECT_EQ(ws->model().tabs.size(), 2u);
  ASSERT_TRUE(until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
  EXPECT_EQ(accepted(1), 1u);
  EXPECT_FALSE(vs.broker().unlocked());
}

TEST_F(ConnectPasswords, ARejectedSavedPasswordIsAskedAgainInTheSameTabOnce) {
  // The vault holds a password the server no longer takes: it was changed there since.
  const auto old = vs.broker().track(conn, track::Remember{base::SecretBytes("an old password")});
  ASSERT_FALSE(vs.broker().connected(old));
  ASSERT_EQ(saved(), "an old password");

  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr) << "the saved password is tried first";
  const auto before = vs.fx.win(vs.win).workspaces.size();
  std::vector<std::vector<std::string>> prompts;
  ASSERT_TRUE(vs.answering_until([&] { return vs.live(conn) && saved() == t::PamSshd::kPassword; },
                                 [&](SecretPrompt& p) {
                                   prompts.push_back(vs.card_texts());
                                   EXPECT_TRUE(p.remember()) << "typed to replace the saved one";
                                   VaultShell::type(p, t::PamSshd::kPassword, p.remember());
                                 }))
      << sshd.log();
  ASSERT_EQ(prompts.size(), 1u);
  const std::string note(i18n::t(i18n::Key::vault_saved_rejected));
  EXPECT_EQ(std::count(prompts[0].begin(), prompts[0].end(), note), 1) << "shown once";

  // The tab the saved password failed in is the one that logged in.
  EXPECT_EQ(vs.fx.win(vs.win).workspaces.size(), before);
  auto* ws = vs.newest();
  EXPECT_EQ(ws->model().tabs.size(), 1u);
  ASSERT_TRUE(until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
  EXPECT_EQ(accepted(1), 1u);  // the refusal before it is written by then
  EXPECT_EQ(count_of(sshd.log(), "Failed password"), 1u) << sshd.log();
}

TEST_F(ConnectPasswords, ARememberTheVaultCouldNotTakeIsToldNamingTheConnection) {
  std::vector<toast::Notice> warnings;
  auto seen = toast::init().observe([&] {
    for (const auto& item : toast::init().items()) {
      if (item.notice.warning && item.notice.window == vs.win) warnings.push_back(item.notice);
    }
  });
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  // Asked once the server is reached and its key trusted.
  ASSERT_TRUE(
      vs.answering_until([&] { return vs.top<SecretPrompt>() != nullptr; }, [](SecretPrompt&) {}));
  auto p = vs.top<SecretPrompt>();
  VaultShell::type(*p, t::PamSshd::kPassword, true);
  // The vault is locked (from the title bar, say) before the server answered.
  ASSERT_TRUE(vs.broker().lock());
  ASSERT_TRUE(
      vs.answering_until([&] { return vs.live(conn) && !warnings.empty(); }, [](SecretPrompt&) {}))
      << sshd.log();
  EXPECT_EQ(warnings.front().title, i18n::t(i18n::Key::vault_remember_failed_title));
  EXPECT_NE(warnings.front().body.find("pam"), std::string::npos) << warnings.front().body;
  auto v = vs.broker().lend();
  ASSERT_TRUE(v && v->unlock(VaultShell::kMaster).ok());
  vs.broker().give_back(std::move(*v));
  EXPECT_EQ(vs.broker().saved(conn), SavedState::NotSaved);
}

TEST_F(ConnectPasswords, AWorkspaceClosedWhileItsPasswordIsAskedGetsNothing) {
  const auto ws = vs.fx.win(vs.win).workspaces.front().view->id();
  shell().begin_connect(conn, Dest{Dest::Terminal{workspace::Place::right_column(), ws}}, vs.win);
  ASSERT_TRUE(
      vs.answering_until([&] { return vs.top<SecretPrompt>() != nullptr; }, [](SecretPrompt&) {}));
  auto p = vs.top<SecretPrompt>();
  vs.fx.flows->close_workspace(shell(), vs.fx.win(vs.win).workspaces.front().view.get());
  vs.fx.settle();
  ASSERT_FALSE(shell().workspace_by_id(ws));
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr) << "the question goes with its tab";
  // Typed all the same, into the prompt as it was.
  const auto left = vs.fx.win(vs.win).workspaces.size();
  VaultShell::type(*p, t::PamSshd::kPassword, false);
  vs.fx.settle();
  EXPECT_EQ(vs.fx.win(vs.win).workspaces.size(), left);
  // The login's end at the server is what tells whether it got the password.
  ASSERT_TRUE(until([&] { return sshd.all_ended(); })) << sshd.log();
  EXPECT_FALSE(vs.live(conn));
  EXPECT_EQ(accepted(), 0u) << sshd.log();
}

// ---- a proxy with Basic authentication and two saved jump hosts, every login by password ----

struct ConnectRoutes : ::testing::Test {
  t::PamSshd sshd;
  t::Tinyproxy proxy{{.user = "pxuser", .password = "pxsecret"}};
  config::network::Proxy office{.id = 5,
                                .name = "office",
                                .host = "127.0.0.1",
                                .port = static_cast<std::uint16_t>(proxy.port()),
                                .user = "pxuser"};
  config::Connection a = by_password(1, sshd, "hop a");
  config::Connection b = by_password(2, sshd, "hop b");
  config::Connection server = by_password(3, sshd, "server");

  void SetUp() override {
    a.proxy = 5;
    b.jump = config::Jump::saved(1);
    server.jump = config::Jump::saved(2);
  }
  // Connects `c` in a new workspace, typing each password asked (the proxy's to be
  // remembered); what was asked, in order.
  std::vector<std::string> connect(VaultShell& vs, const config::Connection& c) {
    std::vector<std::string> asked;
    vs.shell().begin_connect(c, Dest{Dest::NewWorkspace{}}, vs.win);
    EXPECT_TRUE(vs.answering_until([&] { return vs.live(c); },
                                   [&](SecretPrompt& p) {
                                     asked.push_back(vs.asked_for());
                                     const bool proxy = asked.back().starts_with("Proxy");
                                     VaultShell::type(p, proxy ? "pxsecret" : t::PamSshd::kPassword,
                                                      proxy);
                                   }))
        << proxy.log() << sshd.log();
    return asked;
  }
};

TEST_F(ConnectRoutes, ThePasswordsAreAskedFromTheComputerOutwardsAndALiveHopSparesTheRest) {
  {
    VaultShell vs;
    vs.save({a, b, server}, {office});
    EXPECT_EQ(connect(vs, server),
              (std::vector<std::string>{"Proxy office", "hop a", "hop b", "server"}));
    auto* ws = vs.newest();
    ASSERT_TRUE(ws->active_tab());
    const auto* machine = ws->model().machine_of(ws->active_tab()->second);
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->via, "Via hop a \u2192 hop b, proxy office");
    const auto kept = vs.broker().proxy_secret(office);
    EXPECT_EQ(kept ? std::string(kept->view()) : "", "pxsecret");
  }
  // With the first hop up already, its proxy and its own login are not asked again.
  VaultShell vs;
  vs.save({a, b, server}, {office});
  EXPECT_EQ(connect(vs, a), (std::vector<std::string>{"Proxy office", "hop a"}));
  EXPECT_EQ(connect(vs, server), (std::vector<std::string>{"hop b", "server"}));
}

TEST_F(ConnectRoutes, CancellingTheProxyPasswordOfAReconnectEndsIt) {
  VaultShell vs;
  vs.save({a, b, server}, {office});
  auto* ws = vs.fx.win(vs.win).workspaces.front().view.get();
  const auto tab = ws->model().tabs.begin()->first;
  vs.shell().reconnect_tab(ws->id(), tab, a.id, false, vs.win);
  ASSERT_EQ(vs.shell().connect_tables().reconnecting.size(), 1u);
  auto p = vs.top<SecretPrompt>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(vs.asked_for(), "Proxy office");
  p->escape();
  vs.fx.settle();
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr);
  EXPECT_TRUE(vs.shell().connect_tables().reconnecting.empty());
  EXPECT_EQ(vs.broker().proxy_saved(office), SavedState::NotSaved);
}

// A reconnect's proxy password is on screen when its tab goes, by each way a tab goes: the
// question goes with it, and what is typed into it all the same goes nowhere.
TEST_F(ConnectRoutes, AProxyPasswordTypedAfterItsTabClosedGoesNowhere) {
  enum class Gone { Tab, Workspace, Window };
  for (const auto gone : {Gone::Tab, Gone::Workspace, Gone::Window}) {
    SCOPED_TRACE(static_cast<int>(gone));
    VaultShell vs;
    vs.save({a, b, server}, {office});
    const auto win = gone == Gone::Window ? vs.fx.open(vs.fx.workspace({live_terminal()})) : vs.win;
    auto* ws = vs.fx.win(win).workspaces.front().view.get();
    const auto tab = ws->model().tabs.begin()->first;
    vs.shell().reconnect_tab(ws->id(), tab, a.id, false, win);
    auto p = vs.top<SecretPrompt>(win);
    ASSERT_NE(p, nullptr);
    switch (gone) {
      case Gone::Tab: ws->close_tab(tab); break;
      case Gone::Workspace: vs.fx.flows->close_workspace(vs.shell(), ws); break;
      case Gone::Window: vs.shell().remove_window(win); break;
    }
    vs.fx.settle();
    if (gone != Gone::Window) EXPECT_EQ(vs.top<SecretPrompt>(win), nullptr);
    EXPECT_TRUE(vs.shell().connect_tables().reconnecting.empty());
    VaultShell::type(*p, "pxsecret", true);
    vs.fx.settle();
    EXPECT_TRUE(vs.shell().connect_tables().reconnecting.empty());
    EXPECT_EQ(vs.broker().proxy_saved(office), SavedState::NotSaved);
    EXPECT_FALSE(vs.live(a));
  }
}

TEST_F(ConnectRoutes, AProxyPasswordToRememberWaitsForTheVaultToBeUnlocked) {
  VaultShell vs;
  vs.save({a, b, server}, {office});
  ASSERT_TRUE(vs.broker().lock());
  vs.shell().begin_connect(a, Dest{Dest::NewWorkspace{}}, vs.win);
  auto p = vs.top<SecretPrompt>();
  ASSERT_NE(p, nullptr);
  VaultShell::type(*p, "pxsecret", true);
  auto master = vs.top<dialogs::MasterPrompt>();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->subtitle(), i18n::t(i18n::Key::vault_unlock_for_save));
  master->password()->set(ui::WipingString(VaultShell::kMaster));
  master->submit();
  std::vector<std::string> asked;
  ASSERT_TRUE(vs.answering_until([&] { return vs.live(a); },
                                 [&](SecretPrompt& next) {
                                   asked.push_back(vs.asked_for());
                                   VaultShell::type(next, t::PamSshd::kPassword, false);
                                 }))
      << proxy.log() << sshd.log();
  EXPECT_EQ(asked, (std::vector<std::string>{"hop a"}));
  const auto kept = vs.broker().proxy_secret(office);
  EXPECT_EQ(kept ? std::string(kept->view()) : "", "pxsecret");
}

}  // namespace
}  // namespace tarnwick::app::testing
