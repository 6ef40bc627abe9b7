#pragma once

// What a serial session shows and sends besides the line's own bytes: local echo, the bytes
// Enter stands for, the hexadecimal view, and the order of port names.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/connection.hpp"

namespace tarnwick::pty::serial {

// Escape sequences (cursor and function keys) are not echoed; controls other than backspace,
// tab and Enter show nothing.
std::optional<std::vector<std::uint8_t>> echo(const std::vector<std::uint8_t>& typed);
std::vector<std::uint8_t> line_ends(const std::vector<std::uint8_t>& typed, config::EnterKey enter);
// Coloured "TX"/"RX" lines of 16 bytes: hexadecimal columns, then the printable characters.
std::string hex_lines(bool sent, const std::vector<std::uint8_t>& bytes);
// Sort key: the name without its trailing digits, then their value (ttyS2 before ttyS10).
std::pair<std::string, std::uint64_t> natural(const std::string& name);
// The computer's serial ports as the serial-port library lists them, in natural order.
std::vector<std::string> ports();
// The sorting and de-duplication of `ports`, for any list of names.
std::vector<std::string> sorted_ports(std::vector<std::string> names);

}  // namespace tarnwick::pty::serial
