// Remote commands of extension scripts against a real sshd on 127.0.0.1, over the connection a
// terminal tab logged in with.

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/ext_fixture.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using nlohmann::json;

struct ExtExec : Connecting {
  t::Sshd sshd;
  config::Connection c = to_sshd(1, sshd, "web");

  void connect_tab() {
    save({c});
    shell().begin_connect(c, Dest{}, win);
    ASSERT_TRUE(trusting_until([&] { return live(c); })) << sshd.log();
  }
  // Runs `body` (the inside of an async default export) and gives what it returned.
  std::string run(const std::string& body, const std::string& extra = "") {
    install_extension(shell().data_dir(), "probe",
                      "permissions = [\"exec\"]\nlimits = { seconds = 120 }\n" + extra,
                      "export default async function (ctx) {\n" + body + "\n}\n");
    grant_all(shell());
    EXPECT_EQ(shell().run_script("probe", ext_scripts::Run::by_("settings"), std::nullopt),
              ext_scripts::Start::Started);
    const bool ended =
        until([&] { return !shell().script_under_way("probe"); }, std::chrono::seconds(150));
    EXPECT_TRUE(ended);
    const auto* r = shell().script_runs().find("probe");
    return r ? outcome_text(*r) : "(no record)";
  }
};

TEST_F(ExtExec, OutputErrorOutputAndExitCode) {
  connect_tab();
  auto out = json::parse(run(
      "return JSON.stringify(await tarnwick.ssh.exec('web', 'echo out; echo err >&2; exit 3'));"));
  EXPECT_EQ(out, (json{{"stdout", "out\n"}, {"stderr", "err\n"}, {"code", 3}}));
  // A command that reads its input ends at once: there is none.
  out = json::parse(run(
      "return JSON.stringify(await tarnwick.ssh.exec('web', 'cat; echo done', {timeout: 30}));"));
  EXPECT_EQ(out, (json{{"stdout", "done\n"}, {"stderr", ""}, {"code", 0}}));
}

TEST_F(ExtExec, LongOutputIsCutNearEightMebibytesAndTheCodeKept) {
  connect_tab();
  auto out = json::parse(
      run("const r = await tarnwick.ssh.exec('web', 'head -c 20971520 /dev/zero | tr \"\\\\0\" a; "
          "exit 4');\n"
          "return JSON.stringify({n: r.stdout.length, code: r.code, "
          "all_a: /^a*$/.test(r.stdout)});"));
  EXPECT_EQ(out["code"], 4);
  EXPECT_TRUE(out["all_a"].get<bool>());
  const auto n = out["n"].get<std::size_t>();
  EXPECT_GE(n, 8u * 1024 * 1024);
  EXPECT_LT(n, 9u * 1024 * 1024);
}

TEST_F(ExtExec, TimeLimitAndTheNinthCommand) {
  connect_tab();
  EXPECT_EQ(run("try { await tarnwick.ssh.exec('web', 'sleep 5', {timeout: 1}); return 'ran'; }"
                " catch (e) { return e.message; }"),
            "timed out after 1 s");
  EXPECT_EQ(
      run("const p = [];\n"
          "for (let i = 0; i < 8; i++) p.push(tarnwick.ssh.exec('web', 'sleep 2; echo ' + i));\n"
          "let ninth;\n"
          "try { await tarnwick.ssh.exec('web', 'true'); ninth = 'ran'; }"
          " catch (e) { ninth = e.message; }\n"
          "const first = await p[0];\n"
          "const next = await tarnwick.ssh.exec('web', 'echo next');\n"
          "await Promise.all(p);\n"
          "return [ninth, first.stdout, next.stdout].join('|');"),
      "8 commands are already running: wait for one to finish|0\n|next\n");
}

// A session the server refuses is an error, not an answer with nothing printed and no code.
TEST_F(ExtExec, ASessionTheServerRefusesIsAnError) {
  t::Sshd one({.config = {"MaxSessions 1"}});
  c = to_sshd(1, one, "web");
  connect_tab();
  // The tab's shell takes the one session (it may still be on its way once the login is done).
  ASSERT_TRUE(until([&] { return count_of(one.log(), "Starting session: shell") == 1; }))
      << one.log();
  const auto text =
      run("try { return JSON.stringify(await tarnwick.ssh.exec('web', 'echo hi')); }"
          " catch (e) { return 'error: ' + e.message; }");
  EXPECT_EQ(text.rfind("error: the command could not be started: ", 0), 0u) << text;
}

// Each answer comes as its command ends, however its last output and its end cross the wake-up
// of the UI thread: a lost one would leave a command waiting out its limit.
TEST_F(ExtExec, CommandsOneAfterAnotherEachEndAsTheirCommandDoes) {
  connect_tab();
  EXPECT_EQ(run("for (let i = 0; i < 300; i++) {\n"
                "  try { await tarnwick.ssh.exec('web', 'echo ' + i, {timeout: 10}); }\n"
                "  catch (e) { return i + ': ' + e.message; }\n"
                "}\nreturn 'all';"),
            "all");
}

TEST_F(ExtExec, AServerThatGoesDownEndsTheCommandWithoutACode) {
  connect_tab();
  // The sleep is this test's own by the port in it: the same test beside this one, run by the
  // same user, must not pass for it. The bracket keeps the pattern from matching the shell that
  // runs pgrep.
  const auto port = std::to_string(sshd.port());
  const std::string command = "echo start; sleep 4207" + port;
  const std::string running =
      "pgrep -f 'sleep 420[7]" + port + "$' -u " + sshd.user() + " >/dev/null";
  install_extension(shell().data_dir(), "probe", "permissions = [\"exec\"]\n",
                    "export default async function () {\n"
                    "  const r = await tarnwick.ssh.exec('web', '" +
                        command +
                        "', {timeout: 120});\n"
                        "  return JSON.stringify(r);\n}\n");
  grant_all(shell());
  ASSERT_EQ(shell().run_script("probe", ext_scripts::Run::by_("settings"), std::nullopt),
            ext_scripts::Start::Started);
  // The command is running once the server has that sleep.
  ASSERT_TRUE(until([&] { return std::system(running.c_str()) == 0; }));
  sshd.stop_all();
  ASSERT_TRUE(until([&] { return !shell().script_under_way("probe"); }));
  const auto text = outcome_text(*shell().script_runs().find("probe"));
  auto out = json::parse(text, nullptr, false);
  ASSERT_FALSE(out.is_discarded()) << text;
  EXPECT_EQ(out["code"], json(nullptr));
  const auto so_far = out["stdout"].get<std::string>();
  EXPECT_TRUE(so_far.empty() || so_far == "start\n") << so_far;
}

// The run's lease does not keep a connection logged in once its last tab is closed.
TEST_F(ExtExec, AClosedLastTabLeavesTheRunNotConnected) {
  connect_tab();
  install_extension(shell().data_dir(), "probe", "permissions = [\"exec\"]\n",
                    "export default async function () {\n"
                    "  await tarnwick.ssh.exec('web', 'true');\n"
                    "  console.log('leased');\n"
                    "  while (await tarnwick.ssh.connected('web')) {}\n"
                    "  try { await tarnwick.ssh.exec('web', 'true'); return 'ran'; }\n"
                    "  catch (e) { return e.message; }\n}\n");
  grant_all(shell());
  ASSERT_EQ(shell().run_script("probe", ext_scripts::Run::by_("settings"), std::nullopt),
            ext_scripts::Start::Started);
  ASSERT_TRUE(until([&] {
    const auto* r = shell().script_runs().find("probe");
    return r && !r->log.empty() && r->log.back().text == "leased";
  }));
  auto* ws = fx.win(win).workspaces.back().view.get();
  ASSERT_TRUE(ws->active_tab());
  ws->close_tab(ws->active_tab()->first);
  ASSERT_TRUE(until([&] { return !shell().script_under_way("probe"); }));
  EXPECT_EQ(outcome_text(*shell().script_runs().find("probe")),
            "\"web\" is not connected: call tarnwick.ssh.connect first");
  EXPECT_FALSE(live(c));
}

// A quick connection the user saved is the saved connection an extension is granted: the
// extension runs on its login, and the saved entry opened next logs in no second time. Alike
// when the form saved it and when it saved itself after its first login.
TEST_F(ExtExec, ASavedQuickConnectionIsFoundAndKeepsItsOneLogin) {
  for (bool by_form : {true, false}) {
    SCOPED_TRACE(by_form ? "saved through the form" : "saved after its first login");
    t::Sshd server;
    shell().flows().update_setting(
        shell(), [&](config::Settings& s) { s.quick_connect_save_direct = !by_form; });
    const std::string typed = fmt::format("{}@127.0.0.1:{}", server.user(), server.port());
    quick::connect_temp(
        shell(), typed, to_sshd(0, server, typed), [](Shell&, WindowId) { return ConnectDest{}; },
        win);
    std::optional<config::Connection> temp;
    for (const auto& each : shell().store().temps())
      if (each.text == typed) temp = each.connection;
    ASSERT_TRUE(temp);
    ASSERT_TRUE(trusting_until([&] { return live(*temp); })) << server.log();
    if (by_form) {
      shell().save_as_connection(temp->id, win);
      auto forms = shell().find_stack(win)->of<dialogs::connection_form::ConnectionForm>();
      ASSERT_EQ(forms.size(), 1u);
      forms[0]->submit(false);
    }
    const config::Connection* saved = nullptr;
    ASSERT_TRUE(until([&] {
      for (const auto& each : shell().store().connections().connections)
        if (each.name == typed) saved = &each;
      return saved != nullptr;
    }));
    const config::Connection entry = *saved;

    EXPECT_EQ(run("return String(await tarnwick.ssh.connected('" + typed + "'));"), "true");
    EXPECT_EQ(run("return (await tarnwick.ssh.exec('" + typed + "', 'echo found')).stdout;"),
              "found\n");
    shell().begin_connect(entry, Dest{}, win);
    ASSERT_TRUE(until([&] { return count_of(server.log(), "Starting session: shell") == 2; }))
        << server.log();
    EXPECT_EQ(t::logged(server, "Accepted publickey", 1), 1u) << server.log();
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
