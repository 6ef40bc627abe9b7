// Result, the log facade and secret buffers.

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/ostream_sink.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "base/log.hpp"
#include "base/log_backend.hpp"
#include "base/result.hpp"
#include "base/secret_bytes.hpp"

namespace tarnwick {
namespace {

enum class ParseError { Empty, NotANumber };

// Reads decimal digits from left to right: "42" gives 4, then 4 * 10 + 2 = 42. There is no sign,
// and the number has to fit an `int`.
base::Result<int, ParseError> parse(std::string_view s) {
  if (s.empty()) return base::err(ParseError::Empty);
  int v = 0;
  for (char c : s) {
    // Drops what was read so far: "4x" yields the error and not 4.
    if (c < '0' || c > '9') return base::err(ParseError::NotANumber);
    v = v * 10 + (c - '0');
  }
  return v;
}

TEST(Result, CarriesValueOrError) {
  auto ok = parse("42");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 42);
  auto bad = parse("4x");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), ParseError::NotANumber);
  // The empty text gives an error, so the fallback is returned.
  EXPECT_EQ(parse("").value_or(-1), -1);

  base::Result<void, std::string> done = base::Ok{};
  EXPECT_TRUE(done);
  base::Result<void, std::string> failed = base::err(std::string("disk full"));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "disk full");
}

TEST(Log, ParsesLevelNamesInAnyCase) {
  struct Case {
    const char* text;
    bool ok;
    log::Level level;
  } cases[] = {
      {"trace", true, log::Level::Trace}, {"TRACE", true, log::Level::Trace},
      {"Debug", true, log::Level::Debug}, {"info", true, log::Level::Info},
      {"warn", true, log::Level::Warn},   {"warning", true, log::Level::Warn},
      {"error", true, log::Level::Error}, {"off", true, log::Level::Off},
      {"", false, log::Level::Info},      {"verbose", false, log::Level::Info},
  };
  for (auto& c : cases) {
    log::Level got = log::Level::Info;
    EXPECT_EQ(log::parse_level(c.text, got), c.ok) << c.text;
    // For a refused name the level column is filler and is not compared.
    if (c.ok) {
      EXPECT_EQ(got, c.level) << c.text;
    }
  }
}

TEST(Log, LinesBelowTheLevelAreNotWritten) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  auto logger = log::backend();
  // The logger is shared by the whole process, so its sinks and level are put back before the test
  // ends. The sink also refers to the local `out` and must not stay attached once that is gone.
  auto saved = logger->sinks();
  logger->sinks() = {sink};
  auto old = log::level();
  log::set_level(log::Level::Warn);
  log::info("app: hidden {}", 1);
  log::warn("app: shown {}", 2);
  logger->flush();
  log::set_level(old);
  logger->sinks() = saved;
  EXPECT_EQ(out.str().find("hidden"), std::string::npos);
  EXPECT_NE(out.str().find("app: shown 2"), std::string::npos);
}

// Workers of the connection runtime may still be writing a line while the process exits; the
// logger they write to must outlive them.
TEST(Log, AThreadStillLoggingWhileTheProcessExits) {
  // This style runs the test binary anew for the child instead of continuing from a plain fork, so
  // the child does not inherit a process with threads already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child, so its sinks and its endless thread do not touch the other tests.
  // Exit code 0 requires that the static destructors finish while that thread is still logging.
  EXPECT_EXIT(
      {
        log::backend()->sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
        static std::atomic<bool> started{false};
        std::thread([] {
          for (int i = 0;; ++i) {
            log::info("test: line {}", i);
            // Set after a line was written, so the exit begins with the thread known to be
            // logging. The flag is static, so the detached thread can go on using it.
            started = true;
          }
        }).detach();
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SecretBytes, WipesWhatItGivesUp) {
  base::SecretBytes s("hunter2");
  // Stays valid throughout, since nothing below grows the buffer; the checks through `p` read
  // slots past `size()` that are still allocated.
  const std::uint8_t* p = s.data();
  s.pop_back();
  EXPECT_EQ(p[6], 0) << "the removed byte is wiped in place";
  s.resize(3);
  // Shrinking from 6 to 3 wipes offsets 3 to 5; the first of them is checked.
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(s.view(), "hun");
  s.clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_TRUE(s.empty());
}

TEST(SecretBytes, ComparesAndMovesWithoutCopiesLeftBehind) {
  base::SecretBytes a("pass phrase");
  EXPECT_TRUE(a.equals("pass phrase"));
  // Differs in the last byte alone, so the comparison has to reach the end; "pass" is refused by
  // its length.
  EXPECT_FALSE(a.equals("pass phrasE"));
  EXPECT_FALSE(a.equals("pass"));
  // The move takes over the storage instead of copying the bytes, which leaves `a` empty.
  base::SecretBytes b = std::move(a);
  EXPECT_EQ(b.view(), "pass phrase");
  EXPECT_TRUE(a.empty());
}

}  // namespace
}  // namespace tarnwick
