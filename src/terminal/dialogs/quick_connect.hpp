#pragma once

// The quick-connect palette: a search line over the saved connections, the recent direct
// connections and what the typed text would reach, opened with Enter. It reports what the
// user chose and never connects or writes anything itself. Only the rows in view are built,
// so a catalogue of thousands of connections costs no more per keystroke than ranking it.

#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"
#include "terminal/dialogs/quick_rows.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::dialogs::quick {

class List;

class QuickConnect final : public Dialog, public std::enable_shared_from_this<QuickConnect> {
 public:
  using Event = QuickEvent;

  // Reads ~/.ssh/config once, here.
  static std::shared_ptr<QuickConnect> make(std::vector<config::Connection> connections,
                                            config::Recent recent, bool save_direct,
                                            bool has_workspace);
  static std::shared_ptr<QuickConnect> make(State state);
  ~QuickConnect() override;

  content::Emitter<QuickEvent>& events() { return events_; }
  const State& state() const { return state_; }
  QLineEdit* input() const { return input_; }
  // The row widget of row `i` while it is in view, else null.
  QWidget* row_widget(std::size_t i) const;

  // The shell's new recent list after a removal.
  void set_recent(config::Recent recent);
  // The highlight moves to row `i` (by pointer or key); the list follows it.
  void select(std::size_t i);
  // Opens row `i` as a click does.
  void click(std::size_t i, bool secondary);

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return true; }
  void escape() override;
  void enter() override {}
  // Rebuilds the list from the state; the search line stays as it is.
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  explicit QuickConnect(State state);
  void send(QuickEvent e);
  void typed();
  bool key(int key);
  QWidget* make_row(std::size_t i);
  QWidget* make_header(std::size_t first_row);

  State state_;
  QPointer<QLineEdit> input_;
  QPointer<List> list_;
  QPointer<QWidget> save_box_;
  content::Emitter<QuickEvent> events_;
};

}  // namespace tarnwick::dialogs::quick

namespace tarnwick::dialogs {
using quick::QuickConnect;
using quick::QuickEvent;
}  // namespace tarnwick::dialogs
