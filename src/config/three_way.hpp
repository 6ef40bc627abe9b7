#pragma once

// Three-way merging of a list of records with ids, for a file that someone else changed while
// the program held it: `base` is what the program last read or wrote, `ours` what it holds now,
// `theirs` what the file holds now. A record changed on one side takes that change (a deletion
// is a change); changed differently on both sides, ours is kept and the record is named, so the
// user can be told. A record ours added under an id that theirs gave to another record moves to
// an id above every id in sight, so both stay.
//
// The order of the result is that of theirs, unless ours moved records about, then it is ours;
// what only the other side has follows at the end.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::config::three_way {

// A record of ours that had to take another id, named by its list's key in the file.
struct Move {
  std::string list;
  std::uint64_t was = 0;
  std::uint64_t now = 0;
  bool operator==(const Move&) const = default;
};

// A whole file's value after a merge, with the names of the records both sides changed.
template <class T>
struct Merged {
  T value;
  std::vector<std::string> clashes;
  std::vector<Move> moved;
};

// Appends the moves of one list.
template <class Pairs>
void note_moves(std::vector<Move>& to, std::string_view list, const Pairs& pairs) {
  for (const auto& [was, now] : pairs) to.push_back(Move{std::string(list), was, now});
}

template <class T, class Id>
struct Outcome {
  std::vector<T> merged;
  std::vector<std::string> clashes;      // names of records both sides changed
  std::vector<std::pair<Id, Id>> moved;  // our new records given another id: (was, now)
};

// `Traits` gives: `Id id(const T&)`, `bool same(const T&, const T&)` (equal apart from the
// program's bookkeeping), `void fold(T& kept, const T& ours, const T& theirs)` (joins that
// bookkeeping), `std::string name(const T&)`, and for integer ids `void set_id(T&, Id)`.
template <class T, class Traits>
auto merge(const std::vector<T>& base, const std::vector<T>& ours, const std::vector<T>& theirs,
           const Traits& tr) {
  using Id = decltype(tr.id(std::declval<const T&>()));
  Outcome<T, Id> out;
  auto find = [&](const std::vector<T>& list, const Id& id) -> const T* {
    for (const auto& r : list) {
      if (tr.id(r) == id) return &r;
    }
    return nullptr;
  };
  auto same = [&](const T* a, const T* b) {
    if (!a || !b) return a == b;
    return tr.same(*a, *b);
  };

  // Did ours move records about? Compared on the records both it and the base hold.
  auto common = [&](const std::vector<T>& list, const std::vector<T>& other) {
    std::vector<Id> ids;
    for (const auto& r : list) {
      if (find(other, tr.id(r))) ids.push_back(tr.id(r));
    }
    return ids;
  };
  const bool reordered = common(ours, base) != common(base, ours);
  const auto& lead = reordered ? ours : theirs;
  const auto& rest = reordered ? theirs : ours;
  std::vector<Id> order;
  std::set<Id> seen;
  for (const auto* list : {&lead, &rest}) {
    for (const auto& r : *list) {
      if (seen.insert(tr.id(r)).second) order.push_back(tr.id(r));
    }
  }

  std::vector<const T*> added;  // ours, under an id theirs took for another record
  for (const auto& id : order) {
    const T* b = find(base, id);
    const T* o = find(ours, id);
    const T* t = find(theirs, id);
    const T* kept = nullptr;
    if (!b && o && t && !same(o, t)) {
      kept = t;
      if constexpr (std::integral<Id>) {
        added.push_back(o);
      } else {
        out.clashes.push_back(tr.name(*o));
        kept = o;
      }
    } else if (same(o, b)) {
      kept = t;
    } else if (same(t, b) || same(o, t)) {
      kept = o;
    } else {
      // Both changed it, or one changed what the other deleted: the program's change stands.
      out.clashes.push_back(tr.name(o ? *o : *t));
      kept = o;
    }
    if (!kept) continue;
    out.merged.push_back(*kept);
    if (o && t) tr.fold(out.merged.back(), *o, *t);
  }

  if constexpr (std::integral<Id>) {
    Id next = 0;
    for (const auto* list : {&base, &ours, &theirs}) {
      for (const auto& r : *list) next = std::max(next, tr.id(r));
    }
    for (const T* o : added) {
      T moved = *o;
      tr.set_id(moved, ++next);
      out.moved.emplace_back(tr.id(*o), next);
      out.merged.push_back(std::move(moved));
    }
  }
  return out;
}

// Traits for records with nothing but their content: equal means same, nothing to fold.
template <class T, class IdOf, class NameOf>
struct Plain {
  IdOf id_of;
  NameOf name_of;
  auto id(const T& r) const { return id_of(r); }
  std::string name(const T& r) const { return name_of(r); }
  bool same(const T& a, const T& b) const { return a == b; }
  void fold(T&, const T&, const T&) const {}
  template <class Id>
  void set_id(T& r, Id v) const {
    r.id = v;
  }
};

template <class T, class IdOf, class NameOf>
Plain<T, IdOf, NameOf> plain(IdOf id_of, NameOf name_of) {
  return {std::move(id_of), std::move(name_of)};
}

}  // namespace tarnwick::config::three_way
