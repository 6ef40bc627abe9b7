#include "config/durable.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "testing/process.hpp"

namespace tarnwick::config {
namespace {
namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST(DurableStaging, NamesTheHiddenSibling) {
  struct Case {
    const char* path;
    const char* staging;  // nullptr: no file name
  };
  const Case cases[] = {
      {"/d/settings.toml", "/d/.settings.toml.tmp"},
      {"settings.toml", ".settings.toml.tmp"},
      {"a/b/c.json", "a/b/.c.json.tmp"},
      {"/d/bad\xff.toml", "/d/.bad\xEF\xBF\xBD.toml.tmp"},
      {"", nullptr},
      {"/", nullptr},
      {"/d/", nullptr},
      {"/d/..", nullptr},
      {"..", nullptr},
  };
  for (const auto& c : cases) {
    auto got = durable::staging(c.path);
    if (c.staging == nullptr) {
      EXPECT_FALSE(got) << c.path;
    } else {
      ASSERT_TRUE(got) << c.path;
      EXPECT_EQ(got->native(), c.staging) << c.path;
    }
  }
}

TEST(DurableReplace, RefusesPathsWithoutFileName) {
  for (const char* p : {"", "/", "/tmp/.."}) {
    auto r = durable::replace(p, "x");
    ASSERT_FALSE(r) << p;
    EXPECT_EQ(r.error().text(), "not a file path");
    EXPECT_EQ(r.error().code, std::errc::invalid_argument);
  }
}

TEST(DurableReplace, ReplacesOverStaleStagingFileAndLeavesNoneBehind) {
  TempDir dir;
  write_file(dir / "settings.toml", "old");
  write_file(dir / ".settings.toml.tmp", "half-written leftover of a crash, longer than new");
  ASSERT_TRUE(durable::replace(dir / "settings.toml", "new"));
  EXPECT_EQ(read_file(dir / "settings.toml"), "new");
  EXPECT_FALSE(fs::exists(dir / ".settings.toml.tmp"));
}

// An export goes to a folder the user picks, which others may write: whatever they left under
// the staging name is removed, never written through.
TEST(DurableReplace, ALinkPlantedAtTheStagingNameIsNotFollowed) {
  struct Case {
    const char* name;
    bool victim_exists;  // the link leads to a file, or to nothing yet
  } cases[] = {{"a link to a file", true}, {"a dangling link", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto victim = dir / "victim";
    if (c.victim_exists) write_file(victim, "the user's own file", fs::perms(0644));
    fs::create_symlink(victim, dir / ".export.toml.tmp");
    ASSERT_TRUE(durable::replace(dir / "export.toml", "exported"));
    EXPECT_EQ(read_file(dir / "export.toml"), "exported");
    EXPECT_FALSE(fs::is_symlink(dir / "export.toml"));
    if (c.victim_exists) {
      EXPECT_EQ(read_file(victim), "the user's own file");
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".export.toml.tmp")));
  }
}

TEST(DurableReplace, KeepsModeOfReplacedFileAndCreatesNewFilesPrivate) {
  TempDir dir;
  // A umask that would normally widen nothing still must not decide the mode of a replaced file.
  mode_t old_umask = ::umask(022);
  for (mode_t mode : {0600, 0640, 0444, 0755}) {
    fs::path p = dir / ("f" + std::to_string(mode));
    write_file(p, "old", fs::perms(mode));
    ASSERT_TRUE(durable::replace(p, "new"));
    EXPECT_EQ(mode_of(p), mode);
    EXPECT_EQ(read_file(p), "new");
  }
  // A stale staging file that is world-readable must not lend its mode to a new file.
  write_file(dir / ".fresh.tmp", "x", fs::perms(0666));
  ASSERT_TRUE(durable::replace(dir / "fresh", "secret"));
  EXPECT_EQ(mode_of(dir / "fresh"), 0600u);
  EXPECT_EQ(read_file(dir / "fresh"), "secret");
  ::umask(old_umask);
}

TEST(DurableReplace, BareFileNameIsWrittenInWorkingFolder) {
  TempDir dir;
  fs::path before = fs::current_path();
  fs::current_path(dir.path());
  auto r = durable::replace("bare.txt", "hello");
  fs::current_path(before);
  ASSERT_TRUE(r);
  EXPECT_EQ(read_file(dir / "bare.txt"), "hello");
}

TEST(DurableReplace, MissingFolderIsReportedAndNotCreated) {
  TempDir dir;
  auto r = durable::replace(dir / "nope" / "x.toml", "x");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs::exists(dir / "nope"));
}

TEST(DurableReplace, EmptyContentAndBinaryBytes) {
  TempDir dir;
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(durable::replace(dir / "b", binary));
  EXPECT_EQ(read_file(dir / "b"), binary);
  ASSERT_TRUE(durable::replace(dir / "b", std::string_view{}));
  EXPECT_EQ(read_file(dir / "b"), "");
}

// The file-size limit makes the write fail half-way, as a full disk would.
TEST(DurableCrash, FullDiskLeavesOldFileWholeAndNoStagingFile) {
  TempDir dir;
  fs::path target = dir / "connections.toml";
  const std::string old_content(1000, 'o');
  write_file(target, old_content);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {
      4096, 4096
    };
    ::setrlimit(RLIMIT_FSIZE, &lim);
    auto r = durable::replace(target, std::string(1 << 20, 'n'));
    _exit(!r && r.error().code == std::errc::file_too_large ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "replace did not report the failed write";
  EXPECT_EQ(read_file(target), old_content);
  EXPECT_FALSE(fs::exists(dir / ".connections.toml.tmp"));
}

// A writer killed at any moment leaves either the complete old or the complete new content.
TEST(DurableCrash, KilledWriterLeavesOldOrNewContent) {
  TempDir dir;
  fs::path target = dir / "snippets.toml";
  fs::path staging = *durable::staging(target);
  const size_t size = 8 << 20;
  const std::string a(size, 'a'), b(size, 'b');
  // Kill points: while the staging file is still being filled, once it is full, and at random.
  enum class When { PartlyWritten, FullyWritten, Anytime };
  for (When when : {When::PartlyWritten, When::FullyWritten, When::Anytime, When::Anytime}) {
    write_file(target, a);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 1;; ++i) (void)durable::replace(target, i % 2 ? b : a);
    }
    std::error_code ec;
    // The moment is awaited, but never for ever: a kill at any other moment must hold as well.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
      if (when == When::Anytime) break;
      auto got = fs::file_size(staging, ec);
      if (!ec && got > 0 && (when == When::PartlyWritten ? got < size : got == size)) break;
      std::this_thread::yield();
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::string now = read_file(target);
    EXPECT_TRUE(now == a || now == b) << "target holds " << now.size() << " bytes of a mix";
  }
}

// A data file kept elsewhere through a link (a dotfiles repository, a synced folder) keeps
// getting the changes: the link stays and its target is the file replaced.
TEST(DurableReplace, WritesThroughALinkToItsTarget) {
  struct Case {
    const char* name;
    bool relative;
    bool chain;          // a link to a link
    bool target_exists;  // or the link leads to nothing yet
  } cases[] = {
      {"an absolute link", false, false, true},
      {"a relative link", true, false, true},
      {"a chain of links", false, true, true},
      {"a link to a file not made yet", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir / "elsewhere");
    const fs::path target = dir / "elsewhere" / "real.toml";
    if (c.target_exists) write_file(target, "old", fs::perms(0640));
    const fs::path link = dir / "settings.toml";
    const fs::path first = c.relative ? fs::path("elsewhere/real.toml") : target;
    if (c.chain) {
      fs::create_symlink(first, dir / "middle");
      fs::create_symlink(dir / "middle", link);
    } else {
      fs::create_symlink(first, link);
    }
    ASSERT_TRUE(durable::replace(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), c.target_exists ? 0640u : 0600u);
    EXPECT_FALSE(fs::exists(dir / ".settings.toml.tmp"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / ".real.toml.tmp"));
  }
  TempDir dir;
  fs::create_symlink("loop", dir / "loop");
  auto r = durable::replace(dir / "loop", "x");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, std::errc::too_many_symbolic_link_levels);
}

// Two programs saving one file at once: neither takes the other's staging file away, so every
// save succeeds and the file always holds one of them whole.
TEST(DurableConcurrency, TwoWritersOfOneFileBothSucceed) {
  TempDir dir;
  const fs::path target = dir / "connections.toml";
  write_file(target, "start");
  constexpr int kSaves = 400;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] != 0) continue;
    const std::string text(4096, static_cast<char>('a' + w));
    int failed = 0;
    for (int i = 0; i < kSaves; ++i) failed += durable::replace(target, text) ? 0 : 1;
    _exit(std::min(failed, 100));
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
  }
  const std::string now = read_file(target);
  EXPECT_TRUE(now == std::string(4096, 'a') || now == std::string(4096, 'b'));
  EXPECT_FALSE(fs::exists(dir / ".connections.toml.tmp"));
}

}  // namespace
}  // namespace tarnwick::config
