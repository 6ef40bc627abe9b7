/*
 * Checks that reading a whole file works for regular files only, returns promptly for anything
 * else and respects a size limit. The first test builds one entry of each kind in a temporary
 * folder and compares either the text or the error code for each. The second reads one large file
 * under several limits, through both the form that returns a string and the form that passes
 * blocks to a callback.
 */
#include "config/read_file.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "testing/process.hpp"

namespace tarnwick::config {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// A listening Unix socket at `path`, closed with the fixture.
struct Socket {
  int fd = -1;
  explicit Socket(const fs::path& path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The structure starts zeroed and the last byte is never written, so the path stays
    // terminated. A path longer than the field would be cut, so the folder's path must be short.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd, 1), 0);
  }
  ~Socket() { ::close(fd); }
};

TEST(ReadWholeFile, ReadsRegularFilesAndRefusesEverythingElseWithoutWaiting) {
  TempDir tmp;
  write_file(tmp / "plain", "a = 1\n");
  write_file(tmp / "empty", "");
  fs::create_symlink(tmp / "plain", tmp / "linked");
  // Each of these hung the program at start or let memory grow without end.
  ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
  // Links are followed before the kind is judged: "linked" reads as its target, while a link to a
  // device is refused.
  fs::create_symlink("/dev/zero", tmp / "zero");
  fs::create_symlink("/dev/null", tmp / "null");
  fs::create_directory(tmp / "folder");
  // Declared after tmp, so it is closed before tmp is destroyed.
  Socket socket(tmp / "socket");

  struct Case {
    const char* name;
    int error;  // 0: read
    std::string text;
  } cases[] = {
      {"plain", 0, "a = 1\n"},         {"empty", 0, ""},
      {"linked", 0, "a = 1\n"},        {"missing", ENOENT, ""},
      {"pipe", kNotRegularFile, ""},   {"zero", kNotRegularFile, ""},
      {"null", kNotRegularFile, ""},   {"folder", EISDIR, ""},
      {"socket", kNotRegularFile, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = read_whole_file(tmp / c.name, 1024);
    if (c.error == 0) {
      ASSERT_TRUE(r) << read_error_text(r.error());
      EXPECT_EQ(*r, c.text);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), c.error) << read_error_text(r.error());
    }
  }
  EXPECT_EQ(read_error_text(kNotRegularFile), "not a regular file (a pipe, a device or a socket)");
  EXPECT_EQ(read_error_text(EISDIR), "a folder, not a file");
}

TEST(ReadWholeFile, TheCapIsCountedWhileReading) {
  TempDir tmp;
  const std::string big(100000, '#');
  write_file(tmp / "big", big);
  // The limit is inclusive: 100000 bytes pass with a limit of 100000 and fail with 99999.
  struct Case {
    std::size_t limit;
    bool read;
  } cases[] = {{big.size(), true}, {big.size() + 1, true}, {big.size() - 1, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    auto r = read_whole_file(tmp / "big", c.limit);
    EXPECT_EQ(bool(r), c.read);
    if (!r) {
      EXPECT_EQ(r.error(), EFBIG);
    }
  }

  // The block form hands over no byte past the cap.
  std::size_t taken = 0;
  // Blocks may already have been handed over when the error comes back, so success is known only
  // from the result, not from having received data.
  auto r = read_whole_file(tmp / "big", 40000,
                           [&](std::span<const std::uint8_t> block) { taken += block.size(); });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), EFBIG);
  EXPECT_LE(taken, 40000u);
}

}  // namespace
}  // namespace tarnwick::config
