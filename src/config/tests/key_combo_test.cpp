/*
 * Checks how key combinations are parsed, written and judged. Each accepted input is compared in
 * three forms: the parsed fields, the text form, and the label shown to people. A second group of
 * tests lists the texts parse refuses, and a last one the rules for which combinations may be used
 * and which ones terminals need themselves.
 */
#include "config/key_combo.hpp"

#include <gtest/gtest.h>

namespace tarnwick::config {
namespace {

KeyCombo combo(std::string key, bool ctrl, bool alt = false, bool shift = false, bool cmd = false) {
  return KeyCombo{std::move(key), ctrl, alt, shift, cmd};
}

TEST(KeyComboParse, ValidTextsAndTheirForms) {
  struct Case {
    const char* input;
    KeyCombo combo;
    const char* text;
    const char* label;
  };
  // For digits and signs, Shift is folded into the character: "ctrl+shift+1" is held as "!" with
  // shift off, and text() spells it out again as "ctrl+shift+1". Letters and named keys keep the
  // shift flag.
  const Case cases[] = {
      {"  Ctrl+Shift+W  ", combo("w", true, false, true), "ctrl+shift+w", "Ctrl+Shift+W"},
      {"control-option-return", combo("enter", true, true), "ctrl+alt+enter", "Ctrl+Alt+Enter"},
      {"ctrl+plus", combo("+", true), "ctrl+shift+=", "Ctrl+Shift+="},
      {"ctrl+shift+=", combo("+", true), "ctrl+shift+=", "Ctrl+Shift+="},
      {"ctrl++", combo("+", true), "ctrl+shift+=", "Ctrl+Shift+="},
      {"ctrl+-", combo("-", true), "ctrl+-", "Ctrl+-"},
      {"ctrl+minus", combo("-", true), "ctrl+-", "Ctrl+-"},
      {"+", combo("+", false), "shift+=", "Shift+="},
      {"-", combo("-", false), "-", "-"},
      {"ctrl+shift+1", combo("!", true), "ctrl+shift+1", "Ctrl+Shift+1"},
      {"ctrl+!", combo("!", true), "ctrl+shift+1", "Ctrl+Shift+1"},
      {"ctrl+shift+!", combo("!", true), "ctrl+shift+1", "Ctrl+Shift+1"},
      {"f24", combo("f24", false), "f24", "F24"},
      {"shift+F05", combo("f05", false, false, true), "shift+f05", "Shift+F05"},
      {"super+k", combo("k", false, false, false, true), "cmd+k", "Win+K"},
      {"alt+pgdn", combo("pagedown", false, true), "alt+pagedown", "Alt+PageDown"},
      {"ctrl+esc", combo("escape", true), "ctrl+escape", "Ctrl+Esc"},
      {"ctrl+del", combo("delete", true), "ctrl+delete", "Ctrl+Delete"},
      {"ctrl+É", combo("é", true), "ctrl+é", "Ctrl+É"},
      {"ctrl+ß", combo("ß", true), "ctrl+ß", "Ctrl+SS"},
      {"ctrl + alt + tab", combo("tab", true, true), "ctrl+alt+tab", "Ctrl+Alt+Tab"},
      {"ctrl+ctrl+backspace", combo("backspace", true), "ctrl+backspace", "Ctrl+Backspace"},
  };
  for (const auto& c : cases) {
    auto got = KeyCombo::parse(c.input);
    ASSERT_TRUE(got) << c.input;
    EXPECT_EQ(*got, c.combo) << c.input << " gave key " << got->key;
    EXPECT_EQ(got->text(), c.text) << c.input;
    EXPECT_EQ(got->label(), c.label) << c.input;
    // The text form must parse back to an equal combination, so it can stand in for the original
    // input.
    EXPECT_EQ(KeyCombo::parse(got->text()), got) << "text form of " << c.input;
  }
}

TEST(KeyComboParse, InvalidTexts) {
  // A final plus is a key in "ctrl++", but not in "++" or before another key. Function keys run
  // from f1 to f24, so both neighbours are refused.
  for (const char* text : {"", "   ", "ctrl+", "ctrl++a", "f0", "f25", "ctrl+foo", "hyper+a",
                           "ctrl+shift", "shift+ctrl+alt", "ctrl+\xff", "ctrl+ab", "++"}) {
    EXPECT_FALSE(KeyCombo::parse(text)) << '"' << text << '"';
  }
}

TEST(KeyComboRules, AllowedAndUsedByTerminals) {
  struct Case {
    const char* text;
    bool allowed;
    bool used_by_terminals;
  };
  // A key alone or with just Shift is not allowed unless it is a function key. Ctrl or Alt with a
  // plain letter belongs to terminals, but a second modifier frees it, as in "ctrl+shift+c".
  const Case cases[] = {
      {"shift+a", false, false},     {"a", false, false},       {"f5", true, false},
      {"shift+f5", true, false},     {"cmd+k", true, false},    {"ctrl+c", true, true},
      {"alt+b", true, true},         {"ctrl+left", true, true}, {"ctrl+alt+c", true, false},
      {"ctrl+shift+c", true, false}, {"ctrl+tab", true, false}, {"ctrl+f4", true, false},
      {"alt+7", true, true},         {"ctrl+é", true, false},
  };
  for (const auto& c : cases) {
    auto k = KeyCombo::parse(c.text);
    ASSERT_TRUE(k) << c.text;
    EXPECT_EQ(k->allowed(), c.allowed) << c.text;
    EXPECT_EQ(k->used_by_terminals(), c.used_by_terminals) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick::config
