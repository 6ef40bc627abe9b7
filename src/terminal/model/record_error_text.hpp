#pragma once
// Why a known_hosts record could not be deleted or replaced, for a user: the system's error in
// the interface language, not its English text.

#include <string>

#include "ssh/known_hosts.hpp"

namespace tarnwick::model {

std::string record_error_text(const ssh::RecordError& error);

}  // namespace tarnwick::model
