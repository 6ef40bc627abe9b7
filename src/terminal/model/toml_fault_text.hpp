#pragma once
// What a fault of a TOML file is called in the interface language, for the texts of the
// readers that tell where they stopped (scheme files, extension manifests).

#include <string>

#include "config/toml_fault.hpp"

namespace tarnwick::model {

std::string toml_fault_text(config::toml_read::FaultKind kind);

}  // namespace tarnwick::model
