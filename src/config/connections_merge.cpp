// Joining the program's catalogue with one changed outside, record by record.

#include <algorithm>

#include "config/connections.hpp"

namespace tarnwick::config {
namespace {

// When a connection was last reached is the program's bookkeeping, not an edit: it never makes
// a clash, and the later time of the two sides is kept.
struct ConnectionTraits {
  std::uint64_t id(const Connection& c) const { return c.id; }
  std::string name(const Connection& c) const { return c.name; }
  // Both sides are taken by value so the times can be cleared on copies.
  bool same(Connection a, Connection b) const {
    a.last_connected.reset();
    b.last_connected.reset();
    return a == b;
  }
  void fold(Connection& kept, const Connection& ours, const Connection& theirs) const {
    // An empty optional orders below any value, so a side without a time loses to one that has it,
    // and two empty sides stay empty.
    kept.last_connected = std::max(ours.last_connected, theirs.last_connected);
  }
  void set_id(Connection& c, std::uint64_t id) const { c.id = id; }
};

// The key's type follows the record: a string for StoredKey, a number for Credential.
template <class T>
auto by_id() {
  return [](const T& r) { return r.id; };
}
template <class T>
auto by_name() {
  return [](const T& r) { return r.name; };
}

template <class T>
void append(std::vector<std::string>& to, std::vector<T> from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// Each list is merged on its own against `base`. Saved jumps are then pointed at renumbered
// connections, and the moves and clashes are gathered into one result.
three_way::Merged<Connections> Connections::merge(const Connections& base, const Connections& ours,
                                                  const Connections& theirs) {
  three_way::Merged<Connections> out;
  Connections& c = out.value;
  c.version = ours.version;
  auto itself = [](const std::string& g) { return g; };
  // A group is nothing but its name, so one function serves as both id and name.
  auto groups = three_way::merge(base.groups, ours.groups, theirs.groups,
                                 three_way::plain<std::string>(itself, itself));
  // Only `merged` is moved out; `clashes` is still needed at the end.
  c.groups = std::move(groups.merged);

  auto conns =
      three_way::merge(base.connections, ours.connections, theirs.connections, ConnectionTraits{});
  c.connections = std::move(conns.merged);
  // A jump through one of our new connections that had to move follows it.
  for (const auto& [was, now] : conns.moved) {
    for (auto& r : c.connections) {
      // Only a saved jump holds an id; a manual one, or none, gives null and is skipped.
      auto* saved = r.jump ? std::get_if<Jump::Saved>(&r.jump->value) : nullptr;
      // With moves 7 to 9 and 8 to 10, the connection that is now 10 and jumps through 7 ends up
      // jumping through 9. One whose own id did not move is left alone, as its 7 may mean their
      // record.
      if (saved && saved->id == was &&
          std::ranges::any_of(conns.moved, [&](const auto& m) { return m.second == r.id; }))
        saved->id = now;
    }
  }

  auto keys =
      three_way::merge(base.keys, ours.keys, theirs.keys,
                       three_way::plain<StoredKey>(by_id<StoredKey>(), by_name<StoredKey>()));
  c.keys = std::move(keys.merged);
  auto proxies = three_way::merge(
      base.proxies, ours.proxies, theirs.proxies,
      three_way::plain<network::Proxy>(by_id<network::Proxy>(), by_name<network::Proxy>()));
  c.proxies = std::move(proxies.merged);
  auto creds =
      three_way::merge(base.credentials, ours.credentials, theirs.credentials,
                       three_way::plain<Credential>(by_id<Credential>(), by_name<Credential>()));
  c.credentials = std::move(creds.merged);

  // Moves are noted for the three lists with numeric ids; groups and keys are identified by
  // strings.
  three_way::note_moves(out.moved, "connection", conns.moved);
  three_way::note_moves(out.moved, "proxy", proxies.moved);
  three_way::note_moves(out.moved, "credential", creds.moved);
  append(out.clashes, std::move(groups.clashes));
  append(out.clashes, std::move(conns.clashes));
  append(out.clashes, std::move(keys.clashes));
  append(out.clashes, std::move(proxies.clashes));
  append(out.clashes, std::move(creds.clashes));
  return out;
}

}  // namespace tarnwick::config
