#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server.hpp"
#include "ssh/connection.hpp"

namespace tarnwick::ssh::test {
namespace {

struct ExecLog {
  std::string out, err;
  std::string kinds;  // 'o', 'e' per chunk, 'D' for the end
  std::optional<std::optional<std::uint32_t>> done;
  std::optional<std::string> not_started;
};

ExecLog collect(Receiver<ExecEvent>& rx) {
  ExecLog log;
  pop_until(rx, [&](ExecEvent& e) {
    if (auto* o = std::get_if<exec_event::Stdout>(&e)) {
      log.out.append(o->bytes.begin(), o->bytes.end());
      log.kinds += 'o';
    } else if (auto* o = std::get_if<exec_event::Stderr>(&e)) {
      log.err.append(o->bytes.begin(), o->bytes.end());
      log.kinds += 'e';
    } else if (auto* d = std::get_if<exec_event::Done>(&e)) {
      log.done = d->status;
      log.not_started = d->not_started;
      log.kinds += 'D';
    }
    return false;  // read to the end of the stream: nothing may follow Done
  });
  return log;
}

TEST(Exec, OutputErrorsAndStatusKeptApart) {
  Server s;
  struct Case {
    const char* command;
    std::string input;
    std::string out, err;
    std::optional<std::uint32_t> status;
  } cases[] = {
      {"echo out; echo err >&2; exit 3", "", "out\n", "err\n", 3},
      {"exit 3", "", "", "", 3},
      {"kill -9 $$", "", "", "", std::nullopt},
      // A script fed on standard input, which then ends.
      {"sh -s", "echo $((6*7))\necho oops >&2\nexit 5\n", "42\n", "oops\n", 5},
      // Read to its end: the input's end of file must follow it.
      {"wc -c", std::string(300000, 'x'), "300000\n", "", 0},
      {"wc -c", "x", "1\n", "", 0},
      // Commands that end before their input is written keep their output and status: the
      // server's close then meets input still on its way.
      {"echo early; exit 7", std::string(100, 'x'), "early\n", "", 7},
      {"echo early >&2; exit 6", std::string(8 << 20, 'x'), "", "early\n", 6},
  };
  // Started together on one connection: each command takes a while to start here.
  std::vector<Receiver<ExecEvent>> running;
  for (auto& c : cases)
    running.push_back(c.input.empty() ? s.connection.exec(c.command)
                                      : s.connection.exec_with_input(c.command, bytes_of(c.input)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto& c = cases[i];
    SCOPED_TRACE(c.command);
    auto log = collect(running[i]);
    EXPECT_EQ(log.out, c.out);
    EXPECT_EQ(log.err, c.err);
    ASSERT_TRUE(log.done);
    EXPECT_EQ(*log.done, c.status);
    EXPECT_EQ(log.not_started, std::nullopt);
    EXPECT_EQ(log.kinds.back(), 'D');
    EXPECT_EQ(log.kinds.find('D'), log.kinds.size() - 1);
  }
}

TEST(Exec, LargeOutputArrivesWhole) {
  Server s;
  auto rx = s.connection.exec("seq 1 1500000");
  std::string expected;
  for (int i = 1; i <= 1500000; ++i) expected += std::to_string(i) + "\n";
  auto log = collect(rx);
  EXPECT_EQ(log.out.size(), expected.size());
  EXPECT_TRUE(log.out == expected);
  EXPECT_EQ(*log.done, 0u);
}

// Whether the reader's leaving shows in the output it no longer takes or, for a quiet command,
// only to the task's own watch, the command's task ends and lets go of the connection.
TEST(Exec, AReaderThatLeavesLetsTheTaskGo) {
  Server s;
  const auto held = [&] { return s.connection.session().use_count(); };
  const long before = held();
  for (const char* command : {"yes", "cat"}) {
    SCOPED_TRACE(command);
    s.connection.exec(command);  // the receiver is dropped at once
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (held() > before && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(held(), before);
  }
}

TEST(Exec, FailureToStart) {
  Server s(t::SshdOptions{.config = {"MaxSessions 0"}});
  auto rx = s.connection.exec("true");
  auto log = collect(rx);
  EXPECT_FALSE(log.err.empty());
  EXPECT_EQ(log.kinds, "eD");
  ASSERT_TRUE(log.done);
  EXPECT_EQ(*log.done, std::nullopt);
  // Told apart from a command that ran and was cut off, which has no code either.
  EXPECT_EQ(log.not_started, log.err);
}

}  // namespace
}  // namespace tarnwick::ssh::test
