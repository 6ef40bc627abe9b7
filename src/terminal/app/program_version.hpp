#pragma once

// The program's version text as extensions are told it; set once by the program's entry (the
// layer that knows it), empty in shells that tests make.

#include <string>

namespace tarnwick::app {

void set_program_version(std::string version);
const std::string& program_version();

}  // namespace tarnwick::app
