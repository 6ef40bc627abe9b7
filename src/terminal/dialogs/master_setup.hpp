#pragma once

// Sets the master password of a new vault: the password twice, a strength meter, and whether
// the vault also needs this computer's device key. It only checks what was typed; the shell
// creates the vault and calls `set_error` or closes it.

#include <memory>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/new_password_dialog.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::ui::controls {
class Checkbox;
class Text;
}  // namespace tarnwick::ui::controls

namespace tarnwick::dialogs::vaults {

namespace setup_event {
struct Create {
  base::SecretBytes password;
  bool device_key = false;
};
struct Cancel {};
}  // namespace setup_event
using SetupEvent = std::variant<setup_event::Create, setup_event::Cancel>;

class MasterSetup final : public NewPasswordDialog {
 public:
  using Event = SetupEvent;
  static std::shared_ptr<MasterSetup> make();

  content::Emitter<SetupEvent>& events() { return events_; }

  void set_device_key(bool on);
  bool device_key() const { return device_key_; }
  const TwoStateButton* create_button() const { return button(); }

 private:
  MasterSetup(ui::SecretField* password, ui::SecretField* again);
  void fill(QVBoxLayout* column, int wrap, const ui::UiPalette& p) override;
  void submitted(base::SecretBytes password) override;
  void cancelled() override;
  void refreshed() override;

  bool device_key_ = false;
  QPointer<ui::controls::Checkbox> box_;
  QPointer<ui::controls::Text> device_note_;  // says what the device key choice brings
  content::Emitter<SetupEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::MasterSetup;
using vaults::SetupEvent;
}  // namespace tarnwick::dialogs
