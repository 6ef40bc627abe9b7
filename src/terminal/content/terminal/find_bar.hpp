#pragma once
// The find bar over a terminal view: the query, the match count and three step buttons. The
// engine's search runs in bounded slices; the bar feeds it one slice every 16 ms until done.

#include <QFrame>
#include <QTimer>

#include "vt/terminal.hpp"

class QLabel;
class QLineEdit;

namespace tarnwick::ui::motion {
class Fade;
}

namespace tarnwick::terminal_view {

class TerminalView;

class FindBar final : public QFrame {
  Q_OBJECT

 public:
  FindBar(TerminalView* view, const QString& query);

  QLineEdit* input() const { return input_; }
  QString status_text() const;
  void place();
  void step(bool older);

  vt::SearchState status;
  bool jump_pending = true;
  bool ticking = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class TerminalView;
  void show_status();
  void reveal_current_match();
  ui::motion::Fade* button(const char* id, const char* icon, std::string tip);

  TerminalView* view_;
  QLineEdit* input_;
  QLabel* label_;
  QTimer tick_;
};

// The status line for a state and query; empty for an empty query.
QString find_status_text(const vt::SearchState& state, bool query_empty);

}  // namespace tarnwick::terminal_view
