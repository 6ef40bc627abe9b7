#pragma once

// The form that adds or edits one port-forwarding rule of a saved SSH connection. It builds a
// complete new rule when submitted and reports it; the tunnels panel that opened it stores it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "config/forward.hpp"
#include "i18n/keys.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::dialogs::forward_form {

struct Save {
  config::Forward rule;
};
struct Cancel {};
using ForwardFormEvent = std::variant<Save, Cancel>;

// A port as typed: decimal digits with an optional leading plus sign, at most 65535. Empty
// reads as 0; anything else that does not read gives none.
std::optional<std::uint16_t> read_port(const std::string& text);

// What the form holds when it is submitted.
struct Entries {
  config::ForwardKind kind = config::ForwardKind::Local;
  std::string port, to_host, to_port, note;
  bool shared = false;
  bool auto_start = true;
  std::uint64_t id = 0;
  // The bind address the rule had, and whether the sharing box still shows what it showed
  // then: an untouched box keeps that address (::1 stays ::1, a LAN address stays itself).
  std::string bind = config::network::loopback();
  bool shared_touched = false;
};
// The rule, or the message id of the first problem.
base::Result<config::Forward, i18n::Key> read_rule(const Entries& e);

class ForwardForm final : public Dialog, public std::enable_shared_from_this<ForwardForm> {
 public:
  using Event = ForwardFormEvent;

  // For `rule` (edit), or for a new rule that gets `new_id`.
  static std::shared_ptr<ForwardForm> make(std::optional<config::Forward> rule,
                                           std::uint64_t new_id);
  ~ForwardForm() override;

  content::Emitter<ForwardFormEvent>& events() { return events_; }

  void submit();
  void set_kind(config::ForwardKind kind);
  void set_shared(bool on);
  void set_auto_start(bool on);

  config::ForwardKind kind() const { return kind_; }
  bool shared() const { return shared_; }
  bool auto_start() const { return auto_start_; }
  bool editing() const { return editing_; }
  const std::optional<std::string>& error() const { return error_; }
  QLineEdit* port_input() const { return port_.data(); }
  QLineEdit* host_input() const { return host_.data(); }
  QLineEdit* to_port_input() const { return to_port_.data(); }
  QLineEdit* note_input() const { return note_.data(); }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  // Renders the card anew; the inputs move into it with their texts and focus.
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  ForwardForm(std::optional<config::Forward> rule, std::uint64_t new_id);
  void send(ForwardFormEvent e);
  Entries entries() const;

  std::uint64_t id_;
  config::ForwardKind kind_;
  std::string bind_;
  bool shared_ = false;
  bool shared_at_start_ = false;
  bool auto_start_ = true;
  bool editing_ = false;
  std::optional<std::string> error_;
  QPointer<QLineEdit> port_, host_, to_port_, note_;
  content::Emitter<ForwardFormEvent> events_;
};

}  // namespace tarnwick::dialogs::forward_form

namespace tarnwick::dialogs {
using forward_form::ForwardForm;
using forward_form::ForwardFormEvent;
}  // namespace tarnwick::dialogs
