#pragma once

namespace tarnwick::startup {

// The whole program: hardening, command line, data directory, single instance, log, language
// and the application loop. Returns the process's exit status.
int run(int argc, char** argv);

}  // namespace tarnwick::startup
