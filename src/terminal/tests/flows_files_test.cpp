// The files tab opened by the connect flows against a real sshd on 127.0.0.1: the tab appears
// at the destination, its prompts are the shell's dialogs on the window's stack (a rename
// through the name prompt, an overwrite through the conflict prompt), a second opening of the
// same machine reuses the tab, and a loss is reconnected by the shell.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "terminal/app/connect/records.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using connect::Dest;
using content::files::FilesTab;

// Drives the connect flow into a files tab, then checks the result through the tab, the window's
// dialog stack and the disk. The server runs on this same machine, so a remote folder is just a
// temporary directory the tests can read and write directly. HOME points at a temporary folder
// while a fixture lives, with the old value read before it is replaced. Progress comes from the
// event loop, so each step is polled with until() before the next one relies on it.
struct Home {
  t::TempDir dir{"tarnwick-home"};
  QByteArray old = qgetenv("HOME");
  Home() { qputenv("HOME", QByteArray::fromStdString(dir.path().string())); }
  ~Home() { qputenv("HOME", old); }
};

// Member order matters: home is built before fx and destroyed after it, so the shell never runs
// with the user's own HOME.
struct FilesFlows : ::testing::Test {
  Home home;
  FlowsShell fx;
  ConnectServices* services = nullptr;
  WindowId win = 0;
  t::TempDir remote{"tarnwick-files-flow"};

  void SetUp() override {
    // The timing is shared by all files tabs in the process, which is why TearDown puts the
    // defaults back.
    FilesTab::timing() = content::Timing{
        std::chrono::milliseconds(50), std::chrono::milliseconds(50), std::chrono::milliseconds(5)};
    auto s = std::make_unique<ConnectServices>();
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
  }
  void TearDown() override { FilesTab::timing() = {}; }
  Shell& shell() { return *fx.shell; }
  workspace::WorkspaceView* ws() { return fx.win(win).workspaces.front().view.get(); }
  config::Connection saved(const t::Sshd& sshd) {
    auto c = to_sshd(1, sshd, "box");
    EXPECT_TRUE(shell().store().change([&](config::Connections& cat) { cat.upsert(c); }));
    return c;
  }
  // Files tabs in the model's order. A tab recorded as Files whose content is not a FilesTab is
  // passed over.
  std::vector<std::shared_ptr<FilesTab>> tabs() {
    std::vector<std::shared_ptr<FilesTab>> out;
    for (const auto& [tab, record] : ws()->model().tabs) {
      if (record.kind != model::TabKind::Files) continue;
      if (auto f = ws()->content_of<FilesTab>(tab)) out.push_back(f);
    }
    return out;
  }
  std::shared_ptr<FilesTab> tab() {
    auto all = tabs();
    return all.empty() ? nullptr : all.front();
  }
  // Starts the flow and waits for a files tab that is ready and has finished loading. With a tab
  // already open this can hold before the new folder is reached, so a caller reopening must also
  // wait for the path.
  bool open_at(const config::Connection& c, std::optional<std::string> folder) {
    shell().begin_connect(
        c, Dest{Dest::Files{std::move(folder), workspace::Place::right_column(), ws()->id()}}, win);
    return until([&] {
      // Any question the flow raises is accepted inside the poll, because it can appear at any
      // moment and the flow would otherwise wait for an answer.
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      auto f = tab();
      return f && f->ready() && !f->loading();
    });
  }
  // Null when the stack is missing or empty, or when a dialog of another type is on top. Deferred
  // steps run first, so a dialog just opened or closed is counted.
  template <class D>
  std::shared_ptr<D> top() {
    fx.settle();
    auto* stack = shell().stack(win);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<D>(*stack->top());
  }
  // Turns a name into the row click_row() expects. visible() holds indexes into entries(): with an
  // order of {2, 0}, the file at entry 0 is at row 1. An unknown name fails the test but still
  // returns row 0.
  std::size_t position(const std::string& name) {
    auto f = tab();
    const auto& order = f->visible();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (f->entries()[order[i]].name == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
};

TEST_F(FilesFlows, TheTabOpensAtTheFolderAndItsPromptsAreTheShellsDialogs) {
  t::Sshd sshd;
  const auto c = saved(sshd);
  t::write_file(remote / "old.txt", "server bytes");
  ASSERT_TRUE(open_at(c, remote.path().string())) << sshd.log();
  auto f = tab();
  EXPECT_EQ(f->path(), remote.path().string());
  EXPECT_EQ(f->download_dir(), shell().download_dir());

  // A rename through the name prompt on the window's stack.
  f->click_row(position("old.txt"), 1, {});
  f->ask_rename();
  std::shared_ptr<dialogs::files::NamePrompt> name;
  ASSERT_TRUE(until([&] { return (name = top<dialogs::files::NamePrompt>()) != nullptr; }));
  EXPECT_EQ(name->name_input()->text(), "old.txt");
  name->name_input()->setText("new.txt");
  name->submit();
  ASSERT_TRUE(until([&] { return fs::exists(remote / "new.txt"); }));
  ASSERT_TRUE(until([&] { return !top<dialogs::files::NamePrompt>(); })) << "closed by the tab";

  // An overwrite through the conflict prompt reaches the job.
  const auto local = shell().download_dir();
  fs::create_directories(local);
  // Same name, different bytes: the clash raises the prompt, and the change to "server bytes"
  // proves the overwrite happened.
  t::write_file(local / "new.txt", "local bytes");
  // The listing must have settled after the rename, or position() may not find the new name.
  ASSERT_TRUE(until([&] { return !f->loading(); }));
  f->click_row(position("new.txt"), 1, {});
  f->download();
  std::shared_ptr<dialogs::files::ConflictPrompt> clash;
  ASSERT_TRUE(until([&] { return (clash = top<dialogs::files::ConflictPrompt>()) != nullptr; }));
  EXPECT_EQ(clash->subtitle(), "The local folder already has a file with this name.");
  clash->answer(transfer::Choice::Overwrite);
  ASSERT_TRUE(until([&] { return t::read_file(local / "new.txt") == "server bytes"; }));
  ASSERT_TRUE(until([&] { return !top<dialogs::files::ConflictPrompt>(); }));

  // Opening the machine's files again goes to the existing tab.
  fs::create_directory(remote / "sub");
  ASSERT_TRUE(open_at(c, (remote / "sub").string()));
  EXPECT_EQ(tabs().size(), 1u);
  ASSERT_TRUE(until([&] { return tab()->path() == (remote / "sub").string(); }));
}

TEST_F(FilesFlows, ALostConnectionIsReconnectedByTheShell) {
  t::Sshd sshd;
  const auto c = saved(sshd);
  ASSERT_TRUE(open_at(c, remote.path().string())) << sshd.log();
  auto f = tab();
  // Taken before the loss, so a higher number later tells a new connection from the old one.
  const auto before = f->generation();
  FilesTab::timing().second = std::chrono::milliseconds(100);
  sshd.stop_all();
  // The loss must be noticed before the server returns; otherwise the test could go on without the
  // tab ever having dropped.
  ASSERT_TRUE(until([&] { return !f->ready(); }));
  sshd.start();
  ASSERT_TRUE(until([&] { return f->ready() && f->generation() > before && !f->loading(); }))
      << sshd.log();
  EXPECT_EQ(f->path(), remote.path().string()) << "back to the same folder";
  // Holding f keeps the first tab alive, so equal pointers mean the very same object.
  EXPECT_EQ(tab(), f) << "the same tab reconnected";
}

}  // namespace
}  // namespace tarnwick::app::testing
