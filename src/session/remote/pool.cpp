#include "session/remote/pool.hpp"

#include "base/log.hpp"

namespace tarnwick::session::pool {

Shared::~Shared() {
  if (pooled)
    log::info("pool: {}: nothing uses it any more, disconnecting", conn.target().display());
  if (!closed_by_its_user) conn.disconnect();
  // A hop disconnected now would race this connection's goodbye, which still has to travel
  // through it. A hop nobody else uses therefore ends with its last handle, which this
  // connection lets go only once its own goodbye is out.
  for (auto& hop : hops) {
    if (hop.use_count() == 1) hop->closed_by_its_user = true;
    hop.reset();
  }
}

std::shared_ptr<Shared> Pool::lease(std::uint64_t id, const ssh::Target& target,
                                    const std::string& way) const {
  // Records dropped here may be the last ones and disconnect; that happens after the unlock.
  std::vector<std::shared_ptr<Shared>> dropped;
  std::lock_guard lock(map_->mu);
  auto live_under = [&](std::uint64_t key) -> std::shared_ptr<Shared> {
    auto it = map_->entries.find(key);
    if (it == map_->entries.end()) return nullptr;
    auto found = it->second.lock();
    if (!found || found->conn.is_closed()) {
      map_->entries.erase(it);
      dropped.push_back(std::move(found));
      return nullptr;
    }
    const auto& t = found->conn.target();
    if (t.port == target.port && t.host == target.host && t.user == target.user &&
        found->way == way)
      return found;
    return nullptr;
  };
  if (auto found = live_under(id)) return found;
  if (auto it = map_->links.find(id); it != map_->links.end()) {
    for (std::uint64_t other : it->second)
      if (auto found = live_under(other)) return found;
  }
  return nullptr;
}

void Pool::link(std::uint64_t a, std::uint64_t b) const {
  if (a == b) return;
  std::lock_guard lock(map_->mu);
  map_->links[a].insert(b);
  map_->links[b].insert(a);
}

std::shared_ptr<Shared> Pool::adopt_with(std::uint64_t id, ssh::Connection connection,
                                         std::vector<std::shared_ptr<Shared>> hops,
                                         std::string way) const {
  auto record = std::make_shared<Shared>(std::move(connection), std::move(hops), std::move(way));
  std::lock_guard lock(map_->mu);
  map_->entries[id] = record;
  return record;
}

namespace {

bool reaches(const Shared& shared, const std::function<bool(const ssh::Target&)>& at) {
  if (at(shared.conn.target())) return true;
  for (const auto& hop : shared.hops)
    if (hop && reaches(*hop, at)) return true;
  return false;
}

}  // namespace

void Pool::forget(const std::function<bool(const ssh::Target&)>& at) const {
  // Released after the unlock: a record dropped here may be the last one and disconnect.
  std::vector<std::shared_ptr<Shared>> dropped;
  std::lock_guard lock(map_->mu);
  for (auto it = map_->entries.begin(); it != map_->entries.end();) {
    auto found = it->second.lock();
    if (found && !reaches(*found, at)) {
      ++it;
      continue;
    }
    if (found)
      log::info("pool: {}: no longer shared with new connections", found->conn.target().display());
    dropped.push_back(std::move(found));
    it = map_->entries.erase(it);
  }
}

std::size_t Pool::entries() const {
  std::lock_guard lock(map_->mu);
  return map_->entries.size();
}

}  // namespace tarnwick::session::pool
