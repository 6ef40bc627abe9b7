#pragma once

#include <termios.h>

#include "config/connection.hpp"

namespace tarnwick::pty::serial::detail {

// Raw mode with the saved character size, stop bits, parity and flow control; the speed is
// set apart (any whole-number rate).
void apply_line_settings(const config::SerialOptions& options, termios& t);

}  // namespace tarnwick::pty::serial::detail
