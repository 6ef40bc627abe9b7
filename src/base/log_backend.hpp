#pragma once

// For the few places that configure where log lines go (the program's log file, tests that
// capture lines). Everything else includes "base/log.hpp" only.

#include <spdlog/logger.h>

#include <memory>

namespace tarnwick::log {

// The logger behind the facade; sinks may be added or replaced on it.
std::shared_ptr<spdlog::logger> backend();

}  // namespace tarnwick::log
