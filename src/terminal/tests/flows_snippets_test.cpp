// The snippets tab in a window beside a terminal running a real bash, with the program's own
// dialogs: adding a snippet in the form and sending it, pastes that run nothing until Enter,
// the variables bar handing the focus back, the start-up form's list, and a terminal to a
// real sshd that goes away under the tab.

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "session/local_profiles.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/content/snippets/library.hpp"
#include "terminal/content/snippets/snippets_tab.hpp"
#include "terminal/content/snippets/view.hpp"
#include "terminal/content/tests/tab_screen.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/snippet_form/snippet_form.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/tests/connect_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

using content::snippets::SnippetsTab;
using content::tab::TerminalTab;

// As a click on the tab would: its pane takes the focus and shows it.
void activate(workspace::WorkspaceView& v, layout::TabId tab) {
  const auto& page = v.model().visible();
  const auto pane = page.pane_of(tab);
  ASSERT_TRUE(pane);
  const auto* p = page.pane(*pane);
  for (std::uint64_t i = 0; i < p->tabs.size(); ++i) {
    if (p->tabs[i] == tab) v.select_tab(*pane, i);
  }
}

struct SnippetWindow : ::testing::Test {
  Home home;
  FlowsShell fx;
  WindowId win = 0;
  workspace::WorkspaceView* view = nullptr;
  std::shared_ptr<TerminalTab> term;
  std::shared_ptr<SnippetsTab> tab;
  layout::TabId term_id{};

  void SetUp() override {
    session::local::Shells shells = {{"shell:/bin/bash", "bash", "/bin/bash"}};
    fx.shell->set_services(std::make_unique<LocalServices>(shells));
    fx.shell->set_tab_factory(std::make_unique<ProgramTabs>(fx.shell));
    win = fx.open();
    // The keyboard focus is only where a test looks for it in the active window.
    auto* window = fx.win(win).handle.data();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    fx.shell->services().open_local(*fx.shell, win);
    fx.settle();
    view = fx.win(win).active_view();
    ASSERT_TRUE(view);
    for (const auto& [id, _] : view->model().tabs) {
      if (auto t = view->content_of<TerminalTab>(id)) {
        term = t;
        term_id = id;
      }
    }
    ASSERT_TRUE(term);
    view->new_snippets(workspace::Place::right_column());
    view->frame();
    tab = snippets_of(*view);
    ASSERT_TRUE(tab);
    // The terminal was active when the tab opened; make it so again, as a click would.
    activate(*view, term_id);
    view->frame();
    fx.settle();
    ASSERT_TRUE(tab->element()->isVisible());
    ASSERT_TRUE(term->view()->isVisible());
    ASSERT_TRUE(window->isActiveWindow());
  }
  void TearDown() override {
    for (auto* ws : fx.shell->all_workspaces()) {
      for (const auto& [id, _] : ws->model().tabs) {
        if (auto* c = ws->content(id)) c->disconnect();
      }
    }
  }
  static std::shared_ptr<SnippetsTab> snippets_of(const workspace::WorkspaceView& v) {
    for (const auto& [id, rec] : v.model().tabs) {
      if (rec.kind == model::TabKind::Snippets) return v.content_of<SnippetsTab>(id);
    }
    return nullptr;
  }
  std::string screen() { return content::tab::screen(*term); }
  bool shows(const std::string& text) {
    return until([&] {
      view->frame();
      return screen().find(text) != std::string::npos;
    });
  }
  // Bash has answered a Ctrl+C typed after `text`: "^C" follows it and a fresh prompt (a line
  // ending in "$" or "#") follows that.
  bool interrupted_after(const std::string& text) {
    return until([&] {
      view->frame();
      const auto s = screen();
      const auto at = s.rfind(text);
      const auto mark = at == std::string::npos ? at : s.find("^C", at);
      if (mark == std::string::npos) return false;
      for (auto nl = s.find('\n', mark); nl != std::string::npos; nl = s.find('\n', nl + 1)) {
        auto end = s.find('\n', nl + 1);
        auto line = s.substr(nl + 1, end == std::string::npos ? end : end - nl - 1);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty() && (line.back() == '$' || line.back() == '#')) return true;
      }
      return false;
    });
  }
  std::uint64_t put(config::Snippet s) {
    fx.shell->library()->change([&](config::Snippets& lib) { lib.put(1, s); });
    return s.id;
  }
  // A command that runs now: its output proves every byte before it was read by bash.
  void sync(const std::string& marker) {
    const auto id = put({900, "sync", "echo " + marker + "-$((40+2))", "", true});
    tab->activate(id);
    ASSERT_TRUE(shows(marker + "-42")) << screen();
  }
  template <class D>
  std::shared_ptr<D> top() {
    auto* stack = fx.shell->stack(win);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<D>(*stack->top());
  }
};

TEST_F(SnippetWindow, AddedInTheFormAndClickedItRunsInBash) {
  EXPECT_EQ(view->snippet_target(), term_id);
  ASSERT_TRUE(tab->target());
  EXPECT_TRUE(tab->target()->live);
  EXPECT_EQ(tab->view()->target_text()->text(), "Send to: " + tab->target()->label);

  // The "+" of the search row opens the form on the window's stack.
  QTest::mouseClick(tab->view()->new_snippet_button(), Qt::LeftButton);
  fx.settle();
  auto form = top<dialogs::SnippetForm>();
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->editing());
  form->name_input()->setText("Answer");
  form->command_input()->setPlainText("echo snip-$((6*7))");
  form->toggle_auto_run();
  form->submit();
  fx.settle();
  EXPECT_FALSE(fx.shell->has_modal(win));
  const auto& common = fx.shell->library()->snippets().groups.front().snippets;
  ASSERT_EQ(common.back().name, "Answer");
  EXPECT_TRUE(common.back().auto_run);

  const auto rows = tab->view()->list()->rows();
  ASSERT_EQ(rows, 4u);
  QTest::mouseClick(tab->view()->list(), Qt::LeftButton, {},
                    tab->view()->list()->row_rect(rows - 1).center());
  ASSERT_TRUE(shows("\nsnip-42")) << screen();
  // The workspace gives the terminal the keyboard after a send.
  view->frame();
  auto* focused = QApplication::focusWidget();
  EXPECT_TRUE(term->view()->hasFocus() || term->view()->isAncestorOf(focused))
      << (focused ? focused->metaObject()->className() : "none") << " "
      << (focused ? focused->objectName().toStdString() : "") << " active "
      << fx.win(win).handle->isActiveWindow() << " visible " << term->view()->isVisible();
}

TEST_F(SnippetWindow, PastesWaitForEnterAndCarryNoWayOut) {
  sync("ready");
  ASSERT_TRUE(until([&] { return term->view()->terminal().mode(2004); }))
      << "bash turned bracketed paste on";
  // Without auto_run the command waits at the prompt: the next one joins its line.
  tab->activate(put({10, "wait", "echo wait-$((6*7))", "", false}));
  sync("joined");
  EXPECT_NE(screen().find("wait-42echo joined-42"), std::string::npos) << screen();

  struct Case {
    const char* name;
    std::string command;
    // On the command line once bash has read the whole paste.
    std::vector<std::string> shown;
    std::vector<std::string> never;
  };
  const std::vector<Case> cases{
      {"two lines",
       "echo two-$((2*2))\necho two-$((3*3))",
       {"echo two-$((2*2))", "echo two-$((3*3))"},
       {"two-4", "two-9"}},
      // The ESC is dropped, so the marker is text and what follows it stays in the paste.
      {"an end of paste inside",
       "echo esc-$((5*5))\x1b[201~\necho out-$((5*5))\n",
       {"echo esc-$((5*5))[201~", "echo out-$((5*5))"},
       {"esc-25", "out-25"}},
  };
  std::uint64_t id = 20;
  for (const auto& c : cases) {
    // Bash turns bracketed paste off while a command runs and on again at its next prompt,
    // after the command's output: a snippet sent in between is typed, not pasted.
    ASSERT_TRUE(until([&] { return term->view()->terminal().mode(2004); })) << c.name;
    tab->activate(put({++id, c.name, c.command, "", false}));
    // Bash shows a bracketed paste once it has read its end. Ctrl+C before that would cut the
    // paste in the middle, and readline would take the next command as the rest of it.
    for (const auto& text : c.shown) ASSERT_TRUE(shows(text)) << c.name << "\n" << screen();
    // Ctrl+C drops the line: had any part of the paste run, its output would be on screen by
    // the time the next command answers.
    ASSERT_TRUE(term->view()->hasFocus());
    QTest::keyClick(term->view(), Qt::Key_C, Qt::ControlModifier);
    // Bash 5.2 given more input before it has dealt with a Ctrl+C keeps the line it was meant to
    // drop, without its first letter, and the next Enter runs it: it must have answered first.
    ASSERT_TRUE(interrupted_after(c.shown.back())) << c.name << "\n" << screen();
    sync(std::string("after") + std::to_string(id));
    for (const auto& text : c.never)
      EXPECT_EQ(screen().find(text), std::string::npos) << c.name << "\n" << screen();
  }
}

TEST_F(SnippetWindow, TheVariablesBarHandsTheFocusBackOnEscape) {
  tab->activate(3);  // tail -n {{lines:100}} -f {{file}}
  ASSERT_TRUE(tab->vars());
  auto file = tab->vars()->fields[1].second;
  EXPECT_TRUE(file->hasFocus());
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_FALSE(tab->vars());
  view->frame();
  EXPECT_TRUE(term->view()->hasFocus() || term->view()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(SnippetWindow, TheStartupFormOffersOnlySnippetsWithoutVariables) {
  put({50, "Who", "whoami", "", false});
  put({51, "Ask", "ssh {{host}}", "", false});
  fx.shell->edit_startup(*view, term_id, win);
  auto form = top<dialogs::StartupForm>();
  ASSERT_TRUE(form);
  using S = dialogs::StartupForm::Snippet;
  EXPECT_EQ(form->snippets(),
            (std::vector<S>{{"Disk space", "df -h"}, {"Memory", "free -h"}, {"Who", "whoami"}}));
}

TEST_F(SnippetWindow, DialogsOfTheMenusAreTheProgramsOwn) {
  // Rename through the group prompt; delete a snippet through the confirmation.
  tab->ask_group(1);
  fx.settle();
  auto prompt = top<dialogs::GroupPrompt>();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title(), "Rename group");
  prompt->name_input()->setText("  Ops  ");
  prompt->submit();
  fx.settle();
  EXPECT_FALSE(fx.shell->has_modal(win));
  EXPECT_EQ(fx.shell->library()->snippets().groups.front().name, "Ops");

  tab->ask_delete(2);
  fx.settle();
  auto question = fx.question(win);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->title(), "Delete the snippet “Memory”?");
  ASSERT_TRUE(question->accept_button());
  EXPECT_EQ(question->accept_button()->kind, ui::Btn::Danger);
  ASSERT_TRUE(fx.answer(win, dialogs::confirm::Accept{}));
  EXPECT_FALSE(fx.shell->has_modal(win));
  EXPECT_FALSE(fx.shell->library()->snippets().find(2));
  const auto saved = tarnwick::testing::read_file(fx.dir.path() / "snippets.toml");
  EXPECT_NE(saved.find("name = \"Ops\""), std::string::npos);
  EXPECT_EQ(saved.find("free -h"), std::string::npos);
}

// A terminal on a real sshd that goes away.
struct SnippetsOverSsh : Connecting {
  tarnwick::testing::Sshd sshd;
  config::Connection c = to_sshd(1, sshd, "web");
};

TEST_F(SnippetsOverSsh, ADisconnectedTerminalTakesNothing) {
  fx.flows->update_setting(shell(), [](config::Settings& s) { s.terminal.auto_reconnect = false; });
  fx.shell->set_tab_factory(std::make_unique<ProgramTabs>(fx.shell));
  save({c});
  shell().begin_connect(c, connect::Dest{}, win);
  ASSERT_TRUE(trusting_until([&] { return live(c); })) << sshd.log();
  auto* ws = fx.win(win).workspaces.back().view.get();
  std::optional<layout::TabId> term_id;
  for (const auto& [id, rec] : ws->model().tabs) {
    if (rec.kind == model::TabKind::Terminal) term_id = id;
  }
  ASSERT_TRUE(term_id);
  ASSERT_TRUE(until([&] {
    auto s = ws->content(*term_id)->session_state();
    return s && std::holds_alternative<session::state::Connected>(*s);
  })) << sshd.log();
  ws->new_snippets(workspace::Place::right_column());
  activate(*ws, *term_id);
  ws->frame();
  auto tab = SnippetWindow::snippets_of(*ws);
  ASSERT_TRUE(tab);
  const auto& rec = ws->model().tabs.at(*term_id);
  const std::string label = rec.title + " · " + ws->model().machine_of(rec)->name;
  ASSERT_TRUE(tab->target());
  EXPECT_EQ(tab->target()->label, label);
  EXPECT_EQ(tab->view()->target_text()->text(), "Send to: " + label);

  std::vector<std::string> sent;
  auto sub = tab->subscribe([&](const content::ContentEvent& e) {
    if (auto* s = e.get<content::ContentEvent::SendToTerminal>()) sent.push_back(s->text);
  });
  sshd.stop_all();
  ASSERT_TRUE(until([&] {
    ws->frame();
    return tab->target() && !tab->target()->live;
  }));
  EXPECT_EQ(tab->view()->target_text()->text(),
            label + " (disconnected); pick a connected terminal");
  auto* list = tab->view()->list();
  QTest::mouseClick(list, Qt::LeftButton, {}, list->row_rect(0).center());
  EXPECT_TRUE(sent.empty());
  tab->activate(3);
  ASSERT_TRUE(tab->vars());
  auto* dim =
      static_cast<QGraphicsOpacityEffect*>(tab->vars()->view->send_button()->graphicsEffect());
  EXPECT_NEAR(dim->opacity(), 0.45, 1e-6);
  QTest::mouseClick(tab->vars()->view->send_button(), Qt::LeftButton);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace tarnwick::app::testing
