#pragma once

// Hex digits as the text formats here write them (escapes, colours): either case.

namespace tarnwick::base {

// The value of an ASCII hex digit, or -1 for any other byte.
constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace tarnwick::base
