#pragma once

// The descriptors a started program gets: standard input, output and error, and nothing else;
// and the core-file limit the program started with, not its own.
// Sockets the program holds (SSH connections, forward listeners) are not all made close-on-exec,
// so every posix_spawn goes through these actions rather than trusting the flags.

#include <spawn.h>

#include "base/child_limits.hpp"

namespace tarnwick::base {

class ChildFiles {
 public:
  ChildFiles();
  ~ChildFiles();
  ChildFiles(const ChildFiles&) = delete;
  ChildFiles& operator=(const ChildFiles&) = delete;

  // Gives the child `fd` as descriptor `to` (0, 1 or 2).
  void dup2(int fd, int to);
  // Opens `path` as descriptor `to` (0, 1 or 2) in the child.
  void open(int to, const char* path, int flags);
  // The actions for posix_spawn, with every descriptor from 3 up closed after the ones above;
  // nothing may be added afterwards.
  const posix_spawn_file_actions_t* actions();

 private:
  posix_spawn_file_actions_t actions_;
  bool closed_ = false;
  // posix_spawn has no way to set a child's limits: the process lends its starting ones.
  child_limits::Lent limits_;
};

// Spawn attributes under which the child starts with no signal blocked and every signal at its
// default action, whatever this process blocks or ignores (it ignores SIGPIPE).
class DefaultSignals {
 public:
  DefaultSignals();
  ~DefaultSignals();
  DefaultSignals(const DefaultSignals&) = delete;
  DefaultSignals& operator=(const DefaultSignals&) = delete;

  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace tarnwick::base
