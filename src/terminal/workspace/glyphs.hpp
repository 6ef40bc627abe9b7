#pragma once

// Interface icons for the workspace chrome. The icon pack does not carry every name the
// workspace uses yet; those are drawn here as simple line figures so no button is blank.

#include <string_view>

#include <QPainter>
#include <QRectF>

#include "theme/color.hpp"

namespace tarnwick::workspace::glyphs {

// The icon `name` at `size` px, centred in `box`, in `color`.
void paint(QPainter& p, const QRectF& box, std::string_view name, theme::Color color, float size);

}  // namespace tarnwick::workspace::glyphs
