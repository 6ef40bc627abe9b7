// The mouse, the wheel, the selection and the clipboard.

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "terminal/content/terminal/terminal_view.hpp"

#include "session/session.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::terminal_view {

namespace {
using config::settings::CopyMode;
using vt::MouseAction;
using vt::MouseButton;

// Touchpad travel, in pixels, that makes one zoom step.
constexpr float kZoomStepPx = 40;
// Limits what a single wheel event can send, both as mouse reports and as arrow keys.
constexpr int kMaxWheelReports = 10;

std::optional<MouseButton> button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::MiddleButton: return MouseButton::Middle;
    case Qt::RightButton: return MouseButton::Right;
    default: return std::nullopt;
  }
}
}  // namespace

void TerminalView::set_clipboard(const std::string& text, bool primary) {
  auto* cb = QGuiApplication::clipboard();
  // Where the platform has no primary selection the call does nothing, so selecting text cannot
  // overwrite the ordinary clipboard by this route.
  if (primary && !cb->supportsSelection()) return;
  cb->setText(QString::fromStdString(text),
              primary ? QClipboard::Selection : QClipboard::Clipboard);
}

void TerminalView::paste() {
  QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (!text.isEmpty()) paste_text(text.toStdString());
}

void TerminalView::paste_text(std::string_view text) {
  if (text.empty()) return;
  std::string bytes = terminal_.encode_paste(text);
  if (!bytes.empty()) deliver(bytes);
}

void TerminalView::paste_middle() {
  auto* cb = QGuiApplication::clipboard();
  // An empty or unsupported primary selection falls through to the ordinary clipboard.
  if (cb->supportsSelection()) {
    QString text = cb->text(QClipboard::Selection);
    if (!text.isEmpty()) {
      paste_text(text.toStdString());
      return;
    }
  }
  paste();
}

bool TerminalView::copy_selection() {
  auto s = terminal_.selection_text();
  if (!s || s->empty()) return false;
  set_clipboard(*s, false);
  return true;
}

void TerminalView::selection_made() {
  auto s = terminal_.selection_text();
  if (!s || s->empty()) return;
  set_clipboard(*s, true);
  if (ui::look::current().copy == CopyMode::Select) set_clipboard(*s, false);
}

std::pair<uint16_t, uint16_t> TerminalView::cell_at(QPointF p) const {
  // The clamp comes before the cast because converting an out-of-range double to an integer is
  // undefined. With cells 7.8 wide and 80 columns, 100 pixels past the padding is column 12, 700
  // pixels gives 89 and is cut to 79, and a point inside the left padding gives 0.
  auto axis = [](double v, float cell, uint16_t count) {
    double n = std::clamp(std::trunc(v / cell), 0.0, 65535.0);
    uint16_t last = count == 0 ? 0 : count - 1;
    return std::min<uint16_t>(static_cast<uint16_t>(n), last);
  };
  return {axis(p.x() - kPadX, cell_.first, grid_.first),
          axis(p.y() - kPadY, cell_.second, grid_.second)};
}

void TerminalView::report(MouseAction action, MouseButton button, Qt::KeyboardModifiers mods,
                          QPointF pos) {
  if (paints_ == 0) return;  // no grid on screen yet
  QRectF b = grid_bounds();
  vt::GridGeometry geo{cell_.first, cell_.second,     kPadX,
                       kPadY,       float(b.width()), float(b.height())};
  vt::MouseInput in;
  in.shift = mods & Qt::ShiftModifier;
  in.ctrl = mods & Qt::ControlModifier;
  in.alt = mods & Qt::AltModifier;
  in.super_key = mods & Qt::MetaModifier;
  in.x = float(pos.x() - b.x());
  in.y = float(pos.y() - b.y());
  in.action = action;
  in.button = button;
  // Tells the encoder whether a button is held, which separates a drag from plain motion; a
  // release never counts as held.
  bool any = action != MouseAction::Release && reported_button_.has_value();
  std::string bytes = mouse_encoder_.encode(terminal_, geo, in, any);
  if (!bytes.empty())
    session_->send({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

void TerminalView::mousePressEvent(QMouseEvent* e) {
  const auto& look = ui::look::current();
  auto mods = e->modifiers();
  bool shift = mods & Qt::ShiftModifier;
  // Shift bypasses the program's mouse tracking, so the user can still select text or open the
  // menu while a program has the mouse.
  bool tracking = !shift && terminal_.mouse_tracking();
  QPointF pos = e->position();
  switch (e->button()) {
    case Qt::LeftButton:
      setFocus(Qt::MouseFocusReason);
      if (tracking) {
        // Set before report(), which reads it to know that a button is down. The release is
        // reported only if it matches this button.
        reported_button_ = MouseButton::Left;
        report(MouseAction::Press, MouseButton::Left, mods, pos);
      } else {
        terminal_.clear_selection();
        // Only the starting point is kept, in pixels. Nothing is selected until the pointer
        // reaches another cell.
        selecting_ = pos;
        request_redraw();
      }
      e->accept();
      return;
    case Qt::MiddleButton:
      if (tracking) {
        reported_button_ = MouseButton::Middle;
        report(MouseAction::Press, MouseButton::Middle, mods, pos);
        setFocus(Qt::MouseFocusReason);
        e->accept();
      } else if (look.paste_middle) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        paste_middle();
      }
      return;
    case Qt::RightButton: {
      setFocus(Qt::MouseFocusReason);
      e->accept();
      QPoint at = mapTo(window(), pos.toPoint());
      // The first match wins. Shift turns tracking off above, so Shift with the right button opens
      // the menu even when a plain right click pastes.
      if (tracking) {
        reported_button_ = MouseButton::Right;
        report(MouseAction::Press, MouseButton::Right, mods, pos);
      } else if (shift) {
        events_.send(TerminalEvent{TerminalEvent::ContextMenu{at}});
      } else if (look.paste_right) {
        paste();
      } else if (look.right_click_menu) {
        events_.send(TerminalEvent{TerminalEvent::ContextMenu{at}});
      }
      return;
    }
    default: e->ignore();
  }
}

void TerminalView::mouseReleaseEvent(QMouseEvent* e) {
  auto b = button_of(e->button());
  if (!b) return;
  QPointF pos = e->position();
  bool over = rect().contains(pos.toPoint());
  // A reported press gets its release even if Shift is now held or the pointer has left the view,
  // so the program does not see the button stuck down.
  if (reported_button_ == *b) {
    reported_button_.reset();
    report(MouseAction::Release, *b, e->modifiers(), pos);
    return;
  }
  if (*b == MouseButton::Left && over) {
    // A click without a drag also comes here; selection_made then finds no selection and leaves
    // the clipboard alone.
    if (std::exchange(selecting_, std::nullopt)) selection_made();
  }
}

void TerminalView::mouseMoveEvent(QMouseEvent* e) {
  QPointF pos = e->position();
  if (!rect().contains(pos.toPoint())) return;
  auto mods = e->modifiers();
  if (!selecting_) {
    if (reported_button_) {
      // If the program turned tracking off during the drag, the button is forgotten, and its
      // release is then not reported either.
      if (terminal_.mouse_tracking())
        report(MouseAction::Motion, *reported_button_, mods, pos);
      else
        reported_button_.reset();
    } else if (!(mods & Qt::ShiftModifier) && terminal_.mouse_tracking()) {
      report(MouseAction::Motion, MouseButton::None, mods, pos);
    }
    return;
  }
  if (paints_ == 0 || !(e->buttons() & Qt::LeftButton)) return;
  auto start = cell_at(*selecting_), end = cell_at(pos);
  // Small movements within the first cell select nothing, so a slightly shaky click stays a click.
  if (start == end) return;
  if (terminal_.select(start.first, start.second, end.first, end.second)) request_redraw();
}

void TerminalView::wheelEvent(QWheelEvent* e) {
  e->accept();
  const auto& look = ui::look::current();
  if ((e->modifiers() & Qt::ControlModifier) && look.wheel_zoom) {
    int step = 0;
    if (!e->pixelDelta().isNull()) {
      // Pixels short of a step carry over: two moves of 25 make 50, which is one step with 10
      // left. A notched wheel gives one step per event, however large its angle.
      zoom_rest_ += float(e->pixelDelta().y());
      step = static_cast<int>(std::trunc(zoom_rest_ / kZoomStepPx));
      zoom_rest_ -= step * kZoomStepPx;
    } else if (e->angleDelta().y() != 0) {
      step = e->angleDelta().y() > 0 ? 1 : -1;
    }
    if (step != 0) zoom_by(float(step));
    return;
  }
  wheel(e);
}

void TerminalView::scroll_lines(long n) {
  // A positive n means the wheel turned up, towards older lines, which the engine expects as a
  // negative distance.
  terminal_.scroll(-static_cast<ptrdiff_t>(n));
  if (find_) refresh_find();
  request_redraw();
}

void TerminalView::wheel(QWheelEvent* e) {
  bool pixels = !e->pixelDelta().isNull();
  // One notch of a wheel is 120 units of angle and scrolls three lines.
  float dx = pixels ? float(e->pixelDelta().x()) : e->angleDelta().x() / 40.0f;
  float dy = pixels ? float(e->pixelDelta().y()) : e->angleDelta().y() / 40.0f;
  const float ch = cell_.second;
  // Turns a distance into whole lines and keeps the rest, in pixels, for the next event. With rows
  // 18 high, a first move of 10 gives no line, and a second makes 20: one line, with 2 left.
  auto lines_of = [&](float d) {
    scroll_rest_ += pixels ? d : d * ch;
    float n = std::trunc(scroll_rest_ / ch);
    if (n != 0) scroll_rest_ -= n * ch;
    return static_cast<long>(n);
  };
  if (e->modifiers() & Qt::ShiftModifier) {
    // Qt turns a Shift+wheel into a horizontal one on some platforms.
    long n = lines_of(dy != 0 ? dy : dx);
    if (n != 0) scroll_lines(n);
    return;
  }
  // Shift was dealt with above, so Shift+wheel scrolls the history even while a program tracks the
  // mouse.
  if (terminal_.mouse_tracking()) {
    // Here the unit is one report per cell of touchpad travel or per wheel notch: 120 units became
    // 3 lines above, and 3 / 3 is one report. Half a notch waits in report_rest_ for the other
    // half.
    float sx = (pixels ? dx / cell_.first : dx / 3) + report_rest_.first;
    float sy = (pixels ? dy / ch : dy / 3) + report_rest_.second;
    float tx = std::trunc(sx), ty = std::trunc(sy);
    report_rest_ = {sx - tx, sy - ty};
    QPointF pos = e->position();
    // Only the fraction was kept, so whole steps beyond the limit are dropped rather than sent
    // with a later event.
    for (int i = 0; i < std::min<int>(int(std::fabs(ty)), kMaxWheelReports); ++i)
      report(MouseAction::Press, ty > 0 ? MouseButton::WheelUp : MouseButton::WheelDown,
             e->modifiers(), pos);
    for (int i = 0; i < std::min<int>(int(std::fabs(tx)), kMaxWheelReports); ++i)
      report(MouseAction::Press, tx > 0 ? MouseButton::WheelLeft : MouseButton::WheelRight,
             e->modifiers(), pos);
    return;
  }
  long n = lines_of(dy);
  if (n == 0) return;
  if (terminal_.alt_screen() && terminal_.alt_scroll()) {
    vt::KeyPress k;
    k.key = vt::Key::Named(n > 0 ? vt::NamedKey::Up : vt::NamedKey::Down);
    // Encoded once, with the terminal's current state, and repeated for each line: two notches up
    // send six Up keys.
    std::string one = key_encoder_.encode(terminal_, k), bytes;
    for (long i = 0; i < std::min<long>(std::labs(n), kMaxWheelReports); ++i) bytes += one;
    if (!bytes.empty())
      session_->send({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return;
  }
  scroll_lines(n);
}

}  // namespace tarnwick::terminal_view
