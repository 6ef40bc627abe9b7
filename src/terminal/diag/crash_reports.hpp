#pragma once

// Crash reports in logs/crashes: their names, the common header, the log excerpt they carry,
// the completion of reports a crashed run left pending, pruning, and the panic hook that writes
// reports for failures of the program's own code.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/thread.hpp"

namespace tarnwick::diag::crash {

namespace fs = std::filesystem;

inline constexpr std::size_t KEEP_REPORTS = 20;
inline constexpr std::size_t LOG_LINES = 200;
inline constexpr std::size_t SUMMARY_CHARS = 160;

struct Crash {
  fs::path path;
  std::string time;     // "%Y-%m-%d %H:%M:%S", or empty
  std::string summary;  // at most 160 characters, possibly empty
};

struct Setup {
  fs::path dir;
  std::string header;
  std::optional<fs::path> log;
};

// Local time now as "%Y%m%d-%H%M%S".
std::string stamp();
// "\n\nLog ({path}, last 200 lines):\n{lines}\n"
std::string log_section(const fs::path& log);
// Completes the pending reports of earlier runs and lists them, newest first.
std::vector<Crash> collect(const fs::path& dir, const std::optional<fs::path>& previous_log);
// Deletes all but the newest 20 reports.
void prune(const fs::path& dir);
// Reports in logs/crashes of the data directory; 0 when the folder cannot be read.
std::size_t count(const fs::path& data_dir);
// "Tarnwick Terminal {version} ({commit}, {profile} build)\nSystem: …\nStarted: …\nProcess: …\n\n"
std::string header(const std::string& os_name);

// Set once by diag::init; read by the panic hook on any thread.
void set_setup(Setup setup);
const Setup* setup();
const std::vector<Crash>& found();
void set_found(std::vector<Crash> found);
// The report of the first fatal panic of this run, if any.
std::optional<fs::path> fatal();

// Writes the report of one panic (or appends to the run's fatal report). Installed as the
// process's panic hook by diag::init; exposed for tests.
void report_panic(const base::Panic& panic);

// The panic hook for exceptions on spawned threads and a terminate handler for the main thread.
void install_panic_hook();

}  // namespace tarnwick::diag::crash
