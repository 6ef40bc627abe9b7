#pragma once

// A small perl program run from inside a checked folder of the server, for what the shell's
// own tools cannot do there without following a link: change a file's permissions, or write
// into it, through a descriptor of what was opened without following one and checked. The
// folder is entered as for `act_inside` (ssh/sftp/shared.hpp); the program is handed single
// names in it.

#include <optional>
#include <string>
#include <vector>

#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh::sftp {

class Sftp;

struct Program {
  std::string perl;  // the program's text, run with `perl -e`
  std::vector<std::string> args;
  std::string input;  // bytes on its standard input
};

struct ProgramRan {
  // The folder could not be entered as the one named: where it led instead ("" when it could
  // not be entered at all). Nothing ran.
  std::optional<std::string> moved;
  // The server has no perl; nothing ran.
  bool no_perl = false;
  // What the program printed on its standard output.
  std::string out;
};

// Only after `has_shell` said yes. A program that did not run to its end fails the call.
Pending<ProgramRan> run_inside(const Sftp& sftp, std::string folder, Program program);

// The script `run_inside` hands the shell, with `token` marking its own lines; for tests and
// logs. None when the folder is no absolute path.
std::optional<std::string> program_script(std::string_view folder, const Program& program,
                                          std::string_view token);

}  // namespace tarnwick::ssh::sftp
