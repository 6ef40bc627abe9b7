// Keys brought into the vault are logins: key files from ssh-keygen (OpenSSH and PEM) and
// puttygen (.ppk version 3), and pasted key text, each imported through a key picker and then
// used by a saved connection to log in to a real OpenSSH sshd on 127.0.0.1.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "session/remote/plan.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/vault/pool.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/tests/key_files.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/pam_module.hpp"
#include "testing/pam_sshd.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;

// Checks that stored keys and typed answers get a user into a running sshd. The first fixture has
// an unlocked vault and a picker of its own; the test imports or pastes a key into it, takes the
// id the picker ends up with and connects with that id. The second fixture has no vault: it builds
// a PAM module, and its test starts a server that asks through it. Both tests poll while the
// connect goes on, accepting questions and filling in prompts until the pool reports a live login.
constexpr std::string_view kMaster = "correct horse battery";

struct KeyLogin : ::testing::Test {
  Home home;
  FlowsShell fx;
  LocalServices* services = nullptr;
  WindowId win = 0;
  t::Sshd sshd;
  QPointer<dialogs::KeyPicker> picker;

  void SetUp() override {
    auto v =
        vault::Vault::create(fx.dir.path(), kMaster, std::make_unique<vault::MemoryDeviceStore>(),
                             vault::KdfCost{64, 1, 1});
    ASSERT_TRUE(v) << v.error().text();
    // Unlocked before the broker gets it, so the imports go ahead without a master prompt.
    ASSERT_TRUE(v->unlock(kMaster).ok());
    auto s = std::make_unique<LocalServices>(
        session::local::Shells{},
        session::Credentials::with_vault(fx.dir.path(),
                                         session::vault_state::Open{std::move(v).value()}));
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
    // The fixture owns this picker and TearDown deletes it. If SetUp stops earlier, the QPointer
    // is still null, which delete accepts.
    picker = new dialogs::KeyPicker(std::nullopt, std::nullopt, {});
  }
  void TearDown() override { delete picker.data(); }

  Shell& shell() { return *fx.shell; }
  // Writes the old content back with the new public key behind it, so keys from earlier cases stay
  // accepted. It expects the public half next to the key file with ".pub" added: for p.ppk that is
  // p.ppk.pub.
  void authorise(const fs::path& key) {
    t::write_file(sshd.authorized_keys(),
                  t::read_file(sshd.authorized_keys()) + t::read_file(key.string() + ".pub"));
  }
  // The key the picker holds after an import or a paste.
  std::string chosen() {
    // EXPECT is used because ASSERT cannot return from a function with a value. After a failure
    // the caller gets an empty string and stops there. The message is evaluated only when the
    // check fails, so the error is dereferenced only when there is one.
    EXPECT_TRUE(until([&] { return picker->chosen_id() || picker->error(); }));
    EXPECT_FALSE(picker->error()) << *picker->error();
    return picker->chosen_id().value_or("");
  }
  // The pool is asked by id, target and way together, so a login under another target or way does
  // not count. When way_of gives nothing, an empty way is looked up.
  bool live(const config::Connection& c) {
    const auto way = session::plan::way_of(shell().store().connections(), c).value_or("");
    return shell().connect_tables().pool.has_live(c.id, session::plan::target_of(c), way);
  }
  // Connects with the vault key and answers the host-key question (and a passphrase prompt).
  void log_in(std::uint64_t id, const std::string& key_id, const std::string& passphrase) {
    config::Connection c;
    // A different id for each key keeps live() from being satisfied by the login of an earlier
    // case.
    c.id = id;
    c.name = "k" + std::to_string(id);
    c.host = "127.0.0.1";
    c.port = static_cast<std::uint16_t>(sshd.port());
    c.user = sshd.user();
    config::SshOptions o;
    o.auth = config::AuthKind::Key;
    // Only the id of the stored key is given and no path, so the key has to come from the vault.
    o.key_id = key_id;
    c.protocol = o;
    ASSERT_TRUE(shell().store().change([&](config::Connections& cat) { cat.upsert(c); }));
    shell().begin_connect(c, connect::Dest{}, win);
    ASSERT_TRUE(until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      // Prompts are filled only for a case that has a passphrase. For the others an unexpected
      // prompt stays unanswered and the wait fails.
      if (auto* stack = shell().find_stack(win); stack && !passphrase.empty()) {
        for (const auto& p : stack->of<dialogs::SecretPrompt>()) {
          p->field()->set(ui::WipingString(passphrase));
          p->submit();
        }
      }
      return live(c);
    })) << sshd.log();
  }
};

TEST_F(KeyLogin, ImportedFilesAndPastedTextLogIn) {
  struct Case {
    const char* what;
    fs::path key;
    std::string passphrase;
    bool pasted;
  };
  // The files are read while the loop runs, not when the table is built, so the folder has to
  // outlive the loop.
  const t::TempDir keys_dir{"tarnwick-login-keys"};
  const Case cases[] = {
      {"OpenSSH file", keys::ssh_keygen(keys_dir.path(), "ed", "ed25519", ""), "", false},
      {"PEM file", keys::ssh_keygen(keys_dir.path(), "rsa", "rsa", "", true), "", false},
      {".ppk v3 file with a passphrase", keys::puttygen(keys_dir.path(), "p.ppk", "sesame"),
       "sesame", false},
      {"pasted OpenSSH text", keys::ssh_keygen(keys_dir.path(), "pasted", "ecdsa", ""), "", true},
  };
  std::uint64_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    authorise(c.key);
    // The picker is shared by the rounds. This made-up id replaces the previous round's key;
    // without it chosen() could return at once with the old id, and the old key would log in
    // again.
    picker->use_pasted_key(config::StoredKey{"ffffffffffffffff", "none", "", "", "", false, 0},
                           std::nullopt);
    if (c.pasted) {
      shell().paste_key(picker, win);
      auto pastes = shell().find_stack(win)->of<dialogs::PasteKey>();
      ASSERT_EQ(pastes.size(), 1u);
      pastes[0]->text_input()->setPlainText(QString::fromStdString(t::read_file(c.key)));
      pastes[0]->submit();
    } else {
      shell().import_key(c.key, picker, win);
    }
    // Waits for the made-up id to go. What came in its place, a key or an error, is for chosen()
    // to tell.
    ASSERT_TRUE(until(
        [&] { return picker->chosen_id() != std::optional<std::string>("ffffffffffffffff"); }));
    const std::string key_id = chosen();
    ASSERT_FALSE(key_id.empty());
    log_in(++id, key_id, c.passphrase);
  }
  // Four different keys give four records; the made-up id never reaches the catalogue.
  EXPECT_EQ(shell().store().connections().keys.size(), 4u);
}

}  // namespace
}  // namespace tarnwick::app::testing

namespace tarnwick::app::testing {
namespace {

// A PAM module that asks what a second factor asks: an echoed code, then a masked PIN, each in
// its own round, and takes exactly "4242" and " 7 " (spaces kept).
constexpr const char* kCodeModule = R"(
extern int strcmp(const char *, const char *);
static int ask(const struct pam_conv *conv, int style, const char *text, const char *want) {
  char *answer = pam_ask(conv, style, text);
  if (!answer) return 0;
  int ok = strcmp(answer, want) == 0;
  free(answer);
  return ok;
}
int pam_sm_authenticate(pam_handle_t *h, int flags, int argc, const char **argv) {
  const struct pam_conv *conv = 0;
  if (pam_get_item(h, 5 /* PAM_CONV */, (const void **)&conv) != 0 || !conv) return 7;
  if (!ask(conv, 2 /* echo on */, "Verification code: ", "4242")) return 7;
  if (!ask(conv, 1 /* echo off */, "PIN: ", " 7 ")) return 7;
  return 0;
}
int pam_sm_setcred(pam_handle_t *h, int flags, int argc, const char **argv) { return 0; }
)";

struct Answers : ::testing::Test {
  Home home;
  FlowsShell fx;
  WindowId win = 0;
  // Belongs to the fixture, so the compiled module is still there for as long as the server, a
  // local of the test, may load it.
  t::TempDir build{"tarnwick-pam-module"};

  void SetUp() override {
    win = fx.open(fx.workspace({live_terminal()}));
    t::build_pam_module(build, "pam_code", kCodeModule);
  }
  // The newest answer prompt, or null when the window has no stack or no such prompt. The empty
  // vector is spelled out to give both branches the same type.
  std::shared_ptr<dialogs::AnswerPrompt> prompt() {
    auto* stack = fx.shell->find_stack(win);
    auto all = stack ? stack->of<dialogs::AnswerPrompt>()
                     : std::vector<std::shared_ptr<dialogs::AnswerPrompt>>{};
    return all.empty() ? nullptr : all.back();
  }
};

TEST_F(Answers, KeyboardInteractiveQuestionsAreAnsweredInThePrompt) {
  // Password and public-key logins are switched off, which leaves the PAM conversation as the way
  // in. The module is named by its full path in the build folder.
  t::PamSshd sshd({"PasswordAuthentication no", "PubkeyAuthentication no"},
                  "auth required " + (build / "pam_code.so").string());
  config::Connection c;
  c.id = 1;
  c.name = "otp";
  c.host = "127.0.0.1";
  c.port = static_cast<std::uint16_t>(sshd.port());
  c.user = t::current_user();
  config::SshOptions o;
  o.auth = config::AuthKind::Auto;
  c.protocol = o;
  ASSERT_TRUE(fx.shell->store().change([&](config::Connections& cat) { cat.upsert(c); }));
  fx.shell->begin_connect(c, connect::Dest{}, win);

  // The echoed code is answered wrong first; the server asks again, marked as a retry, and then
  // the masked PIN, whose spaces must reach it.
  std::vector<std::pair<std::string, bool>> asked;  // (label, retry)
  const std::vector<std::string> answers = {"1111", "4242", " 7 "};
  // Counts the answers given. A fourth question would get none, and the login would then wait
  // until the time runs out.
  std::size_t next = 0;
  ASSERT_TRUE(until([&] {
    if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
    if (auto p = prompt(); p && next < answers.size()) {
      asked.emplace_back(p->label(0), p->retry());
      // An echoed question has a plain line edit, a masked one a secret field. Index 0 is enough
      // because the module puts one question in each round.
      if (auto* plain = std::get_if<QPointer<QLineEdit>>(&p->field(0)))
        (*plain)->setText(QString::fromStdString(answers[next]));
      else
        std::get<QPointer<ui::SecretField>>(p->field(0))->set(ui::WipingString(answers[next]));
      ++next;
      p->submit();
    }
    const auto way = session::plan::way_of(fx.shell->store().connections(), c).value_or("");
    return fx.shell->connect_tables().pool.has_live(c.id, session::plan::target_of(c), way);
  })) << sshd.log();
  // "1111" fails the module's first question and ends that attempt. In the second attempt "4242"
  // passes and the PIN follows, so the PIN is marked as a retry although it was not asked before.
  // The labels come without the module's trailing space.
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, bool>>{
                {"Verification code:", false}, {"Verification code:", true}, {"PIN:", true}}));
  EXPECT_EQ(prompt(), nullptr);
}

}  // namespace
}  // namespace tarnwick::app::testing
