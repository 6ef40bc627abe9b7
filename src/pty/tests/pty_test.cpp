#include "pty/pty.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "base/child_limits.hpp"
#include "testing/process.hpp"

namespace tarnwick::pty {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Limits each call of collect, until or eventually by itself, so a test with several waits can
// take longer.
constexpr auto kLimit = 20s;

struct Run {
  std::string output;
  // Absent until an Exited event is taken, so comparing it with a number also fails when no exit
  // was seen.
  std::optional<std::uint32_t> code;
  bool exited = false;
  // Starts true and is cleared only by output after the exit; it proves nothing unless an exit was
  // seen too.
  bool exit_was_last = true;
};

// Takes events until the channel ends; output after Exited would break its promise to be last.
Run collect(Events& events) {
  Run run;
  auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!events.finished() && std::chrono::steady_clock::now() < deadline) {
    // The short wait lets the loop look at the end of the channel and at the deadline again when
    // no event comes.
    auto e = events.pop_for(100ms);
    if (!e) continue;
    if (auto* o = std::get_if<Output>(&*e)) {
      if (run.exited) run.exit_was_last = false;
      EXPECT_FALSE(o->bytes.empty());
      EXPECT_LE(o->bytes.size(), kReadChunk);
      run.output.append(o->bytes.begin(), o->bytes.end());
    } else {
      EXPECT_FALSE(run.exited) << "two exits";
      run.exited = true;
      run.code = std::get<Exited>(*e).code;
    }
  }
  return run;
}

// Takes output until it holds `text` (or the time is up).
std::string until(Events& events, const std::string& text) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + kLimit;
  // Searches all the output so far, as the text may be split between two chunks. Events taken here
  // are gone from the channel: a later collect sees only what follows.
  while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    auto e = events.pop_for(100ms);
    if (!e) continue;
    if (auto* o = std::get_if<Output>(&*e)) out.append(o->bytes.begin(), o->bytes.end());
  }
  return out;
}

// Throws when the spawn fails, so tests about failures call Pty::spawn themselves.
std::pair<Pty, Events> start(Launch launch, std::size_t cap = kOutputCap) {
  auto r = Pty::spawn(std::move(launch), cap);
  if (!r) throw std::runtime_error("spawn failed: " + r.error().text());
  return std::move(*r);
}

// The script stands between single quotes in a command line that is split into words again, so it
// must not hold a single quote; the scripts here use double ones.
Launch sh(const std::string& script) {
  return Launch{"/bin/sh -c '" + script + "'", {}, {}, 80, 24};
}

// The terminal sends each line feed of the child as \r\n; without the \r the output compares with
// plain lines.
std::string strip_cr(std::string s) {
  std::erase(s, '\r');
  return s;
}

// The names of this process's threads that belong to children.
std::multiset<std::string> pty_threads() {
  // Sees the threads of every Pty in this process, not of one alone. A thread gone before its name
  // is read leaves the name empty and is not counted.
  std::multiset<std::string> out;
  for (const auto& t : fs::directory_iterator("/proc/self/task")) {
    std::ifstream in(t.path() / "comm");
    std::string name;
    std::getline(in, name);
    if (name.rfind("pty-", 0) == 0) out.insert(name);
  }
  return out;
}

bool eventually(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(PtySpawn, ExitCodesAndSignals) {
  struct Case {
    const char* name;
    std::string script;
    // The exit status, or 128 plus the signal number when a signal ended the child: SIGTERM is 15,
    // so that row expects 143.
    std::uint32_t code;
  };
  const Case cases[] = {
      {"success", "exit 0", 0},
      {"failure", "exit 3", 3},
      {"large status", "exit 255", 255},
      {"own signal", "kill -TERM $$", 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    auto [pty, events] = start(sh(c.script));
    auto run = collect(events);
    EXPECT_TRUE(run.exited) << c.name;
    EXPECT_EQ(run.code, c.code) << c.name;
  }
}

// The child ends right after printing, so its last bytes may still be in the terminal when it is
// gone.
TEST(PtySpawn, LastOutputArrivesBeforeTheExit) {
  auto [pty, events] = start(sh("printf first; printf \" last\"; exit 7"));
  auto run = collect(events);
  EXPECT_EQ(run.output, "first last");
  EXPECT_EQ(run.code, 7u);
  EXPECT_TRUE(run.exit_was_last);
}

TEST(PtySpawn, EnvironmentPairsLaterWins) {
  Launch launch = sh("printf \"%s|%s|%s\" \"$TERM\" \"$TARNWICK_T\" \"$HOME\"");
  // HOME is not among the pairs, so it has to come from this process's own environment.
  launch.env = {{"TERM", "xterm-256color"}, {"TARNWICK_T", "one"}, {"TARNWICK_T", "two"}};
  auto [pty, events] = start(launch);
  auto run = collect(events);
  EXPECT_EQ(run.output, "xterm-256color|two|" + std::string(getenv("HOME") ? getenv("HOME") : ""));
}

TEST(PtySpawn, WorkingFolder) {
  testing::TempDir dir;
  Launch launch = sh("pwd");
  launch.dir = dir.path().string();
  auto [pty, events] = start(launch);
  EXPECT_EQ(strip_cr(collect(events).output), fs::canonical(dir.path()).string() + "\n");
}

TEST(PtySpawn, Failures) {
  testing::TempDir dir;
  testing::write_file(dir / "plain", "no program\n", fs::perms(0644));
  struct Case {
    const char* name;
    std::string command;
    std::optional<std::string> folder;
    Error::Kind kind;
    std::string text;
  };
  const std::string missing = (dir / "missing").string();
  const std::string plain = (dir / "plain").string();
  const Case cases[] = {
      {"blank", "   ", {}, Error::Kind::BadCommandLine, "bad command line"},
      {"unclosed quote", "sh -c 'x", {}, Error::Kind::BadCommandLine, "bad command line"},
      {"empty first word", "'' -l", {}, Error::Kind::BadCommandLine, "bad command line"},
      {"program not on PATH",
       "tarnwick-no-such-program -x",
       {},
       Error::Kind::NotFound,
       "tarnwick-no-such-program: not found"},
      {"program path missing", "./nope/x", {}, Error::Kind::NotFound, "./nope/x: not found"},
      {"not executable", plain, {}, Error::Kind::CannotRun, plain + ": Permission denied"},
      {"missing folder", "/bin/sh", missing, Error::Kind::NoFolder,
       "working folder " + missing + ": No such file or directory"},
      {"folder is a file", "/bin/sh", plain, Error::Kind::NoFolder,
       "working folder " + plain + ": Not a directory"},
  };
  for (const auto& c : cases) {
    auto r = Pty::spawn(Launch{c.command, {}, c.folder, 80, 24});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().kind, c.kind) << c.name;
    EXPECT_EQ(r.error().text(), c.text) << c.name;
  }
}

TEST(PtySpawn, ChildGetsNoDescriptorOfOurs) {
  // Descriptors that a careless fork would pass on: no close-on-exec flag on any of them.
  int plain = ::open("/dev/null", O_RDONLY);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // Runs ls directly, not through sh, so the list holds the descriptors of a single program.
  auto [pty, events] = start(Launch{"ls -1 /proc/self/fd", {}, {}, 80, 24});
  auto out = strip_cr(collect(events).output);
  ::close(plain);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  // 0 to 2 are the terminal; 3 is the folder ls itself reads.
  EXPECT_EQ(out, "0\n1\n2\n3\n");
}

TEST(PtySpawn, ChildStartsWithDefaultSignalsAndEmptyMask) {
  // Ignored signals and the blocked mask both survive fork and exec, so the child would inherit
  // them if the spawn did not reset them.
  auto old_pipe = ::signal(SIGPIPE, SIG_IGN);
  auto old_usr2 = ::signal(SIGUSR2, SIG_IGN);
  sigset_t block, old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  sigaddset(&block, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &block, &old_mask);
  // Not start(), which could throw while the signals are still changed. Mask and handlers are put
  // back before the assertion that may leave the test.
  auto r = Pty::spawn(Launch{"grep -E '^Sig(Ign|Blk)' /proc/self/status", {}, {}, 80, 24});
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  ::signal(SIGPIPE, old_pipe);
  ::signal(SIGUSR2, old_usr2);
  ASSERT_TRUE(r.ok());
  auto out = strip_cr(collect(r->second).output);
  EXPECT_EQ(out, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(PtySpawn, TheShellGetsTheCoreLimitTheProgramStartedWith) {
  // As the program does at start: the limit it was given is recorded, then its own is lowered
  // to no core files. A shell started from it must show the first, soft and hard alike.
  rlimit given{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &given), 0);
  if (given.rlim_max == 0) GTEST_SKIP() << "no core files allowed here at all";
  // Raises the soft limit to the hard one, so that the recorded value differs from the lowered one
  // even where the soft limit was 0.
  const rlimit started{given.rlim_max, given.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &started), 0);
  // Asked of a shell before the limit is lowered, so both sides of the comparison use the shell's
  // own units.
  const std::string expected = testing::run({"/bin/sh", "-c", "ulimit -c; ulimit -Hc"}).output;
  base::child_limits::record_started();
  // The hard limit stays: an unprivileged process could not raise it again to restore what it was
  // given.
  const rlimit lowered{0, started.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &lowered), 0);

  auto [pty, events] = start(sh("ulimit -c; ulimit -Hc"));
  const auto out = strip_cr(collect(events).output);
  // Read before the given limit is restored, to show that the spawn did not raise it in this
  // process.
  rlimit own{};
  ::getrlimit(RLIMIT_CORE, &own);
  ::setrlimit(RLIMIT_CORE, &given);
  EXPECT_EQ(out, expected);
  EXPECT_NE(expected, "0\n0\n");
  EXPECT_EQ(own.rlim_cur, 0u) << "the program's own limit stays lowered";
}

TEST(PtySpawn, ResizeIsSeenByTheChild) {
  struct Case {
    std::uint16_t cols, rows;
    // As stty size prints it, rows before columns: 120 columns and 40 rows read "40 120".
    std::string seen;
  };
  const Case cases[] = {{120, 40, "40 120"}, {0, 0, "1 1"}, {1, 500, "500 1"}};
  for (const auto& c : cases) {
    // The read holds the child back until the new size is set; the \r written afterwards lets it
    // go on to stty.
    auto [pty, events] = start(sh("echo ready; read x; stty size"));
    until(events, "ready");
    pty.resize(c.cols, c.rows);
    pty.write("\r");
    auto out = strip_cr(collect(events).output);
    EXPECT_NE(out.find(c.seen + "\n"), std::string::npos) << out;
  }
}

TEST(PtySpawn, FirstSizeRaisesZeroToOne) {
  auto [pty, events] = start(Launch{"stty size", {}, {}, 0, 7});
  EXPECT_EQ(strip_cr(collect(events).output), "7 1\n");
}

TEST(PtySpawn, ResizeAfterTheEndDoesNothing) {
  auto [pty, events] = start(sh("exit 0"));
  collect(events);
  pty.resize(100, 30);
}

TEST(PtySpawn, TypedBytesReachTheChildInOrder) {
  // With echo off the letters appear once, from head. The terminal still works by lines and hands
  // nothing over before the final \r; the pieces of 3, 0, 3 and 6 bytes then make up the 12 that
  // head takes.
  auto [pty, events] = start(sh("stty -echo; echo ready; head -c 12; echo; echo done"));
  until(events, "ready");
  pty.write("abc");
  pty.write("");
  pty.write(std::string_view("def"));
  pty.write("ghijkl\r");
  auto out = strip_cr(collect(events).output);
  EXPECT_NE(out.find("abcdefghijkl\ndone"), std::string::npos) << out;
}

// A write larger than the terminal holds goes in partly at once and partly through the writer:
// none of it is lost or written twice, and what is written after it, while its rest waits,
// comes after it.
TEST(PtySpawn, AWriteLargerThanTheTerminalArrivesWholeAndInOrder) {
  constexpr int kBig = 200000;
  // Raw mode passes bytes on without waiting for a line end, and the sleep leaves them unread
  // while the writes go in. Of the 200006 bytes head takes, tail keeps 7: the last x and the six
  // pieces. A doubled byte would shift that window, and a lost one would leave head waiting.
  auto [pty, events] = start(sh("stty raw -echo; echo ready; sleep 1; head -c " +
                                std::to_string(kBig + 6) + " | tail -c 7; echo; echo done"));
  until(events, "ready");
  pty.write(std::string(kBig, 'x'));
  for (const char* piece : {"a", "b", "c", "d", "e", "f"}) pty.write(piece);
  auto out = strip_cr(collect(events).output);
  EXPECT_NE(out.find("xabcdef\ndone"), std::string::npos)
      << out.substr(out.size() > 40 ? out.size() - 40 : 0);
}

TEST(PtyKill, HangUpEndsAnOrdinaryChild) {
  // With exec, sleep takes the shell's place, so the process that the signal ends is the one whose
  // code is reported.
  auto [pty, events] = start(sh("echo ready; exec sleep 100"));
  until(events, "ready");
  pty.kill();
  // A second kill must not make things harsher: the code is still that of SIGHUP, 128 + 1 = 129.
  pty.kill();
  auto run = collect(events);
  EXPECT_EQ(run.code, 128u + SIGHUP);
}

TEST(PtyKill, ChildIgnoringHangUpIsKilled) {
  // An ignored signal stays ignored across exec, so sleep outlives the hang-up and has to be ended
  // by SIGKILL: 128 + 9 = 137.
  auto [pty, events] = start(sh("trap \"\" HUP; echo ready; exec sleep 100"));
  until(events, "ready");
  pty.kill();
  auto run = collect(events);
  EXPECT_EQ(run.code, 128u + SIGKILL);
}

TEST(PtyKill, DroppingThePtyStopsTheChild) {
  pid_t pid;
  // Only the events leave this block. The Pty is destroyed at its end, which has to stop the child
  // without a call to kill().
  Events events = [&] {
    auto [pty, ev] = start(sh("echo ready; exec sleep 100"));
    until(ev, "ready");
    pid = pty.pid();
    return std::move(ev);
  }();
  auto run = collect(events);
  EXPECT_EQ(run.code, 128u + SIGHUP);
  // Signal 0 only asks whether the process exists. A zombie would still answer, so the failure
  // shows that the child was reaped.
  EXPECT_NE(::kill(pid, 0), 0);
}

TEST(PtyThreads, EndWithTheChild) {
  struct Case {
    const char* name;
    std::string script;
    bool stuff_input;  // fill the terminal's input with bytes the child never reads
  };
  // In the first row the background sleep holds the terminal open after the shell has ended, so
  // the reader cannot count on an end of file.
  const Case cases[] = {
      {"background job keeps the terminal", "sleep 30 & echo ready", false},
      {"writer blocked on a full terminal", "echo ready; exec sleep 30", true},
  };
  for (const auto& c : cases) {
    auto [pty, events] = start(sh(c.script));
    until(events, "ready");
    if (c.stuff_input) {
      // Far more than a terminal's input holds while sleep reads nothing, so the rest waits in the
      // writer when the kill comes.
      pty.write(std::string(1 << 20, 'x'));
      pty.kill();
    }
    auto run = collect(events);
    EXPECT_TRUE(run.exited) << c.name;
    // The Pty is still held: only the child's end may stop the threads.
    EXPECT_TRUE(eventually([] { return pty_threads().empty(); })) << c.name;
  }
}

TEST(PtyOutput, FloodIsHeldAtTheCap) {
  constexpr std::size_t cap = 64 * 1024;
  auto [pty, events] = start(Launch{"yes", {}, {}, 80, 24}, cap);
  ASSERT_TRUE(eventually([&] { return events.queued_bytes() >= cap; }));
  // The reader now waits; whatever it was holding adds at most one chunk.
  for (int i = 0; i < 200; ++i) {
    // Each event taken makes room that the endless output of yes fills again, so the bound is
    // tried against a queue in motion.
    EXPECT_LE(events.queued_bytes(), cap + kReadChunk);
    auto e = events.pop_for(1s);
    ASSERT_TRUE(e);
  }
  EXPECT_LE(events.queued_bytes(), cap + kReadChunk);
  // The reader may be waiting for room at this point; the collect below drains the queue so that
  // the exit can get through.
  pty.kill();
  auto run = collect(events);
  EXPECT_TRUE(run.exited);
}

TEST(PtyOutput, DroppedReceiverReleasesTheReader) {
  // The small cap is soon full, so the reader may be waiting for room that nobody will make once
  // the receiver is gone.
  auto r = Pty::spawn(Launch{"yes", {}, {}, 80, 24}, 4096);
  ASSERT_TRUE(r.ok());
  Pty pty = std::move(r->first);
  { Events gone = std::move(r->second); }
  pty.kill();
  EXPECT_TRUE(eventually([] { return pty_threads().empty(); }));
}

}  // namespace
}  // namespace tarnwick::pty
