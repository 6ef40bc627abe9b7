#pragma once

// What the Background & transparency page works out from the working copy on every draw: the
// size text of a file, the scheme its preview uses, where the picture sits in the preview, the
// panes' colour and the estimate of the text contrast over the background.

#include <cstdint>
#include <optional>
#include <string>

#include "config/settings.hpp"
#include "i18n/i18n.hpp"
#include "layout/geometry.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::ui {
struct Backdrop;
}

namespace tarnwick::settings::background {

// The preview stands for a 1040 × 680 window at a quarter of its size.
inline constexpr float kWindowWidth = 1040, kWindowHeight = 680, kPreviewScale = 0.25f;
inline constexpr int kFrameWidth = 260, kFrameHeight = 170;

// "1023 B", "1.0 KB", "2.5 MB"; nothing beyond TB.
std::string size_text(std::uint64_t bytes);
// The terminal scheme of the working copy for the palette's theme; a name no scheme answers to
// gives the built-in dark (or, for the light one of a pair, light) scheme.
const theme::TerminalScheme& chosen_scheme(const config::Settings& s, bool light);
// The same with the text boost.
const theme::TerminalScheme& preview_scheme(const config::Settings& s, bool light);
// The picture's box in the preview frame, in frame pixels, for its prepared size.
layout::Rect picture_box(const config::settings::Background& bg, float width, float height);
// The panes' fill: the scheme background, made see-through by the scrim over a colour or a
// loaded picture.
theme::Color pane_color(const config::settings::Background& bg, const theme::TerminalScheme& scheme,
                        bool picture_loaded);

struct Contrast {
  double ratio = 1;
  i18n::Key verdict = i18n::Key::settings_contrast_low;
};
// 7 and above is clear, 4.5 and above readable, anything lower low.
i18n::Key verdict(double ratio);
// None with kind "none", a colour that does not read, or no picture loaded.
std::optional<Contrast> contrast(const config::settings::Background& bg,
                                 const theme::TerminalScheme& scheme, const ui::Backdrop* picture);
// "Text contrast with the current scheme is 7.0:1, clear."
std::string contrast_line(const Contrast& c);

}  // namespace tarnwick::settings::background
