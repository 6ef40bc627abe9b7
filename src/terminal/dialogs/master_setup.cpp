#include "terminal/dialogs/master_setup.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/strength_meter.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 460;
constexpr int kRowGap = 10;

}  // namespace

std::shared_ptr<MasterSetup> MasterSetup::make() {
  std::shared_ptr<MasterSetup> d(new MasterSetup());
  std::weak_ptr<MasterSetup> weak = d;
  wire_fields(
      {d->password_.data(), d->again_.data()}, d->password_.data(),
      [weak] {
        if (auto self = weak.lock()) self->refresh();
      },
      [weak] {
        if (auto self = weak.lock()) self->submit();
      });
  return d;
}

MasterSetup::MasterSetup() : password_(new ui::SecretField()), again_(new ui::SecretField()) {
  password_->setObjectName(QStringLiteral("pw-new"));
  again_->setObjectName(QStringLiteral("pw-again"));
}

MasterSetup::~MasterSetup() {
  // Never shown: the fields were never given to a card, and they hold what was typed.
  for (auto& f : {password_, again_})
    if (f && !f->parentWidget()) delete f.data();
}

void MasterSetup::send(SetupEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void MasterSetup::submit() {
  if (busy_ || !password_ || !again_) return;
  base::SecretBytes pw(password_->text());
  error_ = new_password_problem(pw.view(), again_->text());
  refresh();
  if (!error_) send(setup_event::Create{std::move(pw), device_key_});
}

void MasterSetup::cancel() {
  // While the vault is being made the flow cannot be called back: a cancel seen now would let
  // the user believe no vault exists.
  if (busy_) return;
  send(setup_event::Cancel{});
}

void MasterSetup::set_error(std::string message) {
  busy_ = false;
  error_ = std::move(message);
  refresh();
}

void MasterSetup::set_busy(bool on) {
  busy_ = on;
  refresh();
}

void MasterSetup::set_device_key(bool on) {
  device_key_ = on;
  refresh();
}

void MasterSetup::focus() {
  if (password_) password_->setFocus(Qt::OtherFocusReason);
}

void MasterSetup::refresh() {
  if (meter_ && password_) meter_->show_for(password_->text());
  show_error(error_line_, error_);
  if (box_) box_->set_checked(device_key_);
  if (device_note_)
    device_note_->set_text(
        text(device_key_ ? Key::vault_device_key_note : Key::vault_device_key_off_note));
  if (create_) create_->set_second(busy_);
}

QWidget* MasterSetup::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<MasterSetup> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->cancel();
  };
  const int wrap = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  meter_ = add_new_password(column, text(Key::vault_master_password), password_.data(),
                            again_.data(), wrap, p);
  error_line_ = error_line(p);
  error_line_->set_wrap_width(wrap);
  column->addWidget(error_line_);
  column->addSpacing(4);

  auto* row = new QWidget();
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(6);
  box_ = ui::controls::checkbox("device-key", device_key_, text(Key::vault_device_key), p);
  QObject::connect(box_, &ui::controls::Checkbox::clicked, box_, [weak] {
    if (auto self = weak.lock()) self->set_device_key(!self->device_key_);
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

  dialog::DialogParts parts;
  parts.title = text(Key::vault_setup_title);
  parts.subtitle = text(Key::vault_setup_sub);
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Secondary, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  create_ = new TwoStateButton("create", ui::Btn::Primary, text(Key::vault_create),
                               text(Key::vault_working), 0.6f, p, [weak] {
                                 if (auto self = weak.lock()) self->submit();
                               });
  parts.right = {quiet, create_.data()};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::vaults
