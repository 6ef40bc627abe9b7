/*
 * Does the bookkeeping of a workspace: which machine a tab belongs to, titles that can be told
 * apart, and ids for tabs and pages. Tabs refer to machines by position, so the code here appends
 * to the vector or overwrites an entry in place and erases none. A tab's index is checked before
 * use, and a bad one counts as no machine. The map latest holds, for a machine's id, the position
 * to prefer when several entries carry that id.
 */
#include "terminal/model/workspace.hpp"

#include "i18n/i18n.hpp"

namespace tarnwick::model {

using i18n::Key;

std::string base_title(TabKind kind) {
  switch (kind) {
    case TabKind::Terminal: return "Shell";
    case TabKind::Files:
    case TabKind::Editor:
    case TabKind::Image: return std::string(i18n::t(Key::files_tab));
    case TabKind::Snippets: return std::string(i18n::t(Key::snippets_tab));
    case TabKind::Tunnels: return std::string(i18n::t(Key::tunnel_tab));
    case TabKind::Info: return std::string(i18n::t(Key::sysinfo_tab));
    case TabKind::Web: return std::string(i18n::t(Key::web_tab));
    case TabKind::Extension: return std::string(i18n::t(Key::ext_tab));
  }
  return "Shell";
}

layout::Page empty_page() {
  layout::Pane pane;
  pane.id = PaneId{0};
  return layout::Page(layout::Node(std::move(pane)), 1);
}

std::optional<std::size_t> Workspace::valid_index(const Tab& tab) const {
  if (tab.machine && *tab.machine < machines.size()) return tab.machine;
  return std::nullopt;
}

const Machine* Workspace::machine_of(const Tab& tab) const {
  auto i = valid_index(tab);
  return i ? &machines[*i] : nullptr;
}

std::size_t Workspace::machine_index(const Machine& m) {
  // An entry for the same place is overwritten, so tabs that already point at it see the new
  // details. Whether found or appended, the position becomes the latest one for the id.
  for (std::size_t i = 0; i < machines.size(); ++i) {
    if (Machine::same_place(machines[i], m)) {
      machines[i] = m;
      if (m.id) latest[*m.id] = i;
      return i;
    }
  }
  machines.push_back(m);
  std::size_t i = machines.size() - 1;
  if (m.id) latest[*m.id] = i;
  return i;
}

std::size_t Workspace::moved_machine_index(const Machine& m) {
  std::optional<std::size_t> before;
  // This is read before the vector grows, since the search in latest_index could otherwise find
  // the entry appended below. The earlier preference is then kept: if id 7 preferred position 0
  // and the machine lands at 2, latest stays 0. A matching entry is not overwritten here.
  if (m.id) before = latest_index(*m.id);
  for (std::size_t i = 0; i < machines.size(); ++i) {
    if (Machine::same_place(machines[i], m)) {
      if (m.id) latest[*m.id] = before.value_or(i);
      return i;
    }
  }
  machines.push_back(m);
  std::size_t i = machines.size() - 1;
  if (m.id) latest[*m.id] = before.value_or(i);
  return i;
}

std::optional<std::size_t> Workspace::latest_index(std::uint64_t id) const {
  if (auto it = latest.find(id); it != latest.end() && it->second < machines.size()) {
    return it->second;
  }
  // Without a usable note in latest, the search runs backwards so that the entry added last wins.
  for (std::size_t i = machines.size(); i-- > 0;) {
    if (machines[i].id == id) return i;
  }
  return std::nullopt;
}

namespace {

// Two entries the user cannot tell apart: the tabs show a title beside the machine's name
// (or its short label), so two quick connections to one address would read the same.
bool reads_alike(const Machine& a, const Machine& b) {
  return a.name == b.name || (!a.short_name.empty() && a.short_name == b.short_name);
}

}  // namespace

bool Workspace::title_taken(std::optional<std::size_t> machine, const std::string& title) const {
  const Machine* mine = machine && *machine < machines.size() ? &machines[*machine] : nullptr;
  for (const auto& [id, tab] : tabs) {
    if (tab.title != title) continue;
    // The optionals themselves are compared, so two tabs without a machine also clash.
    if (tab.machine == machine) return true;
    const Machine* theirs = machine_of(tab);
    if (mine && theirs && reads_alike(*mine, *theirs)) return true;
  }
  return false;
}

std::string Workspace::free_title(std::optional<std::size_t> machine,
                                  const std::string& base) const {
  if (!title_taken(machine, base)) return base;
  // The plain title counts as the first, so with "Web" and "Web 2" taken the result is "Web 3".
  for (std::uint64_t n = 2;; ++n) {
    std::string c = base + " " + std::to_string(n);
    if (!title_taken(machine, c)) return c;
  }
}

std::string Workspace::new_title(std::optional<std::size_t> machine, TabKind kind) const {
  std::string base = base_title(kind);
  if (kind != TabKind::Terminal) return free_title(machine, base);
  // Terminals carry a number from the start, and gaps are filled: with "Shell 1" and "Shell 3"
  // open the next is "Shell 2".
  for (std::uint64_t n = 1;; ++n) {
    std::string c = base + " " + std::to_string(n);
    if (!title_taken(machine, c)) return c;
  }
}

TabId Workspace::next_tab_id() {
  // Tabs put into the map directly are covered too: with issued at 3 and a tab 9 present, the next
  // id is 10.
  std::uint64_t largest = tabs.empty() ? 0 : tabs.rbegin()->first.value;
  issued = std::max(issued, largest) + 1;
  return TabId{issued};
}

std::size_t Workspace::add_page(std::string name, layout::Page page) {
  pages.push_back(LayoutPage{std::move(name), std::move(page), ++pages_issued});
  return pages.size() - 1;
}

std::optional<std::size_t> Workspace::page_index(std::uint64_t page_id) const {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].id == page_id) return i;
  }
  return std::nullopt;
}

Workspace Workspace::single(std::string title, std::optional<Machine> machine, TabId tab,
                            TabKind kind, std::string tab_title) {
  Workspace w;
  w.title = std::move(title);
  std::optional<std::size_t> index;
  if (machine) {
    w.machines.push_back(std::move(*machine));
    index = 0;
  }
  w.tabs[tab] = Tab{index, std::move(tab_title), Demo{}, kind};
  w.add_page(std::string(i18n::t(Key::layout_default_page)), layout::Page(tab));
  w.focus = PaneId{0};
  // Without this, closing the first tab before another id is drawn would let next_tab_id give the
  // same id out again.
  w.issued = tab.value;
  return w;
}

}  // namespace tarnwick::model
