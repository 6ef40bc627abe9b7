#pragma once

// Starting a program on the slave end of a pseudo-terminal. Internal to the pty module.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarnwick::pty::detail {

struct Plan {
  std::vector<std::string> argv;
  std::vector<std::string> envp;  // "NAME=value"
  std::optional<std::string> dir;
  int slave = -1;
};

struct Started {
  pid_t pid = -1;
};

// Where the child failed before running the program.
struct Failed {
  enum class Stage { Fork, Terminal, Folder, Exec } stage = Stage::Fork;
  int error = 0;  // errno
};

// Forks and runs the plan's program with the slave as its controlling terminal and its
// standard streams, in a new session, with default signal handling, an empty signal mask and
// no descriptor of ours beyond those three. Returns once the program runs or has failed.
std::variant<Started, Failed> start(const Plan& plan);

// The program's own environment with the pairs set over it, later pairs winning.
std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>>& env);

}  // namespace tarnwick::pty::detail
