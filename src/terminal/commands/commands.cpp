/*
 * Holds the command table and translates between command ids, enum values, keystrokes and key
 * bindings. A keystroke is turned into a normalised combo, looked up in the user's key map to get
 * an id, and the id is looked up in the table to get the command. Commands then divide into those
 * the application handles and those passed on to the workspace. Presets work on the same key map:
 * they are parsed into id and combo pairs, compared with the existing bindings and merged in.
 */
#include "terminal/commands/commands.hpp"

namespace tarnwick::commands {
namespace {

using K = i18n::Key;

// The last field of a row is an index into kGroups, 0 to 6. The ids are what key maps and presets
// refer to, so changing one here leaves bindings under the old id without a command.
constexpr std::array<Command, COMMAND_COUNT> kTable{{
    {"tab.new_terminal", K::cmd_tab_new_terminal, Cmd::NewTerminal, 0},
    {"tab.close", K::cmd_tab_close, Cmd::CloseTab, 0},
    {"tab.next", K::cmd_tab_next, Cmd::NextTab, 0},
    {"tab.previous", K::cmd_tab_previous, Cmd::PrevTab, 0},
    {"tab.move_to_window", K::cmd_tab_move_to_window, Cmd::MoveToWindow, 0},
    {"pane.split_right", K::cmd_pane_split_right, Cmd::SplitRight, 1},
    {"pane.split_down", K::cmd_pane_split_down, Cmd::SplitDown, 1},
    {"pane.focus_left", K::cmd_pane_focus_left, Cmd::FocusLeft, 1},
    {"pane.focus_right", K::cmd_pane_focus_right, Cmd::FocusRight, 1},
    {"pane.focus_up", K::cmd_pane_focus_up, Cmd::FocusUp, 1},
    {"pane.focus_down", K::cmd_pane_focus_down, Cmd::FocusDown, 1},
    {"page.new", K::cmd_page_new, Cmd::NewPage, 2},
    {"page.next", K::cmd_page_next, Cmd::NextPage, 2},
    {"page.previous", K::cmd_page_previous, Cmd::PrevPage, 2},
    {"page.rename", K::cmd_page_rename, Cmd::RenamePage, 2},
    {"page.close", K::cmd_page_close, Cmd::ClosePage, 2},
    {"workspace.next", K::cmd_workspace_next, Cmd::NextWorkspace, 3},
    {"workspace.previous", K::cmd_workspace_previous, Cmd::PrevWorkspace, 3},
    {"workspace.connection_center", K::cmd_workspace_center, Cmd::ConnectionCenter, 3},
    {"workspace.close", K::cmd_workspace_close, Cmd::CloseWorkspace, 3},
    {"terminal.new_local", K::cmd_terminal_new_local, Cmd::NewLocalTerminal, 4},
    {"terminal.new_local_pick", K::cmd_terminal_pick_local, Cmd::PickLocalTerminal, 4},
    {"terminal.find", K::cmd_terminal_find, Cmd::Find, 4},
    {"terminal.copy", K::cmd_terminal_copy, Cmd::Copy, 4},
    {"terminal.paste", K::cmd_terminal_paste, Cmd::Paste, 4},
    {"terminal.zoom_in", K::cmd_terminal_zoom_in, Cmd::ZoomIn, 4},
    {"terminal.zoom_out", K::cmd_terminal_zoom_out, Cmd::ZoomOut, 4},
    {"terminal.zoom_reset", K::cmd_terminal_zoom_reset, Cmd::ZoomReset, 4},
    {"panel.files", K::cmd_panel_files, Cmd::Files, 5},
    {"panel.snippets", K::cmd_panel_snippets, Cmd::Snippets, 5},
    {"panel.tunnels", K::cmd_panel_tunnels, Cmd::Tunnels, 5},
    {"app.quick_connect", K::cmd_app_quick_connect, Cmd::QuickConnect, 6},
    {"app.settings", K::cmd_app_settings, Cmd::Settings, 6},
    {"app.lock_vault", K::cmd_app_lock_vault, Cmd::LockVault, 6},
    {"app.new_window", K::cmd_app_new_window, Cmd::NewWindow, 6},
    {"app.fullscreen", K::cmd_app_fullscreen, Cmd::Fullscreen, 6},
    {"app.toggle_mini", K::cmd_app_toggle_mini, Cmd::ToggleMini, 6},
    {"app.toggle_left_rail", K::cmd_app_toggle_left_rail, Cmd::ToggleLeftRail, 6},
    {"app.toggle_right_rail", K::cmd_app_toggle_right_rail, Cmd::ToggleRightRail, 6},
}};

// Indexed by the numeric value of Cmd, so the order must follow the enumeration and not kTable,
// whose rows are sorted by group. A missing entry would still compile, leaving an empty name at
// the end and shifting those after the gap.
constexpr std::array<std::string_view, COMMAND_COUNT> kNames{
    "NewTerminal",
    "NewLocalTerminal",
    "PickLocalTerminal",
    "CloseTab",
    "NextTab",
    "PrevTab",
    "MoveToWindow",
    "SplitRight",
    "SplitDown",
    "FocusLeft",
    "FocusRight",
    "FocusUp",
    "FocusDown",
    "NewPage",
    "NextPage",
    "PrevPage",
    "RenamePage",
    "ClosePage",
    "NextWorkspace",
    "PrevWorkspace",
    "ConnectionCenter",
    "CloseWorkspace",
    "Find",
    "Copy",
    "Paste",
    "ZoomIn",
    "ZoomOut",
    "ZoomReset",
    "Files",
    "Snippets",
    "Tunnels",
    "QuickConnect",
    "Settings",
    "LockVault",
    "NewWindow",
    "Fullscreen",
    "ToggleMini",
    "ToggleLeftRail",
    "ToggleRightRail",
};

constexpr std::array<K, 7> kGroups{K::cmdgroup_tabs,       K::cmdgroup_panes,    K::cmdgroup_pages,
                                   K::cmdgroup_workspaces, K::cmdgroup_terminal, K::cmdgroup_panels,
                                   K::cmdgroup_app};

// True for a key that cannot complete a combo: no key at all, or a modifier pressed by itself.
// Without this, holding Control on the way to a shortcut would be treated as a keystroke of its
// own.
bool lone_modifier(std::string_view key) {
  return key.empty() || key == "alt" || key == "shift" || key == "control" || key == "platform" ||
         key == "function";
}

}  // namespace

const std::array<Command, COMMAND_COUNT>& table() { return kTable; }

// Exact, case-sensitive match. The pointer refers to the static table, so it stays valid and must
// not be freed; an unknown id gives null.
const Command* find(std::string_view id) {
  for (const auto& row : kTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const Command* row_of(Cmd cmd) {
  for (const auto& row : kTable) {
    if (row.cmd == cmd) return &row;
  }
  return nullptr;
}

// The bounds-checked access throws std::out_of_range for a group above 6.
i18n::Key group_title(std::uint8_t group) { return kGroups.at(group); }

std::string_view debug_name(Cmd cmd) {
  auto i = static_cast<std::size_t>(cmd);
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

// Decides who runs a command. A command added to the enumeration but not listed here falls to the
// default and is routed to the workspace by for_workspace.
bool is_app_command(Cmd cmd) {
  switch (cmd) {
    case Cmd::NewLocalTerminal:
    case Cmd::PickLocalTerminal:
    case Cmd::NextWorkspace:
    case Cmd::PrevWorkspace:
    case Cmd::ConnectionCenter:
    case Cmd::CloseWorkspace:
    case Cmd::QuickConnect:
    case Cmd::Settings:
    case Cmd::LockVault:
    case Cmd::NewWindow:
    case Cmd::Fullscreen:
    case Cmd::ToggleMini:
    case Cmd::ToggleLeftRail:
    case Cmd::ToggleRightRail: return true;
    default: return false;
  }
}

std::optional<workspace::Cmd> for_workspace(Cmd cmd) {
  // None needs its own test because is_app_command returns false for it, and it would otherwise be
  // cast like a workspace command.
  if (cmd == Cmd::None || is_app_command(cmd)) return std::nullopt;
  // The workspace's enumeration keeps the table's byte values for the commands it handles.
  return static_cast<workspace::Cmd>(static_cast<std::uint8_t>(cmd));
}

std::optional<config::KeyCombo> combo_of(const Keystroke& stroke) {
  if (lone_modifier(stroke.key)) return std::nullopt;
  // Going through the text form gives a keystroke the same normal form as a written binding: a
  // shifted symbol ("alt+shift+=" is Alt with "+") drops its Shift either way.
  std::string text;
  // The platform key is written as "cmd", the spelling used for the text form. Control and Shift
  // with t, for example, build "ctrl+shift+t", the same text the preset uses.
  if (stroke.ctrl) text += "ctrl+";
  if (stroke.alt) text += "alt+";
  if (stroke.shift) text += "shift+";
  if (stroke.platform) text += "cmd+";
  text += stroke.key;
  auto combo = config::KeyCombo::parse(text);
  // A keystroke that doesn't parse, or whose combo is not allowed as a binding, counts as no
  // combo, so bound returns None for it.
  if (!combo || !combo->allowed()) return std::nullopt;
  return combo;
}

Cmd bound(const KeyMap& keys, const Keystroke& stroke) {
  // Skips building and parsing a text for every keystroke when nothing is bound.
  if (keys.empty()) return Cmd::None;
  auto combo = combo_of(stroke);
  if (!combo) return Cmd::None;
  for (const auto& [id, bound_combo] : keys) {
    if (bound_combo == *combo) {
      // The first match decides, even when its id names no command: the map's order is the
      // tie-break the user can see in the file.
      const Command* row = find(id);
      return row ? row->cmd : Cmd::None;
    }
  }
  return Cmd::None;
}

const Preset& windows_terminal_preset() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The ids
  // must match those in kTable, as nothing here checks them.
  static const Preset preset{
      {"terminal.new_local", "ctrl+shift+t"},
      {"tab.new_terminal", "ctrl+shift+d"},
      {"terminal.new_local_pick", "ctrl+shift+space"},
      {"tab.close", "ctrl+shift+w"},
      {"tab.next", "ctrl+tab"},
      {"tab.previous", "ctrl+shift+tab"},
      {"pane.split_right", "alt+shift+="},
      {"pane.split_down", "alt+shift+-"},
      {"pane.focus_left", "ctrl+alt+left"},
      {"pane.focus_right", "ctrl+alt+right"},
      {"pane.focus_up", "ctrl+alt+up"},
      {"pane.focus_down", "ctrl+alt+down"},
      {"terminal.find", "ctrl+shift+g"},
      {"terminal.zoom_in", "ctrl+="},
      {"terminal.zoom_out", "ctrl+-"},
      {"terminal.zoom_reset", "ctrl+0"},
      {"app.new_window", "ctrl+shift+n"},
      {"app.settings", "ctrl+,"},
      {"app.fullscreen", "f11"},
  };
  return preset;
}

// Entries whose text doesn't parse are left out, so the result can be shorter than the preset.
std::vector<std::pair<std::string, config::KeyCombo>> preset_keys(const Preset& preset) {
  std::vector<std::pair<std::string, config::KeyCombo>> out;
  for (auto [id, text] : preset) {
    if (auto combo = config::KeyCombo::parse(text)) out.emplace_back(std::string(id), *combo);
  }
  return out;
}

namespace {

// With the Windows Terminal preset, "tab.close" on ctrl+w is replaced, but on ctrl+shift+w it
// stays. "terminal.copy" on ctrl+shift+t goes, because "terminal.new_local" takes that key.
bool replaced_by(const std::pair<const std::string, config::KeyCombo>& entry,
                 const std::vector<std::pair<std::string, config::KeyCombo>>& pairs) {
  // A preset command is replaced only when its key differs: one already on the preset's key is
  // not the user's to lose. Any other entry goes when it holds one of the preset's keys.
  for (const auto& [id, combo] : pairs) {
    // This search by id has to finish before the search by key: a preset command already on its
    // own key would match there and be counted as replaced.
    if (entry.first == id) return entry.second != combo;
  }
  for (const auto& [id, combo] : pairs) {
    if (entry.second == combo) return true;
  }
  return false;
}

}  // namespace

// Counts the user's bindings that apply_preset would drop or change. Both use replaced_by, so the
// number is accurate only when taken before the preset is applied to the same map.
std::size_t preset_replaces(const KeyMap& keys, const Preset& preset) {
  auto pairs = preset_keys(preset);
  std::size_t n = 0;
  for (const auto& entry : keys) n += replaced_by(entry, pairs) ? 1 : 0;
  return n;
}

std::size_t apply_preset(KeyMap& keys, const Preset& preset) {
  auto pairs = preset_keys(preset);
  // Clears conflicting entries before inserting. An unrelated command left on a preset key could
  // come first in the map, and bound would then choose it over the preset's command.
  std::erase_if(keys, [&](const auto& entry) { return replaced_by(entry, pairs); });
  for (auto& [id, combo] : pairs) keys.insert_or_assign(id, combo);
  // The number of preset bindings written, including those that were already in place, not the
  // number replaced. A map holding just "terminal.copy" on ctrl+shift+t gives 1 from
  // preset_replaces, but 19 here if every preset entry parses.
  return pairs.size();
}

}  // namespace tarnwick::commands
