/*
 * Turns one key event into the byte sequence sent to the program. The modes must be set first;
 * encode() then picks a branch. Any kitty flag selects the kitty protocol, otherwise the legacy
 * xterm forms apply, changed by the modifyOtherKeys level. Both branches build the bytes in an Out
 * buffer and copy them to the caller's span only once complete. The lookup helpers hold no state,
 * and encode() leaves the encoder unchanged.
 */
#include "vt/engine/key_encoder.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "vt/engine/fault.hpp"
#include "vt/engine/terminal_impl.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {
namespace {

// xterm and kitty number modifiers as 1 + shift 1 + alt 2 + ctrl 4 + super 8.
uint32_t wire_mods(uint8_t m) {
  // The bits are mapped one by one, so the wire format does not depend on the layout of ModBits.
  // Ctrl+shift gives 4 + 1 + 1 = 6; no modifiers gives 1, which is why callers test for values
  // above 1.
  uint32_t v = 0;
  if (m & mod_shift) v |= 1;
  if (m & mod_alt) v |= 2;
  if (m & mod_ctrl) v |= 4;
  if (m & mod_super) v |= 8;
  return v + 1;
}

// The character a key stands for when no text came with it.
uint32_t key_char(Key k) {
  // Relies on the letters and digits being numbered without gaps: key 22 is 'a' + (22 - 20) = 'c'.
  // Keys without a character, such as enter, give 0.
  auto v = static_cast<uint16_t>(k);
  if (v >= uint16_t(Key::a) && v <= uint16_t(Key::z)) return 'a' + (v - uint16_t(Key::a));
  if (v >= uint16_t(Key::digit_0) && v <= uint16_t(Key::digit_9))
    return '0' + (v - uint16_t(Key::digit_0));
  switch (k) {
    case Key::backquote: return '`';
    case Key::backslash: return '\\';
    case Key::bracket_left: return '[';
    case Key::bracket_right: return ']';
    case Key::comma: return ',';
    case Key::equal: return '=';
    case Key::minus: return '-';
    case Key::period: return '.';
    case Key::quote: return '\'';
    case Key::semicolon: return ';';
    case Key::slash: return '/';
    case Key::space: return ' ';
    default: return 0;
  }
}

// Keys with a CSI ... ~ number, or a final letter for the CSI 1;m X / SS3 X forms.
struct Functional {
  // When this is not 0 it decides the form, and letter is not looked at.
  uint16_t tilde = 0;  // CSI n ~
  char letter = 0;     // CSI 1;m X (or SS3 X / CSI X without modifiers)
  bool ss3 = false;    // unmodified form is SS3 in application cursor mode (or always, F1..F4)
  uint32_t kitty = 0;  // kitty code for the u form (keys that have one)
};

// Escape, enter, tab and backspace give nullopt like the character keys; encode() handles them in
// its own switches.
std::optional<Functional> functional(Key k) {
  switch (k) {
    case Key::arrow_up: return Functional{0, 'A', true};
    case Key::arrow_down: return Functional{0, 'B', true};
    case Key::arrow_right: return Functional{0, 'C', true};
    case Key::arrow_left: return Functional{0, 'D', true};
    case Key::home: return Functional{0, 'H', true};
    case Key::end: return Functional{0, 'F', true};
    case Key::insert: return Functional{2, 0};
    case Key::delete_: return Functional{3, 0};
    case Key::page_up: return Functional{5, 0};
    case Key::page_down: return Functional{6, 0};
    default: break;
  }
  auto v = static_cast<uint16_t>(k);
  if (v >= uint16_t(Key::f1) && v <= uint16_t(Key::f12)) {
    int n = v - uint16_t(Key::f1) + 1;
    // Indexed by the F number, so F5 is 15 and F6 is 17: the sequence skips 16, and later 22. The
    // leading zeros are never read, because F1 to F4 return a letter first.
    static constexpr uint16_t tilde[13] = {0, 0, 0, 0, 0, 15, 17, 18, 19, 20, 21, 23, 24};
    if (n <= 4) return Functional{0, char('P' + n - 1), true};
    return Functional{tilde[n], 0};
  }
  return std::nullopt;
}

// The legacy control character for ctrl + c, if there is one.
std::optional<char> ctrl_char(uint32_t c) {
  // Upper and lower case give the same byte: ctrl+c is 3 either way. The result is optional
  // because 0 is a real answer, sent for ctrl+space.
  if (c >= 'a' && c <= 'z') return char(c - 'a' + 1);
  if (c >= 'A' && c <= 'Z') return char(c - 'A' + 1);
  switch (c) {
    case ' ':
    case '2':
    case '@': return char(0);
    case '[':
    case '3': return char(0x1B);
    case '\\':
    case '4': return char(0x1C);
    case ']':
    case '5': return char(0x1D);
    case '^':
    case '6':
    case '`':
    case '~': return char(0x1E);
    case '_':
    case '7':
    case '-':
    case '/': return char(0x1F);
    case '8':
    case '?': return char(0x7F);
    default: return std::nullopt;
  }
}

class Out {
 public:
  void add(std::string_view s) { buf += s; }
  void add(char c) { buf.push_back(c); }
  void fmt(const char* f, ...) __attribute__((format(printf, 2, 3))) {
    char tmp[96];
    va_list ap;
    va_start(ap, f);
    // vsnprintf returns the length the full text would have had, which can exceed tmp. The min
    // below keeps the append inside the 95 characters actually stored, and a negative error result
    // adds nothing.
    int n = std::vsnprintf(tmp, sizeof tmp, f, ap);
    va_end(ap);
    if (n > 0) buf.append(tmp, std::min<size_t>(size_t(n), sizeof tmp - 1));
  }
  std::string buf;
};

// Takes the wire modifier value, where 1 means none. Ctrl+right arrives as 5 and becomes CSI 1;5C;
// shift+F5 becomes CSI 15;2~.
void functional_legacy(Out& o, const Functional& f, uint32_t mods, bool app_cursor) {
  if (f.tilde) {
    if (mods > 1)
      o.fmt("\x1b[%u;%u~", unsigned(f.tilde), mods);
    else
      o.fmt("\x1b[%u~", unsigned(f.tilde));
    return;
  }
  if (mods > 1) {
    o.fmt("\x1b[1;%u%c", mods, f.letter);
    return;
  }
  // F1 to F4 use the letters P to S and take SS3 in either cursor mode. Arrows, home and end take
  // it only in application mode, and with modifiers all of them use CSI.
  bool is_fkey = f.letter >= 'P' && f.letter <= 'S';
  if (is_fkey || app_cursor)
    o.fmt("\x1bO%c", f.letter);
  else
    o.fmt("\x1b[%c", f.letter);
}

}  // namespace

Status KeyEvent::create(std::unique_ptr<KeyEvent>& out) {
  if (Status s = fault::check(fault::Call::key_event_new); s != Status::ok) return s;
  // The constructor is private, so std::make_unique cannot be used here. If the check above fails,
  // out keeps what it held.
  out.reset(new KeyEvent());
  return Status::ok;
}

Status KeyEncoder::create(std::unique_ptr<KeyEncoder>& out) {
  if (Status s = fault::check(fault::Call::key_encoder_new); s != Status::ok) return s;
  out.reset(new KeyEncoder());
  return Status::ok;
}

// Replaces the whole mode set, including anything given to set_modes(). It is a snapshot: later
// mode changes in the terminal have no effect here until the next call. The kitty flags come from
// the active screen, so switching screens can change them.
void KeyEncoder::set_from_terminal(const Terminal& terminal) {
  const TerminalCore& c = *terminal.impl().core;
  modes_.cursor_keys_application = c.modes.cursor_keys;
  modes_.keypad_application = c.modes.keypad_app;
  modes_.backarrow_sends_bs = c.modes.backarrow_bs;
  modes_.alt_sends_escape = c.modes.alt_esc;
  modes_.modify_other_keys = c.modify_other_keys;
  modes_.kitty_flags = c.scr->kitty_flags();
}

Status KeyEncoder::encode(const KeyEvent& ev, std::span<char> out, size_t& written) const {
  if (Status s = fault::check(fault::Call::key_encode); s != Status::ok) return s;
  written = 0;
  Out o;
  const uint8_t kitty = modes_.kitty_flags;
  const Key key = ev.key();
  std::string_view text = ev.utf8();
  // Text that is a control character (some layouts report ctrl+a as "\x01") is not text.
  if (text.size() == 1 && (static_cast<uint8_t>(text[0]) < 0x20 || text[0] == 0x7F)) text = {};
  const uint8_t mods = ev.mods();
  // Only shift is taken from this reduced set. Ctrl, alt and super count even when the text used
  // them up.
  const uint8_t eff = mods & static_cast<uint8_t>(~ev.consumed_mods());
  const bool shift = eff & mod_shift, ctrl = mods & mod_ctrl, alt = mods & mod_alt;
  const bool super = mods & mod_super;
  if (ev.composing()) return Status::ok;
  if (ev.action() == KeyAction::release && !(kitty & kitty_report_events)) return Status::ok;

  // The size is stored before the check, so on out_of_space the caller can enlarge the buffer and
  // encode the same event again. Nothing is copied in that case.
  auto finish = [&]() {
    written = o.buf.size();
    if (out.size() < o.buf.size()) return Status::out_of_space;
    std::memcpy(out.data(), o.buf.data(), o.buf.size());
    return Status::ok;
  };

  // The layout's own character wins over the physical key: Key::a with an unshifted 'q' is treated
  // as q.
  uint32_t ch = ev.unshifted_codepoint() ? ev.unshifted_codepoint() : key_char(key);
  auto func = functional(key);

  if (kitty) {
    const bool all = kitty & kitty_report_all_as_escapes;
    uint32_t m = wire_mods(mods);
    // A press is the protocol's default and is left out. The part hangs on the modifier number, so
    // that number must be written even when it is 1: releasing a with all keys reported gives CSI
    // 97;1:3u.
    std::string event_part;
    if ((kitty & kitty_report_events) && ev.action() != KeyAction::press)
      event_part = ev.action() == KeyAction::repeat ? ":2" : ":3";
    uint32_t code = 0;
    switch (key) {
      case Key::escape: code = 27; break;
      case Key::enter: code = 13; break;
      case Key::tab: code = 9; break;
      case Key::backspace: code = 127; break;
      default: code = func ? 0 : ch; break;
    }
    // Shift alone still counts as typing. Any other modifier sends the key on to the escape forms
    // below.
    const bool plain_text = !text.empty() && (mods & ~(mod_shift)) == 0 && !func;
    if (!all) {
      if (plain_text && ev.action() != KeyAction::release) {
        o.add(text);
        return finish();
      }
      // These keep their usual bytes so that a shell stays usable if a program exits with the
      // protocol still on. Their control character text was dropped above, so they do not count as
      // plain text.
      if ((key == Key::enter || key == Key::tab || key == Key::backspace) && mods == 0 &&
          ev.action() != KeyAction::release) {
        o.add(key == Key::enter ? '\r' : key == Key::tab ? '\t' : '\x7f');
        return finish();
      }
    }
    if (func) {
      // Stays empty when there is nothing to say, which also drops the separator. Ctrl+up on
      // repeat gives "5:2" and so CSI 1;5:2A.
      std::string mp = (m > 1 || !event_part.empty()) ? std::to_string(m) + event_part : "";
      if (func->tilde) {
        o.fmt("\x1b[%u%s%s~", unsigned(func->tilde), mp.empty() ? "" : ";", mp.c_str());
      } else if (func->letter == 'R') {
        // F3 has no letter form in this protocol (CSI R is a cursor report).
        o.fmt("\x1b[13%s%s~", mp.empty() ? "" : ";", mp.c_str());
      } else if (mp.empty() && !all) {
        // An unmodified key keeps its legacy form, including SS3 in application cursor mode.
        functional_legacy(o, *func, 1, modes_.cursor_keys_application);
      } else {
        o.fmt("\x1b[%s%s%c", mp.empty() ? "" : "1;", mp.c_str(), func->letter);
      }
      return finish();
    }
    if (code == 0) {
      if (!text.empty()) o.add(text);
      return finish();
    }
    std::string s = "\x1b[" + std::to_string(code);
    // Shift+a with text "A" gives 97:65, the plain code followed by the shifted one.
    if ((kitty & kitty_report_alternates) && (mods & mod_shift) && !text.empty()) {
      const char* p = text.data();
      uint32_t shifted = utf8_decode_one(p, text.data() + text.size());
      if (shifted != code) s += ':' + std::to_string(shifted);
    }
    std::string txt;
    if ((kitty & kitty_report_text) && all && !text.empty() && ev.action() != KeyAction::release) {
      const char* p = text.data();
      const char* e = text.data() + text.size();
      // The loop ends because utf8_decode_one moves p past each character it reads.
      while (p < e) {
        if (!txt.empty()) txt += ':';
        txt += std::to_string(utf8_decode_one(p, e));
      }
    }
    // Fields are told apart by position, so text forces the modifier field out even when it is 1:
    // a plain a becomes CSI 97;1;97u.
    if (m > 1 || !event_part.empty() || !txt.empty()) s += ';' + std::to_string(m) + event_part;
    if (!txt.empty()) s += ';' + txt;
    s += 'u';
    o.add(s);
    return finish();
  }

  if (ev.action() == KeyAction::release) return Status::ok;
  // Used for character keys only. A shift that the text used up is left out: ctrl with a consumed
  // shift gives 5, not 6.
  const uint32_t m = wire_mods(
      static_cast<uint8_t>((shift ? mod_shift : 0) | (mods & (mod_ctrl | mod_alt | mod_super))));
  const uint8_t mok = modes_.modify_other_keys;
  auto esc_prefix = [&]() {
    if (alt && modes_.alt_sends_escape) o.add('\x1b');
  };

  if (func) {
    functional_legacy(o, *func, wire_mods(mods), modes_.cursor_keys_application);
    return finish();
  }
  switch (key) {
    case Key::enter:
      // Alt alone does not count here, so alt+enter stays ESC CR even at level 2, while ctrl+enter
      // becomes CSI 27;5;13~.
      if (mok == 2 && (mods & ~mod_alt))
        o.fmt("\x1b[27;%u;13~", wire_mods(mods));
      else
        esc_prefix(), o.add('\r');
      return finish();
    case Key::tab:
      // Shift+tab is exempt at level 2 and keeps its own sequence, CSI Z.
      if (mok == 2 && (mods & ~mod_alt) && mods != mod_shift)
        o.fmt("\x1b[27;%u;9~", wire_mods(mods));
      else if (mods & mod_shift)
        esc_prefix(), o.add("\x1b[Z");
      else
        esc_prefix(), o.add('\t');
      return finish();
    case Key::backspace:
      if (mok == 2 && (mods & ~mod_alt)) {
        o.fmt("\x1b[27;%u;127~", wire_mods(mods));
      } else {
        esc_prefix();
        // Ctrl swaps the two bytes. With the mode off, backspace sends DEL and ctrl+backspace
        // sends BS; with it on, the reverse.
        bool bs = modes_.backarrow_sends_bs != ctrl;
        o.add(bs ? '\x08' : '\x7f');
      }
      return finish();
    case Key::escape:
      if (mok == 2 && mods)
        o.fmt("\x1b[27;%u;27~", wire_mods(mods));
      else
        esc_prefix(), o.add('\x1b');
      return finish();
    default: break;
  }

  // Character keys.
  if (ch == 0 && text.empty()) return finish();
  if (super && !ctrl && !alt) {
    // Super combinations belong to the desktop; without modifyOtherKeys nothing is sent.
    if (mok == 2 && ch) o.fmt("\x1b[27;%u;%u~", m, ch);
    return finish();
  }
  if (ctrl) {
    uint32_t base = ch ? ch : 0;
    std::optional<char> cc = ctrl_char(base);
    // Ctrl+shift+i and ctrl+i share byte 9, so level 1 must use the long form to tell them apart.
    // It does the same for keys with no control byte: ctrl+comma gives CSI 27;5;44~.
    bool ambiguous_shift = shift && base >= 'a' && base <= 'z';
    if (mok == 2 || (mok == 1 && (!cc || ambiguous_shift))) {
      uint32_t code = base;
      if (shift && !text.empty()) {
        const char* p = text.data();
        code = utf8_decode_one(p, text.data() + text.size());
      }
      if (code) o.fmt("\x1b[27;%u;%u~", m, code);
      return finish();
    }
    if (cc) {
      esc_prefix();
      o.add(*cc);
      return finish();
    }
    // No control byte exists, so ctrl is lost and the text goes out as typed.
    if (!text.empty()) {
      esc_prefix();
      o.add(text);
    }
    return finish();
  }
  if (alt) {
    // Level 1 leaves alt combinations alone; they get the ESC prefix below.
    if (mok == 2) {
      uint32_t code = ch;
      if (!text.empty()) {
        const char* p = text.data();
        code = utf8_decode_one(p, text.data() + text.size());
      }
      o.fmt("\x1b[27;%u;%u~", m, code);
      return finish();
    }
    esc_prefix();
    if (!text.empty())
      o.add(text);
    else if (ch)
      utf8_append(o.buf, ch);
    return finish();
  }
  // Without text only space is made up from the key. Other character keys send nothing.
  if (!text.empty())
    o.add(text);
  else if (ch && key == Key::space)
    o.add(' ');
  return finish();
}

}  // namespace tarnwick::vt::engine
