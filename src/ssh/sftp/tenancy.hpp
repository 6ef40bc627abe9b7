#pragma once

// What one SFTP session found out about its account, kept with the session and touched only on
// its client's strand; and the tasks behind ssh/sftp/shared.hpp, for the operations of this
// folder that await them on that strand.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/connection.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/sftp/sftp.hpp"
#include "ssh/sftp/shared.hpp"

namespace tarnwick::ssh::sftp::detail {

struct Tenancy {
  // The SSH connection under the session; none for a session over a plain socket.
  std::optional<Connection> connection;
  bool identity_asked = false;
  std::optional<Identity> identity;
  std::optional<bool> shell;
  // Commands running beside SFTP, and the ones waiting for their turn: a server allows few
  // sessions per connection (OpenSSH: 10), and a folder upload may act for many files at once.
  int commands = 0;
  std::deque<std::shared_ptr<std::function<void()>>> waiting;
};

// At most this many commands run beside one SFTP session at once.
inline constexpr int kCommandsAtOnce = 3;

// Lower-case hex of `bytes` random bytes; empty when the system gives no randomness.
std::string random_hex(std::size_t bytes);
// A fresh mark for one command beside SFTP, on a session whose probe found the shell; the
// error where it found none, or where this computer gives no randomness for the mark.
Outcome<std::string> command_mark(const Tenancy& t);
// The uid SFTP acts as, from a file it makes in `folder` and removes; none when it cannot.
Task<std::optional<std::uint32_t>> probe_file(Sftp sftp, std::string folder);

// What a script printed; `ended`: it ran to its end (not cut off by the time limit).
struct Ran {
  std::string out, err;
  bool ended = false;
};
// Runs `script` in a POSIX shell beside SFTP (on its standard input) and takes what it prints,
// up to a cap each. On the client's strand.
Task<Ran> run_script(Tenancy& t, std::string script,
                     std::optional<std::chrono::milliseconds> limit);
// A command beside SFTP that failed, or ended before its last line, by the last line of its
// error output: of its kind where that names one, else with those words as the shell's own;
// `otherwise` is the log's text when it printed nothing.
SftpError shell_failed(const std::string& err, std::string_view otherwise);
// The lines a script starts with to act inside `folder`: it is entered with `cd -P` and must
// then be the folder named; else the script prints "\n{mark} gone\n" or "\n{mark} moved\n"
// and where it led, and ends.
std::string enter_script(std::string_view folder, std::string_view mark);

Task<Outcome<Standing>> standing_task(Sftp sftp, std::string folder);
Task<Outcome<std::optional<Identity>>> identity_task(Sftp sftp);
Task<Outcome<bool>> shell_task(Sftp sftp);
Task<Outcome<Inside>> inside_task(Sftp sftp, std::string folder, std::vector<Act> acts);
Task<Outcome<std::optional<std::string>>> staging_task(Sftp sftp);
// `Sftp::remove`.
Task<Outcome<void>> remove_task(Sftp sftp, std::string path);

}  // namespace tarnwick::ssh::sftp::detail
