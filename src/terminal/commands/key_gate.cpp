#include "terminal/commands/key_gate.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace tarnwick::commands {
namespace {

std::string named(int key) {
  switch (key) {
    case Qt::Key_Up: return "up";
    case Qt::Key_Down: return "down";
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "tab";  // Shift+Tab arrives as Backtab
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Space: return "space";
    case Qt::Key_Delete: return "delete";
    case Qt::Key_Insert: return "insert";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_PageUp: return "pageup";
    case Qt::Key_PageDown: return "pagedown";
    case Qt::Key_Backspace: return "backspace";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_Control: return "control";
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return "alt";
    case Qt::Key_Shift: return "shift";
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return "platform";
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return "f" + std::to_string(key - Qt::Key_F1 + 1);
  // Below this Qt's key codes are the characters themselves; the text of the event would be
  // useless here, since Ctrl turns letters into control characters.
  if (key > 0x20 && key < Qt::Key_Escape) {
    const char32_t c = static_cast<char32_t>(key);
    return QString::fromUcs4(&c, 1).toLower().toStdString();
  }
  return {};
}

}  // namespace

Keystroke keystroke_of(const QKeyEvent& event) {
  Keystroke s;
  s.key = named(event.key());
  const auto mods = event.modifiers();
  s.ctrl = mods.testFlag(Qt::ControlModifier);
  s.alt = mods.testFlag(Qt::AltModifier);
  s.shift = mods.testFlag(Qt::ShiftModifier);
  s.platform = mods.testFlag(Qt::MetaModifier);
  return s;
}

std::string printed(const QKeyEvent& event) {
  return QKeySequence(event.keyCombination()).toString(QKeySequence::PortableText).toStdString();
}

KeyGate::KeyGate(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

KeyGate::~KeyGate() {
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyGate::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!window_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_) return false;
  // A key the focused widget ignores travels up to its parents; ask only once, at the first stop.
  QWidget* focus = QApplication::focusWidget();
  QWidget* first = (focus && focus->window() == window_) ? focus : window_.data();
  if (widget != first) return false;

  auto* key = static_cast<QKeyEvent*>(event);
  const int code = key->key();
  const auto mods = key->modifiers();
  if (type == QEvent::KeyPress && swallow_ && swallow_->first == code && swallow_->second == mods) {
    // The override of this very press already ran the command.
    swallow_.reset();
    return true;
  }
  swallow_.reset();
  if (!handler_ || !handler_(keystroke_of(*key), printed(*key))) return false;
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override keeps the window's own shortcuts from taking the key; the press
    // that follows is eaten above.
    key->accept();
    swallow_ = std::make_pair(code, mods);
  }
  return true;
}

}  // namespace tarnwick::commands
