// When a connect asks for its password: only once its server is reached and its host key
// settled, in the tab's own window while that tab is shown, and not again for what the user
// typed earlier in the run. Against real sshd peers (one that checks passwords, one as the jump
// host in front of it).

#include <gtest/gtest.h>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "testing/kept_log.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using dialogs::SecretPrompt;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

struct LateSecrets : ::testing::Test {
  t::PamSshd sshd;
  VaultShell vs;
  config::Connection conn = by_password(1, sshd, "pam");
  // What came up on the window's stack, in order: "hostkey" or "password".
  std::vector<std::string> asked;

  void SetUp() override { vs.save({conn}); }
  Shell& shell() { return vs.shell(); }
  // What the server logged, once the `expected` logins are written.
  std::size_t accepted(std::size_t expected = 0) const {
    return t::logged(sshd, "Accepted password", expected);
  }
  // Until `cond`: trusts new host keys, types the password into every new prompt (not to be
  // remembered), and notes each question.
  template <class F>
  bool typing_until(F cond, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::set<std::uint64_t> seen;
    return until(
        [&] {
          if (auto q = vs.top<dialogs::Confirm>();
              q && q->title() == text(Key::hostkey_first_title) && seen.insert(q->id()).second) {
            asked.push_back("hostkey");
            q->events().send(dialogs::confirm::Accept{});
          }
          if (auto p = vs.top<SecretPrompt>(); p && seen.insert(p->id()).second) {
            asked.push_back("password");
            VaultShell::type(*p, t::PamSshd::kPassword, false);
          }
          return cond();
        },
        limit);
  }
  std::shared_ptr<content::tab::TerminalTab> terminal(workspace::WorkspaceView& ws) {
    const auto tab = ws.active_tab();
    return tab ? ws.content_of<content::tab::TerminalTab>(tab->first) : nullptr;
  }
  // Ends the tab's session and waits until its pooled connection went with it.
  void hang_up(workspace::WorkspaceView& ws) {
    terminal(ws)->disconnect();
    ASSERT_TRUE(until([&] { return ended(ws) && !vs.live(conn); }));
  }
  // The workspace's only tab ended, and why.
  std::optional<ssh::CloseReason> ended(workspace::WorkspaceView& ws) {
    auto term = terminal(ws);
    auto state = term ? term->session_state() : std::nullopt;
    const auto* end = state ? std::get_if<session::state::Ended>(&*state) : nullptr;
    return end ? std::optional(end->reason) : std::nullopt;
  }
};

TEST_F(LateSecrets, AHostThatCannotBeReachedAsksNothing) {
  auto nohost = conn;
  nohost.id = 2;
  nohost.host = "nohost.invalid";
  vs.save({nohost});
  shell().begin_connect(nohost, Dest{Dest::NewWorkspace{}}, vs.win);
  auto* ws = vs.newest();
  bool prompted = false;
  ASSERT_TRUE(until([&] {
    prompted = prompted || vs.top<SecretPrompt>() != nullptr;
    return ended(*ws).has_value();
  }));
  EXPECT_FALSE(prompted) << "a password asked for a host that does not exist";
  const auto reason = *ended(*ws);
  const auto* why = reason.get<ssh::close::Unreachable>();
  ASSERT_TRUE(why);
  EXPECT_EQ(why->kind, ssh::Unreachable::NoSuchHost);
}

TEST_F(LateSecrets, TheHostKeyIsSettledBeforeThePasswordIsAsked) {
  // A new connect and the reconnect of a tab (as a restored tab starts) go the same way.
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(typing_until([&] { return vs.live(conn); })) << sshd.log();
  EXPECT_EQ(asked, (std::vector<std::string>{"hostkey", "password"}));

  auto* ws = vs.newest();
  hang_up(*ws);
  std::filesystem::remove(shell().data_dir() / "known_hosts");
  ASSERT_TRUE(vs.broker().lock());  // what was typed goes with it: the reconnect must ask
  asked.clear();
  shell().reconnect_tab(ws->id(), ws->active_tab()->first, conn.id, false, vs.win);
  ASSERT_TRUE(typing_until([&] { return vs.live(conn); })) << sshd.log();
  EXPECT_EQ(asked, (std::vector<std::string>{"hostkey", "password"}));
}

TEST_F(LateSecrets, ATypedPasswordServesTheSameLoginUntilTheVaultLocks) {
  auto connect_once = [&] {
    shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
    auto* ws = vs.newest();
    EXPECT_TRUE(typing_until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
    // Closed again, the pooled connection goes with its last tab: the next connect logs in anew.
    vs.fx.flows->close_workspace(shell(), vs.newest());
    vs.fx.settle();
    EXPECT_TRUE(until([&] { return !vs.live(conn); }));
  };
  connect_once();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "password"), 1);
  EXPECT_EQ(vs.broker().saved(conn), session::credentials::SavedState::NotSaved);
  connect_once();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "password"), 1) << "typed once this run";
  EXPECT_EQ(accepted(2), 2u);

  ASSERT_TRUE(vs.broker().lock());
  connect_once();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "password"), 2) << "the vault locked";
  EXPECT_EQ(accepted(3), 3u);
}

TEST_F(LateSecrets, AQuestionWaitsUntilItsTabIsShown) {
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(typing_until([&] { return vs.live(conn); })) << sshd.log();
  auto* ws = vs.newest();
  const auto tab = ws->active_tab()->first;
  ASSERT_TRUE(vs.broker().lock());  // what was typed goes with it: the reconnect must ask
  // Another workspace is in front when the tab reconnects.
  auto& w = vs.fx.win(vs.win);
  vs.fx.flows->activate_workspace(shell(), vs.win, 0);
  vs.fx.settle();
  ASSERT_NE(w.active_view(), ws);
  hang_up(*ws);
  auto& logged = t::kept_log();
  logged.clear();
  shell().reconnect_tab(ws->id(), tab, conn.id, false, vs.win);
  // Its login reaches the server and asks; nothing comes up over the other workspace.
  ASSERT_TRUE(until([&] { return count_of(sshd.log(), "Connection from") >= 2; })) << sshd.log();
  bool prompted = false;
  until(
      [&] {
        prompted = prompted || vs.top<SecretPrompt>() != nullptr;
        return false;
      },
      std::chrono::seconds(2));
  EXPECT_FALSE(prompted) << "asked over another workspace";
  // The wait is told once, however often it is looked at.
  EXPECT_EQ(logged.with(log::Level::Info, "waits until its tab is shown").size(), 1u);

  for (std::size_t i = 0; i < w.workspaces.size(); ++i) {
    if (w.workspaces[i].view.get() == ws) vs.fx.flows->activate_workspace(shell(), vs.win, i);
  }
  asked.clear();
  ASSERT_TRUE(typing_until([&] { return vs.live(conn); })) << sshd.log();
  EXPECT_EQ(asked, (std::vector<std::string>{"password"}));
}

// A tab reconnecting out of sight whose answer the program has: typed earlier in this run, or
// kept in the unlocked vault for an automatic login. Nobody need be asked, so nothing waits for
// the tab to be shown.
TEST_F(LateSecrets, AnAnswerTheProgramHasIsGivenAtOnceToAHiddenTab) {
  struct Case {
    const char* name;
    config::AuthKind auth;
  };
  // The vault's first: what is typed would serve the automatic login as well.
  for (const auto& c : {Case{"kept in the vault", config::AuthKind::Auto},
                        Case{"typed earlier", config::AuthKind::Password}}) {
    SCOPED_TRACE(c.name);
    auto own = conn;
    own.id = 20 + static_cast<std::uint64_t>(c.auth);
    own.ssh()->auth = c.auth;
    vs.save({own});
    if (c.auth == config::AuthKind::Auto) {
      const auto kept = vs.broker().track(
          own, session::credentials::track::Remember{base::SecretBytes(t::PamSshd::kPassword)});
      ASSERT_FALSE(vs.broker().connected(kept));
    }
    const auto before = vs.fx.win(vs.win).workspaces.size();
    shell().begin_connect(own, Dest{Dest::NewWorkspace{}}, vs.win);
    ASSERT_TRUE(typing_until([&] {
      return vs.fx.win(vs.win).workspaces.size() > before &&
             VaultShell::all_connected(*vs.newest());
    })) << sshd.log();
    auto* ws = vs.newest();
    const auto tab = ws->active_tab()->first;
    vs.fx.flows->activate_workspace(shell(), vs.win, 0);
    vs.fx.settle();
    terminal(*ws)->disconnect();
    ASSERT_TRUE(until([&] { return ended(*ws) && !vs.live(own); }));
    asked.clear();
    const auto accepted_before = accepted();
    shell().reconnect_tab(ws->id(), tab, own.id, false, vs.win);
    EXPECT_TRUE(
        typing_until([&] { return VaultShell::all_connected(*ws); }, std::chrono::seconds(15)))
        << "still waiting for its tab\n"
        << sshd.log();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(accepted(accepted_before + 1), accepted_before + 1);
    EXPECT_NE(vs.fx.win(vs.win).active_view(), ws);
  }
}

// The server ends a login after two seconds without an answer; the question waits longer for
// its tab. Answered then, the login starts afresh and takes the answer: no failure blamed on
// the server for a wait the program chose.
TEST(LateGrace, ALoginWhoseQuestionOutwaitedTheServerStartsAfreshWhenAnswered) {
  t::PamSshd sshd({"LoginGraceTime 2"});
  VaultShell vs;
  const auto conn = by_password(1, sshd, "pam");
  vs.save({conn});
  vs.shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  auto* ws = vs.newest();
  ASSERT_TRUE(vs.answering_until(
      [&] { return VaultShell::all_connected(*ws); },
      [](SecretPrompt& p) { VaultShell::type(p, t::PamSshd::kPassword, false); }))
      << sshd.log();
  const auto tab = ws->active_tab()->first;
  auto term = ws->content_of<content::tab::TerminalTab>(tab);
  ASSERT_TRUE(vs.broker().lock());  // what was typed goes with it: the reconnect must ask
  vs.fx.flows->activate_workspace(vs.shell(), vs.win, 0);
  vs.fx.settle();
  term->disconnect();
  ASSERT_TRUE(until([&] { return !VaultShell::all_connected(*ws) && !vs.live(conn); }));

  vs.shell().reconnect_tab(ws->id(), tab, conn.id, false, vs.win);
  // The question waits; the server gives up on the login meanwhile (without a word in its log).
  ASSERT_TRUE(until([&] { return ws->any_waits(); })) << sshd.log();
  until([] { return false; }, std::chrono::seconds(5));
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr);
  vs.show(ws);
  bool ended = false;
  int prompts = 0;
  ASSERT_TRUE(vs.answering_until(
      [&] {
        const auto state = term->session_state();
        ended = ended || (state && std::holds_alternative<session::state::Ended>(*state));
        return VaultShell::all_connected(*ws);
      },
      [&](SecretPrompt& p) {
        ++prompts;
        VaultShell::type(p, t::PamSshd::kPassword, false);
      }))
      << sshd.log();
  EXPECT_EQ(prompts, 1) << "asked once; the new login takes that answer";
  EXPECT_FALSE(ended) << "the wait ended the session";
  EXPECT_EQ(t::logged(sshd, "Accepted password", 2), 2u) << sshd.log();
}

// ---- three tabs through a jump host that goes down and comes back ----

struct LateThroughJump : LateSecrets {
  t::Sshd jump;
  config::Connection bastion = to_sshd(10, jump, "bastion");
  config::Connection web = by_password(11, sshd, "web");
  config::Connection db = by_password(12, sshd, "db");

  void SetUp() override {
    web.jump = config::Jump::saved(10);
    db.jump = config::Jump::saved(10);
    vs.save({bastion, web, db});
  }
};

TEST_F(LateThroughJump, NothingIsAskedWhileTheJumpHostIsDownNorAgainOnceItIsBack) {
  shell().begin_connect(web, Dest{Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(typing_until([&] { return vs.live(web); })) << jump.log() << sshd.log();
  auto* ws = vs.newest();
  ASSERT_TRUE(until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
  for (const auto* c : {&web, &db}) {
    shell().begin_connect(*c, Dest{Dest::Terminal{workspace::Place::right_column(), ws->id()}},
                          vs.win);
  }
  ASSERT_TRUE(typing_until([&] { return VaultShell::all_connected(*ws); })) << sshd.log();
  ASSERT_EQ(ws->model().tabs.size(), 3u);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "password"), 1)
      << "db is the same login by the same road";

  auto terminals = [&] {
    std::vector<std::shared_ptr<content::tab::TerminalTab>> out;
    for (const auto& [id, _] : ws->model().tabs) {
      if (auto term = ws->content_of<content::tab::TerminalTab>(id)) out.push_back(term);
    }
    return out;
  };
  auto nudge = [&] {
    for (const auto& term : terminals())
      if (term->waiting_to_reconnect()) term->retry_now();
  };
  asked.clear();
  jump.stop_all();
  ASSERT_TRUE(until([&] { return !VaultShell::all_connected(*ws); }));
  // Down a while: the tabs try and fail (by their own schedule, then once more at once: every
  // try counts against the nine they make), and none of them asks anything.
  bool prompted = false;
  const auto watch = [&](std::chrono::seconds span) {
    until(
        [&] {
          prompted = prompted || vs.top<SecretPrompt>() != nullptr;
          return false;
        },
        span);
  };
  watch(std::chrono::seconds(3));
  nudge();
  watch(std::chrono::seconds(2));
  EXPECT_FALSE(prompted) << "asked while the jump host was down";
  jump.start();
  ASSERT_TRUE(typing_until([&] {
    nudge();
    return VaultShell::all_connected(*ws);
  })) << jump.log()
      << sshd.log();
  EXPECT_TRUE(asked.empty()) << asked.front();
}

}  // namespace
}  // namespace tarnwick::app::testing
