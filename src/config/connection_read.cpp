#include <array>

#include "config/connection_toml.hpp"

namespace tarnwick::config {
namespace {

constexpr std::array<const char*, 6> kColor = {"amber", "blue",   "violet",
                                               "pink",  "orange", "slate"};
constexpr std::array<const char*, 3> kCopy = {"ask", "allow", "deny"};
constexpr std::array<const char*, 4> kAuth = {"password", "key", "auto", "credential"};
constexpr std::array<const char*, 3> kLogin = {"manual", "password", "credential"};
constexpr std::array<const char*, 3> kParity = {"none", "odd", "even"};
constexpr std::array<const char*, 3> kFlow = {"none", "software", "hardware"};
constexpr std::array<const char*, 3> kEnter = {"cr", "crlf", "lf"};
constexpr std::array<const char*, 3> kForward = {"local", "dynamic", "remote"};
constexpr std::array<const char*, 3> kProtocol = {"ssh", "telnet", "serial"};
constexpr std::array<const char*, 2> kCredKind = {"password", "key"};
constexpr std::array<const char*, 3> kProxyKind = {"http", "https", "socks5"};

}  // namespace

const char* name_of(Color c) { return kColor[static_cast<size_t>(c)]; }
const char* name_of(CopyGrant g) { return kCopy[static_cast<size_t>(g)]; }
const char* name_of(AuthKind k) { return kAuth[static_cast<size_t>(k)]; }
const char* name_of(TelnetLogin l) { return kLogin[static_cast<size_t>(l)]; }
const char* name_of(SerialParity p) { return kParity[static_cast<size_t>(p)]; }
const char* name_of(SerialFlow f) { return kFlow[static_cast<size_t>(f)]; }
const char* name_of(EnterKey e) { return kEnter[static_cast<size_t>(e)]; }
const char* name_of(ForwardKind k) { return kForward[static_cast<size_t>(k)]; }
const char* name_of_kind(CredentialKind k) { return kCredKind[static_cast<size_t>(k)]; }
const char* name_of_kind(network::ProxyKind k) { return kProxyKind[static_cast<size_t>(k)]; }

}  // namespace tarnwick::config

namespace tarnwick::config::catalogue_toml {

using decode::Failure;
using decode::R;

namespace {

template <class E, size_t N>
auto option_enum(const std::array<const char*, N>& names) {
  return [&names](const toml::node& n) -> R<E> {
    auto r = decode::variant_or_map(n, names);
    if (!r) return base::err(std::move(r).error());
    return static_cast<E>(*r);
  };
}

template <class E, size_t N>
auto unit_enum(const std::array<const char*, N>& names) {
  return [&names](const toml::node& n) -> R<E> {
    auto r = decode::unit_variant(n, names);
    if (!r) return base::err(std::move(r).error());
    return static_cast<E>(*r);
  };
}

template <class T>
auto optional_of(R<T> (*read)(const toml::node&)) {
  return [read](const toml::node& n) -> R<std::optional<T>> {
    auto r = read(n);
    if (!r) return base::err(std::move(r).error());
    return std::optional<T>(std::move(*r));
  };
}

using Entries = std::vector<std::pair<std::string, const toml::node*>>;

const toml::node* find(const Entries& e, std::string_view key) {
  for (const auto& [k, v] : e) {
    if (k == key) return v;
  }
  return nullptr;
}

R<SshOptions> read_ssh(const Entries& entries) {
  SshOptions o;
  Failure f;
  for (const auto& [k, v] : entries) {
    bool ok = true;
    if (k == "auth")
      ok = decode::field(*v, k, o.auth, option_enum<AuthKind>(kAuth), f);
    else if (k == "credential")
      ok = decode::field(*v, k, o.credential, optional_of(&decode::u64), f);
    else if (k == "key_path")
      ok = decode::field(*v, k, o.key_path, optional_of(&decode::path), f);
    else if (k == "key_id")
      ok = decode::field(*v, k, o.key_id, optional_of(&decode::string), f);
    else if (k == "identity_files")
      ok = decode::field(*v, k, o.identity_files, &decode::paths, f);
    else if (k == "forward") {
      ok = decode::field(
          *v, k, o.forward,
          [](const toml::node& n) {
            return decode::list<Forward>(n, "struct Forward", read_forward);
          },
          f);
    }
    if (!ok) return base::err(std::move(f));
  }
  return o;
}

R<TelnetOptions> read_telnet(const Entries& entries) {
  TelnetOptions o;
  Failure f;
  for (const auto& [k, v] : entries) {
    bool ok = true;
    if (k == "login")
      ok = decode::field(*v, k, o.login, option_enum<TelnetLogin>(kLogin), f);
    else if (k == "credential")
      ok = decode::field(*v, k, o.credential, optional_of(&decode::u64), f);
    if (!ok) return base::err(std::move(f));
  }
  return o;
}

R<SerialOptions> read_serial(const Entries& entries) {
  SerialOptions o;
  Failure f;
  bool has_device = false;
  for (const auto& [k, v] : entries) {
    bool ok = true;
    if (k == "device") {
      ok = decode::field(*v, k, o.device, &decode::string, f);
      has_device = true;
    } else if (k == "baud")
      ok = decode::field(*v, k, o.baud, &decode::u32, f);
    else if (k == "data_bits")
      ok = decode::field(*v, k, o.data_bits, &decode::u8, f);
    else if (k == "parity")
      ok = decode::field(*v, k, o.parity, option_enum<SerialParity>(kParity), f);
    else if (k == "stop_bits")
      ok = decode::field(*v, k, o.stop_bits, &decode::u8, f);
    else if (k == "flow")
      ok = decode::field(*v, k, o.flow, option_enum<SerialFlow>(kFlow), f);
    else if (k == "local_echo")
      ok = decode::field(*v, k, o.local_echo, &decode::boolean, f);
    else if (k == "enter")
      ok = decode::field(*v, k, o.enter, option_enum<EnterKey>(kEnter), f);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_device) return base::err(decode::missing("device"));
  return o;
}

Entries sorted_entries(const toml::table& t) {
  Entries out;
  for (const auto& [k, v] : t) out.emplace_back(std::string(k.str()), &v);
  return out;  // the parser keeps keys sorted by name
}

}  // namespace

R<Protocol> read_protocol(const Entries& entries) {
  const toml::node* tag = find(entries, "protocol");
  if (!tag) return base::err(decode::missing("protocol"));
  auto kind = decode::identifier(*tag, kProtocol);
  if (!kind) return base::err(decode::at(std::move(kind).error(), "protocol"));
  Entries rest;
  for (const auto& e : entries) {
    if (e.first != "protocol") rest.push_back(e);
  }
  switch (*kind) {
    case 0: {
      auto r = read_ssh(rest);
      if (!r) return base::err(std::move(r).error());
      return Protocol(std::move(*r));
    }
    case 1: {
      auto r = read_telnet(rest);
      if (!r) return base::err(std::move(r).error());
      return Protocol(std::move(*r));
    }
    default: {
      auto r = read_serial(rest);
      if (!r) return base::err(std::move(r).error());
      return Protocol(std::move(*r));
    }
  }
}

R<Jump> read_jump(const toml::node& n) {
  if (const auto* i = n.as_integer(); i && i->get() >= 0) {
    return Jump::saved(static_cast<uint64_t>(i->get()));
  }
  if (const auto* s = n.as_string()) return Jump::manual(s->get());
  return base::err(Failure{"data did not match any variant of untagged enum Jump", {}});
}

R<Connection> read_connection(const toml::node& n) {
  const toml::table* t = n.as_table();
  if (!t) return base::err(decode::invalid_type(n, "struct Connection"));
  Connection c;
  Failure f;
  Entries aside;
  bool has_id = false, has_name = false, has_host = false, has_user = false;
  for (const auto& [k, v] : sorted_entries(*t)) {
    bool ok = true;
    if (k == "id")
      ok = has_id = decode::field(*v, k, c.id, &decode::u64, f);
    else if (k == "name")
      ok = has_name = decode::field(*v, k, c.name, &decode::string, f);
    else if (k == "group")
      ok = decode::field(*v, k, c.group, &decode::string, f);
    else if (k == "host")
      ok = has_host = decode::field(*v, k, c.host, &decode::string, f);
    else if (k == "port")
      ok = decode::field(*v, k, c.port, &decode::u16, f);
    else if (k == "user")
      ok = has_user = decode::field(*v, k, c.user, &decode::string, f);
    else if (k == "jump")
      ok = decode::field(
          *v, k, c.jump,
          [](const toml::node& j) -> R<std::optional<Jump>> {
            auto r = read_jump(j);
            if (!r) return base::err(std::move(r).error());
            return std::optional<Jump>(std::move(*r));
          },
          f);
    else if (k == "proxy")
      ok = decode::field(*v, k, c.proxy, optional_of(&decode::u64), f);
    else if (k == "short")
      ok = decode::field(*v, k, c.short_name, &decode::string, f);
    else if (k == "color")
      ok = decode::field(*v, k, c.color, unit_enum<Color>(kColor), f);
    else if (k == "note")
      ok = decode::field(*v, k, c.note, &decode::string, f);
    else if (k == "last_connected")
      ok = decode::field(*v, k, c.last_connected, optional_of(&decode::u64), f);
    else if (k == "remote_copy")
      ok = decode::field(*v, k, c.remote_copy, unit_enum<CopyGrant>(kCopy), f);
    else if (k == "startup")
      ok = decode::field(*v, k, c.startup, &decode::string, f);
    else if (k == "log")
      ok = decode::field(*v, k, c.log, &decode::boolean, f);
    else if (k == "no_scripts")
      ok = decode::field(*v, k, c.no_scripts, &decode::strings, f);
    else
      aside.emplace_back(k, v);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_id) return base::err(decode::missing("id"));
  if (!has_name) return base::err(decode::missing("name"));
  if (!has_host) return base::err(decode::missing("host"));
  if (!has_user) return base::err(decode::missing("user"));
  auto p = read_protocol(aside);
  if (!p) return base::err(std::move(p).error());
  c.protocol = std::move(*p);
  return c;
}

R<std::vector<Connection>> read_connections(const toml::node& n) {
  const toml::array* a = n.as_array();
  if (!a) return base::err(decode::invalid_type(n, "a sequence"));
  std::vector<Connection> out;
  for (size_t i = 0; i < a->size(); ++i) {
    auto r = read_connection(*a->get(i));
    if (!r) return base::err(decode::at(std::move(r).error(), "[" + std::to_string(i) + "]"));
    out.push_back(std::move(*r));
  }
  return out;
}

R<Forward> read_forward(const toml::table& t) {
  Forward r;
  Failure f;
  bool has_id = false, has_kind = false, has_port = false;
  for (const auto& [k, v] : sorted_entries(t)) {
    bool ok = true;
    if (k == "id")
      ok = has_id = decode::field(*v, k, r.id, &decode::u64, f);
    else if (k == "kind")
      ok = has_kind = decode::field(*v, k, r.kind, option_enum<ForwardKind>(kForward), f);
    else if (k == "bind")
      ok = decode::field(*v, k, r.bind, &decode::string, f);
    else if (k == "port")
      ok = has_port = decode::field(*v, k, r.port, &decode::u16, f);
    else if (k == "to_host")
      ok = decode::field(*v, k, r.to_host, &decode::string, f);
    else if (k == "to_port")
      ok = decode::field(*v, k, r.to_port, &decode::u16, f);
    else if (k == "auto_start")
      ok = decode::field(*v, k, r.auto_start, &decode::boolean, f);
    else if (k == "note")
      ok = decode::field(*v, k, r.note, &decode::string, f);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_id) return base::err(decode::missing("id"));
  if (!has_kind) return base::err(decode::missing("kind"));
  if (!has_port) return base::err(decode::missing("port"));
  return r;
}

R<StoredKey> read_key(const toml::table& t) {
  StoredKey r;
  Failure f;
  bool has_id = false, has_name = false;
  for (const auto& [k, v] : sorted_entries(t)) {
    bool ok = true;
    if (k == "id")
      ok = has_id = decode::field(*v, k, r.id, &decode::string, f);
    else if (k == "name")
      ok = has_name = decode::field(*v, k, r.name, &decode::string, f);
    else if (k == "algorithm")
      ok = decode::field(*v, k, r.algorithm, &decode::string, f);
    else if (k == "fingerprint")
      ok = decode::field(*v, k, r.fingerprint, &decode::string, f);
    else if (k == "public")
      ok = decode::field(*v, k, r.public_key, &decode::string, f);
    else if (k == "encrypted")
      ok = decode::field(*v, k, r.encrypted, &decode::boolean, f);
    else if (k == "imported")
      ok = decode::field(*v, k, r.imported, &decode::u64, f);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_id) return base::err(decode::missing("id"));
  if (!has_name) return base::err(decode::missing("name"));
  return r;
}

R<Credential> read_credential(const toml::table& t) {
  Credential r;
  Failure f;
  bool has_id = false, has_name = false, has_user = false;
  for (const auto& [k, v] : sorted_entries(t)) {
    bool ok = true;
    if (k == "id")
      ok = has_id = decode::field(*v, k, r.id, &decode::u64, f);
    else if (k == "name")
      ok = has_name = decode::field(*v, k, r.name, &decode::string, f);
    else if (k == "user")
      ok = has_user = decode::field(*v, k, r.user, &decode::string, f);
    else if (k == "kind")
      ok = decode::field(*v, k, r.kind, unit_enum<CredentialKind>(kCredKind), f);
    else if (k == "key_path")
      ok = decode::field(*v, k, r.key_path, optional_of(&decode::path), f);
    else if (k == "key_id")
      ok = decode::field(*v, k, r.key_id, optional_of(&decode::string), f);
    else if (k == "note")
      ok = decode::field(*v, k, r.note, &decode::string, f);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_id) return base::err(decode::missing("id"));
  if (!has_name) return base::err(decode::missing("name"));
  if (!has_user) return base::err(decode::missing("user"));
  return r;
}

R<network::Proxy> read_proxy(const toml::table& t) {
  network::Proxy r;
  Failure f;
  bool has_id = false, has_name = false, has_kind = false, has_host = false, has_port = false;
  for (const auto& [k, v] : sorted_entries(t)) {
    bool ok = true;
    if (k == "id")
      ok = has_id = decode::field(*v, k, r.id, &decode::u64, f);
    else if (k == "name")
      ok = has_name = decode::field(*v, k, r.name, &decode::string, f);
    else if (k == "kind")
      ok = has_kind = decode::field(*v, k, r.kind, unit_enum<network::ProxyKind>(kProxyKind), f);
    else if (k == "host")
      ok = has_host = decode::field(*v, k, r.host, &decode::string, f);
    else if (k == "port")
      ok = has_port = decode::field(*v, k, r.port, &decode::u16, f);
    else if (k == "user")
      ok = decode::field(*v, k, r.user, &decode::string, f);
    else if (k == "trusted_cert")
      ok = decode::field(*v, k, r.trusted_cert, optional_of(&decode::string), f);
    if (!ok) return base::err(std::move(f));
  }
  if (!has_id) return base::err(decode::missing("id"));
  if (!has_name) return base::err(decode::missing("name"));
  if (!has_kind) return base::err(decode::missing("kind"));
  if (!has_host) return base::err(decode::missing("host"));
  if (!has_port) return base::err(decode::missing("port"));
  return r;
}

}  // namespace tarnwick::config::catalogue_toml
