#pragma once
// The find bar over a terminal view: the query, the match count and three step buttons. The
// engine's search runs in bounded slices; the bar feeds it one slice every 16 ms until done.

#include <QFrame>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "vt/terminal.hpp"

class QLabel;
class QLineEdit;

namespace tarnwick::ui::motion {
class Fade;
}

namespace tarnwick::terminal_view {

// The view a bar searches, as far as the bar needs it. The view owns the bar.
class FindTarget {
 public:
  virtual vt::Terminal& terminal() = 0;
  // How far a match may lie out of sight: the rows shown and the scrollback's length.
  virtual std::uint16_t shown_rows() const = 0;
  virtual std::size_t scrollback_rows() const = 0;
  virtual void close_find() = 0;
  // The engine's search may have advanced: count, jump to the first match, highlight.
  virtual void refresh_find() = 0;
  virtual void set_find_status(const vt::SearchState& state) = 0;
  virtual void request_redraw() = 0;

 protected:
  ~FindTarget() = default;
};

class FindBar final : public QFrame {
  Q_OBJECT

 public:
  // A child of `parent`, placed at its top right corner.
  FindBar(QWidget* parent, FindTarget& target, const QString& query);

  QLineEdit* input() const { return input_; }
  QString status_text() const;
  void place();
  void step(bool older);
  // Feeds the engine's search one more slice soon, unless a slice is already due.
  void tick_later();
  void stop_ticking();
  void show_status();
  void reveal_current_match();

  vt::SearchState status;
  bool jump_pending = true;
  bool ticking = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ui::motion::Fade* button(const char* id, const char* icon, std::string tip);

  FindTarget& target_;
  QLineEdit* input_;
  QLabel* label_;
  QTimer tick_;
};

// The status line for a state and query; empty for an empty query.
QString find_status_text(const vt::SearchState& state, bool query_empty);

}  // namespace tarnwick::terminal_view
