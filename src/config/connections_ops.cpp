/*
 * Looks up, changes and resolves the records of one catalogue in memory. Records refer to each
 * other by id, so removing a proxy or credential also clears the connections' references to it.
 * Working out the effective login or the network route follows those references and has an answer
 * for ones that lead nowhere. Nothing here touches the disk; saving is up to the caller.
 */
#include <algorithm>

#include "config/connection_text.hpp"
#include "config/connections.hpp"

namespace tarnwick::config {
namespace {

// The return type follows the constness of `list`, so one template serves both the read-only and
// the mutable lookups.
template <class List, class Id>
auto first_with(List& list, const Id& id) -> decltype(&list.front()) {
  for (auto& r : list) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// One past the largest id in use, so gaps are not refilled: 1, 2 and 5 give 6. Once 5 is removed
// the next id is 3.
template <class List>
uint64_t next_of(const List& list) {
  uint64_t max = 0;
  for (const auto& r : list) max = std::max(max, r.id);
  return list.empty() ? 1 : max + 1;
}

template <class List, class T>
void upsert_into(List& list, T record) {
  // A known id is replaced where it stands, which keeps the list's order.
  if (auto* existing = first_with(list, record.id)) {
    *existing = std::move(record);
  } else {
    list.push_back(std::move(record));
  }
}

// The stored id counts only while the login kind is Credential; a number left beside another kind
// does not make the connection a user.
bool uses_credential(const Connection& c, uint64_t id) {
  if (const auto* s = c.ssh()) return s->auth == AuthKind::Credential && s->credential == id;
  if (const auto* t = c.telnet()) return t->login == TelnetLogin::Credential && t->credential == id;
  return false;
}

}  // namespace

// Null when no connection has the id. The pointer leads into `connections`, so adding or removing
// one may invalidate it.
const Connection* Connections::get(uint64_t id) const { return first_with(connections, id); }
Connection* Connections::get(uint64_t id) { return first_with(connections, id); }
const network::Proxy* Connections::proxy(uint64_t id) const { return first_with(proxies, id); }
const Credential* Connections::credential(uint64_t id) const { return first_with(credentials, id); }
const StoredKey* Connections::key(std::string_view id) const {
  for (const auto& k : keys) {
    if (k.id == id) return &k;
  }
  return nullptr;
}

uint64_t Connections::next_id() const { return next_of(connections); }
uint64_t Connections::next_proxy_id() const { return next_of(proxies); }
uint64_t Connections::next_credential_id() const { return next_of(credentials); }

void Connections::upsert(Connection c) {
  // The group is registered while `c` still holds its name; the statement after this moves `c`
  // away.
  if (!c.group.empty() && std::find(groups.begin(), groups.end(), c.group) == groups.end()) {
    groups.push_back(c.group);
  }
  upsert_into(connections, std::move(c));
}

void Connections::upsert_proxy(network::Proxy p) { upsert_into(proxies, std::move(p)); }

void Connections::upsert_credential(Credential c) {
  // Connections that log in with this credential carry a copy of its user, which is brought into
  // step before `c` is moved from.
  for (auto& conn : connections) {
    if (uses_credential(conn, c.id)) conn.user = c.user;
  }
  upsert_into(credentials, std::move(c));
}

void Connections::remove(uint64_t id) {
  std::erase_if(connections, [id](const Connection& c) { return c.id == id; });
}

void Connections::remove_proxy(uint64_t id) {
  std::erase_if(proxies, [id](const network::Proxy& p) { return p.id == id; });
  // A reference left behind would make `route` fail with MissingProxy.
  for (auto& c : connections) {
    if (c.proxy == id) c.proxy.reset();
  }
}

// Returns the ids of the connections that used the credential. SSH ones fall back to Auto, Telnet
// ones to Password.
std::vector<uint64_t> Connections::remove_credential(uint64_t id) {
  std::vector<uint64_t> changed;
  for (auto& c : connections) {
    if (!uses_credential(c, id)) continue;
    if (auto* s = c.ssh()) {
      s->credential.reset();
      s->auth = AuthKind::Auto;
    } else if (auto* t = c.telnet()) {
      t->credential.reset();
      t->login = TelnetLogin::Password;
    }
    changed.push_back(c.id);
  }
  std::erase_if(credentials, [id](const Credential& c) { return c.id == id; });
  return changed;
}

std::vector<uint64_t> Connections::credential_users(uint64_t id) const {
  std::vector<uint64_t> out;
  for (const auto& c : connections) {
    if (uses_credential(c, id)) out.push_back(c.id);
  }
  return out;
}

size_t Connections::proxy_users(uint64_t id) const {
  return static_cast<size_t>(std::count_if(connections.begin(), connections.end(),
                                           [id](const Connection& c) { return c.proxy == id; }));
}

size_t Connections::jump_users(uint64_t id) const {
  return static_cast<size_t>(
      std::count_if(connections.begin(), connections.end(), [id](const Connection& c) {
        // Only direct jumps count: if 3 jumps through 2 and 2 through 1, the answer for 1 is 1.
        return c.jump && std::holds_alternative<Jump::Saved>(c.jump->value) &&
               std::get<Jump::Saved>(c.jump->value).id == id;
      }));
}

size_t Connections::key_users(std::string_view key_id) const {
  size_t n = 0;
  for (const auto& c : connections) {
    const auto* s = c.ssh();
    if (s && s->auth == AuthKind::Key && s->key_id == key_id) ++n;
  }
  // A credential holding the key counts once, however many connections log in through it.
  for (const auto& cr : credentials) {
    if (cr.kind == CredentialKind::Key && cr.key_id == key_id) ++n;
  }
  return n;
}

Connections::SearchQuery::SearchQuery(std::optional<std::string> g, std::string_view text)
    : group(std::move(g)), query(text::lower(text::trim(text))) {}

bool Connections::SearchQuery::matches(const Connection& c) const {
  // No group accepts every connection, while an empty group name accepts only ungrouped ones.
  if (group && c.group != *group) return false;
  if (query.empty()) return true;
  for (const std::string* field : {&c.name, &c.host, &c.user, &c.short_name, &c.group, &c.note}) {
    if (text::lower(*field).find(query) != std::string::npos) return true;
  }
  return false;
}

// Works on a copy, so the stored connection keeps its reference. Afterwards the login kind is no
// longer Credential, and the credential id stays set only if the record was found and could be
// used.
Connection Connections::effective(const Connection& c) const {
  Connection copy = c;
  if (auto* s = copy.ssh()) {
    if (s->auth != AuthKind::Credential) {
      s->credential.reset();
    } else if (const Credential* cr = s->credential ? credential(*s->credential) : nullptr) {
      copy.user = cr->user;
      s->auth = cr->kind == CredentialKind::Password ? AuthKind::Password : AuthKind::Key;
      s->key_path = cr->key_path;
      s->key_id = cr->key_id;
    } else {
      s->auth = AuthKind::Auto;
      s->credential.reset();
    }
  } else if (auto* t = copy.telnet()) {
    const Credential* cr = t->credential ? credential(*t->credential) : nullptr;
    if (t->login != TelnetLogin::Credential) {
      t->credential.reset();
    } else if (cr && cr->kind == CredentialKind::Password) {
      copy.user = cr->user;
      t->login = TelnetLogin::Password;
    } else {
      // A key credential cannot serve a Telnet login, so it ends up here just as a missing one
      // does.
      t->login = TelnetLogin::Password;
      t->credential.reset();
    }
  }
  return copy;
}

base::Result<network::Route, network::RouteError> Connections::route(uint64_t id) const {
  std::vector<uint64_t> on_way;
  return route_from(id, on_way);
}

// GCC 12 reports the vector's relocation of a hop's optional user as possibly uninitialised;
// every hop is fully constructed before it is moved.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
base::Result<network::Route, network::RouteError> Connections::route_from(
    uint64_t id, std::vector<uint64_t>& on_way) const {
  using network::RouteError;
  using Kind = RouteError::Kind;
  // `on_way` holds the connections entered so far. If 1 jumps through 2 and 2 through 1, the third
  // call finds 1 again and stops a recursion that would not end.
  if (std::find(on_way.begin(), on_way.end(), id) != on_way.end()) {
    return base::err(RouteError{Kind::Cycle, id, {}});
  }
  const Connection* c = get(id);
  if (!c) return base::err(RouteError{Kind::Missing, id, {}});
  // The list is empty only for the connection asked for, which may use any protocol; those jumped
  // through must be SSH. The id is therefore added after this test.
  if (!on_way.empty() && !c->is_ssh()) return base::err(RouteError{Kind::NotSsh, id, {}});
  on_way.push_back(id);

  auto own_proxy = [&]() -> base::Result<std::optional<uint64_t>, RouteError> {
    if (c->proxy && !proxy(*c->proxy)) return base::err(RouteError{Kind::MissingProxy, id, {}});
    return c->proxy;
  };

  network::Route route;
  if (!c->jump) {
    auto p = own_proxy();
    if (!p) return base::err(p.error());
    route.proxy = *p;
  } else if (const auto* saved = std::get_if<Jump::Saved>(&c->jump->value)) {
    // The saved connection's route comes first, with its proxy, and this connection's own proxy is
    // not consulted. For 3 through 2 through 1 the hops are 1, 2, 3, and the proxy is that of 1.
    auto through = route_from(saved->id, on_way);
    if (!through) return through;
    route = std::move(*through);
  } else {
    auto p = own_proxy();
    if (!p) return base::err(p.error());
    route.proxy = *p;
    auto hops = network::parse_hops(std::get<Jump::Manual>(c->jump->value).hops);
    if (!hops) return base::err(RouteError{Kind::BadHop, id, hops.error()});
    for (auto& h : *hops) {
      route.hops.emplace_back(network::RouteHop{network::RouteHop::Manual{std::move(h)}});
    }
  }
  // The connection itself goes last, so a successful route has at least one hop and ends at the
  // target.
  route.hops.emplace_back(network::RouteHop{network::RouteHop::Saved{id}});
  return route;
}
#pragma GCC diagnostic pop

}  // namespace tarnwick::config
