// The Shortcuts and Local terminals pages on a real (offscreen) window: keys typed while a row
// records reach the row and nothing else, and the profile list and form edit the working copy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/rail_drag.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/workspace/tests/x11_pointer.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

using config::KeyCombo;
using config::Settings;

TEST_F(Pages, KeysWhileRecordingGoToTheRowOnly) {
  open({}, Page::Shortcuts);
  // The search field has the focus: Tab and Escape must neither move it nor close the dialog.
  click("key-set-1");
  ASSERT_EQ(dialog_->keys_state().recording, "tab.new_terminal");
  find<QLineEdit>("keys-filter")->setFocus();
  QWidget* focused = QApplication::focusWidget();
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), focused) << "Tab moved no focus";
  EXPECT_TRUE(find("key-note-1")) << "Tab alone is refused under the row";
  EXPECT_TRUE(dialog_->keys_state().recording);

  press(Qt::Key_Escape);
  EXPECT_FALSE(dialog_->keys_state().recording);
  EXPECT_TRUE(events_.empty()) << "Escape ended the recording, not the dialog";
  EXPECT_FALSE(find("key-note-1"));

  click("key-set-1");
  press(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(dialog_->keys_state().recording) << "a lone Ctrl waits for the rest";
  press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(dialog_->keys_state().recording);
  EXPECT_EQ(dialog_->working().keys.at("tab.new_terminal"), *KeyCombo::parse("ctrl+shift+t"));
  EXPECT_TRUE(find("key-caps-1"));
  EXPECT_TRUE(find("keys-clear-all"));

  // Without a recording row Escape is the dialog's again.
  press(Qt::Key_Escape);
  dialog_->escape();
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(Pages, TypingAFilterKeepsTheFieldAndNarrowsTheGroups) {
  open({}, Page::Shortcuts);
  auto* filter = find<QLineEdit>("keys-filter");
  ASSERT_TRUE(filter);
  filter->setFocus();
  // Each letter goes where the keyboard is, as a person's typing would.
  for (char c : std::string("zoom")) {
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
    QTest::keyClick(at, c);
    settle();
  }
  EXPECT_EQ(QApplication::focusWidget(), filter);
  EXPECT_EQ(filter->text(), QStringLiteral("zoom"));
  EXPECT_TRUE(find("key-row-terminal.zoom_in"));
  EXPECT_FALSE(find("key-row-tab.close"));
  EXPECT_FALSE(shows("Tabs")) << "a group without a match is left out";
  QTest::keyClicks(filter, "zzz");
  settle();
  EXPECT_TRUE(find("keys-none-found"));
}

TEST_F(Pages, TheClashLineAndThePresetLine) {
  Settings s;
  s.keys = {{"tab.close", *KeyCombo::parse("ctrl+w")},
            {"panel.files", *KeyCombo::parse("ctrl+shift+t")}};
  open(s, Page::Shortcuts);
  click("key-set-1");
  press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(shows("Ctrl+W is already used for \u201cClose tab\u201d."));
  click("key-move-1");
  EXPECT_EQ(dialog_->working().keys.count("tab.close"), 0u);
  EXPECT_EQ(dialog_->working().keys.at("tab.new_terminal"), *KeyCombo::parse("ctrl+w"));

  click("keys-preset-wt");
  EXPECT_TRUE(shows("This replaces 2 shortcuts you have set."));
  click("keys-preset-apply");
  EXPECT_TRUE(shows("19 shortcuts set; they take effect when you save or apply."));
  EXPECT_EQ(dialog_->working().keys.size(), 19u);

  click("keys-clear-all");
  EXPECT_TRUE(dialog_->working().keys.empty());
  EXPECT_FALSE(find("keys-clear-all"));
}

TEST_F(Pages, ALocalProfileMadeInTheFormBecomesTheDefault) {
  open({}, Page::LocalTerminals);
  EXPECT_TRUE(find("local-badge-default-0")) << "the first shown profile";
  click("local-add");
  EXPECT_FALSE(find("local-add"));
  find<QLineEdit>("local-name")->setText("Plain bash");
  find<QLineEdit>("local-command")->setText("bash --noprofile --norc");
  find<QPlainTextEdit>("local-env")->setPlainText("FOO bar");
  click("local-form-save");
  EXPECT_TRUE(find("local-form-error"));
  find<QPlainTextEdit>("local-env")->setPlainText("FOO=bar");
  click("local-form-save");
  EXPECT_FALSE(find("local-form"));
  const auto& local = dialog_->working().local_terminal;
  ASSERT_EQ(local.profiles.size(), 1u);
  EXPECT_EQ(local.profiles[0].env, (local_terminal::Env{{"FOO", "bar"}}));

  click("local-default-2");
  EXPECT_EQ(local.default_profile, "custom-1");
  EXPECT_TRUE(find("local-badge-default-2"));
  EXPECT_FALSE(find("local-default-2"));

  // Turning the first shell off keeps the chosen default; deleting the default drops it.
  click("local-show-0");
  EXPECT_EQ(local.hidden, (std::vector<std::string>{"shell:/bin/bash"}));
  click("local-del-2");
  EXPECT_TRUE(local.profiles.empty());
  EXPECT_EQ(local.default_profile, "");
  EXPECT_TRUE(find("local-badge-default-1")) << "the first shown profile again";

  click("local-rescan");
  EXPECT_TRUE(find("local-row-2"));
}

TEST_F(Pages, EditingAnOwnProfileKeepsItsId) {
  Settings s;
  s.local_terminal.profiles = {
      config::settings::LocalProfile{.id = "custom-4", .name = "Work", .command = "zsh"}};
  open(s, Page::LocalTerminals);
  click("local-edit-2");
  EXPECT_EQ(find<QLineEdit>("local-name")->text(), QStringLiteral("Work"));
  find<QLineEdit>("local-name")->setText("Home");
  click("local-icon-server");
  EXPECT_EQ(dialog_->local_form()->icon, "server");
  EXPECT_EQ(find<QLineEdit>("local-name")->text(), QStringLiteral("Home")) << "kept over redraw";
  click("local-form-save");
  const auto& p = dialog_->working().local_terminal.profiles;
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].id, "custom-4");
  EXPECT_EQ(p[0].name, "Home");
  EXPECT_EQ(p[0].icon, "server");
}

TEST_F(Pages, ToolbarRowsDropAndTheButtonForm) {
  open({}, Page::ToolbarsTitleBar);
  drop_on("rail-row-info", {rail_drag::Kind::RailItem, "files", "Files", "folder"});
  const auto& rail = dialog_->working().rail;
  EXPECT_EQ(rail.right,
            (std::vector<std::string>{"tunnels", "files", "info", "separator", "web", "ai"}));
  // A title-bar item is not a toolbar item: the card refuses it.
  drop_on("rail-list-left", {rail_drag::Kind::TitleBench, "lock", "Vault lock", "lock"});
  EXPECT_EQ(rail.left, (std::vector<std::string>{"terminal", "snippets"}));

  click("rail-add");
  EXPECT_FALSE(find("rail-add"));
  click("rail-form-save");
  EXPECT_TRUE(find("rail-missing"));
  find<QLineEdit>("rail-name")->setText("Grafana");
  find<QLineEdit>("rail-url")->setText("127.0.0.1:3000");
  click("rail-icon-chart");
  click("rail-form-save");
  ASSERT_EQ(rail.buttons.size(), 1u);
  EXPECT_EQ(rail.buttons[0].icon, "chart");
  const std::string row = "rail-row-" + rail.buttons[0].rail_id();
  EXPECT_TRUE(find(row.c_str()));

  click("rail-reset");
  EXPECT_EQ(rail.left, config::settings::Rail{}.left);
  EXPECT_EQ(rail.buttons.size(), 1u);

  drop_on("title-row-bench-search", {rail_drag::Kind::TitleBench, "lock", "Vault lock", "lock"});
  EXPECT_EQ(dialog_->working().titlebar.workbench,
            (std::vector<std::string>{"portable", "lock", "search", "rail-left", "rail-right",
                                      "mode", "settings"}));
  drop_on("title-row-mini-mode", {rail_drag::Kind::TitleBench, "portable", "", "box"});
  EXPECT_EQ(dialog_->working().titlebar.mini, config::settings::TitleBar{}.mini);
  click("title-show-mini-lock");
  EXPECT_EQ(dialog_->working().titlebar.mini,
            (std::vector<std::string>{"mode", "settings", "lock"}));
}

TEST_F(Pages, AProfileDroppedOnAnotherRowTakesItsPlace) {
  Settings s;
  s.local_terminal.profiles = {
      config::settings::LocalProfile{.id = "custom-1", .name = "Work", .command = "zsh"}};
  open(s, Page::LocalTerminals);
  drop_on("local-row-0", {rail_drag::Kind::Profile, "2", "Work", "terminal"});
  EXPECT_EQ(dialog_->working().local_terminal.order,
            (std::vector<std::string>{"custom-1", "shell:/bin/bash", "shell:/bin/sh"}));
}

// Qt's own drag loop with the real pointer: press on a row of the left toolbar, move onto a row
// of the right one, let go.
using SettingsOnX11 = Pages;
TEST_F(SettingsOnX11, RealPointerDragsAToolbarButtonToTheOtherRail) {
  namespace x11 = tarnwick::testing::x11;
  if (auto why = x11::missing()) GTEST_SKIP() << *why;
  window_.move(0, 0);
  open({}, Page::ToolbarsTitleBar);
  auto* from = find("rail-row-files");
  auto* onto = find("rail-row-info");
  ASSERT_TRUE(from && onto);
  const QPoint grab = from->mapToGlobal(QPoint(from->width() / 3, from->height() / 2));
  const QPoint target = onto->mapToGlobal(QPoint(onto->width() / 3, onto->height() / 2));
  auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
  const auto& rail = dialog_->working().rail;
  std::vector<x11::Step> steps{
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(grab)); },
       [&] { return near(QCursor::pos(), grab); }},
      {[&] {
         x11::xdotool({"mousedown", "1"});
       },
       [&] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }},
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(grab + QPoint(30, 12))); },
       [&] { return near(QCursor::pos(), grab + QPoint(30, 12)); }},
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(target)); },
       [&] { return near(QCursor::pos(), target); }},
      {[&] {
         x11::xdotool({"mouseup", "1"});
       },
       [&] {
         return std::find(rail.right.begin(), rail.right.end(), "files") != rail.right.end();
       }},
  };
  const std::size_t done = x11::run(steps);
  ASSERT_EQ(done, steps.size()) << "stopped at step " << done;
  EXPECT_EQ(rail.left, (std::vector<std::string>{"terminal", "snippets"}));
  EXPECT_EQ(rail.right,
            (std::vector<std::string>{"tunnels", "files", "info", "separator", "web", "ai"}));
}

}  // namespace
}  // namespace tarnwick::settings
