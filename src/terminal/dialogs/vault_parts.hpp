#pragma once

// What the master-password dialogs share: the wiring of their secret fields, the button that
// reads "Working…" while the shell's vault job runs, the error line and the device-key help.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {
class SecretField;
namespace controls {
class Button;
class Text;
}  // namespace controls
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::vaults {

// Each field's edits run `changed` (the dialog follows every keystroke: the strength meter) and
// Enter in it runs `submit`. The connections end with the fields.
void wire_fields(const std::vector<ui::SecretField*>& fields, QObject* context,
                 std::function<void()> changed, std::function<void()> submit);

// A button with two labels, the second drawn at `second_opacity`: "Create" and "Working…",
// "Copy" and "Copied". A click runs `on_click` in either state; the holder decides.
class TwoStateButton : public QWidget {
 public:
  TwoStateButton(const std::string& id, ui::Btn kind, std::string first, std::string second,
                 float second_opacity, const ui::UiPalette& p, std::function<void()> on_click);
  void set_second(bool on);
  bool second() const { return second_; }
  const std::string& label() const { return second_ ? second_label_ : first_label_; }
  float opacity() const;
  // The button of the state shown, for clicks in tests.
  ui::controls::Button* shown() const;

 private:
  QPointer<ui::controls::Button> first_, second_btn_;
  std::string first_label_, second_label_;
  bool second_ = false;
};

// Draws the widget at that opacity (1 drops the effect).
void dim(QWidget* w, float opacity);
float opacity_of(const QWidget* w);

// A new master password and its repetition, as the set-up and the change ask for them: the
// field labelled `label`, the strength meter under it and the repetition, added to `column`.
// Returns the meter, which the dialog refreshes as the password is typed.
class StrengthMeter;
StrengthMeter* add_new_password(QVBoxLayout* column, const std::string& label,
                                ui::SecretField* password, ui::SecretField* again, int wrap,
                                const ui::UiPalette& p);
// What stops a new master password: too short, or not typed the same twice; none when it is fine.
std::optional<std::string> new_password_problem(std::string_view password, std::string_view again);

// The small danger-coloured line under the fields; hidden while there is no error.
ui::controls::Text* error_line(const ui::UiPalette& p);
void show_error(ui::controls::Text* line, const std::optional<std::string>& error);

// The three paragraphs about the device key, the last flagged as the caution.
struct HelpParagraph {
  std::string text;
  bool caution = false;
};
std::vector<HelpParagraph> device_key_help();

}  // namespace tarnwick::dialogs::vaults
