// A server that goes away for half a minute while its tabs sit in workspaces nobody looks at:
// its key's passphrase was typed once this run, so every tab comes back by itself (its files tab
// too), none of them shown, none asking. Real sshd peers: the server (also the jump host of a
// second one) and the server behind it.

#include <gtest/gtest.h>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "terminal/tests/key_files.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using dialogs::SecretPrompt;

constexpr const char* kPassphrase = "a passphrase typed once";

struct Outage : ::testing::Test {
  t::Sshd server;
  t::Sshd inner;
  VaultShell vs;
  config::Connection web = to_sshd(1, server, "web");
  config::Connection behind = to_sshd(2, inner, "behind");
  std::vector<workspace::WorkspaceView*> hidden;

  void SetUp() override {
    // The server takes a key only its passphrase opens; the vault keeps nothing for it.
    const auto key = keys::ssh_keygen(server.dir(), "locked_key", "ed25519", kPassphrase);
    t::write_file(server.authorized_keys(),
                  t::read_file(server.authorized_keys()) + t::read_file(key.string() + ".pub"));
    web.ssh()->key_path = key;
    behind.jump = config::Jump::saved(1);
    vs.save({web, behind});
    for (const auto* c : {&web, &web, &behind}) {
      auto* ws = vs.open_typing(*c, kPassphrase);
      ASSERT_TRUE(ws) << server.log() << inner.log();
      hidden.push_back(ws);
    }
    // The files tab of that machine rides on the same connection.
    vs.shell().begin_connect(
        web, Dest{Dest::Files{std::nullopt, workspace::Place::right_column(), hidden[0]->id()}},
        vs.win);
    ASSERT_TRUE(until([&] { return hidden[0]->model().tabs.size() == 2 && up() == 4; }))
        << server.log();
    ASSERT_EQ(vs.broker().saved(web), session::credentials::SavedState::NotSaved);
    // The user works in the first workspace meanwhile.
    vs.fx.flows->activate_workspace(vs.shell(), vs.win, 0);
    vs.fx.settle();
  }
  // The tabs of the hidden workspaces whose sessions are up, terminals and files alike.
  std::size_t up() {
    std::size_t n = 0;
    for (auto* ws : hidden) {
      for (const auto& [id, _] : ws->model().tabs) {
        const auto* c = ws->content(id);
        const auto state = c ? c->session_state() : std::nullopt;
        n += state && std::holds_alternative<session::state::Connected>(*state);
      }
    }
    return n;
  }
};

TEST_F(Outage, EveryHiddenTabIsBackWithinTenSecondsOfTheServerWithoutBeingShown) {
  auto* shown = vs.fx.win(vs.win).active_view();
  bool asked = false;
  // Spins the event loop for `span` or until `cond`, noting any question on screen.
  auto watch = [&](auto cond, std::chrono::seconds span) {
    return until(
        [&] {
          asked = asked || vs.top<SecretPrompt>() || vs.top<dialogs::Confirm>();
          return cond();
        },
        span);
  };
  server.stop_all();
  ASSERT_TRUE(watch([&] { return up() == 0; }, std::chrono::seconds(20)));
  watch([] { return false; }, std::chrono::seconds(30));
  server.start();
  EXPECT_TRUE(watch([&] { return up() == 4; }, std::chrono::seconds(10)))
      << up() << " of 4 tabs back\n"
      << server.log() << inner.log();
  EXPECT_FALSE(asked) << "a question came up over the workspace in front";
  EXPECT_EQ(vs.fx.win(vs.win).active_view(), shown) << "a tab was shown";
  for (auto* ws : hidden) EXPECT_FALSE(ws->any_waits());
}

}  // namespace
}  // namespace tarnwick::app::testing
