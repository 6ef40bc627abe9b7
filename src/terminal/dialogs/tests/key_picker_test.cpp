// The key picker in a real window: its labels, its value in both modes, the key menu's entries
// and choices, the 300 ms guard against reopening, and the answers of the file picker.

#include "terminal/dialogs/key_picker.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <fstream>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/motion.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::dialogs::key_picker {
namespace {

using Clock = std::chrono::steady_clock;

// Fills four fields and leaves whatever else a stored key holds at its default, so two keys built
// from equal arguments compare equal.
config::StoredKey stored(std::string id, std::string name, std::string algorithm,
                         std::string fingerprint) {
  config::StoredKey k;
  k.id = std::move(id);
  k.name = std::move(name);
  k.algorithm = std::move(algorithm);
  k.fingerprint = std::move(fingerprint);
  return k;
}

// Each row gives an algorithm, a fingerprint and the whole label expected. In the first row
// SHA256: takes 7 of the 19 characters, which leaves 12 letters, a to l, before the ellipsis.
TEST(KeyLabel, Table) {
  struct Case {
    const char* what;
    std::string algorithm, fingerprint, label;
  };
  // The ellipsis is expected even where nothing was cut, as with the one-letter fingerprint, and
  // after an empty one. The accented row has 20 characters in 40 bytes and must keep 19
  // characters; a cut by bytes would stop halfway through the tenth.
  const Case cases[] = {
      {"rsa, fingerprint cut at 19", "ssh-rsa", "SHA256:abcdefghijklmnop",
       "RSA \u00b7 SHA256:abcdefghijkl\u2026"},
      {"ed25519", "ssh-ed25519", "SHA256:0123456789ABCDEFGHIJ",
       "ED25519 \u00b7 SHA256:0123456789AB\u2026"},
      {"no ssh- prefix stays whole", "ecdsa-sha2-nistp256", "SHA256:x",
       "ECDSA-SHA2-NISTP256 \u00b7 SHA256:x\u2026"},
      {"every leading ssh- goes", "ssh-ssh-dss", "f", "DSS \u00b7 f\u2026"},
      {"characters, not bytes", "ssh-x",
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
       "X \u00b7 "
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u2026"},
      {"full case mapping", "ssh-stra\u00dfe", "", "STRASSE \u00b7 \u2026"},
      {"unknown algorithm: encrypted PEM", "", "SHA256:whatever", "Encrypted PEM key"},
  };
  // The label for an empty algorithm is a translated text, so the locale is fixed before any
  // comparison.
  i18n::set_locale(i18n::Locale::english());
  for (const Case& c : cases)
    EXPECT_EQ(key_label(stored("1", "k", c.algorithm, c.fingerprint)), c.label) << c.what;
}

// A real top-level window holding the picker under a field that stands for the rest of a form;
// input goes through the window system path, so it reaches whatever is really under the pointer.
class KeyPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // This setting and the locale belong to the process, not to the fixture; TearDown turns
    // reduced motion off again for the tests that follow.
    ui::motion::set_reduce_motion(true);
    window.resize(900, 700);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 20, 20, 20);
    probe = new QLineEdit;
    // The field takes layout index 0 and the stretch index 1. The picker is later inserted at 1,
    // between them, and the stretch takes up the height left over.
    column->addWidget(probe);
    column->addStretch(1);
    window.show();
    window.activateWindow();
    // Key presses sent to the window depend on its being active. A failed assertion here makes the
    // test body be skipped, while TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // One key has an algorithm and a fingerprint; the other has neither, as an encrypted PEM key
    // whose type is unknown.
    keys = {stored("00000000000000a1", "work", "ssh-ed25519", "SHA256:aaaaaaaaaaaaaaaaaaaaaaaa"),
            stored("00000000000000b2", "old pem", "", "")};
  }
  void TearDown() override {
    // A replacement picker may hold a reference to a local of the test that set it, so it must not
    // outlive that test.
    set_pick_file(nullptr);
    ui::motion::set_reduce_motion(false);
  }

  void key(Qt::Key k) { QTest::keyClick(window.windowHandle(), k); }
  // Characters outside Latin-1 would turn into a zero, so this suits plain text.
  void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(window.windowHandle(), c.toLatin1());
  }
  // The centre of the widget only supplies a position: if an open menu covers that spot, the menu
  // gets the press.
  void click(QWidget* w) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      w->mapTo(&window, w->rect().center()));
  }
  // Searches at every depth and skips hidden matches, so null means either absent or not on show.
  // The mode tests rely on this to tell the vault row from the path field.
  template <class T = QWidget>
  T* find(QWidget* in, const QString& name) const {
    for (T* w : in->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }

  // The layout gives the picker to the window, which deletes it unless the test does so first.
  // Calling this twice without a delete leaves both pickers in the window.
  KeyPicker* make(std::optional<fs::path> path, std::optional<std::string> id,
                  std::vector<config::StoredKey> list) {
    picker = new KeyPicker(std::move(path), std::move(id), std::move(list));
    static_cast<QVBoxLayout*>(window.layout())->insertWidget(1, picker);
    // The picker reads the fixture's time, so a test moves the 300 ms guard along by changing
    // `now` instead of sleeping.
    picker->set_clock([this] { return now; });
    // Events are flattened to strings so that a test can compare kind, content and order in one
    // go. Whatever is not an import, a paste or a passphrase is recorded as a submit.
    sub = picker->events().subscribe([this](const KeyPickerEvent& e) {
      if (const auto* i = std::get_if<event::Import>(&e))
        seen.push_back("import " + i->path.string());
      else if (std::holds_alternative<event::Paste>(e))
        seen.push_back("paste");
      else if (const auto* p = std::get_if<event::Passphrase>(&e))
        seen.push_back("passphrase " + std::string(p->secret.view()));
      else
        seen.push_back("submit");
    });
    // Lets the layout place the new picker, since clicks are aimed by widget geometry.
    QApplication::processEvents();
    return picker;
  }
  QWidget* named(const QString& name) { return find(&window, name); }
  // The object names of the menu's rows, top to bottom.
  std::vector<std::string> rows() const {
    // With no menu the result is empty. Otherwise only direct children count, which keeps parts
    // nested inside a row out of the list, and the heading is left out by name.
    std::vector<std::string> out;
    if (!picker->menu()) return out;
    for (auto* w : picker->menu()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      const std::string n = w->objectName().toStdString();
      if (n.starts_with("key-") && n != "key-menu-heading") out.push_back(n);
    }
    return out;
  }
  void choose(const QString& row) {
    QWidget* w = named(row);
    // The assertion leaves this helper only; the calling test goes on and fails at its own checks.
    ASSERT_NE(w, nullptr) << row.toStdString();
    click(w);
    QApplication::processEvents();
  }
  // Clicks the button whatever the state of the menu, so a call while the menu is open closes it.
  void browse() {
    click(named("key-choose"));
    QApplication::processEvents();
  }

  // Declared first and so destroyed last: the subscription ends before the list it writes to, and
  // both go before the window takes the picker with it.
  QWidget window;
  QLineEdit* probe = nullptr;
  std::vector<config::StoredKey> keys;
  KeyPicker* picker = nullptr;
  // Starts an hour past the clock's zero, so a closing time still at its default would lie far
  // outside the 300 ms guard.
  Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
  std::vector<std::string> seen;
  content::Subscription sub;
};

// The id decides the mode. With path /k, the listed id ending in b2 gives a value with the id
// alone and shows the vault row, while the unlisted one ending in ff leaves /k as the value and
// shows the path field.
TEST_F(KeyPickerTest, ValueInBothModes) {
  struct Case {
    const char* what;
    std::optional<fs::path> path;
    std::optional<std::string> id;
    Value value;
    bool vault_shown;
  };
  const Case cases[] = {
      {"typed path kept unexpanded and trimmed", fs::path("  ~/.ssh/id_rsa  "), std::nullopt,
       Value{std::nullopt, fs::path("~/.ssh/id_rsa")}, false},
      {"spaces only is nothing", fs::path("   "), std::nullopt, Value{}, false},
      {"nothing given", std::nullopt, std::nullopt, Value{}, false},
      {"a listed key wins over the path", fs::path("/k"), std::string("00000000000000b2"),
       Value{std::string("00000000000000b2"), std::nullopt}, true},
      {"an unknown id is dropped", fs::path("/k"), std::string("00000000000000ff"),
       Value{std::nullopt, fs::path("/k")}, false},
      {"ids compare byte-wise", std::nullopt, std::string("00000000000000A1"), Value{}, false},
  };
  for (const Case& c : cases) {
    make(c.path, c.id, keys);
    EXPECT_EQ(picker->value(), c.value) << c.what;
    EXPECT_EQ(named("key-vault") != nullptr, c.vault_shown) << c.what;
    EXPECT_EQ(named("key-path") != nullptr, !c.vault_shown) << c.what;
    // The lookups by name search the whole window, so a picker left from one case could answer for
    // the next.
    delete picker;
  }
}

// The label follows the same 19-character cut as the table above: SHA256: and twelve letters, then
// the ellipsis.
TEST_F(KeyPickerTest, VaultModeShowsNameAndLabel) {
  make(std::nullopt, std::string("00000000000000a1"), keys);
  auto* name = static_cast<ui::controls::Text*>(named("key-name"));
  auto* label = static_cast<ui::controls::Text*>(named("key-label"));
  ASSERT_TRUE(name && label);
  EXPECT_EQ(name->text(), "work");
  EXPECT_EQ(label->text(), "ED25519 \u00b7 SHA256:aaaaaaaaaaaa\u2026");
}

// A chosen key with a long name once widened the connection form past its frame, cutting the
// right column ("Seri", "Browse"): the name is cut with an ellipsis and shown whole as a tip.
TEST_F(KeyPickerTest, ALongKeyNameNeverWidensThePicker) {
  auto list = keys;
  // 131 characters in all, far more than the row can show at either width.
  list[0].name = std::string(120, 'w') + " deploy key";
  make(std::nullopt, list[0].id, list);
  // The layout cannot shrink a widget below its minimum hint, so a hint that grew with the name
  // would push the window wider than the 400 px asked for below.
  EXPECT_LT(picker->minimumSizeHint().width(), 300);
  window.resize(400, 700);  // the picker gets 360 px
  QApplication::processEvents();
  EXPECT_LE(picker->width(), 360);
  auto* name = static_cast<ui::controls::Text*>(named("key-name"));
  ASSERT_TRUE(name);
  // The right edge of the name, in the picker's own coordinates, must not pass the picker's edge;
  // checking the picker's width alone would miss an overhanging child.
  EXPECT_LE(name->mapTo(picker, QPoint(name->width(), 0)).x(), picker->width());
  EXPECT_TRUE(name->elided());
  EXPECT_EQ(name->toolTip().toStdString(), list[0].name);
}

// The entry for importing the current path needs path mode and a path that is not blank. The key
// rows are numbered from 0 in list order, and the heading appears only together with them.
TEST_F(KeyPickerTest, MenuEntries) {
  struct Case {
    const char* what;
    std::vector<config::StoredKey> list;
    std::optional<fs::path> path;
    std::optional<std::string> id;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"no keys: starts with the disk entry",
       {},
       std::nullopt,
       std::nullopt,
       {"key-disk", "key-import", "key-paste"}},
      {"typed path offers importing it",
       {},
       fs::path("~/k"),
       std::nullopt,
       {"key-disk", "key-import-current", "key-import", "key-paste"}},
      {"spaces are no path",
       {},
       fs::path("  "),
       std::nullopt,
       {"key-disk", "key-import", "key-paste"}},
      {"keys in list order",
       keys,
       fs::path("/k"),
       std::nullopt,
       {"key-item-0", "key-item-1", "key-disk", "key-import-current", "key-import", "key-paste"}},
      {"vault mode offers no current path",
       keys,
       fs::path("/k"),
       std::string("00000000000000a1"),
       {"key-item-0", "key-item-1", "key-disk", "key-import", "key-paste"}},
  };
  for (const Case& c : cases) {
    make(c.path, c.id, c.list);
    browse();
    // The heading lookup below searches inside the menu and cannot run without one, so a closed
    // menu ends the test here.
    ASSERT_TRUE(picker->menu_open()) << c.what;
    EXPECT_EQ(rows(), c.rows) << c.what;
    EXPECT_EQ(find(picker->menu(), QStringLiteral("key-menu-heading")) != nullptr, !c.list.empty())
        << c.what;
    // The picker is deleted with its menu still open, and pending events are handled before the
    // next case builds its own.
    delete picker;
    QApplication::processEvents();
  }
}

// The guard's limit is exact: after a close at time t, a click at t + 299 ms is ignored and one at
// t + 300 ms opens. The ignored click must not restart the wait, or the second would come only 1
// ms after it.
TEST_F(KeyPickerTest, MenuOpensClosesAndGuardsAgainstReopening) {
  make(std::nullopt, std::nullopt, keys);
  browse();
  EXPECT_TRUE(picker->menu_open());
  browse();  // the press outside the menu closes it; the click finds it closed just now
  EXPECT_FALSE(picker->menu_open());
  EXPECT_FALSE(picker->menu());

  now += std::chrono::milliseconds(299);
  browse();
  EXPECT_FALSE(picker->menu_open()) << "within 300 ms of a close by an outside press";
  now += std::chrono::milliseconds(1);
  browse();
  EXPECT_TRUE(picker->menu_open());

  // The same guard applies when the outside press lands on another widget; 300 ms later the button
  // opens the menu again.
  click(probe);  // a press elsewhere in the window
  QApplication::processEvents();
  EXPECT_FALSE(picker->menu_open());
  now += std::chrono::milliseconds(300);
  browse();
  EXPECT_TRUE(picker->menu_open());
  // Closed by its own button (no outside press: toggled directly) it opens again at once.
  picker->toggle_menu();
  // The clock has not moved since the menu was closed, so this passes only if a direct toggle does
  // not start the guard.
  picker->toggle_menu();
  EXPECT_TRUE(picker->menu_open());
  // Opening and closing the menu are not events for the holder.
  EXPECT_TRUE(seen.empty());
}

TEST_F(KeyPickerTest, TheMenuStaysUnderThePickerWhenItsHolderMoves) {
  make(std::nullopt, std::nullopt, keys);
  // A holder between the picker and the window, as a dialog's scrolled body is.
  auto* holder = new QWidget;
  auto* l = new QVBoxLayout(holder);
  l->setContentsMargins(0, 0, 0, 0);
  // Moves the picker out of the window's layout and under the holder after it was built, so its
  // chain of parents differs from the one it started with.
  l->addWidget(picker);
  static_cast<QVBoxLayout*>(window.layout())->insertWidget(1, holder);
  QApplication::processEvents();
  browse();
  ASSERT_TRUE(picker->menu());
  // The menu's top left corner is expected 36 px below the picker's, measured in the window.
  auto below = [&] { return picker->mapTo(&window, QPoint(0, 36)); };
  EXPECT_EQ(picker->menu()->pos(), below());
  // Only the holder moves; the picker's position within it stays the same, so the picker gets no
  // move event of its own and must learn of the shift from its parent.
  holder->move(holder->x(), holder->y() + 40);
  QApplication::processEvents();
  EXPECT_EQ(picker->menu()->pos(), below());
}

TEST_F(KeyPickerTest, MenuChoices) {
  // The import event carries the expanded path, so the home folder is fixed for this test and
  // ~/.ssh/id_rsa becomes /home/ann/.ssh/id_rsa.
  const tarnwick::testing::ScopedEnv home("HOME", "/home/ann");
  make(fs::path("~/.ssh/id_rsa"), std::nullopt, keys);
  browse();
  choose("key-import-current");
  EXPECT_FALSE(picker->menu_open());
  // A second is well past the guard, so the next click opens the menu however it was closed.
  now += std::chrono::seconds(1);
  browse();
  choose("key-paste");
  EXPECT_EQ(seen, (std::vector<std::string>{"import /home/ann/.ssh/id_rsa", "paste"}));
  // The path itself stays as typed.
  EXPECT_EQ(picker->value(), (Value{std::nullopt, fs::path("~/.ssh/id_rsa")}));

  // Set first so that choosing a stored key can be seen to clear it.
  picker->set_error("boom");
  now += std::chrono::seconds(1);
  browse();
  choose("key-item-1");
  EXPECT_EQ(picker->value(), (Value{std::string("00000000000000b2"), std::nullopt}));
  EXPECT_FALSE(picker->error());
  EXPECT_EQ(seen.size(), 2u) << "a key row emits nothing";
}

// The text is part of the value as soon as it is typed; the event is only the request to submit,
// and comes once, with Return.
TEST_F(KeyPickerTest, EnterSubmitsTypingDoesNot) {
  make(std::nullopt, std::nullopt, {});
  picker->path_input()->setFocus();
  type("abc");
  EXPECT_TRUE(seen.empty());
  key(Qt::Key_Return);
  EXPECT_EQ(seen, std::vector<std::string>{"submit"});
  EXPECT_EQ(picker->value(), (Value{std::nullopt, fs::path("abc")}));
}

TEST_F(KeyPickerTest, PastedKeyIsListedOnceAndChosen) {
  make(fs::path("/k"), std::nullopt, keys);
  picker->set_error("earlier failure");
  // This key is already in the list, so the size stays at 2 and the key is merely selected.
  // Without a passphrase no event is emitted.
  picker->use_pasted_key(keys[1], std::nullopt);
  EXPECT_EQ(picker->stored_keys().size(), 2u);
  EXPECT_EQ(picker->value(), (Value{keys[1].id, std::nullopt}));
  EXPECT_FALSE(picker->error());
  EXPECT_TRUE(seen.empty());

  // An unlisted key goes to the end of the list and is selected, and the passphrase given with it
  // is handed on as an event.
  const auto fresh = stored("00000000000000c3", "new", "ssh-rsa", "SHA256:c");
  picker->use_pasted_key(fresh, base::SecretBytes("hunter2"));
  ASSERT_EQ(picker->stored_keys().size(), 3u);
  EXPECT_EQ(picker->stored_keys().back(), fresh);
  EXPECT_EQ(picker->value(), (Value{fresh.id, std::nullopt}));
  EXPECT_EQ(seen, std::vector<std::string>{"passphrase hunter2"});
}

// Typing in the path field leaves the error in place, and a second error replaces the first.
TEST_F(KeyPickerTest, ErrorStaysUntilAKeyIsChosen) {
  make(std::nullopt, std::nullopt, keys);
  picker->set_error("Cannot read the key file: No such file");
  auto* line = static_cast<ui::controls::Text*>(named("key-error"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "Cannot read the key file: No such file");
  picker->path_input()->setFocus();
  type("x");
  EXPECT_TRUE(picker->error());
  picker->set_error("second");
  EXPECT_EQ(*picker->error(), "second");
}

TEST_F(KeyPickerTest, FilePickerAnswers) {
  // Each pick answers with what the test queued: a path, a cancel or an empty list.
  std::vector<std::optional<std::vector<fs::path>>> answers;
  // Takes the answers from the front of the queue, so a test must queue one for each pick before
  // it starts. An entry without a value cancels the reply, which differs from sending an empty
  // list.
  set_pick_file([&answers](QWidget*) {
    auto [reply, answer] = base::oneshot<std::vector<fs::path>>();
    auto next = answers.front();
    answers.erase(answers.begin());
    if (next)
      reply.send(*next);
    else
      reply.cancel();
    // A structured binding is not moved implicitly on return, so the move is spelled out.
    return std::move(answer);
  });
  make(std::nullopt, std::string("00000000000000a1"), keys);
  picker->set_error("kept");

  // The first pick asks for an import and gets two paths, of which only /keys/a is used. The other
  // two ask for a path and get a cancel and an empty list, so the stored key stays selected.
  answers = {std::vector<fs::path>{"/keys/a", "/keys/b"}, std::nullopt, std::vector<fs::path>{}};
  picker->pick_file(true);
  picker->pick_file(false);
  picker->pick_file(false);
  QApplication::processEvents();
  EXPECT_EQ(seen, std::vector<std::string>{"import /keys/a"});
  EXPECT_EQ(picker->value(), (Value{keys[0].id, std::nullopt}))
      << "cancel and empty change nothing";

  // A file from disk replaces the stored key and switches to path mode, yet leaves the error,
  // unlike choosing a stored key.
  answers = {std::vector<fs::path>{"/keys/disk"}};
  browse();
  choose("key-disk");
  QApplication::processEvents();
  EXPECT_EQ(picker->value(), (Value{std::nullopt, fs::path("/keys/disk")}));
  EXPECT_EQ(picker->error(), std::optional<std::string>("kept"));

  // A picker closed before the answer arrives is not reached.
  answers = {std::vector<fs::path>{"/late"}};
  picker->pick_file(true);
  delete picker;
  QApplication::processEvents();
  // Still the one import from the first pick; the late path would have added a second.
  EXPECT_EQ(seen.size(), 1u);
}

// The platform's picker itself, under a home of the test's own.
class SystemKeyFile : public KeyPickerTest {
 protected:
  void SetUp() override {
    // Saved before the assertion, because TearDown runs even when SetUp fails and would otherwise
    // unset a home that was there.
    if (const char* h = std::getenv("HOME")) old_home_ = h;
    ASSERT_TRUE(home_.isValid());
    ::setenv("HOME", home_.path().toLocal8Bit().constData(), 1);
    KeyPickerTest::SetUp();
  }
  void TearDown() override {
    // The system dialog is a top-level widget that may still be open or merely hidden when a test
    // ends, so it is looked up by name and deleted before the home folder is restored.
    for (auto* d : QApplication::topLevelWidgets())
      if (d->objectName() == "key-file-dialog") delete d;
    KeyPickerTest::TearDown();
    if (old_home_)
      ::setenv("HOME", old_home_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  QFileDialog* shown_dialog() {
    // Up to 100 rounds of 10 ms, about a second. The wait runs the event loop, without which the
    // dialog could not appear; null means it never did.
    for (int i = 0; i < 100; ++i) {
      for (auto* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
      QTest::qWait(10);
    }
    return nullptr;
  }
  QString home() const { return home_.path(); }

 private:
  QTemporaryDir home_;
  std::optional<std::string> old_home_;
};

TEST_F(SystemKeyFile, StartsInTheSshFolderWithHiddenFilesShown) {
  QDir(home()).mkpath(".ssh");
  // The stream is a temporary that closes at the end of the statement, so the file exists before
  // the dialog lists the folder.
  std::ofstream((home() + "/.ssh/.hidden_key").toStdString()) << "key";
  make(std::nullopt, std::nullopt, {});
  browse();
  choose("key-disk");
  QFileDialog* d = shown_dialog();
  ASSERT_TRUE(d);
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(home() + "/.ssh").canonicalPath());
  EXPECT_TRUE(d->filter().testFlag(QDir::Hidden));
  // The hidden key can be chosen there, and becomes the picker's file. Its name is typed, as
  // selectFile leaves alone the name field that has the focus.
  auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_TRUE(name);
  name->setText(QStringLiteral(".hidden_key"));
  // The slot is protected in QFileDialog, so it is called by name through the meta-object.
  QMetaObject::invokeMethod(d, "accept");
  // Gives the event loop time to carry the answer back to the picker.
  QTest::qWait(20);
  EXPECT_EQ(picker->value(),
            (Value{std::nullopt, fs::path((home() + "/.ssh/.hidden_key").toStdString())}));
}

// The temporary home is empty here, so the dialog must fall back to the home folder itself.
TEST_F(SystemKeyFile, StartsInTheHomeFolderWithoutAnSshFolder) {
  make(std::nullopt, std::nullopt, {});
  picker->pick_file(false);
  QFileDialog* d = shown_dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(home()).canonicalPath());
  // Ends the pick with a cancel; TearDown deletes the dialog.
  d->reject();
}

}  // namespace
}  // namespace tarnwick::dialogs::key_picker
