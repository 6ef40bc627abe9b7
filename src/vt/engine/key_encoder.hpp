#pragma once

// Turns key presses into the bytes a program expects, for the keyboard modes the program chose:
// legacy xterm (with application cursor keys and keypad), xterm modifyOtherKeys levels 1 and 2,
// and the kitty keyboard protocol flags. The encoder copies the modes from the terminal with
// set_from_terminal(), so call that before each press.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "vt/engine/types.hpp"

namespace tarnwick::vt::engine {

class Terminal;

// Physical key numbers (kept stable).
enum class Key : uint16_t {
  unidentified = 0,
  backquote = 1,
  backslash = 2,
  bracket_left = 3,
  bracket_right = 4,
  comma = 5,
  digit_0 = 6,  // digit_0 + n for 0..9
  digit_9 = 15,
  equal = 16,
  a = 20,  // a + n for the letters a..z
  z = 45,
  minus = 46,
  period = 47,
  quote = 48,
  semicolon = 49,
  slash = 50,
  backspace = 53,
  enter = 58,
  space = 63,
  tab = 64,
  delete_ = 68,
  end = 69,
  home = 71,
  insert = 72,
  page_down = 73,
  page_up = 74,
  arrow_down = 75,
  arrow_left = 76,
  arrow_right = 77,
  arrow_up = 78,
  escape = 120,
  f1 = 121,  // f1 + n - 1 for F1..F12
  f12 = 132,
};

enum class KeyAction : int32_t { release = 0, press = 1, repeat = 2 };

// Kitty keyboard protocol flags.
enum KittyFlags : uint8_t {
  kitty_disambiguate = 1,
  kitty_report_events = 2,
  kitty_report_alternates = 4,
  kitty_report_all_as_escapes = 8,
  kitty_report_text = 16,
};

class KeyEvent {
 public:
  static Status create(std::unique_ptr<KeyEvent>& out);

  void set_action(KeyAction action) { action_ = action; }
  void set_key(Key key) { key_ = key; }
  void set_mods(uint8_t mods) { mods_ = mods; }               // ModBits
  void set_consumed_mods(uint8_t mods) { consumed_ = mods; }  // modifiers used up by the text
  void set_unshifted_codepoint(uint32_t cp) { unshifted_ = cp; }
  void set_composing(bool composing) { composing_ = composing; }
  // The text the key produces; the view must stay valid until encode() returns. Null: none.
  void set_utf8(const char* text, size_t len) {
    text_ = text ? std::string_view(text, len) : std::string_view{};
  }

  KeyAction action() const { return action_; }
  Key key() const { return key_; }
  uint8_t mods() const { return mods_; }
  uint8_t consumed_mods() const { return consumed_; }
  uint32_t unshifted_codepoint() const { return unshifted_; }
  bool composing() const { return composing_; }
  std::string_view utf8() const { return text_; }

 private:
  KeyEvent() = default;
  KeyAction action_ = KeyAction::press;
  Key key_ = Key::unidentified;
  uint8_t mods_ = 0;
  uint8_t consumed_ = 0;
  uint32_t unshifted_ = 0;
  bool composing_ = false;
  std::string_view text_;
};

// Keyboard modes that change encodings, as copied from a terminal.
struct KeyModes {
  bool cursor_keys_application = false;  // DECCKM
  bool keypad_application = false;       // DECKPAM / DECNKM
  bool backarrow_sends_bs = false;       // DECBKM
  bool alt_sends_escape = true;          // 1036 / 1039 (both default on)
  uint8_t modify_other_keys = 0;         // 0, 1 or 2
  uint8_t kitty_flags = 0;               // KittyFlags of the active screen
};

class KeyEncoder {
 public:
  static Status create(std::unique_ptr<KeyEncoder>& out);

  void set_from_terminal(const Terminal& terminal);
  void set_modes(const KeyModes& modes) { modes_ = modes; }
  const KeyModes& modes() const { return modes_; }

  // Writes the bytes for `event` into `out`; `written` 0 means the key sends nothing. Fails with
  // out_of_space (and the needed size in `written`) when `out` is too small.
  Status encode(const KeyEvent& event, std::span<char> out, size_t& written) const;

 private:
  KeyEncoder() = default;
  KeyModes modes_;
};

}  // namespace tarnwick::vt::engine
