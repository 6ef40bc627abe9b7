#pragma once

// Changes the master password of the vault: the current one, the new one twice. Whether the
// current one is right is learnt only from the shell's vault job.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/dialogs/strength_meter.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::ui {
class SecretField;
namespace controls {
class Text;
}
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::vaults {

class StrengthMeter;
class TwoStateButton;

namespace change_event {
struct Change {
  base::SecretBytes current;
  base::SecretBytes password;
};
struct Cancel {};
}  // namespace change_event
using ChangeEvent = std::variant<change_event::Change, change_event::Cancel>;

class ChangePassword final : public Dialog, public std::enable_shared_from_this<ChangePassword> {
 public:
  using Event = ChangeEvent;
  static std::shared_ptr<ChangePassword> make();
  ~ChangePassword() override;

  content::Emitter<ChangeEvent>& events() { return events_; }

  // An empty current password does nothing at all; then the rules of a new password.
  void submit();
  void cancel();
  void set_error(std::string message);
  void set_busy(bool on);

  bool busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  ui::SecretField* current() const { return current_.data(); }
  ui::SecretField* password() const { return password_.data(); }
  ui::SecretField* again() const { return again_.data(); }
  const StrengthMeter* meter() const { return meter_.data(); }
  const TwoStateButton* change_button() const { return change_.data(); }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { cancel(); }
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  ChangePassword();
  void send(ChangeEvent e);

  std::optional<std::string> error_;
  QPointer<ui::SecretField> current_, password_, again_;
  bool busy_ = false;
  QPointer<StrengthMeter> meter_;
  QPointer<ui::controls::Text> error_line_;
  QPointer<TwoStateButton> change_;
  content::Emitter<ChangeEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::ChangeEvent;
using vaults::ChangePassword;
}  // namespace tarnwick::dialogs
