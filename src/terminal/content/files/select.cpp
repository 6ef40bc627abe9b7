// The files tab's display order and selection: clicks, right presses and keys.

#include <QGuiApplication>
#include <Qt>

#include "terminal/content/files/files_tab.hpp"

namespace tarnwick::content::files {

// Values are indexes into entries_, and a row's position on screen indexes this vector: with an
// order of 4, 0, 2, row 1 is entries_[0].
const std::vector<std::size_t>& FilesTab::visible() {
  return order_.of(sort_column_, sort_ascending_, show_hidden_);
}

// The pointer leads into entries_ and holds only while that vector is unchanged; a position past
// the last row gives null.
const ssh::RemoteEntry* FilesTab::visible_at(std::size_t position) {
  const auto& order = visible();
  return position < order.size() ? &entries_[order[position]] : nullptr;
}

std::vector<std::string> FilesTab::visible_paths() {
  std::vector<std::string> out;
  const auto& order = visible();
  out.reserve(order.size());
  for (auto i : order) out.push_back(entries_[i].path);
  return out;
}

// Walks entries_ rather than the visible order, so a selected path that has left the listing drops
// out and the result does not follow the sort on screen.
std::vector<ssh::RemoteEntry> FilesTab::selected_entries() const {
  std::vector<ssh::RemoteEntry> out;
  if (selection_.empty()) return out;
  for (const auto& e : entries_)
    if (selection_.count(e.path)) out.push_back(e);
  return out;
}

std::optional<ssh::RemoteEntry> FilesTab::single_selected() const {
  auto all = selected_entries();
  if (all.size() != 1) return std::nullopt;
  return std::move(all.front());
}

void FilesTab::set_selection(std::set<std::string> selection) {
  selection_ = std::move(selection);
  changed();
}

void FilesTab::click_row(std::size_t position, int count, Modifiers mods, Click kind) {
  const auto* e = visible_at(position);
  if (!e) return;
  focus();
  // Copied because e points into entries_, which navigate() is free to change.
  const std::string row = e->path;
  const bool open = kind == Click::Mouse && count >= 2;
  if (open) {
    if (e->folder_like()) {
      navigate(row);
    } else {
      const auto copy = *e;
      open_file(copy, false);
    }
    return;
  }
  if (kind == Click::Mouse) {
    if (mods.shift) {
      // The anchor stays put, so a second shift click spans from the same row. Without a range the
      // click falls through to the cases below.
      if (auto range = list::shift_range(visible_paths(), position, anchor_)) {
        const auto paths = visible_paths();
        std::set<std::string> picked;
        // Both ends belong to the range: 2 and 4 pick rows 2, 3 and 4.
        for (auto i = range->first; i <= range->second; ++i) picked.insert(paths[i]);
        return set_selection(std::move(picked));
      }
    }
    if (mods.control) {
      auto s = selection_;
      // erase() returns 0 when the row was not selected, and only then is it added.
      if (!s.erase(row)) s.insert(row);
      anchor_ = row;
      return set_selection(std::move(s));
    }
  }
  anchor_ = row;
  set_selection({row});
}

void FilesTab::right_press_row(std::size_t position, float x, float y) {
  const auto* e = visible_at(position);
  if (!e) return right_press_empty(x, y);
  // A press on a selected row keeps the whole selection, so the menu can act on several entries.
  if (!selection_.count(e->path)) {
    anchor_ = e->path;
    selection_ = {e->path};
  }
  menu_on_entry_ = true;
  report(ContentEvent::OpenMenu{x, y});
  changed();
}

void FilesTab::right_press_empty(float x, float y) {
  selection_.clear();
  menu_on_entry_ = false;
  report(ContentEvent::OpenMenu{x, y});
  changed();
}

void FilesTab::select_all() {
  const auto paths = visible_paths();
  set_selection(std::set<std::string>(paths.begin(), paths.end()));
}

// True means the key was used; Enter counts as used even when it opens nothing.
bool FilesTab::on_key(int key, Modifiers mods) {
  if (path_editing_) return false;
  switch (key) {
    case Qt::Key_A:
      if (!mods.control) return false;
      select_all();
      return true;
    case Qt::Key_F2: ask_rename(); return true;
    case Qt::Key_F5: refresh(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto one = single_selected(); one && one->folder_like()) navigate(one->path);
      return true;
    case Qt::Key_Delete: ask_delete(); return true;
    case Qt::Key_Backspace: go_up(); return true;
    default: return false;
  }
}

}  // namespace tarnwick::content::files
