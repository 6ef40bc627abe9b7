#pragma once

// Child processes and scratch folders for tests. Each peer a test starts is a Process: started
// with posix_spawn, its output kept in a log file for the failure message, stopped by its pid.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::testing {

namespace fs = std::filesystem;

// A fresh folder under $TMPDIR (mode 0700), removed with everything in it on destruction.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "tarnwick-test");
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

void write_file(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0600));
std::string read_file(const fs::path& path);

struct RunResult {
  int exit_code = -1;  // -1 when killed by a signal or not started
  std::string output;  // standard output and error together
};

// Runs a command to completion (for set-up steps such as ssh-keygen or openssl).
RunResult run(const std::vector<std::string>& argv);

class Process {
 public:
  Process() = default;
  // Starts argv[0] (looked up in PATH). Standard output and error go to `log`.
  Process(std::vector<std::string> argv, fs::path log,
          std::map<std::string, std::string> extra_env = {});
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t pid() const { return pid_; }
  bool running();
  // SIGTERM, then SIGKILL after a grace period; reaps the child.
  void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
  // The log so far, for failure messages.
  std::string log() const;

 private:
  pid_t pid_ = -1;
  fs::path log_;
};

// A port on 127.0.0.1 that was free a moment ago.
int free_port();

// Waits until something accepts TCP connections on 127.0.0.1:port.
bool wait_for_port(int port, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits until `path` exists.
bool wait_for_path(const fs::path& path,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Full path of a program, searching PATH and the sbin folders (peers live there).
std::string find_program(const std::string& name);

// The children of this process (of any of its threads) whose name starts with `prefix`, not yet
// reaped.
std::set<pid_t> children_named(std::string_view prefix);

}  // namespace tarnwick::testing
