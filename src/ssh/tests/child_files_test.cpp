// A program started while connections are open gets none of their sockets.

#include "base/child_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <set>

#include "server.hpp"

extern char** environ;

namespace tarnwick::ssh::test {
namespace {

std::set<int> descriptors_of(pid_t pid) {
  std::set<int> out;
  for (auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    out.insert(std::stoi(e.path().filename().string()));
  return out;
}

TEST(ChildFiles, AChildGetsOnlyStandardDescriptors) {
  Server s;
  t::EchoServer echo;
  auto listener = s.connection.forward(
      "127.0.0.1", 0, forward_to::Fixed{"127.0.0.1", static_cast<std::uint16_t>(echo.port())});
  ASSERT_TRUE(listener) << listener.error().message();
  // The child waits for its standard input to end, so it is still there to be looked at.
  int in[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  base::ChildFiles files;
  files.dup2(in[0], STDIN_FILENO);
  const char* argv[] = {"cat", nullptr};
  pid_t pid = -1;
  ASSERT_EQ(
      ::posix_spawnp(&pid, "cat", files.actions(), nullptr, const_cast<char**>(argv), environ), 0);
  ::close(in[0]);
  // What the child holds once it runs cat rather than this program.
  const fs::path exe = "/proc/" + std::to_string(pid) + "/exe";
  ASSERT_TRUE(eventually(
      [&] {
        std::error_code ec;
        return fs::read_symlink(exe, ec).filename() == "cat";
      },
      std::chrono::seconds(60)));
  EXPECT_EQ(descriptors_of(pid), (std::set<int>{0, 1, 2}));
  ::close(in[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
}  // namespace tarnwick::ssh::test
