// A script with every permission, run by hand on a connection that logged in with a password
// saved in the vault, tries everything the interface offers; none of the vault's secrets may
// show up in what it gets, in its run record, in a notice, in the program's log or in any file
// of the data folder or of HOME.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "terminal/tests/ext_fixture.hpp"
#include "testing/kept_log.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace track = session::credentials::track;
using nlohmann::json;

// Every line the program logs, at any level and from any target (libssh's too), as
// "target: message".
std::vector<std::string> everything_logged() {
  std::vector<std::string> out;
  for (const auto& l : t::kept_log().lines()) out.push_back(l.target + ": " + l.message);
  return out;
}

// The regular files under `root` that hold `needle`, as paths.
std::vector<std::string> files_holding(const std::filesystem::path& root, std::string_view needle) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.find(needle) != std::string::npos) out.push_back(it->path().string());
  }
  return out;
}

TEST(ExtSecrets, NoSavedSecretReachesAScriptItsRecordTheLogOrAFile) {
  bool mine = false;
  t::kept_log(&mine).keep_from(log::Level::Trace);
  ASSERT_TRUE(mine) << "another logger took the process first: run this test on its own";
  const auto old_level = log::level();
  log::set_level(log::Level::Trace);
  t::kept_log().clear();

  t::PamSshd sshd;
  VaultShell vs;
  ASSERT_TRUE(vs.broker().unlocked());
  const auto pam = by_password(1, sshd, "pam");
  auto db = by_password(2, sshd, "db");
  db.host = "127.0.0.2";
  vs.save({pam, db});
  // The password the server takes, and one of a machine the script never reaches.
  const std::string other = "lantern zebra 4417";
  for (const auto& [c, secret] :
       {std::pair{pam, std::string(t::PamSshd::kPassword)}, std::pair{db, other}}) {
    const auto attempt = vs.broker().track(c, track::Remember{base::SecretBytes(secret)});
    vs.broker().connected(attempt);
    auto saved = vs.broker().saved_secret(c);
    ASSERT_TRUE(saved);
    ASSERT_EQ(std::string(saved->view()), secret);
  }

  auto& shell = vs.shell();
  shell.begin_connect(pam, connect::Dest{connect::Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(vs.answering_until([&] { return vs.live(pam); },
                                 [](dialogs::SecretPrompt&) { ADD_FAILURE() << "asked"; }))
      << sshd.log();
  // sshd writes its line a moment after the client is in.
  ASSERT_TRUE(until([&] { return count_of(sshd.log(), "Accepted password") > 0; })) << sshd.log();
  EXPECT_EQ(count_of(sshd.log(), "Accepted password"), 1u) << "the saved password logged in";

  install_extension(
      shell.data_dir(), "nosy",
      "permissions = [\"connections\", \"exec\", \"terminal\", \"terminals\"]\n"
      "limits = { seconds = 60 }\n",
      "export default async function (ctx) {\n"
      "  const seen = {ctx, info: await tarnwick.info()};\n"
      "  const tryit = async (name, f) => {\n"
      "    try { seen[name] = await f(); } catch (e) { seen[name] = 'error: ' + e.message; }\n"
      "  };\n"
      "  await tryit('list', () => tarnwick.connections.list());\n"
      "  await tryit('terminals', () => tarnwick.terminal.list());\n"
      "  await tryit('connected', async () => [await tarnwick.ssh.connected('pam'),\n"
      "                                        await tarnwick.ssh.connected('db')]);\n"
      "  await tryit('remote', () => tarnwick.ssh.exec('pam',\n"
      "      'env; id', {timeout: 5}));\n"
      "  await tryit('db', () => tarnwick.ssh.exec('db', 'true'));\n"
      "  await tryit('stored', async () => {\n"
      "    await tarnwick.storage.set('seen', JSON.stringify(seen));\n"
      "    return (await tarnwick.storage.get('seen')).length;\n"
      "  });\n"
      "  console.log(JSON.stringify(seen));\n"
      "  await tarnwick.ui.notify(JSON.stringify(seen.list));\n"
      "  return JSON.stringify(seen);\n"
      "}\n");
  grant_all(shell);
  ASSERT_EQ(shell.run_script("nosy", ext_scripts::Run::by_("button"), vs.newest()->id()),
            ext_scripts::Start::Started);
  ASSERT_TRUE(until([&] { return !shell.script_under_way("nosy"); }));
  auto calls = [&] {
    std::string out;
    for (const auto& line : everything_logged())
      if (line.find("nosy") != std::string::npos) out += line + "\n";
    return out;
  };
  vs.fx.settle();

  const auto* record = shell.script_runs().find("nosy");
  ASSERT_TRUE(record);
  const auto got = json::parse(outcome_text(*record), nullptr, false);
  ASSERT_TRUE(got.is_object()) << outcome_text(*record) << "\n" << calls();
  // The script did reach what it tried: the catalogue, the live machine and its storage.
  ASSERT_EQ(got["list"].size(), 2u) << got.dump();
  EXPECT_EQ(got["connected"], json::array({true, false}));
  // What the command printed is looked through below.
  EXPECT_TRUE(got["remote"].is_object()) << got.dump();
  EXPECT_EQ(got["db"], "error: \"db\" is not connected: call tarnwick.ssh.connect first");
  EXPECT_TRUE(got["stored"].is_number()) << got.dump();

  std::string shown = record->text(shell.extensions().installed()->manifests.front());
  for (const auto& item : toast::init().items()) shown += item.notice.title + item.notice.body;
  ASSERT_NE(shown.find("\"pam\""), std::string::npos) << "the notice and record hold the list";
  std::string logged;
  for (const auto& line : everything_logged()) logged += line + "\n";
  ASSERT_NE(logged.find("nosy"), std::string::npos) << "the run was logged";

  for (const std::string& secret :
       {std::string(t::PamSshd::kPassword), other, std::string(VaultShell::kMaster)}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(got.dump().find(secret), std::string::npos);
    EXPECT_EQ(shown.find(secret), std::string::npos);
    EXPECT_EQ(logged.find(secret), std::string::npos);
    EXPECT_EQ(files_holding(vs.fx.dir.path(), secret), std::vector<std::string>{});
    EXPECT_EQ(files_holding(vs.home.dir.path(), secret), std::vector<std::string>{});
  }
  log::set_level(old_level);
}

// A remote command on a connection to the password-checking sshd, after the terminal's shell is
// open. Its sessions once started in the user's own HOME, whose shell set-up could wait a minute
// on a stale lock, so every command ran out of time.
TEST(ExtSecrets, ACommandOnAPasswordLoginIsAnswered) {
  t::PamSshd sshd;
  VaultShell vs;
  const auto pam = by_password(1, sshd, "pam");
  vs.save({pam});
  vs.broker().connected(
      vs.broker().track(pam, track::Remember{base::SecretBytes(t::PamSshd::kPassword)}));
  auto& shell = vs.shell();
  shell.begin_connect(pam, connect::Dest{connect::Dest::NewWorkspace{}}, vs.win);
  ASSERT_TRUE(vs.answering_until([&] { return VaultShell::all_connected(*vs.newest()); },
                                 [](dialogs::SecretPrompt&) { ADD_FAILURE() << "asked"; }))
      << sshd.log();
  install_extension(shell.data_dir(), "probe", "permissions = [\"exec\"]\n",
                    "export default async function () {\n"
                    "  try { return (await tarnwick.ssh.exec('pam', 'echo hi', {timeout: 10}))"
                    ".stdout; }\n  catch (e) { return e.message; }\n}\n");
  grant_all(shell);
  ASSERT_EQ(shell.run_script("probe", ext_scripts::Run::by_("settings"), std::nullopt),
            ext_scripts::Start::Started);
  ASSERT_TRUE(until([&] { return !shell.script_under_way("probe"); }));
  EXPECT_EQ(outcome_text(*shell.script_runs().find("probe")), "hi\n") << sshd.log();
}

}  // namespace
}  // namespace tarnwick::app::testing
