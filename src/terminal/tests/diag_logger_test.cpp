/*
 * Checks the file logger and the small helpers around it: which lines are let through, how a line
 * is laid out, what the size caps do, how old logs are shifted and how the system's name is read.
 * The filter and format cases need no file, while the others write into a folder of their own and
 * read the result back as text. The size caps are reached by telling the logger how many bytes it
 * has already written, so no large file is needed.
 */
#include "terminal/diag/logger.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarnwick::diag {
namespace {

using log::Level;

// Makes a folder for one test and removes it with its contents at the end of the scope. The
// process id and the test's name form the path, so tests running side by side do not share one.
struct TempFolder {
  fs::path path =
      fs::temp_directory_path() / ("tarnwick-diag-" + std::to_string(::getpid()) + "-" +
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

TEST(FileLogger, FiltersByOriginAndLevel) {
  struct Case {
    bool debug, trace;
    std::string_view target;
    Level level;
    bool written;
  } cases[] = {
      {false, false, "tarnwick", Level::Info, true},
      {false, false, "tarnwick", Level::Debug, false},
      {true, false, "tarnwick", Level::Debug, true},
      {true, false, "tarnwick", Level::Trace, false},
      {false, false, "tarn", Level::Info, false},  // too short to be the program's own
      {false, false, "tarn", Level::Warn, true},
      {false, false, "qt", Level::Info, true},
      {false, false, "qt", Level::Debug, false},
      {false, false, "libssh", Level::Info, false},
      {false, false, "", Level::Warn, true},
      {false, true, "libssh", Level::Trace, true},
  };
  for (auto& c : cases) {
    // The filter is asked directly, so no file is needed and null stands in for it.
    FileLogger logger(nullptr, c.debug, c.trace);
    EXPECT_EQ(logger.enabled(c.level, c.target), c.written) << c.target << " " << int(c.level);
  }
}

TEST(FileLogger, LineFormat) {
  EXPECT_EQ(
      FileLogger::format("2026-03-01 09:15:02.118", Level::Info, "main", "tarnwick", "config: /x"),
      "2026-03-01 09:15:02.118 INFO  [main] tarnwick: config: /x\n");
  // An empty thread name is shown as a dash, and a line break inside the message is kept as it is.
  EXPECT_EQ(FileLogger::format("T", Level::Error, "", "-", "a\nb"), "T ERROR [-] -: a\nb\n");
  auto now = log_time_now();
  // Date 10, space 1, time 8, dot 1 and milliseconds 3 make 23 characters, which puts the dot at
  // index 19.
  ASSERT_EQ(now.size(), 23u) << now;
  EXPECT_EQ(now[19], '.');
}

TEST(FileLogger, SizeCapsTurnToWarningsThenStop) {
  TempFolder dir;
  const auto path = dir.path / "log";
  {
    // The count starts 100 bytes below the first cap, so the 150 letters alone carry it over. The
    // logger's scope ends before the file is read.
    FileLogger logger(std::fopen(path.c_str(), "w"), false, false, WARN_ONLY_BYTES - 100);
    logger.log({Level::Info, "tarnwick",
                std::string(150, 'a')});  // crosses 50 MiB: written, then the notice
    logger.log({Level::Info, "tarnwick", "dropped info"});
    logger.log({Level::Warn, "tarnwick", "kept warning"});
  }
  auto text = slurp(path);
  EXPECT_NE(text.find(std::string(150, 'a')), std::string::npos);
  EXPECT_NE(text.find("\nlog reached 50 MB; only warnings and errors from here on\n"),
            std::string::npos);
  EXPECT_EQ(text.find("dropped info"), std::string::npos);
  EXPECT_NE(text.find("kept warning"), std::string::npos);

  {
    // With 10 bytes left, the 13 letters of the first message already pass the cap: that line is
    // still written whole, then the notice, and after it not even errors.
    FileLogger logger(std::fopen(path.c_str(), "w"), false, false, STOP_BYTES - 10);
    logger.log({Level::Error, "tarnwick", "the last line"});
    logger.log({Level::Error, "tarnwick", "never written"});
  }
  text = slurp(path);
  EXPECT_NE(text.find("the last line\nlog reached 100 MB; nothing more is written in this run\n"),
            std::string::npos);
  EXPECT_EQ(text.find("never written"), std::string::npos);
}

TEST(Diag, TraceSwitchAndMaxLevel) {
  EXPECT_TRUE(trace_requested("TRACE"));
  EXPECT_TRUE(trace_requested("Trace"));
  // The word is matched in any letter case but must be the whole value, so a trailing space turns
  // it down.
  EXPECT_FALSE(trace_requested("trace "));
  EXPECT_FALSE(trace_requested("1"));
  EXPECT_FALSE(trace_requested(nullptr));
  EXPECT_EQ(max_level(false, false), Level::Info);
  EXPECT_EQ(max_level(true, false), Level::Debug);
  EXPECT_EQ(max_level(false, true), Level::Trace);
}

TEST(Diag, RotationDropsTheOldest) {
  TempFolder dir;
  for (auto [name, text] : {std::pair{"tarnwick-terminal.log", "now"},
                            {"tarnwick-terminal.3.log", "three"},
                            {"tarnwick-terminal.4.log", "four"}})
    std::ofstream(dir.path / name) << text;
  // The third file takes the place of the fourth, whose text is lost, and the current log becomes
  // the first. No file is left under the current name.
  rotate_logs(dir.path);
  EXPECT_EQ(slurp(dir.path / "tarnwick-terminal.4.log"), "three");
  EXPECT_EQ(slurp(dir.path / "tarnwick-terminal.1.log"), "now");
  EXPECT_FALSE(fs::exists(dir.path / "tarnwick-terminal.log"));
}

TEST(Diag, OsNameFromOsRelease) {
  TempFolder dir;
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {
      {"NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME=\n", ""},
      {"PRETTY_NAME='Quoted'\r\n", "'Quoted'"},
      {"NAME=only\n", "linux"},
  };
  for (auto& c : cases) {
    // Opening the stream empties the file of the case before, and the temporary closes at the end
    // of the statement, so os_name reads finished text.
    std::ofstream(dir.path / "os-release") << c.file;
    EXPECT_EQ(os_name(dir.path / "os-release"), c.name) << c.file;
  }
  // A missing file gives the same fallback as a file without the key, whereas a key with an empty
  // value gives an empty name.
  EXPECT_EQ(os_name(dir.path / "missing"), "linux");
}

}  // namespace
}  // namespace tarnwick::diag
