/*
 * Builds the pieces that master-password dialogs put together and keeps their visible state in the
 * widgets themselves. A dialog adds the fields and meter to its column, wires the fields to its
 * own callbacks, checks the two entries and passes the resulting problem, or none, to the error
 * line. The two-state button swaps two ready-made buttons, and its opacity is read back from the
 * graphics effect set on the one showing.
 */
#include "terminal/dialogs/vault_parts.hpp"

#include "terminal/dialogs/frame.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/strength_meter.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"
// The vault's file format has a member named like one of Qt's keyword macros.
#pragma push_macro("slots")
#undef slots
#include "vault/vault.hpp"
#pragma pop_macro("slots")

namespace tarnwick::dialogs::vaults {

// Each connection holds its own copy of the callbacks and also ends when `context` is destroyed,
// so a callback may use that object.
void wire_fields(const std::vector<ui::SecretField*>& fields, QObject* context,
                 std::function<void()> changed, std::function<void()> submit) {
  for (auto* f : fields) {
    QObject::connect(f, &ui::SecretField::changed, context, changed);
    QObject::connect(f, &ui::SecretField::submitted, context, submit);
  }
}

TwoStateButton::TwoStateButton(const std::string& id, ui::Btn kind, std::string first,
                               std::string second, float second_opacity, const ui::UiPalette& p,
                               std::function<void()> on_click)
    : first_label_(std::move(first)), second_label_(std::move(second)) {
  setObjectName(QString::fromStdString(id));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Both buttons carry the same object name as the wrapper, so a lookup by name has to consider
  // visibility or type.
  first_ = ui::controls::button(id, kind, first_label_, p);
  second_btn_ = ui::controls::button(id, kind, second_label_, p);
  dim(second_btn_, second_opacity);
  for (auto* b : {first_.data(), second_btn_.data()}) {
    QObject::connect(b, &ui::controls::Button::clicked, this, on_click);
    row->addWidget(b);
  }
  second_btn_->hide();
}

void TwoStateButton::set_second(bool on) {
  second_ = on;
  // The buttons are tracked by guarded pointers, which turn null if a button is deleted elsewhere.
  if (first_) first_->setVisible(!on);
  if (second_btn_) second_btn_->setVisible(on);
}

float TwoStateButton::opacity() const { return opacity_of(shown()); }

ui::controls::Button* TwoStateButton::shown() const {
  return second_ ? second_btn_.data() : first_.data();
}

void dim(QWidget* w, float opacity) {
  if (!w) return;
  // Qt deletes the old effect here, and `opacity_of` then finds none and reports 1.
  if (opacity >= 1) {
    w->setGraphicsEffect(nullptr);
    return;
  }
  // The widget takes ownership of the effect and drops the one it had, so repeated calls do not
  // pile up.
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(opacity);
  w->setGraphicsEffect(effect);
}

float opacity_of(const QWidget* w) {
  const auto* e = w ? qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect()) : nullptr;
  return e ? static_cast<float>(e->opacity()) : 1.0f;
}

StrengthMeter* add_new_password(QVBoxLayout* column, const std::string& label,
                                ui::SecretField* password, ui::SecretField* again, int wrap,
                                const ui::UiPalette& p) {
  using i18n::Key;
  password->set_palette(p);
  again->set_palette(p);
  column->addWidget(ui::controls::field(label, password, p));
  auto* meter = new StrengthMeter(p);
  meter->set_wrap_width(wrap);
  column->addWidget(meter);
  column->addWidget(
      ui::controls::field(std::string(i18n::t(Key::vault_confirm_password)), again, p));
  return meter;
}

std::optional<std::string> new_password_problem(std::string_view password, std::string_view again) {
  using i18n::Key;
  // Length is checked first: a short password that also differs from its repetition is reported as
  // too short.
  if (!vault::check_password(password))
    return i18n::tf(Key::vault_too_short, {{"n", std::to_string(vault::kMinPasswordChars)}});
  if (password != again) return std::string(i18n::t(Key::vault_mismatch));
  return std::nullopt;
}

ui::controls::Text* error_line(const ui::UiPalette& p) {
  auto* line = dialog::error_line({}, p);
  line->setObjectName(QStringLiteral("error"));
  // A hidden widget takes no room in a layout, so the column closes up until `show_error` is given
  // a text.
  line->hide();
  return line;
}

void show_error(ui::controls::Text* line, const std::optional<std::string>& error) {
  if (!line) return;
  // The old text is cleared along with hiding, so a stale message cannot be read from the line.
  line->set_text(error.value_or(std::string()));
  line->setVisible(error.has_value());
}

std::vector<HelpParagraph> device_key_help() {
  using i18n::Key;
  return {{std::string(i18n::t(Key::vault_device_key_help)), false},
          {std::string(i18n::t(Key::vault_device_key_help_file)), false},
          {std::string(i18n::t(Key::vault_device_key_help_risk)), true}};
}

}  // namespace tarnwick::dialogs::vaults
