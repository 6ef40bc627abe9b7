/*
 * Moves the state of a key recording and of the preset from step to step, working only on the
 * KeysState and KeyMap passed in; the caller redraws. start marks a command, and record turns each
 * keystroke into an outcome: it binds through assign at once, or leaves a KeyClash for
 * use_clash_here or keep_clash to settle. press_preset likewise applies directly or leaves a count
 * that waits for apply_preset or cancel_preset. Ids outside the command table are stale: they
 * neither clash nor count as bound.
 */
#include <algorithm>
#include <cctype>

#include "i18n/i18n.hpp"
#include "terminal/settings/keys.hpp"

namespace tarnwick::settings::keys {

namespace {

using K = i18n::Key;

bool lone_modifier(std::string_view key) {
  return key == "alt" || key == "shift" || key == "control" || key == "platform" ||
         key == "function";
}

// Works byte by byte. The cast matters for UTF-8 text, whose bytes above 127 could otherwise reach
// tolower as negative values, which is undefined.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool in_table(std::string_view id) { return commands::find(id) != nullptr; }

void drop_note(KeysState& s) {
  s.key_note.reset();
  s.key_note_for.reset();
}

}  // namespace

// The command keeps its present binding while it records; assign replaces it only once a usable
// combo arrives.
void start(KeysState& s, const std::string& command) {
  s.recording = command;
  s.clash.reset();
  drop_note(s);
}

void cancel(KeysState& s) {
  s.recording.reset();
  drop_note(s);
}

Recorded record(KeysState& s, KeyMap& keys, const Keystroke& stroke) {
  if (!s.recording) return Recorded::NotRecording;
  // Only a bare Escape cancels. With a modifier, as in Ctrl+Escape, it goes on to combo_of like
  // other keys.
  if (stroke.key == "escape" && !stroke.ctrl && !stroke.alt && !stroke.shift && !stroke.platform &&
      !stroke.function) {
    cancel(s);
    return Recorded::Cancelled;
  }
  auto combo = commands::combo_of(stroke);
  if (!combo) {
    if (lone_modifier(stroke.key)) return Recorded::Waiting;
    s.key_note = std::string(i18n::t(K::keys_need_modifier));
    s.key_note_for = *s.recording;
    return Recorded::Refused;
  }
  // The id is copied before the reset destroys it. Recording ends here for a clash too, so later
  // keys act normally while the question is open.
  const std::string command = *s.recording;
  s.recording.reset();
  // Only a command of the table can clash: an entry under an id the program no longer knows does
  // nothing when pressed, and `assign` takes its combo away. Stopping at such an entry would let
  // a table command further down keep the combo and win the lookup over the new binding.
  for (const auto& [id, bound] : keys) {
    // Pressing the combo the command already has is no clash; it is simply bound again.
    if (id == command || bound != *combo || !in_table(id)) continue;
    s.clash = KeyClash{*combo, command, id};
    return Recorded::Clash;
  }
  assign(s, keys, command, *combo);
  return Recorded::Bound;
}

// True for Ctrl+Shift+F, Ctrl+Space and Ctrl+. alone. Shift decides which set applies, so plain
// Ctrl+F and Ctrl+Shift+Space are both false.
bool input_method_key(const config::KeyCombo& c) {
  if (!c.ctrl || c.alt || c.cmd) return false;
  return c.shift ? c.key == "f" : (c.key == "space" || c.key == ".");
}

// No other table command may hold the combo by now: record checks for it and use_clash_here erases
// the holder first. When both warnings fit, the input method one is shown.
void assign(KeysState& s, KeyMap& keys, const std::string& command, const config::KeyCombo& combo) {
  const std::string label = combo.label();
  if (input_method_key(combo)) {
    s.key_note = i18n::tf(K::keys_ime_takes, {{"key", label}});
  } else if (combo.used_by_terminals()) {
    s.key_note = i18n::tf(K::keys_terminal_uses, {{"key", label}});
  } else {
    s.key_note.reset();
  }
  s.key_note_for = command;
  // The key lookup takes the first entry in id order: a stale id holding the same combo would
  // sort before some commands and make the new binding do nothing.
  std::erase_if(keys, [&](const auto& entry) {
    return entry.first != command && entry.second == combo && !in_table(entry.first);
  });
  keys.insert_or_assign(command, combo);
}

void use_clash_here(KeysState& s, KeyMap& keys) {
  if (!s.clash) return;
  // Moved out first, because the reset destroys the clash whose fields are still needed.
  KeyClash c = std::move(*s.clash);
  s.clash.reset();
  keys.erase(c.other);
  assign(s, keys, c.command, c.combo);
}

void keep_clash(KeysState& s) { s.clash.reset(); }

// A note that belongs to another row stays.
void clear(KeysState& s, KeyMap& keys, const std::string& command) {
  keys.erase(command);
  if (s.key_note_for == command) drop_note(s);
}

void clear_all(KeysState& s, KeyMap& keys) {
  std::erase_if(keys, [](const auto& entry) { return in_table(entry.first); });
  drop_note(s);
  s.clash.reset();
  s.preset_confirm.reset();
  s.preset_done.reset();
}

// The count is of bindings the preset would replace. At zero there is nothing to ask, so it
// applies directly.
void press_preset(KeysState& s, KeyMap& keys) {
  const std::size_t n = commands::preset_replaces(keys, commands::windows_terminal_preset());
  if (n == 0) {
    apply_preset(s, keys);
    return;
  }
  s.preset_confirm = n;
  s.preset_done.reset();
}

void apply_preset(KeysState& s, KeyMap& keys) {
  s.preset_done = commands::apply_preset(keys, commands::windows_terminal_preset());
  s.preset_confirm.reset();
  drop_note(s);
  s.clash.reset();
}

void cancel_preset(KeysState& s) { s.preset_confirm.reset(); }

void left_page(KeysState& s) {
  s.recording.reset();
  s.clash.reset();
  drop_note(s);
}

bool any_bound(const KeyMap& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [](const auto& entry) { return in_table(entry.first); });
}

bool command_matches(const commands::Command& c, std::string_view text, const KeyMap& keys) {
  auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return true;
  auto last = text.find_last_not_of(" \t\r\n\f\v");
  const std::string query = lower(text.substr(first, last - first + 1));
  // A match in the title, the id or the label of the bound combo is enough, so typing "ctrl" also
  // finds rows by their keys.
  if (lower(std::string(i18n::t(c.title))).find(query) != std::string::npos) return true;
  if (c.id.find(query) != std::string_view::npos) return true;
  auto it = keys.find(std::string(c.id));
  return it != keys.end() && lower(it->second.label()).find(query) != std::string::npos;
}

// The text is cut at each plus and empty pieces are skipped, so a plus that is itself the key is
// added at the end. "Ctrl++" yields "Ctrl", then two empty pieces, then "+". An empty label gives
// no caps.
std::vector<std::string> key_caps(std::string_view label) {
  std::vector<std::string> caps;
  std::size_t from = 0;
  while (from <= label.size()) {
    auto plus = label.find('+', from);
    if (plus == std::string_view::npos) plus = label.size();
    if (plus > from) caps.emplace_back(label.substr(from, plus - from));
    from = plus + 1;
  }
  if (label == "+" || label.ends_with("++")) caps.emplace_back("+");
  return caps;
}

}  // namespace tarnwick::settings::keys
