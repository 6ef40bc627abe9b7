// The settings dialog's Shortcuts, Toolbars and Local terminals pages as the running program has
// them: a key recorded and saved opens a local terminal, the saved profile's environment reaches
// the shell it starts, and a toolbar button moved in the dialog lands on the window's rail.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "flows_fixture.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/secret_field.hpp"
#include "vault/vault.hpp"

namespace tarnwick::app::testing {
namespace {

using commands::Keystroke;
using settings::Page;
using settings::SettingsDialog;

struct Pages : FlowsShell {
  Pages() {
    session::local::Shells shells = {{"shell:/bin/sh", "sh", "/bin/sh"}};
    shell->set_services(std::make_unique<LocalServices>(shells));
    shell->set_tab_factory(std::make_unique<ProgramTabs>(shell));
  }
  ~Pages() {
    for (auto* ws : shell->all_workspaces()) {
      for (const auto& [tab, _] : ws->model().tabs) {
        if (auto* c = ws->content(tab)) c->disconnect();
      }
    }
  }
  std::shared_ptr<SettingsDialog> opened(WindowId win, Page page) {
    flows->open_settings(*shell, win, static_cast<int>(page));
    settle();
    return flows->settings_dialog(*shell);
  }
};

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(FlowsSettingsPages, ARecordedKeyAndANewDefaultProfileOpenTheTerminalTheyName) {
  Pages f;
  const auto win = f.open();
  auto d = f.opened(win, Page::Shortcuts);
  ASSERT_TRUE(d);
  settings::keys::start(d->keys_state(), "terminal.new_local");
  EXPECT_TRUE(d->record(Keystroke{"t", true, false, true}));

  d->go(Page::LocalTerminals);
  ASSERT_EQ(d->local_profiles().size(), 1u) << "the shells the program detected";
  d->open_local_form(std::nullopt, std::nullopt);
  f.settle();
  auto* page = d->element();
  auto* name = page->findChild<QLineEdit*>(QStringLiteral("local-name"));
  auto* command = page->findChild<QLineEdit*>(QStringLiteral("local-command"));
  auto* env = page->findChild<QPlainTextEdit*>(QStringLiteral("local-env"));
  ASSERT_TRUE(name && command && env);
  name->setText("Plain");
  command->setText("bash --noprofile --norc");
  env->setPlainText("FOO=bar");
  d->save_local_form();
  ASSERT_EQ(d->working().local_terminal.profiles.size(), 1u);
  d->working().local_terminal.default_profile = "custom-1";
  d->save(true);
  f.settle();
  EXPECT_FALSE(f.flows->settings_dialog(*f.shell));
  const std::string file = read(f.dir.path() / "settings.toml");
  EXPECT_NE(file.find("\"terminal.new_local\" = \"ctrl+shift+t\""), std::string::npos) << file;

  ASSERT_TRUE(f.flows->shortcut(*f.shell, Keystroke{"t", true, false, true}, "key", win));
  f.settle();
  auto* view = f.win(win).active_view();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->model().tabs.size(), 1u);
  auto term = view->content_of<workspace::TerminalTabApi>(view->model().tabs.begin()->first);
  ASSERT_TRUE(term);
  EXPECT_EQ(term->profile_id(), "custom-1");
  const auto out = f.dir.path() / "foo.txt";
  ASSERT_TRUE(term->send_text("echo \"$FOO\" > '" + out.string() + "'", true));
  EXPECT_TRUE(QTest::qWaitFor([&] { return read(out) == "bar\n"; }, 5000)) << read(out);
}

TEST(FlowsSettingsPages, AButtonMovedToTheRightRailIsOnTheWindowsRailAfterSave) {
  Pages f;
  const auto win = f.open();
  auto d = f.opened(win, Page::ToolbarsTitleBar);
  ASSERT_TRUE(d);
  settings::rail_page::drop_on_card(d->working().rail, "files", config::settings::Side::Right, {});
  d->save(true);
  f.settle();
  const auto& rail = f.shell->settings().rail;
  EXPECT_EQ(rail.all_on(config::settings::Side::Right, {}).back(), "files");
  EXPECT_EQ(rail.all_on(config::settings::Side::Left, {}),
            (std::vector<std::string>{"terminal", "snippets"}));
}

// The Vault page's buttons reach the shell, and what the shell then does to the vault comes back
// to the page: locked, unlocked through the prompt over it, locked again.
TEST(FlowsSettingsPages, TheVaultPageUnlocksAndLocksARealVaultThroughTheShell) {
  Pages f;
  const auto dir = f.dir.path();
  ASSERT_TRUE(vault::Vault::create(dir, "correct horse battery",
                                   vault::device::platform_device_store(dir),
                                   vault::KdfCost{64, 1, 1}));
  f.shell->set_services(
      std::make_unique<LocalServices>(session::local::Shells{}, session::Credentials::open(dir)));
  const auto win = f.open();
  auto d = f.opened(win, Page::VaultPage);
  ASSERT_TRUE(d);
  auto* window = f.win(win).handle.data();
  auto shown = [&](const char* id) -> QWidget* {
    for (auto* w : window->findChildren<QWidget*>(QString::fromLatin1(id)))
      if (w->isVisible()) return w;
    return nullptr;
  };
  auto click = [&](const char* id) {
    QWidget* w = shown(id);
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    f.settle();
  };
  EXPECT_TRUE(d->vault_info().exists);
  EXPECT_FALSE(d->vault_info().unlocked);

  click("vault-unlock");
  auto* stack = f.shell->find_stack(win);
  auto prompt = stack && stack->top() ? dialogs::as<dialogs::MasterPrompt>(*stack->top()) : nullptr;
  ASSERT_TRUE(prompt);
  prompt->password()->set(ui::WipingString("correct horse battery"));
  prompt->submit();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return f.shell->services().vault_presence() == VaultPresence::Held; }, 60000));
  f.settle();
  EXPECT_TRUE(d->vault_info().unlocked);
  ASSERT_TRUE(stack->top() && dialogs::as<SettingsDialog>(*stack->top()));

  click("vault-lock");
  EXPECT_FALSE(d->vault_info().unlocked);
  EXPECT_TRUE(shown("vault-unlock"));
}

}  // namespace
}  // namespace tarnwick::app::testing
