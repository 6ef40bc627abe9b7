#pragma once

// Asks for the master password to unlock the vault or to confirm a change of its device key;
// on a computer without the device key it asks for the recovery code as well. The caller gives
// the texts and whether the user may type the server's password instead.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/modal.hpp"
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

class TwoStateButton;

namespace master_event {
struct Submit {
  base::SecretBytes password;
  std::optional<base::SecretBytes> recovery;
};
struct TypeInstead {};
struct Cancel {};
}  // namespace master_event
using MasterEvent =
    std::variant<master_event::Submit, master_event::TypeInstead, master_event::Cancel>;

class MasterPrompt final : public Dialog, public std::enable_shared_from_this<MasterPrompt> {
 public:
  using Event = MasterEvent;
  static std::shared_ptr<MasterPrompt> make(std::string title, std::string subtitle,
                                            std::string ok_label, bool allow_type_instead);
  ~MasterPrompt() override;

  content::Emitter<MasterEvent>& events() { return events_; }

  // Nothing while busy or with an empty password; a recovery code of blanks counts as none.
  void submit();
  void cancel();
  void type_instead();
  // The password is asked again (the field emptied); a typed recovery code stays.
  void set_error(std::string message);
  // Shows the recovery-code input (once) with the device-key text as the error.
  void need_recovery();
  void set_busy(bool on);

  bool busy() const { return busy_; }
  const std::string& title() const { return title_; }
  const std::string& subtitle() const { return subtitle_; }
  const std::string& ok_label() const { return ok_label_; }
  bool allows_type_instead() const { return allow_type_instead_; }
  const std::optional<std::string>& error() const { return error_; }
  ui::SecretField* password() const { return password_.data(); }
  QLineEdit* recovery() const { return recovery_.data(); }
  const TwoStateButton* ok_button() const { return ok_.data(); }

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
  MasterPrompt(std::string title, std::string subtitle, std::string ok_label, bool type_instead);
  void send(MasterEvent e);
  void place_recovery();

  std::string title_, subtitle_;
  std::optional<std::string> error_;
  std::string ok_label_;
  QPointer<ui::SecretField> password_;
  QPointer<QLineEdit> recovery_;
  bool allow_type_instead_ = false;
  bool busy_ = false;
  QPointer<QVBoxLayout> column_;
  QPointer<QWidget> recovery_row_;
  QPointer<ui::controls::Text> error_line_;
  QPointer<TwoStateButton> ok_;
  content::Emitter<MasterEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::MasterEvent;
using vaults::MasterPrompt;
}  // namespace tarnwick::dialogs
