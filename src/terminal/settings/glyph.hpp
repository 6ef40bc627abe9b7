#pragma once

// An icon of the toolbar and profile rows, drawn as the window's rails draw it: from the icon pack
// where it has the name, else as the workspace's line figure, so no row shows a blank.

#include <string>
#include <string_view>

#include "theme/color.hpp"

class QWidget;

namespace tarnwick::settings {

QWidget* glyph(std::string_view name, theme::Color color, float size);

}  // namespace tarnwick::settings
