#pragma once

// The look on Qt: the application palette, a style sheet fragment and the interface font, so
// Qt's own inputs (line edits, editors, scroll bars, sliders) follow the same colours; and the
// window backdrop painted around the places where web pages are shown.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

#include "terminal/ui/look.hpp"

class QApplication;
class QPainter;

namespace tarnwick::ui {

// One prepared window background picture; copies share its pixels. Two stand for the same
// request when their path and blur are equal.
struct Backdrop {
  std::filesystem::path path;
  std::uint32_t blur = 0;
  QImage image;                         // blue, green, red, alpha bytes; one frame at scale 1
  QSize size;                           // of `image`, at most 2560 a side
  std::uint64_t bytes = 0;              // the file's length
  std::uint32_t width = 0, height = 0;  // as stored in the file
  theme::Color average{0x000000FFu};    // the mean colour of `image`, opaque
};

namespace look {

// Whether the panes lie over a layer of their own (a colour, or a picture that has been
// loaded): their fills are then the scrim, which must let the layer through.
bool layer_under_panes(const Look& look);

QPalette qt_palette(const theme::UiPalette& palette);
QString style_sheet(const theme::UiPalette& palette);
// Reads the installed look and applies palette, style sheet and the 13-px font to `app`.
void sync_component_theme(QApplication& app);

// `bounds` without the rectangles in `holes`, as disjoint rectangles.
std::vector<QRect> subtract(const QRect& bounds, const std::vector<QRect>& holes);
// Fill or picture everywhere in `bounds` but the holes (where pages are shown).
void fill_around_pages(QPainter& p, const QRect& bounds, theme::Color color,
                       const std::vector<QRect>& holes);
void image_around_pages(QPainter& p, const QRect& bounds, const QImage& image, QPoint offset,
                        QSize size, const std::vector<QRect>& holes);

}  // namespace look
}  // namespace tarnwick::ui
