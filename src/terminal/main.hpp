#pragma once

#include <optional>

#include "config/location.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/instance.hpp"

namespace tarnwick::startup {

// The whole program: hardening, command line, data directory, single instance, log, language
// and the application loop. Returns the process's exit status.
int run(int argc, char** argv);

// What the shell calls of the program around it: the crash page, the performance watch, the
// diagnostics settings and the restart.
app::Program program_hooks();

// The toast that tells of this start's data move: none without a move; a warning when it failed
// or left files at the old place.
std::optional<app::toast::Notice> move_notice(
    const std::optional<config::location::MoveOutcome>& outcome);

// The warning toast of a start that could lock nothing on its data directory; none otherwise.
std::optional<app::toast::Notice> unguarded_notice(const instance::Claim& claim,
                                                   const std::filesystem::path& dir);

}  // namespace tarnwick::startup
