#pragma once

// Value types of the terminal binding: colours as the engine takes them, the cursor shapes the
// user chooses from, size reports, clipboard writes and the binding's error.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

#include "vt/engine/types.hpp"

namespace tarnwick::vt {

// Same layout as the engine's colour, so lists of them are handed over as they are.
using Rgb = engine::Rgb;

// The full colour set given to the engine.
struct Colors {
  std::array<Rgb, 256> palette{};
  Rgb foreground;
  Rgb background;
  Rgb cursor;

  // The 16 scheme colours followed by the standard 6x6x6 cube and the 24 greys.
  static Colors from_ansi(const std::array<Rgb, 16>& ansi, Rgb foreground, Rgb background,
                          Rgb cursor);

  friend bool operator==(const Colors&, const Colors&) = default;
};

enum class CursorShape : uint8_t { Block = 0, Bar = 1, Underline = 2, Hollow = 3 };

// What size queries of the program are answered with.
struct SizeReport {
  uint16_t rows = 0;
  uint16_t columns = 0;
  uint32_t cell_width = 0;   // pixels
  uint32_t cell_height = 0;  // pixels
  friend bool operator==(const SizeReport&, const SizeReport&) = default;
};

// A clipboard text the program asked to write (OSC 52).
struct ClipboardText {
  std::string text;      // UTF-8
  bool primary = false;  // the program addressed the primary selection
  friend bool operator==(const ClipboardText&, const ClipboardText&) = default;
};

// A clipboard write larger than the limit: only its size is kept.
struct ClipboardTooLarge {
  uint64_t bytes = 0;
  friend bool operator==(const ClipboardTooLarge&, const ClipboardTooLarge&) = default;
};

// One clipboard write the program asked for.
struct ClipboardWrite {
  using Text = ClipboardText;
  using TooLarge = ClipboardTooLarge;
  std::variant<Text, TooLarge> value;
  friend bool operator==(const ClipboardWrite&, const ClipboardWrite&) = default;
};

// A failed engine call: which step, and the engine's result code.
struct Error {
  const char* step = "";
  int32_t code = 0;

  // Error("terminal_new", -2)
  std::string debug() const;
  friend bool operator==(const Error& a, const Error& b);
};

std::ostream& operator<<(std::ostream& os, const Error& e);

}  // namespace tarnwick::vt
