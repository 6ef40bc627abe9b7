// Each case crashes a forked child (GoogleTest death tests) and reads the report it left.

#include "crash/crash.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tarnwick::crash {
namespace {

namespace fs = std::filesystem;

// Gives each case its own directory and report path. The process id and test name in the directory
// keep concurrent runs apart and stop one case from reading another's report.
class NativeCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    // "fast" forks without re-running the binary, so the child writes where the parent reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    dir_ = fs::temp_directory_path() /
           ("tarnwick-crash-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    report_ = dir_ / "crash-20260101-000000-1.pending.txt";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A report that was never written reads as an empty string, so the comparison in the test is
  // what fails.
  std::string report() const {
    std::ifstream in(report_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, report_;
};

const char* HEADER = "Tarnwick Terminal test\nProcess: 1\n\n";

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// Each level takes at least the 4096 bytes of pad, and the addition after the call keeps the frame
// alive, so the stack soon runs out.
int recurse(int n) {
  volatile char pad[4096];
  pad[0] = static_cast<char>(n);
  return recurse(n + 1) + pad[0];
}
#pragma GCC diagnostic pop

TEST_F(NativeCrash, SegfaultWritesSignalAndAddress) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        crash_for_test();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(report(),
            std::string(HEADER) + "Native crash: SIGSEGV (invalid memory access)\nAddress: 0x0\n");
}

// The handler adds an address only for SIGBUS and SIGSEGV. A raised signal is used up once
// handled, so the handler's own raise must end the child; otherwise std::exit(0) would run and the
// case would fail.
TEST_F(NativeCrash, ArithmeticErrorHasNoAddressLine) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        raise(SIGFPE);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGFPE), "");
  EXPECT_EQ(report(), std::string(HEADER) + "Native crash: SIGFPE (arithmetic error)\n");
}

// With the normal stack used up, the handler can run only on the alternate stack that install sets
// for the calling thread.
TEST_F(NativeCrash, StackOverflowStillReports) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        recurse(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_NE(report().find("Native crash: SIGSEGV"), std::string::npos);
}

TEST_F(NativeCrash, StackOverflowOnAPreparedThreadReports) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        // Workers that came and went before: their stacks are switched off and freed.
        for (int i = 0; i < 8; ++i) std::thread([] { prepare_thread(); }).join();
        std::thread([] {
          prepare_thread();
          prepare_thread();  // a second call keeps the first stack
          recurse(0);
        }).join();
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_NE(report().find("Native crash: SIGSEGV"), std::string::npos) << report();
}

// Only the "Address: " label is compared, since a signal sent by kill has no faulting address.
TEST_F(NativeCrash, ASignalSentFromOutsideStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        kill(getpid(), SIGBUS);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
  EXPECT_NE(report().find("Native crash: SIGBUS (bus error)\nAddress: "), std::string::npos);
}

// mark_handled makes the handler return before it opens the file, and SIGTERM has no handler
// installed, so neither child creates a report.
TEST_F(NativeCrash, NothingIsWrittenAfterAHandledPanicOrForOtherSignals) {
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        mark_handled();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_FALSE(fs::exists(report_));
  EXPECT_EXIT(
      {
        install(report_.string(), HEADER);
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(report_));
}

// The explicit length 3 carries the NUL into the view. That refusal leaves nothing installed, so
// the next call succeeds; its directory need not exist because install does not open the path.
TEST(NativeCrashInstall, RefusesANulPathAndASecondInstall) {
  EXPECT_EXIT(
      {
        bool nul = install(std::string_view("a\0b", 3), "h");
        bool first = install("/nonexistent/x", "h");
        bool second = install("/nonexistent/y", "h");
        std::exit(!nul && first && !second ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(NativeCrashLine, CutsAtWholeCharactersAndNeverOverflows) {
  buf::Line line;
  line.write(std::string(510, 'a'));
  line.write("\xc3\xa9\xc3\xa9");  // two two-byte characters; only one fits
  EXPECT_EQ(line.view().size(), 512u);
  line.write("more");
  EXPECT_EQ(line.view().size(), 512u);
  line.clear();
  line.write(std::string(511, 'a'));
  // One byte of room would cut after 0xe2; the next byte is a continuation byte, so the cut backs
  // up to zero and nothing is added.
  line.write("\xe2\x82\xac");  // a three-byte character does not fit in one byte
  EXPECT_EQ(line.view().size(), 511u);
  line.clear();
  line.write_hex(0xdeadbeefUL);
  line.write_hex(0);
  EXPECT_EQ(line.view(), "0xdeadbeef0x0");
  EXPECT_EQ(signal_text(SIGBUS), "SIGBUS (bus error)");
  EXPECT_EQ(signal_text(SIGTERM), "signal");
}

}  // namespace
}  // namespace tarnwick::crash
