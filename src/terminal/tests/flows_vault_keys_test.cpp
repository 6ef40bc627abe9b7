// Private keys into the vault on a shell with a real secret broker and vault: key files of every
// format and pasted key text stored once and chosen in the picker, the files refused, the
// refusal while the catalogue is untrusted, the roll-back when the catalogue cannot be written,
// removing keys; the login-credential form's save; keyboard-interactive answers.

#include <sys/stat.h>

#include <fmt/format.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/app/vault/pool.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/key_files.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/process.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using dialogs::key_picker::KeyPicker;

// Follows private keys into the vault and out again, through a shell with a real broker. A stored
// key has two halves that must agree: a record in the catalogue and a vault entry named "key:"
// plus the record's id. The helpers start an import or a paste through the shell and keep the
// event loop running until it ends, because part of the work is done on the vault's threads. Later
// tests use the same fixture for the credential form, which stores passwords in the same vault,
// and for keyboard-interactive prompts, whose answers return through a one-shot channel.
constexpr std::string_view kMaster = "correct horse battery";

class VaultKeys : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
  }
  // Kept apart from SetUp so that a test can swap the files, make a new shell and call it again.
  // It creates a vault in dir, so the test that does this removes vault.json first.
  void start() {
    auto v = vault::Vault::create(dir, kMaster, std::make_unique<vault::MemoryDeviceStore>(),
                                  vault::KdfCost{64, 1, 1});
    ASSERT_TRUE(v) << v.error().text();
    ASSERT_TRUE(v->unlock(kMaster).ok());
    session::Credentials::Hooks hooks;
    // Any device store the broker asks this hook for lives in memory, so the tests leave the
    // machine's own alone.
    hooks.device_store = [](const std::filesystem::path&) {
      return std::make_unique<vault::MemoryDeviceStore>();
    };
    auto s = std::make_unique<LocalServices>(
        session::local::Shells{},
        session::Credentials::with_vault(dir, session::vault_state::Open{std::move(v).value()},
                                         std::move(hooks)));
    // Borrowed from the shell, which owns the services from the next line on.
    local = s.get();
    shell->set_services(std::move(s));
    win = open()->id();
    picker = new KeyPicker(std::nullopt, std::nullopt, {});
    // Records the passphrases the picker announces. The event is lent for the duration of the
    // call, so the text is copied out.
    events = picker->events().subscribe([this](const dialogs::KeyPickerEvent& e) {
      if (const auto* p = std::get_if<dialogs::key_picker::event::Passphrase>(&e))
        passphrases.emplace_back(p->secret.view());
    });
  }
  void TearDown() override {
    delete picker.data();
    ShellTest::TearDown();
  }
  session::Credentials& broker() { return *local->credentials(); }
  const std::vector<config::StoredKey>& catalogue_keys() {
    return shell->store().connections().keys;
  }
  // Counts the records whose vault entry exists. The result equals the size of the catalogue when
  // no record lacks its key; an entry without a record is not noticed here.
  std::size_t vault_keys() {
    std::size_t n = 0;
    for (const auto& k : catalogue_keys()) n += broker().vault()->contains("key:" + k.id);
    return n;
  }
  // Imports and waits for the picker to take the key or show an error.
  void import(const fs::path& path) {
    // The empty error text stands for "no result yet". The wait ends when the chosen id changes or
    // when the error is no longer this empty text. The second condition is needed when the key was
    // chosen already, since its id then stays the same.
    picker->set_error("");
    const auto before = picker->chosen_id();
    shell->import_key(path, picker, win);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return picker->chosen_id() != before || picker->error() != std::optional<std::string>("");
        },
        60000));
  }
  std::shared_ptr<dialogs::PasteKey> paste_dialog() {
    auto* stack = shell->find_stack(win);
    auto all =
        stack ? stack->of<dialogs::PasteKey>() : std::vector<std::shared_ptr<dialogs::PasteKey>>{};
    return all.empty() ? nullptr : all.back();
  }
  void paste(const std::string& text, const std::string& passphrase = "") {
    // The name is left empty, so the key's own comment can supply one. Waiting for the dialog to
    // go makes this helper fit for pastes that are accepted; one that stays open fails after the
    // timeout.
    shell->paste_key(picker, win);
    auto d = paste_dialog();
    ASSERT_NE(d, nullptr);
    d->text_input()->setPlainText(QString::fromStdString(text));
    if (!passphrase.empty()) d->passphrase_field()->set(ui::WipingString(passphrase));
    d->submit();
    // The passphrase check comes back from the vault thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paste_dialog() == nullptr; }, 60000));
  }
  // Titles of the confirm dialogs still open. Nothing here closes them, so two refusals in a row
  // give two titles.
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    if (auto* s = shell->find_stack(win))
      for (const auto& c : s->of<dialogs::Confirm>()) out.push_back(c->title());
    return out;
  }

  LocalServices* local = nullptr;
  WindowId win = 0;
  QPointer<KeyPicker> picker;
  content::Subscription events;
  std::vector<std::string> passphrases;
  // Key files to import are kept outside dir, where the shell has its vault and catalogue.
  t::TempDir files{"tarnwick-key-files"};
};

TEST_F(VaultKeys, KeyFilesOfEachFormatAreStoredOnceAndChosen) {
  const fs::path paths[] = {
      keys::ssh_keygen(files.path(), "id_ed25519", "ed25519", ""),
      keys::ssh_keygen(files.path(), "id_rsa.pem", "rsa", "", true),
      keys::ssh_keygen(files.path(), "id_ecdsa", "ecdsa", "sesame"),
      keys::ssh_keygen(files.path(), "locked.pem", "rsa", "sesame", true),
      keys::puttygen(files.path(), "putty.ppk", "sesame"),
  };
  std::size_t n = 0;
  for (const auto& path : paths) {
    SCOPED_TRACE(path.filename().string());
    import(path);
    ASSERT_FALSE(picker->error()) << *picker->error();
    ++n;
    ASSERT_EQ(catalogue_keys().size(), n);
    const config::StoredKey& key = catalogue_keys().back();
    EXPECT_EQ(picker->chosen_id(), key.id);
    EXPECT_EQ(key.name, path.filename().string());
    // An encrypted PEM key tells its type and fingerprint only once opened.
    EXPECT_EQ(key.fingerprint.empty(), path.filename() == "locked.pem");
    EXPECT_EQ(vault_keys(), n);
    // The same file again: the first record is chosen, nothing is added.
    picker->use_pasted_key(config::StoredKey{"0000000000000000", "other", "", "", "", false, 0},
                           std::nullopt);
    import(path);
    EXPECT_EQ(catalogue_keys().size(), n);
    // Another id was put into the picker before the second import, so finding this one again shows
    // that the import chose it and did not just leave it there.
    EXPECT_EQ(picker->chosen_id(), key.id);
  }
  // connections.toml on disk holds them too.
  auto reread = config::Connections::load(dir);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->keys, catalogue_keys());
  // Three of the files are encrypted, yet no passphrase was announced: a file is stored as it is,
  // without being opened first.
  EXPECT_TRUE(passphrases.empty());
}

TEST_F(VaultKeys, FilesThatAreRefused) {
  const fs::path fifo = files / "fifo";
  // Opening a pipe for reading blocks until something writes to it, so it has to be refused by its
  // type and not by reading it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = files / "big";
  {
    auto key = t::read_file(keys::ssh_keygen(files.path(), "k", "ed25519", ""));
    // A real key padded with newlines to 262145 bytes, one more than 256 * 1024. Its beginning is
    // a proper key; the length is what sets it apart.
    key.resize(262145, '\n');
    t::write_file(big, key);
  }
  const fs::path junk = files / "junk";
  t::write_file(junk, "hello\n");
  const fs::path costly = files / "costly.ppk";
  // A proper .ppk file in which only the Argon2 memory figure was changed. The format counts it in
  // KiB, so 4194304 means 4 GiB. It is refused without a passphrase having been asked for.
  t::write_file(
      costly, keys::with_argon_memory(t::read_file(keys::puttygen(files.path(), "p.ppk", "sesame")),
                                      "4194304"));
  struct Case {
    fs::path path;
    std::string error;
  };
  const Case cases[] = {
      {fifo, "Cannot read the key file: not a regular file (a pipe, a device or a socket)"},
      {big, "This is not a private key file Tarnwick Terminal can read."},
      {junk, "This is not a private key file Tarnwick Terminal can read."},
      {costly, "This is not a private key file Tarnwick Terminal can read."},
      {files / "missing", "Cannot read the key file: the file does not exist"},
      {files.path(), "Cannot read the key file: a folder, not a file"},
  };
  // One picker serves all cases; import() resets its error first, so no message carries over from
  // the case before.
  for (const Case& c : cases) {
    import(c.path);
    EXPECT_EQ(picker->error(), c.error) << c.path;
  }
  EXPECT_TRUE(catalogue_keys().empty());
  EXPECT_FALSE(picker->chosen_id());
}

TEST_F(VaultKeys, PastedKeysAreStoredOnceWithTheirPassphrase) {
  const auto enc = keys::ssh_keygen(files.path(), "enc", "ed25519", "sesame");
  // The blank lines around the key must not matter, as they easily come along when text is copied.
  paste("\n" + t::read_file(enc) + "\n", "sesame");
  ASSERT_EQ(catalogue_keys().size(), 1u);
  EXPECT_EQ(picker->chosen_id(), catalogue_keys()[0].id);
  EXPECT_EQ(passphrases, std::vector<std::string>{"sesame"});
  auto stored = broker().key_text(catalogue_keys()[0].id);
  ASSERT_TRUE(std::holds_alternative<session::credentials::key_text::Text>(stored));

  // The same key again, now without its passphrase: still the one record.
  paste(t::read_file(enc));
  EXPECT_EQ(catalogue_keys().size(), 1u);
  // Still the one from the first paste: pasting without a passphrase announces nothing.
  EXPECT_EQ(passphrases.size(), 1u);
  // A file of the same key is that key too.
  import(enc);
  EXPECT_EQ(catalogue_keys().size(), 1u);

  // An empty name takes the comment of a key that shows one.
  const auto plain = keys::ssh_keygen(files.path(), "plain", "ed25519", "", false, "ann@laptop");
  paste(t::read_file(plain));
  ASSERT_EQ(catalogue_keys().size(), 2u);
  EXPECT_EQ(catalogue_keys()[1].name, "ann@laptop");
}

TEST_F(VaultKeys, ACancelledPasteAndALockedVaultLeaveThePickerAlone) {
  shell->paste_key(picker, win);
  ASSERT_NE(paste_dialog(), nullptr);
  paste_dialog()->escape();
  EXPECT_EQ(paste_dialog(), nullptr);

  ASSERT_TRUE(broker().lock());
  const auto path = keys::ssh_keygen(files.path(), "k", "ed25519", "");
  // Calls the shell directly, because the import() helper would wait for a result that does not
  // come while the vault is locked.
  shell->import_key(path, picker, win);
  // The order matters: the worker threads finish first, then settle lets their results arrive. The
  // other way round the checks below could pass just by being early.
  vaults::pool().waitForDone();
  settle();
  // The unlock is asked for (or declined by the stand-in): nothing is stored or shown yet.
  EXPECT_FALSE(picker->chosen_id());
  EXPECT_FALSE(picker->error());
  EXPECT_TRUE(catalogue_keys().empty());
}

TEST_F(VaultKeys, AnUnwritableCatalogueTakesTheKeyOutOfTheVaultAgain) {
  // A folder where the file would go cannot be replaced by a rename.
  fs::create_directories(dir / "connections.toml" / "in-the-way");
  import(keys::ssh_keygen(files.path(), "k", "ed25519", ""));
  // The key reaches the vault before the catalogue is written, so a failed write has to take it
  // out again. The picker gets an error that names the file.
  ASSERT_TRUE(picker->error());
  EXPECT_NE(picker->error()->find("connections.toml"), std::string::npos) << *picker->error();
  EXPECT_FALSE(picker->chosen_id());
  EXPECT_TRUE(catalogue_keys().empty());
  // Searched by prefix, because no record is left to tell which id the key had.
  for (const auto& id : broker().vault()->ids()) EXPECT_FALSE(id.starts_with("key:")) << id;
}

TEST_F(VaultKeys, ImportsAreRefusedWhileTheCatalogueIsUntrusted) {
  // The old shell goes before its files are changed. make() then builds one that reads the broken
  // catalogue, and start() gives it a new vault, services and picker.
  shell.reset();
  fs::remove(dir / "vault.json");
  t::write_file(dir / "connections.toml", "this is = not [toml\n");
  make();
  start();
  // Without this state the two calls below would be ordinary imports and the test would show
  // nothing.
  ASSERT_TRUE(shell->store().unreadable());
  shell->import_key(keys::ssh_keygen(files.path(), "k", "ed25519", ""), picker, win);
  shell->paste_key(picker, win);
  settle();
  EXPECT_EQ(paste_dialog(), nullptr);
  EXPECT_EQ(notices(), (std::vector<std::string>{"Cannot save now", "Cannot save now"}));
  // Waits once more, so that a result still coming from a worker would be seen by the checks
  // below.
  vaults::pool().waitForDone();
  settle();
  EXPECT_FALSE(picker->chosen_id());
  EXPECT_FALSE(picker->error());
}

TEST_F(VaultKeys, AKeyInUseStaysAndAnUnusedOneGoesWhole) {
  import(keys::ssh_keygen(files.path(), "k", "ed25519", ""));
  ASSERT_EQ(catalogue_keys().size(), 1u);
  const std::string id = catalogue_keys()[0].id;
  config::Connection c;
  c.id = 1;
  c.name = "web";
  config::SshOptions o;
  o.auth = config::AuthKind::Key;
  o.key_id = id;
  c.protocol = o;
  ASSERT_TRUE(shell->store().change([&](config::Connections& cat) { cat.upsert(c); }));
  // The connection saved above refers to this key, so both the record and the vault entry must
  // survive the call. Once the connections are cleared, the same call takes both away.
  shell->remove_key(id, win);
  EXPECT_EQ(catalogue_keys().size(), 1u);
  EXPECT_TRUE(broker().vault()->contains("key:" + id));

  ASSERT_TRUE(shell->store().change([&](config::Connections& cat) { cat.connections.clear(); }));
  shell->remove_key(id, win);
  EXPECT_TRUE(catalogue_keys().empty());
  EXPECT_FALSE(broker().vault()->contains("key:" + id));
}

TEST_F(VaultKeys, CredentialFormSavesTheCredentialAndItsSecret) {
  shell->open_credential_dialog({}, win);
  auto* stack = shell->find_stack(win);
  ASSERT_TRUE(stack && !stack->of<dialogs::CredentialForm>().empty());
  auto form = stack->of<dialogs::CredentialForm>().back();
  form->name_input()->setText("ops");
  form->user_input()->setText("root");
  form->secret_field()->set(ui::WipingString("pw"));
  form->submit();
  EXPECT_TRUE(stack->of<dialogs::CredentialForm>().empty());
  ASSERT_EQ(shell->store().connections().credentials.size(), 1u);
  // A copy, because the edit below changes the catalogue's entry, while the id is needed to the
  // end.
  const config::Credential saved = shell->store().connections().credentials[0];
  EXPECT_EQ(saved.name, "ops");
  // A credential's password is stored under its id: for id 7 the entry is "cred:7:password".
  auto secret = broker().secret_of(fmt::format("cred:{}:password", saved.id));
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->view(), "pw");

  // Edited into a key credential, its password goes from the vault.
  shell->open_credential_dialog(Shell::CredentialStart{saved.id, std::nullopt, {}}, win);
  form = stack->of<dialogs::CredentialForm>().back();
  EXPECT_EQ(form->title(), "Edit login credential");
  form->set_kind(config::CredentialKind::Key);
  form->picker()->path_input()->setText("/keys/id");
  form->submit();
  EXPECT_EQ(shell->store().connections().credentials[0].key_path,
            std::filesystem::path("/keys/id"));
  // The credential keeps its id through the edit, so the same entry is asked for again and must
  // now be gone.
  EXPECT_FALSE(broker().secret_of(fmt::format("cred:{}:password", saved.id)));

  // The form's picker imports into the vault like any other.
  shell->open_credential_dialog(Shell::CredentialStart{saved.id, std::nullopt, {}}, win);
  form = stack->of<dialogs::CredentialForm>().back();
  // Sent as the event the form raises for an import, so no file chooser opens.
  form->events().send(dialogs::credential_form::event::ImportKey{
      keys::ssh_keygen(files.path(), "k", "ed25519", "")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->picker()->chosen_id().has_value(); }, 60000));
  EXPECT_EQ(catalogue_keys().size(), 1u);
}

TEST_F(VaultKeys, ACredentialMadeFromAConnectionTakesItsSavedPassword) {
  config::Connection c;
  c.id = 1;
  c.name = "web";
  c.user = "ann";
  c.protocol = config::SshOptions{};
  ASSERT_TRUE(shell->store().change([&](config::Connections& cat) { cat.upsert(c); }));
  // Put into the vault directly, which saves a login. The entry has a first line followed by the
  // password, and the first case expects only "old-pw" to be copied.
  ASSERT_TRUE(broker().entries_mut()->put("conn:1:password", "binding\nold-pw").ok());
  struct Case {
    const char* what;
    // The connection to take the password from; empty for one that was never saved.
    std::optional<std::uint64_t> from;
    bool forget;
    std::optional<std::string> copied;
  };
  const Case cases[] = {
      {"saved connection, empty field", 1, false, std::string("old-pw")},
      {"with forget nothing moves", 1, true, std::nullopt},
      {"a connection never saved has nothing to give", std::nullopt, false, std::nullopt},
  };
  for (const Case& k : cases) {
    std::vector<std::uint64_t> chosen;
    config::Credential prefilled;
    prefilled.name = prefilled.user = "ann";
    shell->open_credential_dialog(
        Shell::CredentialStart{
            std::nullopt, Shell::FromConnection{k.from, prefilled, "web", std::nullopt},
            [&chosen](Shell&, std::uint64_t id, WindowId) { chosen.push_back(id); }},
        win);
    auto form = shell->find_stack(win)->of<dialogs::CredentialForm>().back();
    // The form promises to move a password only when there is a saved connection to take it from,
    // even if the user then ticks forget.
    EXPECT_EQ(form->note(), k.from ? "Leave empty to move the connection's saved password or "
                                     "passphrase here."
                                   : "Leave empty to be asked when connecting.")
        << k.what;
    if (k.forget) form->toggle_forget();
    form->submit();
    // The callback has run by the time submit returns, and exactly once. It supplies the id of the
    // new credential.
    ASSERT_EQ(chosen.size(), 1u) << k.what;
    const auto id = chosen[0];
    EXPECT_NE(shell->store().connections().credential(id), nullptr) << k.what;
    auto got = broker().secret_of(fmt::format("cred:{}:password", id));
    // A missing secret turns into nullopt, so one comparison covers both a copied password and
    // none.
    EXPECT_EQ(got ? std::optional<std::string>(std::string(got->view())) : std::nullopt, k.copied)
        << k.what;
  }
  // The connection keeps its own until it is saved with the credential in use.
  EXPECT_TRUE(broker().secret_of("conn:1:password"));
}

TEST_F(VaultKeys, KeyboardInteractiveAnswersGoBackOnce) {
  // Puts a question to the shell as a login does and returns the receiving end. The event is gone
  // when the lambda returns, while the answer comes later, so the shell must keep what it needs of
  // it.
  auto ask = [&](std::vector<ssh::kbd::Question> qs) {
    auto [reply, answer] = base::oneshot<std::vector<base::SecretBytes>>();
    workspace::WorkspaceEvent::AskAnswers e;
    e.machine.name = "web";
    e.machine.user = "ann";
    e.machine.host = "h";
    e.machine.port = 22;
    e.request.name = "Duo";
    e.request.questions = std::move(qs);
    e.request.reply = content::ReplySlot<std::vector<base::SecretBytes>>(std::move(reply));
    shell->ask_answers(e, win);
    // A structured binding is not moved implicitly on return, so the move is written out.
    return std::move(answer);
  };
  auto prompt = [&] {
    auto all = shell->find_stack(win)->of<dialogs::AnswerPrompt>();
    return all.empty() ? nullptr : all.back();
  };
  auto answer = ask({{"Code:", true}, {"PIN:", false}});
  auto p = prompt();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->title(), "web \u00b7 ann@h:22");
  // Only the first question is answered; the second field is left as it is.
  std::get<QPointer<QLineEdit>>(p->field(0))->setText("123 ");
  p->submit();
  p->submit();  // the prompt is gone: nothing more is sent
  EXPECT_EQ(prompt(), nullptr);
  auto got = answer.wait_for(std::chrono::seconds(1));
  ASSERT_TRUE(got);
  // Two questions give two answers in the order asked. The typed trailing space is kept, and the
  // untouched field counts as an empty answer, not as a missing one.
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[0].view(), "123 ");
  EXPECT_EQ((*got)[1].view(), "");

  auto cancelled = ask({{"Code:", true}});
  prompt()->escape();
  EXPECT_EQ(prompt(), nullptr);
  // Escaping settles the wait without a value: the channel is ready at once but holds no answers.
  EXPECT_TRUE(cancelled.ready());
  EXPECT_FALSE(cancelled.wait_for(std::chrono::seconds(1)));
}

// A quick connection is named by what was typed: its questions say that address once, as the
// password question does.
TEST_F(VaultKeys, KeyboardInteractiveQuestionsSayAQuickConnectionsAddressOnce) {
  // The address is "ann@h:22" throughout. A name that says the same or part of it, such as "h" or
  // "ann@h", gives way to the full address. One that says something else, such as "ann@other:22"
  // or "web", stays in front of it.
  const struct {
    const char* name;
    const char* title;
  } cases[] = {
      {"ann@h:22", "ann@h:22"},       {"h", "ann@h:22"},
      {"ann@h", "ann@h:22"},          {"ann@other:22", "ann@other:22 \u00b7 ann@h:22"},
      {"web", "web \u00b7 ann@h:22"},
  };
  for (const auto& c : cases) {
    auto [reply, answer] = base::oneshot<std::vector<base::SecretBytes>>();
    workspace::WorkspaceEvent::AskAnswers e;
    e.machine.name = c.name;
    e.machine.user = "ann";
    e.machine.host = "h";
    e.machine.port = 22;
    e.request.questions = {{"Code:", true}};
    e.request.reply = content::ReplySlot<std::vector<base::SecretBytes>>(std::move(reply));
    shell->ask_answers(e, win);
    auto all = shell->find_stack(win)->of<dialogs::AnswerPrompt>();
    ASSERT_EQ(all.size(), 1u) << c.name;
    EXPECT_EQ(all.back()->title(), c.title) << c.name;
    // Closed before the next round, where exactly one prompt is expected. Closing it also settles
    // the waiting answer.
    all.back()->escape();
    EXPECT_TRUE(answer.ready()) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
