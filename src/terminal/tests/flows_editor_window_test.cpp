// The editor window: remote files open there, each once, pictures as image tabs, and a new
// window takes the mark when the marked one is gone. The files carry no SFTP session here, so
// their tabs show a failed read; which tabs there are is what counts.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "flows_fixture.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/editor_window.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/image_view/image_tab.hpp"

namespace tarnwick::app::testing {
namespace {

using i18n::Key;

content::OpenFile file(std::optional<std::uint64_t> connection, std::string path,
                       bool image = false) {
  content::OpenFile f;
  f.machine.id = connection;
  f.machine.name = connection ? "box " + std::to_string(*connection) : "direct";
  f.path = path;
  f.name = path.substr(path.rfind('/') + 1);
  f.size = 12;
  f.image = image;
  return f;
}

struct Shown {
  std::string title;
  model::TabKind kind;
};

std::vector<Shown> tabs_of(const workspace::WorkspaceView& view) {
  std::vector<Shown> out;
  for (const auto& [id, tab] : view.model().tabs) out.push_back({tab.title, tab.kind});
  return out;
}

// The server chose these names: a bidi override would make "gpj.exe" read otherwise in the tab
// strip, the window's title and the close question, and an escape or a line break would reach
// the window manager. Both the first tab (in a new window) and a later one (in the window).
TEST(FlowsEditorWindow, TabsOfRemoteFilesShowTheirNamesDefused) {
  FlowsShell f;
  f.open(f.workspace({live_terminal()}));
  editor_window::open_file(*f.shell, file(1, "/srv/notes\u202Etxt.exe"));
  f.settle();
  ASSERT_TRUE(f.shell->editor_window());
  const Win* w = f.shell->find(*f.shell->editor_window());
  ASSERT_TRUE(w && w->handle && w->active_view());
  editor_window::open_file(*f.shell, file(1, "/srv/a\x1b[2Jb\nc.png", true));
  f.settle();
  std::vector<std::string> titles;
  for (const auto& s : tabs_of(*w->active_view())) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"notes\uFFFDtxt.exe", "a\u241B[2Jb\u240Ac.png"}));
  const auto shown = w->handle->windowTitle().toStdString();
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\u202E"), std::string::npos) << shown;
}

TEST(FlowsEditorWindow, FilesOpenOnceEachInOneWindowThatANewOneReplaces) {
  FlowsShell f;
  f.open(f.workspace({live_terminal()}));
  const auto windows_before = f.shell->windows().size();

  editor_window::open_file(*f.shell, file(1, "/etc/hosts"));
  f.settle();
  ASSERT_TRUE(f.shell->editor_window());
  const auto editor = *f.shell->editor_window();
  const Win* w = f.shell->find(editor);
  ASSERT_TRUE(w && w->handle);
  EXPECT_EQ(f.shell->windows().size(), windows_before + 1);
  // The window's own size, centred on the screen: smaller only where the screen is, but never
  // below the window's least size (the test screen is narrower than that).
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect g = w->handle->geometry();
  const QSize least = w->handle->minimumSize();
  EXPECT_EQ(g.size(), QSize(std::max(least.width(), std::min(1000, avail.width())),
                            std::max(least.height(), std::min(680, avail.height()))))
      << "screen " << avail.width() << "x" << avail.height();
  if (g.width() < avail.width()) {
    EXPECT_LE(std::abs((g.left() - avail.left()) - (avail.right() - g.right())), 1);
  }
  if (g.height() < avail.height()) {
    EXPECT_LE(std::abs((g.top() - avail.top()) - (avail.bottom() - g.bottom())), 1);
  }
  ASSERT_TRUE(w->active_view());
  EXPECT_EQ(w->active_view()->model().title, "Editor");

  struct Step {
    const char* name;
    content::OpenFile file;
    std::size_t tabs_after;
  } steps[] = {
      {"the same file again", file(1, "/etc/hosts"), 1},
      {"the same path on another connection", file(2, "/etc/hosts"), 2},
      {"a picture", file(1, "/srv/logo.png", true), 3},
      {"the picture again", file(1, "/srv/logo.png", true), 3},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.name);
    editor_window::open_file(*f.shell, std::move(s.file));
    f.settle();
    EXPECT_EQ(f.shell->editor_window(), editor);
    EXPECT_EQ(f.shell->windows().size(), windows_before + 1) << "no other window";
    EXPECT_EQ(tabs_of(*f.shell->find(editor)->active_view()).size(), s.tabs_after);
  }
  auto* view = f.shell->find(editor)->active_view();
  int editors = 0, images = 0;
  for (const auto& [id, tab] : view->model().tabs) {
    if (tab.kind == model::TabKind::Editor) {
      ++editors;
      EXPECT_TRUE(view->content_of<content::editor::EditorTab>(id));
      EXPECT_EQ(tab.title, "hosts");
    } else if (tab.kind == model::TabKind::Image) {
      ++images;
      EXPECT_TRUE(view->content_of<content::image_view::ImageTab>(id));
      EXPECT_EQ(tab.title, "logo.png");
    }
  }
  EXPECT_EQ(editors, 2);
  EXPECT_EQ(images, 1);

  // The marked window closes: the next file opens a new editor window, marked in its turn.
  f.shell->remove_window(editor);
  f.settle();
  EXPECT_FALSE(f.shell->editor_window());
  editor_window::open_file(*f.shell, file(1, "/etc/hosts"));
  f.settle();
  ASSERT_TRUE(f.shell->editor_window());
  EXPECT_NE(*f.shell->editor_window(), editor);
  EXPECT_EQ(tabs_of(*f.shell->find(*f.shell->editor_window())->active_view()).size(), 1u);
}

TEST(FlowsEditorWindow, AMarkedWindowWithoutAWorkspaceGivesWayToANewOne) {
  FlowsShell f;
  f.open(f.workspace({live_terminal()}));
  editor_window::open_file(*f.shell, file(1, "/etc/hosts"));
  f.settle();
  ASSERT_TRUE(f.shell->editor_window());
  const auto first = *f.shell->editor_window();
  f.flows->request_close_workspace(*f.shell, first, 0);
  f.settle();
  if (const Win* w = f.shell->find(first)) {
    ASSERT_FALSE(w->active_view()) << "its only workspace is closed";
  }

  editor_window::open_file(*f.shell, file(1, "/srv/notes.txt"));
  f.settle();
  ASSERT_TRUE(f.shell->editor_window());
  const auto second = *f.shell->editor_window();
  EXPECT_NE(second, first);
  ASSERT_TRUE(f.shell->find(second) && f.shell->find(second)->active_view());
  EXPECT_EQ(tabs_of(*f.shell->find(second)->active_view()).size(), 1u);
  // The new window is the one used from then on.
  editor_window::open_file(*f.shell, file(1, "/etc/hosts"));
  f.settle();
  EXPECT_EQ(f.shell->editor_window(), second);
  EXPECT_EQ(tabs_of(*f.shell->find(second)->active_view()).size(), 2u);
}

TEST(FlowsEditorWindow, TheUnsavedQuestionIsRedAndCountsFilesAndSessions) {
  struct Case {
    const char* name;
    bool with_session;
    std::string subtitle;
  } cases[] = {
      {"a live session", true, "Closing loses these changes and ends 1 session"},
      {"none", false, "Closing loses these changes. Cancel to go back and save."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowsShell f;
    std::vector<std::shared_ptr<FakeContent>> tabs{live_terminal(false, true),
                                                   live_terminal(false, true)};
    if (c.with_session) tabs.push_back(live_terminal());
    const auto win = f.open(f.workspace(tabs));
    f.open(f.workspace({live_terminal(false)}));
    EXPECT_FALSE(f.flows->request_close_window(*f.shell, win));
    auto q = f.question(win);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "2 files are not saved");
    EXPECT_EQ(q->subtitle_text().value_or("").substr(0, c.subtitle.size()), c.subtitle);
    // And which they are, by their tabs' titles.
    std::vector<std::string> titles;
    const auto& view = *f.win(win).workspaces.front().view;
    for (const auto& [id, tab] : view.model().tabs) {
      if (view.content(id)->unsaved()) titles.push_back(tab.title);
    }
    ASSERT_EQ(titles.size(), 2u);
    const auto names = i18n::tf(Key::editor_unsaved_first, {{"name", titles[0]}}) +
                       i18n::tf(Key::editor_unsaved_next, {{"name", titles[1]}});
    EXPECT_NE(q->subtitle_text().value_or("").find(
                  i18n::tf(Key::editor_unsaved_names, {{"names", names}})),
              std::string::npos)
        << q->subtitle_text().value_or("");
    EXPECT_TRUE(q->has_danger());
    ASSERT_TRUE(q->accept_button());
    EXPECT_EQ(std::string(q->accept_button()->id), "close");
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
