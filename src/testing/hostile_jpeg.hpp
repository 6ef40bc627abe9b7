#pragma once

// JPEG files that cost a decoder far more than their size: each small, each made here at run
// time.

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>

namespace tarnwick::testing::hostile_jpeg {

// A progressive JPEG of width × height with `components` channels (1 or 3) whose scans hold no
// data: one scan of the DC coefficients, then `scans` scans of the AC coefficients of the first
// channel, ten bytes each. libjpeg walks every block of the picture for each scan (a hundred
// thousand scans of 1024² take minutes) and keeps the coefficients of the whole picture, two
// bytes a pixel and channel, outside any limit Qt sets (11585² in three channels: 805 MB, with
// the 537 MB picture beside them).
std::string progressive(std::uint16_t width, std::uint16_t height, int components, int scans);

// The raster picture helpers this process has started and not yet reaped.
std::set<pid_t> readers();

}  // namespace tarnwick::testing::hostile_jpeg
