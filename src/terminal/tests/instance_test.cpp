#include "terminal/instance.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>
#include <sstream>

#include "base/child_limits.hpp"
#include "testing/death_folder.hpp"

namespace tarnwick::instance {
namespace {

struct TempFolder {
  fs::path path =
      fs::temp_directory_path() / ("tarnwick-instance-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::remove_all(path); }
  ~TempFolder() { fs::remove_all(path); }
};

template <class F>
bool pump_until(F done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

std::pair<int, std::string> port_file(const fs::path& dir) {
  std::ifstream in(dir / PORT_FILE);
  int port = 0;
  std::string token;
  in >> port >> token;
  return {port, token};
}

void send_line(int port, const std::string& line) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::send(fd, line.data(), line.size(), 0);
  ::close(fd);
}

TEST(Instance, SecondStartActivatesTheOwnerOnlyWithItsToken) {
  TempFolder dir;
  auto owner = claim(dir.path);
  ASSERT_TRUE(owner);
  ASSERT_TRUE(owner->has_listener());
  auto [port, token] = port_file(dir.path);
  ASSERT_GT(port, 0);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(owner->token()));
  EXPECT_EQ(token, hex);

  int activations = 0;
  owner->serve([&] { ++activations; });

  EXPECT_FALSE(claim(dir.path)) << "the folder is taken";
  ASSERT_TRUE(pump_until([&] { return activations == 1; }));

  std::string upper = hex;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  send_line(port, "activate 1234\n");
  if (upper != hex) send_line(port, "activate " + upper + "\n");
  send_line(port, "activate " + std::string(hex) + "\r\n");  // accepted
  ASSERT_TRUE(pump_until([&] { return activations == 2; }));
  pump_until([] { return false; }, 100);
  EXPECT_EQ(activations, 2) << "wrong and upper-case tokens are ignored";
}

// The restart runs while the program's own core limit is 0; the new program must still get
// the limit the first one started with, or every shell after a restart gets 0.
TEST(Instance, ARestartedProgramGetsTheCoreLimitTheProgramStartedWith) {
  TempFolder dir;
  fs::create_directories(dir.path);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
  if (!base::child_limits::started()) {
    rlimit start = before;
    start.rlim_cur = before.rlim_max == RLIM_INFINITY ? 1 << 20 : before.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &start), 0);
    base::child_limits::record_started();
  }
  const rlim_t started = base::child_limits::started()->rlim_cur;
  if (started == 0) GTEST_SKIP() << "no core limit above 0 can be set here";
  rlimit lowered{0, base::child_limits::started()->rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &lowered), 0);

  const fs::path out = dir.path / "limit";
  auto pid = launch("/bin/sh", {"-c", "cat /proc/self/limits > " + out.string()});
  ASSERT_TRUE(pid) << std::error_code(pid.error(), std::generic_category()).message();
  int status = 0;
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  rlimit own{};
  ::getrlimit(RLIMIT_CORE, &own);
  ::setrlimit(RLIMIT_CORE, &before);
  EXPECT_EQ(own.rlim_cur, 0u) << "the program itself stays without core files";

  std::ifstream in(out);
  std::string line, soft;
  constexpr std::string_view kCore = "Max core file size";
  while (std::getline(in, line))
    if (line.starts_with(kCore)) std::istringstream(line.substr(kCore.size())) >> soft;
  const std::string expected = started == RLIM_INFINITY ? "unlimited" : std::to_string(started);
  EXPECT_EQ(soft, expected);
}

// The program holds the folder it claimed first for the rest of its life; the test runs in a
// process of its own, where no earlier test has claimed one.
TEST(Instance, TheFirstFolderClaimedIsTheOneHeld) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const tarnwick::testing::DeathFolder folder("tarnwick-instance-held");
  EXPECT_EXIT(
      {
        auto first = claim(folder.path() / "first");
        auto second = claim(folder.path() / "second");
        std::exit(first && second && held() == folder.path() / "first" ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Instance, TheLockIsNotInheritedByChildren) {
  TempFolder dir;
  auto owner = claim(dir.path);
  ASSERT_TRUE(owner);
  // Find our descriptor of the lock file and look at its flags.
  bool found = false;
  for (auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    auto target = fs::read_symlink(e.path(), ec);
    if (ec || target != fs::weakly_canonical(dir.path / LOCK_FILE)) continue;
    int fd = std::stoi(e.path().filename().string());
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    found = true;
  }
  EXPECT_TRUE(found) << "the lock is held through an open descriptor";
}

TEST(Instance, WaitFreeReturnsAtOnceWithoutALockAndAfterTheLimitWhileHeld) {
  TempFolder dir;
  fs::create_directories(dir.path);
  auto t0 = std::chrono::steady_clock::now();
  wait_free(dir.path);  // no lock file
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));

  int fd = ::open((dir.path / LOCK_FILE).c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  t0 = std::chrono::steady_clock::now();
  wait_free(dir.path, std::chrono::milliseconds(400));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(400));
  ::close(fd);
}

TEST(Instance, AnUnwritableFolderRunsWithoutProtection) {
  auto c = claim("/proc/tarnwick-no-such-place");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->has_listener());
  EXPECT_EQ(c->token(), 0u);
  ASSERT_TRUE(c->unguarded()) << "the start says it runs without the guard";
  EXPECT_NE(*c->unguarded(), 0) << "the system's error is kept";
}

// A lock file that cannot be opened for writing does not make a second writer: the second start
// still finds the first and hands over to it.
TEST(Instance, ALockFileThatCannotBeOpenedStillHandsOverToTheOwner) {
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a pipe in its place" : "a folder in its place");
    TempFolder dir;
    fs::create_directories(dir.path);
    if (fifo) {
      ASSERT_EQ(::mkfifo((dir.path / LOCK_FILE).c_str(), 0600), 0);
    } else {
      fs::create_directories(dir.path / LOCK_FILE);
    }
    auto owner = claim(dir.path);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->unguarded());
    ASSERT_TRUE(owner->has_listener());
    int activations = 0;
    owner->serve([&] { ++activations; });
    EXPECT_FALSE(claim(dir.path)) << "the folder is taken";
    ASSERT_TRUE(pump_until([&] { return activations == 1; }));
  }
}

// The lock file of another account (a first run as root), unreadable to this one: the folder's
// own lock stops this account's second start, and the owner that could open the file holds
// that lock too. The account is dropped in a process of its own.
TEST(Instance, ALockFileOfAnotherAccountStillStopsASecondStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another account";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const tarnwick::testing::DeathFolder folder("tarnwick-instance-owner");
  const fs::path data = folder.path() / "data";
  EXPECT_EXIT(
      {
        fs::create_directories(data);
        fs::permissions(folder.path(), fs::perms::all);
        fs::permissions(data, fs::perms::all);
        const int fd = ::open((data / LOCK_FILE).c_str(), O_WRONLY | O_CREAT, 0600);
        ::close(fd);
        auto root = claim(data);
        if (!root || root->unguarded()) std::exit(2);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::exit(3);
        // Not even readable for this account.
        if (::open((data / LOCK_FILE).c_str(), O_RDONLY) >= 0) std::exit(4);
        std::exit(claim(data) ? 5 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::instance
