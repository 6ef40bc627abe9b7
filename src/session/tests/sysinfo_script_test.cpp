// The sampling script on real shells: through sshd with `sh` taken from a PATH folder (dash,
// bash, BusyBox's applets alone), and locally where it needs mounts of its own.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "session/remote/route.hpp"
#include "session/sysinfo/reader.hpp"
#include "session/sysinfo/script.hpp"
#include "session/tests/remote_peers.hpp"

namespace tarnwick::session::sysinfo {
namespace {

namespace t = tarnwick::testing;
using namespace std::chrono_literals;

// What one run printed, and what the reader made of it.
struct Output {
  std::string out, err;
  std::optional<std::optional<std::uint32_t>> done;
  std::vector<Info> facts;
  std::vector<Sample> samples;
};

void take(Output& run, Reader& reader, std::string_view bytes) {
  run.out.append(bytes);
  for (auto& e : reader.feed(bytes)) {
    if (auto* i = std::get_if<Info>(&e)) run.facts.push_back(*i);
    if (auto* s = std::get_if<Sample>(&e)) run.samples.push_back(*s);
  }
}

// A folder whose `sh` is the given shell; with `alone`, PATH holds this folder only.
struct Tools {
  t::TempDir dir{"tarnwick-sysinfo-path"};
  std::string path;
  Tools(const std::string& shell, bool alone) {
    if (shell == "busybox") {
      auto r = t::run({"busybox", "--install", "-s", dir.path().string()});
      if (r.exit_code != 0) throw std::runtime_error("busybox --install: " + r.output);
    } else {
      std::filesystem::create_symlink(t::find_program(shell), dir / "sh");
    }
    path = dir.path().string();
    if (!alone) path += ":/usr/local/bin:/usr/bin:/bin";
  }
};

struct Peer {
  explicit Peer(std::string path) : server(t::SshdOptions{.path = std::move(path)}) {
    std::pair<LeaseSender, ssh::Receiver<LeaseEvent>> pipe = ssh::make_pipe<LeaseEvent>();
    auto got = route::lease_through(pool, server.leasing(1), server.kh, std::nullopt, pipe.first);
    if (!got.ok()) throw std::runtime_error("no lease: " + ssh::debug(got.error()));
    lease = got.value();
  }
  ~Peer() {
    lease.reset();
    server.sshd.stop_all();
  }
  // Runs `command` with the script for one-second samples on its standard input until
  // `enough` says so or the command ends.
  Output run(const std::string& command, const std::function<bool(const Output&)>& enough) {
    const auto input = script(1);
    auto rx = lease->conn.exec_with_input(command, {input.begin(), input.end()});
    Output run;
    Reader reader;
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (!run.done && !enough(run) && std::chrono::steady_clock::now() < end) {
      auto e = rx.pop_for(100ms);
      if (!e) {
        if (rx.closed()) break;
        continue;
      }
      if (auto* o = std::get_if<ssh::exec_event::Stdout>(&*e)) {
        take(run, reader,
             std::string_view(reinterpret_cast<const char*>(o->bytes.data()), o->bytes.size()));
      } else if (auto* o = std::get_if<ssh::exec_event::Stderr>(&*e)) {
        run.err.append(o->bytes.begin(), o->bytes.end());
      } else if (auto* d = std::get_if<ssh::exec_event::Done>(&*e)) {
        run.done = d->status;
      }
    }
    return run;
  }
  session::test::Server server;
  pool::Pool pool;
  std::shared_ptr<pool::Shared> lease;
};

// Single quotes for the remote shell.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The lines of the run's first "@@ps" section.
std::vector<std::string> first_ps(const std::string& out) {
  std::vector<std::string> lines;
  auto at = out.find("\n@@ps\n");
  if (at == std::string::npos) return lines;
  at += 6;
  for (auto end = out.find('\n', at); end != std::string::npos; end = out.find('\n', at)) {
    auto line = out.substr(at, end - at);
    if (line == "@@end") break;
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

class SysinfoShell : public ::testing::TestWithParam<const char*> {};

// Facts and samples from a machine as its users see it: the script runs as the first process
// of a process namespace of its own, so the process table holds only what the test started and
// the choice of the busiest processes is not at the mercy of the rest of the machine.
TEST_P(SysinfoShell, FactsSamplesAndProcesses) {
  if (geteuid() != 0) GTEST_SKIP() << "a process namespace needs root here";
  const std::string shell = GetParam();
  Tools tools(shell, shell == std::string("busybox"));
  t::TempDir programs{"tarnwick-sysinfo-prog"};
  // A busy program whose name holds blanks and parentheses.
  const auto odd = programs / "a (b) c";
  std::filesystem::copy_file(t::find_program("yes"), odd);
  std::filesystem::permissions(odd, std::filesystem::perms(0755));
  const std::string yes = t::find_program("yes");
  const std::string sleep = t::find_program("sleep");
  // Thirty sleepers besides: more processes than the 20 rows a sample lists; and one process
  // of forty threads, which a count of threads would take for forty processes.
  const std::string threads =
      "import threading, time\n"
      "for _ in range(40): threading.Thread(target=time.sleep, args=(600,)).start()\n";
  const std::string inner =
      "\"$0\" >/dev/null </dev/null 2>&1 & "
      "/usr/bin/setpriv --reuid=54321 --regid=54321 --clear-groups \"$1\" >/dev/null "
      "</dev/null 2>&1 & "
      "\"$3\" -c \"$4\" </dev/null >/dev/null 2>&1 & "
      "i=0; while [ $i -lt 30 ]; do \"$2\" 600 </dev/null >/dev/null 2>&1 & i=$((i+1)); done; "
      "exec sh -s";
  const std::string command = "/usr/bin/unshare --pid --fork --mount-proc --kill-child sh -c " +
                              quoted(inner) + " " + quoted(odd.string()) + " " + quoted(yes) + " " +
                              quoted(sleep) + " " + quoted(t::find_program("python3")) + " " +
                              quoted(threads);
  // The shell that runs the script, the two busy programs, the thirty sleepers and the one of
  // forty threads; and while the table is read, the few commands of the script itself.
  constexpr std::uint32_t kProcesses = 1 + 2 + 30 + 1;
  Peer peer(tools.path);
  std::set<std::string> names, users;
  auto run = peer.run(command, [&](const Output& r) {
    for (const auto& s : r.samples)
      for (const auto& p : s.procs) names.insert(p.name), users.insert(p.user);
    return r.samples.size() >= 8 ||
           (r.samples.size() >= 3 && names.count("a (b) c") && users.count("54321"));
  });
  ASSERT_FALSE(run.done) << run.err << run.out;
  ASSERT_EQ(run.facts.size(), 1u) << run.err << run.out;
  const auto& info = run.facts[0];
  EXPECT_EQ(info.os, "Linux");
  EXPECT_FALSE(info.kernel.empty());
  EXPECT_FALSE(info.arch.empty());
  EXPECT_FALSE(info.host.empty());
  EXPECT_GT(info.tick, 0);
  EXPECT_GT(info.page, 0u);
  ASSERT_GE(run.samples.size(), 3u) << run.err << run.out;

  EXPECT_TRUE(first_ps(run.out).empty()) << "the first sample lists no processes";
  for (std::size_t i = 1; i < run.samples.size(); ++i) {
    const auto& s = run.samples[i];
    SCOPED_TRACE("sample " + std::to_string(i));
    ASSERT_TRUE(s.cpu);
    EXPECT_GT(s.cpu->busy, 0.f);
    EXPECT_LE(s.cpu->busy, 1.f);
    EXPECT_FALSE(s.cores.empty());
    EXPECT_GT(s.mem_total, 0u);
    EXPECT_GT(s.mem_available, 0u);
    EXPECT_GT(s.uptime, run.samples[i - 1].uptime);
    EXPECT_GE(s.total, kProcesses) << "processes, as ps -e inside the namespace lists them";
    EXPECT_LE(s.total, kProcesses + 6) << "threads were counted";
    EXPECT_GE(s.running, 1u);
    EXPECT_LE(s.running, s.total);
    EXPECT_FALSE(s.disks.empty()) << "the root file system";
    EXPECT_TRUE(s.disk_io);
    for (const auto& n : s.net) EXPECT_NE(n.name, "lo");
    std::set<std::uint32_t> pids;
    for (const auto& p : s.procs) pids.insert(p.pid);
    EXPECT_LE(s.procs.size(), 20u);
    EXPECT_GE(s.procs.size(), 10u) << "the ten largest at least: more than 20 processes run";
    EXPECT_EQ(pids.size(), s.procs.size()) << "distinct";
  }
  // The raw sections: loopback is sent (the reader leaves it out), block devices that are not
  // disks are not.
  EXPECT_NE(run.out.find("\nlo "), std::string::npos);
  for (const char* dev : {"\nloop", "\nzram", "\nram", "\ndm-", "\nsr"}) {
    const auto io = run.out.find("@@io");
    const auto ps = run.out.find("@@ps", io);
    ASSERT_NE(io, std::string::npos);
    EXPECT_EQ(run.out.substr(io, ps - io).find(dev), std::string::npos) << dev;
  }
  EXPECT_TRUE(names.count("a (b) c")) << run.out;
  EXPECT_TRUE(users.count("54321")) << "an id without a passwd entry is shown as its number";
  EXPECT_TRUE(users.count("root"));
}

INSTANTIATE_TEST_SUITE_P(Shells, SysinfoShell, ::testing::Values("dash", "bash", "busybox"));

TEST(SysinfoScript, OtherSystemsGetTheirNameOnly) {
  Tools tools("dash", false);
  t::write_file(tools.dir / "uname", "#!/bin/sh\necho FreeBSD\n", std::filesystem::perms(0755));
  Peer peer(tools.path);
  auto run = peer.run(std::string(kCommand), [](const Output&) { return false; });
  EXPECT_EQ(run.out, "@@info\nos=FreeBSD\n@@end\n");
  ASSERT_TRUE(run.done);
  EXPECT_EQ(*run.done, 0u);
  ASSERT_EQ(run.facts.size(), 1u);
  EXPECT_EQ(run.facts[0].os, "FreeBSD");
}

// BusyBox's df prints names raw: a file system named with a line feed and "@@end" must not end
// a sample early and start one of made-up figures.
TEST(SysinfoScript, DfCannotEndTheBlock) {
  Tools tools("busybox", true);
  std::filesystem::remove(tools.dir / "df");
  t::write_file(tools.dir / "df",
                "#!/bin/sh\n"
                "echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n"
                "echo '/dev/fuse 100 50 50 50% /media/a'\n"
                "printf '@@end\\n@@sample\\n9 9\\n@@mem\\nMemTotal: 1 kB\\n@@end\\n'\n",
                std::filesystem::perms(0755));
  Peer peer(tools.path);
  auto run = peer.run(std::string(kCommand), [](const Output& r) { return r.samples.size() >= 3; });
  ASSERT_GE(run.samples.size(), 3u) << run.err << run.out;
  for (const auto& s : run.samples) {
    EXPECT_NE(s.uptime, 9.0);
    EXPECT_GT(s.mem_total, 1024u);
    ASSERT_EQ(s.disks.size(), 1u);
    EXPECT_EQ(s.disks[0].mount, "/media/a");
  }
}

// BusyBox before 1.30 takes the limit as "-t 5"; the coreutils form would make it run a
// program named "5" in place of df, and every sample would come without disks.
TEST(SysinfoScript, DisksThroughAnOldStyleTimeout) {
  Tools tools("dash", false);
  t::write_file(tools.dir / "timeout",
                "#!/bin/sh\n"
                "if [ \"$1\" = -t ]; then shift 2; fi\n"
                "exec \"$@\"\n",
                std::filesystem::perms(0755));
  Peer peer(tools.path);
  auto run = peer.run(std::string(kCommand), [](const Output& r) { return r.samples.size() >= 2; });
  ASSERT_GE(run.samples.size(), 2u) << run.err << run.out;
  for (const auto& s : run.samples) EXPECT_FALSE(s.disks.empty()) << run.out;
}

TEST(SysinfoScript, IntervalLine) {
  struct Case {
    std::uint32_t interval;
    const char* first;
  };
  for (const auto& c :
       {Case{0, "N=1\n"}, Case{2, "N=2\n"}, Case{3600, "N=3600\n"}, Case{5000, "N=3600\n"}}) {
    const auto text = script(c.interval);
    EXPECT_TRUE(text.starts_with(c.first)) << c.interval;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("Tarnwick Terminal system info"), std::string::npos);
  }
}

// ---- local runs, for what needs mounts of its own ------------------------------------------

// Runs `sh -c command` (PATH as given) with the script on its standard input until `enough`
// says so, then stops it and every process it started.
Output run_locally(const std::string& path, const std::string& command,
                   const std::function<bool(const Output&)>& enough) {
  t::TempDir dir{"tarnwick-sysinfo-local"};
  t::write_file(dir / "script", script(1));
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const std::string script_path = (dir / "script").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    const int in = ::open(script_path.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::setenv("PATH", path.c_str(), 1);
    ::execl("/usr/bin/unshare", "unshare", "-m", "sh", "-c", command.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  Output run;
  Reader reader;
  char buf[4096];
  while (!enough(run)) {
    const auto n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    take(run, reader, std::string_view(buf, std::size_t(n)));
  }
  ::kill(-pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  return run;
}

// The script ends once nobody reads it, also where SIGPIPE cannot end it: with the signal
// ignored, and as the first process of a process namespace (whom no default signal ends), as
// it runs in the tests above. Else a run whose reader went samples on for ever, and keeps the
// programs of its namespace alive with it.
TEST(SysinfoScript, EndsWhenItsOutputIsGone) {
  struct Case {
    const char* shell;
    const char* start;  // how `sh -s` is started
    bool needs_root;
  };
  const Case cases[] = {
      {"dash", "trap '' PIPE; exec sh -s", false},
      {"bash", "trap '' PIPE; exec sh -s", false},
      {"busybox", "trap '' PIPE; exec sh -s", false},
      {"dash", "exec /usr/bin/unshare --pid --fork --kill-child sh -s", true},
      {"busybox", "exec /usr/bin/unshare --pid --fork --kill-child sh -s", true},
  };
  t::TempDir dir{"tarnwick-sysinfo-reader-gone"};
  t::write_file(dir / "script", script(1));
  const std::string script_path = (dir / "script").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shell) + ": " + c.start);
    if (c.needs_root && geteuid() != 0) continue;
    Tools tools(c.shell, c.shell == std::string("busybox"));
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      ::dup2(::open(script_path.c_str(), O_RDONLY), 0);
      ::dup2(out[1], 1);
      ::dup2(::open("/dev/null", O_WRONLY), 2);
      ::setenv("PATH", tools.path.c_str(), 1);
      ::execl("/bin/sh", "sh", "-c", c.start, nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // The facts and a first sample, then the reader goes.
    Output run;
    Reader reader;
    char buf[4096];
    while (run.samples.empty()) {
      const auto n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      take(run, reader, std::string_view(buf, std::size_t(n)));
    }
    ::close(out[0]);
    EXPECT_EQ(run.facts.size(), 1u) << run.out;
    EXPECT_EQ(run.samples.size(), 1u) << run.out;
    // It notices at its next marker, a second later; the wait only bounds a hang.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(100ms);
    }
    if (!ended) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the script samples on without a reader";
  }
}

// A disk whose mount point holds a blank, and one whose name carries a line feed and a forged
// end of block: the first is shown under its real name, the second forges nothing.
class SysinfoMounts : public ::testing::TestWithParam<const char*> {};

TEST_P(SysinfoMounts, NamesWithBlanksAndLineFeeds) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root here";
  const std::string shell = GetParam();
  Tools tools(shell, shell == std::string("busybox"));
  t::TempDir dir{"tarnwick-sysinfo-mounts"};
  const auto image = dir / "disk.img";
  auto made = t::run({"truncate", "-s", "4M", image.string()});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  made = t::run({"mkfs.ext2", "-q", "-F", image.string()});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const auto blank = dir / "My Disk";
  const auto forged =
      dir.path().string() + "/x\n@@end\n@@sample\n9 9\n@@df\nforged 100 1 99 1% /forged";
  std::filesystem::create_directories(blank);
  std::filesystem::create_directories(forged);
  std::filesystem::copy_file(image, dir / "second.img");
  // Under BusyBox its own mount and df (which prints names raw) are the ones found.
  const std::string command = "mount -o loop " + quoted(image.string()) + " " +
                              quoted(blank.string()) + " && mount -o loop " +
                              quoted((dir / "second.img").string()) + " " + quoted(forged) +
                              " && exec sh -s";
  auto run =
      run_locally(tools.path, command, [](const Output& r) { return r.samples.size() >= 3; });
  ASSERT_EQ(run.facts.size(), 1u) << run.out;
  ASSERT_GE(run.samples.size(), 3u) << run.out;
  EXPECT_EQ(run.out.find("forged"), std::string::npos) << run.out;
  for (const auto& s : run.samples) {
    bool shown = false;
    for (const auto& d : s.disks) {
      shown = shown || d.mount == blank.string();
      EXPECT_EQ(d.mount.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(shown) << run.out;
    EXPECT_NE(s.uptime, 9.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, SysinfoMounts, ::testing::Values("dash", "busybox"));

}  // namespace
}  // namespace tarnwick::session::sysinfo
