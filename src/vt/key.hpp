#pragma once

// One key press to the bytes the program expects, in whatever keyboard mode it chose (legacy,
// application cursor keys, modifyOtherKeys, the kitty protocol). The modes are read from the
// terminal at every press, so a mode switched by the program applies to the very next key.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "vt/types.hpp"

namespace tarnwick::vt {

namespace engine {
class KeyEncoder;
class KeyEvent;
}  // namespace engine

class Terminal;

struct NamedKey {
  enum Kind : uint8_t {
    Enter,
    Backspace,
    Tab,
    Escape,
    Space,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Function,
  };
  Kind kind = Enter;
  uint8_t number = 0;  // for Function: F1 is 1

  constexpr NamedKey() = default;
  constexpr NamedKey(Kind k) : kind(k) {}  // NOLINT: a named key reads naturally as its kind
  static constexpr NamedKey F(uint8_t n) {
    NamedKey k(Function);
    k.number = n;
    return k;
  }
  friend constexpr bool operator==(const NamedKey&, const NamedKey&) = default;
};

// Which key: a character key or a named one.
struct Key {
  std::variant<char32_t, NamedKey> value;

  static constexpr Key Char(char32_t c) { return Key{c}; }
  static constexpr Key Named(NamedKey k) { return Key{k}; }
};

struct KeyPress {
  std::optional<std::string> text;  // what the key types with the current layout, if anything
  Key key = Key::Named(NamedKey::Enter);
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool super_key = false;
};

class KeyEncoder {
 public:
  static base::Result<KeyEncoder, Error> create();
  ~KeyEncoder();
  KeyEncoder(KeyEncoder&&) noexcept;
  KeyEncoder& operator=(KeyEncoder&&) noexcept;
  KeyEncoder(const KeyEncoder&) = delete;
  KeyEncoder& operator=(const KeyEncoder&) = delete;

  // At most 128 bytes; empty when the key sends nothing.
  std::string encode(Terminal& terminal, const KeyPress& press);

  // Describes `press` on an engine event the way encode() does (key, modifiers, consumed
  // modifiers, unshifted code point, text). The text is left pointing into `press`.
  static void describe(const KeyPress& press, engine::KeyEvent& event);

 private:
  KeyEncoder() = default;
  std::unique_ptr<engine::KeyEncoder> encoder_;
  std::unique_ptr<engine::KeyEvent> event_;
};

}  // namespace tarnwick::vt
