/*
 * Wraps the file actions and attributes of posix_spawn in objects that release them on
 * destruction. Redirections are queued first; asking for the actions then seals the list.
 */
#include "base/child_files.hpp"

#include <fcntl.h>
#include <signal.h>

namespace tarnwick::base {

ChildFiles::ChildFiles() { posix_spawn_file_actions_init(&actions_); }

ChildFiles::~ChildFiles() { posix_spawn_file_actions_destroy(&actions_); }

void ChildFiles::dup2(int fd, int to) { posix_spawn_file_actions_adddup2(&actions_, fd, to); }

void ChildFiles::open(int to, const char* path, int flags) {
  posix_spawn_file_actions_addopen(&actions_, to, path, flags, 0);
}

// Actions run in the order added, so the closing goes last; the flag keeps a repeated call from
// adding it twice.
const posix_spawn_file_actions_t* ChildFiles::actions() {
  if (!closed_) {
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    closed_ = true;
  }
  return &actions_;
}

DefaultSignals::DefaultSignals() {
  posix_spawnattr_init(&attr_);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr_, &none);
  posix_spawnattr_setsigdefault(&attr_, &all);
  // Without these flags posix_spawn ignores both sets.
  posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

DefaultSignals::~DefaultSignals() { posix_spawnattr_destroy(&attr_); }

}  // namespace tarnwick::base
