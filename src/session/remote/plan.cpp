/*
 * Builds the values a login needs from a saved connection and its resolved route: endpoint, login
 * data, key list and the nested upstream in front of the server. The nesting comes from one walk,
 * `chain`, which wraps each hop around what was built before it, so the outermost value is the hop
 * nearest the server. `upstream` runs that walk with real logins and keys, `way_of` with empty
 * ones, because the way text depends on neither. The two must go on sharing it: the pool matches
 * connections by comparing these texts.
 */
#include "session/remote/plan.hpp"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace tarnwick::session::plan {

namespace {

std::optional<fs::path> home() {
  const char* h = std::getenv("HOME");
  if (!h) return std::nullopt;
  return fs::path(h);
}

ssh::ProxyProtocol protocol_of(config::network::ProxyKind k) {
  switch (k) {
    case config::network::ProxyKind::Http: return ssh::ProxyProtocol::Http;
    case config::network::ProxyKind::Https: return ssh::ProxyProtocol::Https;
    case config::network::ProxyKind::Socks5: return ssh::ProxyProtocol::Socks5;
  }
  // A kind without a case above is treated as HTTP.
  return ssh::ProxyProtocol::Http;
}

// Compares component by component, so a doubled slash makes no difference; links and ".." are not
// resolved.
bool same_path(const fs::path& a, const fs::path& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The default keys after the explicit ones: only regular files (links followed), once each.
void add_default_keys(std::vector<fs::path>& keys) {
  auto dir = config::ssh_config::ssh_dir();
  if (!dir) return;
  for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    auto p = *dir / name;
    // With an error code the check does not throw: a key that is missing or cannot be examined is
    // just skipped.
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) continue;
    bool listed = false;
    for (const auto& k : keys) listed = listed || same_path(k, p);
    if (!listed) keys.push_back(std::move(p));
  }
}

// An upstream contains the one in front of it, and a type cannot hold itself by value, hence the
// pointer.
std::unique_ptr<Upstream> boxed(Upstream up) { return std::make_unique<Upstream>(std::move(up)); }

// The connection whose own proxy a route starts with: its first saved hop.
std::uint64_t proxy_owner(const config::network::Route& route) {
  // Looks at the last hop too, which `chain` leaves out: on a route with a single saved hop, that
  // hop is the owner. Typed hops are passed over.
  for (const auto& h : route.hops)
    if (auto* s = std::get_if<config::network::RouteHop::Saved>(&h.value)) return s->id;
  return 0;
}

// What `id` names depends on the kind: the absent hop itself for Missing, the connection the proxy
// belongs to for MissingProxy.
config::network::RouteError missing(config::network::RouteError::Kind kind, std::uint64_t id) {
  config::network::RouteError e;
  e.kind = kind;
  e.connection = id;
  return e;
}

}  // namespace

ssh::Target target_of(const config::Connection& c) { return ssh::Target{c.host, c.user, c.port}; }

fs::path expand_home(const fs::path& path) {
  auto h = home();
  auto it = path.begin();
  // The end check has to come before the dereference, since an empty path has no first component.
  // With HOME=/home/ann, "~/.ssh/id_rsa" becomes /home/ann/.ssh/id_rsa, while "~bob/key" has
  // "~bob" as its first component and stays.
  if (!h || it == path.end() || it->native() != "~") return path;
  fs::path out = *h;
  for (++it; it != path.end(); ++it) out /= *it;
  return out;
}

ssh::KeySource key_source(const config::Connection& c, const base::SecretBytes* key_text) {
  if (key_text) return ssh::key_source::Text{*key_text};
  const auto* s = c.ssh();
  return ssh::key_source::File{s && s->key_path ? expand_home(*s->key_path) : fs::path()};
}

std::vector<fs::path> auto_keys(const config::Connection& c) {
  std::vector<fs::path> keys;
  if (const auto* s = c.ssh())
    for (const auto& f : s->identity_files) keys.push_back(expand_home(f));
  // Runs last because it compares the defaults with what is already listed. The explicit files
  // above go in unchecked, whether they exist or not.
  add_default_keys(keys);
  return keys;
}

std::vector<fs::path> hop_keys(std::string_view host, const config::SshConfig& config) {
  std::vector<fs::path> keys;
  for (const auto& f : config.resolve(host).identity_files) keys.push_back(expand_home(f));
  add_default_keys(keys);
  return keys;
}

ssh::Auth auth_for(const config::Connection& c, const base::SecretBytes* key_text,
                   std::optional<base::SecretBytes> secret) {
  // An unused secret goes out of scope here, which wipes it.
  if (const auto* s = c.ssh()) {
    switch (s->auth) {
      case config::AuthKind::Password:
        // Without a secret the password is empty, whereas a key login below keeps the absence
        // itself, so a missing passphrase stays distinct from an empty one.
        return ssh::auth_data::Password{secret ? std::move(*secret) : base::SecretBytes()};
      case config::AuthKind::Key:
        return ssh::auth_data::Key{key_source(c, key_text), std::move(secret)};
      case config::AuthKind::Auto:
      // Both kinds log in with the key list alone; `secret` is not used.
      case config::AuthKind::Credential: return ssh::auth_data::Auto{auto_keys(c)};
    }
  }
  if (const auto* t = c.telnet(); t && t->login != config::TelnetLogin::Manual && secret)
    return ssh::auth_data::Password{std::move(*secret)};
  return ssh::auth_data::Auto{};
}

ssh::Auth asking_auth_for(const config::Connection& c, const base::SecretBytes* key_text) {
  auto auth = auth_for(c, key_text, std::nullopt);
  // `auth_for` got no secret, so a telnet connection comes back as Auto and is not marked for
  // asking.
  if (auto* p = std::get_if<ssh::auth_data::Password>(&auth); p && c.ssh()) p->ask = true;
  if (auto* k = std::get_if<ssh::auth_data::Key>(&auth)) k->ask = true;
  return auth;
}

ssh::Proxy proxy_of(const config::network::Proxy& p, std::optional<base::SecretBytes> password) {
  ssh::Proxy out;
  out.name = p.name;
  out.host = p.host;
  out.port = p.port;
  out.user = p.user;
  out.password = std::move(password);
  out.trusted_cert = p.trusted_cert;
  out.id = p.id;
  out.protocol = protocol_of(p.kind);
  return out;
}

namespace {

// The chain in front of the last hop of `route`. `login_of` gives a saved hop's login; a hop or
// proxy that is gone is an error, whatever the caller.
template <class LoginOf, class KeysOf>
base::Result<Upstream, config::network::RouteError> chain(
    const config::Connections& catalogue, const config::network::Route& route,
    std::optional<base::SecretBytes> proxy_password, std::string_view default_user,
    LoginOf login_of, KeysOf keys_of) {
  using Kind = config::network::RouteError::Kind;
  Upstream up{upstream::Direct{}};
  if (route.proxy) {
    const auto* p = catalogue.proxy(*route.proxy);
    if (!p) return base::err(missing(Kind::MissingProxy, proxy_owner(route)));
    up = Upstream{upstream::Proxy{proxy_of(*p, std::move(proxy_password))}};
  }
  // Ends the password before the hops are walked: without a proxy it was not used, and an optional
  // that was moved from still holds a value.
  proxy_password.reset();
  // The last hop is the server itself and gets no layer. Hops A, B, S give B wrapped around A, and
  // A around the proxy or Direct; a single hop leaves just the proxy or Direct. Writing `i + 1 <
  // size` also keeps an empty route from wrapping below zero.
  for (std::size_t i = 0; i + 1 < route.hops.size(); ++i) {
    const auto& hop = route.hops[i];
    if (const auto* s = std::get_if<config::network::RouteHop::Saved>(&hop.value)) {
      const auto* c = catalogue.get(s->id);
      if (!c) return base::err(missing(Kind::Missing, s->id));
      Leasing l{login_of(s->id), target_of(*c), boxed(std::move(up)), s->id};
      up = Upstream{upstream::Saved{c->name, std::move(l)}};
    } else {
      const auto& h = std::get<config::network::RouteHop::Manual>(hop.value).hop;
      // A typed hop without a user takes `default_user`, which ends up in the way text, so
      // `way_of` and `upstream` match only when given the same one.
      ssh::Target t{h.host, h.user ? *h.user : std::string(default_user), h.port};
      up = Upstream{upstream::Typed{t, keys_of(h.host), boxed(std::move(up))}};
    }
  }
  return up;
}

}  // namespace

std::optional<std::string> way_of(const config::Connections& catalogue,
                                  const config::Connection& c) {
  // The empty text is also what a Direct upstream yields, so both spell "no way" alike.
  if (c.serial() || (!c.jump && !c.proxy)) return std::string();
  auto route = catalogue.route(c.id);
  if (!route) return std::nullopt;
  auto up = chain(
      catalogue, *route, std::nullopt, c.user, [](std::uint64_t) { return pool::Login{}; },
      [](const std::string&) { return std::vector<fs::path>{}; });
  if (!up) return std::nullopt;
  return up->way();
}

base::Result<Upstream, config::network::RouteError> upstream(
    const config::Connections& catalogue, const config::network::Route& route,
    std::optional<base::SecretBytes> proxy_password, std::string_view default_user,
    std::vector<HopLogin>& logins, const config::SshConfig& config) {
  auto login_of = [&logins](std::uint64_t id) -> pool::Login {
    for (auto it = logins.begin(); it != logins.end(); ++it) {
      if (it->hop != id) continue;
      // The login is moved out before the erase, which invalidates `it`; the loop is left right
      // after. If a later hop turns out to be missing, logins already taken do not return to the
      // list.
      pool::Login l = std::move(it->auth);
      logins.erase(it);
      return l;
    }
    // Without a login, `lease_through` can only reuse a live connection and otherwise fails with
    // ConnectionLost.
    return std::nullopt;
  };
  return chain(catalogue, route, std::move(proxy_password), default_user, login_of,
               [&config](const std::string& host) { return hop_keys(host, config); });
}

}  // namespace tarnwick::session::plan
