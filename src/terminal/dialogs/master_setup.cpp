/*
 * Adds the device-key choice to the shared new-password dialog and reports the outcome as a
 * SetupEvent. The base class drives it: render() calls fill() for the body, refresh() calls
 * refreshed(), and submit() and cancel() reach submitted() and cancelled() once their checks pass.
 * The checkbox, the note and the Create event all take their value from device_key_.
 */
#include "terminal/dialogs/master_setup.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

std::shared_ptr<MasterSetup> MasterSetup::make() {
  std::shared_ptr<MasterSetup> d(new MasterSetup(secret_field("pw-new"), secret_field("pw-again")));
  // wire() takes a weak pointer to the object, so it has to wait until d owns it.
  d->wire();
  return d;
}

MasterSetup::MasterSetup(ui::SecretField* password, ui::SecretField* again)
    : NewPasswordDialog(Words{text(Key::vault_setup_title), text(Key::vault_setup_sub), "create",
                              text(Key::vault_create), text(Key::vault_working)},
                        {password, again}, password, again) {}

// The base calls this only when its check found no problem. The device key choice is read at this
// moment, so the last toggle counts.
void MasterSetup::submitted(base::SecretBytes password) {
  events_.send(setup_event::Create{std::move(password), device_key_});
}

// While the vault is being made the flow cannot be called back: a cancel seen then would let the
// user believe no vault exists (the shared cancel refuses while busy).
void MasterSetup::cancelled() { events_.send(setup_event::Cancel{}); }

// Also works before the card is built, because fill() starts the box and the note from
// device_key_.
void MasterSetup::set_device_key(bool on) {
  device_key_ = on;
  refresh();
}

void MasterSetup::refreshed() {
  if (box_) box_->set_checked(device_key_);
  if (device_note_)
    device_note_->set_text(
        text(device_key_ ? Key::vault_device_key_note : Key::vault_device_key_off_note));
}

void MasterSetup::fill(QVBoxLayout* column, int wrap, const ui::UiPalette& p) {
  // The shared_from_this base belongs to NewPasswordDialog, so the weak pointer has that type and
  // the click handler casts it back. The static cast holds because the object behind it is this
  // MasterSetup.
  std::weak_ptr<NewPasswordDialog> weak = weak_from_this();
  add_new_password(column, text(Key::vault_master_password), wrap, p);
  add_error_line(column, wrap, p);
  column->addSpacing(4);

  auto* row = new QWidget();
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(6);
  box_ = ui::controls::checkbox("device-key", device_key_, text(Key::vault_device_key), p);
  // A click flips device_key_, and refreshed() then sets the tick from it, so the box is not read
  // back as state.
  QObject::connect(box_, &ui::controls::Checkbox::clicked, box_, [weak] {
    if (auto self = std::static_pointer_cast<MasterSetup>(weak.lock()))
      self->set_device_key(!self->device_key_);
  });
  items->addWidget(box_);
  std::vector<ui::NoteLine> help;
  for (auto& h : device_key_help()) help.push_back({std::move(h.text), h.caution});
  items->addWidget(ui::controls::help_tip("device-key-help", std::move(help), p));
  items->addStretch(1);
  column->addWidget(row);
  // The recovery code is promised only while the device key is chosen: without it none is made.
  device_note_ = ui::controls::small(
      text(device_key_ ? Key::vault_device_key_note : Key::vault_device_key_off_note),
      p.text_muted);
  device_note_->setObjectName(QStringLiteral("device-key-note"));
  device_note_->set_wrap_width(wrap);
  column->addWidget(device_note_);
  auto* forget = ui::controls::small(text(Key::vault_forget_note), p.text_muted);
  forget->set_wrap_width(wrap);
  column->addWidget(forget);
}

}  // namespace tarnwick::dialogs::vaults
