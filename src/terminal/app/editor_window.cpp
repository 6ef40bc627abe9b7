/*
 * Puts remote files into tabs of the editor window. A request first looks for the marked window
 * and its active workspace; if found, the work is deferred and either selects the tab that shows
 * the file or adds one. Otherwise a new window is opened and its workspace is built around the
 * file's tab. Both paths create the tab through make_tab, which hands the file the shell's
 * connection pool first. The file is moved along the way, so its machine, kind and title are taken
 * before each move.
 */
#include "terminal/app/editor_window.hpp"

#include <QGuiApplication>
#include <QScreen>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/connect/files_maker.hpp"
#include "terminal/app/placement.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/image_view/image_tab.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace editor_window {

namespace {
// The server chose the name: a bidi override or a control in it would reorder or break the tab
// strip, the window's title and the close question that show it.
std::string tab_title(const content::OpenFile& file) { return base::peer_name(file.name); }
}  // namespace

content::editor::Hooks editor_hooks(Shell& shell) {
  // The file browser's ask function is copied into the hook; the editor's question is then
  // translated field by field, and the answer callback passes through unchanged.
  auto ask = connect::files_hooks(shell).ask;
  content::editor::Hooks h;
  h.ask = [ask](content::editor::Question q, std::function<void(std::string)> answer) {
    content::files::Question f;
    f.title = std::move(q.title);
    f.body = std::move(q.body);
    f.width = 460;
    f.danger = q.danger;
    // Accept and action are optional and are carried over only when set. A dangerous question also
    // gets the danger style on its accept button.
    if (q.accept)
      f.accept = content::files::Question::Accept{q.accept->id, q.accept->label,
                                                  q.danger ? ui::Btn::Danger : ui::Btn::Primary};
    if (q.action) f.actions.push_back({q.action->id, q.action->label});
    return ask(std::move(f), std::move(answer));
  };
  return h;
}

content::ContentView make_tab(Shell& shell, content::OpenFile file) {
  // A save whose connection is gone leases anew through the shell, from this pool.
  file.pool = shell.connect_tables().pool;
  if (file.image) return content::image_view::ImageTab::make(std::move(file));
  return content::editor::EditorTab::make(std::move(file), editor_hooks(shell));
}

void add_file(Shell& shell, workspace::WorkspaceView& view, content::OpenFile file) {
  const auto& m = view.model();
  auto place = workspace::Place::right_column();
  // The index test matters because m.active is used to subscript pages: with no pages, or an index
  // past the end, the tab goes to the right column.
  if (m.focus && m.active < m.pages.size())
    place = workspace::Place::pane(m.pages[m.active].id, *m.focus);
  const auto kind = file.image ? model::TabKind::Image : model::TabKind::Editor;
  auto machine = file.machine;
  auto title = tab_title(file);
  auto tab = make_tab(shell, std::move(file));
  auto refused = view.add_titled(std::move(machine), kind, std::move(title), tab, place);
  // A refused tab is handed back instead of being shown, so its content is disconnected here, as
  // no workspace will own it.
  if (refused && refused->content) refused->content.disconnect();
}

void open_file(Shell& shell, content::OpenFile file) {
  workspace::WorkspaceView* view = nullptr;
  WindowId win{};
  // The mark can outlive its window. When find returns null, view stays null and the code below
  // opens a new window.
  if (const auto marked = shell.editor_window()) {
    if (const Win* w = shell.find(*marked)) {
      view = w->active_view();
      win = w->id;
    }
  }
  log::info("open {} ({} bytes)", file.path, file.size);
  if (view) {
    const auto id = view->id();
    auto held = std::make_shared<content::OpenFile>(std::move(file));
    // The deferred step carries ids, not pointers, because the window or workspace may be gone by
    // the time it runs; both are looked up again. The shared holder lets the lambda be copied
    // without copying the file, and still move the file out.
    shell.defer([id, win, held](Shell& s) {
      const Win* w = s.find(win);
      auto* v = w ? w->active_view() : nullptr;
      // Nothing is opened if the window has closed or another workspace has become its active one
      // in the meantime.
      if (!v || v->id() != id) return;
      if (!v->show_file(held->machine.id, held->path))
        editor_window::add_file(s, *v, std::move(*held));
      if (w->handle) {
        w->handle->raise();
        w->handle->activateWindow();
      }
    });
    return;
  }
  const auto kind = file.image ? model::TabKind::Image : model::TabKind::Editor;
  // Used as it stands when there is no primary screen: the area then equals the window's size,
  // which leaves no margin to centre in.
  Bounds area{0, 0, windows::DEFAULT_SIZE.width, windows::DEFAULT_SIZE.height};
  if (auto* s = QGuiApplication::primaryScreen()) {
    const auto r = s->availableGeometry();
    area = {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
  }
  const std::string title(i18n::t(i18n::Key::editor_window));
  auto options =
      windows::window_options(windows::centred(windows::DEFAULT_SIZE, area), std::nullopt, title,
                              windows::min_size(shell.settings().mode));
  auto held = std::make_shared<content::OpenFile>(std::move(file));
  auto self = shell.weak();
  shell.open_window_with(std::move(options), true, [self, held, kind, title](AppWindow&) {
    auto shell = self.lock();
    if (!shell) return std::unique_ptr<workspace::WorkspaceView>();
    auto machine = held->machine;
    auto name = tab_title(*held);
    // Moves the file out of the shared holder, so this builder can deliver the file only once.
    auto tab = editor_window::make_tab(*shell, std::move(*held));
    return workspace::WorkspaceView::with_titled(title, std::move(machine), kind, std::move(name),
                                                 std::move(tab), shell->environment(),
                                                 shell->tab_factory());
  });
}

}  // namespace editor_window
}  // namespace tarnwick::app
