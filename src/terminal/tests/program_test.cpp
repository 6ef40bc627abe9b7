// The built program as a subprocess: the start-up sequence end to end.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testing/process.hpp"
#include "testing/tree.hpp"
#include "theme/scheme.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::Process;
using testing::TempDir;

// Runs the built binary as a child process and judges it by its exit code, its output and the
// files it leaves. Tests that start the program in full point TARNWICK_CONFIG_DIR at a temporary
// directory, so the log, settings and crash reports of one start are there for the next start in
// the same test. The log is also how a test follows a running process: it polls for a known line
// before it takes the next step.
fs::path program() { return tarnwick::testing::binary_dir() / "bin" / "tarnwick-terminal"; }

// Rereads the whole file every 20 ms until the text turns up or the limit passes. A file that does
// not exist yet counts as "not yet", and text logged before the call counts as found.
bool wait_for_text(const fs::path& file, const std::string& text,
                   std::chrono::seconds limit = std::chrono::seconds(15)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    if (fs::exists(file, ec) && testing::read_file(file).find(text) != std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a build without the program
    // reports no failures.
    if (!fs::exists(program())) GTEST_SKIP() << "program not built in this build";
  }
  std::map<std::string, std::string> env() const {
    return {{"TARNWICK_CONFIG_DIR", data.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}};
  }
  fs::path log_file() const { return data.path() / "logs" / "tarnwick-terminal.log"; }
  TempDir data{"tarnwick-program"};
  TempDir scratch{"tarnwick-program-out"};
};

TEST_F(Program, ASecondStartBringsTheFirstForwardAndExits) {
  Process first({program().string(), "--no-such-flag"}, scratch / "first.out", env());
  ASSERT_TRUE(wait_for_text(log_file(), "] tarnwick: data: " + data.path().string() + " (Env)"))
      << first.log();
  EXPECT_TRUE(wait_for_text(log_file(), "ignoring argument --no-such-flag"));
  // Started only after the first has logged its data directory. The env command hands over the
  // same directory, which is what makes this a second start of the same program.
  auto second = testing::run({"env", "TARNWICK_CONFIG_DIR=" + data.path().string(),
                              "QT_QPA_PLATFORM=offscreen", program().string()});
  EXPECT_EQ(second.exit_code, 0) << second.output;
  EXPECT_TRUE(wait_for_text(log_file(), "another start: bringing the window forward"))
      << testing::read_file(log_file());
  EXPECT_TRUE(first.running()) << "the first start goes on";
  EXPECT_TRUE(fs::exists(data.path() / "settings.toml"))
      << "the first start writes the default settings";
}

TEST_F(Program, CrashTestLeavesAReportTheNextStartCompletes) {
  {
    Process crashing({program().string(), "--crash-test", "native"}, scratch / "crash.out", env());
    ASSERT_TRUE(wait_for_text(log_file(), "crash test: native", std::chrono::seconds(20)))
        << crashing.log();
    // Waits at most 200 × 20 ms = 4 s for the process to die after it logged the line.
    for (int i = 0; i < 200 && crashing.running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(crashing.running());
  }
  Process next({program().string()}, scratch / "next.out", env());
  ASSERT_TRUE(wait_for_text(log_file(),
                            "the last run crashed: Native crash: SIGSEGV (invalid memory access)"))
      << testing::read_file(log_file());
  bool completed = false;
  for (auto& e : fs::directory_iterator(data.path() / "logs" / "crashes")) {
    auto text = testing::read_file(e.path());
    // A name ending in .pending.txt also ends in .txt, so it has to be ruled out separately. Both
    // texts must be in the same file for the report to count as completed.
    if (e.path().filename().string().ends_with(".txt") &&
        !e.path().filename().string().ends_with(".pending.txt") &&
        text.find("Address: 0x0") != std::string::npos &&
        text.find("crash test: native") != std::string::npos)
      completed = true;
  }
  EXPECT_TRUE(completed) << "the report carries the crashed run's log";
}

TEST_F(Program, LicensesAreWrittenWithoutStarting) {
  auto ok = testing::run({program().string(), "--licenses", (scratch / "notices.txt").string()});
  EXPECT_EQ(ok.exit_code, 0) << ok.output;
  const auto notices = testing::read_file(scratch / "notices.txt");
  EXPECT_NE(notices.find("third-party software notices"), std::string::npos);
  // The list names the bundled font and every built-in scheme made elsewhere, one line each.
  EXPECT_NE(notices.find("\nJetBrains Mono (font) "), std::string::npos);
  for (const auto* scheme : theme::BUILTIN_SCHEMES) {
    const std::string_view id = scheme->id;
    // These three ids are exempt from the notices check.
    if (id == "tarnwick-dark" || id == "tarnwick-light" || id == "sakura-night") continue;
    // The leading newline ties the name to the start of a line, so a name that merely ends another
    // line's name does not match.
    EXPECT_NE(notices.find("\n" + std::string(scheme->name) + " (color scheme) "),
              std::string::npos)
        << scheme->name;
  }
  // The parent directories do not exist, so the file cannot be created.
  auto bad =
      testing::run({program().string(), "--licenses", (scratch / "no" / "such" / "file").string()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.output.find((scratch / "no" / "such" / "file").string() +
                            ": No such file or directory\n"),
            std::string::npos)
      << bad.output;
}

}  // namespace
}  // namespace tarnwick
