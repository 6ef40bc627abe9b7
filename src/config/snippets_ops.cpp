// The edits the program makes to the snippet library in memory; none of them fails.

#include <algorithm>
#include <unordered_set>

#include "config/snippets.hpp"

namespace tarnwick::config::snippets {

// The first match in group order wins, so while an id occurs twice the later snippet cannot be
// reached through here.
std::optional<Snippets::Found> Snippets::find(std::uint64_t snippet_id) const {
  for (const auto& g : groups) {
    for (const auto& s : g.snippets) {
      if (s.id == snippet_id) return Found{s, g};
    }
  }
  return std::nullopt;
}

// The pointer aims into groups, so do not keep it across add_group or remove_group, which can move
// or destroy the element.
const SnippetGroup* Snippets::group(std::uint64_t group_id) const {
  for (const auto& g : groups) {
    if (g.id == group_id) return &g;
  }
  return nullptr;
}

// Snippet ids are shared by the whole library, so all groups are searched: ids 3 and 8 in
// different groups give 9, and a library without snippets gives 1.
std::uint64_t Snippets::next_snippet_id() const {
  std::uint64_t largest = 0;
  bool any = false;
  for (const auto& g : groups) {
    for (const auto& s : g.snippets) {
      largest = any ? std::max(largest, s.id) : s.id;
      any = true;
    }
  }
  return any ? largest + 1 : 1;
}

// Numbers above the largest id rather than filling gaps: groups 2 and 5 give 6.
std::uint64_t Snippets::add_group(std::string name) {
  std::uint64_t id = 1;
  if (!groups.empty()) {
    std::uint64_t largest = groups.front().id;
    for (const auto& g : groups) largest = std::max(largest, g.id);
    id = largest + 1;
  }
  groups.push_back(SnippetGroup{id, std::move(name), {}});
  return id;
}

void Snippets::rename_group(std::uint64_t group_id, std::string name) {
  for (auto& g : groups) {
    if (g.id == group_id) {
      g.name = std::move(name);
      return;
    }
  }
}

// The snippets held by the group go with it; an unknown id changes nothing.
void Snippets::remove_group(std::uint64_t group_id) {
  std::erase_if(groups, [&](const SnippetGroup& g) { return g.id == group_id; });
}

void Snippets::remove(std::uint64_t snippet_id) {
  for (auto& g : groups) {
    std::erase_if(g.snippets, [&](const Snippet& s) { return s.id == snippet_id; });
  }
}

// Replaces, moves or adds. A snippet already in the target keeps its position, while one found in
// another group is erased there and appended to the target.
void Snippets::put(std::uint64_t group_id, Snippet snippet) {
  auto target = std::find_if(groups.begin(), groups.end(),
                             [&](const SnippetGroup& g) { return g.id == group_id; });
  // Nowhere to put it: the snippet stays where it was rather than vanish.
  if (target == groups.end()) return;
  std::optional<std::size_t> place;
  for (auto& g : groups) {
    auto it = std::find_if(g.snippets.begin(), g.snippets.end(),
                           [&](const Snippet& s) { return s.id == snippet.id; });
    if (it == g.snippets.end()) continue;
    // Compared by address, so another group that happens to carry the same id still counts as a
    // different one.
    if (&g == &*target) {
      place = static_cast<std::size_t>(it - g.snippets.begin());
    } else {
      g.snippets.erase(it);
    }
  }
  if (place) {
    target->snippets[*place] = std::move(snippet);
  } else {
    target->snippets.push_back(std::move(snippet));
  }
}

namespace {

// Gives every id met before in `ids` (file order) a new one above the largest; the rare library
// whose largest id is the top of the range takes the smallest free ids instead.
template <class Each>
std::size_t mend(Each each) {
  // Filled completely before any id changes, so that a replacement from the low range cannot hit
  // an id that occurs further on.
  std::unordered_set<std::uint64_t> all;
  std::uint64_t largest = 0;
  each([&](std::uint64_t& id) {
    all.insert(id);
    largest = std::max(largest, id);
  });
  std::unordered_set<std::uint64_t> seen;
  std::uint64_t next = largest;
  std::uint64_t low = 0;
  std::size_t changed = 0;
  each([&](std::uint64_t& id) {
    // The first holder keeps its id and later ones are renumbered: 5, 5, 5 becomes 5, 6, 7.
    if (seen.insert(id).second) return;
    std::uint64_t fresh;
    if (next < UINT64_MAX) {
      fresh = ++next;
    } else {
      while (all.count(low)) ++low;
      fresh = low;
    }
    all.insert(fresh);
    seen.insert(fresh);
    id = fresh;
    ++changed;
  });
  return changed;
}

}  // namespace

// Groups and snippets are numbered separately, so a group and a snippet may share an id. The
// second pass spans all groups, as find looks snippets up by id alone.
std::size_t mend_repeated_ids(Snippets& library) {
  std::size_t changed = mend([&](auto&& visit) {
    for (auto& g : library.groups) visit(g.id);
  });
  changed += mend([&](auto&& visit) {
    for (auto& g : library.groups) {
      for (auto& s : g.snippets) visit(s.id);
    }
  });
  return changed;
}

}  // namespace tarnwick::config::snippets
