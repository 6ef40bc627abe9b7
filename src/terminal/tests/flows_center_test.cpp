// The shell's handling of the connection centre's events, with a real Store in a temporary data
// folder: every kind, the delete questions and their answers, the group prompt's answer, and a
// catalogue that could not be read, which stays as it is on disk.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "config/connections.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/dialogs/center_dialog.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/ssh_import.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "testing/process.hpp"

namespace tarnwick::app {
namespace {

using tarnwick::testing::read_file;
using tarnwick::testing::write_file;
using testing::FlowsShell;
namespace ev = ::tarnwick::center::event;

// What the centre's events reached of the services, in order, as short lines.
class Recording : public Services {
 public:
  // Stands in for the services so that no connection, local terminal or vault is touched. The
  // lines go to a vector of the fixture, which must outlive this object.
  explicit Recording(std::vector<std::string>* out) : out_(out) {}
  void begin_connect(Shell&, const config::Connection& c, const ConnectDest& d, WindowId) override {
    // Connect and OpenFiles both arrive here and differ in `files`; OpenFiles for connection 4
    // without a target reads "connect 4 files new workspace".
    out_->push_back("connect " + std::to_string(c.id) + (d.files ? " files" : "") +
                    (d.workspace ? " in workspace" : " new workspace"));
  }
  void open_local_profile(Shell&, WindowId, const std::optional<ConnectDest>& target,
                          const std::optional<std::string>& profile) override {
    out_->push_back("local " + profile.value_or("default") + (target ? " at target" : ""));
  }
  bool forget_connection(std::uint64_t id) override {
    out_->push_back("forget connection " + std::to_string(id));
    // The call is noted even when it is set to fail, so a test sees both the attempt and how the
    // shell takes the failure.
    return forget_ok;
  }
  bool forget_credential(std::uint64_t id) override {
    out_->push_back("forget credential " + std::to_string(id));
    return forget_ok;
  }
  void refresh_vault_info(Shell&) override { out_->push_back("vault info"); }
  void seam_credential_dialog(Shell&, std::optional<std::uint64_t> credential, WindowId) override {
    out_->push_back("credential " + (credential ? std::to_string(*credential) : "new"));
  }
  bool forget_ok = true;

 private:
  std::vector<std::string>* out_;
};

// conn(4, "d", 8) gives host "h4", user "ann" and SSH with credential 8; without `cred` the
// protocol keeps its default.
config::Connection conn(std::uint64_t id, std::string name,
                        std::optional<std::uint64_t> cred = {}) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = "h" + std::to_string(id);
  c.user = "ann";
  if (cred) c.protocol = config::SshOptions{config::AuthKind::Credential, cred};
  return c;
}

class FlowsCenter : public ::testing::Test {
 protected:
  void SetUp() override {
    // A HOME that was not set leaves `old_home_` empty, and TearDown then unsets the variable
    // instead of setting it to an empty text. The temporary one keeps the import of ~/.ssh/config
    // away from the user's own file.
    if (const char* h = std::getenv("HOME")) old_home_ = h;
    std::filesystem::create_directories(home_ / ".ssh");
    ::setenv("HOME", home_.path().c_str(), 1);
  }
  void TearDown() override {
    // The shell goes first, while HOME still points to the temporary folder and `calls_`, which
    // the recording writes to, still exists. Left to the members' own order, `calls_` would be
    // destroyed before `env_`.
    env_.reset();
    if (old_home_) {
      ::setenv("HOME", old_home_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  // A shell over a data folder holding `catalogue` (or this exact text), with one window.
  void start(config::Connections catalogue, std::optional<std::string> text = {}) {
    // The data folder comes with FlowsShell, so the catalogue can be written only afterwards; the
    // stop and start below make a shell that reads it.
    env_ = std::make_unique<FlowsShell>();
    if (text) {
      write_file(env_->dir / "connections.toml", *text);
    } else {
      ASSERT_TRUE(catalogue.save(env_->dir.path()).ok());
    }
    env_->stop();
    env_->start();
    auto rec = std::make_unique<Recording>(&calls_);
    // The shell takes ownership, so this plain pointer is good until `env_` is reset or start() is
    // called again.
    recording_ = rec.get();
    env_->shell->set_services(std::move(rec));
    win_ = env_->open();
  }
  Shell& shell() { return *env_->shell; }
  ::tarnwick::center::ConnectionCenter* centre() {
    // Null when the window has no centre or shows something else there; send() checks for that
    // first.
    return qobject_cast<::tarnwick::center::ConnectionCenter*>(env_->win(win_).center.data());
  }
  void send(::tarnwick::center::CenterEvent e) {
    ASSERT_TRUE(centre());
    centre()->events().send(std::move(e));
    // The shell handles the event from its queue, so without this the checks after send() would
    // run too early.
    FlowsShell::settle();
  }
  std::string file() { return read_file(env_->dir / "connections.toml"); }

  tarnwick::testing::TempDir home_{"tarnwick-home"};
  std::optional<std::string> old_home_;
  std::unique_ptr<FlowsShell> env_;
  std::vector<std::string> calls_;
  Recording* recording_ = nullptr;
  WindowId win_ = 0;
};

// One credential for each wording of the delete question: 7 has three users, 8 has one and 9 has
// none.
config::Connections three_users() {
  config::Connections c;
  c.groups = {"web"};
  c.credentials = {{7, "Shared", "ops", {}, {}, {}, {}},
                   {8, "Solo", "root", {}, {}, {}, {}},
                   {9, "Unused", "nobody", {}, {}, {}, {}}};
  c.connections = {conn(1, "a", 7), conn(2, "b", 7), conn(3, "c", 7), conn(4, "d", 8)};
  return c;
}

// Events that go to the services leave a line in `calls_`; those that open a dialog of the shell
// show up on the window's stack instead. Together the two checks also show that nothing happened
// twice or by mistake.
TEST_F(FlowsCenter, EveryKindReachesItsAction) {
  start(three_users());
  ASSERT_TRUE(centre());
  ASSERT_TRUE(dynamic_cast<dialogs::CenterSurface*>(centre()));
  send(ev::Connect{2});
  send(ev::OpenFiles{4});
  send(ev::Connect{99});  // gone meanwhile: nothing
  send(ev::EditConnection{1});
  // An unknown id opens no form, which is why the stack below holds three dialogs and not four.
  send(ev::EditConnection{99});
  send(ev::NewConnection{"web"});
  send(ev::NewGroup{});
  send(ev::OpenLocal{"zsh"});
  // Without a profile name the services get none, which the recording writes as "default".
  send(ev::OpenLocal{});
  send(ev::NewCredential{});
  send(ev::EditCredential{8});
  EXPECT_EQ(calls_, (std::vector<std::string>{"connect 2 new workspace",
                                              "connect 4 files new workspace", "local zsh",
                                              "local default", "credential new", "credential 8"}));
  // Edit, New and New group opened the real dialogs, bottom first, and only those.
  {
    auto* stack = shell().find_stack(win_);
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->size(), 3u);
    auto forms = stack->of<dialogs::ConnectionForm>();
    ASSERT_EQ(forms.size(), 2u);
    ASSERT_TRUE(forms[0]->state().editing);
    EXPECT_EQ(forms[0]->state().id, 1u);
    EXPECT_EQ(forms[0]->inputs().name, "a");
    EXPECT_FALSE(forms[1]->state().editing);
    // The new connection gets the next id after the four in the catalogue.
    EXPECT_EQ(forms[1]->state().id, 5u);
    EXPECT_EQ(forms[1]->inputs().group, "web");
    auto prompt = dialogs::as<dialogs::GroupPrompt>(*stack->top());
    ASSERT_TRUE(prompt);
    // A name that is taken keeps the prompt open with its error, and no group is added.
    prompt->name_input()->setText("web");
    prompt->submit();
    EXPECT_EQ(prompt->error_text(), "A group with this name already exists.");
    while (!stack->empty()) stack->pop();
  }

  // Import reads ~/.ssh/config and opens its dialog.
  write_file(home_ / ".ssh/config", "Host box\n  HostName 127.0.0.1\n");
  // The stack was emptied above, so the dialog on top now can come only from this event.
  send(ev::ImportSshConfig{});
  auto* stack = shell().find_stack(win_);
  ASSERT_TRUE(stack && !stack->empty());
  auto dlg = dialogs::as<dialogs::ssh_import::SshImport>(*stack->top());
  ASSERT_TRUE(dlg);
  // One Host block in the file gives one candidate.
  EXPECT_EQ(dlg->choice().candidates().size(), 1u);
}

// The subtitle is an optional sentence about the users followed by the fixed one about the vault:
// for 9 it is the fixed sentence alone, for 8 and 7 the line with the count comes before it.
TEST_F(FlowsCenter, TheDeleteQuestionCountsTheUsers) {
  start(three_users());
  struct Case {
    std::uint64_t id;
    const char* title;
    const char* subtitle;
  };
  const std::string body = "Its saved password or passphrase is removed from the vault too.";
  const Case cases[] = {
      {9, "Delete credential \u201cUnused\u201d?", ""},
      {8, "Delete credential \u201cSolo\u201d?",
       "1 connection uses it; it keeps the user name and switches to automatic authentication.\n"},
      {7, "Delete credential \u201cShared\u201d?",
       "3 connections use it; they keep the user name and switch to automatic "
       "authentication.\n"},
  };
  for (const auto& c : cases) {
    send(ev::DeleteCredential{c.id});
    auto q = env_->question(win_);
    ASSERT_TRUE(q) << c.id;
    EXPECT_EQ(q->title(), c.title);
    EXPECT_EQ(q->subtitle_text(), std::string(c.subtitle) + body);
    EXPECT_EQ(q->width(), 500);
    EXPECT_TRUE(q->has_danger());
    ASSERT_TRUE(q->accept_button());
    EXPECT_EQ(q->accept_button()->label, "Delete");
    // Closes the question, so the next round finds its own and not this one.
    env_->answer(win_, dialogs::confirm::Cancel{});
  }
  // Cancelled each time: nothing changed or forgotten.
  EXPECT_EQ(shell().store().connections(), three_users());
  EXPECT_TRUE(calls_.empty());
  // An id that is not in the catalogue raises no question.
  send(ev::DeleteCredential{99});
  EXPECT_FALSE(env_->question(win_));
}

// Deleting a credential must not leave connections pointing to it: its three users go back to
// automatic authentication in the same step, and the result is saved before anything else is
// checked.
TEST_F(FlowsCenter, AcceptingRemovesSavesAndForgets) {
  start(three_users());
  send(ev::DeleteCredential{7});
  ASSERT_TRUE(env_->answer(win_, dialogs::confirm::Accept{}));
  // A reference to the store's own catalogue, taken after the answer.
  const auto& now = shell().store().connections();
  EXPECT_FALSE(now.credential(7));
  for (std::uint64_t id : {1, 2, 3}) {
    const auto* ssh = now.get(id)->ssh();
    ASSERT_TRUE(ssh);
    EXPECT_EQ(ssh->auth, config::AuthKind::Auto) << id;
    EXPECT_FALSE(ssh->credential);
  }
  // Read afresh from the file, so this shows that the change was written and not just made in
  // memory.
  auto on_disk = config::Connections::load(env_->dir.path());
  ASSERT_TRUE(on_disk.ok());
  EXPECT_EQ(on_disk.value(), now);
  // The secret is forgotten first and the vault information refreshed after it, so that it no
  // longer counts the removed one.
  EXPECT_EQ(calls_, (std::vector<std::string>{"forget credential 7", "vault info"}));
  EXPECT_FALSE(env_->question(win_));

  // A secret that can be forgotten neither now nor later is told to the user.
  recording_->forget_ok = false;
  send(ev::DeleteCredential{9});
  ASSERT_TRUE(env_->answer(win_, dialogs::confirm::Accept{}));
  auto told = env_->question(win_);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title(), "The saved password was not forgotten");
  // The credential is gone from the catalogue even though its secret could not be forgotten: the
  // failure is reported, the deletion is not taken back.
  EXPECT_FALSE(shell().store().connections().credential(9));
}

// The callback runs once the connection is deleted: `closed` stays 0 after Cancel and is 1 after
// Accept, even though forgetting the secret fails that time.
TEST_F(FlowsCenter, DeletingAConnectionForgetsItsSecrets) {
  start(three_users());
  int closed = 0;
  shell().ask_delete_connection(4, "d", win_, [&](Shell&, WindowId) { ++closed; });
  FlowsShell::settle();
  auto q = env_->question(win_);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "Delete connection \u201cd\u201d?");
  env_->answer(win_, dialogs::confirm::Cancel{});
  EXPECT_TRUE(shell().store().connections().get(4));
  EXPECT_EQ(closed, 0);

  recording_->forget_ok = false;
  shell().ask_delete_connection(4, "d", win_, [&](Shell&, WindowId) { ++closed; });
  FlowsShell::settle();
  env_->answer(win_, dialogs::confirm::Accept{});
  EXPECT_FALSE(shell().store().connections().get(4));
  EXPECT_EQ(file().find("name = \"d\""), std::string::npos);
  // One pair of lines for two questions: the cancelled one reached no service.
  EXPECT_EQ(calls_, (std::vector<std::string>{"forget connection 4", "vault info"}));
  EXPECT_EQ(closed, 1);
  auto told = env_->question(win_);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title(), "The saved password was not forgotten");
}

TEST_F(FlowsCenter, TheGroupPromptsAnswer) {
  start(three_users());
  const std::string before = file();
  // The prompt is a dialog of the stack; a stand-in takes its place here.
  shell().push_view(win_, dialogs::modal(std::make_shared<dialogs::Confirm>("prompt")));
  // No name means the prompt was cancelled: the dialog is taken off the stack, and the file must
  // stay the same to the byte.
  shell().group_answered(std::nullopt, win_);
  EXPECT_FALSE(env_->question(win_));
  EXPECT_EQ(file(), before);
  EXPECT_EQ(shell().store().connections().groups, std::vector<std::string>{"web"});

  shell().push_view(win_, dialogs::modal(std::make_shared<dialogs::Confirm>("prompt")));
  shell().group_answered("db", win_);
  EXPECT_FALSE(env_->question(win_));
  EXPECT_EQ(shell().store().connections().groups, (std::vector<std::string>{"web", "db"}));
  EXPECT_NE(file().find("\"db\""), std::string::npos);
  // The centre lists it at once (All, web, db, then Ungrouped).
  ASSERT_EQ(centre()->frame().groups.size(), 4u);
  // Index 2, after All at 0 and web at 1.
  EXPECT_EQ(centre()->frame().groups[2].label, "db");
}

TEST_F(FlowsCenter, AnUnreadableCatalogueStaysAsItIs) {
  // The missing second bracket makes the whole file invalid TOML, although a person can still read
  // the entry in it. Saving the empty catalogue in memory over it would lose that entry.
  const std::string broken = "[[connection]\nid = 1\nname = \"kept\"\n";
  start({}, broken);
  ASSERT_TRUE(shell().store().unreadable());
  // The refusal comes at once, in place of the prompt, so the user does not type a name that
  // cannot be kept.
  send(ev::NewGroup{});
  auto told = env_->question(win_);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title(), "Cannot save now");
  env_->answer(win_, dialogs::confirm::Accept{});
  // Goes past the refusal above and answers directly: the change has to be stopped here as well,
  // in memory and on disk.
  shell().group_answered("db", win_);
  EXPECT_TRUE(shell().store().connections().groups.empty());
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(file(), broken);
}

}  // namespace
}  // namespace tarnwick::app
