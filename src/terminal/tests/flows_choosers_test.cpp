// The other choosers through the shell: the saved-connection picker a workspace asks for, the
// OpenSSH import into the catalogue, and the connections dialog of mini windows.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/flows/ssh_import.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/dialogs/center_dialog.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/picker.hpp"
#include "terminal/dialogs/ssh_import.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "testing/process.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::app {
namespace {

using tarnwick::testing::read_file;
using tarnwick::testing::write_file;
using testing::FlowsShell;

// One recorded request to connect. Both parts are held by value, because the references passed to
// begin_connect need not outlive the call while the tests look at them afterwards.
struct Connect {
  config::Connection connection;
  ConnectDest dest;
};

// Replaces begin_connect with a note of its arguments, so a pick ends in a vector entry and no
// connection is attempted. The vector belongs to the fixture, whose TearDown drops the shell
// before the vector goes.
class Recording : public Services {
 public:
  explicit Recording(std::vector<Connect>* out) : out_(out) {}
  void begin_connect(Shell&, const config::Connection& c, const ConnectDest& d, WindowId) override {
    out_->push_back({c, d});
  }

 private:
  std::vector<Connect>* out_;
};

// A centre that remembers what the shell and the dialog asked of it.
class FakeCenter : public QWidget, public dialogs::CenterSurface {
 public:
  // Stores an empty width as well: that is how a test sees that the dialog has let go of the
  // centre and its fixed width.
  void fit_width(std::optional<float> w) override { width = w; }
  void select_group(const std::string& g) override { group = g; }
  std::optional<float> width;
  // Stays nullopt until a group is selected, so the empty group name can be told from no request
  // at all.
  std::optional<std::string> group;
};

// Leaves the protocol at its default, which the picker takes for SSH, unless `ssh` is false; then
// the connection becomes a Telnet one.
config::Connection conn(std::uint64_t id, std::string name, std::string host, bool ssh = true) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = "ann";
  if (!ssh) c.protocol = config::TelnetOptions{};
  return c;
}

class FlowsChoosers : public ::testing::Test {
 protected:
  // HOME points to a temporary folder before a shell exists, so the import finds the test's
  // .ssh/config and not that of whoever runs the tests. The old value is copied because setenv may
  // invalidate the pointer from getenv.
  void SetUp() override {
    if (const char* h = std::getenv("HOME")) old_home_ = h;
    std::filesystem::create_directories(home_ / ".ssh");
    ::setenv("HOME", home_.path().c_str(), 1);
    user_.emplace("USER", "ann");
  }
  // The shell goes first, while HOME still names the temporary folder. A HOME that was unset
  // before is unset again, not left as an empty string.
  void TearDown() override {
    env_.reset();
    user_.reset();
    if (old_home_)
      ::setenv("HOME", old_home_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  // A shell over a data folder holding `catalogue` (or this exact text).
  void start(std::vector<config::Connection> catalogue, std::optional<std::string> text = {}) {
    // The data folder comes with the FlowsShell, so the catalogue can be written only after
    // construction. Stopping and starting again makes the shell begin from that file.
    env_ = std::make_unique<FlowsShell>();
    if (text) {
      write_file(env_->dir / "connections.toml", *text);
    } else {
      config::Connections cat;
      for (auto& c : catalogue) cat.upsert(std::move(c));
      ASSERT_TRUE(cat.save(env_->dir.path()).ok());
    }
    env_->stop();
    env_->start();
    env_->shell->set_services(std::make_unique<Recording>(&connects_));
  }
  Shell& shell() { return *env_->shell; }
  template <class D>
  std::shared_ptr<D> top(WindowId w) {
    // Gives null for a window with no dialog stack or an empty one, so callers assert the result
    // before using it.
    auto* stack = shell().find_stack(w);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<D>(*stack->top());
  }

  tarnwick::testing::TempDir home_{"tarnwick-home"};
  std::optional<std::string> old_home_;
  std::optional<tarnwick::testing::ScopedEnv> user_;
  std::unique_ptr<FlowsShell> env_;
  std::vector<Connect> connects_;
};

TEST(ConnectionPickerFilter, SearchesTheFieldsItNamesOnly) {
  auto a = conn(1, "Web front", "web1.example");
  a.user = "deploy";
  a.group = "Prod";
  auto b = conn(2, "db", "10.0.0.9");
  b.note = "backup nightly";
  // A serial connection has no host, and its device path is not among the searched fields:
  // "ttyUSB" finds nothing.
  auto s = conn(3, "console", "");
  s.protocol = config::SerialOptions{"/dev/ttyUSB0"};
  auto t = conn(4, "Web front", "web2.example");
  const std::vector<config::Connection> list = {a, b, s, t};
  struct Case {
    const char* typed;
    std::vector<std::uint64_t> ids;
  };
  // Blank text keeps all four in order, and case is ignored: "DEPLOY" finds the user "deploy".
  // Each field is matched by itself, so "deploy@web1" and "web1.example:22" find nothing although
  // their parts belong to connection 1.
  const Case cases[] = {
      {"   ", {1, 2, 3, 4}}, {"DEPLOY", {1}},         {"prod", {1}},  {"nightly", {2}},
      {"deploy@web1", {}},   {"web1.example:22", {}}, {"ttyUSB", {}}, {"web front", {1, 4}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint64_t> got;
    for (const auto& m : dialogs::picker::filter(list, QString::fromUtf8(c.typed)))
      got.push_back(m.id);
    EXPECT_EQ(got, c.ids) << c.typed;
  }
}

TEST_F(FlowsChoosers, APickedConnectionOpensAtThePlaceAsked) {
  start({conn(1, "web", "w"), conn(2, "box", "b", false)});
  const WindowId w = env_->open(env_->workspace({testing::live_terminal()}));
  const auto place = workspace::Place::right_column();
  quick::pick_connection(shell(), 42, place, true, w);
  auto picker = top<dialogs::ConnectionPicker>(w);
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->matches().size(), 1u) << "a files tab offers SSH connections only";
  // The 1 is the id of "web", not a position: with a single match the list has no index 1.
  picker->events().send(dialogs::picker::Pick{1});
  FlowsShell::settle();
  EXPECT_FALSE(shell().has_modal(w));
  ASSERT_EQ(connects_.size(), 1u);
  EXPECT_EQ(connects_[0].connection.name, "web");
  // The workspace number given to pick_connection has to come back unchanged in the destination,
  // together with the request for files.
  EXPECT_EQ(connects_[0].dest.workspace, 42u);
  EXPECT_TRUE(connects_[0].dest.files);

  // The same picker given up: the count stays at the one connection recorded by the first half.
  quick::pick_connection(shell(), 42, place, false, w);
  top<dialogs::ConnectionPicker>(w)->events().send(dialogs::picker::Cancel{});
  FlowsShell::settle();
  EXPECT_FALSE(shell().has_modal(w));
  EXPECT_EQ(connects_.size(), 1u);
}

TEST_F(FlowsChoosers, AnImportWritesTheCatalogueAndSelectsTheGroup) {
  // Host a reaches its target through b, so both entries are imported, in the order of the file.
  write_file(home_ / ".ssh/config", "Host a\n  ProxyJump b\nHost b\n  User ops\n");
  start({conn(1, "old", "x")});
  const WindowId w = env_->open();
  auto* center = new FakeCenter;  // the window owns it
  center->setParent(env_->win(w).handle->body_host());
  env_->win(w).center = center;
  ssh_import::open(shell(), w);
  auto d = top<dialogs::SshImport>(w);
  ASSERT_TRUE(d);
  // Chooses the empty group name, which the centre must then be told to select.
  d->choice().choose("");
  d->enter();
  FlowsShell::settle();
  EXPECT_FALSE(shell().has_modal(w));
  // Loads from disk rather than asking the shell, which proves the import was written: one old
  // connection plus two hosts makes three, the new ones after the old.
  const auto saved = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(saved.ok());
  ASSERT_EQ(saved->connections.size(), 3u);
  EXPECT_EQ(saved->connections[1].name, "a");
  EXPECT_EQ(saved->connections[2].user, "ops");
  EXPECT_EQ(center->group, "");
}

TEST_F(FlowsChoosers, AnImportIsRefusedWhileTheCatalogueIsUnreadable) {
  // There is a host to import, so the refusal comes from the broken catalogue and not from an
  // empty import.
  write_file(home_ / ".ssh/config", "Host a\n");
  const std::string broken = "not = [toml\n";
  start({}, broken);
  const WindowId w = env_->open();
  ssh_import::open(shell(), w);
  top<dialogs::SshImport>(w)->enter();
  FlowsShell::settle();
  // The unreadable text must survive as it was, since saving over it would lose whatever the user
  // could still repair by hand.
  EXPECT_EQ(read_file(env_->dir / "connections.toml"), broken);
  auto q = env_->question(w);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "Cannot save now");
}

// The card is the window less 64 in width and 80 in height, held within 560 to 1180 by 360 to 800.
// So 900x600 gives 836x520, while 600x400 would give 536x320 and is raised to 560x360.
TEST(CenterDialogSize, FollowsTheWindowWithinItsBounds) {
  using dialogs::center_dialog::card_size;
  using S = dialogs::center_dialog::Size;
  EXPECT_EQ(card_size(1280, 800), (S{1180, 720}));
  EXPECT_EQ(card_size(2000, 1200), (S{1180, 800}));
  EXPECT_EQ(card_size(600, 400), (S{560, 360}));
  EXPECT_EQ(card_size(900, 600), (S{836, 520}));
}

TEST_F(FlowsChoosers, OneConnectionsDialogAndOpeningAConnectionClosesIt) {
  start({});
  const WindowId w = env_->open(env_->workspace({testing::live_terminal()}));
  const WindowId other = env_->open();
  shell().set_window_mode(w, config::settings::UiMode::Mini);
  shell().set_window_mode(other, config::settings::UiMode::Mini);
  FlowsShell::settle();
  auto* center = new FakeCenter;
  center->setParent(env_->win(w).handle->body_host());
  env_->win(w).center = center;
  shell().services().open_center(shell(), w);
  // Asked from the second window while the first has the dialog: no second one may appear there.
  shell().services().open_center(shell(), other);
  FlowsShell::settle();
  auto d = top<dialogs::CenterDialog>(w);
  ASSERT_TRUE(d);
  EXPECT_FALSE(shell().has_modal(other));
  EXPECT_TRUE(d->element()->isAncestorOf(center)) << "the dialog borrows the window's centre";
  ASSERT_TRUE(center->width);
  EXPECT_GE(*center->width, 560.f);

  // Asking for the target also closes the dialog, and the answer is the workspace active in that
  // window.
  const auto target = center::mini_target(shell(), w);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->workspace, env_->win(w).active_view()->id());
  EXPECT_FALSE(shell().has_modal(w));
  // The test's own shared_ptr would keep the closed dialog alive, so it is dropped before checking
  // that the centre is back in its window.
  d.reset();
  FlowsShell::settle();
  EXPECT_FALSE(center->width) << "the centre lays out for the window again";
  EXPECT_EQ(center->window(), env_->win(w).handle.data());
  shell().set_window_mode(w, config::settings::UiMode::Workbench);
  EXPECT_FALSE(center::mini_target(shell(), w));
}

TEST_F(FlowsChoosers, TheConnectionsDialogIsThereAgainAfterANewCredential) {
  start({});
  const WindowId w = env_->open(env_->workspace({testing::live_terminal()}));
  shell().set_window_mode(w, config::settings::UiMode::Mini);
  FlowsShell::settle();
  shell().services().open_center(shell(), w);
  FlowsShell::settle();
  ASSERT_TRUE(top<dialogs::CenterDialog>(w));
  // The real centre is needed here, because on_center_event takes a ConnectionCenter and the fake
  // is not one.
  auto* center = qobject_cast<::tarnwick::center::ConnectionCenter*>(env_->win(w).center.data());
  ASSERT_TRUE(center);
  shell().on_center_event(*center, ::tarnwick::center::event::NewCredential{}, w);
  FlowsShell::settle();
  // Given up, and then saved (a credential with no secret: no vault question follows).
  for (bool save : {false, true}) {
    auto form = top<dialogs::CredentialForm>(w);
    ASSERT_TRUE(form) << save;
    if (save) {
      form->name_input()->setText(QStringLiteral("ops"));
      form->user_input()->setText(QStringLiteral("ann"));
      form->submit();
    } else {
      form->escape();
    }
    FlowsShell::settle();
    auto back = top<dialogs::CenterDialog>(w);
    ASSERT_TRUE(back) << "the connections dialog went with the credential form: " << save;
    EXPECT_TRUE(back->element()->isAncestorOf(center)) << save;
    // Opens the form again for the second pass, which expects it on top when it begins.
    if (!save) shell().on_center_event(*center, ::tarnwick::center::event::NewCredential{}, w);
    FlowsShell::settle();
  }
  // Exactly one: the form given up in the first pass must leave no credential behind.
  EXPECT_EQ(shell().store().connections().credentials.size(), 1u);
}

}  // namespace
}  // namespace tarnwick::app
