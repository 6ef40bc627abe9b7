#include <gtest/gtest.h>

#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"
#include "ssh/runtime.hpp"

namespace tarnwick::ssh {
namespace {

TEST(Runtime, TwoNamedThreads) {
  ensure_runtime();
  int named = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(e.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "tarnwick-ssh") ++named;
  }
  EXPECT_EQ(named, 2);
  auto [reply, answer] = base::oneshot<std::string>();
  spawn([r = std::make_shared<base::Reply<std::string>>(std::move(reply))] {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    r->send(name);
  });
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(5)), "tarnwick-ssh");
}

// A disconnect still drawing random bytes on a worker while the program exits must finish before
// the crypto library frees its state. The library registers that clean-up when it is first used,
// which here is on the worker, after the runtime was made.
TEST(Runtime, ExitWaitsForAWorkerStillUsingTheCryptoLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ensure_runtime();
        static std::atomic<bool> started{false};
        spawn([] {
          const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
          unsigned char bytes[32];
          while (std::chrono::steady_clock::now() < end) {
            if (RAND_bytes(bytes, sizeof bytes) != 1) std::_Exit(3);
            started = true;
          }
        });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A child forked while the workers wait (a pty's child before its exec, a test's death
// statement) has none of them: its exit goes on at once instead of waiting for them forever.
TEST(Runtime, AForkedChildExitsWithoutWaitingForTheWorkers) {
  ensure_runtime();
  auto [reply, answer] = base::oneshot<bool>();
  spawn([r = std::make_shared<base::Reply<bool>>(std::move(reply))] { r->send(true); });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), true);
  // Let both workers go back to waiting for work, where a fork finds them.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        ::alarm(10);  // a child that waits ends by the alarm, and the test fails
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(Pipe, EitherSideLearnsThatTheOtherIsGone) {
  auto [tx, rx] = make_pipe<int>();
  EXPECT_TRUE(tx.send(1));
  EXPECT_FALSE(tx.receiver_gone());
  {
    auto copy = tx;
    (void)copy;
  }
  EXPECT_EQ(rx.pop(), 1);
  { auto gone = std::move(tx); }
  // Every sender dropped: the stream ends instead of waiting forever.
  EXPECT_EQ(rx.pop(), std::nullopt);

  auto [tx2, rx2] = make_pipe<base::Reply<bool>>();
  auto [reply, answer] = base::oneshot<bool>();
  tx2.send(std::move(reply));
  rx2.drop();
  // A question still queued when the receiver went counts as refused.
  EXPECT_TRUE(tx2.receiver_gone());
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(1)), std::nullopt);
  EXPECT_FALSE(tx2.send(base::Reply<bool>{}));
}

TEST(KnownHostsFiles, DefaultPair) {
  const char* saved = std::getenv("HOME");
  std::string home = saved ? saved : "";
  ::setenv("HOME", "/home/ann", 1);
  auto kh = KnownHosts::default_for("/data");
  EXPECT_EQ(kh.own, std::filesystem::path("/data/known_hosts"));
  EXPECT_EQ(kh.user, std::filesystem::path("/home/ann/.ssh/known_hosts"));
  ::unsetenv("HOME");
  EXPECT_FALSE(KnownHosts::default_for("/data").user);
  if (saved) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace tarnwick::ssh
