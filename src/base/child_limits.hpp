#pragma once

// The core-file limit a started program gets: the one this program started with. The program
// lowers its own (secrets stay out of crash dumps); a shell or a tool started from it must not
// inherit that, or a developer's crashing program leaves no core.

#include <sys/resource.h>

namespace tarnwick::base::child_limits {

// Records the limit in force now; called once at start, before the program lowers it. The
// program keeps the hard limit, so that it can give the limit back.
void record_started();
// The recorded limit, or none before `record_started`.
const rlimit* started();

// For a child between fork and exec: takes the recorded limit back (async-signal-safe).
void restore_in_child() noexcept;

// While one lives, the process's own limit is the recorded one, so that a child that a library
// starts (posix_spawn, the desktop's openers) inherits it. The process stays not dumpable
// meanwhile, so no secret of its own can reach a core file.
class Lent {
 public:
  Lent();
  ~Lent();
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;
};

}  // namespace tarnwick::base::child_limits
