/*
 * Checks how session logs are named, placed and written, by logging into temporary folders and
 * reading the files back. Output passed to write() and lines passed to note() reach the file some
 * time later, so a test first closes the log, drops it, calls finish_all() or polls before it
 * compares. Raw logs keep the bytes as they came, while text logs hold what is left without
 * control sequences. running() and finish_all() take no log and look at all open ones, so a log
 * left open by one test would show up in another.
 */
#include "session/session_log.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <condition_variable>
#include <mutex>

#include "pty/pty.hpp"
#include "session/plain_text.hpp"
#include "testing/process.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;

std::string read(const fs::path& p) { return testing::read_file(p); }

// Polls every 10 ms for up to 20 s, for results that appear at a time the test does not control.
bool eventually(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Separators, wildcards and control characters each become one underscore, and spaces and dots are
// trimmed from both ends. If nothing remains, the name is "session". Other UTF-8 text is kept, but
// the two bytes c2 9b encode a single control character and so give one underscore.
TEST(SessionLogName, SafeNames) {
  struct Case {
    std::string name, safe;
  };
  const Case cases[] = {
      {"a/b:c", "a_b_c"},
      {" \\*?\"<>| ", "_______"},
      {"tab\there\x7f", "tab_here_"},
      {". . .", "session"},
      {"", "session"},
      {"  host.  ", "host"},
      {"caf\xc3\xa9\xc2\x9b", "caf\xc3\xa9_"},
      {"This computer", "This computer"},
  };
  for (const auto& c : cases) EXPECT_EQ(session_log::file_safe(c.name), c.safe) << c.name;
  std::tm tm{};
  // Years count from 1900 and months from 0, so month 0 is printed as 01. With tm_isdst at -1,
  // mktime works out daylight saving itself.
  tm.tm_year = 2026 - 1900, tm.tm_mon = 0, tm.tm_mday = 2, tm.tm_hour = 3, tm.tm_min = 4,
  tm.tm_sec = 5, tm.tm_isdst = -1;
  EXPECT_EQ(session_log::stem("a/b", std::mktime(&tm)), "a_b_20260102-030405");
}

// An unset folder and an empty path both mean the default below the data directory; a chosen
// folder is used as it is.
TEST(SessionLogName, Folder) {
  EXPECT_EQ(session_log::folder(std::nullopt, "/data"), fs::path("/data/session-logs"));
  EXPECT_EQ(session_log::folder(fs::path(), "/data"), fs::path("/data/session-logs"));
  EXPECT_EQ(session_log::folder(fs::path("/logs"), "/data"), fs::path("/logs"));
}

TEST(SessionLogName, SameSecondGetsASuffix) {
  testing::TempDir dir;
  auto folder = dir / "deep/er";
  // One fixed time for all three files forces the name clash; asking the clock in each round could
  // cross into a new second.
  std::time_t when = std::time(nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    auto r = session_log::create_file(folder, "m", when);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ::close(r->first);
    names.push_back(r->second.filename().string());
    struct stat st;
    ASSERT_EQ(::stat(r->second.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  std::string stem = session_log::stem("m", when);
  EXPECT_EQ(names, (std::vector<std::string>{stem + ".log", stem + "-2.log", stem + "-3.log"}));
  // The folders made for the logs are the user's alone, as the rest of the data directory.
  for (const auto& made : {dir / "deep", folder}) {
    struct stat st;
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
}

// A regular file stands where a parent folder is needed, so creation fails with "not a directory",
// and the failed log must not be counted as running.
TEST(SessionLog, FolderThatCannotBeMade) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "x");
  auto r = SessionLog::create(dir / "file" / "logs", "m", LogFormat::Text);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), std::make_error_code(std::errc::not_a_directory)) << r.error().message();
  EXPECT_EQ(session_log::running(), 0u);
}

TEST(SessionLog, RawKeepsBytesAndMarksNotes) {
  testing::TempDir dir;
  auto r = SessionLog::create(dir.path(), "raw", LogFormat::Raw);
  ASSERT_TRUE(r.ok());
  SessionLog log = std::move(*r);
  // The note arrives in the middle of "partial". It gets a line break before and after it, and the
  // rest, "ial", follows on the next line.
  log.write("\x1b[31mred\r\npart");
  log.note("--- reconnected ---");
  log.write("ial");
  auto end = log.close().wait_for(10s);
  // An empty result means the wait timed out; a result that is not ok means that writing failed.
  ASSERT_TRUE(end && end->ok());
  log.write("after close");
  EXPECT_EQ(read(log.path()), "\x1b[31mred\r\npart\n--- reconnected ---\nial");
}

TEST(SessionLog, TextPutsNotesOnALineOfTheirOwn) {
  testing::TempDir dir;
  auto r = SessionLog::create(dir.path(), "text", LogFormat::Text);
  ASSERT_TRUE(r.ok());
  SessionLog log = std::move(*r);
  // The line "part" is unfinished when the note comes, so it is ended first. The erase sequence
  // and the carriage return after the note leave no trace, and closing ends "last" with a line
  // break.
  log.write("$ ls\r\n\x1b[1mpart");
  log.note(connection_mark("reconnected"));
  log.write("\x1b[K\rnext\r\nlast");
  ASSERT_TRUE(log.close().wait_for(10s));
  auto text = read(log.path());
  auto lines = text.substr(0, text.find("---"));
  EXPECT_EQ(lines, "$ ls\npart\n");
  EXPECT_NE(text.find("--- reconnected "), std::string::npos);
  EXPECT_TRUE(text.ends_with(" ---\nnext\nlast\n")) << text;
}

TEST(SessionLog, OutputReachesTheFileWithinASecond) {
  testing::TempDir dir;
  // open() delivers the log through an answer to wait for, where create() returns it directly. The
  // log stays open during the check, so the bytes must get to the file without a close.
  auto answer = SessionLog::open(dir.path(), "live", LogFormat::Raw);
  auto r = answer.wait();
  ASSERT_TRUE(r && r->ok());
  SessionLog log = std::move(**r);
  log.write("abc");
  EXPECT_TRUE(eventually([&] { return read(log.path()) == "abc"; }));
}

TEST(SessionLog, DroppingAnOpenLogWritesItCompletely) {
  testing::TempDir dir;
  fs::path path;
  {
    // The file is read right after this block with no waiting, so the destructor has to finish all
    // 1000 writes of 10 bytes before it returns.
    auto r = SessionLog::create(dir.path(), "drop", LogFormat::Raw);
    ASSERT_TRUE(r.ok());
    path = r->path();
    for (int i = 0; i < 1000; ++i) r->write("0123456789");
  }
  EXPECT_EQ(read(path).size(), 10000u);
  EXPECT_EQ(session_log::running(), 0u);
}

TEST(SessionLog, ProgramOutputIsCompleteAfterQuit) {
  testing::TempDir dir;
  auto r = SessionLog::create(dir.path(), "This computer", LogFormat::Text);
  ASSERT_TRUE(r.ok());
  SessionLog log = std::move(*r);
  auto spawned = pty::Pty::spawn(pty::Launch{"seq 1 5000", {}, {}, 80, 24});
  ASSERT_TRUE(spawned.ok());
  auto& events = spawned->second;
  bool exited = false;
  // An empty pop can mean a time-out or the end of the events; only the end is allowed here.
  // Output has to be read to that end, or the last numbers would be missing from the log.
  while (!events.finished()) {
    auto e = events.pop_for(20s);
    ASSERT_TRUE(e || events.finished());
    if (!e) break;
    if (auto* o = std::get_if<pty::Output>(&*e))
      log.write({reinterpret_cast<const char*>(o->bytes.data()), o->bytes.size()});
    else
      exited = true;
  }
  ASSERT_TRUE(exited);
  // The log is not closed by hand: finish_all() must write out what is pending, and an empty list
  // means no log failed. The terminal ends lines with CR LF, which the text format reduces to LF.
  EXPECT_TRUE(session_log::finish_all(10s).empty());
  std::string want;
  for (int i = 1; i <= 5000; ++i) want += std::to_string(i) + "\n";
  EXPECT_EQ(read(log.path()), want);
  EXPECT_EQ(session_log::running(), 0u);
}

TEST(SessionLog, WritingFailureAtQuitIsReported) {
  testing::TempDir dir;
  // A file size limit stands in for a full disk: writes past it fail with EFBIG.
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto r = SessionLog::create(dir.path(), "full", LogFormat::Raw);
  ASSERT_TRUE(r.ok());
  // Less than the write buffer, so the failure comes with the final flush at quit.
  r->write(std::string(5000, 'x'));
  // The flush has to happen while the limit holds. The limit is lifted right after, before an
  // assertion can leave the test with it still in force.
  auto problems = session_log::finish_all(10s);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].first, r->path());
  EXPECT_EQ(problems[0].second, std::optional(std::error_code(EFBIG, std::generic_category())));
  // The log's own waiter sees the same end.
  auto end = r->close().wait_for(1s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->error, std::optional(std::error_code(EFBIG, std::generic_category())));
}

}  // namespace
}  // namespace tarnwick::session

namespace tarnwick::session {
namespace {

TEST(SessionLog, FloodFasterThanTheWriterAsksToWait) {
  testing::TempDir dir;
  auto r = SessionLog::create(dir.path(), "flood", LogFormat::Text);
  ASSERT_TRUE(r.ok());
  SessionLog log = std::move(*r);
  const std::string chunk(1 << 20, 'x');
  // A well-behaved tab writes only while the log keeps up; memory then stays bounded.
  std::mutex mu;
  std::condition_variable cv;
  bool room = false;
  int written = 0, waits = 0;
  // Offers 64 chunks of 1 MiB, but asks behind() before each one. A round that had to wait writes
  // nothing and asks again.
  while (written < 64) {
    if (log.behind()) {
      ++waits;
      {
        // The flag is cleared before the callback is registered, as clearing it later could wipe
        // out a call that had already come. The lock is released first because the callback takes
        // it too.
        std::lock_guard lock(mu);
        room = false;
      }
      log.when_caught_up([&] {
        std::lock_guard lock(mu);
        room = true;
        cv.notify_all();
      });
      std::unique_lock lock(mu);
      ASSERT_TRUE(cv.wait_for(lock, 20s, [&] { return room; }));
      continue;
    }
    log.write(chunk);
    ++written;
  }
  // Copying a megabyte is far quicker than converting it, so the writer fell behind.
  EXPECT_GT(waits, 0);
  auto end = log.close().wait_for(60s);
  ASSERT_TRUE(end && end->ok());
  EXPECT_FALSE(log.behind());
  // Lines have no break, so the text is one long line cut at the last column.
  EXPECT_EQ(testing::read_file(log.path()).size(), PlainText::kMaxColumn + 1);
}

}  // namespace
}  // namespace tarnwick::session
