// The questions a connection asks for a tab (a second factor, a host key met for the first time
// or changed, a proxy's certificate) come up only while that tab is shown, one at a time, and
// then hold the keys: Esc answers them, and the keys go back to the tab.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <functional>

#include "base/oneshot.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/tests/typed_terminal.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::app::testing {
namespace {

using content::ContentEvent;

// A question of one kind, fired by a tab; `answered` tells once the login got its answer.
struct Asked {
  std::function<bool()> answered;
};

Asked ask_second_factor(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<std::vector<base::SecretBytes>>();
  ssh::kbd::Questions q;
  q.name = "second factor";
  q.questions = {{"Verification code: ", false}};
  q.reply = std::move(reply);
  tab.fire(content::need_answers(std::move(q), std::nullopt));
  auto held = std::make_shared<base::Answer<std::vector<base::SecretBytes>>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked ask_first_key(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<bool>();
  tab.fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                     std::move(reply), std::nullopt, 2222));
  auto held = std::make_shared<base::Answer<bool>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked ask_proxy_cert(TypedTerminal& tab) {
  auto [reply, answer] = base::oneshot<bool>();
  tab.fire(content::confirm_proxy_cert(5, "office", {"ab12", "CN=proxy", "CN=proxy", "", ""},
                                       std::move(reply)));
  auto held = std::make_shared<base::Answer<bool>>(std::move(answer));
  return {[held] { return held->ready(); }};
}

Asked copy_to_clipboard(TypedTerminal& tab) {
  tab.fire(ContentEvent::ClipboardWrite{"secret", false});
  return {[] { return true; }};
}

Asked report_changed_key(TypedTerminal& tab) {
  tab.fire(ContentEvent::HostKeyChanged{
      "127.0.0.1", 2222, {"ssh-ed25519", "SHA256:new", ""}, "/nonexistent/known_hosts", 1});
  return {[] { return true; }};
}

// The local shell in front with the keys; the asking tab in a second workspace behind it.
struct Scene {
  FlowsShell f;
  std::shared_ptr<TypedTerminal> local = std::make_shared<TypedTerminal>();
  std::shared_ptr<TypedTerminal> asker = std::make_shared<TypedTerminal>();
  WindowId win = 0;
  QWidget* window = nullptr;

  Scene() {
    // A program's copy to the clipboard is asked about.
    f.flows->update_setting(*f.shell, [](config::Settings& st) {
      st.terminal.remote_copy = config::settings::RemoteCopy::Ask;
    });
    win = f.open(f.workspace({local}, "local"));
    f.flows->add_workspace(*f.shell, win, f.workspace({asker}, "remote"));
    window = f.win(win).handle.data();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    show(0);
    EXPECT_TRUE(local->has_focus());
  }
  void show(std::size_t workspace) {
    f.flows->activate_workspace(*f.shell, win, workspace);
    f.settle();
  }
  modals::Stack* stack() { return f.shell->find_stack(win); }
  std::size_t open() { return stack() ? stack()->size() : 0; }
  // Lets the shell look at its waiting questions a few times.
  static void wait_a_while() { QTest::qWait(700); }
  std::vector<std::string> card_texts() {
    std::vector<std::string> out;
    QWidget* card = stack() ? stack()->card_box() : nullptr;
    if (!card) return out;
    for (auto* w : card->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<ui::controls::Text*>(w)) out.push_back(t->text());
    return out;
  }
  bool card_says(const std::string& part) {
    for (const auto& line : card_texts())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  bool focus_in_question() {
    QWidget* held = QApplication::focusWidget();
    QWidget* layer = stack() ? stack()->layer() : nullptr;
    return held && layer && (held == layer || layer->isAncestorOf(held));
  }
};

TEST(TabQuestions, EachWaitsForItsTabThenTakesTheKeysAndEscAnswersIt) {
  struct Case {
    const char* name;
    std::function<Asked(TypedTerminal&)> ask;
    const char* names;  // what the question must say to tell the server apart
  };
  const Case cases[] = {
      {"a second factor", ask_second_factor, nullptr},
      {"a host key met for the first time", ask_first_key, "127.0.0.1:2222"},
      {"a changed host key", report_changed_key, "127.0.0.1:2222"},
      {"a proxy's certificate", ask_proxy_cert, "office"},
      {"a program's copy to the clipboard", copy_to_clipboard, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    const Asked asked = c.ask(*s.asker);
    Scene::wait_a_while();
    EXPECT_EQ(s.open(), 0u) << "asked over the shown workspace";
    EXPECT_TRUE(s.local->has_focus());

    s.show(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
    s.f.settle();
    EXPECT_TRUE(s.focus_in_question());
    if (c.names) EXPECT_TRUE(s.card_says(c.names));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    s.f.settle();
    EXPECT_EQ(s.open(), 0u) << "Esc left the question open";
    EXPECT_TRUE(asked.answered());
    QWidget* held = QApplication::focusWidget();
    ASSERT_TRUE(held);
    QTest::keyClicks(held, "ls");
    EXPECT_EQ(s.asker->typed(), "ls");
  }
}

TEST(TabQuestions, ASecondQuestionWaitsUntilTheFirstIsAnswered) {
  Scene s;
  // Both tabs are shown side by side: only one question is open at a time.
  s.show(1);
  auto beside = std::make_shared<TypedTerminal>();
  auto* view = s.f.win(s.win).active_view();
  ASSERT_FALSE(view->add_tab(model::Machine::this_computer(), model::TabKind::Terminal, beside,
                             workspace::Place::right_column()));
  s.f.settle();
  const Asked first = ask_second_factor(*s.asker);
  s.f.settle();
  ASSERT_EQ(s.open(), 1u);
  const Asked second = ask_first_key(*beside);
  Scene::wait_a_while();
  EXPECT_EQ(s.open(), 1u) << "a question stacked on another";

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  s.f.settle();
  EXPECT_TRUE(first.answered());
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
  EXPECT_TRUE(s.card_says("127.0.0.1:2222"));
  EXPECT_FALSE(second.answered());
}

// Two logins meet the same new key: one in the hidden tab, one in the shown one. The question
// comes up where the second is shown, and its answer serves both.
TEST(TabQuestions, AQuestionWaitingForAHiddenTabComesUpInAShownTabThatWaitsForItToo) {
  Scene s;
  auto [hidden_reply, hidden_answer] = base::oneshot<bool>();
  s.asker->fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                          std::move(hidden_reply), std::nullopt, 2222));
  Scene::wait_a_while();
  ASSERT_EQ(s.open(), 0u);
  auto [shown_reply, shown_answer] = base::oneshot<bool>();
  s.local->fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                          std::move(shown_reply), std::nullopt, 2222));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
  EXPECT_TRUE(s.focus_in_question());
  EXPECT_EQ(s.f.win(s.win).active, 0u) << "the shown workspace stays in front";
  auto question = dialogs::as<dialogs::Confirm>(*s.stack()->top());
  ASSERT_TRUE(question);
  question->events().send(dialogs::confirm::Accept{});
  s.f.settle();
  EXPECT_EQ(s.open(), 0u);
  ASSERT_TRUE(shown_answer.ready());
  ASSERT_TRUE(hidden_answer.ready());
  EXPECT_EQ(shown_answer.wait(), std::optional<bool>(true));
  EXPECT_EQ(hidden_answer.wait(), std::optional<bool>(true));
}

// Logins that read the record just before another login's answer was written meet the key as
// new: they go on once it is on record, whether it got there before they asked or while their
// question waited for its hidden tab, and nobody is asked about a key already trusted.
TEST(TabQuestions, LoginsThatMeetAKeyTrustedMeanwhileGoOnUnasked) {
  constexpr const char* kKey =
      "AAAAC3NzaC1lZDI1NTE5AAAAIMK8WzdNTwTitzjcdHwZ7TW60JpA3EYlisxmFMPwZhcK";
  const auto key = ssh::parse_public_key("ssh-ed25519", kKey);
  ASSERT_TRUE(key);
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "recorded before they ask" : "recorded while they wait");
    Scene s;
    auto other = std::make_shared<TypedTerminal>();
    s.f.flows->add_workspace(*s.f.shell, s.win, s.f.workspace({other}, "other"));
    s.show(0);
    auto record = [&] {
      std::ofstream(s.f.shell->data_dir() / "known_hosts", std::ios::app)
          << "[127.0.0.1]:2222 ssh-ed25519 " << kKey << "\n";
    };
    if (before) record();
    auto [first_reply, first] = base::oneshot<bool>();
    auto [second_reply, second] = base::oneshot<bool>();
    s.asker->fire(
        content::confirm_host_key("127.0.0.1", *key, std::move(first_reply), std::nullopt, 2222));
    other->fire(
        content::confirm_host_key("127.0.0.1", *key, std::move(second_reply), std::nullopt, 2222));
    s.f.settle();
    if (!before) {
      Scene::wait_a_while();
      ASSERT_FALSE(first.ready());
      ASSERT_FALSE(second.ready());
      record();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.ready() && second.ready(); }, 5000));
    EXPECT_EQ(first.wait(), std::optional<bool>(true));
    EXPECT_EQ(second.wait(), std::optional<bool>(true));
    for (const auto& open : s.f.win(s.win).workspaces) EXPECT_FALSE(open.view->any_waits());
    EXPECT_TRUE(s.f.shell->connect_tables().host_questions.empty());
    s.show(1);
    Scene::wait_a_while();
    EXPECT_EQ(s.open(), 0u) << "asked about a key already trusted";
  }
}

// A dialog of a tab, as a transfer's conflict or a file changed on the server raises it: the
// tab closes it once answered, as the content tabs do.
struct TabDialog {
  std::shared_ptr<dialogs::Confirm> confirm = [] {
    auto c = std::make_shared<dialogs::Confirm>("Replace a.txt?");
    c->accept("replace", "Replace", ui::Btn::Primary);
    return c;
  }();
  std::shared_ptr<dialogs::ModalView> view = dialogs::modal(confirm);
  std::vector<std::string> answers;
  content::Subscription sub;

  explicit TabDialog(TypedTerminal& tab) {
    sub = confirm->events().subscribe([this, &tab](const dialogs::ConfirmEvent& e) {
      answers.push_back(std::holds_alternative<dialogs::confirm::Accept>(e) ? "accept" : "other");
      tab.fire(ContentEvent::CloseModal{view->entity_id()});
    });
    tab.fire(ContentEvent::ShowModal{view});
  }
};

// What a reconnect asks before it can log in: the password of its proxy, the vault's unlock.
void ask_office_password(Shell& shell, connect::Pending p, WindowId win) {
  config::network::Proxy proxy;
  proxy.id = 3;
  proxy.name = "office";
  proxy.host = "127.0.0.1";
  proxy.port = 3128;
  proxy.user = "ann";
  shell.ask_proxy_password(std::move(p), proxy, win);
}
void ask_unlock(Shell& shell, connect::Pending p, WindowId win) {
  shell.unlock_for_connect(
      std::move(p),
      [](connect::Pending q) { return vaults::Then{vaults::then::ConnectSaved{std::move(q)}}; },
      win);
}

workspace::WorkspaceView& view_of(Scene& s, std::size_t i) {
  return *s.f.win(s.win).workspaces.at(i).view;
}
layout::TabId tab_of(workspace::WorkspaceView& view) { return view.active_tab()->first; }
// The title bar is rebuilt at a later turn of the loop: whether it comes to show the mark.
bool title_bar_marks(Scene& s, bool marked) {
  return QTest::qWaitFor(
      [&] { return (s.window->findChild<QWidget*>("ws-waits") != nullptr) == marked; }, 3000);
}

TEST(TabQuestions, ATabsDialogRaisedOutOfSightWaitsAndTheKeysStayInFront) {
  Scene s;
  auto& remote = view_of(s, 1);
  const auto asker = tab_of(remote);
  TabDialog dialog(*s.asker);
  Scene::wait_a_while();
  EXPECT_EQ(s.open(), 0u) << "the dialog came up over the shown shell";
  EXPECT_TRUE(remote.waits(asker));
  EXPECT_TRUE(title_bar_marks(s, true)) << "nothing tells which workspace waits";

  QTest::keyClicks(QApplication::focusWidget(), "echo MARK");
  EXPECT_EQ(s.local->typed(), "echo MARK");
  EXPECT_EQ(s.asker->typed(), "");

  s.show(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
  s.f.settle();
  EXPECT_EQ(s.stack()->top(), dialog.view);
  EXPECT_TRUE(s.focus_in_question());
  EXPECT_FALSE(remote.waits(asker)) << "the mark stayed once it was asked";
  EXPECT_TRUE(title_bar_marks(s, false)) << "the mark stayed";

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  s.f.settle();
  EXPECT_EQ(dialog.answers, std::vector<std::string>{"accept"});
  EXPECT_EQ(s.open(), 0u);
}

// Taken back by its tab, or left behind by a tab that closed, it never comes up later.
TEST(TabQuestions, ATabsWaitingDialogTakenBackOrOrphanedNeverComesUp) {
  struct Case {
    const char* name;
    std::function<void(Scene&, TabDialog&, workspace::WorkspaceView&, layout::TabId)> end;
  };
  const Case cases[] = {
      {"closed by its tab",
       [](Scene& s, TabDialog& d, workspace::WorkspaceView&, layout::TabId) {
         s.asker->fire(ContentEvent::CloseModal{d.view->entity_id()});
       }},
      {"its tab closed", [](Scene&, TabDialog&, workspace::WorkspaceView& remote,
                            layout::TabId asker) { remote.close_tab(asker); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    auto& remote = view_of(s, 1);
    const auto asker = tab_of(remote);
    // A second tab beside it keeps the workspace open when the asking one closes.
    ASSERT_FALSE(remote.add_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                                std::make_shared<TypedTerminal>(),
                                workspace::Place::right_column()));
    s.f.settle();
    TabDialog dialog(*s.asker);
    Scene::wait_a_while();
    ASSERT_TRUE(remote.waits(asker));
    c.end(s, dialog, remote, asker);
    Scene::wait_a_while();
    EXPECT_FALSE(remote.waits(asker));
    EXPECT_TRUE(title_bar_marks(s, false)) << "the mark stayed";
    s.show(1);
    Scene::wait_a_while();
    EXPECT_EQ(s.open(), 0u) << "a question nobody waits for came up";
  }
}

// The mark on a tab behind another one in the shown workspace: drawn on its tab in the strip,
// gone once the tab is chosen and its question is up.
TEST(TabQuestions, ATabWhoseQuestionWaitsIsMarkedInItsStripUntilAsked) {
  FlowsShell f;
  auto local = std::make_shared<TypedTerminal>();
  auto asker = std::make_shared<TypedTerminal>();
  auto front = std::make_shared<TypedTerminal>();
  const auto win = f.open(f.workspace({asker, front}, "remote"));
  f.win(win).handle->show();
  f.settle();
  auto& view = *f.win(win).active_view();
  const auto pane = *view.model().focus;
  const auto tab = view.model().visible().pane(pane)->tabs.front();
  ASSERT_EQ(view.active_tab()->first, view.model().visible().pane(pane)->tabs.back());
  workspace::widgets::TabStrip* strip = nullptr;
  for (auto* w : f.win(win).handle->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<workspace::widgets::TabStrip*>(w); t && t->pane() == pane) strip = t;
  ASSERT_TRUE(strip);
  const QColor accent = workspace::widgets::qcolor(workspace::widgets::ACCENT);
  auto accent_pixels = [&] {
    f.settle();
    const QImage shot = strip->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += QColor(shot.pixel(x, y)) == accent;
    return n;
  };
  const int before = accent_pixels();

  TabDialog dialog(*asker);
  Scene::wait_a_while();
  EXPECT_FALSE(f.shell->has_modal(win));
  EXPECT_TRUE(view.waits(tab));
  EXPECT_TRUE(QTest::qWaitFor([&] { return accent_pixels() > before + 10; }, 3000))
      << "no mark on the waiting tab";

  view.select_tab(pane, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.shell->has_modal(win); }, 5000));
  EXPECT_FALSE(view.waits(tab));
  EXPECT_TRUE(QTest::qWaitFor([&] { return accent_pixels() == before; }, 3000))
      << "the mark stayed once it was asked";
}

// The same mark on the page bar, for a tab on a page out of sight: the way to it from the
// workspace's mark in the title bar goes on there.
TEST(TabQuestions, APageHoldingATabWhoseQuestionWaitsIsMarkedUntilShown) {
  FlowsShell f;
  auto asker = std::make_shared<TypedTerminal>();
  const auto win = f.open(f.workspace({asker}, "remote"));
  f.win(win).handle->show();
  auto& view = *f.win(win).active_view();
  ASSERT_FALSE(view.add_tab(model::Machine::this_computer(), model::TabKind::Terminal,
                            std::make_shared<TypedTerminal>(), workspace::Place::new_page()));
  f.settle();
  ASSERT_EQ(view.model().active, 1u);
  workspace::widgets::PageBar* bar = nullptr;
  for (auto* w : f.win(win).handle->findChildren<QWidget*>())
    if (auto* b = dynamic_cast<workspace::widgets::PageBar*>(w)) bar = b;
  ASSERT_TRUE(bar);
  const QColor accent = workspace::widgets::qcolor(workspace::widgets::ACCENT);
  // Accent pixels over the first page's button.
  auto marked = [&] {
    f.settle();
    const QImage shot = bar->grab().toImage();
    const QRect first = bar->pages().front().button.toAlignedRect() & shot.rect();
    int n = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
      for (int x = first.left(); x <= first.right(); ++x) n += QColor(shot.pixel(x, y)) == accent;
    return n > 10;
  };
  ASSERT_FALSE(marked());

  TabDialog dialog(*asker);
  Scene::wait_a_while();
  EXPECT_FALSE(f.shell->has_modal(win));
  EXPECT_TRUE(QTest::qWaitFor(marked, 3000)) << "no mark on the page of the waiting tab";

  view.switch_page(0);
  EXPECT_TRUE(f.shell->has_modal(win)) << "the question did not come up with its page";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !marked(); }, 3000))
      << "the mark stayed once it was asked";
}

// What a reconnect behind the shown shell needs before it can log in (the password of its
// proxy, the vault's unlock for its saved secret), and why it cannot.
TEST(TabQuestions, AReconnectsProxyPasswordAndUnlockWaitForItsTab) {
  struct Case {
    const char* name;
    std::function<void(Shell&, connect::Pending, WindowId)> ask;
    std::function<bool(dialogs::ModalView&)> is;
  };
  const Case cases[] = {
      {"the proxy's password", ask_office_password,
       [](dialogs::ModalView& v) { return dialogs::as<dialogs::SecretPrompt>(v) != nullptr; }},
      {"the vault's unlock", ask_unlock,
       [](dialogs::ModalView& v) {
         return dialogs::as<dialogs::vaults::MasterPrompt>(v) != nullptr;
       }},
      {"the error of a route that cannot be made",
       [](Shell& shell, connect::Pending p, WindowId win) {
         config::Connection c = p.connection;
         c.host = "127.0.0.1";
         c.proxy = 99;  // no such proxy
         ASSERT_TRUE(shell.store().change([&](config::Connections& cat) { cat.upsert(c); }));
         shell.begin_connect(c, std::move(p.dest), win);
       },
       [](dialogs::ModalView& v) { return dialogs::as<dialogs::SecretPrompt>(v) == nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    auto& remote = view_of(s, 1);
    connect::Pending pending;
    pending.connection.id = 7;
    pending.connection.name = "web";
    pending.dest.v = connect::Dest::Reconnect{remote.id(), tab_of(remote)};
    c.ask(*s.f.shell, std::move(pending), s.win);
    Scene::wait_a_while();
    EXPECT_EQ(s.open(), 0u) << "asked over the shown shell";
    EXPECT_TRUE(s.local->has_focus());
    EXPECT_TRUE(remote.waits(tab_of(remote)));

    s.show(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
    s.f.settle();
    EXPECT_TRUE(c.is(*s.stack()->top()));
    EXPECT_TRUE(s.focus_in_question());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    s.f.settle();
    EXPECT_EQ(s.open(), 0u);
  }
}

// A login's question waits for a hidden tab; the user moves the tab elsewhere (it gets a new
// workspace and id there). Shown at its new home, the tab takes its question, marked meanwhile,
// and the answer still reaches the login.
TEST(TabQuestions, AQuestionFollowsItsTabMovedToAnotherWorkspaceOrWindow) {
  using workspace::WorkspaceEvent;
  struct Case {
    const char* name;
    // Moves the asking tab out of its workspace; the window where it is to be shown after.
    std::function<WindowId(Scene&, workspace::WorkspaceView&, layout::TabId)> move;
  };
  const Case cases[] = {
      {"dragged into another workspace of its window",
       [](Scene& s, workspace::WorkspaceView& from, layout::TabId tab) {
         s.f.flows->add_workspace(*s.f.shell, s.win,
                                  s.f.workspace({std::make_shared<TypedTerminal>()}, "third"));
         s.show(0);
         auto& to = view_of(s, 2);
         EXPECT_TRUE(
             workspace::WorkspaceView::move_tab(from, tab, to, workspace::Place::new_page()));
         s.f.settle();
         Scene::wait_a_while();
         EXPECT_EQ(s.open(), 0u) << "asked before its new workspace was shown";
         EXPECT_TRUE(to.any_waits()) << "the waiting mark stayed behind";
         const auto& open = s.f.win(s.win).workspaces;
         for (std::size_t i = 0; i < open.size(); ++i)
           if (open[i].view.get() == &to) s.show(i);
         EXPECT_EQ(s.f.win(s.win).active_view(), &to);
         return s.win;
       }},
      {"moved to another window",
       [](Scene& s, workspace::WorkspaceView& from, layout::TabId tab) {
         const auto other = s.f.open(s.f.workspace({std::make_shared<TypedTerminal>()}, "b"));
         s.f.win(other).handle->show();
         s.f.flows->on_workspace_event(*s.f.shell, from, WorkspaceEvent::MoveToWindow{other, tab},
                                       s.win);
         return other;
       }},
      {"moved into a new window of its own",
       [](Scene& s, workspace::WorkspaceView& from, layout::TabId tab) {
         s.f.flows->on_workspace_event(*s.f.shell, from,
                                       WorkspaceEvent::MoveToNewWindow{tab, std::nullopt}, s.win);
         s.f.settle();
         return s.f.shell->windows().back().id;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    auto [reply, answer] = base::oneshot<bool>();
    s.asker->fire(content::confirm_host_key("127.0.0.1", {"ssh-ed25519", "SHA256:abc", ""},
                                            std::move(reply), std::nullopt, 2222));
    Scene::wait_a_while();
    ASSERT_EQ(s.open(), 0u);
    auto& from = view_of(s, 1);
    const WindowId at = c.move(s, from, tab_of(from));
    s.f.settle();

    QWidget* window = s.f.win(at).handle.data();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto stack = [&] { return s.f.shell->find_stack(at); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack() && stack()->size() == 1; }, 5000))
        << "the question never came up in the moved tab";
    s.f.settle();
    QWidget* held = QApplication::focusWidget();
    ASSERT_TRUE(held);
    EXPECT_TRUE(held == stack()->layer() || stack()->layer()->isAncestorOf(held));
    EXPECT_FALSE(s.f.win(at).active_view()->any_waits());
    auto question = dialogs::as<dialogs::Confirm>(*stack()->top());
    ASSERT_TRUE(question);
    question->events().send(dialogs::confirm::Accept{});
    s.f.settle();
    ASSERT_TRUE(answer.ready());
    EXPECT_EQ(answer.wait(), std::optional<bool>(true));
  }
}

// A reconnect behind the shown shell waits with its proxy password or vault unlock; its tab
// is moved meanwhile. Given up at the new home, the reconnect tells the tab there it failed,
// rather than leaving it reconnecting for good.
TEST(TabQuestions, AReconnectWaitingWithItsQuestionFollowsItsMovedTab) {
  struct Case {
    const char* name;
    std::function<void(Shell&, connect::Pending, WindowId)> ask;
  };
  const Case cases[] = {
      {"the proxy's password", ask_office_password},
      {"the vault's unlock", ask_unlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    auto& remote = view_of(s, 1);
    connect::Pending pending;
    pending.connection.id = 7;
    pending.connection.name = "web";
    pending.dest.v = connect::Dest::Reconnect{remote.id(), tab_of(remote)};
    c.ask(*s.f.shell, std::move(pending), s.win);
    Scene::wait_a_while();
    ASSERT_EQ(s.open(), 0u);

    s.f.flows->add_workspace(*s.f.shell, s.win,
                             s.f.workspace({std::make_shared<TypedTerminal>()}, "third"));
    s.show(0);
    auto& to = *s.f.win(s.win).workspaces.back().view;
    ASSERT_TRUE(workspace::WorkspaceView::move_tab(remote, tab_of(remote), to,
                                                   workspace::Place::new_page()));
    s.f.settle();
    s.show(s.f.win(s.win).workspaces.size() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.open() == 1; }, 5000));
    s.f.settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    s.f.settle();
    EXPECT_EQ(s.open(), 0u);
    EXPECT_FALSE(s.asker->failed_reconnects.empty()) << "the moved tab was never told";
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
