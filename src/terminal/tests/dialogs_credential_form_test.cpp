// The login-credential form on a real window's stack: its submit rules, the note under the
// secret field, the forget link, the kind switch, a credential made from a connection, and the
// key picker's requests passed on.

#include "terminal/dialogs/credential_form.hpp"

#include <QLineEdit>

#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::dialogs::credential_form {
namespace {

using config::CredentialKind;

// Drives a CredentialForm on a modals stack and checks what it sends and what it shows. The
// fixture's show() builds the form and copies its events into plain vectors; display() then pushes
// it, and only after that can its widgets be found by object name. Tests act through clicks, keys
// or the form's own methods, then read the vectors, the form's state or the text on the card. The
// constants hold the exact wording the tests expect, so a changed note in the form needs the same
// change here.
const char* kNoteEmpty = "Leave empty to be asked when connecting.";
const char* kNoteEmptyKey =
    "Leave empty if the key has no passphrase; otherwise you are asked when connecting.";
const char* kNoteKeep = "Leave empty to keep what the vault has.";
const char* kNoteSave = "Saved on save in this machine's vault, protected by the master password.";
const char* kNoteMove = "Leave empty to move the connection's saved password or passphrase here.";
const char* kNoteForget = "Removed from the vault on save.";
const char* kNoteNoMove = "Not moved; the connection no longer keeps it once saved.";

// The one vault key each form gets. Its id is what a saved credential must carry in key_id once
// the key is picked, and the tests spell that id out again.
config::StoredKey stored_key() {
  config::StoredKey k;
  k.id = "00000000000000a1";
  k.name = "work";
  k.algorithm = "ssh-ed25519";
  k.fingerprint = "SHA256:abc";
  return k;
}

class DialogsCredentialForm : public modals::testing::Window {
 protected:
  // Builds the form but does not push it, so a test can still prepare it, as made_from() does,
  // before display(). The event vectors are not cleared here.
  std::shared_ptr<CredentialForm> show(config::Credential c, bool editing = false,
                                       std::size_t used = 0, bool saved_pw = false,
                                       bool saved_pass = false) {
    auto f =
        CredentialForm::make(std::move(c), editing, used, saved_pw, saved_pass, {stored_key()});
    // The handle is kept in the fixture because the subscription has to outlast this function.
    sub = f->events().subscribe([this](const CredentialFormEvent& e) {
      if (const auto* s = std::get_if<event::Save>(&e)) {
        // The three save vectors grow together: the same index in saves, secrets and forgets
        // belongs to the same save.
        saves.push_back(s->credential);
        // The view is copied into a string of its own, since the event is only lent to this
        // handler. A save without a secret is kept as nullopt, which differs from an empty string.
        secrets.push_back(s->secret ? std::optional<std::string>(std::string(s->secret->view()))
                                    : std::nullopt);
        forgets.push_back(s->forget);
        others.push_back("save");
      } else if (const auto* i = std::get_if<event::ImportKey>(&e)) {
        // Requests of different kinds go into one vector, so a single comparison checks both their
        // content and their order.
        others.push_back("import " + i->path.string());
      } else if (std::holds_alternative<event::PasteKey>(e)) {
        others.push_back("paste");
      } else {
        // The last branch takes whatever is not a save, an import or a paste, so a further event
        // type would be counted as a cancel until it gets a branch of its own.
        others.push_back("cancel");
      }
    });
    form = f;
    return f;
  }
  void display() {
    stack.push(modal(form));
    // Lets queued Qt events run, so that work posted by the push is done before a test looks for
    // widgets.
    QApplication::processEvents();
  }
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }
  std::string error_shown() const {
    auto* t = static_cast<ui::controls::Text*>(named("dialog-error"));
    // A missing error line reads as "<hidden>", so a test can tell it from a line that is there
    // but empty.
    return t ? t->text() : "<hidden>";
  }
  void type_secret(const std::string& s) {
    form->secret_field()->set(ui::WipingString(s));
    QApplication::processEvents();
  }
  static config::Credential named_credential(std::string name, std::string user) {
    config::Credential c;
    // Not a default value, so SubmitRules can see that the id passes through the form unchanged.
    c.id = 7;
    c.name = std::move(name);
    c.user = std::move(user);
    return c;
  }

  modals::Stack stack{&window};
  std::shared_ptr<CredentialForm> form;
  std::vector<config::Credential> saves;
  std::vector<std::optional<std::string>> secrets;
  std::vector<bool> forgets;
  std::vector<std::string> others;
  // Declared last and so destroyed first: the handler writes to the vectors above, which must not
  // go before it does.
  content::Subscription sub;
};

TEST_F(DialogsCredentialForm, SubmitRules) {
  struct Case {
    const char* what;
    std::string name, user, note;
    CredentialKind kind;
    std::optional<std::filesystem::path> key_path;  // typed into the picker
    // Applied after the path is typed, so a row with both ends up with the vault key as its latest
    // choice.
    bool pick_vault_key;
    std::string error;                  // empty: saved
    std::optional<std::string> key_id;  // of the saved credential
    std::optional<std::filesystem::path> saved_path;
  };
  const Case cases[] = {
      {"blank name",
       "  ",
       "root",
       "",
       CredentialKind::Password,
       {},
       false,
       "Enter a name and a user name.",
       {},
       {}},
      {"blank user",
       "db",
       " \t",
       "",
       CredentialKind::Password,
       {},
       false,
       "Enter a name and a user name.",
       {},
       {}},
      {"key kind without a key",
       "db",
       "root",
       "",
       CredentialKind::Key,
       {},
       false,
       "Choose a private key file.",
       {},
       {}},
      {"key file, trimmed fields",
       " db ",
       " root ",
       " n ",
       CredentialKind::Key,
       std::filesystem::path(" ~/.ssh/id "),
       false,
       "",
       {},
       std::filesystem::path("~/.ssh/id")},
      {"vault key",
       "db",
       "root",
       "",
       CredentialKind::Key,
       {},
       true,
       "",
       std::string("00000000000000a1"),
       {}},
      {"password kind drops a chosen key",
       "db",
       "root",
       "",
       CredentialKind::Password,
       std::filesystem::path("/k"),
       true,
       "",
       {},
       {}},
  };
  for (const Case& c : cases) {
    // The failing rows expect an empty vector, so saves from earlier rows must go first.
    saves.clear();
    show(named_credential(c.name, c.user));
    display();
    form->note_input()->setText(QString::fromStdString(c.note));
    // The picker is filled while the kind is Key, whatever kind the row ends with. The last row
    // thus types "/k", picks the vault key, then turns to Password, and must save neither key_id
    // nor key_path.
    form->set_kind(CredentialKind::Key);
    if (c.key_path)
      form->picker()->path_input()->setText(QString::fromStdString(c.key_path->string()));
    // Chooses the vault key without going through the menu; nullopt means that no passphrase comes
    // with it.
    if (c.pick_vault_key) form->picker()->use_pasted_key(stored_key(), std::nullopt);
    form->set_kind(c.kind);
    form->submit();
    if (!c.error.empty()) {
      EXPECT_TRUE(saves.empty()) << c.what;
      EXPECT_EQ(error_shown(), c.error) << c.what;
    } else {
      // An ASSERT, because the checks below read saves[0], which an empty vector does not have.
      ASSERT_EQ(saves.size(), 1u) << c.what;
      EXPECT_EQ(saves[0].id, 7u) << c.what;
      // The expected text is worked out from the row's input: " db " must be saved as "db".
      EXPECT_EQ(saves[0].name, QString::fromStdString(c.name).trimmed().toStdString()) << c.what;
      EXPECT_EQ(saves[0].user, QString::fromStdString(c.user).trimmed().toStdString()) << c.what;
      EXPECT_EQ(saves[0].note, QString::fromStdString(c.note).trimmed().toStdString()) << c.what;
      EXPECT_EQ(saves[0].kind, c.kind) << c.what;
      EXPECT_EQ(saves[0].key_id, c.key_id) << c.what;
      EXPECT_EQ(saves[0].key_path, c.saved_path) << c.what;
    }
    stack.pop();
  }
}

TEST_F(DialogsCredentialForm, ErrorStaysUntilTheKindChanges) {
  show(named_credential("", "root"));
  display();
  click(named("cred-save"));
  EXPECT_EQ(error_shown(), "Enter a name and a user name.");
  // The name is now valid, yet the message stays: editing a field does not check the form again.
  form->name_input()->setText("db");
  EXPECT_EQ(error_shown(), "Enter a name and a user name.");
  // Besides hiding the message, this sets up the next one: name and user are filled in, so only
  // the missing key can stop the submit.
  form->set_kind(CredentialKind::Key);
  EXPECT_EQ(error_shown(), "<hidden>");
  // Enter in any input submits, and a successful save leaves the error line alone.
  form->user_input()->setFocus();
  key(Qt::Key_Return);
  EXPECT_EQ(error_shown(), "Choose a private key file.");
  form->set_kind(CredentialKind::Password);
  form->note_input()->setFocus();
  key(Qt::Key_Return);
  // Exactly one, so the two refused submits sent nothing.
  EXPECT_EQ(saves.size(), 1u);
  // An untouched secret field is saved as no secret at all, not as an empty one.
  EXPECT_EQ(secrets, std::vector<std::optional<std::string>>{std::nullopt});
}

TEST_F(DialogsCredentialForm, NotesAndTheForgetLink) {
  // Saved password, no passphrase: the link shows only for the kind that has a saved secret.
  show(named_credential("db", "root"), true, 2, true, false);
  display();
  EXPECT_EQ(form->subtitle(), "Used by 2 connections; changes apply to all of them.");
  EXPECT_EQ(form->title(), "Edit login credential");
  EXPECT_EQ(form->note(), kNoteKeep);
  ASSERT_NE(named("cred-forget"), nullptr);
  click(named("cred-forget"));
  EXPECT_TRUE(form->forget());
  EXPECT_EQ(form->note(), kNoteForget);
  EXPECT_EQ(static_cast<ui::controls::Text*>(named("cred-forget"))->text(), "Undo");
  type_secret("new");  // typing turns forget off again
  EXPECT_FALSE(form->forget());
  EXPECT_EQ(form->note(), kNoteSave);
  // Emptied so that forget can be turned on once more, this time to see the kind switch turn it
  // off.
  type_secret("");
  click(named("cred-forget"));
  form->set_kind(CredentialKind::Key);  // the other kind: forget off, nothing saved
  EXPECT_FALSE(form->forget());
  EXPECT_EQ(form->note(), kNoteEmptyKey);
  EXPECT_EQ(named("cred-forget"), nullptr);
  form->set_kind(CredentialKind::Password);
  // One click must be enough to turn forget on. Had the switch back to Password restored the
  // earlier choice, this click would undo it and the save would carry false.
  click(named("cred-forget"));
  click(named("cred-save"));
  ASSERT_EQ(forgets.size(), 1u);
  EXPECT_TRUE(forgets[0]);

  // Never pushed: the title and the note are read from the form itself, so no widgets are needed.
  show(named_credential("db", "root"));
  EXPECT_EQ(form->note(), kNoteEmpty);
  EXPECT_EQ(form->title(), "New login credential");
}

TEST_F(DialogsCredentialForm, MadeFromAConnection) {
  show(named_credential("root", "root"), false, 0, true, false);
  // Puts the connection's secret into the field before the form is displayed, which is why the
  // first note is the one for a filled field.
  form->made_from("web", base::SecretBytes("s3cret"));
  display();
  EXPECT_EQ(form->subtitle(),
            "Made from the connection \u201cweb\u201d.\nOnce saved, that connection uses it, and "
            "its saved password or passphrase moves here.");
  EXPECT_EQ(form->secret_field()->text(), "s3cret");
  EXPECT_EQ(form->note(), kNoteSave);
  // From here the notes differ from those of an edited credential: an empty field means the saved
  // secret is moved, and the forget link means it is not.
  type_secret("");
  EXPECT_EQ(form->note(), kNoteMove);
  click(named("cred-forget"));
  EXPECT_EQ(form->note(), kNoteNoMove);
}

TEST_F(DialogsCredentialForm, PickerRequestsArePassedOn) {
  // Fixes what "~" stands for, so "~/.ssh/id" must be requested as "/home/ann/.ssh/id" on any
  // machine.
  const tarnwick::testing::ScopedEnv home("HOME", "/home/ann");
  config::Credential c = named_credential("db", "root");
  c.kind = CredentialKind::Key;
  c.key_path = "~/.ssh/id";
  show(c);
  display();
  auto now = std::chrono::steady_clock::now();
  // The picker reads the time from this variable, so adding to it moves the clock without waiting.
  form->picker()->set_clock([&now] { return now; });
  form->picker()->toggle_menu();
  QApplication::processEvents();
  // Looked up in the picker's own menu, since named() searches only the card.
  click(find(form->picker()->menu(), QStringLiteral("key-import-current")));
  QApplication::processEvents();
  now += std::chrono::seconds(1);
  form->picker()->toggle_menu();
  QApplication::processEvents();
  click(find(form->picker()->menu(), QStringLiteral("key-paste")));
  QApplication::processEvents();
  EXPECT_EQ(others, (std::vector<std::string>{"import /home/ann/.ssh/id", "paste"}));

  // A pasted key's passphrase lands in the secret field.
  form->picker()->use_pasted_key(stored_key(), base::SecretBytes("phrase"));
  QApplication::processEvents();
  EXPECT_EQ(form->secret_field()->text(), "phrase");
  // Enter in the picker's path field submits the form.
  form->picker()->events().send(key_picker::event::Submit{});
  ASSERT_EQ(saves.size(), 1u);
  // The pasted key has taken the place of the path the credential started with.
  EXPECT_EQ(saves[0].key_id, std::optional<std::string>("00000000000000a1"));
  EXPECT_EQ(secrets[0], std::optional<std::string>("phrase"));

  // Esc with the key menu open puts away the menu, not the form.
  now += std::chrono::seconds(1);
  form->picker()->toggle_menu();
  QApplication::processEvents();
  ASSERT_TRUE(form->picker()->menu_open());
  key(Qt::Key_Escape);
  EXPECT_FALSE(form->picker()->menu_open());
  EXPECT_EQ(std::count(others.begin(), others.end(), "cancel"), 0);
  // With the menu gone, Esc reaches the form and cancels. A cancel is only an event and nothing
  // here pops the card, so the close button can still be clicked for the second one.
  key(Qt::Key_Escape);
  click(named("dialog-close"));
  EXPECT_EQ(others.back(), "cancel");
  EXPECT_EQ(std::count(others.begin(), others.end(), "cancel"), 2);
}

}  // namespace
}  // namespace tarnwick::dialogs::credential_form
