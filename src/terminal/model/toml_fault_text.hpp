#pragma once
// What a fault of a TOML file is called in the interface language, for the texts of the
// readers that tell where they stopped (scheme files, extension manifests, the program's own
// files).

#include <string>

#include "config/error.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::model {

std::string toml_fault_text(config::toml_read::FaultKind kind);
// "line 3, column 7: " and the words of the fault; the place as far as it is known.
std::string toml_fault_text(const config::toml_read::Fault& fault);
// Why connections.toml or snippets.toml could not be read or written, for a user: a TOML fault
// in the interface language, anything else as the error says it.
std::string error_text(const config::Error& error);

}  // namespace tarnwick::model
