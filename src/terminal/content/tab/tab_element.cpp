/*
 * Wraps a terminal view in a widget that passes it the focus and takes local files dropped on the
 * pane. A drag is accepted while the tab has a local session and the drag holds usable paths; the
 * drop tests both again, then hands the paths to the tab.
 */
#include "terminal/content/tab/tab_element.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"

namespace tarnwick::content::tab {

namespace {
// Only files on this computer can be typed as paths; a remote URL has no path here.
std::vector<std::filesystem::path> local_paths(const QMimeData* data) {
  std::vector<std::filesystem::path> out;
  if (!data || !data->hasUrls()) return out;
  for (const QUrl& url : data->urls()) {
    // One remote URL rejects the whole drop, so a mixed selection is not typed in part.
    if (!url.isLocalFile()) return {};
    out.emplace_back(url.toLocalFile().toStdString());
  }
  return out;
}
}  // namespace

TabElement::TabElement(std::weak_ptr<TerminalTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  setAcceptDrops(true);
}

void TabElement::set_view(terminal_view::TerminalView* view) {
  layout()->addWidget(view);
  setFocusProxy(view);
  // The view takes drops of text itself; files land here.
  view->setAcceptDrops(false);
}

bool TabElement::takes_drops() const {
  auto tab = tab_.lock();
  return tab && tab->local_session();
}

void TabElement::dragEnterEvent(QDragEnterEvent* e) {
  if (takes_drops() && !local_paths(e->mimeData()).empty())
    e->acceptProposedAction();
  else
    e->ignore();
}

void TabElement::dropEvent(QDropEvent* e) {
  // Asked again rather than relying on the drag's entry: the tab may have closed or turned remote
  // since.
  auto tab = tab_.lock();
  auto paths = local_paths(e->mimeData());
  if (!tab || !tab->local_session() || paths.empty()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  tab->drop_paths(paths);
}

}  // namespace tarnwick::content::tab
