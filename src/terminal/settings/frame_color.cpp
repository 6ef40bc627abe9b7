#include "terminal/settings/frame_color.hpp"

#include <QLineEdit>

#include "config/settings.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::settings {

FrameColor::FrameColor(const config::settings::Settings& working, std::uint32_t theme)
    : theme_(theme) {
  const auto c = schemes::parse_color(working.focus_frame_color);
  input_ = dialogs::input(schemes::color_hex(c ? *c : theme_), "#RRGGBB");
  picker_ = new ui::ColorPicker("frame-color-swatch", *ui::look::current().palette);
  picker_->set_rgb(c ? *c : theme_);
}

FrameColor::~FrameColor() = default;

Whose FrameColor::whose(const config::settings::Settings& s) {
  return s.focus_frame_color.empty() ? Whose::Theme : Whose::Custom;
}

bool FrameColor::read(config::settings::Settings& working) {
  // The box is hidden while the frame follows the theme; a late event then means nothing.
  if (working.focus_frame_color.empty() || !input_) return false;
  const auto c = schemes::parse_color(input_->text().toStdString());
  invalid_ = !c;
  if (c) {
    const auto stored = schemes::parse_color(working.focus_frame_color);
    // The same colour written another way stays as the user wrote it in the file.
    if (!stored || *stored != *c) {
      working.focus_frame_color = schemes::color_hex(*c);
      if (picker_) picker_->set_rgb(*c);
    }
  }
  return true;
}

bool FrameColor::picked(std::uint32_t rgb, config::settings::Settings& working) {
  if (working.focus_frame_color.empty()) return false;
  // Written also when it is the colour already set: the text box then shows it as the program
  // writes it, and a bad text in it is gone.
  working.focus_frame_color = schemes::color_hex(rgb);
  invalid_ = false;
  if (input_) {
    const bool was = input_->blockSignals(true);
    input_->setText(QString::fromStdString(working.focus_frame_color));
    input_->blockSignals(was);
  }
  return true;
}

void FrameColor::choose(Whose w, config::settings::Settings& working) {
  if (w == Whose::Theme) {
    working.focus_frame_color.clear();
    invalid_ = false;
    return;
  }
  const auto c = input_ ? schemes::parse_color(input_->text().toStdString()) : std::nullopt;
  working.focus_frame_color = schemes::color_hex(c ? *c : theme_);
  invalid_ = !c;
}

}  // namespace tarnwick::settings
