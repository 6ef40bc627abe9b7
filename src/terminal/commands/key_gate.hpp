#pragma once

// Bound keys reach their commands before any view of the window sees them: the gate watches the
// application's events (it sees a key before the focused widget does) and, for keys typed in its
// window, asks the handler first. A key the handler takes goes no further.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "terminal/commands/commands.hpp"

class QKeyEvent;
class QWidget;

namespace tarnwick::commands {

// The keystroke of a key event, in the vocabulary of key combinations.
Keystroke keystroke_of(const QKeyEvent& event);
// The keystroke as the platform writes it, for log lines.
std::string printed(const QKeyEvent& event);

class KeyGate : public QObject {
 public:
  // True when the key was handled and must not reach the focused view.
  using Handler = std::function<bool(const Keystroke& stroke, const std::string& printed)>;

  KeyGate(QWidget* window, Handler handler);
  ~KeyGate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  Handler handler_;
  std::optional<std::pair<int, Qt::KeyboardModifiers>> swallow_;
};

}  // namespace tarnwick::commands
