// The built program as a subprocess: a restart handing the lock over, the first-run start, the
// timing lines of a normal start, and a crash test whose report the next start shows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "testing/process.hpp"
#include "testing/tree.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::Process;
using testing::TempDir;

// Starts the built program as a process of its own and judges it from outside, by its exit status,
// output, log, lock and the files it leaves. The environment gives each start a temporary data
// folder and a Qt platform, so a test depends neither on the user's data nor on a desktop. As the
// program runs alongside the test, a check first polls for a log line that comes late in the step
// under test; what was written before that line can then be read at once. Tests that need two
// starts share one folder between them, because the lock, the log and the crash reports in it are
// what links the runs.
fs::path bin(const char* name) { return tarnwick::testing::binary_dir() / "bin" / name; }

// Calls `done` about every 20 ms until it holds or the limit has passed. The condition must bear
// being called many times.
template <class F>
bool eventually(F done, std::chrono::seconds limit = std::chrono::seconds(15)) {
  // The steady clock keeps the limit right even when the system time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

// A file that does not exist yet counts as not having the text, so this can be polled before the
// program has created its log.
bool has_text(const fs::path& file, const std::string& text) {
  std::error_code ec;
  return fs::exists(file, ec) && testing::read_file(file).find(text) != std::string::npos;
}

// The kernel ends each argument with a zero byte, so splitting there keeps arguments with spaces
// whole, and the last zero adds no empty entry. For a process that has gone the file cannot be
// opened and the list is empty.
std::vector<std::string> command_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> out;
  for (std::string part; std::getline(in, part, '\0');) out.push_back(part);
  return out;
}

// Whether some process holds the folder's lock now.
bool locked(const fs::path& folder) {
  // Opened without O_CREAT: asking must not create the lock file, and a folder without one is
  // simply not locked.
  int fd = ::open((folder / "tarnwick-terminal.lock").c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The lock is tried without waiting. If it is granted, nobody else held it, and closing the
  // descriptor gives it back.
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

// A process that is not our child: stopped by its pid, waited for until it is gone.
void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  // Signal 0 delivers nothing and only tells whether the pid exists. A child of ours would still
  // exist after its end until waited for, which is why this suits other processes only. After five
  // seconds the process is killed outright.
  if (!eventually([pid] { return ::kill(pid, 0) != 0; }, std::chrono::seconds(5)))
    ::kill(pid, SIGKILL);
}

// Gives each test an empty data folder and a separate one for captured output, so the output files
// never lie among the data the program reads.
class StartupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so a build without the programs
    // reports skipped tests, not failed ones.
    if (!fs::exists(bin("tarnwick-terminal")) || !fs::exists(bin("tarnwick-restart-probe")))
      GTEST_SKIP() << "programs not built in this build";
  }
  TempDir data{"tarnwick-startup"};
  TempDir scratch{"tarnwick-startup-out"};
};

TEST_F(StartupProgram, ARestartedProgramWaitsForTheLockAndTakesIt) {
  // The probe holds the lock, restarts the program with a command line that must not carry the
  // crash test, the demo or the old "--after" on, and ends.
  auto probe = testing::run({"env", "TARNWICK_CONFIG_DIR=" + data.path().string(),
                             "QT_QPA_PLATFORM=offscreen", bin("tarnwick-restart-probe").string(),
                             data.path().string(), bin("tarnwick-terminal").string(),
                             "--crash-test", "native", "--debug", "--demo", "--after", "/nowhere"});
  ASSERT_EQ(probe.exit_code, 0) << probe.output;
  // The last line is the new pid (the probe's own log lines come before it).
  std::string out = probe.output;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Without any newline rfind gives npos, and npos + 1 wraps to 0, so a lone pid is read from the
  // start of the text.
  const pid_t pid = std::stoi(out.substr(out.rfind('\n') + 1));
  const fs::path log = data / "logs" / "tarnwick-terminal.log";
  // The restarted program writes this line itself, so once it is there the process is up and its
  // command line and lock can be looked at.
  ASSERT_TRUE(eventually([&] {
    return has_text(log, "] tarnwick: data: " + data.path().string() + " (Env)");
  })) << (fs::exists(log) ? testing::read_file(log) : "no log");
  // Of the arguments given, "--debug" survives. "--crash-test" goes together with its value
  // "native", "--demo" goes, and the old "--after /nowhere" is replaced by one naming the data
  // folder.
  EXPECT_EQ(command_line(pid),
            (std::vector<std::string>{bin("tarnwick-terminal").string(), "--debug", "--after",
                                      data.path().string()}));
  // The probe has already ended, since run() returned its exit code, so the lock found here cannot
  // be the probe's.
  EXPECT_TRUE(locked(data.path())) << "the restarted program holds the lock";
  EXPECT_TRUE(has_text(log, "(debug)"));
  stop(pid);
  // stop() has waited for the pid to go, and the kernel frees such a lock with its process.
  EXPECT_FALSE(locked(data.path())) << "and lets go of it when it ends";
}

TEST_F(StartupProgram, AFirstStartAsksWhereTheDataGoesAndCanBeBroughtForward) {
  const fs::path default_dir = data / "config" / "tarnwick" / "terminal";
  // The variable is removed, not just left alone: one inherited from the tester's shell would name
  // a data folder, and the start would no longer be a first one. XDG_CONFIG_HOME moves the default
  // folder into the temporary one.
  const std::vector<std::string> start = {"env",
                                          "-u",
                                          "TARNWICK_CONFIG_DIR",
                                          "XDG_CONFIG_HOME=" + (data / "config").string(),
                                          "QT_QPA_PLATFORM=offscreen",
                                          bin("tarnwick-terminal").string()};
  Process first(start, scratch / "first.out");
  const fs::path log = default_dir / "logs" / "tarnwick-terminal.log";
  ASSERT_TRUE(eventually([&] { return has_text(log, "first run: no data yet in "); }))
      << first.log();
  EXPECT_TRUE(fs::exists(default_dir / "tarnwick-terminal.port"));
  EXPECT_FALSE(fs::exists(default_dir / "settings.toml"))
      << "nothing is recorded before the user chooses";

  // Unlike Process, run() waits for the end: the second start must leave by itself, with success,
  // while the first goes on.
  auto second = testing::run(start);
  EXPECT_EQ(second.exit_code, 0) << second.output;
  EXPECT_TRUE(eventually([&] {
    return has_text(log, "another start: bringing the window forward");
  })) << testing::read_file(log);
  EXPECT_TRUE(first.running());
}

// An option the program does not know is said on standard error before anything else happens,
// and logged in either start; a language it does not know counts as "--lang" alone.
TEST_F(StartupProgram, UnknownArgumentsAreToldOnStandardErrorAndInTheLogOfEitherStart) {
  const fs::path default_dir = data / "config" / "tarnwick" / "terminal";
  Process first({"env", "-u", "TARNWICK_CONFIG_DIR",
                 "XDG_CONFIG_HOME=" + (data / "config").string(), "QT_QPA_PLATFORM=offscreen",
                 bin("tarnwick-terminal").string(), "--frobnicate", "--lang", "xx"},
                scratch / "first.out");
  const fs::path first_log = default_dir / "logs" / "tarnwick-terminal.log";
  // Waits for the later of the two messages, so the one about "--frobnicate" can be checked
  // without another wait.
  ASSERT_TRUE(eventually([&] { return has_text(first_log, "ignoring argument --lang"); }))
      << first.log();
  EXPECT_TRUE(has_text(first_log, "ignoring argument --frobnicate"));
  // One search for both lines also proves their order and that nothing stands between them.
  EXPECT_TRUE(
      has_text(scratch / "first.out", "ignoring argument --frobnicate\nignoring argument --lang\n"))
      << first.log();
  // "xx" is taken as the value of "--lang", so it must not be told as an argument of its own.
  EXPECT_FALSE(has_text(scratch / "first.out", "ignoring argument xx")) << first.log();

  // With a data folder named in the environment the program takes the normal start, which needs
  // its own check because the other process went through the first-run one.
  TempDir normal_data{"tarnwick-startup-normal"};
  Process normal(
      {bin("tarnwick-terminal").string(), "--frobnicate"}, scratch / "normal.out",
      {{"TARNWICK_CONFIG_DIR", normal_data.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  const fs::path log = normal_data / "logs" / "tarnwick-terminal.log";
  ASSERT_TRUE(eventually([&] { return has_text(log, "ignoring argument --frobnicate"); }))
      << normal.log();
  EXPECT_TRUE(has_text(scratch / "normal.out", "ignoring argument --frobnicate\n")) << normal.log();
}

TEST_F(StartupProgram, ANormalStartLoadsTheUsersSchemesAndLogsItsTimings) {
  // The folder and the broken file must be there before the start, because that is when schemes
  // are read.
  fs::create_directories(data / "schemes");
  testing::write_file(data / "schemes" / "broken.toml", "this is [not a scheme\n");
  Process running(
      {bin("tarnwick-terminal").string()}, scratch / "run.out",
      {{"TARNWICK_CONFIG_DIR", data.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  const fs::path log = data / "logs" / "tarnwick-terminal.log";
  // The frame comes after the scheme and timing lines checked below, so one read of the log is
  // enough. A broken scheme must not keep it from coming.
  ASSERT_TRUE(eventually([&] { return has_text(log, "first frame on screen"); })) << running.log();
  const std::string text = testing::read_file(log);
  EXPECT_NE(text.find("] tarnwick: startup: components and fonts "), std::string::npos) << text;
  EXPECT_NE(text.find("] tarnwick::diag::perf: window: "), std::string::npos) << text;
  EXPECT_NE(text.find(" at scale 1.00; displays: "), std::string::npos) << text;
  EXPECT_NE(
      text.find("] tarnwick: scheme file " + (data / "schemes" / "broken.toml").string() + ": "),
      std::string::npos)
      << "the schemes folder is read at start: " << text;
}

// What stands at a path, to see that a run left it as it found it.
std::string shape_of(const fs::path& p) {
  std::error_code ec;
  // The link itself is examined, not its target: following the one to /dev/zero would describe the
  // device instead of what stands in the folder.
  const auto st = fs::symlink_status(p, ec);
  if (ec) return "missing";
  switch (st.type()) {
    case fs::file_type::symlink: return "link to " + fs::read_symlink(p, ec).string();
    case fs::file_type::fifo: return "pipe";
    case fs::file_type::directory: return "folder";
    case fs::file_type::regular:
      // Only a regular file is opened, as reading a pipe here could block the test itself. The
      // hash is compared within this one process, which is all std::hash promises to keep equal.
      return "file of " + std::to_string(fs::file_size(p, ec)) + " bytes, " +
             std::to_string(std::hash<std::string>{}(testing::read_file(p)));
    default: return "other";
  }
}

TEST_F(StartupProgram, ASettingOrCatalogueFileThatNeverEndsDoesNotStopTheWindow) {
  // Each of these kept the program from ever showing its window: the open of a pipe waited for
  // a writer, /dev/zero filled memory, and an oversized file was read whole.
  const std::string comments = [] {
    // Whole lines are added until 5u << 20 = 5,242,880 bytes are reached. Being comments only, the
    // text is valid and would set nothing, so its size is the sole ground for refusing it.
    std::string s;
    while (s.size() < (5u << 20)) s += "# a comment line that takes room but sets nothing at all\n";
    return s;
  }();
  // One way to spoil a file. The makers return void because ASSERT_EQ needs that; a failure inside
  // leaves the maker, not the test.
  struct Form {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool refused_as_catalogue;  // the catalogue's cap is larger than the settings file's
  } forms[] = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
      {"zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"comments", [&](const fs::path& p) { testing::write_file(p, comments); }, false},
  };
  for (const char* file : {"settings.toml", "connections.toml"}) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(file) + " as " + form.name);
      // A fresh folder for each of the 2 x 4 = 8 starts, so no log line of an earlier one can
      // satisfy the wait.
      TempDir dir{"tarnwick-hostile"};
      const fs::path target = dir / file;
      form.make(target);
      const std::string before = shape_of(target);
      Process running(
          {bin("tarnwick-terminal").string()}, scratch / (std::string(form.name) + ".out"),
          {{"TARNWICK_CONFIG_DIR", dir.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}});
      const fs::path log = dir / "logs" / "tarnwick-terminal.log";
      ASSERT_TRUE(eventually([&] { return has_text(log, "first frame on screen"); }))
          << running.log();
      // settings.toml is refused in all four forms. For connections.toml the comment file is the
      // exception: it is under that cap, so only the window is demanded.
      const bool refused = std::string(file) == "settings.toml" || form.refused_as_catalogue;
      if (refused) {
        const std::string named =
            std::string(file) + " could not be read (" + target.string() + ": ";
        EXPECT_TRUE(has_text(log, named)) << testing::read_file(log);
      }
      // Stopped before comparing, so that anything written on the way out is covered as well.
      running.stop();
      EXPECT_EQ(shape_of(target), before) << "the run left the file as it was";
    }
  }
}

// The files of the crash folder whose names end in `suffix`.
std::vector<fs::path> reports(const fs::path& data, const std::string& suffix) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With the error code given, a missing crash folder yields an empty range instead of throwing,
  // so "no crash yet" is an empty list.
  for (auto& e : fs::directory_iterator(data / "logs" / "crashes", ec))
    if (e.path().filename().string().ends_with(suffix)) out.push_back(e.path());
  return out;
}

TEST_F(StartupProgram, ACrashTestLeavesAReportThatTheNextStartShows) {
  const std::map<std::string, std::string> env = {{"TARNWICK_CONFIG_DIR", data.path().string()},
                                                  {"QT_QPA_PLATFORM", "offscreen"}};
  {
    // The inner scope ends this process object before the next start, which uses the same data
    // folder through the same `env`.
    Process crashing({bin("tarnwick-terminal").string(), "--crash-test", "panic"},
                     scratch / "crash.out", env);
    ASSERT_TRUE(eventually([&] { return !crashing.running(); }, std::chrono::seconds(20)))
        << crashing.log();
  }
  // The panic on the UI thread is the end of the run: one pending report, and no native one after
  // it when the process then aborts.
  auto pending = reports(data.path(), ".pending.txt");
  // Exactly one: a second report from the abort that follows the panic would show up here.
  ASSERT_EQ(pending.size(), 1u);
  const std::string body = testing::read_file(pending[0]);
  EXPECT_NE(body.find("\nPanic: crash test (main thread)\n"), std::string::npos) << body;
  EXPECT_NE(body.find("\nThread: main\n"), std::string::npos) << body;
  EXPECT_EQ(body.find("Native crash"), std::string::npos) << body;

  Process next({bin("tarnwick-terminal").string()}, scratch / "next.out", env);
  const fs::path log = data / "logs" / "tarnwick-terminal.log";
  // Waits for the line that names the page, by which time the report has its final name.
  ASSERT_TRUE(eventually([&] { return has_text(log, "] tarnwick: crash page: "); }))
      << testing::read_file(log);
  const std::string text = testing::read_file(log);
  EXPECT_NE(text.find("the last run crashed: Panic: crash test (main thread) ("), std::string::npos)
      << text;
  EXPECT_TRUE(reports(data.path(), ".pending.txt").empty()) << "the report was completed";
  auto done = reports(data.path(), ".txt");
  // ".txt" matches ".pending.txt" as well, so this count means a completed report only because the
  // pending ones were found gone just before.
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NE(text.find("crash page: " + done[0].string() + "\n"), std::string::npos) << text;
  EXPECT_NE(testing::read_file(done[0]).find("crash test: panic"), std::string::npos)
      << "with the crashed run's log";
}

// Asking for help or the version starts nothing; a display that cannot be opened is said in one
// line, not reported as a crash.
TEST_F(StartupProgram, HelpVersionAndAMissingDisplayEndAtOnce) {
  // A display number nobody serves on this machine: another X server (a second test run, a
  // developer's Xvfb) may hold any fixed one.
  std::string unserved;
  // Counts up from 77 to the first number with neither a socket nor a lock file; filling
  // `unserved` ends the loop.
  for (int n = 77; unserved.empty(); ++n) {
    const auto num = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + num) &&
        !std::filesystem::exists("/tmp/.X" + num + "-lock"))
      unserved = ":" + num;
  }
  // Each case gives the environment, the arguments, the exit status and a text the output must
  // contain. Help is asked for with the xcb platform and an empty DISPLAY, so it succeeds only if
  // it is answered before any display is opened.
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {"help", {"QT_QPA_PLATFORM=xcb", "DISPLAY="}, {"--help"}, 0, "Usage: tarnwick-terminal"},
      {"short help", {"QT_QPA_PLATFORM=offscreen"}, {"-h"}, 0, "  --version"},
      {"version", {"QT_QPA_PLATFORM=offscreen"}, {"--version"}, 0, "tarnwick-terminal 0."},
      {"no display",
       {"QT_QPA_PLATFORM=xcb", "DISPLAY="},
       {},
       1,
       "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      {"a display nobody serves",
       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + unserved},
       {},
       1,
       "cannot open the display " + unserved + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir{"tarnwick-startup-plain"};
    // WAYLAND_DISPLAY is removed because a value from the tester's desktop would make the "neither
    // is set" message untrue.
    std::vector<std::string> argv = {"env", "-u", "WAYLAND_DISPLAY",
                                     "TARNWICK_CONFIG_DIR=" + dir.path().string()};
    // env reads assignments up to the first word that is none, so these must come before the
    // program and its own arguments after it.
    argv.insert(argv.end(), c.env.begin(), c.env.end());
    argv.push_back(bin("tarnwick-terminal").string());
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto ran = testing::run(argv);
    EXPECT_EQ(ran.exit_code, c.status) << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("This application failed to start"), std::string::npos)
        << "Qt's own abort message: " << ran.output;
    // The suffix covers pending reports too.
    EXPECT_TRUE(reports(dir.path(), ".txt").empty()) << "no crash report";
  }
}

// On a Wayland desktop the program draws as a Wayland client of its own, not through XWayland.
TEST_F(StartupProgram, AWaylandDesktopGetsANativeWindow) {
  if (testing::run({"sh", "-c", "command -v weston"}).exit_code != 0 ||
      !fs::exists("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"))
    GTEST_SKIP() << "weston or Qt's Wayland platform is not installed";
  const fs::path runtime = scratch / "runtime";
  fs::create_directories(runtime);
  // A runtime directory must be open to its owner alone; `replace` also clears whatever the umask
  // left to others.
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  // The pid keeps the names of test runs going on side by side apart.
  const std::string socket = "tarnwick-test-" + std::to_string(::getpid());
  Process compositor({"weston", "--backend=headless-backend.so", "--socket=" + socket,
                      "--idle-time=0", "--width=1280", "--height=800"},
                     scratch / "weston.out", {{"XDG_RUNTIME_DIR", runtime.string()}});
  // The socket appears when the compositor can be reached; a client started earlier would find no
  // display.
  ASSERT_TRUE(eventually([&] { return fs::exists(runtime / socket); })) << compositor.log();
  // Without DISPLAY there is no X server to fall back to, so a frame on screen must have come
  // through Wayland.
  Process running({"env", "-u", "DISPLAY", bin("tarnwick-terminal").string()}, scratch / "wl.out",
                  {{"TARNWICK_CONFIG_DIR", data.path().string()},
                   {"QT_QPA_PLATFORM", "wayland"},
                   {"XDG_RUNTIME_DIR", runtime.string()},
                   {"WAYLAND_DISPLAY", socket}});
  const fs::path log = data / "logs" / "tarnwick-terminal.log";
  ASSERT_TRUE(eventually([&] { return has_text(log, "first frame on screen"); })) << running.log();
  // Naming the socket shows that the program reached this compositor and not one of the tester's
  // own.
  EXPECT_TRUE(has_text(log, "] tarnwick: display: wayland " + socket + "\n"))
      << testing::read_file(log);
  EXPECT_TRUE(running.running());
}

}  // namespace
}  // namespace tarnwick
