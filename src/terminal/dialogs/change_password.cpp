/*
 * Puts a current-password field ahead of the shared new-password form and sends both passwords in
 * one Change event, or a Cancel. The base class calls back through the overrides here.
 */
#include "terminal/dialogs/change_password.hpp"

#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

std::shared_ptr<ChangePassword> ChangePassword::make() {
  std::shared_ptr<ChangePassword> d(
      new ChangePassword(secret_field("pw-cur"), secret_field("pw-new"), secret_field("pw-again")));
  // Runs once the object is complete, so virtual calls reach this class; from the base constructor
  // they would not.
  d->wire();
  return d;
}

// The base is built first, so current_ is still unset while its constructor runs.
ChangePassword::ChangePassword(ui::SecretField* current, ui::SecretField* password,
                               ui::SecretField* again)
    : NewPasswordDialog(Words{text(Key::vault_change_title), std::nullopt, "change",
                              text(Key::vault_change), text(Key::vault_working)},
                        {current, password, again}, password, again),
      current_(current) {}

void ChangePassword::fill(QVBoxLayout* column, int wrap, const ui::UiPalette& p) {
  add_error_line(column, wrap, p);
  current_->set_palette(p);
  column->addWidget(ui::controls::field(text(Key::vault_current_password), current_.data(), p));
  add_new_password(column, text(Key::vault_new_password), wrap, p);
}

// submitted() reads current_ without a check of its own, so it must be called only while this
// holds.
bool ChangePassword::ready() const { return current_ && !current_->text().empty(); }

void ChangePassword::submitted(base::SecretBytes password) {
  events_.send(change_event::Change{base::SecretBytes(current_->text()), std::move(password)});
}

void ChangePassword::cancelled() { events_.send(change_event::Cancel{}); }

}  // namespace tarnwick::dialogs::vaults
