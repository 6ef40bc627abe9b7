#pragma once

// One key binding: a key and four modifier flags, with its text form ("ctrl+shift+w") as kept in
// settings.toml and its label ("Ctrl+Shift+W") as shown to people.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarnwick::config {

struct KeyCombo {
  std::string key;  // lower case: a named key, a function key or one character
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool cmd = false;  // Super / the Windows key / Command

  bool operator==(const KeyCombo&) const = default;

  static std::optional<KeyCombo> parse(std::string_view text);
  // The text form; parsing it gives the same combo back.
  std::string text() const;
  std::string label() const;
  // (shift, key) as people see it: a shifted symbol shows as Shift and its base key.
  std::pair<bool, std::string> shown_key() const;
  // Whether it may be bound to a command: a modifier other than Shift, or a function key.
  bool allowed() const;
  // Whether programs inside a terminal commonly need it (Ctrl+C, Alt+B, Ctrl+Left...).
  bool used_by_terminals() const;
};

}  // namespace tarnwick::config
