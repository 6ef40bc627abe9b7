#pragma once

// Which remote files open in the image viewer rather than the text editor: a choice by name,
// made before any byte of the file is read.

#include <string_view>

namespace tarnwick::session::textfile {

// True when the text after the name's last "." is, ASCII letters lower-cased, one of png, jpg,
// jpeg, gif, bmp, svg, ico or webp. A name without "." or ending in one is no image.
bool is_image(std::string_view name);

}  // namespace tarnwick::session::textfile
