// The connection form on screen (offscreen platform): typing keeps focus and caret while the
// rows change shape, a refused save comes back to General with every value, the drop-downs and
// their reopen guard, the navigation's dots and the events of the buttons.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/network_field/network_field.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/process.hpp"

namespace tarnwick::dialogs::connection_form {
namespace {

class ConnectionFormView : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    store = store::Store::load(dir.path());
    window.resize(1000, 800);
    window.show();
  }
  std::shared_ptr<ConnectionForm> make(Opener o = {}) {
    o.new_id = store->connections().next_id();
    o.groups = store->connections().groups;
    auto form = ConnectionForm::make(std::move(o), *store);
    form->set_clock([this] { return clock; });
    form->set_port_lister([this] { return ports; });
    sub = form->events().subscribe([this](const FormEvent& e) { seen.push_back(e); });
    form->element()->setParent(&window);
    form->element()->resize(900, 760);
    form->element()->show();
    settle();
    return form;
  }
  static void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  template <class T = QWidget>
  T* named(const QString& name) {
    for (T* w : window.findChildren<T*>(name)) {
      if (w->isVisible()) return w;
    }
    return nullptr;
  }
  void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }

  tarnwick::testing::TempDir dir{"tarnwick-form"};
  std::unique_ptr<store::Store> store;
  QWidget window;
  TimePoint clock{std::chrono::seconds(100)};
  std::vector<std::string> ports;
  std::vector<FormEvent> seen;
  content::Subscription sub;
};

TEST_F(ConnectionFormView, TypingKeepsFocusAndCaretWhileRowsChange) {
  using config::extensions::ConnectFilter;
  auto form = make();
  form->with_scripts({{"greet", "Greeter", {ConnectFilter{{}, {"web*"}, {"ssh"}}}}});
  settle();
  QLineEdit* name = form->input("name");
  name->setFocus();
  ASSERT_TRUE(name->hasFocus());
  const int before = form->builds();
  QTest::keyClicks(name, "db");
  settle();
  EXPECT_EQ(form->builds(), before) << "plain typing rebuilds nothing";
  EXPECT_FALSE(named("form-script-greet"));

  name->setText("");
  QTest::keyClicks(name, "web");
  settle();
  // The script's row came with the name, without a new card, and typing went on in place.
  EXPECT_TRUE(named("form-script-greet"));
  EXPECT_EQ(form->builds(), before);
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(name->cursorPosition(), 3);
  QTest::keyClicks(name, "-1");
  EXPECT_EQ(name->text(), "web-1");

  // A switch turned off stays off while the name stops and starts matching.
  click(named("form-script-greet"));
  EXPECT_EQ(form->state().no_scripts, std::vector<std::string>{"greet"});
  name->setText("db");
  settle();
  EXPECT_FALSE(named("form-script-greet"));
  name->setText("web");
  settle();
  auto* sw = named<ui::controls::Toggle>("form-script-greet");
  ASSERT_TRUE(sw);
  EXPECT_FALSE(sw->on());
}

TEST_F(ConnectionFormView, ARefusedSaveComesBackToGeneralWithEverything) {
  auto form = make();
  form->input("name")->setText("web");
  form->input("host")->setText("10.0.0.1");
  form->input("user")->setText("ann");
  form->input("port")->setText("99999");
  form->secret()->set(ui::WipingString("pw"));
  form->go(Page::Proxy);
  settle();
  EXPECT_FALSE(named("form-name"));
  click(named("save"));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(form->state().page, Page::General);
  auto* error = named<ui::controls::Text>("dialog-error");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), "Port must be 1–65535.");
  EXPECT_TRUE(named("form-name"));
  EXPECT_EQ(form->input("host")->text(), "10.0.0.1");
  EXPECT_EQ(form->secret()->text(), "pw");
  EXPECT_TRUE(store->connections().connections.empty());

  // Enter in the host field saves and connects, with the secret.
  form->input("port")->setText("22");
  QTest::keyClick(form->input("host"), Qt::Key_Return);
  ASSERT_EQ(seen.size(), 1u);
  const auto& saved = std::get<event::Saved>(seen[0]);
  EXPECT_TRUE(saved.connect);
  ASSERT_TRUE(saved.secret);
  EXPECT_EQ(saved.secret->secret.view(), "pw");
  EXPECT_EQ(saved.connection.name, "web");
}

// The form's own complaint goes once the field it is about is corrected, while typing goes on
// in place; a failure the shell reported (the file could not be written) stays until Save.
TEST_F(ConnectionFormView, AnAddressErrorGoesOnceTheAddressIsCorrected) {
  auto form = make();
  form->input("name")->setText("web");
  form->input("user")->setText("ann");
  QLineEdit* host = form->input("host");
  host->setText("db lan");
  click(named("save"));
  auto error = [&]() -> std::string {
    auto* e = named<ui::controls::Text>("dialog-error");
    return e ? e->text() : std::string();
  };
  ASSERT_EQ(error(), "The address is not a valid host name or IP address.");

  host->setFocus();
  host->setCursorPosition(6);
  QTest::keyClicks(host, "x");
  settle();
  EXPECT_EQ(host->text(), "db lanx");
  EXPECT_EQ(error(), "The address is not a valid host name or IP address.")
      << "still not an address";
  host->setCursorPosition(2);
  QTest::keyClick(host, Qt::Key_Delete);
  settle();
  EXPECT_EQ(host->text(), "dblanx");
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(host->cursorPosition(), 2);
  QTest::keyClicks(host, ".");
  EXPECT_EQ(host->text(), "db.lanx");

  // Corrected into another fault: nothing is said until the next Save tells it.
  host->setText("db lan");
  click(named("save"));
  ASSERT_EQ(error(), "The address is not a valid host name or IP address.");
  form->input("port")->setText("0");
  host->setText("db.lan");
  settle();
  EXPECT_EQ(error(), "");
  click(named("save"));
  EXPECT_EQ(error(), "Port must be 1–65535.");

  form->input("port")->setText("22");
  settle();
  form->fail("connections.toml could not be written");
  QTest::keyClicks(form->input("name"), "-1");
  settle();
  EXPECT_EQ(error(), "connections.toml could not be written");
  EXPECT_TRUE(seen.empty());
}

TEST_F(ConnectionFormView, ProtocolsShowTheirRows) {
  auto form = make();
  EXPECT_TRUE(named("form-host"));
  EXPECT_TRUE(named("form-startup"));
  auto shown_title = [&] { return std::string(i18n::t(title(form->state()))); };
  EXPECT_EQ(shown_title(), "New SSH connection");
  form->pick_protocol(Proto::Telnet);
  settle();
  EXPECT_EQ(shown_title(), "New Telnet connection");
  EXPECT_FALSE(named("form-startup"));
  EXPECT_EQ(form->input("port")->text(), "23");
  form->pick_protocol(Proto::Serial);
  settle();
  EXPECT_FALSE(named("form-host"));
  EXPECT_TRUE(named("serial-port"));
  EXPECT_FALSE(named("form-nav-link")) << "a serial line has no jump host";
  EXPECT_FALSE(named("delete"));

  // The port list is read when it opens and again on "Look again".
  click(named("serial-ports-toggle"));
  ASSERT_TRUE(named("serial-ports"));
  EXPECT_TRUE(named("serial-no-ports"));
  ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  click(named("serial-refresh"));
  ASSERT_TRUE(named("serial-ports"));
  click(named("serial-item1"));
  EXPECT_FALSE(named("serial-ports"));
  EXPECT_EQ(form->input("serial-port")->text(), "/dev/ttyUSB1");
}

TEST_F(ConnectionFormView, TheGroupListAndItsGuard) {
  store->connections().groups = {"web", "db"};
  auto form = make();
  click(named("group-toggle"));
  ASSERT_TRUE(named("group-list"));
  EXPECT_GE(named("group-list")->width(), 170);
  click(named("group-item2"));
  EXPECT_EQ(form->input("group")->text(), "db");
  EXPECT_FALSE(named("group-list"));

  click(named("group-toggle"));
  ASSERT_TRUE(named("group-list"));
  // A press outside closes it; a toggle within 300 ms of that leaves it closed.
  QTest::mousePress(form->input("name"), Qt::LeftButton);
  settle();
  EXPECT_FALSE(named("group-list"));
  clock += std::chrono::milliseconds(100);
  form->toggle_group();
  settle();
  EXPECT_FALSE(named("group-list"));
  clock += std::chrono::milliseconds(300);
  form->toggle_group();
  settle();
  EXPECT_TRUE(named("group-list"));
  click(named("group-item0"));
  EXPECT_EQ(form->input("group")->text(), "");
}

TEST_F(ConnectionFormView, NavigationDotsAndTheButtons) {
  config::Connection hop;
  hop.id = 1;
  hop.name = "bastion";
  hop.host = "b";
  hop.user = "ann";
  config::Connection edited = hop;
  edited.id = 2;
  edited.name = "inner";
  edited.proxy = 9;
  store->connections().connections = {hop, edited};
  store->connections().proxies = {{9, "office", config::network::ProxyKind::Http, "p", 80, "", {}}};
  Opener o;
  o.editing = edited;
  auto form = make(o);
  auto dots = [&](const char* entry) {
    QWidget* item = named(entry);
    return item && item->findChild<QWidget*>("form-nav-dot");
  };
  EXPECT_FALSE(dots("form-nav-link"));
  EXPECT_TRUE(dots("form-nav-globe"));
  // A saved jump host brings its own proxy: the dot moves, the proxy menu is disabled.
  form->network().choice().jump = JumpChoice::Saved;
  form->network().choice().jump_id = 1;
  form->go(Page::Proxy);
  settle();
  EXPECT_TRUE(dots("form-nav-link"));
  EXPECT_FALSE(dots("form-nav-globe"));
  EXPECT_EQ(form->network().proxy_label(), "Set by the jump host");

  click(named("delete"));
  click(named("cancel"));
  click(named("save"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(std::get<event::Delete>(seen[0]).id, 2u);
  EXPECT_TRUE(std::holds_alternative<event::Cancel>(seen[1]));
  const auto& saved = std::get<event::Saved>(seen[2]);
  EXPECT_FALSE(saved.connect);
  EXPECT_EQ(saved.connection.jump, config::Jump::saved(1));
  EXPECT_FALSE(saved.connection.proxy);
}

// The private-key field lines up with the fields above it, with a path typed or a key from the
// vault chosen; a long key name is cut inside the field, never pushing it wider.
TEST_F(ConnectionFormView, ThePrivateKeyFieldLinesUpWithTheOthers) {
  for (const bool vault : {false, true}) {
    SCOPED_TRACE(vault ? "vault key" : "key file");
    Opener o;
    config::Connection c;
    c.id = 3;
    c.name = "build";
    c.host = "10.0.0.9";
    config::SshOptions ssh;
    ssh.auth = config::AuthKind::Key;
    if (vault) {
      ssh.key_id = "00112233445566aa";
    } else {
      ssh.key_path = "~/.ssh/id_ed25519";
    }
    c.protocol = ssh;
    o.editing = c;
    store->connections().keys = {
        {"00112233445566aa", "the deploy key of the nightly build machines", "ssh-ed25519",
         "SHA256:q1w2e3r4t5y6u7i8o9p0", "ssh-ed25519 AAAA", false, 1700000000}};
    auto form = make(o);
    QWidget* picker = named("form-key");
    QWidget* name = form->input("name")->parentWidget();
    ASSERT_TRUE(picker && name);
    const QWidget* card = form->element();
    EXPECT_EQ(picker->mapTo(card, QPoint()).x(), name->mapTo(card, QPoint()).x());
    EXPECT_EQ(picker->width(), name->width());
    if (vault) {
      auto* key_name = named<ui::controls::Text>("key-name");
      ASSERT_TRUE(key_name);
      EXPECT_TRUE(key_name->elided());
      EXPECT_EQ(key_name->toolTip().toStdString(), "the deploy key of the nightly build machines");
      QWidget* browse = named("key-choose");
      ASSERT_TRUE(browse);
      EXPECT_LE(browse->mapTo(card, QPoint(browse->width(), 0)).x(),
                name->mapTo(card, QPoint(name->width(), 0)).x());
    }
  }
}

TEST_F(ConnectionFormView, TheLoginMenusOpenInTheWindow) {
  store->connections().credentials = {
      {3, "ops", "root", config::CredentialKind::Password, {}, {}, {}},
      {4, "git", "deploy", config::CredentialKind::Key, "~/.ssh/id_git", {}, {}}};
  auto form = make();
  form->toggle_auth();
  settle();
  auto* menu = named("auth-select-menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->parentWidget(), &window) << "a list inside the card would be cut off";
  EXPECT_GT(menu->height(), 4 * 28);
  // Credential without a chosen one opens the credential menu at once.
  form->pick_auth(config::AuthKind::Credential);
  settle();
  ASSERT_TRUE(named("cred-menu"));
  EXPECT_GE(named("cred-menu")->width(), 240);
  EXPECT_TRUE(named("cred-item1"));
  click(named("cred-item0"));
  EXPECT_EQ(form->state().credential, 3u);
  EXPECT_FALSE(named("cred-menu"));
  EXPECT_TRUE(named("form-user-from-credential"));
  EXPECT_TRUE(named("cred-edit"));
  // Under telnet the key credential is not offered.
  form->pick_protocol(Proto::Telnet);
  clock += std::chrono::seconds(1);  // past the guard of the pick that closed it
  form->toggle_credential();
  settle();
  EXPECT_TRUE(named("cred-item0"));
  EXPECT_FALSE(named("cred-item1"));
  click(named("cred-new"));
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::holds_alternative<event::NewCredential>(seen.back()));
}

// Esc pressed to put away the key menu keeps the form and what was typed in it; with no menu
// open, Esc is the form's own again.
TEST_F(ConnectionFormView, EscapeWithTheKeyMenuOpenPutsAwayOnlyTheMenu) {
  auto form = make();
  form->pick_auth(config::AuthKind::Key);
  settle();
  auto* picker = form->key_slot().picker();
  ASSERT_TRUE(picker);
  picker->toggle_menu();
  settle();
  ASSERT_TRUE(picker->menu_open());
  auto cancels = [this] {
    return std::count_if(seen.begin(), seen.end(), [](const FormEvent& e) {
      return std::holds_alternative<event::Cancel>(e);
    });
  };
  form->escape();
  settle();
  EXPECT_FALSE(picker->menu_open());
  EXPECT_EQ(cancels(), 0);
  form->escape();
  EXPECT_EQ(cancels(), 1);
}

}  // namespace
}  // namespace tarnwick::dialogs::connection_form
