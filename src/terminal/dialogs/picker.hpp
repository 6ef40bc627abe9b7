#pragma once

// Choosing one saved connection from a list that narrows as the user types. It only reports
// the chosen connection's id, or that the user cancelled; the list is a copy taken when it
// opened.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QPointer>

#include "config/connection.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::dialogs::picker {

struct Pick {
  std::uint64_t id = 0;
  bool operator==(const Pick&) const = default;
};
struct Cancel {
  bool operator==(const Cancel&) const = default;
};
using PickerEvent = std::variant<Pick, Cancel>;

// The connections whose name, host, user, short name, group or note holds the trimmed,
// lower-cased query; all of them for an empty one; in the given order.
std::vector<config::Connection> filter(const std::vector<config::Connection>& list,
                                       const QString& typed);

class ConnectionPicker final : public Dialog,
                               public std::enable_shared_from_this<ConnectionPicker> {
 public:
  using Event = PickerEvent;

  static std::shared_ptr<ConnectionPicker> make(std::vector<config::Connection> connections);
  ~ConnectionPicker() override;

  content::Emitter<PickerEvent>& events() { return events_; }
  std::vector<config::Connection> matches() const;
  QLineEdit* search() const { return input_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  explicit ConnectionPicker(std::vector<config::Connection> connections);
  void send(PickerEvent e);
  void pick_first();

  std::vector<config::Connection> connections_;
  QPointer<QLineEdit> input_;
  QPointer<QWidget> list_;
  content::Emitter<PickerEvent> events_;
};

}  // namespace tarnwick::dialogs::picker

namespace tarnwick::dialogs {
using picker::ConnectionPicker;
using picker::PickerEvent;
}  // namespace tarnwick::dialogs
