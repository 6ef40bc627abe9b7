// A key brought in through the login-credential form's key picker while the vault does not
// exist yet or is locked: the set-up (with the device key, so the recovery code comes first) or
// the master prompt opens over the form, and once it is through the key is in vault.json and
// the catalogue, chosen in the form's picker, and the credential saved with it logs in to a real
// OpenSSH sshd on 127.0.0.1.

#include <gtest/gtest.h>

#include <QTest>

#include <QPlainTextEdit>

#include "session/remote/plan.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/tests/key_files.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/log_lines.hpp"
#include "testing/peers.hpp"
#include "testing/tree.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using dialogs::key_picker::KeyPicker;

// Runs one scenario for four cases: the vault is missing or locked, and the key comes as a file or
// as pasted text. The fixture builds a shell on real local services, an sshd that accepts the
// public half of a fresh key pair, and a file chooser that answers by itself. The test drives the
// credential form, then the vault dialog that opens over it, then the form again, and finally
// connects with the saved credential. Results arrive asynchronously, so it polls with until before
// it touches the next dialog.
constexpr std::string_view kMaster = "correct horse battery";

// Two lower-case digits per byte: "key" becomes "6b6579". The loop variable is an unsigned char
// because a negative char would index in front of the digit table.
std::string hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
  return out;
}

enum class VaultAt { NotSetUp, Locked };
enum class By { File, Paste };
struct Case {
  const char* name;
  VaultAt vault;
  By by;
};

class KeyIntoVault : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    session::Credentials::Hooks hooks;
    // Read twice: for the vault created just below, and by the broker, which takes the hooks over.
    // The hooks are moved away further down, so the locked case must use the cost before that.
    hooks.create_cost = vault::KdfCost{64, 1, 1};
    // The locked case needs a vault on disk that nobody has unlocked. The handle made here dies at
    // the end of the block, and the broker opened afterwards finds the files by itself.
    if (GetParam().vault == VaultAt::Locked) {
      auto made = vault::Vault::create(
          fx.dir.path(), kMaster, std::make_unique<vault::MemoryDeviceStore>(), *hooks.create_cost);
      ASSERT_TRUE(made) << made.error().text();
    }
    auto s = std::make_unique<LocalServices>(
        session::local::Shells{}, session::Credentials::open(fx.dir.path(), std::move(hooks)));
    // Borrowed: the shell takes ownership on the next line, so the pointer is good only while the
    // shell keeps these services.
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
    // Both starting states must hold before the test runs. With an open vault no dialog would come
    // up and the waits for one would time out.
    ASSERT_EQ(broker().has_vault(), GetParam().vault == VaultAt::Locked);
    ASSERT_FALSE(broker().unlocked());
    key = keys::ssh_keygen(keys_dir.path(), "id_ed25519", "ed25519", "");
    t::write_file(sshd.authorized_keys(), t::read_file(key.string() + ".pub"));
    // The reply is sent before the receiving end is returned, so the picker gets an answer that is
    // already there. The lambda holds this fixture's address, which is why TearDown takes it out
    // again.
    dialogs::key_picker::set_pick_file([this](QWidget*) {
      auto [reply, answer] = base::oneshot<std::vector<fs::path>>();
      reply.send(std::vector<fs::path>{key});
      return std::move(answer);
    });
  }
  void TearDown() override { dialogs::key_picker::set_pick_file(nullptr); }

  Shell& shell() { return *fx.shell; }
  session::Credentials& broker() { return *services->credentials(); }
  template <class D>
  std::shared_ptr<D> top() {
    // Looks at the topmost dialog alone. A form covered by a prompt is not found, which lets the
    // test tell that the user is back in the form.
    auto* s = shell().find_stack(win);
    auto v = s ? s->top() : nullptr;
    return v ? dialogs::as<D>(*v) : nullptr;
  }
  // Picks a row of the picker's key menu, as a click on it does.
  void choose(KeyPicker& picker, const char* row) {
    // The menu has to be open first, since the row is looked up by object name among the menu's
    // children. A failed ASSERT leaves this helper only; the calling test goes on.
    picker.toggle_menu();
    ASSERT_TRUE(picker.menu());
    auto* item = picker.menu()->findChild<ui::motion::Fade*>(QString::fromLatin1(row));
    ASSERT_NE(item, nullptr) << row;
    emit item->clicked();
  }

  // Declared first, so it is set up before the shell and goes away after it.
  Home home;
  FlowsShell fx;
  LocalServices* services = nullptr;
  WindowId win = 0;
  t::Sshd sshd;
  t::TempDir keys_dir{"tarnwick-import-keys"};
  fs::path key;
};

TEST_P(KeyIntoVault, TheVaultIsReadiedOverTheFormAndTheKeyLogsIn) {
  const Case& c = GetParam();
  shell().open_credential_dialog({}, win);
  auto form = top<dialogs::CredentialForm>();
  ASSERT_NE(form, nullptr);
  form->name_input()->setText("deploy");
  form->user_input()->setText(QString::fromStdString(sshd.user()));
  form->set_kind(config::CredentialKind::Key);
  // A QPointer turns null when the widget is destroyed, so the wait further down can test it
  // instead of touching a dead picker.
  QPointer<KeyPicker> picker = form->picker();
  ASSERT_TRUE(picker);

  if (c.by == By::File) {
    choose(*picker, "key-import");
  } else {
    choose(*picker, "key-paste");
    ASSERT_TRUE(until([&] { return top<dialogs::PasteKey>() != nullptr; }));
    auto paste = top<dialogs::PasteKey>();
    paste->text_input()->setPlainText(QString::fromStdString(t::read_file(key)));
    paste->submit();
  }

  if (c.vault == VaultAt::NotSetUp) {
    ASSERT_TRUE(until([&] { return top<dialogs::MasterSetup>() != nullptr; }));
    auto setup = top<dialogs::MasterSetup>();
    setup->password()->set(ui::WipingString(kMaster));
    setup->again()->set(ui::WipingString(kMaster));
    setup->set_device_key(true);
    setup->submit();
    ASSERT_TRUE(until([&] { return top<dialogs::RecoveryView>() != nullptr; }));
    // The vault is open at this point and the picker still holds nothing: the import waits for the
    // recovery view to finish, not for the unlock.
    EXPECT_TRUE(broker().unlocked());
    EXPECT_FALSE(picker->chosen_id()) << "the key waits for the code to be kept";
    auto code = top<dialogs::RecoveryView>();
    code->set_saved(true);
    code->done();
  } else {
    ASSERT_TRUE(until([&] { return top<dialogs::MasterPrompt>() != nullptr; }));
    auto master = top<dialogs::MasterPrompt>();
    EXPECT_EQ(master->subtitle(), "Unlock to import the private key into the vault.");
    // A wrong password keeps the prompt and what waits behind it.
    master->password()->set(ui::WipingString("not the master password"));
    master->submit();
    // The password check does not finish inside submit; the error text is meaningful once busy has
    // cleared.
    ASSERT_TRUE(until([&] { return !master->busy(); }));
    EXPECT_EQ(master->error(), "Wrong master password.");
    EXPECT_FALSE(picker->chosen_id());
    master->password()->set(ui::WipingString(kMaster));
    master->submit();
  }

  // Either outcome ends the wait, so a failed import reports its own error on the next line and
  // not a timeout.
  ASSERT_TRUE(until([&] { return picker && (picker->chosen_id() || picker->error()); }));
  ASSERT_FALSE(picker->error()) << *picker->error();
  const std::string key_id = *picker->chosen_id();
  EXPECT_EQ(top<dialogs::CredentialForm>(), form) << "the user is back in the form";
  const auto& stored = shell().store().connections().keys;
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, key_id);
  ASSERT_TRUE(broker().unlocked());
  EXPECT_TRUE(broker().vault()->contains("key:" + key_id));
  // A separate Python program opens the vault folder with the master password, so the key is
  // checked in what was written to disk and not in the broker's memory.
  const auto peer = tarnwick::testing::source_dir() / "src/vault/tests/data/vault_peer.py";
  auto read = t::run(
      {"/usr/bin/python3", peer.string(), "read", fx.dir.path().string(), std::string(kMaster)});
  ASSERT_EQ(read.exit_code, 0) << read.output;
  // Ids are printed in hex. The trailing space marks the end of the id, so a longer one with the
  // same beginning does not match.
  EXPECT_NE(read.output.find(hex("key:" + key_id) + " "), std::string::npos) << read.output;

  form->submit();
  ASSERT_EQ(top<dialogs::CredentialForm>(), nullptr);
  ASSERT_EQ(shell().store().connections().credentials.size(), 1u);
  // A copy, because the change below edits the catalogue this element lives in.
  const config::Credential credential = shell().store().connections().credentials[0];
  EXPECT_EQ(credential.key_id, key_id);

  config::Connection conn;
  conn.id = 1;
  conn.name = "deploy";
  conn.host = "127.0.0.1";
  conn.port = static_cast<std::uint16_t>(sshd.port());
  // No user is set on the connection, so it has to come from the credential when effective()
  // combines the two.
  conn.protocol = config::SshOptions{config::AuthKind::Credential, credential.id};
  ASSERT_TRUE(shell().store().change([&](config::Connections& cat) { cat.upsert(conn); }));
  shell().begin_connect(conn, connect::Dest{}, win);
  ASSERT_TRUE(until([&] {
    if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
    // The login is the credential's: its user is in the target.
    const auto& cat = shell().store().connections();
    const config::Connection effective = cat.effective(conn);
    const auto way = session::plan::way_of(cat, effective).value_or("");
    return shell().connect_tables().pool.has_live(conn.id, session::plan::target_of(effective),
                                                  way);
  })) << sshd.log();
  // The server's own log confirms that the key, and no other method, let the user in.
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 1), 1u) << sshd.log();
}

INSTANTIATE_TEST_SUITE_P(Imports, KeyIntoVault,
                         ::testing::Values(Case{"FileBeforeSetUp", VaultAt::NotSetUp, By::File},
                                           Case{"PasteBeforeSetUp", VaultAt::NotSetUp, By::Paste},
                                           Case{"FileWhileLocked", VaultAt::Locked, By::File},
                                           Case{"PasteWhileLocked", VaultAt::Locked, By::Paste}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The name becomes the end of the test's name, as in
                           // "/PasteWhileLocked". It must be unique and made of letters, digits
                           // and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarnwick::app::testing
