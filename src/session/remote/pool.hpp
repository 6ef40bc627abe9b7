#pragma once

// The process's shared SSH connections, one per saved connection: terminal tabs, file browsers,
// tunnels and the monitor of one saved connection all ride on the one logged-in connection.
//
// The map holds weak references only: a connection lives exactly as long as somebody uses it,
// and the last user to let go disconnects it (and then the jump hosts it ran through).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ssh/connection.hpp"

namespace tarnwick::session::pool {

struct Shared {
  Shared(ssh::Connection c, std::vector<std::shared_ptr<Shared>> h, std::string w)
      : conn(std::move(c)), hops(std::move(h)), way(std::move(w)) {}
  ~Shared();
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  ssh::Connection conn;
  // The jump hosts this connection is tunnelled through, kept alive as long as it lives.
  std::vector<std::shared_ptr<Shared>> hops;
  // The route it was made over; equal routes give equal texts.
  std::string way;
  // Set on a jump host whose last user was a connection through it (see the release).
  bool closed_by_its_user = false;
  // False for a connection of one view alone, which is never in the map.
  bool pooled = true;
};

class Pool {
 public:
  Pool() : map_(std::make_shared<Map>()) {}

  // The live connection under `id`, else under an id linked to it, when it goes to the same
  // endpoint over the same route. An entry whose connection is gone or closed is removed on the
  // way; one to another endpoint (the saved connection was edited) stays until the next
  // adoption replaces it.
  std::shared_ptr<Shared> lease(std::uint64_t id, const ssh::Target& target,
                                const std::string& way) const;
  // From now on each of the two ids also finds the other's live connection: a quick connection
  // and the saved connection to the same place are one login, whichever was opened.
  void link(std::uint64_t a, std::uint64_t b) const;
  bool has_live(std::uint64_t id, const ssh::Target& target, const std::string& way) const {
    return lease(id, target, way) != nullptr;
  }
  // Registers a newly logged-in connection under `id`; the returned pointer is its first user.
  // A replaced record goes on serving whoever holds it, but no lease finds it any more.
  std::shared_ptr<Shared> adopt_with(std::uint64_t id, ssh::Connection connection,
                                     std::vector<std::shared_ptr<Shared>> hops,
                                     std::string way) const;

  // No lease finds the connections to a server `at` picks, nor those tunnelled through one,
  // any more: the next connection there logs in anew. Whoever holds one keeps it.
  void forget(const std::function<bool(const ssh::Target&)>& at) const;

  // Entries in the map, stale ones included (for tests and diagnostics).
  std::size_t entries() const;

 private:
  struct Map {
    std::mutex mu;
    std::unordered_map<std::uint64_t, std::weak_ptr<Shared>> entries;
    std::unordered_map<std::uint64_t, std::unordered_set<std::uint64_t>> links;
  };
  std::shared_ptr<Map> map_;
};

}  // namespace tarnwick::session::pool
