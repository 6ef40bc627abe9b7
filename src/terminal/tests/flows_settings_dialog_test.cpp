// The settings dialog as the shell runs it, on real files: Save and Apply write only what the
// dialog changed (an outside edit made meanwhile survives), a file that does not parse or has no
// room for a key is reported, bad values are told once, a TERM applied reaches a real sshd, and
// the data-directory card's request is recorded for the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/location.hpp"
#include "flows_fixture.hpp"
#include "ssh/tests/server.hpp"
#include "ssh/tuning.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/toasts/toast_layer.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/settings/config_file.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/notice_room.hpp"

namespace tarnwick::app::testing {
namespace {

namespace fs = std::filesystem;
using settings::SettingsDialog;

// Returns the whole file as one string. A missing file gives an empty string rather than a
// failure, so a check that text is absent proves little by itself.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// An outside edit whose modification time surely differs from the one last seen.
void edit_by_hand(const fs::path& p, const std::string& text) {
  // The old time has to be taken before the write, which gives the file a new one.
  struct stat st {};
  ::stat(p.c_str(), &st);
  tarnwick::testing::write_file(p, text);
  timespec times[2];
  // The access time is left alone; with this marker the seconds field beside it is ignored.
  times[0].tv_nsec = UTIME_OMIT;
  // Whole seconds, one past the old time: 100.7 s becomes 101.0 s. Each edit thus moves the time
  // forward, however quickly the edits follow one another.
  times[1].tv_sec = st.st_mtim.tv_sec + 1;
  times[1].tv_nsec = 0;
  // A gtest ASSERT returns from the function it stands in, so this helper must return void, and a
  // failure here ends the helper but not the test that called it.
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// Replaces the first occurrence of `from`, which need not be a full line. When it is absent the
// test is marked failed and the text comes back unchanged. Callers end a number with a space, as
// in "keepalive = 15 ", so that 150 would not match.
std::string with_line(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Pairs the lines by position and returns those of `b` that differ: "x\ny" against "x\nz" gives
// {"z"}. It stops at the end of the shorter text, and one inserted line would shift all that
// follow, so the caller also compares the line counts.
std::vector<std::string> differing_lines(const std::string& a, const std::string& b) {
  std::vector<std::string> out;
  std::istringstream x(a), y(b);
  for (std::string l, r; std::getline(x, l) && std::getline(y, r);)
    if (l != r) out.push_back(r);
  return out;
}

// A running shell with one window on a live terminal. The member initialisers run after the base
// constructor, so the shell exists by the time the window is opened.
struct Dialog : FlowsShell {
  using FlowsShell::FlowsShell;
  WindowId wid = open(workspace({live_terminal()}));
  fs::path path = dir.path() / "settings.toml";

  // Opens the dialog on the fixture's window and returns it. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value; the pointer may therefore be null, and a
  // test should assert it before use.
  std::shared_ptr<SettingsDialog> opened(int page = 0) {
    flows->open_settings(*shell, wid, page);
    settle();
    auto d = flows->settings_dialog(*shell);
    EXPECT_TRUE(d);
    return d;
  }
  // Looks only at the stack of the window asked about, so it also tells which window holds the
  // dialog. A window without a stack counts as having none.
  bool on_stack(WindowId w) {
    auto* s = shell->find_stack(w);
    return s && !s->of<SettingsDialog>().empty();
  }
};

TEST(FlowsSettingsDialog, SaveWritesTheTwoChangedLinesAndCloses) {
  Dialog f;
  // Read before the dialog opens, so that a write caused by merely opening it would show up as a
  // difference too.
  const std::string before = read(f.path);
  auto d = f.opened();
  ASSERT_TRUE(d);
  EXPECT_TRUE(f.on_stack(f.wid));
  d->go(settings::Page::TerminalBasics);
  // One change goes through the page's input and the other, below, straight into the working copy;
  // Save has to pick up both.
  d->scrollback_input()->setText("5000");
  d->go(settings::Page::MouseClipboard);
  d->working().terminal.copy = config::settings::CopyMode::Select;
  // True is Save, which closes the dialog once everything is written. Other tests pass false for
  // Apply and go on using the open dialog.
  d->save(true);
  f.settle();
  EXPECT_FALSE(f.on_stack(f.wid)) << "Save closes the dialog";
  const std::string after = read(f.path);
  // Equal line counts are what make the line-by-line comparison below meaningful.
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'),
            std::count(before.begin(), before.end(), '\n'));
  EXPECT_EQ(differing_lines(before, after).size(), 2u) << after;
  EXPECT_NE(after.find("scrollback = 5000"), std::string::npos);
  EXPECT_NE(after.find("copy = \"select\""), std::string::npos);
  EXPECT_EQ(std::count(after.begin(), after.end(), '#'),
            std::count(before.begin(), before.end(), '#'))
      << "every comment is still there";
  // The running shell has the new value as well, not only the file.
  EXPECT_EQ(f.shell->settings().terminal.scrollback, 5000u);
}

TEST(FlowsSettingsDialog, ASmallWindowStillShowsSave) {
  Dialog f;
  auto* window = f.win(f.wid).handle.data();
  ASSERT_TRUE(window);
  window->resize(520, 320);
  f.settle();
  auto d = f.opened();
  ASSERT_TRUE(d);
  f.settle();
  QWidget* save = nullptr;
  // A search by name also finds hidden widgets, so only a visible one is accepted.
  for (auto* w : window->findChildren<QWidget*>(QStringLiteral("settings-save")))
    if (w->isVisible()) save = w;
  ASSERT_TRUE(save);
  // A widget's position is relative to its parent, so it is mapped to the window first. The
  // containment check then needs the whole button inside, not just its corner.
  const QRect at(save->mapTo(window, QPoint(0, 0)), save->size());
  EXPECT_TRUE(window->rect().contains(at))
      << "window " << window->width() << "x" << window->height() << ", Save at " << at.x() << ","
      << at.y();
}

// The notices shown while the dialog is open (a settings file that does not parse, two scripts
// stopped at their memory limit) never lie over its card, in the smallest window and a large
// one, in every language: the footer's buttons are seen and take the click.
TEST(FlowsSettingsDialog, NoToastLiesOverTheDialogAndItsButtonsTakeTheClick) {
  Dialog f;
  auto* window = f.win(f.wid).handle.data();
  ASSERT_TRUE(window);
  toast::ToastLayer* layer = nullptr;
  // children() lists direct children only, so this relies on the toast layer being placed right
  // under the window.
  for (auto* child : window->children())
    if (auto* l = dynamic_cast<toast::ToastLayer*>(child)) layer = l;
  ASSERT_TRUE(layer);
  auto& toasts = toast::init();
  for (const QSize size : {QSize(900, 560), QSize(1440, 920)}) {
    window->resize(size);
    f.settle();
    for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
      const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(size.width()));
      // Set before the dialog opens, so that its card and the notices are laid out with this
      // language's text lengths.
      i18n::set_locale(locale);
      auto d = f.opened();
      ASSERT_TRUE(d);
      // The syntax error as the program tells it, then the scripts' notices.
      // (A line of its own in each language, so each is a new problem, told anew.)
      edit_by_hand(f.path, std::string(l, '\n') + "[general]\nlanguage = \"en\n");
      // Called directly so the test need not wait for the shell to notice the edit by itself.
      f.flows->check_settings_file(*f.shell);
      const std::string stopped = i18n::tf(i18n::Key::ext_run_memory, {{"mb", "64"}});
      for (const char* script : {"disk-check", "server-status"})
        toast::show({"bolt", script, stopped, std::nullopt, f.wid, true});
      f.settle();
      // One notice for the settings file and one for each of the two scripts.
      ASSERT_EQ(layer->cards().size(), 3u);
      QWidget* card = ui::notice_room::open_card(*window);
      ASSERT_TRUE(card);
      // The card and the toasts have different parents, so both rectangles are brought into window
      // coordinates before they are compared.
      const QRect card_at(card->mapTo(window, QPoint()), card->size());
      for (const auto* t : layer->cards()) {
        const QRect at(t->mapTo(window, QPoint()), t->size());
        EXPECT_FALSE(at.intersects(card_at))
            << "toast at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
            << " over the card at " << card_at.x() << "," << card_at.y() << " " << card_at.width()
            << "x" << card_at.height();
        EXPECT_TRUE(window->rect().contains(at));
      }
      for (const char* id : {"settings-cancel", "settings-apply", "settings-save"}) {
        QWidget* button = nullptr;
        for (auto* w : card->findChildren<QWidget*>(QString::fromLatin1(id)))
          if (w->isVisible()) button = w;
        ASSERT_TRUE(button) << id;
        const QPoint middle = button->mapTo(window, button->rect().center());
        // childAt gives the innermost visible widget at that point, so a toast lying over the
        // button would be returned instead of it. A child of the button itself still counts as a
        // hit.
        QWidget* hit = window->childAt(middle);
        EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
            << id << " is covered by " << (hit ? hit->objectName().toStdString() : "nothing");
      }
      while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
      // The toasts are emptied above and the dialog is closed here so that the next pass starts
      // clean; leftovers would upset the count of three cards.
      d->escape();
      f.settle();
      ASSERT_FALSE(f.on_stack(f.wid));
    }
  }
  // The language is shared by the whole process, and later tests compare English texts.
  i18n::set_locale(i18n::Locale::english());
}

TEST(FlowsSettingsDialog, OneDialogInTheWholeProgram) {
  Dialog f;
  const auto second = f.open(f.workspace({live_terminal()}));
  auto d = f.opened();
  // A request from the second window must lead to the dialog already open in the first: nothing is
  // stacked here, and the pointer compared below is the same object.
  f.flows->open_settings(*f.shell, second, 0);
  f.settle();
  EXPECT_FALSE(f.on_stack(second));
  EXPECT_EQ(f.flows->settings_dialog(*f.shell), d);
  d->escape();
  f.settle();
  EXPECT_FALSE(f.on_stack(f.wid));
}

TEST(FlowsSettingsDialog, AnOutsideEditSurvivesApplyAndSave) {
  Dialog f;
  auto d = f.opened();
  // Made after the dialog opened, so its working copy still holds 15 while the file says 60.
  edit_by_hand(f.path, with_line(read(f.path), "keepalive = 15 ", "keepalive = 60 "));
  f.flows->check_settings_file(*f.shell);
  f.settle();
  EXPECT_EQ(d->working().ssh.keepalive, 15u) << "the working copy is the user's";
  d->working().theme = config::settings::Theme::Light;
  // The user changed only the theme. Writing out the whole working copy would put the stale 15
  // back over the 60.
  d->save(false);
  f.settle();
  EXPECT_NE(read(f.path).find("keepalive = 60 "), std::string::npos);
  EXPECT_NE(read(f.path).find("theme = \"light\""), std::string::npos);
  EXPECT_EQ(d->working().ssh.keepalive, 60u) << "after the write both copies are the file's";
  EXPECT_EQ(d->baseline(), d->working());
  EXPECT_FALSE(d->dirty());

  // A second round on the same dialog, now starting from the copies renewed by Apply and ending
  // with Save.
  edit_by_hand(f.path, with_line(read(f.path), "keepalive = 60 ", "keepalive = 90 "));
  f.flows->check_settings_file(*f.shell);
  d->working().ssh.term = "vt100";
  d->save(true);
  f.settle();
  EXPECT_NE(read(f.path).find("keepalive = 90 "), std::string::npos);
  EXPECT_EQ(f.shell->settings().ssh.term, "vt100");
}

TEST(FlowsSettingsDialog, ASyntaxErrorBlocksSavingAndIsShown) {
  Dialog f;
  auto d = f.opened();
  const std::string broken = "[general]\nlanguage = \"en\n";
  edit_by_hand(f.path, broken);
  f.flows->check_settings_file(*f.shell);
  f.settle();
  ASSERT_TRUE(d->file_view().syntax_error) << "the open dialog was handed the new file";
  EXPECT_EQ(d->file_view().syntax_error->line, 2u);
  d->working().theme = config::settings::Theme::Light;
  d->save(true);
  f.settle();
  EXPECT_TRUE(f.on_stack(f.wid));
  EXPECT_EQ(d->status(), std::string(i18n::t(i18n::Key::settings_save_blocked)));
  // The refused save leaves the file exactly as it was, broken line included.
  EXPECT_EQ(read(f.path), broken);
  EXPECT_TRUE(d->dirty()) << "Apply stays active after a failure";
  EXPECT_EQ(settings::config_file::marks(d->file_view()), (std::vector<std::uint32_t>{2}));
}

TEST(FlowsSettingsDialog, AKeyWithNoRoomIsNamedAndTheRestSaved) {
  Dialog f;
  // This is valid TOML, but it makes `keys` a number, so there is no table in which a shortcut
  // could be stored.
  edit_by_hand(f.path, "keys = 5\n");
  f.flows->check_settings_file(*f.shell);
  auto d = f.opened();
  d->working().keys["tab.close"] = *config::KeyCombo::parse("ctrl+shift+w");
  d->working().ssh.term = "vt220";
  d->save(true);
  f.settle();
  EXPECT_TRUE(f.on_stack(f.wid)) << "not everything was written";
  ASSERT_TRUE(d->status());
  EXPECT_NE(d->status()->find("keys.tab.close"), std::string::npos) << *d->status();
  // The whole text is compared to show both halves of the result: the number at `keys` is not
  // replaced by a table, and the missing [ssh] table is added after a blank line.
  EXPECT_EQ(read(f.path), "keys = 5\n\n[ssh]\nterm = \"vt220\"\n");
  EXPECT_EQ(d->baseline().ssh.term, "vt220") << "the baseline is what the file holds";
  EXPECT_TRUE(d->working().keys.count("tab.close")) << "the refused value stays in the dialog";
}

TEST(FlowsSettingsDialog, ABadValueIsToldOnceAndItsToastOpensConfigAndData) {
  auto& toasts = toast::init();
  FlowsShell f;
  // The flows are stopped while the file is changed, so that the bad value is first met by the
  // start below.
  f.stop();
  const auto path = f.dir.path() / "settings.toml";
  tarnwick::testing::write_file(
      path, with_line(read(path), "scrollback = 10000", "scrollback = \"lots\""));
  // The program's one list keeps at most four plain toasts: earlier tests' toasts would make
  // room for this one by dropping the oldest, and the count would not move.
  while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
  const std::size_t before = toasts.items().size();
  f.start();  // as at program start
  const auto win = f.open(f.workspace({live_terminal()}));
  ASSERT_EQ(toasts.items().size(), before + 1);
  // A copy, so the action can still be run whatever happens to the list in the meantime.
  const auto notice = toasts.items().back().notice;
  ASSERT_TRUE(notice.action);
  f.flows->check_settings_file(*f.shell);  // nothing changed on disk: nothing told again
  EXPECT_EQ(toasts.items().size(), before + 1);

  (*notice.action->run)(win);
  f.settle();
  auto d = f.flows->settings_dialog(*f.shell);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->page(), settings::Page::ConfigData);
  // A string where a number belongs still parses, so it is reported as a diagnostic of one key and
  // not as a syntax error.
  ASSERT_EQ(d->file_view().diagnostics.size(), 1u);
  EXPECT_EQ(d->file_view().diagnostics[0].key, "terminal.scrollback");

  // Mended by hand: the notice goes, and the open dialog shows the file without the problem.
  edit_by_hand(path, with_line(read(path), "scrollback = \"lots\"", "scrollback = 10000"));
  f.flows->check_settings_file(*f.shell);
  f.settle();
  EXPECT_EQ(toasts.items().size(), before);
  EXPECT_TRUE(d->file_view().diagnostics.empty());

  // Mended in the same edit that brought a syntax error: only the syntax error is told, counted
  // once, and its notice takes the place of the old one.
  edit_by_hand(path, with_line(read(path), "scrollback = 10000", "scrollback = \"lots\""));
  f.flows->check_settings_file(*f.shell);
  f.settle();
  // The value was right in between, so the same mistake counts as a new problem and is told again.
  ASSERT_EQ(toasts.items().size(), before + 1);
  // Adds a key with no value after the mended line, which TOML does not allow.
  edit_by_hand(path,
               with_line(read(path), "scrollback = \"lots\"", "scrollback = 10000\nbroken = "));
  f.flows->check_settings_file(*f.shell);
  f.settle();
  ASSERT_TRUE(d->file_view().syntax_error);
  // One and not two: the earlier complaint about scrollback is not carried along beside the syntax
  // error.
  EXPECT_EQ(d->file_view().problems(), 1u);
  ASSERT_EQ(toasts.items().size(), before + 1);
  EXPECT_EQ(toasts.items().back().notice.title,
            std::string(i18n::t(i18n::Key::settings_problems_syntax)));
}

// A settings.toml that cannot be read is told with its reason, at start and at Save, never as a
// syntax error. A folder in its place fails for every account, root included.
TEST(FlowsSettingsDialog, AnUnreadableFileIsToldWithItsReason) {
  auto& toasts = toast::init();
  FlowsShell f;
  f.stop();
  const auto path = f.dir.path() / "settings.toml";
  // The file has to go first, since a directory cannot be created where a file stands.
  fs::remove(path);
  fs::create_directory(path);
  while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
  f.start();
  const auto win = f.open(f.workspace({live_terminal()}));
  ASSERT_EQ(toasts.items().size(), 1u);
  const std::string title = toasts.items().back().notice.title;
  EXPECT_NE(title, std::string(i18n::t(i18n::Key::settings_problems_syntax)));
  // The toast and the dialog's status line are both compared with this one text, so the reason
  // reads the same in both places.
  const std::string told = settings::config_file::syntax_text(*f.shell->settings_file().error);
  EXPECT_EQ(title, told);
  EXPECT_NE(told.find("settings.toml could not be read"), std::string::npos) << told;

  f.flows->open_settings(*f.shell, win, 0);
  f.settle();
  auto d = f.flows->settings_dialog(*f.shell);
  ASSERT_TRUE(d);
  // Gives Apply a change to write; otherwise the failure might never be reached.
  d->working().ssh.term = "vt220";
  d->save(false);
  f.settle();
  ASSERT_TRUE(d->status());
  EXPECT_EQ(*d->status(), told);
  EXPECT_TRUE(fs::is_directory(path)) << "nothing was written in its place";
}

TEST(FlowsSettingsDialog, TheTerminalTypeAppliedReachesAnSshServer) {
  Dialog f;
  auto d = f.opened(static_cast<int>(settings::Page::Ssh));
  d->working().ssh.term = "vt220";
  d->save(false);
  f.settle();
  // Applying updates the process-wide tuning. SSH sends the terminal type when a shell's terminal
  // is requested, so the connection below is made only after this.
  EXPECT_EQ(ssh::tuning::tuning().term, "vt220");

  ssh::test::Server server;
  auto h = server.connection.shell(80, 24);
  // The terminal may echo the typed line, but that contains "T=$TERM". Only the remote shell's
  // expansion can produce the "T=vt220" waited for below.
  h.commands.send(ssh::command::Input{ssh::test::bytes_of("echo \"T=$TERM\"\n")});
  std::string out;
  // Output can arrive split at any byte, so the pieces are joined and the search runs over all of
  // them.
  const bool seen = ssh::test::pop_until(h.events, [&](ssh::ShellEvent& e) {
    if (auto* o = std::get_if<ssh::shell_event::Output>(&e))
      out.append(o->bytes.begin(), o->bytes.end());
    return out.find("T=vt220") != std::string::npos;
  });
  EXPECT_TRUE(seen) << out;
  // Back to the defaults, or later tests in this process would connect as vt220.
  ssh::tuning::set_tuning(ssh::tuning::Tuning{});
}

// A configuration home of its own, so a recorded change never reaches the user's.
struct OwnConfigHome {
  tarnwick::testing::TempDir home{"tarnwick-config-home"};
  // Copies of the old values, since the pointer from getenv may not survive a setenv. An empty
  // optional means the variable was not set, which differs from being set to nothing.
  std::optional<std::string> xdg, env;
  OwnConfigHome() {
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) xdg = v;
    if (const char* v = std::getenv("TARNWICK_CONFIG_DIR")) env = v;
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    ::unsetenv("TARNWICK_CONFIG_DIR");
  }
  // Runs before the members are destroyed, so the environment stops naming the temporary folder
  // before that folder goes away.
  ~OwnConfigHome() {
    if (xdg) {
      ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    // No else is needed: the constructor has already unset this variable.
    if (env) ::setenv("TARNWICK_CONFIG_DIR", env->c_str(), 1);
  }
};

TEST(FlowsSettingsDialog, TheDataCardOpensTheFolderAndRecordsTheChange) {
  // Declared ahead of the shell so that the replaced environment is in place before it starts and
  // lasts until after it is gone.
  OwnConfigHome own;
  std::vector<fs::path> opened;
  ShellFlows::Options options;
  // Records the request in place of opening a real file manager. `opened` is captured by reference
  // and so is declared before the shell that uses it.
  options.open_folder = [&](const fs::path& p) { opened.push_back(p); };
  Dialog f(options);
  auto d = f.opened(static_cast<int>(settings::Page::ConfigData));
  ASSERT_TRUE(d);
  auto* window = f.win(f.wid).handle.data();
  auto click = [&](const char* id) {
    for (auto* w : window->findChildren<QWidget*>(QString::fromLatin1(id)))
      if (w->isVisible()) return QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    ADD_FAILURE() << id;
  };
  click("data-open");
  EXPECT_EQ(opened, std::vector<fs::path>{f.dir.path()});

  click("data-change");
  f.settle();
  ASSERT_TRUE(d->data_form());
  const fs::path other = own.home.path() / "elsewhere";
  d->data_form()->input->setText(QString::fromStdString(other.string()));
  click("data-use");
  f.settle();
  // Read back from disk, because the running shell keeps its present folder and only the next
  // start follows the recorded one.
  EXPECT_EQ(config::location::Pointer::read(config::default_dir()).data_dir, other);
  auto* stack = f.shell->find_stack(f.wid);
  ASSERT_TRUE(stack);
  const auto asked = stack->of<dialogs::Confirm>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->title(), "Restart Tarnwick Terminal");
  EXPECT_TRUE(f.on_stack(f.wid)) << "the settings stay under the question";
  asked[0]->events().send(dialogs::confirm::Cancel{});
  f.settle();
  EXPECT_EQ(f.quits, 0) << "declined: the change waits for the next start";
}

// The pages ask for files through the dialog's environment; the shell answers from the program's
// pickers, on the window the dialog stands in.
TEST(FlowsSettingsDialog, TheFileAndSaveRequestsReachThePickers) {
  Dialog f;
  // The answering ends of the two pickers, kept here so that the test decides when each answer
  // comes and what it is.
  std::optional<base::Reply<fs::path>> open, save;
  fs::path folder;
  std::string suggested;
  QWidget* parent = nullptr;
  pickers().open_file = [&](QWidget* p) {
    parent = p;
    auto [reply, answer] = base::oneshot<fs::path>();
    // emplace replaces the reply already used, so the same fake serves both the first pick and the
    // second.
    open.emplace(std::move(reply));
    return std::move(answer);
  };
  pickers().save_file = [&](QWidget*, const fs::path& in, const std::string& name) {
    folder = in;
    suggested = name;
    auto [reply, answer] = base::oneshot<fs::path>();
    save.emplace(std::move(reply));
    return std::move(answer);
  };
  auto d = f.opened();
  ASSERT_TRUE(d && d->env().pick_file && d->env().save_to);

  std::vector<std::optional<fs::path>> answers;
  d->env().pick_file([&](std::optional<fs::path> p) { answers.push_back(std::move(p)); });
  ASSERT_TRUE(open);
  EXPECT_EQ(parent, f.win(f.wid).handle.data());
  open->send(f.dir.path() / "a.png");
  d->env().pick_file([&](std::optional<fs::path> p) { answers.push_back(std::move(p)); });
  // A cancelled picker still answers: the callback gets an empty optional, the second entry
  // expected below.
  open->cancel();
  d->env().save_to(f.dir.path(), "out.toml",
                   [&](std::optional<fs::path> p) { answers.push_back(std::move(p)); });
  ASSERT_TRUE(save);
  EXPECT_EQ(folder, f.dir.path());
  EXPECT_EQ(suggested, "out.toml");
  save->send(f.dir.path() / "out.toml");
  // The pickers are shared by the program, and the fakes refer to this test's locals, so they must
  // not stay installed after it returns.
  pickers() = qt_pickers();
  const std::vector<std::optional<fs::path>> want{f.dir.path() / "a.png", std::nullopt,
                                                  f.dir.path() / "out.toml"};
  EXPECT_EQ(answers, want);
}

}  // namespace
}  // namespace tarnwick::app::testing
