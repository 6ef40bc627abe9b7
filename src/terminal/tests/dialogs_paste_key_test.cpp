// The paste-key dialog on a real window's stack with keys made by ssh-keygen and puttygen: what
// it recognises while typing, which errors a save shows and keeps, what the Paste event carries,
// the passphrase check kept off the dialog's own thread, and every way out.

#include "terminal/dialogs/paste_key.hpp"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "terminal/tests/key_files.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::paste_key {
namespace {

namespace t = tarnwick::testing;
namespace keys = app::testing::keys;
namespace fs = std::filesystem;

struct Seen {
  std::string name, text;
  std::optional<std::string> passphrase;
  bool cancel = false;
  bool operator==(const Seen&) const = default;
};

class DialogsPasteKey : public modals::testing::Window {
 protected:
  static void SetUpTestSuite() {
    dir = new t::TempDir("tarnwick-paste");
    plain = keys::ssh_keygen(dir->path(), "plain", "ed25519", "", false, "ann@laptop");
    locked = keys::ssh_keygen(dir->path(), "locked", "ed25519", "sesame");
    pem = keys::ssh_keygen(dir->path(), "pem", "rsa", "sesame", true);
    ppk = keys::puttygen(dir->path(), "k.ppk", "sesame");
  }
  static void TearDownTestSuite() { delete dir; }

  std::shared_ptr<PasteKey> show(Runner runner = {}) {
    auto d = PasteKey::make(std::move(runner));
    sub = d->events().subscribe([this](const PasteKeyEvent& e) {
      if (const auto* p = std::get_if<Paste>(&e)) {
        std::optional<std::string> pass;
        if (p->passphrase) pass = std::string(p->passphrase->view());
        seen.push_back({p->name, std::string(p->text.view()), pass, false});
      } else {
        seen.push_back({"", "", std::nullopt, true});
      }
    });
    stack.push(modal(d));
    QApplication::processEvents();
    dialog = d;
    return d;
  }
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }
  std::string shown(const QString& name) const {
    auto* w = static_cast<ui::controls::Text*>(named(name));
    return w ? w->text() : "<hidden>";
  }
  void paste(const std::string& text) {
    dialog->text_input()->setPlainText(QString::fromStdString(text));
    QApplication::processEvents();
  }
  void passphrase(const std::string& text) {
    dialog->passphrase_field()->set(ui::WipingString(text));
    QApplication::processEvents();
  }
  static std::string file(const fs::path& p) { return t::read_file(p); }
  static std::string trimmed(std::string s) {
    return QString::fromStdString(s).trimmed().toStdString();
  }

  static inline t::TempDir* dir = nullptr;
  static inline fs::path plain, locked, pem, ppk;
  modals::Stack stack{&window};
  std::shared_ptr<PasteKey> dialog;
  std::vector<Seen> seen;
  content::Subscription sub;
};

TEST_F(DialogsPasteKey, StatusLineFollowsTheText) {
  show();
  EXPECT_EQ(focused(), dialog->text_input());
  struct Case {
    const char* what;
    std::string text;
    std::string formats, invalid, summary;
    bool passphrase_shown;
  };
  const std::string hidden = "<hidden>";
  const std::string formats = "OpenSSH, PEM (PKCS#1 / PKCS#8) and PuTTY (.ppk) keys.";
  const std::string invalid = "Not a private key we can read.";
  const Case cases[] = {
      {"empty", "", formats, hidden, hidden, false},
      {"blank", " \n\n ", formats, hidden, hidden, false},
      {"garbage", "hello", hidden, invalid, hidden, false},
      {"plain key with blank lines around", "\n\n  " + file(plain) + "\n\n", hidden, hidden,
       "ED25519 \u00b7 SHA256:", false},
      {"encrypted OpenSSH", file(locked), hidden, hidden, "ED25519 \u00b7 SHA256:", true},
      {"encrypted PEM", file(pem), hidden, hidden, "Encrypted PEM key", true},
      {"encrypted PuTTY", file(ppk), hidden, hidden, "ED25519 \u00b7 SHA256:", true},
  };
  for (const Case& c : cases) {
    paste(c.text);
    EXPECT_EQ(shown("paste-formats"), c.formats) << c.what;
    EXPECT_EQ(shown("paste-invalid"), c.invalid) << c.what;
    EXPECT_EQ(shown("paste-summary").substr(0, c.summary.size()), c.summary) << c.what;
    EXPECT_EQ(named("paste-passphrase-block") != nullptr, c.passphrase_shown) << c.what;
  }
  // The whole line of a recognised key: the fingerprint cut to 19 characters, the comment, and
  // the passphrase mark only for an encrypted key.
  const auto summary = ssh::summarize_key(file(plain));
  ASSERT_TRUE(summary);
  paste(file(plain));
  EXPECT_EQ(shown("paste-summary"),
            "ED25519 \u00b7 " + summary->fingerprint.substr(0, 19) + "\u2026 \u00b7 ann@laptop");
  paste(file(locked));
  EXPECT_TRUE(shown("paste-summary").ends_with(" \u00b7 passphrase")) << shown("paste-summary");
  paste(file(pem));
  EXPECT_EQ(shown("paste-summary"), "Encrypted PEM key");
}

TEST_F(DialogsPasteKey, ErrorsOfASaveAndWhatClearsThem) {
  show();
  click(named("save"));
  EXPECT_EQ(shown("paste-error"), "Not a private key we can read.");
  EXPECT_EQ(shown("paste-formats"), "OpenSSH, PEM (PKCS#1 / PKCS#8) and PuTTY (.ppk) keys.");
  paste("junk");  // another kind of answer: the error goes
  EXPECT_EQ(shown("paste-error"), "<hidden>");
  click(named("save"));
  paste("more junk");  // the same kind: it stays
  EXPECT_EQ(shown("paste-error"), "Not a private key we can read.");
  paste(file(locked));
  EXPECT_EQ(shown("paste-error"), "<hidden>");

  passphrase("wrong");
  click(named("save"));
  EXPECT_EQ(shown("paste-error"), "Wrong passphrase: it does not open this key.");
  paste(file(locked) + "\n");  // still the same kind of answer
  EXPECT_EQ(shown("paste-error"), "Wrong passphrase: it does not open this key.");
  passphrase("wron");  // typing in the passphrase field clears it
  EXPECT_EQ(shown("paste-error"), "<hidden>");
  EXPECT_TRUE(seen.empty());
}

TEST_F(DialogsPasteKey, WhatThePasteCarries) {
  struct Case {
    const char* what;
    fs::path key;
    std::string name, passphrase;
    Seen expected;
  };
  const Case cases[] = {
      {"plain: a typed passphrase is not its own",
       plain,
       "  ",
       "left over",
       {"", trimmed(file(plain)), std::nullopt}},
      {"encrypted without passphrase",
       locked,
       " work ",
       "",
       {"work", trimmed(file(locked)), std::nullopt}},
      // Named, when the user gives no name, by the comment it keeps behind the passphrase.
      {"encrypted with its passphrase",
       locked,
       "",
       "sesame",
       {"test@tarnwick", trimmed(file(locked)), std::string("sesame")}},
      {"encrypted, named by the user",
       locked,
       "work",
       "sesame",
       {"work", trimmed(file(locked)), std::string("sesame")}},
      {"PEM with its passphrase",
       pem,
       "",
       "sesame",
       {"", trimmed(file(pem)), std::string("sesame")}},
      {"PuTTY with its passphrase",
       ppk,
       "p",
       "sesame",
       {"p", trimmed(file(ppk)), std::string("sesame")}},
  };
  for (const Case& c : cases) {
    seen.clear();
    show();
    // The passphrase is typed while an encrypted key is shown, then the key text is set.
    paste(file(locked));
    passphrase(c.passphrase);
    paste("\n " + file(c.key) + " \n");
    dialog->name_input()->setText(QString::fromStdString(c.name));
    dialog->name_input()->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(seen, std::vector<Seen>{c.expected}) << c.what;
    stack.pop();
  }
}

// A paste that lost its line breaks (a web page, a chat) is saved as the key file holds it, so it
// logs in; a broken body is refused here.
TEST_F(DialogsPasteKey, AKeyWithoutItsLineBreaksIsSavedWhole) {
  for (const fs::path& key : {plain, pem}) {
    seen.clear();
    show();
    std::string flat = file(key);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    paste(flat);
    if (key == pem) passphrase("sesame");
    click(named("save"));
    ASSERT_EQ(seen.size(), 1u) << key;
    EXPECT_EQ(seen[0].text, trimmed(file(key))) << key;
    stack.pop();
  }
  seen.clear();
  show();
  std::string broken = file(plain);
  broken.erase(broken.size() / 2, 10);
  paste(broken);
  click(named("save"));
  EXPECT_TRUE(seen.empty()) << "refused in the dialog";
}

TEST_F(DialogsPasteKey, EnterInTheTextIsANewLineAndTheCheckRunsElsewhere) {
  // The check is held until the test lets it run, as a background job would.
  std::function<bool()> held_work;
  std::function<void(bool)> held_done;
  show([&](std::function<bool()> work, std::function<void(bool)> done) {
    held_work = std::move(work);
    held_done = std::move(done);
  });
  dialog->text_input()->setFocus();
  key(Qt::Key_Return);
  EXPECT_EQ(dialog->text_input()->toPlainText(), "\n");
  EXPECT_TRUE(seen.empty());

  paste(file(locked));
  passphrase("sesame");
  dialog->passphrase_field()->setFocus();
  key(Qt::Key_Return);
  ASSERT_TRUE(held_work);
  EXPECT_TRUE(dialog->busy());
  EXPECT_EQ(named("save"), nullptr);
  ASSERT_NE(named("save-working"), nullptr);
  click(named("save-working"));
  EXPECT_TRUE(seen.empty());
  held_done(held_work());
  EXPECT_FALSE(dialog->busy());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].passphrase, std::optional<std::string>("sesame"));

  // An answer for a text edited meanwhile is dropped; the user saves again.
  held_work = nullptr;
  click(named("save"));
  ASSERT_TRUE(held_work);
  paste(file(pem));
  held_done(true);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(dialog->busy());
}

TEST_F(DialogsPasteKey, APuttyKeyAskingForFourGibibytesIsNoKey) {
  show();
  paste(keys::with_argon_memory(file(ppk), "4194304"));
  EXPECT_EQ(shown("paste-invalid"), "Not a private key we can read.");
  passphrase("sesame");
  click(named("save"));
  EXPECT_EQ(shown("paste-error"), "Not a private key we can read.");
  EXPECT_TRUE(seen.empty());
}

TEST_F(DialogsPasteKey, EveryWayOutCancelsButAClickBeside) {
  show();
  click(named("cancel"));
  click(named("dialog-close"));
  key(Qt::Key_Escape);
  click_at(QPoint(20, 690));
  EXPECT_EQ(seen, (std::vector<Seen>(3, Seen{"", "", std::nullopt, true})));
}

}  // namespace
}  // namespace tarnwick::dialogs::paste_key
