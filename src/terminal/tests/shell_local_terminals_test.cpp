// Local terminals opened by the window's commands, as the running program has them: real
// profiles over real shells, with the flows installed the way program start installs them.

#include <gtest/gtest.h>

#include "flows_fixture.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/content/tab/restored_tab.hpp"
#include "terminal/dialogs/local_picker.hpp"
#include "terminal/ui/icon.hpp"

namespace tarnwick::app::testing {
namespace {

using commands::Keystroke;
using dialogs::LocalPicker;

struct LocalShell : FlowsShell {
  LocalShell() {
    serve();
    flows->update_setting(*shell, [](config::Settings& s) {
      s.keys["terminal.new_local"] = *config::KeyCombo::parse("ctrl+shift+t");
      s.keys["terminal.new_local_pick"] = *config::KeyCombo::parse("ctrl+shift+space");
      s.keys["pane.split_right"] = *config::KeyCombo::parse("alt+shift+=");
    });
  }
  ~LocalShell() {
    // The shells started here end with the test.
    for (auto* ws : shell->all_workspaces()) {
      for (const auto& [tab, _] : ws->model().tabs) {
        if (auto* c = ws->content(tab)) c->disconnect();
      }
    }
  }
  // As program start does for every shell object it makes.
  void serve() {
    session::local::Shells shells = {{"shell:/bin/sh", "sh", "/bin/sh"},
                                     {"shell:/bin/bash", "bash", "/bin/bash"}};
    shell->set_services(std::make_unique<LocalServices>(shells));
    shell->set_tab_factory(std::make_unique<ProgramTabs>(shell));
  }
  bool key(WindowId win, Keystroke k) { return flows->shortcut(*shell, k, "key", win); }
  std::shared_ptr<LocalPicker> picker(WindowId win) {
    auto* stack = shell->find_stack(win);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<LocalPicker>(*stack->top());
  }
  std::vector<std::string> profiles(const workspace::WorkspaceView& view) {
    std::vector<std::string> out;
    for (const auto& [tab, _] : view.model().tabs) {
      auto term = view.content_of<workspace::TerminalTabApi>(tab);
      out.push_back(term && term->profile_id() ? *term->profile_id() : "?");
    }
    return out;
  }
};

const Keystroke new_local{"t", true, false, true};
const Keystroke pick_local{"space", true, false, true};
const Keystroke split_right{"+", false, true, true};

// From a window that shows its connection centre: the new workspace is the window's like any
// other, so its own requests (a split asks for a terminal of the same profile) are served.
TEST(ShellLocalTerminals, ANewLocalTerminalSplitsAndItsWorkspaceIsHeard) {
  LocalShell f;
  const auto win = f.open();
  ASSERT_TRUE(f.key(win, new_local));
  f.settle();
  ASSERT_EQ(f.win(win).workspaces.size(), 1u);
  auto* view = f.win(win).active_view();
  ASSERT_TRUE(view);
  EXPECT_EQ(f.profiles(*view), std::vector<std::string>{"shell:/bin/sh"});

  ASSERT_TRUE(f.key(win, split_right));
  f.settle();
  EXPECT_EQ(f.profiles(*view), (std::vector<std::string>{"shell:/bin/sh", "shell:/bin/sh"}));
  EXPECT_EQ(view->model().visible().panes().size(), 2u);

  // A second one goes into the workspace shown, not into a workspace of its own.
  ASSERT_TRUE(f.key(win, new_local));
  f.settle();
  EXPECT_EQ(f.win(win).workspaces.size(), 1u);
  EXPECT_EQ(view->model().tabs.size(), 3u);
}

TEST(ShellLocalTerminals, ChoosingAProfileOpensItWhereTheCommandWasGiven) {
  LocalShell f;
  const auto win = f.open();
  ASSERT_TRUE(f.key(win, new_local));
  f.settle();
  auto* view = f.win(win).active_view();
  ASSERT_TRUE(view);

  // The shown profiles, the default first; picking one opens it in the workspace.
  ASSERT_TRUE(f.key(win, pick_local));
  auto picker = f.picker(win);
  ASSERT_TRUE(picker);
  std::vector<std::string> offered;
  for (const auto& p : picker->matches()) offered.push_back(p.id);
  EXPECT_EQ(offered, (std::vector<std::string>{"shell:/bin/sh", "shell:/bin/bash"}));
  picker->events().send(dialogs::local_picker::Pick{"shell:/bin/bash"});
  f.settle();
  EXPECT_FALSE(f.shell->has_modal(win));
  EXPECT_EQ(f.profiles(*view), (std::vector<std::string>{"shell:/bin/sh", "shell:/bin/bash"}));

  // Cancelling opens nothing; a late answer of a picker already closed does nothing either.
  ASSERT_TRUE(f.key(win, pick_local));
  picker = f.picker(win);
  ASSERT_TRUE(picker);
  picker->events().send(dialogs::local_picker::Cancel{});
  f.settle();
  EXPECT_FALSE(f.shell->has_modal(win));
  picker->events().send(dialogs::local_picker::Pick{"shell:/bin/bash"});
  f.settle();
  EXPECT_EQ(view->model().tabs.size(), 2u);

  // The workspace it was asked for has gone meanwhile: the window gets a new one.
  ASSERT_TRUE(f.key(win, pick_local));
  picker = f.picker(win);
  ASSERT_TRUE(picker);
  f.flows->close_workspace(*f.shell, view);
  picker->events().send(dialogs::local_picker::Pick{"shell:/bin/sh"});
  f.settle();
  ASSERT_EQ(f.win(win).workspaces.size(), 1u);
  EXPECT_EQ(f.profiles(*f.win(win).active_view()), std::vector<std::string>{"shell:/bin/sh"});
}

// The workspace's new-tab menu offers the shell's profiles, the default first and marked; a
// restored local tab names its program like the live one did.
TEST(ShellLocalTerminals, MenusOfferTheProfilesAndRestoredTabsNameTheirProgram) {
  LocalShell f;
  const auto first = windows::window_options({50, 50, 1100, 700}, std::nullopt, "first", {});
  ASSERT_TRUE(open_at_start(*f.shell, first, false, {}, false));
  const auto win = f.shell->windows().front().id;
  ASSERT_TRUE(f.key(win, new_local));
  f.settle();
  auto* view = f.win(win).active_view();
  ASSERT_TRUE(view);
  const auto& m = view->model();
  const auto place = workspace::Place::pane(m.pages[m.active].id, *m.focus);
  auto entries = view->menu_entries(workspace::MenuTarget{workspace::MenuTarget::NewTabMenu{
                                        workspace::NewTabKind::Terminal, place}},
                                    {});
  std::vector<std::string> local;
  const ui::MenuItem* bash = nullptr;
  for (const auto& e : entries) {
    if (auto* i = std::get_if<ui::MenuItem>(&e.kind)) {
      local.push_back(i->label + (i->hint ? " (" + *i->hint + ")" : ""));
      if (i->label == "bash") bash = i;
    }
  }
  ASSERT_GE(local.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(local.begin(), local.begin() + 2),
            (std::vector<std::string>{"sh (Default)", "bash"}));
  // Every icon the menu names is drawn (the kit carries only a few drawings of its own).
  for (const auto& e : entries) {
    if (auto* i = std::get_if<ui::MenuItem>(&e.kind); i && i->icon && !i->icon->empty()) {
      EXPECT_TRUE(ui::controls::has_icon(ui::controls::icon_path(*i->icon))) << *i->icon;
    }
  }
  ASSERT_TRUE(bash && bash->action);
  (*bash->action)();
  f.settle();
  EXPECT_EQ(f.profiles(*view), (std::vector<std::string>{"shell:/bin/sh", "shell:/bin/bash"}));

  f.flows->update_setting(
      *f.shell, [](config::Settings& s) { s.restore = config::settings::Restore::Always; });
  f.flows->save_layout(*f.shell);
  f.stop();
  f.start();
  f.serve();
  ASSERT_TRUE(open_at_start(*f.shell, first, false, {}, false));
  f.settle();
  ASSERT_EQ(f.shell->windows().size(), 1u);
  ASSERT_EQ(f.shell->windows().front().workspaces.size(), 1u);
  const auto* restored = f.shell->windows().front().workspaces.front().view.get();
  ASSERT_TRUE(restored);
  std::vector<std::string> addresses;
  for (const auto& [tab, _] : restored->model().tabs) {
    auto placeholder = restored->content_of<content::tab::RestoredTab>(tab);
    ASSERT_TRUE(placeholder);
    addresses.push_back(placeholder->address().value_or("?"));
  }
  EXPECT_EQ(addresses, (std::vector<std::string>{"/bin/sh", "/bin/bash"}));
}

}  // namespace
}  // namespace tarnwick::app::testing
