/*
 * Turns typed key bindings into one canonical KeyCombo and back into text and labels. parse
 * lowercases, splits, maps aliases, reads the modifiers and lastly folds Shift plus a symbol key
 * into the symbol itself; text and label both start from shown_key, which undoes that fold. The
 * fold lets differently written bindings compare equal, so a combo filled in by hand must follow
 * it too.
 */
#include "config/key_combo.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <vector>

#include "config/utf8.hpp"

namespace tarnwick::config {
namespace {

// US layout: the symbol each base key gives with Shift.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kShifted{{
    {"1", "!"},  {"2", "@"}, {"3", "#"},  {"4", "$"}, {"5", "%"}, {"6", "^"}, {"7", "&"},
    {"8", "*"},  {"9", "("}, {"0", ")"},  {"-", "_"}, {"=", "+"}, {"[", "{"}, {"]", "}"},
    {"\\", "|"}, {";", ":"}, {"'", "\""}, {",", "<"}, {".", ">"}, {"/", "?"}, {"`", "~"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kAliases{{
    {"control", "ctrl"},
    {"option", "alt"},
    {"command", "cmd"},
    {"super", "cmd"},
    {"win", "cmd"},
    {"meta", "cmd"},
    {"return", "enter"},
    {"esc", "escape"},
    {"del", "delete"},
    {"ins", "insert"},
    {"pgup", "pageup"},
    {"pgdn", "pagedown"},
    {"plus", "+"},
    {"minus", "-"},
}};

constexpr std::array<std::string_view, 15> kNamedKeys{
    "up",    "tab",    "end",    "home",   "down",   "left",     "enter",    "space",
    "right", "delete", "insert", "escape", "pageup", "pagedown", "backspace"};

std::optional<std::string_view> shifted_of(std::string_view base) {
  for (auto [b, s] : kShifted) {
    if (b == base) return s;
  }
  return std::nullopt;
}

std::optional<std::string_view> base_of(std::string_view shifted) {
  for (auto [b, s] : kShifted) {
    if (s == shifted) return b;
  }
  return std::nullopt;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Exactly one Unicode scalar value in UTF-8.
bool one_character(std::string_view s) {
  if (s.empty()) return false;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), s.size()));
  // Counts code points, so an emoji stored as a surrogate pair is one character, but a letter
  // followed by a combining mark is two and is refused.
  return u.countChar32() == 1;
}

// Accepts f1 to f24. Checking the bound inside the loop stops a long run of digits before value
// can overflow.
bool function_key(std::string_view s) {
  if (s.size() < 2 || s[0] != 'f') return false;
  unsigned value = 0;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 24) return false;
  }
  return value >= 1;
}

bool named_key(std::string_view s) {
  for (auto k : kNamedKeys) {
    if (k == s) return true;
  }
  return false;
}

std::string to_utf8(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

std::optional<KeyCombo> KeyCombo::parse(std::string_view text) {
  // ICU would turn malformed bytes into replacement characters, which could then pass as a key, so
  // they are refused first.
  if (!valid_utf8(text)) return std::nullopt;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  u.trim();
  // The root locale keeps the result the same for everyone; Turkish rules would lower "I" to a
  // dotless letter and "INSERT" would match no named key.
  u.toLower(icu::Locale::getRoot());
  const std::string lowered = to_utf8(u);
  if (lowered.empty()) return std::nullopt;

  // "+" and "-" separate parts, except as the first character of a part or the last of the text,
  // so "ctrl++" and "ctrl+-" name the keys + and -.
  std::vector<std::string> parts;
  std::string current;
  // In "ctrl++" the first + finds "ctrl" collected and ends it; the second is the last character,
  // so it is kept and the parts become "ctrl" and "+".
  for (size_t i = 0; i < lowered.size(); ++i) {
    char c = lowered[i];
    if ((c == '+' || c == '-') && !current.empty() && i + 1 < lowered.size()) {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(std::move(current));

  for (auto& part : parts) {
    // Spaces around separators are allowed, as in "ctrl + w"; trimming must come before the alias
    // lookup, which matches exactly.
    part = std::string(trim_ascii(part));
    for (auto [alias, meaning] : kAliases) {
      if (part == alias) {
        part = std::string(meaning);
        break;
      }
    }
  }

  KeyCombo combo;
  // Everything before the last part must be a modifier, in any order; repeats change nothing and
  // "a+b" is refused.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const auto& p = parts[i];
    if (p == "ctrl")
      combo.ctrl = true;
    else if (p == "alt")
      combo.alt = true;
    else if (p == "shift")
      combo.shift = true;
    else if (p == "cmd")
      combo.cmd = true;
    else
      return std::nullopt;
  }
  const std::string& key = parts.back();
  if (!named_key(key) && !function_key(key) && !one_character(key)) return std::nullopt;
  combo.key = key;
  // The shell reports a shifted symbol as the symbol alone; store it that way however written.
  if (combo.shift) {
    // "shift+1" becomes "!" without the flag, and "shift+!" just loses the flag, so both equal a
    // plain "!". "shift+w" is in neither column and keeps it.
    if (auto s = shifted_of(combo.key)) {
      combo.key = std::string(*s);
      combo.shift = false;
    } else if (base_of(combo.key)) {
      combo.shift = false;
    }
  }
  return combo;
}

std::pair<bool, std::string> KeyCombo::shown_key() const {
  if (auto b = base_of(key)) return {true, std::string(*b)};
  return {shift, key};
}

// The key + is written "shift+=", since shown_key takes it back to its base key; parse folds that
// into + again.
std::string KeyCombo::text() const {
  auto [sh, k] = shown_key();
  std::string out;
  if (ctrl) out += "ctrl+";
  if (alt) out += "alt+";
  if (sh) out += "shift+";
  if (cmd) out += "cmd+";
  return out + k;
}

std::string KeyCombo::label() const {
  auto [sh, k] = shown_key();
  std::string out;
  if (ctrl) out += "Ctrl+";
  if (alt) out += "Alt+";
  if (sh) out += "Shift+";
  if (cmd) out += "Win+";
  if (k.empty()) return out;
  if (one_character(k)) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(k);
    u.toUpper(icu::Locale::getRoot());
    return out + to_utf8(u);
  }
  if (k == "pageup") return out + "PageUp";
  if (k == "pagedown") return out + "PageDown";
  if (k == "escape") return out + "Esc";
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(k);
  int32_t first_len = U16_LENGTH(u.char32At(0));
  icu::UnicodeString head(u, 0, first_len);
  head.toUpper(icu::Locale::getRoot());
  return out + to_utf8(head) + to_utf8(icu::UnicodeString(u, first_len));
}

// The length test tells "f5" from the letter f; no named key starts with f.
bool KeyCombo::allowed() const { return ctrl || alt || cmd || (key.size() >= 2 && key[0] == 'f'); }

bool KeyCombo::used_by_terminals() const {
  // ctrl == alt turns away both "neither" and "both", leaving exactly one of the two.
  if (shift || cmd || ctrl == alt) return false;
  if (key.size() == 1) {
    char c = key[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  for (std::string_view k : {"up", "down", "left", "right", "home", "end", "delete", "backspace"}) {
    if (key == k) return true;
  }
  return false;
}

}  // namespace tarnwick::config
