/*
 * Brings up logging and crash reporting at program start and later applies changed settings to
 * them. init opens the log, installs the logger and the hooks, and then lets crash_setup deal with
 * reports of earlier runs before it prepares this run's own. The two command-line switches are
 * kept in globals, so that apply can combine them with each new set of settings. Failures of files
 * or folders are reported, but do not stop the start.
 */
#include "terminal/diag/init.hpp"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "base/log.hpp"
#include "base/thread.hpp"
#include "config/location.hpp"
#include "crash/crash.hpp"
#include "terminal/diag/build_info.hpp"
#include "terminal/diag/crash_reports.hpp"
#include "terminal/diag/frame_stats.hpp"
#include "terminal/diag/logger.hpp"

namespace tarnwick::diag {
namespace {

namespace fs = std::filesystem;

std::once_flag g_started_once;
std::chrono::steady_clock::time_point g_started;
// Kept from the command line: apply combines these with the settings, so turning a setting off
// does not undo a switch.
std::atomic<bool> g_force_debug{false};
std::atomic<bool> g_force_frame_stats{false};
FileLogger* g_logger = nullptr;  // lives to the end of the process

const char* theme_name(config::settings::Theme t) {
  using T = config::settings::Theme;
  return t == T::Dark ? "Dark" : t == T::Light ? "Light" : "System";
}
const char* material_name(config::settings::Material m) {
  using M = config::settings::Material;
  return m == M::Opaque ? "Opaque" : m == M::Acrylic ? "Acrylic" : "Transparent";
}
const char* background_name(config::settings::BackgroundKind k) {
  using B = config::settings::BackgroundKind;
  return k == B::None ? "None" : k == B::Color ? "Color" : "Image";
}

unsigned usable_cpus() {
  // Counts the CPUs this thread is allowed to run on, which can be fewer than the machine has. A
  // failed query gives 0.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

void qt_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // Critical and fatal messages both fall through to Error.
  log::Level level = type == QtDebugMsg     ? log::Level::Debug
                     : type == QtInfoMsg    ? log::Level::Info
                     : type == QtWarningMsg ? log::Level::Warn
                                            : log::Level::Error;
  log::write_target(level, QT_TARGET, text.toStdString());
}

// Logs and crash reports may quote what the user did: only the user reads them.
bool make_private_dir(const fs::path& p, std::error_code& ec) {
  if (auto made = config::location::make_private_dirs(p); !made) {
    ec = made.error().code;
    return false;
  }
  // A folder made by an older version may still be open to others.
  fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
  // Only a failure to create the folder counts as an error; one to change its permissions is
  // dropped here.
  ec.clear();
  return true;
}

void crash_setup(const fs::path& logs, const std::optional<fs::path>& log_file) {
  const fs::path dir = logs / "crashes";
  std::error_code ec;
  if (!make_private_dir(dir, ec))
    log::write_target(log::Level::Warn, "tarnwick::diag::crash",
                      "crash reports: " + dir.string() + ": " + ec.message());
  std::optional<fs::path> previous;
  // init has called rotate_logs by now, so the log of the run before is looked for under this name
  // and not under log_file, which already belongs to this run.
  if (log_file) previous = log_file->parent_path() / "tarnwick-terminal.1.log";
  // Must run before this run can leave a pending report, because collect takes every
  // ".pending.txt" file in the folder for an earlier crash.
  auto found = crash::collect(dir, previous);
  for (auto& c : found)
    log::write_target(log::Level::Warn, "tarnwick::diag::crash",
                      "the last run crashed: " + c.summary + " (" + c.path.string() + ")");
  crash::set_found(std::move(found));
  // After collect, so that the reports it has just finished are counted under their final names.
  crash::prune(dir);
  const std::string header = crash::header(os_name());
  const fs::path native =
      dir / ("crash-" + crash::stamp() + "-" + std::to_string(::getpid()) + ".pending.txt");
  if (!tarnwick::crash::install(native.string(), header))
    log::write_target(log::Level::Warn, "tarnwick::diag::crash",
                      "native crash reports are not available");
  // A stack overflow on any thread the program starts reaches the handler on a stack of its own.
  base::set_thread_start_hook(&tarnwick::crash::prepare_thread);
  // From here on a panic also gets a report file; before this, write_report stops after logging
  // it.
  crash::set_setup({dir, header, log_file});
}

}  // namespace

std::chrono::steady_clock::time_point started() { return g_started; }
bool force_frame_stats() { return g_force_frame_stats.load(); }

void init(const fs::path& data_dir, const config::Settings& s, bool debug_switch,
          bool frame_stats_switch) {
  // A repeated call of init keeps the first start time.
  std::call_once(g_started_once, [] { g_started = std::chrono::steady_clock::now(); });
  g_force_debug = debug_switch;
  g_force_frame_stats = frame_stats_switch;
  base::mark_main_thread();

  const bool trace = trace_requested(std::getenv("TARNWICK_LOG"));
  const bool debug = s.debug_log || debug_switch;

  const fs::path logs = data_dir / "logs";
  const fs::path log_path = logs / LOG_NAME;
  std::FILE* file = nullptr;
  std::error_code ec;
  if (make_private_dir(logs, ec)) {
    // Must come before the open below, whose O_TRUNC would empty a log still lying under that
    // name.
    rotate_logs(logs);
    int fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) file = ::fdopen(fd, "w");
    if (!file) {
      // errno is taken before close, which may overwrite it. On success the FILE owns the
      // descriptor, so it is closed here only when fdopen has failed.
      ec = std::error_code(errno, std::generic_category());
      if (fd >= 0) ::close(fd);
    }
  }
  // Goes to stderr because no logger is installed yet. The program carries on, with a logger that
  // is given a null file.
  if (!file) std::fprintf(stderr, "log file %s: %s\n", log_path.c_str(), ec.message().c_str());

  g_logger = new FileLogger(file, debug, trace);
  if (log::install(g_logger)) log::set_level(max_level(debug, trace));
  qInstallMessageHandler(qt_messages);

  // Set before the remaining steps, so that a panic in crash_setup is already logged.
  crash::install_panic_hook();

  log::info("Tarnwick Terminal {} ({}, {} build)", VERSION, COMMIT, PROFILE);
  log::info("system: {}, {} logical CPUs", os_name(), usable_cpus());
  log::info("config: {}", data_dir.string());
  if (file) log::info("log: {}{}", log_path.string(), debug ? " (debug)" : "");
  log::info("settings: theme {}, window {} at {:.0f}%, background {}, language {}",
            theme_name(s.theme), material_name(s.material), static_cast<double>(s.opacity),
            background_name(s.background.kind), s.language.value_or("auto"));

  // Without an open log file, reports carry no log excerpt and no previous log is looked for.
  crash_setup(logs, file ? std::optional<fs::path>(log_path) : std::nullopt);
}

void apply(const config::Settings& s) {
  // Done before the early return below, so the panels follow the settings even when the debug
  // level stays the same.
  frame_stats::set_shown(s.frame_stats || g_force_frame_stats.load());
  const bool debug = s.debug_log || g_force_debug.load();
  // Nothing to do before init has made the logger, or when the debug state has not changed.
  if (!g_logger || g_logger->debug() == debug) return;
  g_logger->set_debug(debug);
  // The level is worked out again with the trace state chosen at the start, which settings do not
  // change.
  log::set_level(max_level(debug, g_logger->trace()));
  log::info("debug logging {}", debug ? "on" : "off");
}

}  // namespace tarnwick::diag
