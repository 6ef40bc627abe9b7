#pragma once
// The terminal's default font, JetBrains Mono in its four faces, carried inside the program so
// that terminals keep their monospace grid on a desktop that has not installed it. The files and
// where they come from are in bundled/ (scripts/fonts/vendor copies them there).

#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "terminal/fonts/text_system.hpp"

namespace tarnwick::fonts::bundled {

struct Face {
  std::string_view file;  // the file name it came as
  std::string_view data;  // the TrueType bytes, linked into the program
};

// Regular, bold, italic and bold italic.
std::span<const Face> faces();

// Makes `faces` known to Qt's font database (the interface's monospace text) and to `ts` (the
// terminals), for this process only. Stops at the first face either refuses, with its reason;
// the faces before it stay registered.
base::Result<void, std::string> register_faces(std::span<const Face> faces, TextSystem& ts);

// At UI start-up: the bundled faces into the shared text system; a failure is logged and the
// program goes on with the installed fonts.
void register_at_start();

}  // namespace tarnwick::fonts::bundled
