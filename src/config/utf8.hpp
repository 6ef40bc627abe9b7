#pragma once

// The configuration store reads paths and file contents that may not be valid UTF-8.

#include "base/utf8.hpp"

namespace tarnwick::config {

using base::invalid_utf8_at;
using base::lossy_utf8;
using base::valid_utf8;

}  // namespace tarnwick::config
