#include "terminal/dialogs/change_password.hpp"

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

std::shared_ptr<ChangePassword> ChangePassword::make() {
  std::shared_ptr<ChangePassword> d(new ChangePassword());
  std::weak_ptr<ChangePassword> weak = d;
  wire_fields(
      {d->current_.data(), d->password_.data(), d->again_.data()}, d->current_.data(),
      [weak] {
        if (auto self = weak.lock()) self->refresh();
      },
      [weak] {
        if (auto self = weak.lock()) self->submit();
      });
  return d;
}

ChangePassword::ChangePassword()
    : current_(new ui::SecretField()),
      password_(new ui::SecretField()),
      again_(new ui::SecretField()) {
  current_->setObjectName(QStringLiteral("pw-cur"));
  password_->setObjectName(QStringLiteral("pw-new"));
  again_->setObjectName(QStringLiteral("pw-again"));
}

ChangePassword::~ChangePassword() {
  for (auto& f : {current_, password_, again_})
    if (f && !f->parentWidget()) delete f.data();
}

void ChangePassword::send(ChangeEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void ChangePassword::submit() {
  if (busy_ || !current_ || !password_ || !again_) return;
  if (current_->text().empty()) return;
  base::SecretBytes next(password_->text());
  error_ = new_password_problem(next.view(), again_->text());
  refresh();
  if (!error_) send(change_event::Change{base::SecretBytes(current_->text()), std::move(next)});
}

void ChangePassword::cancel() {
  // A change under way cannot be called back: cancelling now would hide that it took effect.
  if (busy_) return;
  send(change_event::Cancel{});
}

void ChangePassword::set_error(std::string message) {
  busy_ = false;
  error_ = std::move(message);
  refresh();
}

void ChangePassword::set_busy(bool on) {
  busy_ = on;
  refresh();
}

void ChangePassword::focus() {
  if (current_) current_->setFocus(Qt::OtherFocusReason);
}

void ChangePassword::refresh() {
  if (meter_ && password_) meter_->show_for(password_->text());
  show_error(error_line_, error_);
  if (change_) change_->set_second(busy_);
}

QWidget* ChangePassword::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ChangePassword> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->cancel();
  };

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  error_line_ = error_line(p);
  error_line_->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  column->addWidget(error_line_);
  current_->set_palette(p);
  column->addWidget(ui::controls::field(text(Key::vault_current_password), current_.data(), p));
  meter_ = add_new_password(column, text(Key::vault_new_password), password_.data(), again_.data(),
                            static_cast<int>(kWidth) - 2 * dialog::kBodySide, p);

  dialog::DialogParts parts;
  parts.title = text(Key::vault_change_title);
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Secondary, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  change_ = new TwoStateButton("change", ui::Btn::Primary, text(Key::vault_change),
                               text(Key::vault_working), 0.6f, p, [weak] {
                                 if (auto self = weak.lock()) self->submit();
                               });
  parts.right = {quiet, change_.data()};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::vaults
