// The terminal tab with real local programs on real pseudo-terminals, in an offscreen view.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "i18n/i18n.hpp"
#include "session/session_log.hpp"
#include "terminal/content/tab/session_logs.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::tab {
namespace {

namespace fs = std::filesystem;
using terminal_view::testing::await;

session::local::Profile sh_profile(std::string startup = "") {
  session::local::Profile p;
  p.id = "own:sh";
  p.name = "Shell";
  p.command = "/bin/sh";
  p.env = {{"PS1", "$ "}, {"ENV", ""}};
  p.startup = std::move(startup);
  return p;
}

// An empty cell becomes a space, so columns stay aligned, and each row ends in a line break. Text
// that wraps at the view's edge is therefore split and a search for it fails.
std::string screen(TerminalTab& tab) {
  std::string out;
  for (auto& row : tab.view()->terminal().frame().rows) {
    for (auto& c : row) out += c.text.empty() ? " " : c.text;
    out += "\n";
  }
  return out;
}

// Output arrives asynchronously, so each poll reads the whole screen anew until the text is there
// or ms runs out. The shell's echo of typed input counts as a match too. That is why the tests
// type sums: the echo holds "tw_$((6*7))", and "tw_42" can come only from the shell having run it.
bool shows(TerminalTab& tab, const std::string& text, int ms = 10000) {
  return await([&] { return screen(tab).find(text) != std::string::npos; }, ms);
}

// A shown tab whose view has its real size, and every event it reports.
struct Shown {
  std::shared_ptr<TerminalTab> tab;
  std::vector<ContentEvent> events;
  Subscription sub;

  // Subscribing comes before resize and show, so events of the first start are recorded as well.
  // The callback holds this, so a Shown must stay where it was built. The subscription is declared
  // last and so is destroyed first, before the vector its callback writes to.
  explicit Shown(std::shared_ptr<TerminalTab> t) : tab(std::move(t)) {
    i18n::set_locale(i18n::Locale::english());
    sub = tab->subscribe([this](const ContentEvent& e) { events.push_back(e); });
    tab->element()->resize(700, 420);
    tab->element()->show();
    tab->focus();
  }
  // Return is sent after the text, so an empty string submits whatever already stands on the
  // shell's line.
  void type(const std::string& text) {
    QTest::keyClicks(tab->view(), QString::fromStdString(text));
    QTest::keyClick(tab->view(), Qt::Key_Return);
  }
  // The whole state is compared, payload included: Ended with exit code 3 does not match Ended
  // with another code.
  bool state_is(const SessionState& s, int ms = 10000) {
    return await([&] { return tab->session_state() == s; }, ms);
  }
  template <class T>
  size_t count() const {
    size_t n = 0;
    for (auto& e : events) n += e.get<T>() != nullptr;
    return n;
  }
};

TEST(TabLocal, RunsAShellTypesItsStartupCommandShowsTheExitAndRestarts) {
  Shown s(TerminalTab::local(sh_profile("echo started_$((1+1))")));
  EXPECT_TRUE(s.tab->is_live()) << "a tab whose program is still to start is connecting";
  ASSERT_TRUE(s.state_is(state::Connected{}));
  EXPECT_FALSE(s.tab->pending_start());
  // The program starts at the view's real size, not at the 80x24 it was made with.
  auto [cols, rows] = s.tab->view()->grid();
  // If the real grid happened to be 80x24, the size checks below could not tell it from the
  // initial size.
  EXPECT_FALSE(cols == 80 && rows == 24);
  EXPECT_EQ(s.tab->status_detail(), std::to_string(cols) + "\u00d7" + std::to_string(rows));

  ASSERT_TRUE(shows(*s.tab, "started_2")) << screen(*s.tab);
  // stty prints rows before columns, the reverse of the status text, and reads them from the
  // pseudo-terminal, so it shows that the program itself was given the view's size.
  s.type("echo tw_$((6*7)); stty size");
  ASSERT_TRUE(shows(*s.tab, "tw_42")) << screen(*s.tab);
  EXPECT_TRUE(shows(*s.tab, std::to_string(rows) + " " + std::to_string(cols))) << screen(*s.tab);
  EXPECT_FALSE(s.tab->restart()) << "a running program is not started twice";

  s.type("exit 3");
  ASSERT_TRUE(s.state_is(state::Ended{ssh::close::Exited{3}})) << screen(*s.tab);
  EXPECT_FALSE(s.tab->is_live());
  EXPECT_TRUE(shows(*s.tab, "The process ended (exit code 3).")) << screen(*s.tab);
  EXPECT_TRUE(shows(*s.tab,
                    "Press Enter to start again, Shift+Enter to start again without the "
                    "startup command."))
      << screen(*s.tab);
  EXPECT_GE(s.count<ContentEvent::Changed>(), 2u);

  // The screen stays; a new shell starts below it and runs the start-up command again.
  s.tab->set_skip_startup(true);
  // The skip flag has to be set before this call, which starts the new shell.
  ASSERT_TRUE(s.tab->restart());
  ASSERT_TRUE(s.state_is(state::Connected{}));
  s.type("echo again_$((2+3))");
  ASSERT_TRUE(shows(*s.tab, "again_5")) << screen(*s.tab);
  EXPECT_NE(screen(*s.tab).find("tw_42"), std::string::npos);
  auto text = screen(*s.tab);
  // First and last occurrence coincide when the text is there once; a startup command run a second
  // time would have printed another started_2 further down.
  EXPECT_EQ(text.find("started_2"), text.rfind("started_2")) << "skipped once: " << text;

  s.tab->disconnect();
  ASSERT_TRUE(await([&] { return !s.tab->is_live(); }));
  // Only the kind of ending is checked, not the exit code: a disconnect counts as an exit, not as
  // an error.
  EXPECT_TRUE(content::ended(*s.tab->session_state())->is<ssh::close::Exited>());
}

TEST(TabLocal, FailedStartsAreShownAndCanBeRetried) {
  struct Case {
    const char* name;
    std::string command;
    std::string line;
  };
  const Case cases[] = {
      {"not found", "tw-no-such-program-here",
       "Program tw-no-such-program-here not found. Change the command line in Settings"},
      {"bad command line", "\"unclosed", "The command line is empty or a quote is not closed."},
      {"missing folder", "/bin/sh", "Could not start: the working folder /tw/no/such/dir"},
  };
  for (const auto& c : cases) {
    auto profile = sh_profile();
    profile.command = c.command;
    // The command stays a valid shell here, so the folder alone makes the start fail.
    if (std::string(c.name) == "missing folder") profile.dir = "/tw/no/such/dir";
    Shown s(TerminalTab::local(profile));
    // A tab still connecting counts as live, so this wait ends once the start has failed.
    ASSERT_TRUE(await([&] { return !s.tab->is_live(); })) << c.name;
    auto state = s.tab->session_state();
    ASSERT_TRUE(state && content::ended(*state)) << c.name;
    EXPECT_TRUE(content::ended(*state)->is<ssh::close::Error>()) << c.name;
    EXPECT_TRUE(shows(*s.tab, c.line, 3000)) << c.name << "\n" << screen(*s.tab);
    // The full stop matters: the longer prompt, which also offers Shift+Enter, has a comma after
    // "again".
    EXPECT_TRUE(shows(*s.tab, "Press Enter to start again.", 3000)) << c.name;
    EXPECT_TRUE(s.tab->restart()) << c.name << ": a failed start may be tried again";
  }
}

TEST(TabLocal, StartsInAFolderOnlyBeforeTheFirstStart) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  auto dir = fs::temp_directory_path() / ("tw-tab-dir-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto file = dir / "plain";
  std::ofstream(file) << "x";
  auto tab = TerminalTab::local(sh_profile());
  tab->start_in(file.string());  // a file is no folder
  tab->start_in(dir.string());
  // The folder is chosen before this line, because showing the tab at its real size lets the
  // program start.
  Shown s(tab);
  ASSERT_TRUE(s.state_is(state::Connected{}));
  tab->start_in("/");  // too late: the program runs
  ASSERT_TRUE(shows(*tab, "$ "));
  s.type("pwd");
  EXPECT_TRUE(shows(*tab, dir.string())) << screen(*tab);
  fs::remove_all(dir);
}

TEST(TabLocal, DroppedFilesAreTypedQuotedWithoutEnter) {
  Shown s(TerminalTab::local(sh_profile()));
  ASSERT_TRUE(s.state_is(state::Connected{}));
  ASSERT_TRUE(shows(*s.tab, "$ "));
  s.tab->drop_paths({"/tmp/tw a b", "/tmp/it's"});
  // Each path is put in single quotes with a space between them. A quote inside a name closes the
  // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  ASSERT_TRUE(shows(*s.tab, "'/tmp/tw a b' '/tmp/it'\\''s'")) << screen(*s.tab);
  // Nothing ran: the shell still waits on the same line.
  EXPECT_EQ(screen(*s.tab).find("not found"), std::string::npos);
  // Submits the dropped text still on the line, so that the next input begins at a fresh prompt.
  s.type("");
  // A name with a line break would press Enter for the user: the whole drop is refused.
  s.tab->drop_paths({"/tmp/tw-ok", "/tmp/bad\nrm -rf x"});
  s.type("echo mark_$((1+1))");
  // Input is handled in order, so once mark_2 shows, anything typed by the drop before it would be
  // on the screen too.
  ASSERT_TRUE(shows(*s.tab, "mark_2")) << screen(*s.tab);
  EXPECT_EQ(screen(*s.tab).find("/tmp/tw-ok"), std::string::npos) << screen(*s.tab);
}

TEST(TabLocal, ALogStartedFromTheTabIsCompleteAfterTheTabCloses) {
  auto dir = fs::temp_directory_path() / ("tw-tab-logs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  config::Settings settings;
  settings.session_log_dir = config::settings::PathValue(dir);
  fs::path log_file;
  {
    Shown s(TerminalTab::local(sh_profile()));
    ASSERT_TRUE(s.state_is(state::Connected{}));
    std::string failure;
    // Logging starts asynchronously, hence the wait below; the callback keeps the error text for
    // that wait's failure message.
    start_log(s.tab, "This computer", settings, "/nonexistent",
              [&](const fs::path&, const std::string& e) { failure = e; });
    ASSERT_TRUE(await([&] { return s.tab->logging(); })) << failure;
    log_file = *s.tab->log_path();
    EXPECT_EQ(log_file.parent_path(), dir);
    // Twenty characters of the path are enough, as a long path could wrap and be split by
    // screen().
    EXPECT_TRUE(shows(*s.tab, "Logging the session to " + log_file.string().substr(0, 20)));
    // 3000 lines are far more than the view shows, so the log must also hold what has scrolled
    // away.
    s.type("seq 1 3000; echo done_$((40+2))");
    ASSERT_TRUE(shows(*s.tab, "done_42")) << screen(*s.tab);
  }  // the tab closes; its log finishes on its own thread
  // Without this wait the file could be read while its last lines are still being written.
  auto problems = session::session_log::finish_all(std::chrono::seconds(5));
  EXPECT_TRUE(problems.empty());
  std::ifstream in(log_file);
  std::stringstream text;
  text << in.rdbuf();
  std::string expected;
  for (int i = 1; i <= 3000; ++i) expected += std::to_string(i) + "\n";
  // The numbers and done_42 must follow one another without a gap, so a lost, repeated or
  // reordered line fails the search. Lines end in a bare line feed.
  EXPECT_NE(text.str().find(expected + "done_42\n"), std::string::npos)
      << text.str().substr(0, 400);
  EXPECT_EQ(text.str().find("Logging the session"), std::string::npos)
      << "the tab's own notices are not session output";
  fs::remove_all(dir);
}

TEST(TabLocal, StoppingALogAndAFailedStart) {
  auto dir = fs::temp_directory_path() / ("tw-tab-stop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Shown s(TerminalTab::local(sh_profile()));
  ASSERT_TRUE(s.state_is(state::Connected{}));
  // Connecting has already reported changes, so the count is compared with this baseline and not
  // with zero.
  const auto changes = s.count<ContentEvent::Changed>();
  s.tab->stop_log();  // not logging: nothing happens
  EXPECT_EQ(s.count<ContentEvent::Changed>(), changes);

  auto log = session::SessionLog::create(dir, "a/b:c", session::LogFormat::Text);
  ASSERT_TRUE(log);
  // The tab takes over an open log here, so its path is there at once and needs no wait.
  s.tab->start_log(std::move(*log));
  ASSERT_TRUE(s.tab->log_path());
  // The characters / and : of the title become underscores, so "a/b:c" gives a file name beginning
  // with "a_b_c_".
  EXPECT_EQ(s.tab->log_path()->filename().string().rfind("a_b_c_", 0), 0u);
  s.tab->stop_log();
  EXPECT_FALSE(s.tab->logging());
  EXPECT_TRUE(shows(*s.tab, "Stopped logging the session."));

  // A folder that cannot be made: the caller hears of it and the tab does not log.
  std::ofstream(dir / "file") << "x";
  config::Settings settings;
  // A plain file stands where a parent folder is needed, so creating "sub" fails whatever rights
  // the user has.
  settings.session_log_dir = config::settings::PathValue(dir / "file" / "sub");
  std::optional<std::string> failure;
  start_log(s.tab, "x", settings, "/", [&](const fs::path&, const std::string& e) { failure = e; });
  // The optional tells a callback not yet made from one with an empty message. Checking logging()
  // before it arrives would prove nothing, since the attempt could still be under way.
  ASSERT_TRUE(await([&] { return failure.has_value(); }));
  EXPECT_FALSE(s.tab->logging());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnwick::content::tab
