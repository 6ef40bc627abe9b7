#pragma once

// Sets the master password of a new vault: the password twice, a strength meter, and whether
// the vault also needs this computer's device key. It only checks what was typed; the shell
// creates the vault and calls `set_error` or closes it.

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
class Checkbox;
class Text;
}  // namespace controls
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::vaults {

class StrengthMeter;
class TwoStateButton;

namespace setup_event {
struct Create {
  base::SecretBytes password;
  bool device_key = false;
};
struct Cancel {};
}  // namespace setup_event
using SetupEvent = std::variant<setup_event::Create, setup_event::Cancel>;

class MasterSetup final : public Dialog, public std::enable_shared_from_this<MasterSetup> {
 public:
  using Event = SetupEvent;
  static std::shared_ptr<MasterSetup> make();
  ~MasterSetup() override;

  content::Emitter<SetupEvent>& events() { return events_; }

  // The length rule first, then the repetition; nothing while busy.
  void submit();
  void cancel();
  void set_error(std::string message);
  void set_busy(bool on);
  void set_device_key(bool on);

  bool busy() const { return busy_; }
  bool device_key() const { return device_key_; }
  const std::optional<std::string>& error() const { return error_; }
  ui::SecretField* password() const { return password_.data(); }
  ui::SecretField* again() const { return again_.data(); }
  const StrengthMeter* meter() const { return meter_.data(); }
  const TwoStateButton* create_button() const { return create_.data(); }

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
  MasterSetup();
  void send(SetupEvent e);

  std::optional<std::string> error_;
  QPointer<ui::SecretField> password_, again_;
  bool device_key_ = false;
  bool busy_ = false;
  QPointer<StrengthMeter> meter_;
  QPointer<ui::controls::Text> error_line_;
  QPointer<ui::controls::Checkbox> box_;
  QPointer<ui::controls::Text> device_note_;  // says what the device key choice brings
  QPointer<TwoStateButton> create_;
  content::Emitter<SetupEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::MasterSetup;
using vaults::SetupEvent;
}  // namespace tarnwick::dialogs
