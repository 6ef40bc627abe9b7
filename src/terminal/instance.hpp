#pragma once

// One process per data directory. The owner holds an exclusive lock on
// "tarnwick-terminal.lock", listens on 127.0.0.1 and writes its port and a random token into
// "tarnwick-terminal.port"; a second start sends "activate {token}" and exits, and the owner
// brings its window forward.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::instance {

namespace fs = std::filesystem;

inline constexpr const char* LOCK_FILE = "tarnwick-terminal.lock";
inline constexpr const char* PORT_FILE = "tarnwick-terminal.port";

class Claim {
 public:
  Claim() = default;
  Claim(std::uint64_t token, int listener) : token_(token), listener_(listener) {}
  // A run without protection: nothing on the folder could be locked, for this reason (an errno,
  // worded where it is shown).
  explicit Claim(int unguarded) : unguarded_(unguarded) {}
  Claim(Claim&& o) noexcept : token_(o.token_), listener_(o.listener_), unguarded_(o.unguarded_) {
    o.listener_ = -1;
  }
  Claim& operator=(Claim&& o) noexcept;
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim();

  std::uint64_t token() const { return token_; }
  bool has_listener() const { return listener_ >= 0; }
  // Why the folder could not be locked, when it could not: another start may run on it too.
  std::optional<int> unguarded() const { return unguarded_; }
  // Starts the "instance" thread; `bring_forward` runs on the UI thread once per valid
  // activation line. Needs a running Qt application. The claim gives up its listener.
  void serve(std::function<void()> bring_forward);

 private:
  std::uint64_t token_ = 0;
  int listener_ = -1;
  std::optional<int> unguarded_;
};

// Claimed, or nullopt when another process holds the folder (it was asked to come forward).
// The folder is held through its lock file (opened for reading when it cannot be written) and
// through the folder's own descriptor, so a start that cannot open the lock file is stopped too.
std::optional<Claim> claim(const fs::path& folder);

// Returns once the folder's lock is free, or after `limit`.
void wait_free(const fs::path& folder, std::chrono::milliseconds limit = std::chrono::seconds(20));

// The folder whose lock this process holds, if any.
std::optional<fs::path> held();

// "activate {hex}\n" with the token in lower-case hexadecimal.
std::string activation_line(std::uint64_t token);

// ---- restart ----

// The arguments this process was started with (without the program path), kept by the program
// entry for a restart.
void remember_args(int argc, char** argv);
const std::vector<std::string>& remembered_args();

// Starts `exe` with `args` as a child that inherits the environment, the working folder and the
// standard streams, without waiting for it. The system's error (an errno) when it cannot be
// started, worded where it is shown.
base::Result<pid_t, int> launch(const fs::path& exe, const std::vector<std::string>& args);

// Starts the program's own executable again with this run's arguments (see
// `startup::restart_args`); the new process waits for this one's lock. Logs "restarting" or
// "restart failed: {}". The caller quits only on success: a failed restart leaves the program
// running, so the user keeps a window and is told why.
base::Result<void, int> relaunch();
// The same with a given executable; the new process id.
base::Result<pid_t, int> relaunch_as(const fs::path& exe);

// What the program's restart actions call; tests put their own here. The default is `relaunch`.
using Relauncher = std::function<base::Result<void, int>()>;
void set_relauncher(Relauncher relauncher);
base::Result<void, int> restart_program();

}  // namespace tarnwick::instance
