// Layout pages: adding, showing, renaming and closing them.

#include <cctype>

#include "i18n/i18n.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

// Maintains the list of layout pages, the active index and the pending rename. Adding, switching
// and closing set the focus to the first pane of the page then shown. request_close_page closes at
// once when nothing is live or unsaved and otherwise only emits an event with the counts;
// close_page does not ask. A rename runs through start_rename, set_rename_text and finish_rename
// and is tied to the page's id, so it still finds its page when indexes shift.
std::size_t WorkspaceView::new_page() {
  std::string name;
  // The lowest free number wins: if the names for 1 and 3 are taken, the new page gets 2.
  for (std::uint64_t n = 1;; ++n) {
    name = i18n::tf(i18n::Key::layout_page_n, {{"n", std::to_string(n)}});
    bool taken = std::any_of(model_.pages.begin(), model_.pages.end(),
                             [&](const auto& p) { return p.name == name; });
    if (!taken) break;
  }
  std::size_t index = model_.add_page(std::move(name), model::empty_page());
  model_.active = index;
  model_.focus = first_pane();
  notify();
  return index;
}

void WorkspaceView::switch_page(std::size_t index) {
  if (index >= model_.pages.size() || index == model_.active) return;
  model_.active = index;
  model_.focus = first_pane();
  // Measured bounds belong to the page that was shown.
  drop_geometry_.clear();
  focus_active();
  notify();
}

std::uint64_t WorkspaceView::page_sessions(std::size_t index) const {
  if (index >= model_.pages.size()) return 0;
  std::uint64_t n = 0;
  for (const auto* pane : model_.pages[index].page.panes()) {
    for (TabId t : pane->tabs) {
      if (auto* c = content(t); c && c->is_live()) ++n;
    }
  }
  return n;
}

std::uint64_t WorkspaceView::page_unsaved(std::size_t index) const {
  if (index >= model_.pages.size()) return 0;
  std::uint64_t n = 0;
  for (const auto* pane : model_.pages[index].page.panes()) {
    for (TabId t : pane->tabs) {
      if (auto* c = content(t); c && c->unsaved()) ++n;
    }
  }
  return n;
}

void WorkspaceView::request_close_page(std::size_t index) {
  if (index >= model_.pages.size() || model_.pages.size() < 2) return;
  auto sessions = page_sessions(index);
  auto unsaved = page_unsaved(index);
  if (sessions == 0 && unsaved == 0) {
    close_page(index);
    return;
  }
  emit_event(WorkspaceEvent::ClosePage{index, model_.pages[index].name, sessions, unsaved});
}

void WorkspaceView::close_page(std::size_t index) {
  if (index >= model_.pages.size() || model_.pages.size() < 2) return;
  // A name being typed belongs to its page: it is kept before the pages shift under it.
  if (renaming_) finish_rename();
  // The ids are copied because erasing the page destroys the lists they come from, and they are
  // needed again for the events.
  std::vector<TabId> tabs;
  for (const auto* pane : model_.pages[index].page.panes()) {
    tabs.insert(tabs.end(), pane->tabs.begin(), pane->tabs.end());
  }
  for (TabId t : tabs) {
    remove_content(t);
    model_.tabs.erase(t);
    if (last_terminal_ == t) last_terminal_.reset();
  }
  model_.pages.erase(model_.pages.begin() + static_cast<std::ptrdiff_t>(index));
  // With page 2 active, closing page 1 gives 1, still the same page. Closing the active page 0
  // keeps 0, now the page that followed it.
  if (model_.active >= index && model_.active != 0) --model_.active;
  model_.focus = first_pane();
  drop_geometry_.clear();
  // Sent only after the model, the active index and the focus agree again.
  for (TabId t : tabs) emit_event(WorkspaceEvent::TabClosed{t});
  notify();
}

void WorkspaceView::start_rename(std::size_t index) {
  if (index >= model_.pages.size()) return;
  renaming_ = Renaming{model_.pages[index].id, model_.pages[index].name};
  notify();
}

void WorkspaceView::set_rename_text(std::string text) {
  if (renaming_) renaming_->text = std::move(text);
}

void WorkspaceView::finish_rename() {
  if (!renaming_) return;
  auto r = std::move(*renaming_);
  // Cleared before the focus moves, so a second call made when the input loses focus returns at
  // once.
  renaming_.reset();
  auto begin = r.text.find_first_not_of(" \t\r\n\f\v");
  // A blank name leaves the old one. For "  Logs " begin is 2 and end is 5, so 4 characters are
  // kept.
  if (begin != std::string::npos) {
    auto end = r.text.find_last_not_of(" \t\r\n\f\v");
    if (auto index = model_.page_index(r.page)) {
      model_.pages[*index].name = r.text.substr(begin, end - begin + 1);
    }
  }
  focus_active();
  notify();
}

std::vector<std::string> WorkspaceView::page_names() const {
  std::vector<std::string> out;
  for (const auto& p : model_.pages) out.push_back(p.name);
  return out;
}

}  // namespace tarnwick::workspace
