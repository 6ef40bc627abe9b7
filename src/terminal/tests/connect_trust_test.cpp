// What a connect asks the user to trust, against real peers: a server's host key seen for the
// first time, a host key that changed since it was recorded (in two windows at once), and an
// HTTPS proxy (stunnel in front of tinyproxy) whose certificate no system authority signed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <sstream>

#include "config/proxy.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "testing/kept_log.hpp"
#include "testing/log_lines.hpp"
#include "testing/relay.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using connect::Dest;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

// A key of the same type that no server here has.
std::string stranger_key() {
  t::TempDir dir{"tarnwick-stranger"};
  const auto path = dir.path() / "key";
  EXPECT_EQ(t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", path.string()}).exit_code,
            0);
  std::istringstream pub(t::read_file(path.string() + ".pub"));
  std::string type, key;
  pub >> type >> key;
  return type + " " + key;
}

struct ConnectTrust : Connecting {
  // The questions of a window, oldest first.
  std::vector<std::shared_ptr<dialogs::Confirm>> questions(WindowId w) {
    auto* s = shell().find_stack(w);
    return s ? s->of<dialogs::Confirm>() : std::vector<std::shared_ptr<dialogs::Confirm>>{};
  }
  std::size_t titled(WindowId w, Key title) {
    const auto all = questions(w);
    return std::count_if(all.begin(), all.end(),
                         [&](const auto& q) { return q->title() == text(title); });
  }
  QWidget* in_card(WindowId w, const char* name) {
    auto* s = shell().find_stack(w);
    return s && s->card_box() ? s->card_box()->findChild<QWidget*>(name) : nullptr;
  }
  // The fingerprint of the key the window's question shows.
  std::string shown_key(WindowId w) {
    auto* box = in_card(w, "fingerprint-box");
    if (!box) return {};
    for (auto* t : box->findChildren<ui::controls::Text*>()) {
      const auto at = t->text().find("SHA256:");
      if (at != std::string::npos) return t->text().substr(at);
    }
    return {};
  }
  static std::string fingerprint_of(const t::Sshd& s) {
    std::istringstream line(s.known_hosts_line());
    std::string name, type, blob;
    line >> name >> type >> blob;
    const auto key = ssh::parse_public_key(type, blob);
    return key ? key->fingerprint : std::string();
  }
  static std::string key_of(const t::Sshd& s) {
    const auto line = s.known_hosts_line();
    return line.substr(line.find(' ') + 1);
  }
  bool connected(const workspace::WorkspaceView& ws) {
    const auto tab = ws.active_tab();
    auto term = tab ? ws.content_of<content::tab::TerminalTab>(tab->first) : nullptr;
    const auto state = term ? term->session_state() : std::nullopt;
    return state && std::holds_alternative<session::state::Connected>(*state);
  }
};

TEST_F(ConnectTrust, EnterNeverTrustsAndTrustLeavesTheUsersKnownHostsAlone) {
  t::Sshd sshd;
  const auto c = to_sshd(1, sshd, "web");
  save({c});
  const auto users = home.dir.path() / ".ssh" / "known_hosts";
  fs::create_directories(users.parent_path());
  const std::string theirs = "[127.0.0.1]:1 " + stranger_key() + "\n";
  t::write_file(users, theirs);

  shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::hostkey_first_title) == 1; })) << sshd.log();
  const auto asked = fx.question(win);
  asked->enter();
  fx.settle();
  EXPECT_EQ(fx.question(win), asked) << "Enter is no answer";
  EXPECT_FALSE(live(c));
  EXPECT_FALSE(fs::exists(shell().data_dir() / "known_hosts"));

  fx.answer(win, dialogs::confirm::Accept{});
  ASSERT_TRUE(until([&] { return live(c); })) << sshd.log();
  const auto own = read(shell().data_dir() / "known_hosts");
  EXPECT_NE(own.find(sshd.known_hosts_line().substr(sshd.known_hosts_line().find(' '))),
            std::string::npos)
      << own;
  EXPECT_EQ(read(users), theirs);
}

// A quick connection is named by what was typed; the question names it as the status bar does,
// by its address, without the scheme the user may have typed in front.
TEST_F(ConnectTrust, AQuickConnectionsQuestionNamesItByItsAddress) {
  t::Sshd sshd;
  const auto address = t::current_user() + "@127.0.0.1:" + std::to_string(sshd.port());
  quick::connect_direct(shell(), "ssh://" + address, false, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::hostkey_first_title) == 1; })) << sshd.log();
  std::vector<std::string> lines;
  if (auto* box = in_card(win, "fingerprint-box"))
    for (auto* t : box->findChildren<ui::controls::Text*>()) lines.push_back(t->text());
  EXPECT_NE(std::find(lines.begin(), lines.end(), address), lines.end())
      << ::testing::PrintToString(lines);
  for (const auto& line : lines) EXPECT_EQ(line.find("ssh://"), std::string::npos) << line;
}

TEST_F(ConnectTrust, AChangedKeyIsReplacedOnlyWithTheBoxTickedAndItsMachineReconnectsEverywhere) {
  t::Sshd sshd, other;
  const auto web = to_sshd(1, sshd, "web");
  const auto db = to_sshd(2, other, "db");
  // Another saved connection to the same server and port: it follows web's question.
  const auto same = to_sshd(3, sshd, "web again");
  save({web, db, same});
  // Both servers are on record with a key neither has now.
  const auto known = shell().data_dir() / "known_hosts";
  for (const auto* s : {&sshd, &other})
    std::ofstream(known, std::ios::app)
        << "[127.0.0.1]:" << s->port() << " " << stranger_key() << "\n";
  const auto recorded = read(known);

  const auto second = fx.open(fx.workspace({live_terminal()}));
  // web is asked about here first; then the other window meets the same server and port.
  shell().begin_connect(web, Dest{}, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::hostkey_changed_title) == 1; })) << sshd.log();
  shell().begin_connect(web, Dest{}, second);
  shell().begin_connect(db, Dest{}, second);
  shell().begin_connect(same, Dest{}, second);
  auto blocked = [&](const config::Connection& c) {
    std::size_t n = 0;
    for (const auto w : {win, second})
      for (const auto& open : fx.win(w).workspaces)
        n += open.view->tabs_blocked_by_host_key(shell().machine_for(c)).size();
    return n;
  };
  ASSERT_TRUE(until([&] { return blocked(web) == 2 && blocked(db) == 1 && blocked(same) == 1; }))
      << sshd.log() << other.log();
  // db's question waits until its tab is shown in the other window.
  fx.flows->activate_workspace(shell(), second, 2);
  ASSERT_TRUE(until([&] { return titled(second, Key::hostkey_changed_title) >= 1; }));
  fx.settle();
  ASSERT_EQ(titled(win, Key::hostkey_changed_title), 1u);
  // One question for each server and port: the other window asks only about db.
  EXPECT_EQ(titled(second, Key::hostkey_changed_title), 1u);

  // Neither Enter nor the button answers until the box is ticked.
  const auto q = fx.question(win);
  ASSERT_EQ(q->title(), text(Key::hostkey_changed_title));
  q->enter();
  auto* update = in_card(win, "replace");
  ASSERT_TRUE(update);
  QTest::mouseClick(update, Qt::LeftButton);
  fx.settle();
  EXPECT_EQ(fx.question(win), q);
  EXPECT_EQ(read(known), recorded);

  auto* box = in_card(win, "confirm-extra-1");
  ASSERT_TRUE(box);
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(q->ticked());
  QTest::mouseClick(in_card(win, "replace"), Qt::LeftButton);
  fx.settle();
  EXPECT_EQ(titled(win, Key::hostkey_changed_title), 0u);

  auto* here = fx.win(win).workspaces[1].view.get();
  auto* there = fx.win(second).workspaces[1].view.get();
  auto* again = fx.win(second).workspaces[3].view.get();
  ASSERT_TRUE(until([&] { return connected(*here) && connected(*there) && connected(*again); }))
      << sshd.log();
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 2), 2u) << "web's second tab is pooled";
  EXPECT_EQ(blocked(web), 0u);
  EXPECT_EQ(blocked(same), 0u);
  // No second question about the key now on record; db's own is still there.
  EXPECT_EQ(titled(win, Key::hostkey_changed_title), 0u);
  EXPECT_EQ(titled(second, Key::hostkey_changed_title), 1u);
  // The other machine stays as it was: blocked, its record untouched, nothing logged in.
  EXPECT_EQ(blocked(db), 1u);
  EXPECT_EQ(count_of(other.log(), "Accepted publickey"), 0u);
  const auto now = read(known);
  EXPECT_NE(now.find(std::to_string(other.port())), std::string::npos);
  EXPECT_NE(now.find(sshd.known_hosts_line().substr(sshd.known_hosts_line().find(' '))),
            std::string::npos)
      << now;
}

// The changed-key question answered with the keyboard alone: Tab reaches the check box and the
// buttons, each ringed while it holds the focus; Space ticks the box and presses a button.
TEST_F(ConnectTrust, AChangedKeyIsAnsweredFromTheKeyboard) {
  t::Sshd sshd;
  const auto web = to_sshd(1, sshd, "web");
  save({web});
  const auto known = shell().data_dir() / "known_hosts";
  std::ofstream(known) << "[127.0.0.1]:" << sshd.port() << " " << stranger_key() << "\n";
  QWidget* window = fx.win(win).handle.data();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));

  shell().begin_connect(web, Dest{}, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::hostkey_changed_title) == 1; })) << sshd.log();
  fx.settle();
  const auto q = fx.question(win);
  auto* box = in_card(win, "confirm-extra-1");
  auto* cancel = in_card(win, "cancel");
  auto* replace = in_card(win, "replace");
  ASSERT_TRUE(box && cancel && replace);
  const QImage box_at_rest = box->grab().toImage();
  const QImage replace_at_rest = replace->grab().toImage();
  auto press = [](Qt::Key key) {
    QWidget* held = QApplication::focusWidget();
    ASSERT_TRUE(held) << "the keys go nowhere";
    QTest::keyClick(held, key);
  };

  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), box) << "Tab does not reach the check box";
  EXPECT_NE(box->grab().toImage(), box_at_rest) << "no focus ring on the check box";
  press(Qt::Key_Space);
  EXPECT_TRUE(q->ticked());
  // Enter is still no answer to this question, wherever the focus is.
  press(Qt::Key_Return);
  EXPECT_EQ(fx.question(win), q);

  // On to the buttons: the copy action, Cancel, then the replace button, which Space presses.
  for (int i = 0; i < 4 && QApplication::focusWidget() != replace; ++i) press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), replace) << "Tab does not reach the buttons";
  EXPECT_NE(replace->grab().toImage(), replace_at_rest) << "no focus ring on the button";
  press(Qt::Key_Space);
  fx.settle();
  EXPECT_EQ(titled(win, Key::hostkey_changed_title), 0u);
  EXPECT_NE(read(known).find(sshd.known_hosts_line().substr(sshd.known_hosts_line().find(' '))),
            std::string::npos);
  auto* ws = fx.win(win).workspaces.back().view.get();
  ASSERT_TRUE(until([&] { return connected(*ws); })) << sshd.log();
}

// A confirmation's Cancel reached with Tab is what Enter presses then, not the dialog's accept.
TEST_F(ConnectTrust, EnterPressesTheButtonTheFocusRingShows) {
  QWidget* window = fx.win(win).handle.data();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  config::Connection gone;
  gone.id = 9;
  gone.name = "old";
  gone.host = "127.0.0.1";
  save({gone});
  shell().ask_delete_connection(gone.id, gone.name, win, {});
  fx.settle();
  auto* cancel = in_card(win, "cancel");
  ASSERT_TRUE(cancel);
  for (int i = 0; i < 3 && QApplication::focusWidget() != cancel; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), cancel);
  QTest::keyClick(cancel, Qt::Key_Return);
  fx.settle();
  EXPECT_FALSE(fx.question(win)) << "Enter left the question open";
  EXPECT_NE(shell().store().get(gone.id), nullptr) << "Enter on Cancel deleted the connection";
}

TEST_F(ConnectTrust, TheConnectsThatMeetAnOpenQuestionFollowItsAnswer) {
  t::Sshd sshd;
  const auto web = to_sshd(1, sshd, "web");
  const auto same = to_sshd(2, sshd, "web again");
  const auto third = to_sshd(3, sshd, "web the third");
  const auto fourth = to_sshd(4, sshd, "web the fourth");
  save({web, same, third, fourth});
  const auto second = fx.open(fx.workspace({live_terminal()}));
  const auto known = shell().data_dir() / "known_hosts";
  const auto port = "[127.0.0.1]:" + std::to_string(sshd.port());

  // A key seen for the first time, by two connects in two windows: one question, one record.
  shell().begin_connect(web, Dest{}, win);
  shell().begin_connect(same, Dest{}, second);
  auto first_questions = [&] {
    return titled(win, Key::hostkey_first_title) + titled(second, Key::hostkey_first_title);
  };
  auto following = [&] {
    auto& open = shell().connect_tables().host_questions;
    auto it = open.find("127.0.0.1:" + std::to_string(sshd.port()));
    return it == open.end() ? 0u : it->second.trusting.size() + it->second.stopped.size();
  };
  ASSERT_TRUE(until([&] { return first_questions() == 2 || following() == 1; })) << sshd.log();
  EXPECT_EQ(titled(win, Key::hostkey_first_title) + titled(second, Key::hostkey_first_title), 1u);
  fx.answer(titled(win, Key::hostkey_first_title) ? win : second, dialogs::confirm::Accept{});
  ASSERT_TRUE(until([&] { return live(web) && live(same); })) << sshd.log();
  EXPECT_EQ(count_of(read(known), port), 1u) << read(known);

  // Changed afterwards, and declined: the tab that waited on the question stays stopped too.
  std::ofstream(known, std::ios::trunc) << port << " " << stranger_key() << "\n";
  auto blocked = [&] {
    std::size_t n = 0;
    for (const auto w : {win, second})
      for (const auto& open : fx.win(w).workspaces) {
        n += open.view->tabs_blocked_by_host_key(shell().machine_for(third)).size();
        n += open.view->tabs_blocked_by_host_key(shell().machine_for(fourth)).size();
      }
    return n;
  };
  const auto before = read(known);
  shell().begin_connect(third, Dest{}, win);
  shell().begin_connect(fourth, Dest{}, second);
  ASSERT_TRUE(until([&] { return blocked() == 2; })) << sshd.log();
  fx.settle();
  const auto asked_in = titled(win, Key::hostkey_changed_title) ? win : second;
  EXPECT_EQ(titled(win, Key::hostkey_changed_title) + titled(second, Key::hostkey_changed_title),
            1u);
  fx.answer(asked_in, dialogs::confirm::Decline{});
  fx.settle();
  EXPECT_EQ(titled(win, Key::hostkey_changed_title) + titled(second, Key::hostkey_changed_title),
            0u);
  EXPECT_EQ(blocked(), 2u);
  EXPECT_EQ(read(known), before);
}

// The window showing a new host key's question closes unanswered while a connect in another
// window follows it: the question comes up there, and trusted there, that connect goes on.
// Asked at once, or after waiting behind another dialog of that window.
TEST_F(ConnectTrust, AQuestionWhoseWindowClosedUnansweredPassesToTheConnectFollowingIt) {
  for (const bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "asked after waiting" : "asked at once");
    t::Sshd sshd;
    const auto web = to_sshd(1, sshd, "web");
    const auto same = to_sshd(2, sshd, "web again");
    save({web, same});
    const auto here = fx.open(fx.workspace({live_terminal()}));
    const auto there = fx.open(fx.workspace({live_terminal()}));
    if (waited) shell().ask_delete_connection(web.id, web.name, here, {});
    shell().begin_connect(web, Dest{}, here);
    const auto at = "127.0.0.1:" + std::to_string(sshd.port());
    auto question = [&]() -> const connect::HostQuestion* {
      const auto& open = shell().connect_tables().host_questions;
      const auto it = open.find(at);
      return it == open.end() ? nullptr : &it->second;
    };
    if (waited) {
      ASSERT_TRUE(until([&] { return question() && question()->waiting; })) << sshd.log();
      fx.answer(here, dialogs::confirm::Decline{});
    }
    ASSERT_TRUE(until([&] { return titled(here, Key::hostkey_first_title) == 1; })) << sshd.log();
    shell().begin_connect(same, Dest{}, there);
    ASSERT_TRUE(until([&] { return question()->trusting.size() == 1; })) << sshd.log();

    shell().remove_window(here);
    fx.settle();
    ASSERT_TRUE(until([&] { return titled(there, Key::hostkey_first_title) == 1; }))
        << "the connect in the other window waits for a question nobody sees";
    fx.answer(there, dialogs::confirm::Accept{});
    EXPECT_TRUE(until([&] { return live(same); })) << sshd.log();
    shell().remove_window(there);
    fx.settle();
  }
}

// A man in the middle shows one new host and port a different key at each of two connects:
// each connect is asked about the key it met, and an answer saves only the key its question
// showed. Once one key is saved, trusting the other stops its tab on a changed key, with the
// record untouched.
TEST_F(ConnectTrust, EachKeyMetIsAskedAboutAndOnlyTheOneAnsweredIsSaved) {
  t::Sshd one, two;
  t::write_file(two.authorized_keys(), t::read_file(one.client_key().string() + ".pub"));
  t::AlternatingRelay mitm({one.port(), two.port()});
  auto web = to_sshd(1, one, "web");
  web.port = static_cast<std::uint16_t>(mitm.port());
  auto same = web;
  same.id = 2;
  same.name = "web again";
  save({web, same});
  const auto second = fx.open(fx.workspace({live_terminal()}));
  const auto known = shell().data_dir() / "known_hosts";
  shell().begin_connect(web, Dest{}, win);
  shell().begin_connect(same, Dest{}, second);
  ASSERT_TRUE(until([&] {
    return titled(win, Key::hostkey_first_title) == 1 &&
           titled(second, Key::hostkey_first_title) == 1;
  })) << "one question for each key";
  // Each window asks about the key its own connect met.
  const auto asked_here = shown_key(win);
  const auto asked_there = shown_key(second);
  EXPECT_NE(asked_here, asked_there);
  for (const auto& k : {asked_here, asked_there})
    EXPECT_TRUE(k == fingerprint_of(one) || k == fingerprint_of(two)) << k;
  fx.answer(win, dialogs::confirm::Accept{});
  ASSERT_TRUE(until([&] { return live(web); })) << one.log() << two.log();
  // The key saved is the one the answered question showed, that of the server web logged in to.
  ASSERT_TRUE(until([&] {
    return t::occurrences(one.log() + two.log(), "Accepted publickey") > 0;
  })) << "the login is written";
  const bool by_one = count_of(one.log(), "Accepted publickey") == 1;
  EXPECT_EQ(count_of((by_one ? two : one).log(), "Accepted publickey"), 0u);
  EXPECT_EQ(asked_here, fingerprint_of(by_one ? one : two));
  const auto record =
      "[127.0.0.1]:" + std::to_string(mitm.port()) + " " + key_of(by_one ? one : two) + "\n";
  EXPECT_EQ(read(known), record);

  // The other question's key is another's now: trusting it stops the tab on a changed key.
  fx.answer(second, dialogs::confirm::Accept{});
  auto blocked = [&] {
    std::size_t n = 0;
    for (const auto& open : fx.win(second).workspaces)
      n += open.view->tabs_blocked_by_host_key(shell().machine_for(same)).size();
    return n;
  };
  ASSERT_TRUE(until([&] { return blocked() == 1; }));
  EXPECT_FALSE(live(same));
  EXPECT_EQ(read(known), record);
  ASSERT_TRUE(until([&] {
    return t::occurrences(one.log() + two.log(), "Accepted publickey") > 0;
  })) << "the login is written";
  EXPECT_EQ(count_of(one.log(), "Accepted publickey") + count_of(two.log(), "Accepted publickey"),
            1u);
}

// The question about the other key still waits for its tab when the first key is saved: its
// login is told "no", never "yes" for a key nobody was shown, and, finding the first key on
// record, stops its tab on a changed key; the tab asks about it as one once shown.
TEST_F(ConnectTrust, AWaitingQuestionAboutAnotherKeyBecomesAChangedKeyOnceOneIsSaved) {
  t::Sshd one, two;
  t::write_file(two.authorized_keys(), t::read_file(one.client_key().string() + ".pub"));
  t::AlternatingRelay mitm({one.port(), two.port()});
  auto web = to_sshd(1, one, "web");
  web.port = static_cast<std::uint16_t>(mitm.port());
  auto same = web;
  same.id = 2;
  same.name = "web again";
  save({web, same});
  const auto known = shell().data_dir() / "known_hosts";
  const auto second = fx.open(fx.workspace({live_terminal()}));

  auto& logged = t::kept_log();
  logged.keep_from(log::Level::Info);
  logged.clear();
  // same's tab is in a workspace not shown: its question waits there.
  shell().begin_connect(same, Dest{}, second);
  shell().begin_connect(web, Dest{}, second);
  const auto both_asked = [&] {
    return logged.with(log::Level::Info, "asking the user").size() == 2;
  };
  ASSERT_TRUE(until([&] { return titled(second, Key::hostkey_first_title) == 1 && both_asked(); }));
  fx.settle();
  const auto asked = shown_key(second);
  fx.answer(second, dialogs::confirm::Accept{});
  ASSERT_TRUE(until([&] { return live(web); })) << one.log() << two.log();
  const auto record = read(known);
  EXPECT_EQ(count_of(record, "\n"), 1u) << record;

  auto blocked = [&] {
    std::size_t n = 0;
    for (const auto& open : fx.win(second).workspaces)
      n += open.view->tabs_blocked_by_host_key(shell().machine_for(same)).size();
    return n;
  };
  ASSERT_TRUE(until([&] { return blocked() == 1; }));
  EXPECT_EQ(titled(second, Key::hostkey_first_title), 0u);
  EXPECT_EQ(record, "[127.0.0.1]:" + std::to_string(mitm.port()) + " " +
                        key_of(asked == fingerprint_of(one) ? one : two) + "\n")
      << "the key the question showed";
  // The login of the key nobody was shown heard "no", and nothing was saved for it.
  EXPECT_EQ(logged.with(log::Level::Warn, "host key not trusted;").size(), 1u);
  EXPECT_EQ(logged.with(log::Level::Info, "host key trusted and saved").size(), 1u);
  fx.flows->activate_workspace(shell(), second, 1);
  ASSERT_TRUE(until([&] { return titled(second, Key::hostkey_changed_title) == 1; }));
  EXPECT_FALSE(live(same));
  EXPECT_EQ(read(known), record);
}

TEST_F(ConnectTrust, AJumpHostsNewKeyBringsBackTheTabsThroughItInEveryWindow) {
  t::Sshd bastion, inner;
  const auto jump = to_sshd(1, bastion, "bastion");
  auto behind = to_sshd(2, inner, "behind");
  behind.jump = config::Jump::saved(1);
  save({jump, behind});
  const auto known = shell().data_dir() / "known_hosts";
  std::ofstream(known) << "[127.0.0.1]:" << bastion.port() << " " << stranger_key() << "\n"
                       << inner.known_hosts_line() << "\n";
  const auto second = fx.open(fx.workspace({live_terminal()}));

  shell().begin_connect(jump, Dest{}, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::hostkey_changed_title) == 1; })) << bastion.log();
  shell().begin_connect(behind, Dest{}, win);
  shell().begin_connect(behind, Dest{}, second);
  auto at_hop = [&] {
    std::size_t n = 0;
    for (const auto w : {win, second})
      for (const auto& open : fx.win(w).workspaces)
        for (const auto& [tab, _] : open.view->model().tabs) {
          const auto* c = open.view->content(tab);
          const auto state = c ? c->session_state() : std::nullopt;
          const auto* why = state ? content::ended(*state) : nullptr;
          const auto* hop = why ? why->get<ssh::close::Hop>() : nullptr;
          n += hop && hop->reason->is<ssh::close::HostKeyChanged>();
        }
    return n;
  };
  ASSERT_TRUE(until([&] { return at_hop() == 2; })) << bastion.log();
  fx.settle();
  EXPECT_EQ(titled(win, Key::hostkey_changed_title) + titled(second, Key::hostkey_changed_title),
            1u);

  QTest::mouseClick(in_card(win, "confirm-extra-1"), Qt::LeftButton);
  QTest::mouseClick(in_card(win, "replace"), Qt::LeftButton);
  auto* own = fx.win(win).workspaces[1].view.get();
  auto* here = fx.win(win).workspaces[2].view.get();
  auto* there = fx.win(second).workspaces[1].view.get();
  ASSERT_TRUE(until([&] { return connected(*own) && connected(*here) && connected(*there); }))
      << bastion.log() << inner.log();
  EXPECT_EQ(at_hop(), 0u);
  EXPECT_EQ(titled(win, Key::hostkey_changed_title) + titled(second, Key::hostkey_changed_title),
            0u);
}

TEST_F(ConnectTrust, AProxyCertificateTrustedOnceIsKeptWithTheProxy) {
  t::Sshd sshd;
  t::Tinyproxy http;
  t::Stunnel tls({.target_port = http.port()});
  config::network::Proxy p{.id = 5,
                           .name = "tls",
                           .kind = config::network::ProxyKind::Https,
                           .host = "127.0.0.1",
                           .port = static_cast<std::uint16_t>(tls.port())};
  auto first = to_sshd(1, sshd, "behind");
  auto again = to_sshd(2, sshd, "behind too");
  first.proxy = again.proxy = 5;
  save({first, again}, {p});

  shell().begin_connect(first, Dest{}, win);
  ASSERT_TRUE(until([&] { return titled(win, Key::proxycert_title) == 1; }))
      << tls.log() << http.log();
  fx.answer(win, dialogs::confirm::Accept{});
  ASSERT_TRUE(trusting_until([&] { return live(first); })) << tls.log() << sshd.log();
  const auto* kept = shell().store().connections().proxy(5);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->trusted_cert, tls.certificate_sha256());
  const auto file = read(shell().data_dir() / "connections.toml");
  EXPECT_NE(file.find(tls.certificate_sha256()), std::string::npos) << file;

  // Known now: the next connection through the proxy asks nothing about it.
  shell().begin_connect(again, Dest{}, win);
  ASSERT_TRUE(until([&] { return live(again) || fx.question(win) != nullptr; }));
  EXPECT_EQ(fx.question(win), nullptr);
  EXPECT_TRUE(live(again));
}

}  // namespace
}  // namespace tarnwick::app::testing
