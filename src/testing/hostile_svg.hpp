#pragma once

// SVG documents that hurt librsvg 2.54 when drawn, and the pictures inside them: each small,
// each made here at run time.

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>

namespace tarnwick::testing::hostile_svg {

// feConvolveMatrix of order 64 with all 4,096 kernel entries: librsvg panics, and the panic
// aborts its process.
std::string convolve();
// A 30000 × 30000 one-bit PNG (107 KiB compressed) in a data: URL of a 64 × 64 drawing: decoded
// at full size, 2.7 GB of pixels.
std::string embedded_png();
// feMorphology of radius 3000 and feTurbulence of a million octaves over a 4096² rect: minutes.
std::string morphology();
std::string turbulence();

// A PNG of side × side pixels of one colour type and depth, all zero: a few hundred KB that
// decode to gigabytes. `rows` cuts the data short after that many rows.
std::string zero_png(std::uint32_t side, std::uint8_t depth, std::uint8_t type, std::uint32_t rows);

// `data` as a gzip stream (an .svgz file), which librsvg reads as the drawing inside it.
std::string gzipped(const std::string& data);
// A 64 × 64 drawing that embeds `inner` as a drawing of its own, in a base64 data: URL.
std::string inner_drawing(const std::string& inner);

// The SVG helpers this process has started and not yet reaped.
std::set<pid_t> helpers();

}  // namespace tarnwick::testing::hostile_svg
