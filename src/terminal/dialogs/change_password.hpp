#pragma once

// Changes the master password of the vault: the current one, the new one twice. Whether the
// current one is right is learnt only from the shell's vault job.

#include <memory>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/new_password_dialog.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::dialogs::vaults {

namespace change_event {
struct Change {
  base::SecretBytes current;
  base::SecretBytes password;
};
struct Cancel {};
}  // namespace change_event
using ChangeEvent = std::variant<change_event::Change, change_event::Cancel>;

// An empty current password submits nothing at all.
class ChangePassword final : public NewPasswordDialog {
 public:
  using Event = ChangeEvent;
  static std::shared_ptr<ChangePassword> make();

  content::Emitter<ChangeEvent>& events() { return events_; }

  ui::SecretField* current() const { return current_.data(); }
  const TwoStateButton* change_button() const { return button(); }

 private:
  ChangePassword(ui::SecretField* current, ui::SecretField* password, ui::SecretField* again);
  void fill(QVBoxLayout* column, int wrap, const ui::UiPalette& p) override;
  bool ready() const override;
  void submitted(base::SecretBytes password) override;
  void cancelled() override;

  QPointer<ui::SecretField> current_;
  content::Emitter<ChangeEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::ChangeEvent;
using vaults::ChangePassword;
}  // namespace tarnwick::dialogs
