#pragma once

// The commands a user can bind to a key, the table that names them (shared with the shortcut page
// of the settings dialog) and the lookup of a keystroke in the user's key map.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/key_combo.hpp"
#include "i18n/keys.hpp"
#include "terminal/workspace/kinds.hpp"

namespace tarnwick::commands {

enum class Cmd : std::uint8_t {
  NewTerminal = 0,
  NewLocalTerminal,
  PickLocalTerminal,
  CloseTab,
  NextTab,
  PrevTab,
  MoveToWindow,
  SplitRight,
  SplitDown,
  FocusLeft,
  FocusRight,
  FocusUp,
  FocusDown,
  NewPage,
  NextPage,
  PrevPage,
  RenamePage,
  ClosePage,
  NextWorkspace,
  PrevWorkspace,
  ConnectionCenter,
  CloseWorkspace,
  Find,
  Copy,
  Paste,
  ZoomIn,
  ZoomOut,
  ZoomReset,
  Files,
  Snippets,
  Tunnels,
  QuickConnect,
  Settings,
  LockVault,
  NewWindow,
  Fullscreen,
  ToggleMini,
  ToggleLeftRail,
  ToggleRightRail,
  None = 255,
};

inline constexpr std::size_t COMMAND_COUNT = 39;

struct Command {
  std::string_view id;  // the key of the [keys] table
  i18n::Key title;
  Cmd cmd;
  std::uint8_t group;  // 0 tabs .. 6 application
};

// In the order the shortcut page lists them; not the order of `Cmd`.
const std::array<Command, COMMAND_COUNT>& table();
// The row with exactly this id.
const Command* find(std::string_view id);
const Command* row_of(Cmd cmd);
i18n::Key group_title(std::uint8_t group);
// The variant's own name, used in log lines; "None" for 255 and anything unknown.
std::string_view debug_name(Cmd cmd);
// The commands the shell runs itself rather than handing them to a workspace.
bool is_app_command(Cmd cmd);
// The workspace's own value for a command it handles; none for the application commands.
std::optional<workspace::Cmd> for_workspace(Cmd cmd);

// A key pressed, as the window saw it: the key's name in the vocabulary of `KeyCombo` (lower
// case; a modifier pressed alone is "control", "alt", "shift", "platform" or "function").
struct Keystroke {
  std::string key;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool platform = false;
  bool function = false;
};

using KeyMap = std::map<std::string, config::KeyCombo>;

std::optional<config::KeyCombo> combo_of(const Keystroke& stroke);
// The command bound to the keystroke, or `Cmd::None`.
Cmd bound(const KeyMap& keys, const Keystroke& stroke);

using Preset = std::vector<std::pair<std::string_view, std::string_view>>;
// The usual keys of Windows Terminal, offered on the shortcut page.
const Preset& windows_terminal_preset();
std::vector<std::pair<std::string, config::KeyCombo>> preset_keys(const Preset& preset);
// How many entries of the map applying the preset would remove.
std::size_t preset_replaces(const KeyMap& keys, const Preset& preset);
// Returns the number of keys set.
std::size_t apply_preset(KeyMap& keys, const Preset& preset);

}  // namespace tarnwick::commands
