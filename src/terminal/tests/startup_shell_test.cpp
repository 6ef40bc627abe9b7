// What start-up puts in the shell's windows: the crash page of the previous run, and the change
// of the data directory with its restart question.

#include <QClipboard>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>

#include "base/log.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "i18n/locale.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/diag/crash_page.hpp"
#include "terminal/instance.hpp"
#include "terminal/main.hpp"
#include "terminal/ui/controls.hpp"
#include "testing/process.hpp"

namespace tarnwick::app::testing {
namespace {

using dialogs::Confirm;

// Puts start-up's dialogs into a live shell and reads them back as the user would see them. A test
// calls the start-up code with a window, fetches that window's open confirm dialogs, checks their
// texts and buttons, and answers by sending the event a button would send; settle() then lets the
// answer take effect. A window without a modal stack yields an empty list, the same as one with no
// dialog open. The tests of the data directory replace the relauncher, so a restart is counted and
// no program is started. The last tests need no window and compare only the wording of notices.
std::vector<std::shared_ptr<Confirm>> confirms(Shell& shell, WindowId win) {
  auto* stack = shell.find_stack(win);
  return stack ? stack->of<Confirm>() : std::vector<std::shared_ptr<Confirm>>{};
}

// The texts a dialog's body shows.
std::vector<std::string> body_texts(Confirm& c) {
  std::vector<std::string> out;
  // The search goes through all levels below the dialog's element and does not ask whether a text
  // is visible.
  QWidget* body = c.element();
  // Text has no meta-object of its own, so a cast tells it apart.
  for (auto* w : body->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<ui::controls::Text*>(w)) out.push_back(t->text());
  return out;
}

class CrashPage : public ShellTest {};

TEST_F(CrashPage, ShowsTheNewestReportAndCountsTheOthers) {
  auto* w = open();
  ASSERT_TRUE(w);
  const WindowId win = shell->front_window().value();
  ::tarnwick::testing::TempDir reports("tarnwick-crash-page");
  // This file has to exist because "Copy report" reads it. The older report is never written: the
  // page needs it only for the count.
  const fs::path newest = reports / "crash-20260302-101502-42.txt";
  ::tarnwick::testing::write_file(newest,
                                  "header\n\nNative crash: SIGSEGV (invalid memory access)\n");

  diag::crash::show_page(*shell, win, {});
  EXPECT_TRUE(confirms(*shell, win).empty()) << "no report, no page";

  diag::crash::show_page(
      *shell, win,
      {{newest, "2026-03-02 10:15:02", "Native crash: SIGSEGV (invalid memory access)"},
       {reports / "crash-20260301-090000-41.txt", "2026-03-01 09:00:00", ""}});
  auto shown = confirms(*shell, win);
  ASSERT_EQ(shown.size(), 1u);
  Confirm& page = *shown[0];
  EXPECT_EQ(page.title(), "Tarnwick Terminal quit unexpectedly last time");
  EXPECT_EQ(page.subtitle_text(), "2026-03-02 10:15:02");
  ASSERT_EQ(page.extras().size(), 2u);
  EXPECT_STREQ(page.extras()[0].action_id, "open");
  EXPECT_EQ(page.extras()[1].label, "Copy report");
  ASSERT_TRUE(page.accept_button());
  EXPECT_STREQ(page.accept_button()->id, "close");
  // The page only informs, so there is nothing to cancel or decline, and Close is the accept
  // button.
  EXPECT_FALSE(page.shows_cancel());
  EXPECT_FALSE(page.decline_button());
  const auto texts = body_texts(page);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Native crash: SIGSEGV (invalid memory access)"),
            texts.end());
  // Two reports less the one shown leave 1, which takes the singular sentence.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1 more new crash report is in the same folder."),
            texts.end())
      << ::testing::PrintToString(texts);

  // "Copy report" puts the whole report on the clipboard and keeps the page.
  QGuiApplication::clipboard()->clear();
  page.events().send(dialogs::confirm::Action{"copy"});
  settle();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            ::tarnwick::testing::read_file(newest));
  EXPECT_EQ(confirms(*shell, win).size(), 1u);

  // Accept is what the Close button sends; unlike the copy action it ends the dialog.
  page.events().send(dialogs::confirm::Accept{});

  settle();
  EXPECT_TRUE(confirms(*shell, win).empty()) << "Close removes the page";
}

TEST_F(CrashPage, AReportWithoutSummaryShowsOnlyTheNotice) {
  open();
  const WindowId win = shell->front_window().value();
  // One report with neither time nor summary, at a path where no file was written. The copy action
  // below therefore meets a report it cannot read.
  diag::crash::show_page(*shell, win, {{dir / "crash-x.txt", "", ""}});
  auto shown = confirms(*shell, win);
  ASSERT_EQ(shown.size(), 1u);
  const auto texts = body_texts(*shown[0]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(i18n::t(i18n::Key::crash_body))),
            texts.end());
  for (auto& t : texts) EXPECT_EQ(t.find("more new crash reports"), std::string::npos) << t;
  // Looked up by object name: the summary must not be created at all, where an empty widget would
  // still take up room.
  EXPECT_TRUE(shown[0]->element()->findChildren<QWidget*>("crash-summary").isEmpty());
  // An unreadable report copies as empty text.
  QGuiApplication::clipboard()->setText("before");
  shown[0]->events().send(dialogs::confirm::Action{"copy"});
  settle();
  // "before" must be gone: the failed read replaces the clipboard's old text and does not leave it
  // standing.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// The page's width is fixed; in every language its texts take more lines instead of running past
// the card's edge, where the card clips them.
TEST_F(CrashPage, ItsTextsStayWithinThePageInEveryLanguage) {
  open();
  const WindowId win = shell->front_window().value();
  std::string summary = "Panic:";
  while (summary.size() < 160) summary += " called a function on a value that was never set";
  // "Panic:" has 6 characters and each repeat adds 48, so four repeats give 198, cut here to 160.
  // The text is plain ASCII, so the cut cannot split a character.
  summary.resize(160);
  for (const auto& language : i18n::LANGUAGES) {
    SCOPED_TRACE(std::string(language.tag));
    // Set before the page is built, since its texts are made in the language of that moment.
    i18n::set_locale(*i18n::Locale::exact(language.tag));
    diag::crash::show_page(*shell, win,
                           {{dir / "crash-20260302-101502-42.txt", "2026-03-02 10:15:02", summary},
                            {dir / "crash-20260301-090000-41.txt", "2026-03-01 09:00:00", ""}});
    // Sizes and positions are final only after the layout has run, so nothing may be measured
    // before this.
    settle();
    auto shown = confirms(*shell, win);
    ASSERT_EQ(shown.size(), 1u);
    QWidget* card = shown[0]->element();
    ASSERT_TRUE(card->isVisible());
    int checked = 0;
    for (auto* w : card->findChildren<QWidget*>()) {
      auto* t = dynamic_cast<ui::controls::Text*>(w);
      // Hidden texts are passed over, as their geometry says nothing about what the user sees.
      if (!t || !t->isVisibleTo(card)) continue;
      ++checked;
      // The text's right edge in the card's own coordinates, whatever widgets lie between: a text
      // 300 wide that starts at 24 ends at 324.
      const int right = t->mapTo(card, QPoint(t->width(), 0)).x();
      EXPECT_LE(right, card->width()) << t->text();
      // Less height than the hint would mean that wrapped lines are cut off at the bottom.
      EXPECT_GE(t->height(), t->sizeHint().height()) << t->text();
    }
    // Keeps the loop from passing with nothing measured, for example if the cast stopped finding
    // texts.
    EXPECT_GE(checked, 4) << "the subtitle, the summary and both notes";
    // The page must go before the next language, or the next pass would find two dialogs.
    shown[0]->events().send(dialogs::confirm::Accept{});
    settle();
  }
  // The locale belongs to the whole process, and other tests compare English texts.
  i18n::set_locale(i18n::Locale::english());
}

// The data-directory change records for the next start, in a home of its own.
class DataDir : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Copied into a string because the pointer from getenv need not survive the setenv below. The
    // optional tells a variable that was not set from an empty one.
    saved_xdg_ = std::getenv("XDG_CONFIG_HOME")
                     ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME"))
                     : std::nullopt;
    saved_env_ = std::getenv("TARNWICK_CONFIG_DIR")
                     ? std::optional<std::string>(std::getenv("TARNWICK_CONFIG_DIR"))
                     : std::nullopt;
    // Moves the default directory, where the pointer file is kept, into this test's home, so the
    // tester's own is not touched.
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    // A folder named in the environment would otherwise take part in deciding where the data lies.
    unsetenv("TARNWICK_CONFIG_DIR");
    // Stands in for the real restart: it counts the attempt, then fails with EACCES if the test
    // asked for that. The function captures the fixture, so TearDown must remove it.
    instance::set_relauncher([this]() -> base::Result<void, int> {
      ++restarts;
      if (fail_restart) return base::err(EACCES);
      return base::Ok{};
    });
    open();
    // Connects the shell to the start-up code under test; without these hooks data_dir_action
    // would not reach it.
    shell->set_program(startup::program_hooks());
    win = shell->front_window().value();
  }
  void TearDown() override {
    // Removed first, before the fixture it refers to goes away.
    instance::set_relauncher(nullptr);
    if (saved_xdg_)
      setenv("XDG_CONFIG_HOME", saved_xdg_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    // No else is needed: SetUp removed the variable, so one that was not set before is already as
    // it was.
    if (saved_env_) setenv("TARNWICK_CONFIG_DIR", saved_env_->c_str(), 1);
    ShellTest::TearDown();
  }
  // Read anew at each call, so a test sees what was recorded for the next start, not what the
  // shell remembers.
  config::location::Pointer pointer() const {
    return config::location::Pointer::read(config::default_dir());
  }

  ::tarnwick::testing::TempDir home{"tarnwick-data-dir"};
  WindowId win = 0;
  int restarts = 0;
  bool fail_restart = false;

 private:
  std::optional<std::string> saved_xdg_, saved_env_;
};

TEST_F(DataDir, UseRecordsTheFolderAndRestartsOnlyWhenAsked) {
  const fs::path other = home / "elsewhere";
  fs::create_directories(other);
  shell->data_dir_action({Shell::DataDirRequest::Kind::Use, other}, win);
  // Recorded before the question is answered: the answer decides about the restart, not about the
  // change.
  EXPECT_EQ(pointer().data_dir, other);
  auto shown = confirms(*shell, win);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->title(), "Restart Tarnwick Terminal");
  EXPECT_EQ(
      shown[0]->subtitle_text(),
      "After restarting, " + other.string() +
          " is used; the data now stays where it is. Restarting disconnects every connection.");
  // Declining leaves the change for the next start.
  shown[0]->events().send(dialogs::confirm::Cancel{});
  settle();
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(confirms(*shell, win).empty());

  // The same folder again, now accepted; a choice already recorded still brings up the question.
  shell->data_dir_action({Shell::DataDirRequest::Kind::Use, other}, win);
  // at(0) throws if no dialog is open, which fails the test instead of reading past the end.
  confirms(*shell, win).at(0)->events().send(dialogs::confirm::Accept{});
  settle();
  // Accepting gives one restart, one quit and one save, where declining gave none of them.
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(rec->count("save"), 1) << "the layout is kept for the restarted program";
}

TEST_F(DataDir, AFailedRestartIsShownAndTheProgramGoesOn) {
  fail_restart = true;
  shell->data_dir_action({Shell::DataDirRequest::Kind::Use, home / "b"}, win);
  confirms(*shell, win).at(0)->events().send(dialogs::confirm::Accept{});
  settle();
  // The attempt was made and counted; because it failed, the quit that normally follows must not
  // happen.
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(quits, 0);
  auto shown = confirms(*shell, win);
  // Still one dialog: the question has gone and the error stands in its place.
  ASSERT_EQ(shown.size(), 1u);
  const auto texts = body_texts(*shown[0]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Could not start: permission denied"),
            texts.end())
      << ::testing::PrintToString(texts);
}

TEST_F(DataDir, AMoveIntoTheDataFolderIsRefusedAndNothingRecorded) {
  config::use_location({dir, config::location::Source::Default});
  // The data folder can be fixed once per process. If another test came first, "inner" would not
  // lie inside the folder in use, and the check would mean nothing.
  if (config::config_dir() != dir) GTEST_SKIP() << "another test fixed this process's data folder";
  shell->data_dir_action({Shell::DataDirRequest::Kind::Move, dir / "inner"}, win);
  // Equal to a default-made pointer, so nothing at all was recorded, not even a move to be refused
  // later.
  EXPECT_EQ(pointer(), config::location::Pointer{});
  auto shown = confirms(*shell, win);
  ASSERT_EQ(shown.size(), 1u);
  // This title belongs to the error; the restart question would carry "Restart Tarnwick Terminal".
  EXPECT_EQ(shown[0]->title(), "Data directory");
  EXPECT_EQ(restarts, 0);
}

class StartupLog : public ShellTest {};

TEST_F(StartupLog, EachClosedWindowLogsOneLine) {
  // The logger is installed once a process: the check runs in a fresh child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can hand back only an exit status, so it counts there and ends with 0 when the log
  // had one line after the first removal and two at the end, and with 3 otherwise. Removing the
  // same window twice must not add a line.
  EXPECT_EXIT(
      {
        struct Kept : log::Logger {
          int closed = 0;
          bool enabled(log::Level, std::string_view) const override { return true; }
          void log(const log::Record& r) override { closed += r.message == "window closed"; }
          void flush() override {}
        };
        static Kept kept;
        log::install(&kept);
        log::set_level(log::Level::Info);
        const WindowId a = open()->id();
        const WindowId b = open()->id();
        shell->remove_window(a);
        const int after_first = kept.closed;
        shell->remove_window(a);  // gone already: nothing more
        shell->remove_window(b);
        std::exit(after_first == 1 && kept.closed == 2 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// A start that could lock nothing on its data folder says so, with the folder and the reason.
TEST(StartupToast, TellsOfAStartWithoutTheSingleInstanceGuard) {
  i18n::set_locale(i18n::Locale::english());
  // A claim that holds the lock gives no notice; the one below, made from an error number alone,
  // does.
  EXPECT_FALSE(startup::unguarded_notice(instance::Claim(7, -1), "/d")) << "guarded: no toast";
  auto n = startup::unguarded_notice(instance::Claim(ENOLCK), "/d");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->warning);
  EXPECT_EQ(n->body,
            "The data directory /d cannot be locked (the file system cannot lock files). Changes "
            "may not be saved in this run, and a second start on the same directory would not be "
            "stopped.");
}

TEST(StartupToast, TellsOfThisStartsDataMove) {
  i18n::set_locale(i18n::Locale::english());
  using config::IoError;
  using config::location::Moved;
  using config::location::MoveFailed;
  // An empty outcome means that this start had no move to carry out.
  EXPECT_FALSE(startup::move_notice(std::nullopt)) << "no move, no toast";
  // An outcome with the toast it must give. In the first case the second error, EROFS, is not
  // told: the body names only why the move failed. A move that worked but left files behind is
  // still a warning, so of the four outcomes just the complete move comes without one.
  struct Case {
    config::location::MoveOutcome outcome;
    std::string body;
    bool warning;
  };
  const Case cases[] = {
      {MoveFailed{IoError::from_errno(ENOSPC), IoError::from_errno(EROFS)},
       "Moving the data failed; it stays where it was: no space left on the disk", true},
      {MoveFailed{IoError::invalid_input(config::location::kInsideMessage), std::nullopt},
       "Moving the data failed; it stays where it was: the new place is inside the data folder",
       true},
      {Moved{"/home/u/data", std::nullopt}, "The data was moved to /home/u/data.", false},
      {Moved{"/home/u/data", IoError::from_errno(EACCES)},
       "The data was moved to /home/u/data. Some files at the old place could not be removed; you "
       "can delete "
       "them yourself: permission denied",
       true},
  };
  for (const auto& c : cases) {
    auto n = startup::move_notice(c.outcome);
    // The body goes into the message because the loop has no trace of its own to tell which case
    // failed.
    ASSERT_TRUE(n) << c.body;
    EXPECT_EQ(n->icon, "folder");
    EXPECT_EQ(n->title, "Data directory");
    EXPECT_EQ(n->body, c.body);
    EXPECT_EQ(n->warning, c.warning) << c.body;
    EXPECT_FALSE(n->action);
    EXPECT_FALSE(n->window) << "shown in the current window";
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
