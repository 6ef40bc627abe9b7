/*
 * Runs the diagnostics start-up in a child process over a data folder that looks as if an earlier
 * run had crashed, then reads the files it left. The log and the pending crash report are put in
 * place first, because init rotates and completes what it finds. The child writes two lines and
 * answers through its exit status; the parent then checks the new log, the rotated one, the
 * finished report and the permission bits.
 */
#include "terminal/diag/init.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "terminal/diag/crash_reports.hpp"
#include "testing/death_folder.hpp"

namespace tarnwick::diag {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  // A failed stat gives 0, which matches neither 0700 nor 0600, so a missing path fails the mode
  // checks.
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// init sets process-wide state once: each case runs in a forked child.
TEST(DiagInit, WritesTheBannerRotatesAndCompletesTheLastRunsCrash) {
  // In this style the child starts the test binary afresh and runs this test again from the top,
  // so the set-up below happens in both processes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const tarnwick::testing::DeathFolder folder("tarnwick-init");
  const fs::path data = folder.path();
  fs::remove_all(data / "logs");
  fs::create_directories(data / "logs" / "crashes");
  std::ofstream(data / "logs" / "tarnwick-terminal.log") << "previous run line\n";
  std::ofstream(data / "logs" / "crashes" / "crash-20260301-101502-42.pending.txt")
      << "HEADER\n\nNative crash: SIGSEGV (invalid memory access)\nAddress: 0x0\n";

  EXPECT_EXIT(
      {
        config::Settings s;
        s.language = "en";
        init(data, s, /*debug*/ true, false);
        log::debug("test: a debug line");
        log::write_target(log::Level::Info, "libssh", "foreign chatter");
        const bool found_one = crash::found().size() == 1;
        log::flush();
        std::exit(found_one ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");

  const auto log = slurp(data / "logs" / "tarnwick-terminal.log");
  EXPECT_NE(log.find("INFO  [main] tarnwick: Tarnwick Terminal 0.1.3 ("), std::string::npos) << log;
  EXPECT_NE(log.find("] tarnwick: config: " + data.string() + "\n"), std::string::npos);
  EXPECT_NE(log.find(" (debug)\n"), std::string::npos);
  EXPECT_NE(log.find("settings: theme Dark, window Opaque at 80%, background None, language en\n"),
            std::string::npos);
  EXPECT_NE(log.find("DEBUG [main] tarnwick: test: a debug line\n"), std::string::npos);
  // Debug mode widens what is kept of the program's own lines; an Info line from a library still
  // stays out.
  EXPECT_EQ(log.find("foreign chatter"), std::string::npos);
  EXPECT_NE(
      log.find("WARN  [main] tarnwick::diag::crash: the last run crashed: Native crash: SIGSEGV"),
      std::string::npos);
  EXPECT_EQ(slurp(data / "logs" / "tarnwick-terminal.1.log"), "previous run line\n");

  const auto report = slurp(data / "logs" / "crashes" / "crash-20260301-101502-42.txt");
  // The report quotes the rotated file because the crashed run's log has moved to that name by
  // now.
  EXPECT_NE(report.find("Log (" + (data / "logs" / "tarnwick-terminal.1.log").string()),
            std::string::npos);
  EXPECT_NE(report.find("previous run line"), std::string::npos);

  EXPECT_EQ(mode_of(data / "logs"), 0700u);
  EXPECT_EQ(mode_of(data / "logs" / "crashes"), 0700u);
  EXPECT_EQ(mode_of(data / "logs" / "tarnwick-terminal.log"), 0600u);
}

}  // namespace
}  // namespace tarnwick::diag
