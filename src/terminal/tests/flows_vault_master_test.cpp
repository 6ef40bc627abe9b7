// The master-password flows on a real broker and a real vault file: set-up with and without the
// device key, unlocking (wrong password, missing device key, recovery code), what a declined
// unlock does to each waiting flow, the change of password, the lock rules on a hand-driven
// clock, the vault's way back from a job whatever happened meanwhile, the Vault page's actions
// and the summary pushed to the settings.

#include <fstream>

#include "base/log.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/vault_fixture.hpp"
#include "testing/kept_log.hpp"
#include "testing/process.hpp"
#include "testing/tree.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace then = vaults::then;
namespace va = model::vault_action;
using std::chrono::seconds;

// The tests drive the shell as a user would: they open a dialog with `open_master`, `open_setup`
// or `vault_action`, fill in the one on top, submit it, and let the event loop run until the vault
// is back from its job. What happens next is decided by the reason or continuation given when the
// dialog was opened, so checks on the outcome belong after the vault's return. The fixture's clock
// is moved by hand, and the summaries and log lines collected along the way are checked beside the
// vault's own state.
constexpr std::string_view kMaster = "correct horse battery";

// The lines the program logs at info level and above, for the few the flows promise.
t::KeptLog& kept() {
  // `kept_log` reports through `mine` whether this log is the one in use. If it is not, the checks
  // made through `logged` would read a log the program does not write to, so the failure is raised
  // here first.
  bool mine = false;
  auto& k = t::kept_log(&mine);
  EXPECT_TRUE(mine) << "another logger took the process first";
  return k;
}

// Fixture with a vault already on disk, locked and without a device key, protected by `kMaster`.
// `VaultSetup` overrides `broker` to start from an empty directory and reuses the rest. Several
// helpers act on the dialog on top in `win`, so a test that changes windows has to set `win`
// before it calls them.
class VaultMaster : public VaultBegin {
 protected:
  void SetUp() override {
    // Made before the base set-up because `hooks` copies this pointer into the broker's clock. A
    // broker built while it was still null would crash as soon as it read the time.
    now = std::make_shared<std::chrono::steady_clock::time_point>();
    VaultBegin::SetUp();
    // The log outlives a single test, so it is emptied once the base set-up is over. Otherwise a
    // "vault locked" line from an earlier test could satisfy `logged` in this one.
    kept().clear();
    log::set_level(log::Level::Info);
    info_sub = shell->vault_info_events().subscribe(
        [this](const model::VaultInfo& i) { pushed.push_back(i); });
  }
  session::Credentials::Hooks hooks() {
    auto h = cheap();
    // The lambda holds its own share of the time point and reads it at each call, so adding to
    // `*now` in a test moves the broker's time at once.
    h.clock = [c = now] { return *c; };
    return h;
  }
  // A locked vault in the data directory; its device key (when on) in a file beside it.
  session::Credentials broker() override {
    // The vault made here is used just to write the file. The broker returned below opens the same
    // directory afresh, without the password, which is why it starts locked.
    auto v = vault::Vault::create(dir, kMaster, vault::device::platform_device_store(dir),
                                  vault::KdfCost{64, 1, 1});
    // The ASSERT macros return void and do not compile in a function that returns a broker, so a
    // failed creation is thrown instead.
    if (!v) throw std::runtime_error(v.error().text());
    return session::Credentials::open(dir, hooks());
  }
  session::Credentials& vault() { return *caught->credentials(); }
  // Waits for the vault thread to give the vault back.
  bool returned() {
    // `qWaitFor` keeps the event loop turning while it polls, so the hand-over to this thread can
    // be processed; a plain sleep would hold it up. It gives up after 60000 ms and returns false.
    // The condition is also true when nothing was lent, so callers check for a busy dialog or a
    // lent vault first where that matters.
    return QTest::qWaitFor(
        [&] { return shell->services().vault_presence() != VaultPresence::Lent; }, 60000);
  }
  // Submits the master prompt on top and waits for its job to end. `busy` is checked before the
  // event loop runs, so the job must have started within `submit`. The prompt may be closed or
  // still open with an error afterwards, so callers look it up again. Pass `recovery` only when
  // the prompt shows that field, as the pointer is used unchecked. A failed ASSERT leaves this
  // helper but not the calling test.
  void submit_master(std::string_view password, std::optional<std::string> recovery = {}) {
    auto d = top<dialogs::MasterPrompt>();
    ASSERT_NE(d, nullptr);
    d->password()->set(ui::WipingString(password));
    if (recovery) d->recovery()->setText(QString::fromStdString(*recovery));
    d->submit();
    EXPECT_TRUE(d->busy());
    ASSERT_TRUE(returned());
  }
  // Reads the vault directory with a separate Python program, so that the file format is checked
  // by something other than the code that wrote it. Names and values come back in hex, and callers
  // search the output with `hex`.
  std::string run_peer(std::string_view password) {
    const auto peer = tarnwick::testing::source_dir() / "src/vault/tests/data/vault_peer.py";
    auto r =
        t::run({"/usr/bin/python3", peer.string(), "read", dir.string(), std::string(password)});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return r.output;
  }
  static std::string hex(std::string_view s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned because a negative `char` would index before the digit
    // table. For example 's' is 0x73: the shift gives 7, the mask gives 3, and "73" is appended.
    for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
    return out;
  }
  bool logged(std::string_view line) const { return kept().has(line); }
  // A running login's question for the password of `target` on `machine`, asked of the shell.
  base::Answer<base::SecretBytes> ask_login(const model::Machine& machine, ssh::Target target,
                                            std::uint64_t attempt) {
    auto [reply, asked] = base::oneshot<base::SecretBytes>();
    workspace::WorkspaceEvent::AskSecret request;
    request.machine = machine;
    request.target = std::move(target);
    request.reply = session::ReplySlot<base::SecretBytes>(std::move(reply));
    request.attempt = attempt;
    shell->ask_for_login(request, win);
    // `asked` is a structured binding, which a return statement does not move from by itself, so
    // the move is spelled out. The caller gets the receiving end and can see with `ready` whether
    // the shell has answered yet.
    return std::move(asked);
  }

  // Shared with the broker's clock. It starts at the clock's epoch and moves when a test adds to
  // it.
  std::shared_ptr<std::chrono::steady_clock::time_point> now;
  // Each summary the shell has sent since the subscription, newest last. Check that it is not
  // empty, or cause a push, before calling `back`.
  std::vector<model::VaultInfo> pushed;
  // Declared after `pushed` and so destroyed before it, since the subscribed callback writes into
  // that vector.
  content::Subscription info_sub;
};

// No vault at start.
class VaultSetup : public VaultMaster {
 protected:
  session::Credentials broker() override { return session::Credentials::open(dir, hooks()); }
  // Fills in and submits the set-up dialog on top, then waits for the vault. The presence must
  // read Lent straight after `submit`, before any event is processed: that shows the work was
  // handed over at once. On success the dialog is gone when this returns; on failure it stays and
  // carries the error.
  void create(bool device_key) {
    auto d = top<dialogs::MasterSetup>();
    ASSERT_NE(d, nullptr);
    d->password()->set(ui::WipingString(kMaster));
    d->again()->set(ui::WipingString(kMaster));
    d->set_device_key(device_key);
    d->submit();
    EXPECT_TRUE(d->busy());
    EXPECT_EQ(shell->services().vault_presence(), VaultPresence::Lent);
    ASSERT_TRUE(returned());
  }
};

// Follows one typed password through the set-up, the recovery code and the login. Connection 5
// gives the entry name "conn:5:password", which is what the Python reader is asked to find further
// down.
TEST_F(VaultSetup, ARememberedPasswordSetsUpTheVaultShowsTheCodeThenLogsIn) {
  shell->begin(ssh(5, config::AuthKind::Password), win);
  auto asked = server_asks();
  answer("server-pw", true);
  create(true);
  EXPECT_TRUE(std::filesystem::exists(dir / "vault.json"));
  EXPECT_TRUE(vault().unlocked());
  EXPECT_TRUE(vault().vault()->device_key_on());
  auto code = top<dialogs::RecoveryView>();
  ASSERT_NE(code, nullptr);
  EXPECT_FALSE(code->review());
  EXPECT_TRUE(code->code().starts_with("TRN1-"));
  EXPECT_EQ(count<dialogs::MasterSetup>(), 0u);
  // The login waits for the code to be kept.
  EXPECT_EQ(answered(asked), "(waiting)");
  code->set_saved(true);
  code->done();
  ASSERT_EQ(answered(asked), "server-pw");
  // Reports the login as accepted, the step after which the remembered password belongs in the
  // file. An empty result means there was nothing to complain about, and the read of the file that
  // follows depends on it.
  EXPECT_FALSE(vault().connected(caught->attempts.back()).has_value());

  // Another reader of the format finds the remembered password under the master password and
  // the device key file the set-up wrote.
  const std::string entries = run_peer(kMaster);
  EXPECT_NE(entries.find(hex("conn:5:password") + " "), std::string::npos) << entries;
  EXPECT_NE(entries.find(hex("server-pw")), std::string::npos) << entries;

  // The next connect asks nothing.
  shell->begin(ssh(5, config::AuthKind::Password), win);
  EXPECT_EQ(top<dialogs::SecretPrompt>(), nullptr);
  // The stored password is handed over with the start of the login, so no question from the server
  // is needed this time.
  EXPECT_EQ(caught->started.back(), (Started{5, "password", "server-pw"}));
  ASSERT_FALSE(pushed.empty());
  EXPECT_TRUE(pushed.back().exists && pushed.back().unlocked && pushed.back().device_key);
}

// The secret for credential 7 travels inside the continuation while the vault is being made. With
// no recovery code to show, nothing stands between the end of the job and the continuation, so the
// flag is already set when `create` returns.
TEST_F(VaultSetup, WithoutTheDeviceKeyTheContinuationRunsAtOnce) {
  shell->open_setup(then::SaveCredentialSecret{{.id = 7, .name = "ops"}, base::SecretBytes("s")},
                    win);
  create(false);
  EXPECT_EQ(top<dialogs::RecoveryView>(), nullptr);
  EXPECT_EQ(count<dialogs::MasterSetup>(), 0u);
  EXPECT_TRUE(vault().credential_flags(7).password);
  EXPECT_FALSE(vault().vault()->device_key_on());
}

TEST_F(VaultSetup, AFailedSetUpShowsWhyAndNeverWritesOverTheFileThere) {
  // Opened while the directory holds no vault; the bad file is written afterwards. The clash is
  // therefore met by the set-up job and not at the moment the dialog opens.
  shell->open_setup(then::Nothing{}, win);
  // A vault file another run left, unreadable now: the set-up must not replace it.
  auto d = top<dialogs::MasterSetup>();
  { std::ofstream(dir / "vault.json") << "{"; }
  create(false);
  // The same dialog object must still be on top, no longer busy, so that the user reads the reason
  // where the attempt was made.
  ASSERT_EQ(top<dialogs::MasterSetup>(), d);
  EXPECT_FALSE(d->busy());
  ASSERT_TRUE(d->error());
  EXPECT_NE(d->error()->find("vault.json"), std::string::npos) << *d->error();
  EXPECT_TRUE(d->error()->starts_with("A vault file is already there (")) << *d->error();
  // Read again from disk: set aside as unreadable, its content kept.
  int kept_files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.path().filename().string().starts_with("vault.json")) continue;
    std::ifstream in(e.path());
    // The comparison adds 1 for a file holding exactly "{". A file that was moved aside or left in
    // place gives a total of 1, an overwritten one gives 0, and a copy left beside the original
    // would give 2. The prefix test above lets a renamed file count too.
    kept_files += std::string(std::istreambuf_iterator<char>(in), {}) == "{";
  }
  EXPECT_EQ(kept_files, 1);
  EXPECT_FALSE(vault().has_vault());
}

// Title and button follow the kind of reason: the four Unlock cases share theirs and the other two
// ask to confirm. The subtitle of an Unlock follows the continuation that waits. Typing the
// password instead is offered for `ConnectSaved`, where the server's own password can replace the
// saved one.
TEST_F(VaultMaster, UnlockTextsByWhatWaits) {
  struct Case {
    const char* what;
    // Builds the reason when its case runs, so each prompt gets a fresh pending connection and
    // secret.
    std::function<vaults::MasterFor()> why;
    std::string title, subtitle, ok;
    bool type_instead;
  };
  const Case cases[] = {
      {"saved password",
       [] {
         return vaults::master_for::Unlock{then::ConnectSaved{ssh(1, config::AuthKind::Password)}};
       },
       "Unlock vault", "Connecting to web uses a saved password.", "Unlock", true},
      {"key in the vault",
       [] { return vaults::master_for::Unlock{then::Begin{ssh(1, config::AuthKind::Key)}}; },
       "Unlock vault", "web uses a private key stored in the vault.", "Unlock", false},
      {"remember after login",
       [] {
         return vaults::master_for::Unlock{
             then::ConnectSaving{ssh(1, config::AuthKind::Password), base::SecretBytes("x")}};
       },
       "Unlock vault", "Unlock to save this password once the connection succeeds.", "Unlock",
       false},
      {"store now", [] { return vaults::master_for::Unlock{then::Forget{"conn:1:password"}}; },
       "Unlock vault", "Enter the master password to use saved passwords.", "Unlock", false},
      {"device key on", [] { return vaults::master_for::DeviceKeyOn{}; }, "Turn on device key",
       "Enter the master password to confirm.", "Confirm", false},
      {"recovery code", [] { return vaults::master_for::RecoveryCode{}; }, "Recovery code",
       "Enter the master password to confirm.", "Confirm", false},
  };
  for (const Case& c : cases) {
    shell->open_master(c.why(), win);
    auto d = top<dialogs::MasterPrompt>();
    ASSERT_NE(d, nullptr) << c.what;
    EXPECT_EQ(d->title(), c.title) << c.what;
    EXPECT_EQ(d->subtitle(), c.subtitle) << c.what;
    EXPECT_EQ(d->ok_label(), c.ok) << c.what;
    EXPECT_EQ(d->allows_type_instead(), c.type_instead) << c.what;
    // Closes the prompt so that the next case starts without one left over.
    d->cancel();
  }
}

// Each case declines the unlock and compares what was started. Flows that can manage without the
// vault go on, such as a telnet login or a proxy password that is used but not kept; those that
// need it end with nothing started.
TEST_F(VaultMaster, ADeclinedUnlockLetsEachFlowGoOnOrEnd) {
  auto telnet = [](std::uint64_t id) {
    connect::Pending p;
    p.connection.id = id;
    p.connection.name = "router";
    p.connection.protocol = config::TelnetOptions{config::TelnetLogin::Password, std::nullopt};
    return p;
  };
  auto routed = [](std::uint64_t id) {
    auto p = ssh(id, config::AuthKind::Auto);
    p.prep = std::make_shared<connect::RoutePrep>();
    return p;
  };
  config::network::Proxy office;
  office.id = 3;
  office.user = "pat";
  struct Case {
    const char* what;
    std::function<vaults::Then()> then;
    bool type_instead;
    // The logins expected to start, as connection id, kind of login and password handed over.
    // Empty means that the flow ended or that it is still asking the user.
    std::vector<Started> started;
    bool asks = false;  // the secret prompt opens, Remember clear
  };
  const Case cases[] = {
      {"saved password, type instead",
       [] { return then::ConnectSaved{ssh(1, config::AuthKind::Password)}; },
       true,
       {},
       true},
      {"saved password, cancel: ssh ends",
       [] { return then::ConnectSaved{ssh(2, config::AuthKind::Password)}; },
       false,
       {}},
      {"saved password, cancel: telnet goes on without",
       [&] { return then::ConnectSaved{telnet(3)}; },
       false,
       {{3, "auto", ""}}},
      {"remember, ssh ends",
       [] {
         return then::ConnectSaving{ssh(4, config::AuthKind::Password), base::SecretBytes("typed")};
       },
       true,
       {}},
      {"remember, telnet uses it unkept",
       [&] {
         return then::ConnectSaving{telnet(5), base::SecretBytes("typed")};
       },
       false,
       {{5, "password", "typed"}}},
      {"key in the vault ends",
       [] { return then::Begin{ssh(6, config::AuthKind::Key)}; },
       false,
       {}},
      {"route ends", [&] { return then::PrepareRoute{routed(7)}; }, false, {}},
      {"proxy password goes on unsaved",
       [&] {
         return then::ProxyPassword{routed(8), office, base::SecretBytes("px")};
       },
       false,
       {{8, "auto", ""}}},
      {"a store is dropped",
       [] {
         return then::SaveCredentialSecret{{.id = 9}, base::SecretBytes("s")};
       },
       false,
       {}},
  };
  for (const Case& c : cases) {
    // Starts pile up across cases, so the list is emptied before each one to make the whole-vector
    // comparison below hold for that case alone.
    caught->started.clear();
    shell->open_master(vaults::master_for::Unlock{c.then()}, win);
    auto d = top<dialogs::MasterPrompt>();
    ASSERT_NE(d, nullptr) << c.what;
    // `type_instead` is called directly, also for the remembered ssh login, whose prompt does not
    // offer it. That case expects the same end as a cancel: nothing started and no question
    // opened.
    if (c.type_instead)
      d->type_instead();
    else
      d->cancel();
    EXPECT_EQ(count<dialogs::MasterPrompt>(), 0u) << c.what;
    EXPECT_EQ(caught->started, c.started) << c.what;
    auto asked = prompt();
    EXPECT_EQ(asked != nullptr, c.asks) << c.what;
    if (asked) {
      EXPECT_FALSE(asked->remember()) << c.what;
      // Closes the secret prompt left by a case that asks, so that the next case does not find it
      // still open.
      asked->escape();
    }
  }
  // The proxy case did go on with its password, yet nothing of it may be stored, because the vault
  // was not opened in any of the cases.
  EXPECT_EQ(vault().proxy_saved(office), session::credentials::SavedState::NotSaved);
  EXPECT_FALSE(vault().unlocked());
}

TEST_F(VaultMaster, AWrongPasswordKeepsThePromptThenTheRightOneRunsTheContinuation) {
  shell->open_master(
      vaults::master_for::Unlock{then::SaveCredentialSecret{{.id = 7}, base::SecretBytes("s")}},
      win);
  // The continuation holds the one copy of the secret given to the shell and has to survive this
  // failed attempt. The second submit supplies no secret, yet credential 7 must have its password
  // afterwards.
  submit_master("not the password");
  auto d = top<dialogs::MasterPrompt>();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->busy());
  EXPECT_EQ(d->error(), "Wrong master password.");
  EXPECT_EQ(d->password()->text(), "");
  EXPECT_FALSE(vault().unlocked());

  submit_master(kMaster);
  EXPECT_EQ(count<dialogs::MasterPrompt>(), 0u);
  EXPECT_TRUE(vault().unlocked());
  EXPECT_TRUE(vault().credential_flags(7).password);
}

// Takes one vault through the life of its device key: turned on, shown again, lost, restored with
// the recovery code and turned off. Each stage relies on the state the previous one left, so their
// order matters.
TEST_F(VaultMaster, DeviceKeyOnThenAComputerWithoutItUsesTheRecoveryCode) {
  shell->vault_action(va::DeviceKeyOn{}, win);
  submit_master(kMaster);
  auto first = top<dialogs::RecoveryView>();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->review());
  // Copied because the code is compared and typed in later, after the dialog that shows it is
  // done.
  const std::string code(first->code());
  first->set_saved(true);
  first->done();
  EXPECT_TRUE(vault().vault()->device_key_on());

  // Shown again on request: the same code, to look at only.
  shell->vault_action(va::ShowRecovery{}, win);
  submit_master(kMaster);
  auto again = top<dialogs::RecoveryView>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->review());
  EXPECT_EQ(again->code(), code);
  again->done();

  // The key file goes (another computer): the prompt asks for the code as well.
  vault().lock();
  std::vector<std::filesystem::path> keys;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with("device-key-")) keys.push_back(e.path());
  // The key file is found by its prefix, since the test does not know the full name. There must be
  // exactly one, or removing `keys[0]` might leave another that still opens the vault.
  ASSERT_EQ(keys.size(), 1u);
  std::filesystem::remove(keys[0]);
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  // The first attempt has the right password and no code. The missing key comes to light through
  // this attempt, after which the prompt stays open with a recovery field for the next two tries.
  submit_master(kMaster);
  auto d = top<dialogs::MasterPrompt>();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->recovery(), nullptr);
  EXPECT_EQ(d->error(),
            "This computer does not have the vault's device key. Enter the recovery code and "
            "the master password.");
  // A malformed code is turned down with its own message and leaves the prompt open, so the
  // correct code can be submitted next without opening it again.
  submit_master(kMaster, "TRN1-ABCD");
  EXPECT_EQ(top<dialogs::MasterPrompt>()->error(),
            "That recovery code is not valid. Check it and try again.");
  submit_master(kMaster, code);
  EXPECT_EQ(count<dialogs::MasterPrompt>(), 0u);
  EXPECT_TRUE(vault().unlocked());
  EXPECT_TRUE(std::filesystem::exists(keys[0])) << "the device key is back on this computer";

  // Turned off, the master password alone opens it.
  shell->vault_action(va::DeviceKeyOff{}, win);
  // The vault is already open here, yet turning the device key off still asks for the master
  // password.
  submit_master(kMaster);
  EXPECT_FALSE(vault().vault()->device_key_on());
  EXPECT_EQ(top<dialogs::RecoveryView>(), nullptr);
  // Asked for the code of a vault without one: the password is checked, nothing is shown.
  shell->vault_action(va::ShowRecovery{}, win);
  submit_master(kMaster);
  EXPECT_EQ(shell->find_stack(win)->size(), 0u);
}

TEST_F(VaultMaster, ChangingThePasswordUnlocksFirstAndCannotBeCancelledMidway) {
  shell->settings_file().settings.lock_after = config::settings::LockAfter::EveryUse;
  shell->vault_action(va::ChangeMasterPassword{}, win);
  auto d = top<dialogs::ChangePassword>();
  ASSERT_NE(d, nullptr);
  auto fill = [&](std::string_view current) {
    d->current()->set(ui::WipingString(current));
    d->password()->set(ui::WipingString("a new master password"));
    d->again()->set(ui::WipingString("a new master password"));
    d->submit();
  };
  // `fill` does not wait by itself, so the test can act on the dialog while the job runs. This
  // wrong current password must leave the dialog usable for the second try.
  fill("wrong");
  ASSERT_TRUE(returned());
  EXPECT_EQ(d->error(), "Wrong master password.");
  EXPECT_FALSE(d->busy());

  fill(kMaster);
  // No event has been processed since the submit, so `cancel` and `escape` are sure to arrive
  // while the change is still running.
  ASSERT_TRUE(d->busy());
  d->cancel();
  d->escape();
  EXPECT_EQ(top<dialogs::ChangePassword>(), d) << "a change under way is not cancelled";
  ASSERT_TRUE(returned());
  EXPECT_EQ(count<dialogs::ChangePassword>(), 0u);
  // Every use: locked again once changed.
  EXPECT_FALSE(vault().unlocked());
  // Borrows the vault from the broker to try both passwords without a dialog, and has to give it
  // back. The old password is tried first, while the vault is still locked, so its failure says
  // something about the password.
  auto v = vault().lend();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->unlock(kMaster).error().kind, vault::Error::WrongPassword);
  EXPECT_TRUE(v->unlock("a new master password").ok());
  vault().give_back(std::move(*v));
}

TEST_F(VaultMaster, LockRulesOnTheClock) {
  using LA = config::settings::LockAfter;
  struct Case {
    LA after;
    seconds idle;
    bool locks;
  };
  // The limit itself counts as reached: five minutes is 5 * 60 = 300 seconds, so 299 idle seconds
  // keep the vault open and 300 lock it. Eight hours is 28800 in the same way. OnExit ignores idle
  // time however long, and EveryUse locks with none at all.
  const Case cases[] = {
      {LA::FiveMinutes, seconds(299), false},    {LA::FiveMinutes, seconds(300), true},
      {LA::ThirtyMinutes, seconds(1799), false}, {LA::ThirtyMinutes, seconds(1800), true},
      {LA::TwoHours, seconds(7200), true},       {LA::EightHours, seconds(28799), false},
      {LA::EightHours, seconds(28800), true},    {LA::OnExit, seconds(1000000), false},
      {LA::EveryUse, seconds(0), true},
  };
  for (const Case& c : cases) {
    shell->settings_file().settings.lock_after = c.after;
    // Unlocks directly, without the prompt and its continuation. After a case that does not lock,
    // the vault is still open, so unlocking an open vault has to succeed as well.
    auto v = vault().lend();
    ASSERT_TRUE(v && v->unlock(kMaster).ok());
    vault().give_back(std::move(*v));
    // Marks a use at the present clock, so that the case's idle time is counted from here. The
    // clock moves forward through the whole loop and is not set back between cases.
    vault().touch();
    *now += c.idle;
    // The rule is applied by this call; moving the clock does not lock anything by itself.
    shell->tick();
    EXPECT_EQ(!vault().unlocked(), c.locks) << static_cast<int>(c.after) << " " << c.idle.count();
  }

  // Not while a login that may still remember a secret runs.
  shell->settings_file().settings.lock_after = LA::FiveMinutes;
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  submit_master(kMaster);
  // This login is tracked and not reported as connected, so its secret is still waiting to be
  // stored and the vault has to stay open for it.
  vault().track(ssh(1, config::AuthKind::Password).connection,
                session::credentials::track::Remember{base::SecretBytes("x")});
  // Changed only after the unlock and the tracking. Under EveryUse from the start, the vault could
  // be locked again before there was a login to hold it open.
  shell->settings_file().settings.lock_after = LA::EveryUse;
  *now += seconds(1);
  shell->tick();
  EXPECT_TRUE(vault().unlocked());

  // The title bar's lock does nothing while a job holds the vault.
  vault().lock();
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  top<dialogs::MasterPrompt>()->password()->set(ui::WipingString(kMaster));
  top<dialogs::MasterPrompt>()->submit();
  shell->services().toggle_lock(*shell, win);
  // The one prompt is the busy one submitted above: the toggle neither closed it nor opened
  // another. Once the vault is back, the same call does lock it.
  EXPECT_EQ(count<dialogs::MasterPrompt>(), 1u);
  ASSERT_TRUE(returned());
  shell->services().toggle_lock(*shell, win);
  EXPECT_FALSE(vault().unlocked());
  EXPECT_TRUE(logged("vault locked"));
}

TEST_F(VaultMaster, AScreenLockDuringAnUnlockLocksAtGiveBack) {
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  auto d = top<dialogs::MasterPrompt>();
  d->password()->set(ui::WipingString(kMaster));
  d->submit();
  ASSERT_EQ(shell->services().vault_presence(), VaultPresence::Lent);
  // Returns false because there is no vault at hand to lock at this moment. The request is
  // remembered all the same and carried out when the job gives the vault back, as the checks after
  // the wait show.
  EXPECT_FALSE(vault().lock_for_screen());
  // While lent the summary says only that a vault exists.
  shell->refresh_vault_info();
  EXPECT_EQ(pushed.back(), (model::VaultInfo{{}, {}, true, false, false}));
  ASSERT_TRUE(returned());
  EXPECT_EQ(count<dialogs::MasterPrompt>(), 0u) << "the unlock itself succeeded";
  EXPECT_FALSE(vault().unlocked());
  EXPECT_TRUE(logged("vault locked: the screen locked while it was busy"));
  EXPECT_TRUE(pushed.back().exists);
  EXPECT_FALSE(pushed.back().unlocked);
}

TEST_F(VaultMaster, WithNoWindowLeftTheVaultStillComesBack) {
  shell->open_master(vaults::master_for::DeviceKeyOn{}, win);
  top<dialogs::MasterPrompt>()->password()->set(ui::WipingString(kMaster));
  top<dialogs::MasterPrompt>()->submit();
  // The window goes with its prompt while the job is still running, so the result has no dialog to
  // return to. The vault must come back nonetheless, or it would stay Lent and block later jobs.
  shell->remove_window(win);
  ASSERT_TRUE(returned());
  EXPECT_EQ(shell->services().vault_presence(), VaultPresence::Held);
  EXPECT_TRUE(vault().unlocked());
  // Nothing left to ask in: the vault takes its next job.
  const WindowId other = open()->id();
  win = other;
  // The earlier job left the vault open, so it is locked here to give the next unlock something to
  // do.
  shell->vault_action(va::Lock{}, win);
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  submit_master(kMaster);
  EXPECT_TRUE(vault().unlocked());
}

TEST_F(VaultMaster, ANewRecoveryCodeIsShownInAnotherWindowWhenItsOwnWent) {
  const WindowId first = win;
  // Opened before the first window is removed, so that a window is there to take the recovery code
  // when the job ends.
  const WindowId second = open()->id();
  shell->open_master(vaults::master_for::DeviceKeyOn{}, first);
  auto* s = shell->find_stack(first);
  auto d = dialogs::as<dialogs::MasterPrompt>(*s->top());
  d->password()->set(ui::WipingString(kMaster));
  d->submit();
  shell->remove_window(first);
  ASSERT_TRUE(returned());
  // The helpers look in `win`, which still names the removed window until this line.
  win = second;
  auto code = top<dialogs::RecoveryView>();
  ASSERT_NE(code, nullptr) << "the old code no longer works: the new one must reach the user";
  EXPECT_FALSE(code->review());
  EXPECT_TRUE(vault().vault()->device_key_on());
}

TEST_F(VaultMaster, ThePageActionsAndTheSummary) {
  auto& catalogue = shell->store().connections();
  auto web = ssh(5, config::AuthKind::Password).connection;
  web.host = "web.example";
  catalogue.connections.push_back(web);
  auto keyed = ssh(6, config::AuthKind::Key).connection;
  // This reference is what counts as a use of the key: the summary reports one user for it, and
  // `RemoveKey` must leave it alone.
  keyed.ssh()->key_id = "00000000000000aa";
  catalogue.connections.push_back(keyed);
  catalogue.credentials.push_back({.id = 7, .name = "ops", .user = "root"});
  catalogue.keys.push_back({.id = "00000000000000aa", .name = "laptop"});
  catalogue.keys.push_back({.id = "00000000000000bb", .name = "spare"});

  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  submit_master(kMaster);
  auto* entries = vault().entries_mut();
  ASSERT_NE(entries, nullptr);
  // Put in after the unlock, whose clean-up could otherwise drop the entry of connection 99, which
  // the catalogue does not contain. Writing to the vault directly bypasses the shell, so the
  // summary has to be refreshed by hand afterwards.
  for (const char* id : {"conn:5:password", "cred:7:passphrase", "conn:99:password",
                         "key:00000000000000aa", "key:00000000000000bb"})
    ASSERT_TRUE(entries->put(id, "x").ok());
  shell->refresh_vault_info();
  // A reference into `pushed`, which may move its elements when another summary arrives. It is
  // read up to the first action below and must not be used after that.
  const model::VaultInfo& info = pushed.back();
  // Passwords and passphrases are listed here, while the two "key:" entries appear under
  // `info.keys`. An entry whose connection is gone shows its raw id as its name, so the user can
  // still find it and forget it.
  EXPECT_EQ(
      info.saved,
      (std::vector<model::SavedSecret>{
          {"conn:5:password", "web", "Password · ann@web.example"},
          {"conn:99:password", "conn:99:password", "Connection deleted"},
          {"cred:7:passphrase", "Credential: ops", "Key passphrase · root · 0 connections"}}));
  ASSERT_EQ(info.keys.size(), 2u);
  EXPECT_EQ(info.keys[0].users, 1u);
  EXPECT_EQ(info.keys[1].users, 0u);
  EXPECT_TRUE(info.exists && info.unlocked && !info.device_key);

  // A key still used stays; an unused one goes from the catalogue and the vault.
  shell->vault_action(va::RemoveKey{"00000000000000aa"}, win);
  shell->vault_action(va::RemoveKey{"00000000000000bb"}, win);
  ASSERT_EQ(catalogue.keys.size(), 1u);
  EXPECT_EQ(catalogue.keys[0].name, "laptop");
  EXPECT_TRUE(vault().vault()->contains("key:00000000000000aa"));
  EXPECT_FALSE(vault().vault()->contains("key:00000000000000bb"));

  shell->vault_action(va::Forget{"conn:99:password"}, win);
  EXPECT_FALSE(vault().vault()->contains("conn:99:password"));
  shell->vault_action(va::SetUp{}, win);
  EXPECT_EQ(top<dialogs::MasterSetup>(), nullptr) << "a vault exists";

  // While a job holds the vault the page's actions are ignored.
  shell->vault_action(va::ChangeMasterPassword{}, win);
  auto change = top<dialogs::ChangePassword>();
  change->current()->set(ui::WipingString(kMaster));
  change->password()->set(ui::WipingString("another master password"));
  change->again()->set(ui::WipingString("another master password"));
  change->submit();
  const auto before = shell->find_stack(win)->size();
  // Each action is sent while the change of password runs. An unchanged stack shows that no dialog
  // was opened, and the file still being there after the wait shows that Clear was dropped and not
  // merely delayed.
  for (model::VaultAction a : {model::VaultAction{va::Lock{}}, model::VaultAction{va::Clear{}},
                               model::VaultAction{va::Unlock{}}})
    shell->vault_action(a, win);
  EXPECT_EQ(shell->find_stack(win)->size(), before);
  ASSERT_TRUE(returned());
  EXPECT_TRUE(std::filesystem::exists(dir / "vault.json"));

  shell->vault_action(va::Clear{}, win);
  EXPECT_FALSE(std::filesystem::exists(dir / "vault.json"));
  // With the file gone the summary is back to its default value, the same as where no vault was
  // ever made, and SetUp opens its dialog again.
  EXPECT_EQ(pushed.back(), model::VaultInfo{});
  shell->vault_action(va::SetUp{}, win);
  EXPECT_NE(top<dialogs::MasterSetup>(), nullptr);
}

TEST_F(VaultMaster, AutomaticLoginsAreAnsweredFromTheVaultOnceThenByTheUser) {
  auto web = ssh(5, config::AuthKind::Auto).connection;
  // In the catalogue, so an unlock's clean-up keeps its saved password.
  shell->store().connections().connections.push_back(web);
  model::Machine machine;
  machine.name = "web";
  machine.user = "ann";
  machine.host = "127.0.0.1";
  machine.port = 22;
  // `attempt` names the login, so two questions with the same number belong to one login; `retry`
  // tells the shell that the server refused the previous answer.
  auto ask = [&](std::uint64_t attempt, bool retry) {
    auto [reply, answer] = base::oneshot<base::SecretBytes>();
    shell->auto_password({web, machine, std::nullopt,
                          session::ReplySlot<base::SecretBytes>(std::move(reply)), attempt},
                         retry, false, win);
    return std::move(answer);
  };
  auto got = [](base::Answer<base::SecretBytes>& a) -> std::string {
    // Checked before `wait`, which could block the test on a question nobody has answered yet. An
    // answer that is ready but empty means the reply was given up, as after a cancel.
    if (!a.ready()) return "<waiting>";
    auto v = a.wait();
    return v ? std::string(v->view()) : "<no answer>";
  };
  // Stores a password the way a login does, by tracking it and then reporting success. The vault
  // has to be unlocked at that point, which is why the later call comes before the lock.
  auto save = [&](const char* secret) {
    const auto attempt =
        vault().track(web, session::credentials::track::Remember{base::SecretBytes(secret)});
    ASSERT_FALSE(vault().connected(attempt).has_value());
  };
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  submit_master(kMaster);
  save("saved-pw");

  auto first = ask(100, false);
  EXPECT_EQ(got(first), "saved-pw");
  EXPECT_EQ(prompt(), nullptr);

  // The same login asks again, as a retry: the server refused it. Asked once, with the note and
  // Remember. (A question that follows the saved password without a refusal is no verdict on it.)
  auto second = ask(100, true);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_TRUE(prompt()->remember());
  EXPECT_EQ(prompt()->label(), "Server login password");
  answer("new-pw", false);
  EXPECT_EQ(got(second), "new-pw");
  // Typed without Remember after a refusal: the refused one goes once this login succeeds.
  vault().connected(100);
  EXPECT_EQ(vault().saved(web), session::credentials::SavedState::NotSaved);

  // Nothing saved: the user is asked; a wrong answer says so; a cancel sends no answer.
  auto third = ask(101, true);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->remember());
  prompt()->escape();
  EXPECT_EQ(got(third), "<no answer>");

  // Saved but locked: the master prompt offers typing instead.
  save("saved-again");
  vault().lock();
  auto fourth = ask(102, false);
  auto master = top<dialogs::MasterPrompt>();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->subtitle(), "Connecting to web uses a saved password.");
  EXPECT_TRUE(master->allows_type_instead());
  // The prompt gives way to the password question, but the waiting answer stays the same: what is
  // typed there arrives in `fourth`.
  master->type_instead();
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->remember());
  answer("typed", false);
  EXPECT_EQ(got(fourth), "typed");

  // Unlocked through the prompt, the saved one answers.
  auto fifth = ask(103, false);
  submit_master(kMaster);
  EXPECT_EQ(got(fifth), "saved-again");
}

// A running session's login may ask for another server than the one its connection names (the
// route changed in the catalogue, a login inside the session): the saved password goes only to
// the server it was saved for.
TEST_F(VaultMaster, ASavedPasswordAnswersOnlyTheServerItWasSavedFor) {
  auto web = ssh(5, config::AuthKind::Auto).connection;
  web.port = 2222;
  shell->store().connections().connections.push_back(web);
  shell->open_master(vaults::master_for::Unlock{then::Nothing{}}, win);
  submit_master(kMaster);
  const auto saving =
      vault().track(web, session::credentials::track::Remember{base::SecretBytes("saved-pw")});
  ASSERT_FALSE(vault().connected(saving).has_value());

  const ssh::Target own{"127.0.0.1", "ann", 2222};
  // Each case after the first differs from the server the password was saved for in one respect:
  // host, port, user, way or connection id. That shows each part is compared by itself.
  struct Case {
    const char* what;
    std::uint64_t id;
    ssh::Target target;
    std::string way;
    std::string answered;  // empty: the person is asked, the asking server named
  } cases[] = {
      {"its own server", 5, own, "", "saved-pw"},
      {"another host", 5, {"10.0.0.9", "ann", 2222}, "", ""},
      {"another port", 5, {"127.0.0.1", "ann", 22}, "", ""},
      {"another user", 5, {"127.0.0.1", "root", 2222}, "", ""},
      {"another way", 5, own, "proxy 7", ""},
      {"a temporary connection", store::Store::kTempBase + 5, own, "", ""},
  };
  std::uint64_t attempt = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::Machine machine;
    machine.id = c.id;
    machine.name = "web";
    machine.user = "ann";
    machine.host = "127.0.0.1";
    machine.port = 2222;
    machine.way = c.way;
    auto asked = ask_login(machine, c.target, attempt++);
    if (!c.answered.empty()) {
      EXPECT_EQ(prompt(), nullptr);
      // The saved password is delivered within the call, with no event processed in between.
      ASSERT_TRUE(asked.ready());
      EXPECT_EQ(asked.wait()->view(), c.answered);
      continue;
    }
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->subtitle(), "web · " + c.target.display());
    EXPECT_FALSE(asked.ready()) << "nothing was sent before the person answers";
    answer("typed", false);
    ASSERT_TRUE(asked.ready());
    EXPECT_EQ(asked.wait()->view(), "typed");
  }
}

TEST_F(VaultMaster, APassphraseALoginAsksForIsOneAnswerWithNothingKept) {
  model::Machine machine;
  machine.id = 9;
  machine.name = "box";
  machine.user = "ann";
  machine.host = "127.0.0.1";
  machine.port = 22;
  auto [reply, asked] = base::oneshot<base::SecretBytes>();
  workspace::WorkspaceEvent::AskSecret request;
  request.machine = machine;
  // A key is set and no target, which makes this a question for the passphrase of a key file and
  // not for a server's password.
  request.key = "/home/ann/.ssh/id_ed25519";
  request.reply = session::ReplySlot<base::SecretBytes>(std::move(reply));
  request.attempt = 7;
  shell->ask_for_login(request, win);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_EQ(prompt()->title(), "Enter key passphrase");
  EXPECT_FALSE(prompt()->offers_remember());
  // Setting Remember by force has no effect where it is not offered; the check that follows would
  // fail if the flag were merely hidden.
  prompt()->set_remember(true);
  EXPECT_FALSE(prompt()->remember());
  answer("pp", false);
  ASSERT_TRUE(asked.ready());
  EXPECT_EQ(asked.wait()->view(), "pp");
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(vault().attempts(), 0u) << "nothing is tracked to be kept";
}

// The question a running login asks names the server that asks: a quick connection, named by
// what was typed, says that address once.
TEST_F(VaultMaster, ARunningLoginsPasswordQuestionSaysAQuickConnectionsAddressOnce) {
  struct Case {
    const char* name;
    ssh::Target target;
    const char* subtitle;
  } cases[] = {
      {"ann@127.0.0.1:2222", {"127.0.0.1", "ann", 2222}, "ann@127.0.0.1:2222"},
      {"127.0.0.1", {"127.0.0.1", "ann", 2222}, "ann@127.0.0.1:2222"},
      {"ann@127.0.0.1:2222", {"10.0.0.9", "ann", 2222}, "ann@127.0.0.1:2222 · ann@10.0.0.9:2222"},
      {"web", {"127.0.0.1", "ann", 2222}, "web · ann@127.0.0.1:2222"},
  };
  std::uint64_t attempt = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::Machine machine;
    machine.id = store::Store::kTempBase + 1;
    machine.name = c.name;
    machine.user = "ann";
    machine.host = "127.0.0.1";
    machine.port = 2222;
    auto asked = ask_login(machine, c.target, attempt++);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->subtitle(), c.subtitle);
    answer("typed", false);
    ASSERT_TRUE(asked.ready());
  }
}

// Checks the same rule on `login_subtitle` itself, without a shell. The name has to match the
// address or the whole host: "web.example" is dropped, while "web", just the beginning of that
// host, is kept in front of the address.
TEST(LoginSubtitle, AQuickConnectionsAddressIsSaidOnce) {
  model::Machine m;
  m.user = "ann";
  m.host = "web.example";
  m.port = 2222;
  struct Case {
    const char* name;
    const char* subtitle;
  } cases[] = {
      {"ann@web.example:2222", "ann@web.example:2222"},
      {"web.example", "ann@web.example:2222"},
      {"Web server", "Web server · ann@web.example:2222"},
      {"web", "web · ann@web.example:2222"},
  };
  for (const Case& c : cases) EXPECT_EQ(vaults::login_subtitle(c.name, m), c.subtitle) << c.name;
}

}  // namespace
}  // namespace tarnwick::app::testing
