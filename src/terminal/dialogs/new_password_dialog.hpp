#pragma once

// What the set-up and the change of the master password are both made of: a new password typed
// twice under its strength meter, the error line, Cancel and the button that reads "Working…"
// while the shell's vault job runs. Each dialog adds its own fields and says what a submit and a
// cancel send.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/dialogs/strength_meter.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/ui/secret_field.hpp"

class QVBoxLayout;

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::vaults {

// A secret field with the object name tests and the window find it by.
ui::SecretField* secret_field(const char* object_name);

class NewPasswordDialog : public Dialog, public std::enable_shared_from_this<NewPasswordDialog> {
 public:
  ~NewPasswordDialog() override;

  // Nothing while busy or while the dialog's own fields hold nothing to send; then the rules
  // of a new password.
  void submit();
  // A job under way cannot be called back: cancelling now would hide whether it took effect.
  void cancel();
  void set_error(std::string message);
  void set_busy(bool on);

  bool busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  ui::SecretField* password() const { return password_.data(); }
  ui::SecretField* again() const { return again_.data(); }
  const StrengthMeter* meter() const { return meter_.data(); }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { cancel(); }
  void enter() override {}
  void refresh() override;

 protected:
  struct Words {
    std::string title;
    std::optional<std::string> subtitle;
    std::string button_id, button, working;
  };
  // `fields` are the dialog's secret fields top to bottom, the new password and its repetition
  // among them; the first takes the focus.
  NewPasswordDialog(Words words, std::vector<ui::SecretField*> fields, ui::SecretField* password,
                    ui::SecretField* again);
  // Every keystroke refreshes, Enter submits; called by the maker once a shared_ptr holds it.
  void wire();

  // The body's rows: the dialog places the new password and the error line among its own.
  virtual void fill(QVBoxLayout* column, int wrap, const ui::UiPalette& p) = 0;
  virtual bool ready() const { return true; }
  virtual void submitted(base::SecretBytes password) = 0;
  virtual void cancelled() = 0;
  virtual void refreshed() {}

  void add_new_password(QVBoxLayout* column, const std::string& label, int wrap,
                        const ui::UiPalette& p);
  void add_error_line(QVBoxLayout* column, int wrap, const ui::UiPalette& p);
  const TwoStateButton* button() const { return button_.data(); }

  QWidget* render() override;

 private:
  Words words_;
  std::vector<QPointer<ui::SecretField>> fields_;
  QPointer<ui::SecretField> password_, again_;
  std::optional<std::string> error_;
  bool busy_ = false;
  QPointer<StrengthMeter> meter_;
  QPointer<ui::controls::Text> error_line_;
  QPointer<TwoStateButton> button_;
};

}  // namespace tarnwick::dialogs::vaults
