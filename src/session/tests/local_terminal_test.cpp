/*
 * Runs real programs in a LocalTerminal and checks the text on the tab's stream, the session state
 * and the log file. A profile gives the command line, start launches it and returns the attached
 * output, and events taken from the terminal are fed back through handle, which pump does in place
 * of a tab's loop. The state moves to Ended once the exit event has been handled, so a test has to
 * pump before it checks the end or starts again. Each start also advances a session counter owned
 * by the caller.
 */
#include "session/local_terminal.hpp"

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "testing/english.hpp"
#include "testing/process.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;

// The folder is set on the finished local profile, after from_own has converted the settings
// entry.
local::Profile profile(std::string command, std::optional<std::string> dir = {}) {
  config::settings::LocalProfile p;
  p.id = "t";
  p.name = "T";
  p.command = std::move(command);
  auto out = local::from_own(p);
  out.dir = std::move(dir);
  return out;
}

std::string all_text(OutputReceiver& rx) {
  std::string out;
  for (auto& c : rx.drain()) out.append(c.begin(), c.end());
  return out;
}

// The tab's event loop, run here until the program's events end.
void pump(LocalTerminal& term, TabLog* log, Startup& startup) {
  // The events can be taken once per run, so a test that took them itself must not call pump. A
  // failed ASSERT here leaves pump alone and not the test that called it.
  auto events = term.take_events();
  ASSERT_TRUE(events);
  auto deadline = std::chrono::steady_clock::now() + 20s;
  // Running into the deadline is not reported here; it shows up in the caller's checks of state
  // and output.
  while (!events->second.finished() && std::chrono::steady_clock::now() < deadline) {
    if (auto e = events->second.pop_for(100ms))
      term.handle(events->first, std::move(*e), log, startup, std::chrono::steady_clock::now());
  }
}

// A notice starts with faint and ends with plain, which resets the style and also ends the line.
const std::string faint = "\x1b[2m", plain = "\x1b[0m\r\n";

class LocalTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

TEST_F(LocalTerminalTest, ProgramEndsWithItsCode) {
  LocalTerminal term(profile("/bin/sh -c 'echo hi; exit 3'"));
  Startup startup;
  // A configured start-up command is what brings the longer hint about Shift+Enter; the failed
  // starts below have none and get the short one.
  startup.default_text = "ls";
  std::uint64_t sessions = 0;
  auto attach = term.start(80, 24, sessions, startup);
  ASSERT_TRUE(attach && attach->started);
  EXPECT_EQ(sessions, 1u);
  // Connected holds as soon as start returns, before any event has been handled.
  EXPECT_EQ(term.state(), SessionState(state::Connected{}));
  pump(term, nullptr, startup);
  // The terminal device turns the program's "\n" into "\r\n". The second "\r\n" is an empty line
  // that sets the notice apart from the output.
  EXPECT_EQ(all_text(attach->output),
            "hi\r\n\r\n" + faint + "The process ended (exit code 3)." + plain + faint +
                "Press Enter to start again, Shift+Enter to start again without the startup "
                "command." +
                plain);
  EXPECT_EQ(term.state(), SessionState(state::Ended{ssh::close::Exited{3}}));
  EXPECT_FALSE(term.running());
  EXPECT_TRUE(term.restartable());
}

TEST_F(LocalTerminalTest, FailedStartsAreShown) {
  testing::TempDir dir;
  const std::string missing = (dir / "gone").string();
  const std::string not_run = (dir / "not-a-program").string();
  // Mode 0644 has no execute bit, so the start fails with EACCES although the file exists.
  testing::write_file(not_run, "data", std::filesystem::perms(0644));
  struct Case {
    const char* name;
    local::Profile profile;
    std::string line, error;
    int code;
  };
  // The system's error is worded by its code, here and in every language (below).
  const Case cases[] = {
      {"not found", profile("tarnwick-no-such-program -l"),
       "Program tarnwick-no-such-program not found. Change the command line in Settings \u2192 "
       "Terminal \u2192 Local terminals.",
       "tarnwick-no-such-program: not found", ENOENT},
      {"bad command line", profile("sh -c 'x"),
       "The command line is empty or a quote is not closed.", "bad command line", 0},
      {"missing folder", profile("/bin/sh", missing),
       "Could not start: the working folder " + missing +
           " cannot be entered: the file does not "
           "exist",
       "working folder " + missing + ": No such file or directory", ENOENT},
      {"not a program", profile(not_run), "Could not start " + not_run + ": permission denied",
       not_run + ": Permission denied", EACCES},
  };
  // A failed start still gives an attachment, so the tab has a stream to show the reason on. The
  // counter moves all the same, here from 4 to 5, but there are no events to take because no
  // program runs.
  for (const auto& c : cases) {
    LocalTerminal term(c.profile);
    Startup startup;  // no command: the short hint
    std::uint64_t sessions = 4;
    auto attach = term.start(80, 24, sessions, startup);
    ASSERT_TRUE(attach) << c.name;
    EXPECT_FALSE(attach->started) << c.name;
    EXPECT_TRUE(std::dynamic_pointer_cast<Dead>(attach->session)) << c.name;
    EXPECT_EQ(all_text(attach->output),
              faint + c.line + plain + faint + "Press Enter to start again." + plain)
        << c.name;
    // The state keeps the plain English error and its errno code, while the line on the stream is
    // worded separately in the tab's language.
    EXPECT_EQ(term.state(), SessionState(state::Ended{
                                ssh::close::Error{c.error, ssh::close::ErrorKind::System, c.code}}))
        << c.name;
    EXPECT_EQ(sessions, 5u);
    EXPECT_FALSE(term.take_events()) << c.name;
  }
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    // The locale remains set after the loop; the next test gets English back from SetUp.
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      LocalTerminal term(c.profile);
      Startup startup;
      std::uint64_t sessions = 0;
      auto attach = term.start(80, 24, sessions, startup);
      ASSERT_TRUE(attach) << c.name;
      auto shown = all_text(attach->output);
      // The paths and the program as written, and the key's name, are not words to translate.
      for (const auto& kept :
           {missing, not_run, std::string("tarnwick-no-such-program"), std::string("Enter")})
        if (auto at = shown.find(kept); at != std::string::npos) shown.erase(at, kept.size());
      // Whatever is left after the erasing came from the translations, the system's error text
      // included, so any English word in it is a missing translation.
      EXPECT_FALSE(testing::has_english(shown)) << i18n::Locale(locale).tag() << ": " << shown;
    }
  }
}

TEST_F(LocalTerminalTest, RestartTakesANewGenerationAndDropsStaleEvents) {
  // "read x" keeps the program waiting for input, so it is certain to be running when the second
  // start is tried.
  LocalTerminal term(profile("/bin/sh -c 'echo ready; read x'"));
  Startup startup;
  std::uint64_t sessions = 0;
  auto first = term.start(80, 24, sessions, startup);
  ASSERT_TRUE(first && first->started);
  // A second start is refused while the program runs.
  EXPECT_FALSE(term.start(80, 24, sessions, startup));
  EXPECT_FALSE(term.restartable());
  auto old_events = term.take_events();
  ASSERT_TRUE(old_events);
  // Ends the program by a hangup: the exit code 129 expected below is 128 plus 1, the number of
  // SIGHUP.
  term.disconnect();
  // Drive the first program to its end, then start again.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  // pump cannot be used, as the events were already taken above. The exit has to pass through
  // handle before the terminal becomes restartable.
  while (!old_events->second.finished() && std::chrono::steady_clock::now() < deadline)
    if (auto e = old_events->second.pop_for(100ms))
      term.handle(old_events->first, std::move(*e), nullptr, startup, {});
  ASSERT_TRUE(term.restartable());
  auto second = term.start(80, 24, sessions, startup);
  ASSERT_TRUE(second && second->started);
  // The counter went from 0 to 1 with the first start and to 2 with this one; the refused start in
  // between did not use up a number.
  EXPECT_EQ(term.generation(), 2u);
  // The old stream was closed by the new start, after the first program's exit notice.
  EXPECT_NE(all_text(first->output).find("The process ended (exit code 129)."), std::string::npos);
  EXPECT_TRUE(first->output.ended());
  EXPECT_EQ(term.handle(1, pty::Output{{'x'}}, nullptr, startup, {}),
            LocalTerminal::Handled::Stale);
  EXPECT_EQ(term.handle(1, pty::Exited{0}, nullptr, startup, {}), LocalTerminal::Handled::Stale);
  // The late Exited carried generation 1, so it must not end the second run, which is still going.
  EXPECT_EQ(term.state(), SessionState(state::Connected{}));
  // The second program also waits in "read x" and would never finish by itself within the pump.
  term.disconnect();
  pump(term, nullptr, startup);
}

TEST_F(LocalTerminalTest, LogGetsOutputButNotNotices) {
  testing::TempDir dir;
  auto log = SessionLog::create(dir.path(), "This computer", LogFormat::Text);
  ASSERT_TRUE(log.ok());
  // Copied now because the log is moved into tab_log on the next line, and the file is read back
  // at the end.
  auto path = log->path();
  TabLog tab_log(std::move(*log), false);
  LocalTerminal term(profile("/bin/sh -c 'echo one; echo two'"));
  Startup startup;
  startup.default_text = "ls";
  std::uint64_t sessions = 0;
  auto attach = term.start(80, 24, sessions, startup);
  ASSERT_TRUE(attach && attach->started);
  // The start-up command is armed: the program's output counts as its activity.
  auto t0 = Startup::Clock::now();
  // Arming needs the text set above; without a start-up command the later check that it was
  // disarmed would prove nothing.
  ASSERT_TRUE(startup.shell_started(t0));
  pump(term, &tab_log, startup);
  EXPECT_FALSE(startup.armed());  // the exit disarmed it
  auto closed = std::move(tab_log).release();
  // The file is read only after closing has finished, since lines might not have been written yet
  // before that.
  ASSERT_TRUE(closed.close().wait_for(10s));
  // The text format drops the "\r" that the terminal device added, and neither the exit notice nor
  // the restart hint is in the file.
  EXPECT_EQ(testing::read_file(path), "one\ntwo\n");
}

TEST_F(LocalTerminalTest, StartInOnlyBeforeTheFirstStart) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "x");
  LocalTerminal term(profile("/bin/sh -c pwd"));
  // A path that is not a folder is ignored and the profile's folder stays unset.
  term.start_in(dir / "file");
  EXPECT_FALSE(term.profile().dir);
  term.start_in(dir.path());
  EXPECT_EQ(term.profile().dir, dir.path().string());
  Startup startup;
  std::uint64_t sessions = 0;
  auto attach = term.start(80, 24, sessions, startup);
  ASSERT_TRUE(attach && attach->started);
  // The terminal has been started once, so this is ignored even though "/" is a valid folder.
  term.start_in("/");
  EXPECT_EQ(term.profile().dir, dir.path().string());
  pump(term, nullptr, startup);
  auto out = all_text(attach->output);
  // The program may print the resolved path when the temporary folder lies behind a symbolic link,
  // hence canonical. The exit notice follows the path, so only the beginning is compared.
  EXPECT_TRUE(out.starts_with(std::filesystem::canonical(dir.path()).string() + "\r\n")) << out;
}

}  // namespace
}  // namespace tarnwick::session
