// Keys, input-method text and pastes typed into the session.

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "terminal/content/terminal/terminal_view.hpp"

#include "session/session.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::terminal_view {

namespace {

using config::settings::CopyMode;
using vt::NamedKey;

// Gives each key the lower-case name that named() and handle_key compare against. Backtab shares
// "tab" with Tab, so the caller has to carry the Shift itself.
std::string key_name(const QKeyEvent* e) {
  int k = e->key();
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Backspace: return "backspace";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "tab";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_Up: return "up";
    case Qt::Key_Down: return "down";
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_PageUp: return "pageup";
    case Qt::Key_PageDown: return "pagedown";
    case Qt::Key_Insert: return "insert";
    case Qt::Key_Delete: return "delete";
    case Qt::Key_Space: return "space";
    default: break;
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F35) return "f" + std::to_string(k - Qt::Key_F1 + 1);
  // Qt's codes for printable keys are their Unicode code points, so Key_A (0x41) gives "a". Its
  // special keys start at 0x01000000, and those not listed above end as "unidentified".
  if (k > 0x20 && k < 0x110000) {
    char32_t c = char32_t(k);
    return QString::fromUcs4(&c, 1).toLower().toStdString();
  }
  return "unidentified";
}

std::optional<NamedKey> named(const std::string& name) {
  static const std::pair<const char*, NamedKey::Kind> table[] = {
      {"enter", NamedKey::Enter},   {"backspace", NamedKey::Backspace},
      {"tab", NamedKey::Tab},       {"escape", NamedKey::Escape},
      {"up", NamedKey::Up},         {"down", NamedKey::Down},
      {"left", NamedKey::Left},     {"right", NamedKey::Right},
      {"home", NamedKey::Home},     {"end", NamedKey::End},
      {"pageup", NamedKey::PageUp}, {"pagedown", NamedKey::PageDown},
      {"insert", NamedKey::Insert}, {"delete", NamedKey::Delete},
  };
  for (const auto& [n, kind] : table)
    if (name == n) return NamedKey(kind);
  // The digits are checked before std::stoi, which throws on anything else. "f5" gives F5, while
  // "f0" and "f13" fail the range test and count as unnamed.
  if ((name.size() == 2 || name.size() == 3) && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 12) return NamedKey::F(static_cast<uint8_t>(n));
  }
  return std::nullopt;
}

// The one character of a key name, if it is exactly one.
std::optional<char32_t> single_char(const std::string& name) {
  // Counting code points rather than bytes lets a non-ASCII letter pass as one character, while a
  // name such as "space" is refused.
  auto u = QString::fromStdString(name).toUcs4();
  if (u.size() != 1) return std::nullopt;
  return static_cast<char32_t>(u[0]);
}

// How far a key may move the cursor back, for the gliding cursor: nullopt = no note,
// a present empty reach = any distance.
std::optional<std::optional<float>> backward_reach(const vt::KeyPress& k) {
  using R = std::optional<std::optional<float>>;
  // The outer optional holds a value here and the inner one is empty, which is how "any distance"
  // stays distinct from the plain nullopt of "no note".
  const R any{std::optional<float>{}};
  const R two{std::optional<float>{2.0f}};
  if (auto* c = std::get_if<char32_t>(&k.key.value)) {
    char32_t l = (*c >= 'A' && *c <= 'Z') ? *c + 32 : *c;
    if (k.ctrl && (l == 'a' || l == 'n' || l == 'p' || l == 'u' || l == 'w')) return any;
    if (k.ctrl && (l == 'b' || l == 'h')) return two;
    if (k.alt && !k.ctrl && l == 'b') return any;
    return std::nullopt;
  }
  auto kind = std::get<NamedKey>(k.key.value).kind;
  bool back = kind == NamedKey::Backspace || kind == NamedKey::Left;
  bool vertical = kind == NamedKey::Up || kind == NamedKey::Down || kind == NamedKey::Home;
  // The order of these tests decides the reach: Ctrl+Left gives any distance, plain Left or
  // Backspace gives two cells, and Alt+Backspace any distance again.
  if (k.ctrl && (back || vertical)) return any;
  if (back && !k.alt) return two;
  if (back) return any;
  if (vertical) return any;
  return std::nullopt;
}

}  // namespace

bool TerminalView::claims_shortcut(int key, Qt::KeyboardModifiers mods) {
  // Tab is claimed whatever the modifiers, so Ctrl+Tab also goes to the terminal, unlike other
  // chords.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
  // Plain keys, with or without Shift, always type; chords stay with the program's bindings.
  return !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool TerminalView::event(QEvent* e) {
  // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
  // matching it against shortcuts.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (claims_shortcut(k->key(), k->modifiers())) {
      e->accept();
      return true;
    }
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Focus traversal would eat these; in a terminal they complete and go back a field.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(e);
}

void TerminalView::keyPressEvent(QKeyEvent* e) {
  if (handle_key(e)) {
    e->accept();
    return;
  }
  // Unhandled: the key's text is typed as the text input would deliver it.
  QString text = e->text();
  // While text is being composed nothing is typed from here, as the input method will commit it.
  // Control characters and DEL are kept out too.
  if (!marked_text_ && hasFocus() && !text.isEmpty() && text[0].unicode() >= 0x20 &&
      text[0].unicode() != 0x7F) {
    replace_text_in_range(text.toStdString());
    e->accept();
    return;
  }
  e->ignore();
}

bool TerminalView::handle_key(QKeyEvent* e) {
  if (marked_text_) return false;
  if (!hasFocus()) return false;
  const auto& look = ui::look::current();
  auto mods = e->modifiers();
  bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
       alt = mods & Qt::AltModifier, super = mods & Qt::MetaModifier;
  // Shift+Tab arrives as Backtab and is named "tab" like the plain key, so Shift must be set for
  // the encoder to tell them apart.
  if (e->key() == Qt::Key_Backtab) shift = true;
  std::string name = key_name(e);
  if (e->key() == Qt::Key_Paste) {
    // The platform's own paste key takes the same filtered, bracketed road as every paste.
    paste();
    return true;
  }

  vt::KeyPress press;
  press.shift = shift;
  press.ctrl = ctrl;
  press.alt = alt;
  press.super_key = super;
  bool character = false;
  if (ctrl && shift && !alt && name.size() == 1) {
    if (name == "v") {
      paste();
      return true;
    }
    if (name == "c") {
      // The key counts as handled even with nothing selected, so Ctrl+Shift+C never reaches the
      // program as a control character.
      if (auto s = terminal_.selection_text(); s && !s->empty()) set_clipboard(*s, false);
      return true;
    }
    character = true;
  } else if (ctrl && !shift && !alt && name.size() == 1) {
    if (name == "c" && look.copy == CopyMode::CtrlC) {
      // Without a selection this falls through and Ctrl+C goes to the program. Clearing the
      // selection after a copy means a second Ctrl+C gets through as well.
      if (copy_selection()) {
        terminal_.clear_selection();
        request_redraw();
        return true;
      }
    } else if (name == "v" && look.paste_ctrl_v) {
      paste();
      return true;
    }
    character = true;
  } else if (auto n = named(name)) {
    press.key = vt::Key::Named(*n);
  } else if (name == "space" && ctrl) {
    // Ctrl+Space is NUL to the program (set-mark in Emacs); nothing else claims it.
    press.key = vt::Key::Named(NamedKey::Space);
  } else if (!ctrl && !alt) {
    // Plain characters are left to keyPressEvent, which types the event's text, so the keyboard
    // layout and Shift have already been applied.
    return false;
  } else {
    character = true;
  }
  if (character) {
    auto c = single_char(name);
    if (!c) return false;
    press.key = vt::Key::Char(*c);
    // With Ctrl held, Qt's text can be a control character rather than the letter, so the encoder
    // then gets only the key.
    if (!ctrl && !e->text().isEmpty()) press.text = e->text().toStdString();
  }
  std::string bytes = key_encoder_.encode(terminal_, press);
  if (bytes.empty()) return false;
  // This must be read before the selection is cleared and the bytes delivered: those steps remove
  // the selection, return from the scrollback and stop the blink, which are the very things it
  // looks at.
  const TypingShows shown = typing_shows();
  terminal_.clear_selection();
  if (auto reach = backward_reach(press)) glide_.glide.note(*reach, clock());
  deliver(bytes);
  typed(shown);
  return true;
}

TerminalView::TypingShows TerminalView::typing_shows() const {
  if (marked_text_ || terminal_.scrolled_back() || terminal_.selection_text())
    return TypingShows::More;
  return blink_on_ ? TypingShows::Nothing : TypingShows::Cursor;
}

void TerminalView::deliver(std::string_view bytes) {
  // Keys, pastes and committed text share this path, so each brings the view back to the bottom.
  // Mouse reports go straight to the session and leave the scroll position alone.
  terminal_.scroll_to_bottom();
  stop_blinking();
  session_->send({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

bool TerminalView::send_text(std::string_view text, bool enter) {
  std::string bytes = terminal_.encode_paste(text);
  // A text the encoder refused sends nothing at all: Enter alone would run whatever stands on
  // the command line.
  if (bytes.empty() && !text.empty()) return false;
  // The carriage return is added after encoding, so it acts as a pressed Enter and not as part of
  // the pasted text.
  if (enter) bytes += '\r';
  terminal_.clear_selection();
  if (!bytes.empty()) deliver(bytes);
  terminal_.scroll_to_bottom();
  request_redraw();
  return true;
}

void TerminalView::replace_text_in_range(std::string_view text) {
  const TypingShows shown = typing_shows();
  marked_text_.reset();
  terminal_.clear_selection();
  std::string copy(text);
  // Enter is a carriage return to a terminal, so "ls\n" is sent as "ls\r".
  std::replace(copy.begin(), copy.end(), '\n', '\r');
  if (!copy.empty()) deliver(copy);
  typed(shown);
}

void TerminalView::inputMethodEvent(QInputMethodEvent* e) {
  const std::optional<std::string> before = marked_text_;
  // The commit comes first because replace_text_in_range clears the marked text; an event that
  // also carries a new composition sets it again below.
  if (!e->commitString().isEmpty()) replace_text_in_range(e->commitString().toStdString());
  QString pre = e->preeditString();
  if (pre.isEmpty())
    marked_text_.reset();
  else
    marked_text_ = pre.toStdString();
  // Committed text paints with its echo; only a composition that changed shows here.
  if (marked_text_ != before) request_redraw();
  e->accept();
}

QRect TerminalView::cursor_cell_rect() const {
  // A hidden cursor falls back to the top left cell. With cells of 7.8 by 18, column 10 and row 2
  // start at 78 and 36 plus the padding, and toAlignedRect then widens the rectangle to whole
  // pixels.
  auto& f = const_cast<vt::Terminal&>(terminal_).frame();
  int col = f.cursor_visible ? f.cursor_x : 0, row = f.cursor_visible ? f.cursor_y : 0;
  QRectF r(col * cell_.first + kPadX, row * cell_.second + kPadY, cell_.first, cell_.second);
  return r.toAlignedRect();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery q) const {
  switch (q) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return cursor_cell_rect();
    // Position 0 matches the empty surrounding text below: the input method is shown nothing of
    // the grid's contents.
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    default: return QWidget::inputMethodQuery(q);
  }
}

}  // namespace tarnwick::terminal_view
