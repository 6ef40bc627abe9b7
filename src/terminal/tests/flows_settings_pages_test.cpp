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
  // A vault in the data folder, with a key derivation cheap enough for a test.
  void make_vault() {
    const auto d = dir.path();
    ASSERT_TRUE(vault::Vault::create(d, "correct horse battery",
                                     vault::device::platform_device_store(d),
                                     vault::KdfCost{64, 1, 1}));
  }
  // The secret broker over the data folder as it is now, as the program makes it at start.
  void open_broker() {
    shell->set_services(std::make_unique<LocalServices>(session::local::Shells{},
                                                        session::Credentials::open(dir.path())));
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
  f.make_vault();
  f.open_broker();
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

// A vault.json cut short is moved aside at start: the user is told at once where it went, and
// the Vault page says the same instead of "There is no vault yet". A vault of a newer version is
// named as such and left where it is, with no set-up offered over it.
TEST(FlowsSettingsPages, ADamagedVaultIsToldAtStartAndOnTheVaultPage) {
  Pages f;
  const auto dir = f.dir.path();
  f.make_vault();
  const std::string whole = read(dir / "vault.json");
  {
    std::ofstream cut(dir / "vault.json", std::ios::trunc);
    cut << whole.substr(0, whole.size() / 2);
  }
  // As the program starts: the broker first, then the flows.
  auto& toasts = toast::init();
  while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
  f.open_broker();
  f.flows = &install_flows(*f.shell);
  std::filesystem::path kept;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("vault.json.unreadable-", 0) == 0) kept = e.path();
  }
  ASSERT_FALSE(kept.empty());
  ASSERT_EQ(toasts.items().size(), 1u);
  const auto& told = toasts.items().front().notice;
  EXPECT_EQ(told.title, i18n::t(i18n::Key::vault_problem_title));
  EXPECT_NE(told.body.find(kept.string()), std::string::npos) << told.body;

  const auto win = f.open();
  auto d = f.opened(win, Page::VaultPage);
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->vault_info().problem);
  EXPECT_EQ(*d->vault_info().problem, told.body);
  EXPECT_TRUE(d->vault_info().may_set_up);
  auto* window = f.win(win).handle.data();
  EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("vault-problem")));
  EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("vault-none")));

  std::string newer = whole;
  const auto at = newer.find("\"version\":");
  ASSERT_NE(at, std::string::npos);
  newer.replace(at, newer.find_first_of(",}", at) - at, "\"version\": 99");
  {
    std::ofstream out(dir / "vault.json", std::ios::trunc);
    out << newer;
  }
  f.open_broker();
  f.shell->refresh_vault_info();
  f.settle();
  ASSERT_TRUE(d->vault_info().problem);
  EXPECT_EQ(*d->vault_info().problem,
            i18n::tf(i18n::Key::vault_newer,
                     {{"path", (dir / "vault.json").string()}, {"version", "99"}}));
  EXPECT_FALSE(d->vault_info().may_set_up);
  EXPECT_EQ(read(dir / "vault.json"), newer);
}

}  // namespace
}  // namespace tarnwick::app::testing
