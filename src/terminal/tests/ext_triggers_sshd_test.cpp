// Connect triggers against a real sshd on 127.0.0.1: runs queue one after the other, each
// with its own connection and terminal, and a reconnect stops the run of the session before.

#include <nlohmann/json.hpp>

#include <set>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/ext_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using nlohmann::json;

struct ExtTriggers : Connecting {
  t::Sshd sshd;

  json stored(const char* key) {
    extensions::bridge::Env env;
    env.data_dir = shell().data_dir();
    env.catalogue = [this]() -> const config::Connections& {
      return shell().store().connections();
    };
    ext::Manifest m;
    m.id = "on-connect";
    extensions::bridge::Bridge b(m, {}, env);
    auto all = b.storage();
    if (!all || !all->contains(key)) return nullptr;
    return (*all)[key];
  }
  std::vector<std::shared_ptr<content::tab::TerminalTab>> terminals() {
    std::vector<std::shared_ptr<content::tab::TerminalTab>> out;
    for (auto* ws : shell().all_workspaces())
      for (const auto& [id, _] : ws->model().tabs)
        if (auto term = ws->content_of<content::tab::TerminalTab>(id)) out.push_back(term);
    return out;
  }
};

TEST_F(ExtTriggers, ThreeConnectionsInARowRunTheScriptThreeTimes) {
  std::vector<config::Connection> cs = {to_sshd(1, sshd, "web1"), to_sshd(2, sshd, "web2"),
                                        to_sshd(3, sshd, "web3"), to_sshd(4, sshd, "db")};
  cs[3].no_scripts = {"on-connect"};
  save(cs);
  install_extension(shell().data_dir(), "on-connect",
                    "permissions = [\"exec\"]\n[[trigger]]\nkind = \"connect\"\n",
                    "export default async function (ctx) {\n"
                    "  const r = await tarnwick.ssh.exec(ctx.connection.id, 'echo ' + "
                    "ctx.connection.name);\n"
                    "  const seen = (await tarnwick.storage.get('seen')) || [];\n"
                    "  seen.push([r.stdout.trim(), ctx.connection.protocol, ctx.terminal]);\n"
                    "  await tarnwick.storage.set('seen', seen);\n}\n");
  grant_all(shell());
  for (const auto& c : cs) shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(trusting_until([&] {
    return stored("seen").is_array() && stored("seen").size() == 3 &&
           !shell().script_under_way("on-connect");
  })) << sshd.log();
  const auto seen = stored("seen");
  std::set<std::string> names, terms;
  for (const auto& row : seen) {
    names.insert(row[0].get<std::string>());
    EXPECT_EQ(row[1], "ssh");
    terms.insert(row[2].get<std::string>());
  }
  EXPECT_EQ(names, (std::set<std::string>{"web1", "web2", "web3"})) << "db opts out";
  EXPECT_EQ(terms.size(), 3u) << "each run has its own terminal";
}

// A connect-triggered extension that counts its runs in its storage: the first never ends, the
// others end with "run N".
void install_first_run_waits(app::Shell& shell) {
  install_extension(shell.data_dir(), "on-connect",
                    "limits = { seconds = 120 }\n[[trigger]]\nkind = \"connect\"\n",
                    "export default async function () {\n"
                    "  const n = ((await tarnwick.storage.get('n')) || 0) + 1;\n"
                    "  await tarnwick.storage.set('n', n);\n"
                    "  if (n === 1) await new Promise(() => {});\n"
                    "  return 'run ' + n;\n}\n");
}

TEST_F(ExtTriggers, AReconnectStopsTheRunOfTheSessionBefore) {
  const auto c = to_sshd(1, sshd, "web");
  save({c});
  install_first_run_waits(shell());
  grant_all(shell());
  shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(trusting_until([&] { return stored("n") == json(1); })) << sshd.log();
  ASSERT_TRUE(shell().script_runs().running("on-connect"));

  sshd.stop_all();
  sshd.start();
  ASSERT_TRUE(until([&] {
    for (const auto& term : terminals())
      if (term->waiting_to_reconnect()) term->retry_now();
    const auto* r = shell().script_runs().find("on-connect");
    return r && outcome_text(*r) == "run 2";
  })) << sshd.log();
}

// Twenty runs wait at most: the connection after them gets none.
TEST_F(ExtTriggers, ATwentyFirstWaitingRunIsDropped) {
  t::Sshd wide({.config = {"MaxSessions 64"}});
  const auto c = to_sshd(1, wide, "web");
  save({c});
  install_first_run_waits(shell());
  grant_all(shell());
  // The first terminal logs in and its run goes on; the others share its connection.
  shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(trusting_until([&] { return stored("n") == json(1); })) << wide.log();
  constexpr std::size_t kTabs = 22;
  for (std::size_t i = 1; i < kTabs; ++i) shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(until([&] {
    std::size_t up = 0;
    for (const auto& term : terminals()) {
      const auto state = term->session_state();
      up += state && content::connected(*state);
    }
    return up == kTabs;
  })) << wide.log();
  fx.settle();
  ASSERT_TRUE(shell().script_runs().running("on-connect"));

  // The first run goes on while 21 more connect: 20 wait, the last is dropped. Once the first
  // is stopped the waiting ones run one after the other, and when none runs none waits.
  shell().script_runs().stop("on-connect");
  ASSERT_TRUE(until([&] {
    return !shell().script_under_way("on-connect") && stored("n") == json(kTabs - 1);
  })) << stored("n");
  fx.settle();
  EXPECT_FALSE(shell().script_runs().running("on-connect"));
  EXPECT_EQ(stored("n"), json(kTabs - 1));
}

}  // namespace
}  // namespace tarnwick::app::testing
