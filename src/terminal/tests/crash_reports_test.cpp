/*
 * Checks crash reports on real files and real dying processes. The CrashReports tests lay out
 * report and log files by hand, run collect, log_section, prune or count over them and read the
 * results back. The Panics tests throw in a death-test child, which must call set_setup and
 * install_panic_hook before its first throw; the parent then judges it by its signal or exit code
 * and by the files it left in the shared folder.
 */
#include "terminal/diag/crash_reports.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/log.hpp"
#include "crash/crash.hpp"
#include "testing/death_folder.hpp"

namespace tarnwick::diag::crash {
namespace {

// The process id and test name keep tests that run side by side apart. Build it only inside a
// running test: current_test_info() is null elsewhere.
struct TempFolder {
  fs::path path =
      fs::temp_directory_path() / ("tarnwick-crashes-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() { fs::remove_all(path); }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(CrashReports, PendingReportsAreCompletedRenamedAndListedNewestFirst) {
  TempFolder dir;
  std::string log;
  for (int i = 1; i <= 250; ++i) log += "line " + std::to_string(i) + "\n";
  put(dir.path / "prev.log", log);
  put(dir.path / "crash-20260301-101502-4242.pending.txt",
      "head\nNative crash: SIGSEGV (invalid memory access)\n");
  // This report already has a log section, so collect must rename it without adding another; the
  // one above has none and gets the tail of prev.log.
  put(dir.path / "crash-20260302-080000-7.pending.txt",
      "head\nPanic: " + std::string(300, 'x') + "\n\n\nLog (old):\nkept\n");
  put(dir.path / "panic-20260301-000000-1.txt", "Panic: not pending\n");

  auto found = collect(dir.path, dir.path / "prev.log");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].path.filename(), "crash-20260302-080000-7.txt");
  // "Panic: " takes 7 characters, which leaves 153 of the 300 x's for the summary.
  EXPECT_EQ(found[0].summary, "Panic: " + std::string(153, 'x')) << "cut to 160 characters";
  EXPECT_EQ(found[1].path.filename(), "crash-20260301-101502-4242.txt");
  EXPECT_EQ(found[1].summary, "Native crash: SIGSEGV (invalid memory access)");
  EXPECT_EQ(found[1].time.size(), 19u);

  auto native = slurp(found[1].path);
  EXPECT_NE(
      native.find("\n\nLog (" + (dir.path / "prev.log").string() + ", last 200 lines):\nline 51\n"),
      std::string::npos);
  EXPECT_NE(native.find("line 250\n"), std::string::npos);
  EXPECT_EQ(native.find("line 50\n"), std::string::npos);
  EXPECT_EQ(slurp(found[0].path).find("line 1"), std::string::npos)
      << "a report with its excerpt stays as it is";
  EXPECT_FALSE(fs::exists(dir.path / "crash-20260301-101502-4242.pending.txt"));
}

TEST(CrashReports, ShortLogStillSaysTwoHundred) {
  TempFolder dir;
  std::string log;
  for (int i = 0; i < 10; ++i) log += "l" + std::to_string(i) + "\n";
  put(dir.path / "a.log", log);
  auto section = log_section(dir.path / "a.log");
  EXPECT_EQ(section.rfind("\n\nLog (", 0), 0u);
  EXPECT_NE(section.find("last 200 lines):\nl0\n"), std::string::npos);
  EXPECT_NE(section.find("l9\n"), std::string::npos);
}

TEST(CrashReports, PruningKeepsTheNewestTwenty) {
  TempFolder dir;
  put(dir.path / "notes.txt", "no key");
  // Days 01 to 24, panic for even i and crash for odd; days 05 to 24 are the 20 that stay. The
  // mixed prefixes show that age decides: in plain name order the panic of day 01 would outlive
  // older and newer crashes alike.
  for (int i = 0; i < 24; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-202603%02d-000000-1.txt", i % 2 ? "crash" : "panic",
                  i + 1);
    put(dir.path / name, "r");
  }
  put(dir.path / "other.log", "not a report");
  prune(dir.path);
  EXPECT_FALSE(fs::exists(dir.path / "notes.txt"));
  EXPECT_FALSE(fs::exists(dir.path / "panic-20260301-000000-1.txt"));
  EXPECT_FALSE(fs::exists(dir.path / "crash-20260304-000000-1.txt"));
  EXPECT_TRUE(fs::exists(dir.path / "panic-20260305-000000-1.txt"));
  EXPECT_TRUE(fs::exists(dir.path / "other.log"));
  // count takes the data folder and looks in logs/crashes below it. A folder can't be renamed into
  // itself, so it steps aside first, and ends up under dir.path again, where the destructor
  // removes it. The data subfolder and other.log move along and are not counted.
  fs::create_directories(dir.path / "data" / "logs");
  fs::rename(dir.path, dir.path.string() + "-moved");
  fs::create_directories(dir.path / "logs");
  fs::rename(dir.path.string() + "-moved", dir.path / "logs" / "crashes");
  EXPECT_EQ(count(dir.path), 20u);
}

// Panics run in a child of their own: they end it, and the report set-up is once per process.
class Panics : public ::testing::Test {
 protected:
  // In this style the child starts the test program anew and runs the test again up to its
  // EXPECT_EXIT, so whatever stands above that statement happens in both processes.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  struct Shared {
    tarnwick::testing::DeathFolder folder{
        std::string("tarnwick-panics-") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& path = folder.path();
  } dir;
};

TEST_F(Panics, WorkerPanicIsFinalAtOnceAndMainPanicIsFatalAndPending) {
  const fs::path native = dir.path / "native.pending.txt";
  EXPECT_EXIT(
      {
        put(dir.path / "run.log", "a log line\n");
        set_setup({dir.path, "HEADER\n\n", dir.path / "run.log"});
        install_panic_hook();
        tarnwick::crash::install(native.string(), "native header\n");
        base::mark_main_thread();
        base::spawn("crash-test", [] {
          throw std::runtime_error("crash test (background thread)");
        }).join();
        base::spawn("crash-test", [] { throw std::runtime_error("second background"); }).join();
        try {
          throw std::runtime_error("crash test (main thread)");
        } catch (...) {
          // Called while the exception is still being handled, so a terminate handler can get at
          // it through std::current_exception().
          std::terminate();  // what an exception escaping main or a noexcept frame comes to
        }
      },
      ::testing::KilledBySignal(SIGABRT),
      // Each panic is also told on standard error, as it would be without the hook.
      "thread 'crash-test' panicked: crash test \\(background thread\\).*"
      "thread 'main' panicked: crash test \\(main thread\\)");

  std::vector<fs::path> panics, crashes;
  // The iterator promises no order, so panics[0] may be either worker's report; the checks on it
  // use only what both share.
  for (auto& e : fs::directory_iterator(dir.path)) {
    auto name = e.path().filename().string();
    if (name.rfind("panic-", 0) == 0) panics.push_back(e.path());
    if (name.rfind("crash-", 0) == 0) crashes.push_back(e.path());
  }
  ASSERT_EQ(panics.size(), 2u) << "two reports even within one second";
  auto worker = slurp(panics[0]);
  EXPECT_EQ(worker.rfind("HEADER\n\nPanic: ", 0), 0u);
  EXPECT_NE(worker.find("\nThread: crash-test (the program went on)\n"), std::string::npos);
  EXPECT_NE(worker.find("\nLog ("), std::string::npos);

  ASSERT_EQ(crashes.size(), 1u);
  // A fatal report stays pending, for a later collect to complete, while the worker's report above
  // already carries its log section.
  EXPECT_TRUE(crashes[0].string().ends_with(".pending.txt"));
  auto fatal = slurp(crashes[0]);
  EXPECT_NE(fatal.find("Panic: crash test (main thread)\n"), std::string::npos);
  EXPECT_NE(fatal.find("\nThread: main\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(native)) << "the abort after a reported panic writes no native report";
  struct stat st {};
  ASSERT_EQ(::stat(crashes[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Panics, AReportThatCannotBeWrittenIsLoggedWithTheReason) {
  // A plain file stands where a folder is needed, so creating crashes below it fails with "Not a
  // directory", whoever runs the test.
  const fs::path blocked = dir.path / "a-file";
  // The panic is on a worker, so the child lives on to read its own log: it exits with 0 if the
  // reason follows the report's path there, otherwise with 3.
  EXPECT_EXIT(
      {
        // The child's own logger: what the panic hook says about the report.
        struct Kept : log::Logger {
          std::string lines;
          bool enabled(log::Level, std::string_view) const override { return true; }
          void log(const log::Record& r) override {
            lines += std::string(r.target) + ": " + std::string(r.message) + "\n";
          }
          void flush() override {}
        };
        static Kept kept;
        log::install(&kept);
        log::set_level(log::Level::Info);
        put(blocked, "");
        set_setup({blocked / "crashes", "HEADER\n\n", std::nullopt});
        install_panic_hook();
        base::mark_main_thread();
        base::spawn("worker", [] { throw std::runtime_error("no room"); }).join();
        const std::string want =
            "tarnwick::diag::crash: crash report " + (blocked / "crashes" / "panic-").string();
        const auto at = kept.lines.find(want);
        const bool told = at != std::string::npos &&
                          kept.lines.find(": Not a directory\n", at) != std::string::npos;
        std::exit(told ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::diag::crash
