#pragma once

// The Shortcuts page's rules: recording a key for one command, the clash with another command,
// the warning notes, "Clear all" and the Windows Terminal preset. They work on the working
// copy's key map and the page's own state, so the page only draws what they leave.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/commands/commands.hpp"

namespace tarnwick::settings::keys {

using commands::KeyMap;
using commands::Keystroke;

struct KeyClash {
  config::KeyCombo combo;
  std::string command;  // the row that recorded it
  std::string other;    // the table command that holds it already
  bool operator==(const KeyClash&) const = default;
};

struct KeysState {
  std::optional<std::string> recording;
  std::optional<KeyClash> clash;
  std::optional<std::string> key_note;
  std::optional<std::string> key_note_for;
  std::optional<std::size_t> preset_confirm;
  std::optional<std::size_t> preset_done;
};

// What a key-down did while a row recorded.
enum class Recorded {
  NotRecording,  // the key goes on as usual
  Cancelled,
  Waiting,  // a modifier alone
  Refused,  // the need-modifier note, still recording
  Clash,
  Bound,
};

// "Set" / "Change": this row records; any other row stops.
void start(KeysState& s, const std::string& command);
// "Cancel" while recording, and Escape.
void cancel(KeysState& s);
Recorded record(KeysState& s, KeyMap& keys, const Keystroke& stroke);
// Binds the combo to the command and sets the row's note.
void assign(KeysState& s, KeyMap& keys, const std::string& command, const config::KeyCombo& combo);
void use_clash_here(KeysState& s, KeyMap& keys);
void keep_clash(KeysState& s);
void clear(KeysState& s, KeyMap& keys, const std::string& command);
void clear_all(KeysState& s, KeyMap& keys);
// The preset button: applies at once when nothing of the user's would be replaced, else asks.
void press_preset(KeysState& s, KeyMap& keys);
void apply_preset(KeysState& s, KeyMap& keys);
void cancel_preset(KeysState& s);
// Another page shows: nothing records, no clash or note is left over.
void left_page(KeysState& s);

// Whether any command of the table has a binding (stale ids do not count).
bool any_bound(const KeyMap& keys);
// The row passes the filter typed as `text` (trimmed and lower-cased here).
bool command_matches(const commands::Command& c, std::string_view text, const KeyMap& keys);
// The caps of a label: "Ctrl+Shift+W" is Ctrl, Shift, W; "Ctrl++" is Ctrl, +.
std::vector<std::string> key_caps(std::string_view label);
// A key that Chinese input methods take before any program sees it.
bool input_method_key(const config::KeyCombo& c);

}  // namespace tarnwick::settings::keys
