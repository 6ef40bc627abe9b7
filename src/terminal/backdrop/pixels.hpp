#pragma once

// Pictures between Qt and the pixel module: both sides hold 8-bit RGBA rows, so a copy is all
// it takes.

#include <QImage>

#include "picture/picture.hpp"

namespace tarnwick::backdrop {

// Any picture, converted to straight RGBA first.
picture::Rgba to_rgba(const QImage& image);
// An RGBA8888 picture of the pixels.
QImage to_image(const picture::Rgba& pixels);

}  // namespace tarnwick::backdrop
