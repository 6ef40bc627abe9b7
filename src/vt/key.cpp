/*
 * Turns a key press into terminal input bytes by filling one reusable engine event and letting the
 * engine's encoder translate it. encode() loads the terminal's state into the encoder, has
 * describe() fill the event, then encodes into a stack buffer. describe() writes the same set of
 * fields on each call, including the empty cases, so values from the previous press do not carry
 * over. Objects come from create(), which returns an error if either engine object cannot be made.
 */
#include "vt/key.hpp"

#include <algorithm>

#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::vt {
namespace {

using engine::Key;
using engine::Status;

// Only ASCII capitals change, so 'Q' becomes 'q', while 'É' or '!' passes through as it is.
char32_t fold(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// Expects a folded character: a capital would fall through to unidentified. The arithmetic relies
// on the engine numbering its letter keys and its digit keys consecutively, so 'c' is Key::a + 2.
Key char_key(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<Key>(static_cast<uint16_t>(Key::a) + (c - U'a'));
  if (c >= U'0' && c <= U'9')
    return static_cast<Key>(static_cast<uint16_t>(Key::digit_0) + (c - U'0'));
  switch (c) {
    case U' ': return Key::space;
    case U'\'': return Key::quote;
    case U',': return Key::comma;
    case U'-': return Key::minus;
    case U'.': return Key::period;
    case U'/': return Key::slash;
    case U';': return Key::semicolon;
    case U'=': return Key::equal;
    case U'[': return Key::bracket_left;
    case U'\\': return Key::backslash;
    case U']': return Key::bracket_right;
    case U'`': return Key::backquote;
    default: return Key::unidentified;
  }
}

Key named_key(NamedKey k) {
  switch (k.kind) {
    case NamedKey::Enter: return Key::enter;
    case NamedKey::Backspace: return Key::backspace;
    case NamedKey::Tab: return Key::tab;
    case NamedKey::Escape: return Key::escape;
    case NamedKey::Space: return Key::space;
    case NamedKey::Up: return Key::arrow_up;
    case NamedKey::Down: return Key::arrow_down;
    case NamedKey::Left: return Key::arrow_left;
    case NamedKey::Right: return Key::arrow_right;
    case NamedKey::Home: return Key::home;
    case NamedKey::End: return Key::end;
    case NamedKey::PageUp: return Key::page_up;
    case NamedKey::PageDown: return Key::page_down;
    case NamedKey::Insert: return Key::insert;
    case NamedKey::Delete: return Key::delete_;
    case NamedKey::Function:
      // F1 is number 1, hence the minus one: F5 gives f1 + 4. Numbers 0 and 13 or more become
      // unidentified.
      if (k.number >= 1 && k.number <= 12)
        return static_cast<Key>(static_cast<uint16_t>(Key::f1) + k.number - 1);
      return Key::unidentified;
  }
  return Key::unidentified;
}

}  // namespace

// Defined here because the header only forward-declares the engine types, and unique_ptr needs
// them complete to delete them. The defaulted moves below are here for the same reason.
KeyEncoder::~KeyEncoder() {
  event_.reset();
  encoder_.reset();
}
KeyEncoder::KeyEncoder(KeyEncoder&&) noexcept = default;
KeyEncoder& KeyEncoder::operator=(KeyEncoder&&) noexcept = default;

base::Result<KeyEncoder, Error> KeyEncoder::create() {
  KeyEncoder k;
  if (Status s = engine::KeyEncoder::create(k.encoder_); s != Status::ok)
    return base::err(Error{"key_encoder_new", engine::code(s)});
  if (Status s = engine::KeyEvent::create(k.event_); s != Status::ok)
    return base::err(Error{"key_event_new", engine::code(s)});
  return k;
}

void KeyEncoder::describe(const KeyPress& press, engine::KeyEvent& event) {
  event.set_action(engine::KeyAction::press);
  uint32_t unshifted = 0;
  if (const char32_t* c = std::get_if<char32_t>(&press.key.value)) {
    const char32_t folded = fold(*c);
    event.set_key(char_key(folded));
    unshifted = folded;
  } else {
    const NamedKey named = std::get<NamedKey>(press.key.value);
    event.set_key(named_key(named));
    // Space is the one named key with a code point, which makes it match the character key ' '.
    // The others keep 0.
    if (named.kind == NamedKey::Space) unshifted = U' ';
  }
  uint8_t mods = 0;
  if (press.shift) mods |= engine::mod_shift;
  if (press.ctrl) mods |= engine::mod_ctrl;
  if (press.alt) mods |= engine::mod_alt;
  if (press.super_key) mods |= engine::mod_super;
  event.set_mods(mods);
  // The shift that produced the text is not reported a second time as a modifier.
  event.set_consumed_mods(press.text && press.shift ? engine::mod_shift : 0);
  event.set_unshifted_codepoint(unshifted);
  event.set_composing(false);
  if (press.text)
    event.set_utf8(press.text->data(), press.text->size());
  else
    event.set_utf8(nullptr, 0);
}

std::string KeyEncoder::encode(Terminal& terminal, const KeyPress& press) {
  encoder_->set_from_terminal(terminal.engine());
  describe(press, *event_);
  char buf[128];
  size_t written = 0;
  const Status s = encoder_->encode(*event_, buf, written);
  // The event is reused; it must not keep pointing at the caller's text.
  event_->set_utf8(nullptr, 0);
  if (s != Status::ok || written == 0) return {};
  // The length is capped at the 128 bytes of the buffer, so the copy cannot read past its end.
  return std::string(buf, std::min(written, sizeof buf));
}

}  // namespace tarnwick::vt
