// Tabs whose connections hang on another tab's: the tabs to a server behind a re-keyed jump host
// that reconnect behind one of them, a tab whose way runs through the jump host whose own
// workspace is closed, the host-key question that tab follows, and a connect planned to ride
// on the jump host's live connection that goes while the connect waits for the vault. Real sshd
// peers: the jump host (keys) and the server behind it (passwords, or a key in the vault).

#include <gtest/gtest.h>

#include <sstream>

#include "ssh/words.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/tests/tab_screen.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "terminal/tests/key_files.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using dialogs::SecretPrompt;

struct Followers : ::testing::Test {
  t::Sshd bastion;
  t::PamSshd sshd;
  VaultShell vs;
  config::Connection jump = to_sshd(1, bastion, "bastion");
  config::Connection db = by_password(2, sshd, "db");

  void SetUp() override {
    db.jump = config::Jump::saved(1);
    vs.save({jump, db});
  }
  Shell& shell() { return vs.shell(); }
  workspace::WorkspaceView* open(const config::Connection& c) {
    auto* ws = vs.open_typing(c, t::PamSshd::kPassword);
    EXPECT_TRUE(ws) << bastion.log() << sshd.log();
    return ws;
  }
  static std::shared_ptr<content::tab::TerminalTab> term(workspace::WorkspaceView& ws) {
    return ws.content_of<content::tab::TerminalTab>(ws.active_tab()->first);
  }
  static std::optional<ssh::CloseReason> ended(workspace::WorkspaceView& ws) {
    const auto state = term(ws)->session_state();
    const auto* end = state ? std::get_if<session::state::Ended>(&*state) : nullptr;
    return end ? std::optional(end->reason) : std::nullopt;
  }
  QWidget* in_card(const char* name) {
    auto* s = shell().find_stack(vs.win);
    return s && s->card_box() ? s->card_box()->findChild<QWidget*>(name) : nullptr;
  }
  // The jump host is on record with a key it no longer has, and restarts: every connection
  // through it drops and meets the changed key when it tries again. The workspace in front
  // is the first one, with none of these tabs.
  void rekey_and_restart_bastion() {
    const auto known = shell().data_dir() / "known_hosts";
    const auto other = keys::ssh_keygen(bastion.dir(), "other_host_key", "ed25519", "");
    std::istringstream pub(t::read_file(other.string() + ".pub"));
    std::string type, key;
    pub >> type >> key;
    const auto at = "[127.0.0.1]:" + std::to_string(bastion.port());
    std::istringstream lines(read(known));
    std::string rekeyed;
    for (std::string line; std::getline(lines, line);)
      rekeyed += (line.starts_with(at + " ") ? at + " " + type + " " + key : line) + "\n";
    t::write_file(known, rekeyed);
    vs.show(vs.fx.win(vs.win).workspaces.front().view.get());
    bastion.stop_all();
    bastion.start();
  }
  // Ended by a changed host key (its own or a jump host's), and not about to try again.
  static bool stopped(workspace::WorkspaceView& ws) {
    const auto why = ended(ws);
    return why && !term(ws)->waiting_to_reconnect() &&
           (why->is<ssh::close::HostKeyChanged>() || why->is<ssh::close::Hop>());
  }
  // The record of the jump host's key is taken out: its next login meets the key as new.
  void forget_bastion_key() {
    const auto known = shell().data_dir() / "known_hosts";
    const auto at = "[127.0.0.1]:" + std::to_string(bastion.port()) + " ";
    std::istringstream lines(read(known));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with(at)) kept += line + "\n";
    t::write_file(known, kept);
  }
  // The question open about the jump host's key, if any.
  const connect::HostQuestion* bastion_question() {
    const auto& open = shell().connect_tables().host_questions;
    const auto it = open.find("127.0.0.1:" + std::to_string(bastion.port()));
    return it == open.end() ? nullptr : &it->second;
  }
  // Ticks the box of the changed-key question on screen and presses "Update and reconnect".
  void replace_key() {
    ASSERT_TRUE(until([&] { return in_card("confirm-extra-1") != nullptr; })) << bastion.log();
    QTest::mouseClick(in_card("confirm-extra-1"), Qt::LeftButton);
    QTest::mouseClick(in_card("replace"), Qt::LeftButton);
    vs.fx.settle();
  }
};

// The jump host comes back with a new key while every tab of it and behind it is out of sight.
// Replaced from the jump host's own tab, the key lets both tabs to the server behind it go: one
// leads, the other waits for it, and the leader's password question, waiting for a tab nobody
// looks at, marks the other too and comes up there.
TEST_F(Followers, TheTabsBehindAReKeyedJumpHostAllGoOnceTheKeyIsReplaced) {
  auto* own = open(jump);
  std::vector<workspace::WorkspaceView*> behind{open(db), open(db)};
  ASSERT_TRUE(own && behind[0] && behind[1]);
  ASSERT_EQ(t::logged(sshd, "Accepted password", 1), 1u) << "the second is pooled";
  ASSERT_TRUE(vs.broker().lock());  // what was typed goes with it: the password is asked again
  rekey_and_restart_bastion();
  ASSERT_TRUE(until([&] { return stopped(*own) && stopped(*behind[0]) && stopped(*behind[1]); },
                    std::chrono::seconds(30)))
      << bastion.log();
  ASSERT_TRUE(own->any_waits());
  vs.show(own);
  replace_key();
  ASSERT_TRUE(until([&] { return VaultShell::all_connected(*own); })) << bastion.log();

  // One tab leads the reconnect to the server behind; its question waits for it.
  auto leads = [&](workspace::WorkspaceView* ws) {
    const auto& table = shell().connect_tables().reconnecting;
    const auto it = table.find(db.id);
    return it != table.end() && it->second.workspace == ws->id() && ws->any_waits();
  };
  ASSERT_TRUE(until([&] { return leads(behind[0]) || leads(behind[1]); })) << sshd.log();
  auto* follower = leads(behind[0]) ? behind[1] : behind[0];
  EXPECT_TRUE(until([&] { return follower->any_waits(); }, std::chrono::seconds(5)))
      << "the tab waiting behind it is not marked";
  vs.show(follower);
  int asked = 0;
  EXPECT_TRUE(vs.answering_until(
      [&] {
        return VaultShell::all_connected(*behind[0]) && VaultShell::all_connected(*behind[1]);
      },
      [&](SecretPrompt& p) {
        ++asked;
        VaultShell::type(p, t::PamSshd::kPassword, false);
      }))
      << sshd.log();
  EXPECT_EQ(asked, 1);
}

// The jump host's own tab and a tab through it reconnect out of sight and meet the jump host's
// key as new: the other tab's login follows the question of the jump host's tab. That tab is
// closed unanswered: the question passes to the tab still waiting, which keeps its mark and
// asks it once shown, and trusted there, the tab logs in.
TEST_F(Followers, AHostKeyQuestionWhoseTabClosedPassesToTheTabThatFollowedIt) {
  auto* own = open(jump);
  auto* through = open(db);
  ASSERT_TRUE(own && through);
  forget_bastion_key();
  vs.show(vs.fx.win(vs.win).workspaces.front().view.get());
  for (auto* ws : {own, through}) term(*ws)->disconnect();
  ASSERT_TRUE(until([&] { return ended(*own) && ended(*through) && !vs.live(jump); }));
  shell().reconnect_tab(own->id(), own->active_tab()->first, jump.id, false, vs.win);
  ASSERT_TRUE(until([&] { return bastion_question() && bastion_question()->waiting; }))
      << bastion.log();
  shell().reconnect_tab(through->id(), through->active_tab()->first, db.id, false, vs.win);
  ASSERT_TRUE(until([&] { return bastion_question()->trusting.size() == 1; })) << bastion.log();

  vs.fx.flows->close_workspace(shell(), own);
  vs.fx.settle();
  // Past the look that lets go of questions nobody waits for.
  until([] { return false; }, std::chrono::seconds(1));
  ASSERT_FALSE(ended(*through)) << ssh::words(*ended(*through));
  EXPECT_TRUE(through->any_waits()) << "the tab left waiting is not marked";
  EXPECT_EQ(vs.top<dialogs::Confirm>(), nullptr) << "asked over a tab the user does not see";
  vs.show(through);
  const auto q = vs.top<dialogs::Confirm>();
  ASSERT_TRUE(q && q->title() == i18n::t(i18n::Key::hostkey_first_title));
  ASSERT_TRUE(vs.answering_until(
      [&] { return VaultShell::all_connected(*through) || ended(*through); },
      [](SecretPrompt& p) { VaultShell::type(p, t::PamSshd::kPassword, false); }))
      << bastion.log();
  EXPECT_FALSE(ended(*through)) << ssh::words(*ended(*through));
  EXPECT_NE(read(shell().data_dir() / "known_hosts").find(std::to_string(bastion.port())),
            std::string::npos);
}

// The same for a changed key: a second tab of the re-keyed jump host, stopped behind the
// question of the first, is asked itself once the first is closed unanswered.
TEST_F(Followers, AChangedKeyQuestionWhoseTabClosedPassesToTheTabStoppedBehindIt) {
  auto* first = open(jump);
  auto* second = open(jump);
  ASSERT_TRUE(first && second);
  // Ended by the user, it meets the key only after the first tab asked about it.
  term(*second)->disconnect();
  rekey_and_restart_bastion();
  ASSERT_TRUE(until([&] { return stopped(*first) && first->any_waits(); })) << bastion.log();
  shell().reconnect_tab(second->id(), second->active_tab()->first, jump.id, false, vs.win);
  ASSERT_TRUE(until([&] { return stopped(*second) && second->any_waits(); })) << bastion.log();

  vs.fx.flows->close_workspace(shell(), first);
  vs.fx.settle();
  until([] { return false; }, std::chrono::seconds(1));
  EXPECT_TRUE(second->any_waits()) << "the tab left stopped is not marked";
  vs.show(second);
  replace_key();
  EXPECT_TRUE(until([&] { return VaultShell::all_connected(*second); })) << bastion.log();
}

// A second tab of the re-keyed jump host and a tab through it meet the changed key while the
// question about it waits in the jump host's first tab: both carry the waiting mark, while the
// question waits and while it is on screen, and each says which tab asks instead of telling the
// user to reconnect, for they come back by themselves. Declined, they are blocked as that tab is
// and say so; asked again and answered, all three come back.
TEST_F(Followers, TheTabsStoppedBehindAChangedKeyQuestionAreMarkedAndSayWhichTabAsks) {
  auto* first = open(jump);
  auto* second = open(jump);
  auto* through = open(db);
  ASSERT_TRUE(first && second && through);
  for (auto* ws : {second, through}) term(*ws)->disconnect();
  ASSERT_TRUE(until([&] { return ended(*second) && ended(*through) && !vs.live(db); }));
  rekey_and_restart_bastion();
  ASSERT_TRUE(until([&] { return stopped(*first) && first->any_waits(); })) << bastion.log();
  for (auto* ws : {second, through})
    shell().reconnect_tab(ws->id(), ws->active_tab()->first, ws == second ? jump.id : db.id, false,
                          vs.win);
  ASSERT_TRUE(until([&] { return stopped(*second) && stopped(*through); })) << bastion.log();
  // What the tab said since its last attempt began.
  auto last_words = [&](workspace::WorkspaceView& ws) {
    const auto text = content::tab::screen(*term(ws));
    return text.substr(text.rfind("Connecting to"));
  };
  const auto asks = "\u201d of workspace \u201c" + jump.name + "\u201d asks about the new key";
  for (auto* ws : {second, through}) {
    SCOPED_TRACE(ws == second ? "the jump host's own tab" : "the tab through it");
    EXPECT_TRUE(until([&] { return ws->any_waits(); }, std::chrono::seconds(5)))
        << "not marked while the question waits";
    std::string said;
    EXPECT_TRUE(until([&] { return (said = last_words(*ws)).find(asks) != std::string::npos; },
                      std::chrono::seconds(5)))
        << said;
    EXPECT_EQ(said.find("connection blocked"), std::string::npos) << said;
    EXPECT_EQ(said.find("Press Enter to reconnect."), std::string::npos) << said;
  }
  vs.show(first);
  ASSERT_TRUE(until([&] { return in_card("replace") != nullptr; })) << bastion.log();
  EXPECT_TRUE(second->any_waits() && through->any_waits())
      << "not marked while the question is on screen";

  vs.fx.answer(vs.win, dialogs::confirm::Decline{});
  vs.fx.settle();
  for (auto* ws : {second, through}) {
    SCOPED_TRACE(ws == second ? "declined: the jump host's own tab" : "declined: through it");
    EXPECT_FALSE(ws->any_waits());
    std::string said;
    EXPECT_TRUE(until(
        [&] {
          said = last_words(*ws);
          const auto told = said.find(asks);
          return told != std::string::npos &&
                 said.find("Press Enter to reconnect.", told) != std::string::npos;
        },
        std::chrono::seconds(5)))
        << said;
    EXPECT_NE(said.find("connection blocked", said.find(asks)), std::string::npos) << said;
  }

  shell().reconnect_tab(first->id(), first->active_tab()->first, jump.id, false, vs.win);
  replace_key();
  EXPECT_TRUE(until([&] {
    return VaultShell::all_connected(*first) && VaultShell::all_connected(*second) &&
           VaultShell::all_connected(*through);
  })) << bastion.log()
      << sshd.log();
  EXPECT_FALSE(second->any_waits() || through->any_waits());
}

// A tab to the server behind reconnects over the jump host's live connection and waits out of
// sight for its password when the jump host's workspace is closed: the connection it rides on
// stays for it, and the login goes through once answered.
TEST_F(Followers, TheWorkspaceOfTheJumpHostClosedLeavesTheLoginOverItsConnectionGoing) {
  auto* own = open(jump);
  auto* through = open(db);
  ASSERT_TRUE(own && through);
  ASSERT_TRUE(vs.broker().lock());  // the password must be asked again
  vs.show(vs.fx.win(vs.win).workspaces.front().view.get());
  term(*through)->disconnect();
  ASSERT_TRUE(until([&] { return ended(*through) && !vs.live(db); }));
  shell().reconnect_tab(through->id(), through->active_tab()->first, db.id, false, vs.win);
  ASSERT_TRUE(until([&] { return through->any_waits(); })) << sshd.log();
  vs.fx.flows->close_workspace(shell(), own);
  vs.fx.settle();
  until([] { return false; }, std::chrono::seconds(3));
  vs.show(through);
  ASSERT_TRUE(vs.answering_until(
      [&] { return VaultShell::all_connected(*through) || ended(*through); },
      [](SecretPrompt& p) { VaultShell::type(p, t::PamSshd::kPassword, false); }))
      << sshd.log();
  EXPECT_FALSE(ended(*through)) << ssh::words(*ended(*through));
}

// The jump host's tab and a tab through it both reconnect out of sight, each asking for the jump
// host's password, when the jump host's workspace is closed: the other tab's login through it
// goes on, and answered after the jump host gave up waiting, it starts afresh rather than end
// with the server's blame.
TEST(FollowersOfAClosedJumpHost, TheLoginThroughItGoesOnAndStartsAfreshWhenAnsweredLate) {
  t::PamSshd gate({"LoginGraceTime 2"});
  t::Sshd inner;
  VaultShell vs;
  auto jump = by_password(1, gate, "gate");
  auto target = to_sshd(2, inner, "inner");
  target.jump = config::Jump::saved(1);
  vs.save({jump, target});
  auto open = [&](const config::Connection& c) {
    auto* ws = vs.open_typing(c, t::PamSshd::kPassword);
    EXPECT_TRUE(ws) << gate.log() << inner.log();
    return ws;
  };
  auto* own = open(jump);
  auto* through = open(target);
  ASSERT_TRUE(own && through);
  ASSERT_TRUE(vs.broker().lock());  // what was typed goes with it: both logins must ask
  vs.fx.flows->activate_workspace(vs.shell(), vs.win, 0);
  vs.fx.settle();
  for (auto* ws : {own, through}) Followers::term(*ws)->disconnect();
  ASSERT_TRUE(until(
      [&] { return Followers::ended(*own) && Followers::ended(*through) && !vs.live(jump); }));
  vs.shell().reconnect_tab(own->id(), own->active_tab()->first, jump.id, false, vs.win);
  vs.shell().reconnect_tab(through->id(), through->active_tab()->first, target.id, false, vs.win);
  ASSERT_TRUE(until([&] { return own->any_waits() && through->any_waits(); })) << gate.log();

  vs.fx.flows->close_workspace(vs.shell(), own);
  vs.fx.settle();
  // Longer than the jump host waits for a login.
  until([] { return false; }, std::chrono::seconds(4));
  EXPECT_FALSE(Followers::ended(*through)) << ssh::words(*Followers::ended(*through));
  EXPECT_TRUE(through->any_waits());
  vs.show(through);
  int asked = 0;
  ASSERT_TRUE(vs.answering_until(
      [&] { return VaultShell::all_connected(*through) || Followers::ended(*through); },
      [&](SecretPrompt& p) {
        ++asked;
        VaultShell::type(p, t::PamSshd::kPassword, false);
      }))
      << gate.log();
  EXPECT_FALSE(Followers::ended(*through)) << ssh::words(*Followers::ended(*through));
  EXPECT_EQ(asked, 1);
}

// A connect through the jump host, planned to ride on its live connection, waits for the vault
// that holds its own key when the jump host's last tab closes: unlocked, the connect logs in to
// the jump host afresh rather than fail for the connection it chose to reuse.
struct AReusedJumpHostGone : ::testing::Test {
  t::Sshd gate, inner;
  VaultShell vs;
  config::Connection jump = to_sshd(1, gate, "gate");
  config::Connection target = to_sshd(2, inner, "inner");
  workspace::WorkspaceView* own = nullptr;

  void SetUp() override {
    const auto imported = vs.broker().import_key(inner.client_key(), {});
    ASSERT_TRUE(imported);
    target.jump = config::Jump::saved(1);
    auto& login = std::get<config::SshOptions>(target.protocol);
    login.key_path.reset();
    login.key_id = imported->key.id;
    ASSERT_TRUE(vs.shell().store().change([&](config::Connections& cat) {
      cat.keys.push_back(imported->key);
      cat.upsert(jump);
      cat.upsert(target);
    }));
    own = vs.open_typing(jump, "");
    ASSERT_TRUE(own) << gate.log();
  }
  // The jump host's last tab closes while the connect waits.
  void close_the_jump_hosts_tab() {
    vs.fx.flows->close_workspace(vs.shell(), own);
    ASSERT_TRUE(until([&] { return !vs.live(jump); }));
  }
  // Ended by anything but the user's own disconnect.
  static bool failed(workspace::WorkspaceView& ws) {
    const auto why = Followers::ended(ws);
    return why && !why->is<ssh::close::ByUser>();
  }
  // Unlocks the vault in the prompt on screen; the target's tab must connect.
  void unlock_and_connect(const std::function<workspace::WorkspaceView*()>& tab_of) {
    auto master = vs.top<dialogs::MasterPrompt>();
    ASSERT_TRUE(master) << "the key waits for the vault";
    master->password()->set(ui::WipingString(VaultShell::kMaster));
    master->submit();
    ASSERT_TRUE(vs.answering_until(
        [&] {
          auto* ws = tab_of();
          return ws && (VaultShell::all_connected(*ws) || failed(*ws));
        },
        [](SecretPrompt&) {}))
        << gate.log() << inner.log();
    auto* ws = tab_of();
    ASSERT_FALSE(failed(*ws)) << ssh::words(*Followers::ended(*ws));
    EXPECT_TRUE(vs.live(target));
  }
};

TEST_F(AReusedJumpHostGone, TheUsersOwnConnectPreparesItsRouteAgainOnceTheVaultIsUnlocked) {
  ASSERT_TRUE(vs.broker().lock());
  vs.shell().begin_connect(target, connect::Dest{connect::Dest::NewWorkspace{}}, vs.win);
  close_the_jump_hosts_tab();
  const auto before = vs.fx.win(vs.win).workspaces.size();
  unlock_and_connect(
      [&] { return vs.fx.win(vs.win).workspaces.size() > before ? vs.newest() : nullptr; });
  EXPECT_EQ(t::logged(gate, "Accepted publickey", 2), 2u) << "the jump host is logged in afresh";
}

// A reconnect out of sight waits for its tab to be shown before it asks for the vault; the
// jump host's tab closes meanwhile.
TEST_F(AReusedJumpHostGone, AReconnectWaitingForItsTabPreparesItsRouteAgainWhenAnswered) {
  auto* behind = vs.open_typing(target, "");
  ASSERT_TRUE(behind) << inner.log();
  ASSERT_TRUE(vs.broker().lock());
  vs.show(vs.fx.win(vs.win).workspaces.front().view.get());
  Followers::term(*behind)->disconnect();
  ASSERT_TRUE(until([&] { return Followers::ended(*behind) && !vs.live(target); }));
  vs.shell().reconnect_tab(behind->id(), behind->active_tab()->first, target.id, false, vs.win);
  ASSERT_TRUE(until([&] { return behind->any_waits(); }));
  close_the_jump_hosts_tab();
  vs.show(behind);
  unlock_and_connect([&] { return behind; });
  EXPECT_EQ(t::logged(gate, "Accepted publickey", 2), 2u) << "the jump host is logged in afresh";
}

}  // namespace
}  // namespace tarnwick::app::testing
