// Quick connect through the shell with a real store in a temporary data folder: one palette in
// the whole program, its answers, the typed text turned into connections, and what a login of a
// temporary connection leaves behind.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "testing/process.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::app {
namespace {

using tarnwick::testing::read_file;
using tarnwick::testing::write_file;
using testing::FlowsShell;
namespace q = dialogs::quick;

// One recorded connect request. It holds copies of the connection and destination, because
// begin_connect only gets references that may not outlast the call.
struct Connect {
  config::Connection connection;
  ConnectDest dest;
  WindowId win;
};

// Replaces begin_connect alone, so a request to connect ends as an entry in the list and no
// session is started from here. Opening the palette still goes through the inherited services.
class Recording : public Services {
 public:
  explicit Recording(std::vector<Connect>* out) : out_(out) {}
  void begin_connect(Shell&, const config::Connection& c, const ConnectDest& d,
                     WindowId win) override {
    out_->push_back({c, d, win});
  }

 private:
  // Not owned. It points at the fixture's connects_, so the shell holding this object has to go
  // before that vector does.
  std::vector<Connect>* out_;
};

// Gives each test a home folder with a known SSH configuration, and a shell whose connect requests
// land in connects_. The shell is made on first use, after SetUp has switched HOME, so nothing it
// does can involve the real home folder.
class FlowsQuickConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* h = std::getenv("HOME")) old_home_ = h;
    std::filesystem::create_directories(home_ / ".ssh");
    write_file(home_ / ".ssh/config",
               "Host inner\n  ProxyJump bastion\nHost work\n  HostName 10.1.1.1\n  User ops\n");
    ::setenv("HOME", home_.path().c_str(), 1);
    user_.emplace("USER", "ann");
  }
  void TearDown() override {
    // The shell goes first, while HOME still names the temporary folder and connects_ still
    // exists. Left to member destruction, connects_ would go before env_, since it is declared
    // after it.
    env_.reset();
    user_.reset();
    if (old_home_)
      ::setenv("HOME", old_home_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  // Creates the shell on the first call and installs the recorder only then. A test that calls
  // stop() and start() has to install a new recorder itself.
  FlowsShell& env() {
    if (!env_) {
      env_ = std::make_unique<FlowsShell>();
      env_->shell->set_services(std::make_unique<Recording>(&connects_));
    }
    return *env_;
  }
  Shell& shell() { return *env().shell; }
  // Looks only at the top of the window's dialog stack, and gives null when the window has no
  // stack or an empty one. A test that covers the palette must therefore keep its own pointer to
  // it beforehand.
  std::shared_ptr<dialogs::QuickConnect> palette(WindowId w) {
    auto* stack = shell().find_stack(w);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<dialogs::QuickConnect>(*stack->top());
  }
  // The palette must be the window's top dialog, as the pointer is used straight away. Settling
  // afterwards lets the event's effects finish before the caller checks them.
  void send(WindowId w, q::QuickEvent e) {
    palette(w)->events().send(std::move(e));
    FlowsShell::settle();
  }
  // Writes the catalogue to disk behind the running shell's back, so callers stop and start the
  // shell afterwards to have it read. Asking for env_dir() already creates the shell if there is
  // none yet.
  void save_catalogue(std::vector<config::Connection> list) {
    config::Connections cat;
    for (auto& c : list) cat.upsert(std::move(c));
    ASSERT_TRUE(cat.save(env_dir()).ok());
  }
  std::filesystem::path env_dir() { return env().dir.path(); }

  tarnwick::testing::TempDir home_{"tarnwick-home"};
  // Empty when HOME was not set at all, in which case TearDown removes the variable instead of
  // restoring a value.
  std::optional<std::string> old_home_;
  std::optional<tarnwick::testing::ScopedEnv> user_;
  std::unique_ptr<FlowsShell> env_;
  std::vector<Connect> connects_;
};

TEST_F(FlowsQuickConnect, OnePaletteInTheWholeProgramAndOpensActOnlyFromTheTop) {
  const WindowId a = env().open(env().workspace({testing::live_terminal()}));
  const WindowId b = env().open();
  shell().services().open_quick_connect(shell(), a);
  // The palette is already open in window a, so this second request must not put another one in b.
  shell().services().open_quick_connect(shell(), b);
  ASSERT_TRUE(palette(a));
  EXPECT_FALSE(shell().has_modal(b));
  EXPECT_TRUE(palette(a)->state().has_workspace());

  // Covered by a question, the palette's open request does nothing and it stays.
  auto d = palette(a);
  shell().error(a, "covering", "a question on top");
  FlowsShell::settle();
  // Sent through the kept pointer, since palette(a) would look at the covering question instead.
  d->events().send(q::OpenDirect{"root@web1", false});
  FlowsShell::settle();
  EXPECT_TRUE(connects_.empty());
  EXPECT_EQ(shell().find_stack(a)->of<dialogs::QuickConnect>().size(), 1u);
  // Takes the question away, which puts the palette back on top. The same request then connects
  // and closes it.
  shell().pop(a);

  send(a, q::OpenDirect{"root@web1", false});
  EXPECT_FALSE(palette(a));
  ASSERT_EQ(connects_.size(), 1u);
  // The first temporary id, which also shows that the ignored request did not use one up.
  EXPECT_EQ(connects_[0].connection.id, store::Store::kTempBase);
  EXPECT_EQ(connects_[0].connection.host, "web1");
  // A tab in the active pane of the window's workspace.
  const auto* view = env().win(a).active_view();
  EXPECT_EQ(connects_[0].dest.workspace, view->id());
  EXPECT_TRUE(std::holds_alternative<workspace::Place::Pane>(connects_[0].dest.place.v));

  shell().services().open_quick_connect(shell(), b);
  send(b, q::OpenDirect{"telnet://box", true});
  ASSERT_EQ(connects_.size(), 2u);
  EXPECT_FALSE(connects_[1].dest.workspace) << "a window without a workspace gets a new one";
  EXPECT_TRUE(connects_[1].connection.telnet());
  // The address names neither port nor user: the port follows from the telnet scheme, and the user
  // stays empty although USER is set to "ann".
  EXPECT_EQ(connects_[1].connection.port, 23);
  EXPECT_EQ(connects_[1].connection.user, "");
}

TEST_F(FlowsQuickConnect, RemovingAndClearingRecentsRewriteTheFileAndKeepTheHighlightInRange) {
  config::Recent r;
  for (const char* t : {"a@x", "b@x", "c@x"}) r.add(t, 5);
  ASSERT_TRUE(r.save(env_dir()).ok());
  // env_dir() has already started a shell, so a restart is needed for the store to pick up the
  // file just written.
  env().stop();
  env().start();
  shell().set_services(std::make_unique<Recording>(&connects_));
  const WindowId w = env().open();
  shell().services().open_quick_connect(shell(), w);
  auto d = palette(w);
  ASSERT_EQ(d->state().rows().size(), 3u);
  // The rows run from newest to oldest: c@x, b@x, a@x. Index 2 is a@x, and once it is removed only
  // indexes 0 and 1 remain, so the highlight has to move to 1.
  d->select(2);
  send(w, q::ForgetRecent{"a@x"});  // the oldest, shown last
  EXPECT_EQ(config::Recent::load(env_dir()).recent.size(), 2u);
  EXPECT_EQ(d->state().rows().size(), 2u);
  EXPECT_EQ(d->state().selected(), 1u);
  send(w, q::ClearRecent{});
  EXPECT_TRUE(config::Recent::load(env_dir()).recent.empty());
  // Each of the three addresses contains an "x", so the raw text shows that none of them is left
  // in the file.
  EXPECT_TRUE(read_file(env_dir() / "quick_connect.toml").find("x") == std::string::npos);
  EXPECT_EQ(d->state().selected(), 0u);
  EXPECT_TRUE(palette(w)) << "the palette stays open";
}

// "inner" has a ProxyJump line in the SSH configuration from SetUp. The refusal has to come before
// a temporary connection is stored, and the user gets a question instead of a connect request.
TEST_F(FlowsQuickConnect, AJumpHostIsRefusedAndNothingIsStored) {
  const WindowId w = env().open();
  shell().services().open_quick_connect(shell(), w);
  send(w, q::OpenDirect{"inner", false});
  EXPECT_TRUE(connects_.empty());
  EXPECT_TRUE(shell().store().temps().empty());
  auto question = env().question(w);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->title(), "Jump host needed");
}

TEST_F(FlowsQuickConnect, ATypedAddressOfASavedConnectionOpensIt) {
  config::Connection c;
  c.id = 4;
  c.name = "work box";
  c.host = "10.1.1.1";
  c.user = "ops";
  save_catalogue({c});
  env().stop();
  env().start();
  shell().set_services(std::make_unique<Recording>(&connects_));
  const WindowId w = env().open();
  quick::connect_direct(shell(), "work", false, w);          // alias → ops@10.1.1.1:22
  quick::connect_direct(shell(), "OPS@10.1.1.1", false, w);  // user case counts
  ASSERT_EQ(connects_.size(), 2u);
  EXPECT_EQ(connects_[0].connection.id, 4u);
  EXPECT_GE(connects_[1].connection.id, store::Store::kTempBase);
}

// A tab restored from a quick connection stays one, though a saved connection has its address
// now, and is recorded as that address again; typed into the palette, the address opens the
// saved connection.
TEST_F(FlowsQuickConnect, ARestoredQuickConnectionTabStaysOne) {
  config::Connection c;
  c.id = 4;
  c.name = "work box";
  c.host = "10.1.1.1";
  c.user = "ops";
  save_catalogue({c});
  env().stop();
  env().start();
  shell().set_services(std::make_unique<Recording>(&connects_));
  auto view = env().workspace({testing::live_terminal()});
  // Taken before the view is moved into the window, because the event handler below needs the
  // workspace itself.
  auto* raw = view.get();
  const WindowId w = env().open(std::move(view));
  for (auto kind : {model::TabKind::Terminal, model::TabKind::Files}) {
    // Raises the event directly, the way a workspace asks for a quick connection, so the palette's
    // lookup of saved connections is not involved.
    env().flows->on_workspace_event(
        shell(), *raw,
        workspace::WorkspaceEvent::QuickConnect{"ops@10.1.1.1", std::nullopt,
                                                workspace::Place::right_column(), kind},
        w);
  }
  ASSERT_EQ(connects_.size(), 2u);
  for (const auto& restored : connects_) {
    EXPECT_GE(restored.connection.id, store::Store::kTempBase);
    EXPECT_EQ(restored.connection.host, "10.1.1.1");
    EXPECT_EQ(restored.connection.user, "ops");
    model::Machine tab;
    tab.id = restored.connection.id;
    // The mapper needs nothing but the id here. It must give back the typed address and not a
    // reference to connection 4, or the tab would turn into a saved one at the next restore.
    EXPECT_EQ(ShellFlows::machine_mapper(shell())(tab),
              config::SavedMachine{config::SavedMachine::Direct{"ops@10.1.1.1"}});
  }
  EXPECT_TRUE(connects_[1].dest.files);
  // The same address typed by the user does go through the lookup and finds connection 4.
  quick::connect_direct(shell(), "ops@10.1.1.1", false, w);
  ASSERT_EQ(connects_.size(), 3u);
  EXPECT_EQ(connects_[2].connection.id, 4u);
}

TEST_F(FlowsQuickConnect, SaveThisConnectionAddsOneSavedConnectionAfterTheFirstLogin) {
  shell().flows().update_setting(shell(),
                                 [](config::Settings& s) { s.quick_connect_save_direct = true; });
  const WindowId w = env().open();
  quick::connect_direct(shell(), "root@web1:2222", false, w);
  ASSERT_EQ(connects_.size(), 1u);
  const std::uint64_t id = connects_[0].connection.id;
  // A backslash is an ordinary character in a POSIX file name, so it must survive the shortening
  // of the path to "~/.ssh/id\work".
  const auto key = home_.path() / ".ssh" / "id\\work";
  quick::temp_connected(shell(), id, ssh::LoginMethod::with_key(key));
  // A second login of the same temporary connection must not add a second record, which the size
  // check below confirms.
  quick::temp_connected(shell(), id, ssh::LoginMethod::with_key(key));

  // Read back from disk rather than from the store, so the test proves that the record was
  // written.
  const auto on_disk = config::Connections::load(env_dir());
  ASSERT_TRUE(on_disk.ok());
  ASSERT_EQ(on_disk->connections.size(), 1u);
  const auto& s = on_disk->connections[0];
  EXPECT_EQ(s.name, "root@web1:2222");
  EXPECT_EQ(s.group, "");
  EXPECT_EQ(s.color, config::Color::Slate);
  EXPECT_TRUE(s.last_connected);
  ASSERT_TRUE(s.ssh());
  EXPECT_EQ(s.ssh()->auth, config::AuthKind::Key);
  EXPECT_EQ(s.ssh()->key_path, std::filesystem::path("~/.ssh/id\\work"));
  EXPECT_EQ(config::Recent::load(env_dir()).recent.at(0).text, "root@web1:2222");
}

// A live session saved as a connection through the form has been connected already: the
// saved record says when, not "Never".
TEST_F(FlowsQuickConnect, AConnectionSavedFromASessionSaysWhenItWasConnected) {
  const WindowId w = env().open();
  quick::connect_direct(shell(), "root@web1:2222", false, w);
  ASSERT_EQ(connects_.size(), 1u);
  const std::uint64_t id = connects_[0].connection.id;
  // The setting for saving by itself is left alone here, so this login only leaves its mark on the
  // temporary connection. The form has to carry that mark into the record.
  quick::temp_connected(shell(), id, ssh::LoginMethod::password());
  ASSERT_TRUE(shell().store().connections().connections.empty()) << "not saved by itself";
  shell().save_as_connection(id, w);
  auto forms = shell().find_stack(w)->of<dialogs::connection_form::ConnectionForm>();
  ASSERT_EQ(forms.size(), 1u);
  forms[0]->submit(false);
  FlowsShell::settle();
  const auto& saved = shell().store().connections().connections;
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, "root@web1:2222");
  EXPECT_TRUE(saved[0].last_connected);
}

// Checks how the login that worked decides the saved method. No known login, or a key without a
// path, stays Auto because there is no file to name; a password gives Password and a key with a
// path gives Key. Group, short name and identity files of the temporary connection are not carried
// over.
TEST_F(FlowsQuickConnect, SavedFormKeepsAutomaticLoginWithoutARecord) {
  store::Temp t;
  t.text = "bob@h";
  t.connection.host = "h";
  t.connection.short_name = "h";
  t.connection.group = "g";
  config::SshOptions o;
  o.auth = config::AuthKind::Auto;
  o.identity_files = {"/k"};
  t.connection.protocol = o;
  struct Case {
    std::optional<ssh::LoginMethod> method;
    config::AuthKind auth;
  };
  const Case cases[] = {
      {std::nullopt, config::AuthKind::Auto},
      {ssh::LoginMethod::password(), config::AuthKind::Password},
      {ssh::LoginMethod::with_key(std::nullopt), config::AuthKind::Auto},
      {ssh::LoginMethod::with_key("/etc/keys/k"), config::AuthKind::Key},
  };
  for (const auto& c : cases) {
    const auto s = quick::saved_from(t, c.method, 9);
    EXPECT_EQ(s.id, 9u);
    EXPECT_EQ(s.name, "bob@h");
    EXPECT_TRUE(s.group.empty() && s.short_name.empty());
    EXPECT_EQ(s.ssh()->auth, c.auth);
    EXPECT_TRUE(s.ssh()->identity_files.empty());
  }
  // This key lies outside the home folder, so its path is kept whole, without "~".
  EXPECT_EQ(quick::saved_from(t, ssh::LoginMethod::with_key("/etc/keys/k"), 9).ssh()->key_path,
            std::filesystem::path("/etc/keys/k"));
}

TEST_F(FlowsQuickConnect, AnUnreadableCatalogueStaysByteForByte) {
  // The table header lacks its second closing bracket, so the file cannot be parsed as TOML.
  const std::string broken = "[[connection]\nid = \n";
  write_file(env_dir() / "connections.toml", broken);
  env().stop();
  env().start();
  shell().set_services(std::make_unique<Recording>(&connects_));
  ASSERT_TRUE(shell().store().unreadable());
  // Saving after login is switched on, so the login below would normally add a record. The
  // unreadable file must still not be replaced, as that would lose what the user has in it.
  shell().flows().update_setting(shell(),
                                 [](config::Settings& s) { s.quick_connect_save_direct = true; });
  const WindowId w = env().open();
  quick::connect_direct(shell(), "root@web1", false, w);
  ASSERT_EQ(connects_.size(), 1u);
  quick::temp_connected(shell(), connects_[0].connection.id, ssh::LoginMethod::password());
  EXPECT_EQ(read_file(env_dir() / "connections.toml"), broken);
  // Returns true when it refuses, and explains this to the user in a question.
  EXPECT_TRUE(shell().refuse_untrusted(w));
  EXPECT_EQ(env().question(w)->title(), "Cannot save now");
}

TEST_F(FlowsQuickConnect, RestoredTabsComeBackWithTheCatalogueNameAndTheTypedText) {
  config::Connection c;
  c.id = 5;
  c.name = "prod now";
  c.short_name = "prod";
  c.host = "p1";
  c.color = config::Color::Pink;
  c.startup = "uptime";
  save_catalogue({c});
  env().stop();
  env().start();
  // The connection itself is left blank: the record and the restored name checked below both come
  // from the typed text.
  const std::uint64_t temp = shell().store().add_temp(config::Connection{}, "root@web1", false);

  const auto to_record = ShellFlows::machine_mapper(shell());
  model::Machine saved_tab;
  saved_tab.id = 5;
  saved_tab.name = "prod as it was";
  model::Machine quick_tab;
  quick_tab.id = temp;
  model::Machine gone_quick;
  // An id the store has not handed out, standing for a temporary connection that no longer exists.
  // The mapper gives no record for it.
  gone_quick.id = temp + 1;
  const auto saved_record = to_record(saved_tab);
  const auto quick_record = to_record(quick_tab);
  ASSERT_TRUE(saved_record && quick_record);
  EXPECT_EQ(*quick_record, config::SavedMachine{config::SavedMachine::Direct{"root@web1"}});
  EXPECT_FALSE(to_record(gone_quick));

  const auto back = ShellFlows::machine_now(shell(), *saved_record);
  // The catalogue's present name wins over "prod as it was", which the tab carried when it was
  // recorded.
  EXPECT_EQ(back.machine.name, "prod now");
  EXPECT_EQ(back.machine.short_name, "prod");
  EXPECT_EQ(back.machine.color, config::Color::Pink);
  EXPECT_EQ(back.startup, "uptime");
  EXPECT_FALSE(back.missing);
  EXPECT_EQ(ShellFlows::machine_now(shell(), *quick_record).machine.name, "root@web1");
  const auto gone = ShellFlows::machine_now(
      shell(), config::SavedMachine{config::SavedMachine::Saved{77, "old"}});
  // No connection has id 77, so the name kept in the record is reported as the missing one.
  EXPECT_EQ(gone.missing, "old");
}

}  // namespace
}  // namespace tarnwick::app
