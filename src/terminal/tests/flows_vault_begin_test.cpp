// The login step of a connect on a shell with a real secret broker (no vault yet): which logins
// start at once, which ask (only when their server, reached, asks), what the secret prompt's
// answers do, and the private-key checks that read the key file off the UI thread. The started
// logins are caught at the finish step; the server's question is put to the shell as a running
// login puts it.

#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/tests/vault_fixture.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;

TEST_F(VaultBegin, LoginsThatNeedNoSecretStartAtOnce) {
  connect::Pending serial;
  serial.connection.id = 1;
  serial.connection.protocol = config::SerialOptions{};
  connect::Pending manual;
  manual.connection.id = 2;
  manual.connection.protocol = config::TelnetOptions{};
  shell->begin(std::move(serial), win);
  shell->begin(std::move(manual), win);
  shell->begin(ssh(3, config::AuthKind::Auto), win);
  EXPECT_EQ(caught->started,
            (std::vector<Started>{{1, "auto", ""}, {2, "auto", ""}, {3, "auto", ""}}));
  EXPECT_EQ(prompt(), nullptr);
  // Numbered by the broker, which keeps nothing for logins without a secret to settle.
  EXPECT_EQ(caught->attempts, (std::vector<connect::Attempt>{1, 2, 3}));
  EXPECT_EQ(caught->credentials()->attempts(), 0u);
}

TEST_F(VaultBegin, APasswordIsAskedWhenTheServerAsksAndTheAnswerGoesToTheLogin) {
  shell->begin(ssh(4, config::AuthKind::Password), win);
  EXPECT_EQ(prompt(), nullptr) << "asked before the server was reached";
  EXPECT_EQ(caught->started, (std::vector<Started>{{4, "asks", ""}}));
  auto first = server_asks();
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->remember());
  EXPECT_EQ(prompt()->title(), "Enter server password");
  answer("pw1", false);
  // A second answer of the same prompt finds the login answered.
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(answered(first), "pw1");

  // With Remember and no vault the vault is set up first; declining it ends the login.
  shell->begin(ssh(5, config::AuthKind::Password), win);
  auto second = server_asks();
  answer("pw2", true);
  auto setup = top<dialogs::MasterSetup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(answered(second), "(waiting)");
  setup->cancel();
  EXPECT_EQ(count<dialogs::MasterSetup>(), 0u);
  EXPECT_EQ(answered(second), "(cancelled)");
  EXPECT_EQ(caught->started.size(), 2u);
}

TEST_F(VaultBegin, ANoteAsksAgainWithRememberTicked) {
  auto p = ssh(6, config::AuthKind::Password);
  p.note = std::make_shared<const std::string>("The server rejected the saved password.");
  p.rejected = true;
  shell->begin(std::move(p), win);
  EXPECT_EQ(prompt(), nullptr);
  auto asked = server_asks();
  ASSERT_NE(prompt(), nullptr);
  EXPECT_TRUE(prompt()->remember());
  // Wrong again: the next question says so, and keeps nothing unless told to.
  answer("nope", false);
  EXPECT_EQ(answered(asked), "nope");
  auto again = server_asks(true);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->remember());
}

TEST_F(VaultBegin, CancellingEndsAnSshConnectButATelnetOneGoesOnWithout) {
  shell->begin(ssh(7, config::AuthKind::Password), win);
  auto asked = server_asks();
  prompt()->escape();
  EXPECT_EQ(answered(asked), "(cancelled)");
  connect::Pending telnet;
  telnet.connection.id = 8;
  telnet.connection.protocol = config::TelnetOptions{config::TelnetLogin::Password, std::nullopt};
  shell->begin(std::move(telnet), win);
  ASSERT_NE(prompt(), nullptr);
  prompt()->escape();
  EXPECT_EQ(caught->started, (std::vector<Started>{{7, "asks", ""}, {8, "auto", ""}}));
  EXPECT_EQ(prompt(), nullptr);
}

TEST_F(VaultBegin, ASecretTypedInTheFormIsUsedWithoutAsking) {
  auto p = ssh(9, config::AuthKind::Password);
  ASSERT_TRUE(caught->credentials()->set_form_secret(
      p.connection, session::credentials::FormSecret{base::SecretBytes("typed"), false}, false));
  shell->begin(std::move(p), win);
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(caught->started, (std::vector<Started>{{9, "password", "typed"}}));
}

TEST_F(VaultBegin, PrivateKeys) {
  t::TempDir keys{"tarnwick-begin-keys"};
  const auto plain = keys.path() / "plain";
  const auto locked = keys.path() / "locked";
  ASSERT_EQ(t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", plain.string()}).exit_code,
            0);
  ASSERT_EQ(
      t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "pass", "-f", locked.string()}).exit_code,
      0);
  auto with_key = [](std::uint64_t id, std::filesystem::path path) {
    auto p = ssh(id, config::AuthKind::Key);
    p.connection.ssh()->key_path = std::move(path);
    return p;
  };

  // No passphrase: the login starts once the file was read.
  shell->begin(with_key(10, plain), win);
  ASSERT_TRUE(settled_by([&] { return !caught->started.empty(); }));
  EXPECT_EQ(caught->started.back(), (Started{10, "key", ""}));

  // An encrypted key's passphrase is asked for once the server asks, then goes to the login.
  shell->begin(with_key(11, locked), win);
  ASSERT_TRUE(settled_by([&] { return caught->started.size() == 2; }));
  EXPECT_EQ(caught->started.back(), (Started{11, "key asks", ""}));
  EXPECT_EQ(prompt(), nullptr);
  auto asked = server_asks();
  ASSERT_NE(prompt(), nullptr);
  EXPECT_EQ(prompt()->title(), "Enter key passphrase");
  answer("pass", false);
  EXPECT_EQ(answered(asked), "pass");

  // A missing file is a notice naming the path; nothing starts.
  shell->begin(with_key(12, keys.path() / "none"), win);
  ASSERT_TRUE(settled_by([&] { return !dialogs_shown().empty(); }));
  EXPECT_EQ(dialogs_shown(), (std::vector<std::string>{"Cannot read the private key"}));
  EXPECT_EQ(caught->started.size(), 2u);

  // A key kept in the vault while there is no vault: the login is dropped with its notice.
  auto stored = ssh(13, config::AuthKind::Key);
  stored.connection.ssh()->key_id = "00000000000000aa";
  shell->begin(std::move(stored), win);
  EXPECT_EQ(caught->dropped, (std::vector<std::uint64_t>{13}));
  EXPECT_EQ(dialogs_shown().back(), "Private key not found");
}

TEST_F(VaultBeginWithVault, ARememberedPasswordIsUsedNextTimeAndAskedForWhileLocked) {
  shell->begin(ssh(20, config::AuthKind::Password), win);
  auto asked = server_asks();
  answer("kept", true);
  ASSERT_EQ(answered(asked), "kept");
  // Stored once the server accepted it.
  EXPECT_FALSE(vault().connected(caught->attempts.back()).has_value());

  shell->begin(ssh(20, config::AuthKind::Password), win);
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(caught->started.back(), (Started{20, "password", "kept"}));

  // The title bar's lock; then the master prompt asks, and the user types the password instead.
  shell->services().toggle_lock(*shell, win);
  EXPECT_FALSE(vault().unlocked());
  shell->begin(ssh(20, config::AuthKind::Password), win);
  EXPECT_EQ(top<dialogs::MasterPrompt>(), nullptr) << "unlocked before the server asks";
  auto locked = server_asks();
  auto master = top<dialogs::MasterPrompt>();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->subtitle(), "Connecting to web uses a saved password.");
  master->type_instead();
  EXPECT_EQ(count<dialogs::MasterPrompt>(), 0u);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->remember());
  answer("typed", false);
  EXPECT_EQ(answered(locked), "typed");
}

TEST_F(VaultBeginWithVault, EveryUseLocksOnceTheSavedPasswordWasHandedOver) {
  shell->settings_file().settings.lock_after = config::settings::LockAfter::EveryUse;
  shell->begin(ssh(21, config::AuthKind::Password), win);
  auto asked = server_asks();
  answer("kept", true);
  ASSERT_FALSE(vault().connected(caught->attempts.back()).has_value());
  unlock();
  ASSERT_TRUE(vault().unlocked());
  shell->begin(ssh(21, config::AuthKind::Password), win);
  EXPECT_EQ(caught->started.back(), (Started{21, "password", "kept"}));
  EXPECT_FALSE(vault().unlocked());
}

TEST_F(VaultBeginWithVault, ASavedFormForgetsOrMovesTheConnectionsOwnSecret) {
  auto remembered = [&](std::uint64_t id) {
    shell->begin(ssh(id, config::AuthKind::Password), win);
    auto asked = server_asks();
    answer("old", true);
    ASSERT_FALSE(vault().connected(caught->attempts.back()).has_value());
  };
  remembered(30);
  remembered(31);
  auto c30 = ssh(30, config::AuthKind::Password).connection;
  EXPECT_TRUE(shell->form_saved(c30, std::nullopt, true, win));
  EXPECT_EQ(vault().saved(c30), session::credentials::SavedState::NotSaved);

  // Now logging in through a login credential: its own password goes.
  auto c31 = ssh(31, config::AuthKind::Password).connection;
  c31.ssh()->auth = config::AuthKind::Credential;
  c31.ssh()->credential = 5;
  EXPECT_TRUE(shell->form_saved(c31, std::nullopt, false, win));
  EXPECT_EQ(vault().saved_flags(ssh(31, config::AuthKind::Password).connection),
            (session::credentials::SavedFlags{false, false}));
}

TEST_F(VaultBeginWithVault, ContinuationsStoreCopyOrChangeNothing) {
  config::Credential ops{.id = 7, .name = "ops", .user = "ann"};
  config::Credential spare{.id = 8, .name = "spare", .user = "ann"};
  shell->run_then(vaults::then::SaveCredentialSecret{ops, base::SecretBytes("s3")}, win);
  EXPECT_TRUE(vault().credential_flags(7).password);
  // Nothing saved under that id: the credential gets nothing.
  shell->run_then(vaults::then::CopyToCredential{"conn:99:password", spare}, win);
  EXPECT_EQ(vault().credential_flags(8), (session::credentials::SavedFlags{false, false}));
  // A connection's remembered password copied over.
  shell->begin(ssh(40, config::AuthKind::Password), win);
  auto asked = server_asks();
  answer("moved", true);
  ASSERT_FALSE(vault().connected(caught->attempts.back()).has_value());
  const auto ids = vault().saved_ids();
  ASSERT_EQ(ids.size(), 2u);
  const std::string conn_id = ids[0].starts_with("conn:") ? ids[0] : ids[1];
  shell->run_then(vaults::then::CopyToCredential{conn_id, spare}, win);
  EXPECT_TRUE(vault().credential_flags(8).password);
}

}  // namespace
}  // namespace tarnwick::app::testing
