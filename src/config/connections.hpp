#pragma once

// The user's whole catalogue: groups, saved connections, stored-key metadata, proxies and
// login credentials, as held in connections.toml, with every operation the program performs
// on it. The operations are pure: saving after a change is the caller's job.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/connection.hpp"
#include "config/credential.hpp"
#include "config/error.hpp"
#include "config/io_error.hpp"
#include "config/jump.hpp"
#include "config/proxy.hpp"
#include "config/three_way.hpp"

namespace tarnwick::config {

namespace network {

struct RouteHop {
  struct Saved {
    uint64_t id = 0;
    bool operator==(const Saved&) const = default;
  };
  struct Manual {
    Hop hop;
    bool operator==(const Manual&) const = default;
  };
  std::variant<Saved, Manual> value;
  bool operator==(const RouteHop&) const = default;
};

struct Route {
  std::optional<uint64_t> proxy;  // of the first machine reached; none means directly
  std::vector<RouteHop> hops;     // the routed connection itself is always last
  bool operator==(const Route&) const = default;
};

struct RouteError {
  enum class Kind : uint8_t { Missing, Cycle, BadHop, MissingProxy, NotSsh };
  Kind kind = Kind::Missing;
  uint64_t connection = 0;
  network::BadHop bad_hop;  // for Kind::BadHop
  bool operator==(const RouteError&) const = default;
};

}  // namespace network

struct Connections {
  static constexpr uint32_t kFormat = 2;
  static constexpr const char* kFileName = "connections.toml";

  uint32_t version = kFormat;
  std::vector<std::string> groups;      // TOML key `group`
  std::vector<Connection> connections;  // `connection`
  std::vector<StoredKey> keys;          // `key`
  std::vector<network::Proxy> proxies;  // `proxy`
  std::vector<Credential> credentials;  // `credential`

  bool operator==(const Connections&) const = default;

  // A missing file (or folder) is the empty catalogue; reading never writes.
  static base::Result<Connections, Error> load(const std::filesystem::path& dir);
  static base::Result<Connections, Error> parse(std::string_view text);
  // The whole file in its fixed layout, or the first value TOML cannot hold.
  base::Result<std::string, Error> render() const;
  // Creates the folder when needed and replaces the file whole.
  base::Result<void, Error> save(const std::filesystem::path& dir) const;
  // `ours` joined with `theirs`, the file as changed outside since the program held `base`
  // (three_way.hpp). A connection's last-connected time never clashes: the later one stays.
  static three_way::Merged<Connections> merge(const Connections& base, const Connections& ours,
                                              const Connections& theirs);

  // Lookups: the first record with the id.
  const Connection* get(uint64_t id) const;
  Connection* get(uint64_t id);
  const StoredKey* key(std::string_view id) const;
  const network::Proxy* proxy(uint64_t id) const;
  const Credential* credential(uint64_t id) const;

  // One more than the largest id of the list, 1 for an empty list.
  uint64_t next_id() const;
  uint64_t next_proxy_id() const;
  uint64_t next_credential_id() const;

  void upsert(Connection c);
  void upsert_proxy(network::Proxy p);
  void upsert_credential(Credential c);

  void remove(uint64_t id);
  void remove_proxy(uint64_t id);
  // Detaches the users first; returns their ids.
  std::vector<uint64_t> remove_credential(uint64_t id);

  std::vector<uint64_t> credential_users(uint64_t id) const;
  size_t proxy_users(uint64_t id) const;
  size_t jump_users(uint64_t id) const;
  size_t key_users(std::string_view key_id) const;

  // The connections matching `text` (and `group` when given), in catalogue order, walked
  // lazily; the view refers into this catalogue.
  auto search(std::optional<std::string> group, std::string_view text) const {
    return connections | std::views::filter([m = SearchQuery(std::move(group), text)](
                                                const Connection& c) { return m.matches(c); });
  }

  // A copy with its login credential applied.
  Connection effective(const Connection& c) const;
  base::Result<network::Route, network::RouteError> route(uint64_t id) const;
  base::Result<network::Route, network::RouteError> route_from(uint64_t id,
                                                               std::vector<uint64_t>& on_way) const;

  struct SearchQuery {
    SearchQuery(std::optional<std::string> group, std::string_view text);
    bool matches(const Connection& c) const;
    std::optional<std::string> group;
    std::string query;  // trimmed and lower-cased
  };
};

}  // namespace tarnwick::config
