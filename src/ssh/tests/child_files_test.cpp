// A program started while connections are open gets none of their sockets.

#include "base/child_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <fstream>
#include <map>

#include "server.hpp"

extern char** environ;

namespace tarnwick::ssh::test {
namespace {

// Descriptor number to what it refers to ("socket:[123]", "pipe:[4]", a path).
std::map<int, std::string> descriptors_of(pid_t pid) {
  std::map<int, std::string> out;
  for (auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    out[std::stoi(e.path().filename().string())] = fs::read_symlink(e.path(), ec).string();
  }
  return out;
}

// The program is in its wait: once `sleep` runs, it still opens (and closes) files of its own
// while it starts, such as the locale's, and those are not ours.
bool in_its_sleep(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_clock_nanosleep || number == SYS_nanosleep;
}

// Starts a program that waits, and returns what it holds once it runs that program rather than
// a copy of this one and has started waiting.
std::map<int, std::string> held_by_child(const posix_spawn_file_actions_t* actions) {
  const char* argv[] = {"sleep", "600", nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, "sleep", actions, nullptr, const_cast<char**>(argv), environ) != 0)
    return {};
  const fs::path exe = "/proc/" + std::to_string(pid) + "/exe";
  bool ran = eventually(
      [&] {
        std::error_code ec;
        return fs::read_symlink(exe, ec).filename() == "sleep" && in_its_sleep(pid);
      },
      std::chrono::seconds(60));
  auto held = ran ? descriptors_of(pid) : std::map<int, std::string>{};
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return held;
}

TEST(ChildFiles, ChildrenGetNoneOfTheConnectionsSockets) {
  Server s;
  t::EchoServer echo;
  auto listener = s.connection.forward(
      "127.0.0.1", 0, forward_to::Fixed{"127.0.0.1", static_cast<std::uint16_t>(echo.port())});
  ASSERT_TRUE(listener) << listener.error().message();
  // One connection through the forward, so that an accepted socket is open too.
  int client = t::connect_local(listener->local_port());
  ASSERT_GE(client, 0);
  ASSERT_TRUE(t::write_all(client, "ping"));
  ASSERT_EQ(t::read_exact(client, 4), "ping") << "the forward's channel is open";

  base::ChildFiles files;
  auto held = held_by_child(files.actions());
  EXPECT_EQ(held.size(), 3u);
  for (int fd : {0, 1, 2}) EXPECT_TRUE(held.count(fd)) << fd;

  // A program started by other means (Qt starts a browser for a link without closing
  // anything) still finds no socket of ours.
  auto inherited = held_by_child(nullptr);
  EXPECT_GE(inherited.size(), 3u);
  for (auto& [fd, what] : inherited)
    EXPECT_NE(what.rfind("socket:", 0), 0u) << "descriptor " << fd << " is " << what;
  ::close(client);
  ASSERT_TRUE(eventually([&] { return listener->stats()->open == 0; }));
}

}  // namespace
}  // namespace tarnwick::ssh::test
