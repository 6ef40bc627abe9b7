#include "icons/pack.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "icons/embedded.hpp"
#include "icons/records.hpp"

namespace tarnwick::icons {
namespace {

std::atomic<int> builds{0};

}  // namespace

std::string_view Pack::index() const { return embedded(slot); }

std::string_view Pack::style(std::string_view asked) const {
  return std::find(styles.begin(), styles.end(), asked) != styles.end() ? asked : styles.front();
}

std::optional<std::string_view> Pack::svg(std::string_view style, std::string_view name) const {
  const PackMap& map = pack_index()[slot];
  if (auto it = map.find({style, name}); it != map.end()) return it->second;
  if (auto it = map.find({styles.front(), name}); it != map.end()) return it->second;
  return std::nullopt;
}

PackMap read_pack_index(std::string_view text) {
  PackMap map;
  for_each_record(text, [&](std::string_view style, std::string_view name, std::string_view svg) {
    map.insert_or_assign({style, name}, svg);
  });
  return map;
}

const std::vector<PackMap>& pack_index() {
  // Built once, by whichever thread asks first; the others wait, and afterwards the maps are
  // only read, so lookups take no lock.
  static std::once_flag once;
  static std::vector<PackMap> all;
  std::call_once(once, [] {
    all.reserve(PACKS.size());
    for (const Pack& p : PACKS) all.push_back(read_pack_index(p.index()));
    builds.fetch_add(1);
  });
  return all;
}

int pack_index_builds() { return builds.load(); }

const Pack* pack(std::string_view id) {
  for (const Pack& p : PACKS)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace tarnwick::icons
