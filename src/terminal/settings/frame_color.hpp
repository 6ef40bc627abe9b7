#pragma once

// The colour of the frame around the pane that takes the keyboard: the theme's, or one of the
// user's, typed as text or picked by eye. Its text box and picker are kept for the dialog's life,
// so choosing the theme and then Custom again brings back the last text.

#include <cstdint>
#include <string>

#include <QPointer>

class QLineEdit;

namespace tarnwick::ui {
class ColorPicker;
}

namespace tarnwick::config::settings {
struct Settings;
}

namespace tarnwick::settings {

enum class Whose : std::uint8_t { Theme, Custom };

class FrameColor {
 public:
  // `theme` is the palette's focus colour (0x00RRGGBB), used when the setting names none.
  FrameColor(const config::settings::Settings& working, std::uint32_t theme);
  ~FrameColor();

  QLineEdit* input() const { return input_; }
  ui::ColorPicker* picker() const { return picker_; }
  bool invalid() const { return invalid_; }
  static Whose whose(const config::settings::Settings& s);

  // The text box changed or lost the focus; false when nothing needs redrawing.
  bool read(config::settings::Settings& working);
  // A colour (0x00RRGGBB) picked by eye; false when nothing needs redrawing.
  bool picked(std::uint32_t rgb, config::settings::Settings& working);
  void choose(Whose w, config::settings::Settings& working);

 private:
  QPointer<QLineEdit> input_;
  QPointer<ui::ColorPicker> picker_;
  std::uint32_t theme_;
  bool invalid_ = false;
};

}  // namespace tarnwick::settings
