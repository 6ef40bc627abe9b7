// Joining the program's snippet library with one changed outside: groups by their id and name,
// snippets by their id wherever they stand, so a snippet moved to another group on one side and
// edited on the other is one record changed twice.

#include <algorithm>
#include <map>

#include "config/snippets.hpp"

namespace tarnwick::config::snippets {
namespace {

struct Head {
  std::uint64_t id = 0;
  std::string name;
  bool operator==(const Head&) const = default;
};

struct Placed {
  Snippet snippet;
  std::uint64_t group = 0;
  bool operator==(const Placed&) const = default;
};

struct PlacedTraits {
  std::uint64_t id(const Placed& p) const { return p.snippet.id; }
  std::string name(const Placed& p) const { return p.snippet.name; }
  bool same(const Placed& a, const Placed& b) const { return a == b; }
  void fold(Placed&, const Placed&, const Placed&) const {}
  void set_id(Placed& p, std::uint64_t id) const { p.snippet.id = id; }
};

std::vector<Head> heads(const Snippets& s) {
  std::vector<Head> out;
  for (const auto& g : s.groups) out.push_back({g.id, g.name});
  return out;
}

std::vector<Placed> placed(const Snippets& s) {
  std::vector<Placed> out;
  for (const auto& g : s.groups) {
    for (const auto& snippet : g.snippets) out.push_back({snippet, g.id});
  }
  return out;
}

const Head* head_in(const std::vector<Head>& list, std::uint64_t id) {
  auto it = std::ranges::find(list, id, &Head::id);
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

three_way::Merged<Snippets> Snippets::merge(const Snippets& base, const Snippets& ours,
                                            const Snippets& theirs) {
  three_way::Merged<Snippets> out;
  out.value.version = ours.version;
  auto groups = three_way::merge(heads(base), heads(ours), heads(theirs),
                                 three_way::plain<Head>([](const Head& h) { return h.id; },
                                                        [](const Head& h) { return h.name; }));
  const auto their_list = placed(theirs);
  auto items = three_way::merge(placed(base), placed(ours), their_list, PlacedTraits{});
  // Our snippets in a group of ours that had to move go with it.
  for (const auto& [was, now] : groups.moved) {
    for (auto& p : items.merged) {
      if (p.group == was && std::ranges::none_of(their_list, [&](const Placed& t) {
            return t.snippet.id == p.snippet.id;
          }))
        p.group = now;
    }
  }
  three_way::note_moves(out.moved, "group", groups.moved);
  three_way::note_moves(out.moved, "snippet", items.moved);
  out.clashes = std::move(groups.clashes);
  out.clashes.insert(out.clashes.end(), items.clashes.begin(), items.clashes.end());

  // A group one side deleted while the other put a snippet in it comes back, so the snippet
  // is not lost; that is a clash too.
  const auto our_heads = heads(ours);
  const auto their_heads = heads(theirs);
  for (const auto& p : items.merged) {
    if (head_in(groups.merged, p.group)) continue;
    const Head* back = head_in(our_heads, p.group);
    if (!back) back = head_in(their_heads, p.group);
    if (!back) back = head_in(heads(base), p.group);
    if (!back) continue;
    groups.merged.push_back(*back);
    out.clashes.push_back(back->name);
  }

  for (const auto& h : groups.merged) {
    SnippetGroup g{h.id, h.name, {}};
    for (const auto& p : items.merged) {
      if (p.group == h.id) g.snippets.push_back(p.snippet);
    }
    out.value.groups.push_back(std::move(g));
  }
  return out;
}

}  // namespace tarnwick::config::snippets
