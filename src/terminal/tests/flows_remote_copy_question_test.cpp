// A program's clipboard write as the shell handles it: the question, the answers kept for the
// run or for good, and the notices for a refused or oversized write.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "flows_fixture.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::app::testing {
namespace {

using config::settings::LocalCopy;
using config::settings::RemoteCopy;
using dialogs::confirm::Accept;
using dialogs::confirm::Cancel;
using dialogs::confirm::Decline;

model::Machine server() {
  model::Machine m;
  m.id = 7;
  m.name = "Build server";
  m.short_name = "build";
  m.host = "build.example";
  return m;
}

struct CopyShell : FlowsShell {
  std::shared_ptr<FakeTerminal> local = live_terminal();
  std::shared_ptr<FakeTerminal> remote = live_terminal();
  WindowId win = 0;

  explicit CopyShell(RemoteCopy policy, LocalCopy local_grant = LocalCopy::Ask) {
    flows->update_setting(*shell, [&](config::Settings& s) {
      s.terminal.remote_copy = policy;
      s.terminal.remote_copy_local = local_grant;
    });
    remote->local = false;
    auto view = workspace({local});
    // Side by side, both on screen: a copy from a tab out of sight waits until it is shown.
    EXPECT_FALSE(view->add_tab(server(), model::TabKind::Terminal, remote,
                               workspace::Place::right_column()));
    win = open(std::move(view));
    QGuiApplication::clipboard()->setText("before");
  }
  void copy(FakeTerminal& from, std::optional<std::string> text) {
    from.fire(content::ContentEvent::ClipboardWrite{std::move(text), false});
    settle();
  }
  std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
  std::size_t modals() { return shell->has_modal(win) ? shell->stack(win)->views().size() : 0; }
  // The newest toast as (id, title); other tests' toasts may still be in the shared list.
  std::pair<std::uint64_t, std::string> newest_toast() const {
    const auto& items = toast::init().items();
    if (items.empty()) return {0, ""};
    return {items.back().id, items.back().notice.title};
  }
};

TEST(FlowsRemoteCopyQuestion, OneQuestionAtATimeAndItsAnswerHoldsForTheRun) {
  CopyShell f(RemoteCopy::Ask);
  f.copy(*f.local, "first");
  auto q = f.question(f.win);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->title(), "Let This computer write to the clipboard?");
  EXPECT_EQ(q->width(), 480);

  f.copy(*f.local, "second");  // the same place: "Allow" writes the newest text
  f.copy(*f.remote, "other");  // another place meanwhile: dropped
  EXPECT_EQ(f.modals(), 1u);
  EXPECT_EQ(f.clipboard(), "before");

  ASSERT_TRUE(f.answer(f.win, Accept{}));
  EXPECT_EQ(f.clipboard(), "second");
  f.copy(*f.local, "third");  // allowed for the run: no question
  EXPECT_FALSE(f.question(f.win));
  EXPECT_EQ(f.clipboard(), "third");

  // The server is asked on its own; Escape records nothing, so it is asked again.
  f.copy(*f.remote, "from the server");
  ASSERT_TRUE(f.question(f.win));
  ASSERT_TRUE(f.answer(f.win, Cancel{}));
  f.copy(*f.remote, "again");
  ASSERT_TRUE(f.answer(f.win, Decline{}));
  f.copy(*f.remote, "denied");
  EXPECT_FALSE(f.question(f.win));
  EXPECT_EQ(f.clipboard(), "third");
  // Nothing of that was remembered beyond the run.
  EXPECT_EQ(config::SettingsFile::load(f.dir.path()).settings.terminal.remote_copy_local,
            LocalCopy::Ask);
}

// The excerpt is readable on the dialog's card: written in the palette's text colour.
TEST(FlowsRemoteCopyQuestion, ThePreviewIsWrittenInTheTextColour) {
  CopyShell f(RemoteCopy::Ask);
  f.copy(*f.local, "shown text");
  ASSERT_TRUE(f.question(f.win));
  auto* window = f.FlowsShell::win(f.win).handle.data();
  ASSERT_TRUE(window);
  QLabel* shown = nullptr;
  for (auto* l : window->findChildren<QLabel*>()) {
    if (l->text() == "shown text") shown = l;
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->palette().color(QPalette::WindowText),
            ui::qcolor(ui::look::current().palette->text));
}

TEST(FlowsRemoteCopyQuestion, RememberedAnswersForLocalTerminalsAreSaved) {
  struct Case {
    const char* name;
    dialogs::ConfirmEvent answer;
    LocalCopy saved;
  } cases[] = {
      {"allow", Accept{true}, LocalCopy::Allow},
      {"deny", Decline{true}, LocalCopy::Deny},
  };
  for (const auto& c : cases) {
    CopyShell f(RemoteCopy::Ask);
    f.copy(*f.local, "text");
    auto q = f.question(f.win);
    ASSERT_TRUE(q) << c.name;
    ASSERT_TRUE(f.answer(f.win, c.answer)) << c.name;
    EXPECT_EQ(f.shell->settings().terminal.remote_copy_local, c.saved) << c.name;
    EXPECT_EQ(config::SettingsFile::load(f.dir.path()).settings.terminal.remote_copy_local, c.saved)
        << c.name;
  }
}

TEST(FlowsRemoteCopyQuestion, RefusedAndOversizedWritesAreToldNotWritten) {
  {
    CopyShell f(RemoteCopy::Off);
    f.copy(*f.local, "one");
    const auto told = f.newest_toast();
    EXPECT_EQ(told.second, "Remote copy blocked");
    f.copy(*f.remote, "two");
    f.copy(*f.local, std::nullopt);
    EXPECT_EQ(f.newest_toast(), told);  // once per run
    EXPECT_EQ(f.clipboard(), "before");
    EXPECT_FALSE(f.question(f.win));
  }
  {
    CopyShell f(RemoteCopy::Allow);
    f.copy(*f.remote, std::nullopt);
    EXPECT_EQ(f.newest_toast().second, "Remote copy too large");
    EXPECT_EQ(f.clipboard(), "before");
    f.copy(*f.remote, "fits");
    EXPECT_EQ(f.clipboard(), "fits");
  }
  {
    // A denied local grant drops even the oversized notice.
    CopyShell f(RemoteCopy::Ask, LocalCopy::Deny);
    const auto before = f.newest_toast();
    f.copy(*f.local, std::nullopt);
    f.copy(*f.local, "text");
    EXPECT_EQ(f.newest_toast(), before);
    EXPECT_EQ(f.clipboard(), "before");
    EXPECT_FALSE(f.question(f.win));
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
