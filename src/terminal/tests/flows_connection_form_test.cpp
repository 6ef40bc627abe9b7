// The connection form opened by the shell over a real data folder: every kind of saved
// connection opened and saved unchanged leaves connections.toml byte for byte as it was; a save
// closes the form before it connects; what another form or the tunnels panel changed meanwhile
// survives a save; a failed write keeps the form and the file; and the small dialogs' answers
// reach the catalogue and the tab.

#include <gtest/gtest.h>

#include <filesystem>

#include <QLineEdit>
#include <QTest>

#include "config/connections.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/process.hpp"

namespace tarnwick::app {
namespace {

using dialogs::ConnectionForm;
using tarnwick::testing::read_file;
using testing::FlowsShell;

// Every connect the shell starts, with whether a form was still open at that moment.
class Connects : public Services {
 public:
  // `win` is a pointer because the fixture installs this service before it has opened a window;
  // the id is read at the moment of a connect, and follows the fixture when a test opens another
  // window.
  Connects(std::vector<std::string>* out, FlowsShell* env, WindowId* win)
      : out_(out), env_(env), win_(win) {}
  // Nothing is connected: the call is turned into text. The suffixes appear only when their
  // condition holds, so a plain "connect 1" in a test proves both that no workspace was the target
  // and that no connection form was left in the window.
  void begin_connect(Shell& shell, const config::Connection& c, const ConnectDest& d,
                     WindowId) override {
    // A window with no stack counts as having no form open.
    const auto* stack = shell.find_stack(*win_);
    const bool form_open = stack && !stack->of<ConnectionForm>().empty();
    out_->push_back("connect " + std::to_string(c.id) + (d.workspace ? " in workspace" : "") +
                    (form_open ? " with the form open" : ""));
    (void)env_;
  }

 private:
  std::vector<std::string>* out_;
  FlowsShell* env_;
  WindowId* win_;
};

// The id doubles as the last part of the address, so id 2 gives 10.0.0.2. The port and protocol
// keep their defaults; callers that need another kind replace them afterwards.
config::Connection ssh(std::uint64_t id, std::string name) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = "10.0.0." + std::to_string(id);
  c.user = "ann";
  return c;
}

// One of everything the form shows or keeps.
config::Connections every_kind() {
  config::Connections cat;
  cat.groups = {"web", "lab"};
  // The first value is the key's id, which "vault key" below refers to. The ids of the proxy (4)
  // and the credential (3) are likewise used by "bastion" and "by credential", so no reference in
  // the catalogue dangles.
  cat.keys = {{"00112233445566aa", "work", "ssh-ed25519", "SHA256:abc", "ssh-ed25519 AAAA", false,
               1700000000}};
  cat.proxies = {
      {4, "office", config::network::ProxyKind::Https, "p.lan", 3128, "pat", std::string(64, 'e')}};
  cat.credentials = {{3, "ops", "root", config::CredentialKind::Password, {}, {}, "shared"}};

  auto bastion = ssh(1, "bastion");
  bastion.group = "web";
  bastion.proxy = 4;
  bastion.short_name = "b";
  bastion.color = config::Color::Violet;
  bastion.note = "the way in";
  bastion.remote_copy = config::CopyGrant::Allow;
  bastion.log = true;
  bastion.startup = "cd /srv\nls";
  bastion.last_connected = 1700000100;
  // Nothing in this catalogue defines either name, so a save has to carry them through just as
  // they are.
  bastion.no_scripts = {"greeter", "gone"};
  config::SshOptions o;
  o.auth = config::AuthKind::Auto;
  o.identity_files = {"/home/ann/.ssh/id_work"};
  config::Forward f;
  f.id = 1;
  f.port = 8080;
  f.to_host = "localhost";
  f.to_port = 80;
  o.forward = {f};
  bastion.protocol = o;

  auto inner = ssh(2, "inner");
  // The jump is held as the id of "bastion", not as its address; the next connection covers the
  // other form, a typed list of hops, one with a port and one without.
  inner.jump = config::Jump::saved(1);
  inner.protocol = config::SshOptions{config::AuthKind::Key, {}, "~/.ssh/id_rsa", {}, {}, {}};

  auto vault_key = ssh(5, "vault key");
  vault_key.jump = config::Jump::manual("ann@10.0.0.1:2222, root@10.0.0.2");
  vault_key.protocol =
      config::SshOptions{config::AuthKind::Key, {}, {}, "00112233445566aa", {}, {}};

  auto by_credential = ssh(6, "by credential");
  // The same user as credential 3 has.
  by_credential.user = "root";
  by_credential.protocol = config::SshOptions{config::AuthKind::Credential, 3, {}, {}, {}, {}};

  auto switch_ = ssh(7, "switch");
  switch_.port = 23;
  switch_.user = "";
  switch_.startup = "enable";  // not edited for telnet: kept as it is
  switch_.protocol = config::TelnetOptions{config::TelnetLogin::Manual, {}};

  auto router = ssh(8, "router");
  router.port = 2323;
  router.protocol = config::TelnetOptions{config::TelnetLogin::Password, {}};

  config::Connection board;
  board.id = 9;
  board.name = "board";
  board.group = "lab";
  // A serial line has no host and no port. Port 0 is refused for a network connection (see
  // ARefusedSaveWritesNothing), so that check must not reach this kind, or its unchanged save
  // would fail.
  board.port = 0;
  config::SerialOptions s;
  s.device = "/dev/ttyUSB0";
  s.baud = 115200;
  s.data_bits = 9;  // no choice of the form: kept unless one is picked
  s.parity = config::SerialParity::Even;
  s.flow = config::SerialFlow::Hardware;
  s.local_echo = true;
  s.enter = config::EnterKey::CrLf;
  board.protocol = s;

  // Tests pick from this list by position, not by id: [0] is id 1, [1] is id 2, [5] is the router
  // with id 8 and [6] the board with id 9. The highest id is 9, which is why new connections are
  // expected at 10. Adding an entry or changing the order shifts these numbers.
  cat.connections = {bastion, inner, vault_key, by_credential, switch_, router, board};
  return cat;
}

class FlowsConnectionForm : public ::testing::Test {
 protected:
  // The catalogue is written first and the shell then stopped and started, so that it begins with
  // this file. The recording service goes in before the window opens, so no connect is missed. A
  // failed ASSERT leaves only this helper: the test's body still runs on.
  void start(const config::Connections& catalogue) {
    env_ = std::make_unique<FlowsShell>();
    ASSERT_TRUE(catalogue.save(env_->dir.path()).ok());
    env_->stop();
    env_->start();
    env_->shell->set_services(std::make_unique<Connects>(&calls_, env_.get(), &win_));
    win_ = env_->open();
  }
  Shell& shell() { return *env_->shell; }
  // Empty both when the stack holds no connection form and when the window has no stack at all.
  std::vector<std::shared_ptr<ConnectionForm>> forms() {
    auto* stack = shell().find_stack(win_);
    return stack ? stack->of<ConnectionForm>() : std::vector<std::shared_ptr<ConnectionForm>>{};
  }
  // Gives the last form in the stack, which is the new one when several are open. If opening
  // showed nothing, the result is null, or an older form that was already there.
  std::shared_ptr<ConnectionForm> open(const std::optional<config::Connection>& existing) {
    shell().open_form_with(existing, std::nullopt, "", win_);
    FlowsShell::settle();
    auto all = forms();
    return all.empty() ? nullptr : all.back();
  }
  // These three are enough for a new connection to be saved; the rest stays as the form offers it.
  static void fill(ConnectionForm& f, const char* name) {
    f.input("name")->setText(name);
    f.input("host")->setText("10.1.1.1");
    f.input("user")->setText("ann");
  }
  // Read from disk on each call, so a comparison sees what was really written and not what the
  // store holds in memory.
  std::string file() { return read_file(env_->dir / "connections.toml"); }

  std::unique_ptr<FlowsShell> env_;
  std::vector<std::string> calls_;
  WindowId win_ = 0;
};

TEST_F(FlowsConnectionForm, EveryKindSavedUnchangedLeavesTheFileAsItWas) {
  start(every_kind());
  // Taken after the catalogue's own save, so both sides of the comparison come from the same
  // writer. It is read once for the whole loop: a change made by one kind also shows up at the
  // kinds after it.
  const std::string before = file();
  for (const auto& c : every_kind().connections) {
    auto form = open(c);
    ASSERT_TRUE(form) << c.name;
    form->submit(false);
    FlowsShell::settle();
    // The test's own pointer keeps the form alive after it has left the stack, so its error can
    // still be printed.
    EXPECT_TRUE(forms().empty()) << c.name << ": " << form->state().error.value_or("");
    EXPECT_EQ(file(), before) << c.name;
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(FlowsConnectionForm, SaveAndConnectClosesTheFormFirst) {
  start({});
  auto form = open(std::nullopt);
  ASSERT_TRUE(form);
  fill(*form, "web");
  form->submit(true);
  FlowsShell::settle();
  EXPECT_TRUE(forms().empty());
  // The catalogue was empty, so the new connection has id 1. The missing suffix is the proof that
  // the form had already gone.
  EXPECT_EQ(calls_, std::vector<std::string>{"connect 1"});
  auto on_disk = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(on_disk.ok());
  ASSERT_EQ(on_disk->connections.size(), 1u);
  EXPECT_EQ(on_disk->connections[0].name, "web");
}

TEST_F(FlowsConnectionForm, ARefusedSaveWritesNothing) {
  start(every_kind());
  const std::string before = file();
  auto form = open(std::nullopt);
  form->input("name")->setText("web");
  form->input("host")->setText("h");
  form->input("user")->setText("ann");
  // The one bad value; the other fields are filled in properly, so the error can come only from
  // the port. Submitting with connect asked for also shows that a refused save starts nothing.
  form->input("port")->setText("0");
  form->submit(true);
  FlowsShell::settle();
  ASSERT_EQ(forms().size(), 1u);
  EXPECT_EQ(form->state().error, "Port must be 1–65535.");
  EXPECT_EQ(form->input("name")->text(), "web");
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(calls_.empty());
}

// A connection typed into connections.toml while the New connection form is open stays; the
// form's connection takes the next id, and its connect goes to that one, not to the typed one.
TEST_F(FlowsConnectionForm, AConnectionAddedInTheFileWhileTheFormIsOpenStays) {
  start({});
  auto form = open(std::nullopt);
  ASSERT_TRUE(form);
  // The id offered when the form opens is only provisional: the typed connection takes 1 below,
  // and the form's own ends up as 2.
  EXPECT_EQ(form->state().id, 1u);
  config::Connections outside;
  // Saved straight into the folder, past the shell's store, as an editor outside the program would
  // do it.
  outside.upsert(ssh(1, "typed"));
  ASSERT_TRUE(outside.save(env_->dir.path()));
  fill(*form, "web");
  form->submit(true);
  FlowsShell::settle();
  EXPECT_EQ(calls_, std::vector<std::string>{"connect 2"});
  auto on_disk = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(on_disk.ok());
  ASSERT_EQ(on_disk->connections.size(), 2u);
  EXPECT_EQ(on_disk->get(1)->name, "typed");
  EXPECT_EQ(on_disk->get(2)->name, "web");
  EXPECT_EQ(*on_disk, shell().store().connections()) << "the centre shows what the file holds";
}

TEST_F(FlowsConnectionForm, WhatOthersSavedMeanwhileStays) {
  start(every_kind());
  // Two new forms open at once: both were offered id 10.
  auto first = open(std::nullopt);
  auto second = open(std::nullopt);
  ASSERT_TRUE(first && second);
  // The second form is submitted first and gets 10. The first then finds 10 taken and must move on
  // to 11 instead of overwriting it.
  EXPECT_EQ(first->state().id, second->state().id);
  // And the bastion is being edited while its tunnels gain a rule.
  auto edit = open(every_kind().connections[0]);
  (void)shell().store().change([](config::Connections& c) {
    // The edit form was opened when the bastion had one rule. If its save wrote back the list it
    // started with, this second rule would be lost and the count below would be 1.
    config::Forward more;
    more.id = 2;
    more.port = 9090;
    more.to_host = "db";
    more.to_port = 5432;
    std::get<config::SshOptions>(c.get(1)->protocol).forward.push_back(more);
  });
  edit->input("note")->setText("changed here");
  edit->submit(false);
  FlowsShell::settle();
  fill(*second, "second");
  second->submit(false);
  FlowsShell::settle();
  fill(*first, "first");
  first->submit(false);
  FlowsShell::settle();
  EXPECT_TRUE(forms().empty());

  auto on_disk = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(on_disk.ok());
  const auto* bastion = on_disk->get(1);
  ASSERT_TRUE(bastion);
  EXPECT_EQ(bastion->note, "changed here");
  EXPECT_EQ(bastion->ssh()->forward.size(), 2u);
  ASSERT_TRUE(on_disk->get(10) && on_disk->get(11));
  EXPECT_EQ(on_disk->get(10)->name, "second");
  EXPECT_EQ(on_disk->get(11)->name, "first");
}

TEST_F(FlowsConnectionForm, AFailedWriteKeepsTheFormAndTheFile) {
  start(every_kind());
  const std::string before = file();
  // A directory where the write's staging file goes: the write fails as it would on a
  // read-only file (root, who runs these tests, writes read-only files).
  std::filesystem::create_directory(env_->dir / ".connections.toml.tmp");
  auto form = open(every_kind().connections[1]);
  form->input("name")->setText("renamed");
  form->submit(true);
  FlowsShell::settle();
  ASSERT_EQ(forms().size(), 1u);
  ASSERT_TRUE(form->state().error);
  // The message has to name the file that could not be written.
  EXPECT_NE(form->state().error->find("connections.toml"), std::string::npos);
  EXPECT_EQ(form->input("name")->text(), "renamed");
  // The store must not run ahead of the disk: after the failed write it still has the old name in
  // memory.
  EXPECT_EQ(shell().store().connections().get(2)->name, "inner");
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(FlowsConnectionForm, AnUnreadableCatalogueRefusesTheSave) {
  // The steps of start() are repeated here because that helper writes a valid catalogue. The TOML
  // table header lacks its second closing bracket, so the file cannot be parsed.
  env_ = std::make_unique<FlowsShell>();
  tarnwick::testing::write_file(env_->dir / "connections.toml", "[[connection]\n");
  env_->stop();
  env_->start();
  env_->shell->set_services(std::make_unique<Connects>(&calls_, env_.get(), &win_));
  win_ = env_->open();
  auto form = open(std::nullopt);
  fill(*form, "web");
  form->submit(true);
  FlowsShell::settle();
  // This refusal comes as a dialog of its own, while the form stays open beneath it with what was
  // typed.
  auto told = env_->question(win_);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title(), "Cannot save now");
  EXPECT_EQ(forms().size(), 1u);
  // The broken text must survive, since it may be somebody's half-finished edit.
  EXPECT_EQ(file(), "[[connection]\n");
  EXPECT_TRUE(calls_.empty());
}

TEST_F(FlowsConnectionForm, TheProxyFormSavesIntoTheCatalogue) {
  start(every_kind());
  shell().proxy_action({Shell::ProxyRequest::Kind::Edit, 4}, win_);
  FlowsShell::settle();
  auto* stack = shell().find_stack(win_);
  ASSERT_TRUE(stack);
  auto proxy = dialogs::as<dialogs::ProxyForm>(*stack->top());
  ASSERT_TRUE(proxy);
  proxy->name_input()->setText("office 2");
  // The kind changes from Https to Http, after which the saved proxy must carry no trusted
  // certificate. The port was not touched and has to stay 3128.
  proxy->set_kind(config::network::ProxyKind::Http);
  proxy->submit();
  FlowsShell::settle();
  EXPECT_TRUE(stack->empty());
  const auto* saved = shell().store().connections().proxy(4);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "office 2");
  EXPECT_EQ(saved->port, 3128);
  EXPECT_FALSE(saved->trusted_cert);
  EXPECT_NE(file().find("office 2"), std::string::npos);
}

TEST_F(FlowsConnectionForm, TheStartupFormSetsTheTabsCommand) {
  start(every_kind());
  auto term = testing::live_terminal();
  term->profile.reset();
  // The apostrophe makes the folder need quoting in a shell command.
  term->dir = "/srv/it's";
  auto view = env_->workspace({term});
  // Taken before the move below, which hands the view over and leaves `view` empty.
  auto* raw = view.get();
  win_ = env_->open(std::move(view));
  const auto tab = raw->model().tabs.begin()->first;
  env_->flows->on_workspace_event(shell(), *raw, workspace::WorkspaceEvent::EditStartup{tab}, win_);
  FlowsShell::settle();
  auto* stack = shell().find_stack(win_);
  ASSERT_TRUE(stack && !stack->empty());
  auto form = dialogs::as<dialogs::StartupForm>(*stack->top());
  ASSERT_TRUE(form);
  form->pick(dialogs::startup_form::Pick::Own);
  form->fill("htop", false);
  // In a shell, '\'' closes the quoted text, adds a plain apostrophe and opens the quotes again;
  // C++ needs the backslash doubled. Passing true puts this text on a line before "htop", as the
  // expected command shows, although it is filled in second.
  form->fill("cd '/srv/it'\\''s'", true);
  form->save();
  FlowsShell::settle();
  EXPECT_TRUE(stack->empty());
  EXPECT_EQ(term->choice,
            (config::TabStartup{config::TabStartup::Kind::Own, "cd '/srv/it'\\''s'\nhtop"}));
}

TEST_F(FlowsConnectionForm, ATabsQuickConnectionIsOfferedAsANewOne) {
  start(every_kind());
  config::Connection typed = ssh(0, "");
  typed.host = "db.lan";
  typed.user = "ann";
  const std::uint64_t temp = shell().store().add_temp(typed, "ann@db.lan", false);
  auto view = env_->workspace({testing::live_terminal()});
  auto* raw = view.get();
  win_ = env_->open(std::move(view));
  // A saved connection's id is not a quick connection: nothing opens.
  env_->flows->on_workspace_event(shell(), *raw, workspace::WorkspaceEvent::SaveAsConnection{1},
                                  win_);
  FlowsShell::settle();
  EXPECT_TRUE(forms().empty());
  env_->flows->on_workspace_event(shell(), *raw, workspace::WorkspaceEvent::SaveAsConnection{temp},
                                  win_);
  FlowsShell::settle();
  auto all = forms();
  ASSERT_EQ(all.size(), 1u);
  auto form = all[0];
  EXPECT_FALSE(form->state().editing) << "a new connection: no Delete button";
  // The form offers the next free id in the catalogue, 9 + 1, and not the temporary id of the
  // quick connection.
  EXPECT_EQ(form->state().id, 10u);
  // The connection itself has an empty name, so the label given to add_temp is offered instead.
  EXPECT_EQ(form->input("name")->text(), "ann@db.lan");
  EXPECT_EQ(form->input("host")->text(), "db.lan");
  form->submit(false);
  FlowsShell::settle();
  ASSERT_TRUE(shell().store().connections().get(10));
  EXPECT_EQ(shell().store().connections().get(10)->host, "db.lan");
}

TEST_F(FlowsConnectionForm, ANewCredentialBecomesTheFormsLogin) {
  start(every_kind());
  auto form = open(std::nullopt);
  ASSERT_TRUE(form);
  form->events().send(dialogs::connection_form::event::NewCredential{});
  FlowsShell::settle();
  auto* stack = shell().find_stack(win_);
  ASSERT_TRUE(stack);
  // The credential dialog lies on top of the connection form in the same stack, so top() gives the
  // dialog while the form waits below.
  auto dialog = dialogs::as<dialogs::CredentialForm>(*stack->top());
  ASSERT_TRUE(dialog);
  dialog->name_input()->setText("admins");
  dialog->user_input()->setText("admin");
  dialog->submit();
  FlowsShell::settle();
  ASSERT_EQ(forms().size(), 1u);
  // Saving the dialog does two things to the waiting form: it switches the way of logging in to a
  // credential, and it picks the new one.
  EXPECT_EQ(form->state().auth, config::AuthKind::Credential);
  ASSERT_TRUE(form->chosen_credential());
  EXPECT_EQ(form->chosen_credential()->name, "admins");
  EXPECT_EQ(form->chosen_credential()->user, "admin");
}

// The same for a credential made from the form while one was typed into the file: both stay,
// and the form logs in with the one it made.
TEST_F(FlowsConnectionForm, ACredentialAddedInTheFileWhileItsFormIsOpenStays) {
  start({});
  auto form = open(std::nullopt);
  ASSERT_TRUE(form);
  form->events().send(dialogs::connection_form::event::NewCredential{});
  FlowsShell::settle();
  auto* stack = shell().find_stack(win_);
  ASSERT_TRUE(stack);
  auto dialog = dialogs::as<dialogs::CredentialForm>(*stack->top());
  ASSERT_TRUE(dialog);
  config::Connections outside;
  // Written after the dialog was opened and under id 1, the first free id in an empty catalogue.
  // The dialog's credential therefore has to become 2, and the form must follow it there instead
  // of logging in as "typed".
  outside.credentials = {{1, "typed", "ed", config::CredentialKind::Password, {}, {}, ""}};
  ASSERT_TRUE(outside.save(env_->dir.path()));
  dialog->name_input()->setText("admins");
  dialog->user_input()->setText("admin");
  dialog->submit();
  FlowsShell::settle();
  ASSERT_TRUE(form->chosen_credential());
  EXPECT_EQ(form->chosen_credential()->name, "admins");
  auto on_disk = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(on_disk.ok());
  ASSERT_EQ(on_disk->credentials.size(), 2u);
  EXPECT_EQ(on_disk->credential(1)->name, "typed");
  EXPECT_EQ(on_disk->credential(2)->name, "admins");
}

TEST_F(FlowsConnectionForm, DeleteAsksThenRemovesAndClosesTheForm) {
  start(every_kind());
  auto form = open(every_kind().connections[5]);
  ASSERT_TRUE(form);
  // The event only asks; the connection is removed once the question is accepted further down.
  form->events().send(dialogs::connection_form::event::Delete{8});
  FlowsShell::settle();
  auto q = env_->question(win_);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "Delete connection \u201crouter\u201d?");
  ASSERT_TRUE(env_->answer(win_, dialogs::confirm::Accept{}));
  EXPECT_TRUE(forms().empty());
  EXPECT_FALSE(shell().store().connections().get(8));
  // The whole name line is searched for, as it stands in the file, so that the word elsewhere
  // would not count.
  EXPECT_EQ(file().find("name = \"router\""), std::string::npos);
}

TEST_F(FlowsConnectionForm, EscapeInAFieldPutsAwayItsListAndKeepsTheForm) {
  start(every_kind());
  auto form = open(every_kind().connections[6]);
  ASSERT_TRUE(form);
  // A fixed list replaces the machine's real ports, so the test does not depend on the hardware.
  // It has to be set before the list is first opened.
  form->set_port_lister([] { return std::vector<std::string>{"/dev/ttyS0"}; });
  // Looks the widget up afresh by its object name and gives null when there is none, so the same
  // call tells whether a list is open or has been put away.
  auto named = [&](const char* id) {
    return env_->win(win_).handle->findChild<QWidget*>(QString::fromLatin1(id));
  };
  auto* port = form->input("serial-port");
  ASSERT_TRUE(port);
  // Neither the saved device nor one from the list, so the check at the end would notice if Escape
  // put back or picked another value.
  port->setText("/dev/ttyACM7");
  for (const char* list : {"serial-ports", "serial-bauds"}) {
    const std::string toggle = std::string(list) + "-toggle";
    QTest::mouseClick(named(toggle.c_str()), Qt::LeftButton);
    FlowsShell::settle();
    ASSERT_TRUE(named(list)) << list;
    // Focus goes back to the port field after the click on the toggle. For "serial-bauds" this
    // means that Escape in one field must also put away a list belonging to another.
    port->setFocus();
    QTest::keyClick(port, Qt::Key_Escape);
    FlowsShell::settle();
    EXPECT_FALSE(named(list)) << list;
    ASSERT_EQ(forms().size(), 1u) << list;
  }
  EXPECT_EQ(form->input("serial-port")->text(), "/dev/ttyACM7");
  // With no list open, Esc is the form's own again.
  QTest::keyClick(form->input("serial-port"), Qt::Key_Escape);
  // The form closes although the port's text was changed.
  FlowsShell::settle();
  EXPECT_TRUE(forms().empty());
}

}  // namespace
}  // namespace tarnwick::app
