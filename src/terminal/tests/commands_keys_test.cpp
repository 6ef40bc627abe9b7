/*
 * Follows a key press from the Qt event to the command it runs. keystroke_of() turns the event
 * into a Keystroke, combo_of() makes a combination of it or rejects it, and bound() looks that up
 * in a key map. KeyGate does this ahead of the focused widget and holds back the keys its callback
 * accepts. The tests also check the command table and the merging of a preset into a user's map.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <set>

#include "i18n/i18n.hpp"
#include "terminal/commands/commands.hpp"
#include "terminal/commands/key_gate.hpp"

namespace tarnwick::commands {
namespace {

// Uses EXPECT because ASSERT works only in functions that return void; a bad text fails the test
// and yields an empty combination.
config::KeyCombo combo(std::string_view text) {
  auto c = config::KeyCombo::parse(text);
  EXPECT_TRUE(c) << text;
  return c.value_or(config::KeyCombo{});
}

Keystroke stroke(std::string key, bool ctrl = false, bool alt = false, bool shift = false) {
  return Keystroke{std::move(key), ctrl, alt, shift, false, false};
}

TEST(CommandsTable, EveryCommandOnceWithTitleAndGroupInOrder) {
  std::set<Cmd> cmds;
  std::set<std::string_view> ids;
  std::uint8_t last_group = 0;
  // Walks the table by reference, since find() and row_of() are compared by address: they must
  // return the table's own rows, not copies.
  for (const auto& row : table()) {
    EXPECT_TRUE(cmds.insert(row.cmd).second) << row.id;
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    // Groups may only rise from row to row, so the rows of one group lie together.
    EXPECT_GE(row.group, last_group) << row.id;
    last_group = row.group;
    EXPECT_EQ(find(row.id), &row);
    EXPECT_EQ(row_of(row.cmd), &row);
    // A title the catalogue lacks would come back as its id.
    EXPECT_EQ(std::string(i18n::t_in(i18n::Locale::english(), row.title)).find("cmd-"),
              std::string::npos)
        << row.id;
    // Each command belongs either to the application or to the workspace, never to both or
    // neither.
    EXPECT_EQ(for_workspace(row.cmd).has_value(), !is_app_command(row.cmd)) << row.id;
  }
  // A new command has to raise this count.
  EXPECT_EQ(cmds.size(), 39u);
  EXPECT_EQ(last_group, 6);
  EXPECT_EQ(find("tab.new"), nullptr);
  EXPECT_EQ(std::string(i18n::t_in(i18n::Locale::english(), group_title(1))), "Splits and panes");
  EXPECT_EQ(debug_name(Cmd::ToggleRightRail), "ToggleRightRail");
  EXPECT_EQ(debug_name(Cmd::None), "None");
  EXPECT_EQ(*for_workspace(Cmd::Tunnels), workspace::Cmd::Tunnels);
}

TEST(CommandsKeys, LookupInTheKeyMap) {
  // Two combinations are shared on purpose. By id, tab.new_terminal comes before
  // terminal.new_local and so wins. aaa.unknown comes before tab.next but names no command, so the
  // lookup ends there with None instead of going on.
  const KeyMap keys{
      {"tab.new_terminal", combo("ctrl+shift+t")},
      {"terminal.new_local", combo("ctrl+shift+t")},
      {"tab.close", combo("shift+w")},
      {"app.fullscreen", combo("f11")},
      {"app.settings", combo("ctrl+,")},
      {"pane.split_right", combo("alt+shift+=")},
      {"aaa.unknown", combo("ctrl+k")},
      {"tab.next", combo("ctrl+k")},
  };
  struct Case {
    const char* name;
    Keystroke stroke;
    Cmd want;
  } cases[] = {
      {"first id of a shared combination wins", stroke("t", true, false, true), Cmd::NewTerminal},
      {"shift alone never binds", stroke("w", false, false, true), Cmd::None},
      {"a function key alone binds", stroke("f11"), Cmd::Fullscreen},
      {"ctrl with a symbol", stroke(",", true), Cmd::Settings},
      {"shifted symbol as the keyboard sends it", stroke("+", false, true, true), Cmd::SplitRight},
      {"unknown id hides later commands", stroke("k", true), Cmd::None},
      {"modifier pressed alone", stroke("control", true), Cmd::None},
      {"unbound", stroke("q", true), Cmd::None},
      {"extra modifier", stroke(",", true, true), Cmd::None},
  };
  for (const auto& c : cases) EXPECT_EQ(bound(keys, c.stroke), c.want) << c.name;
  EXPECT_EQ(bound(KeyMap{}, stroke("f11")), Cmd::None);
  EXPECT_FALSE(combo_of(stroke("")));
}

TEST(CommandsKeys, PresetReplacesClashingEntries) {
  // tab.close holds the combination that the preset gives to terminal.new_local, and page.new
  // holds one the preset leaves alone.
  KeyMap keys{{"tab.close", combo("ctrl+shift+t")}, {"page.new", combo("ctrl+shift+p")}};
  // The second entry has a word that is no key, so it is left out and one entry remains.
  const Preset with_bad{{"tab.next", "ctrl+tab"}, {"tab.close", "ctrl+nonsense+w"}};
  EXPECT_EQ(preset_keys(with_bad).size(), 1u);

  // Counted before the preset is applied, while the user's own tab.close is still in the map.
  EXPECT_EQ(preset_replaces(keys, windows_terminal_preset()), 1u);
  EXPECT_EQ(apply_preset(keys, windows_terminal_preset()), 19u);
  EXPECT_EQ(keys.at("tab.close"), combo("ctrl+shift+w"));
  EXPECT_EQ(keys.at("terminal.new_local"), combo("ctrl+shift+t"));
  EXPECT_EQ(keys.at("page.new"), combo("ctrl+shift+p"));
  // The 19 preset entries plus page.new; tab.close is among the 19, so it is not counted twice.
  EXPECT_EQ(keys.size(), 20u);
  // Alt+Shift+- arrives as Alt with the shifted symbol.
  EXPECT_EQ(bound(keys, stroke("_", false, true, true)), Cmd::SplitDown);
}

// A window whose focused line edit records what reaches it.
struct GateWindow {
  QWidget window;
  QLineEdit* edit = new QLineEdit;
  GateWindow() {
    auto* layout = new QVBoxLayout(&window);
    // Adding the edit to the layout makes it a child of the window, which then deletes it.
    layout->addWidget(edit);
    window.show();
    // Focus is given only within the active window, so this comes before setFocus().
    QApplication::setActiveWindow(&window);
    edit->setFocus();
  }
};

TEST(CommandsKeys, BoundKeysStopBeforeTheFocusedView) {
  GateWindow w;
  const KeyMap keys{{"tab.close", combo("ctrl+shift+w")}, {"app.fullscreen", combo("f11")}};
  std::vector<std::pair<Cmd, std::string>> ran;
  bool modal = false;
  // True holds the key back from the line edit, false lets it through. The callback refers to the
  // locals above, so the gate is declared after them and is destroyed first.
  KeyGate gate(&w.window, [&](const Keystroke& s, const std::string& printed) {
    Cmd cmd = bound(keys, s);
    if (cmd == Cmd::None || modal) return false;
    ran.emplace_back(cmd, printed);
    return true;
  });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));

  QTest::keyClick(w.edit, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(w.edit, Qt::Key_F11);
  QTest::keyClick(w.edit, Qt::Key_A);
  modal = true;
  QTest::keyClick(w.edit, Qt::Key_F11);  // taken by nothing while a dialog is up

  // The second F11 was refused while `modal` was set, so it is not in the list.
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, Cmd::CloseTab);
  EXPECT_EQ(ran[0].second, "Ctrl+Shift+W");
  EXPECT_EQ(ran[1].first, Cmd::Fullscreen);
  // Only the unbound A reached the edit; the bound keys left no trace in it.
  EXPECT_EQ(w.edit->text(), "a");
}

TEST(CommandsKeys, KeystrokesOfKeyEvents) {
  // Qt reports Shift+Tab as Backtab, and it must come out as "shift+tab". Shift with Plus is named
  // by the unshifted key, "=". A modifier alone and a letter with Shift alone give no combination.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* want;  // the combination's text, or "" for none
  } cases[] = {
      {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+t"},
      {Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, "alt+shift+="},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+tab"},
      {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+space"},
      {Qt::Key_F5, Qt::NoModifier, "f5"},
      {Qt::Key_Left, Qt::ControlModifier | Qt::MetaModifier, "ctrl+cmd+left"},
      {Qt::Key_Control, Qt::ControlModifier, ""},
      {Qt::Key_A, Qt::ShiftModifier, ""},
  };
  for (const auto& c : cases) {
    // Built without any text, so the result has to come from the key code and the modifiers.
    QKeyEvent ev(QEvent::KeyPress, c.key, c.mods);
    auto got = combo_of(keystroke_of(ev));
    EXPECT_EQ(got ? got->text() : std::string(), c.want) << c.want;
  }
}

}  // namespace
}  // namespace tarnwick::commands
