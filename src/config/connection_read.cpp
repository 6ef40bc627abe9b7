/*
 * Turns parsed TOML nodes into catalogue records and gives enum values the words used for them in
 * the file. Each record reader holds a table of the keys it knows and hands it to read_record,
 * which fills the record key by key and returns either the whole record or one Failure. A
 * connection is read in two steps from one flat table: the common keys first, then read_protocol
 * on what was left over, with the `protocol` key choosing the option struct. An optional key that
 * is absent leaves the record's own default in place, so those defaults are part of the file
 * format.
 */
#include <array>
#include <functional>

#include "config/connection_toml.hpp"

namespace tarnwick::config {
namespace {

// Apart from kProtocol, these tables are indexed by enum value in name_of and name_of_kind, and a
// position is cast back to the enum when reading. The order must therefore match the enumerators'
// values. A misplaced name would still read back what this program wrote, but would give existing
// files another meaning.
constexpr std::array<const char*, 6> kColor = {"amber", "blue",   "violet",
                                               "pink",  "orange", "slate"};
constexpr std::array<const char*, 3> kCopy = {"ask", "allow", "deny"};
constexpr std::array<const char*, 4> kAuth = {"password", "key", "auto", "credential"};
constexpr std::array<const char*, 3> kLogin = {"manual", "password", "credential"};
constexpr std::array<const char*, 3> kParity = {"none", "odd", "even"};
constexpr std::array<const char*, 3> kFlow = {"none", "software", "hardware"};
constexpr std::array<const char*, 3> kEnter = {"cr", "crlf", "lf"};
constexpr std::array<const char*, 3> kForward = {"local", "dynamic", "remote"};
// Positions here are the case numbers in read_protocol: 0 is ssh, 1 is telnet and the default
// branch takes serial. A fourth name would be read as serial until it gets a case of its own.
constexpr std::array<const char*, 3> kProtocol = {"ssh", "telnet", "serial"};
constexpr std::array<const char*, 2> kCredKind = {"password", "key"};
constexpr std::array<const char*, 3> kProxyKind = {"http", "https", "socks5"};

}  // namespace

// The value is used as an index with no range check, here and in the functions below, so callers
// must pass a declared enumerator.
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

// Makes a reader that casts the position found in `names` to E. The lambda keeps a reference to
// the array and ends up in the static key tables, so `names` must have static storage, as the
// constants above do.
template <class E, size_t N>
auto option_enum(const std::array<const char*, N>& names) {
  return [&names](const toml::node& n) -> R<E> {
    auto r = decode::variant_or_map(n, names);
    if (!r) return base::err(std::move(r).error());
    return static_cast<E>(*r);
  };
}

// Same contract as option_enum, but the value goes through decode::unit_variant instead of
// decode::variant_or_map. Choosing the other helper for a key changes how its value is decoded and
// which errors are reported.
template <class E, size_t N>
auto unit_enum(const std::array<const char*, N>& names) {
  return [&names](const toml::node& n) -> R<E> {
    auto r = decode::unit_variant(n, names);
    if (!r) return base::err(std::move(r).error());
    return static_cast<E>(*r);
  };
}

// A successful read always gives a filled optional. The empty state comes only from the key being
// absent, because read_record then never calls the reader and the field keeps its default.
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

// The keys are copied, but the node pointers point into `t`, so the table must outlive the entries
// and anything later put aside from them.
Entries sorted_entries(const toml::table& t) {
  Entries out;
  for (const auto& [k, v] : t) out.emplace_back(std::string(k.str()), &v);
  return out;  // the parser keeps keys sorted by name
}

// One key a record knows: how its value is read into the record, and whether it must be there.
template <class Rec>
struct Key {
  std::string_view name;
  std::function<bool(const toml::node&, std::string_view, Rec&, Failure&)> read;
  bool required = false;
};

// Binds a member pointer and a value reader into one type-erased entry, so fields of different
// types can share an array. The key's name is passed in again at the call, which lets
// decode::field work with the name as well as the value.
template <class Rec, class T, class F>
Key<Rec> key(std::string_view name, T Rec::*member, F read, bool required = false) {
  return {name,
          [member, read](const toml::node& n, std::string_view k, Rec& r, Failure& f) {
            return decode::field(n, k, r.*member, read, f);
          },
          required};
}

template <class Rec, class T, class F>
Key<Rec> must(std::string_view name, T Rec::*member, F read) {
  return key(name, member, read, true);
}

// Reads the keys a record knows, in the order of the entries; the keys it does not know go to
// `aside` when the caller reads them elsewhere, and are skipped otherwise. The first bad value
// is the error; then the first missing required key, in the order of `keys`.
template <class Rec, size_t N>
R<Rec> read_record(const Entries& entries, const std::array<Key<Rec>, N>& keys,
                   Entries* aside = nullptr) {
  Rec r;
  // Marks which keys occurred, by their position in `keys`; the record itself cannot tell an
  // absent value from one equal to the default.
  std::array<bool, N> seen{};
  for (const auto& [k, v] : entries) {
    // Linear search; i reaches N only when no name matched, which marks the key as unknown.
    size_t i = 0;
    while (i < N && keys[i].name != k) ++i;
    if (i == N) {
      if (aside) aside->emplace_back(k, v);
      continue;
    }
    Failure f;
    if (!keys[i].read(*v, k, r, f)) return base::err(std::move(f));
    seen[i] = true;
  }
  // Runs after every value was read, so a connection with a malformed `port` and no `id` reports
  // the port. Only when all values are good does the missing `id` surface.
  for (size_t i = 0; i < N; ++i) {
    if (keys[i].required && !seen[i]) return base::err(decode::missing(keys[i].name));
  }
  return r;
}

// Gives the list reader the plain one-argument shape that key() expects. It does not check that a
// forward makes sense; Forward::check does that.
R<std::vector<Forward>> read_forwards(const toml::node& n) {
  return decode::list<Forward>(n, "struct Forward", read_forward);
}

R<SshOptions> read_ssh(const Entries& entries) {
  // Built once, on the first call, and shared by later ones, so the std::function entries are not
  // made again for each connection. The other readers do the same.
  static const std::array<Key<SshOptions>, 6> keys = {
      key("auth", &SshOptions::auth, option_enum<AuthKind>(kAuth)),
      key("credential", &SshOptions::credential, optional_of(&decode::u64)),
      key("key_path", &SshOptions::key_path, optional_of(&decode::path)),
      key("key_id", &SshOptions::key_id, optional_of(&decode::string)),
      key("identity_files", &SshOptions::identity_files, &decode::paths),
      key("forward", &SshOptions::forward, &read_forwards),
  };
  // No `aside` is given, so whatever neither the common keys nor this table know ends here without
  // an error. A leftover `baud` in an ssh connection is ignored, for example.
  return read_record(entries, keys);
}

R<TelnetOptions> read_telnet(const Entries& entries) {
  static const std::array<Key<TelnetOptions>, 2> keys = {
      key("login", &TelnetOptions::login, option_enum<TelnetLogin>(kLogin)),
      key("credential", &TelnetOptions::credential, optional_of(&decode::u64)),
  };
  return read_record(entries, keys);
}

R<SerialOptions> read_serial(const Entries& entries) {
  // Only `device` is required; the line settings fall back to the defaults of SerialOptions.
  static const std::array<Key<SerialOptions>, 8> keys = {
      must("device", &SerialOptions::device, &decode::string),
      key("baud", &SerialOptions::baud, &decode::u32),
      key("data_bits", &SerialOptions::data_bits, &decode::u8),
      key("parity", &SerialOptions::parity, option_enum<SerialParity>(kParity)),
      key("stop_bits", &SerialOptions::stop_bits, &decode::u8),
      key("flow", &SerialOptions::flow, option_enum<SerialFlow>(kFlow)),
      key("local_echo", &SerialOptions::local_echo, &decode::boolean),
      key("enter", &SerialOptions::enter, option_enum<EnterKey>(kEnter)),
  };
  return read_record(entries, keys);
}

}  // namespace

// Takes the entries read_connection did not recognise. The tag is looked up before anything else
// because it decides how the remaining keys are read, wherever it stands among them.
R<Protocol> read_protocol(const Entries& entries) {
  const toml::node* tag = find(entries, "protocol");
  if (!tag) return base::err(decode::missing("protocol"));
  auto kind = decode::identifier(*tag, kProtocol);
  if (!kind) return base::err(decode::at(std::move(kind).error(), "protocol"));
  Entries rest;
  // The tag itself is taken out, so the option readers get only candidate option keys, still in
  // their original order and still pointing at the same nodes.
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

// The TOML type alone picks the variant: 7 becomes a saved connection with id 7, while "7" becomes
// manual text. A negative integer fails the first test, is not a string either, and so ends in the
// error.
R<Jump> read_jump(const toml::node& n) {
  if (const auto* i = n.as_integer(); i && i->get() >= 0) {
    return Jump::saved(static_cast<uint64_t>(i->get()));
  }
  if (const auto* s = n.as_string()) return Jump::manual(s->get());
  return base::err(Failure{
      "data did not match any variant of untagged enum Jump", {}, ReadFault::Kind::WrongType});
}

// Common keys are read in full before the protocol is looked at, so a bad or missing common key
// hides errors in the protocol options. `host` and `user` are required for every protocol, serial
// included, which is why write_connection prints them even when empty.
R<Connection> read_connection(const toml::node& n) {
  const toml::table* t = n.as_table();
  if (!t) return base::err(decode::invalid_type(n, "struct Connection"));
  static const std::array<Key<Connection>, 16> keys = {
      must("id", &Connection::id, &decode::u64),
      must("name", &Connection::name, &decode::string),
      key("group", &Connection::group, &decode::string),
      must("host", &Connection::host, &decode::string),
      key("port", &Connection::port, &decode::u16),
      must("user", &Connection::user, &decode::string),
      key("jump", &Connection::jump, optional_of(&read_jump)),
      key("proxy", &Connection::proxy, optional_of(&decode::u64)),
      key("short", &Connection::short_name, &decode::string),
      key("color", &Connection::color, unit_enum<Color>(kColor)),
      key("note", &Connection::note, &decode::string),
      key("last_connected", &Connection::last_connected, optional_of(&decode::u64)),
      key("remote_copy", &Connection::remote_copy, unit_enum<CopyGrant>(kCopy)),
      key("startup", &Connection::startup, &decode::string),
      key("log", &Connection::log, &decode::boolean),
      key("no_scripts", &Connection::no_scripts, &decode::strings),
  };
  // Collects the keys not listed above, `protocol` and its options among them. A key added to the
  // table above no longer reaches the protocol readers, so the names in the two sets must not
  // overlap.
  Entries aside;
  auto c = read_record(sorted_entries(*t), keys, &aside);
  if (!c) return c;
  auto p = read_protocol(aside);
  if (!p) return base::err(std::move(p).error());
  c->protocol = std::move(*p);
  return c;
}

// One bad element fails the whole list. Its position is added to the error counting from zero, so
// the second connection is reported under "[1]".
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

// `to_host` and `to_port` are optional because a dynamic forward has no fixed target. Whether the
// chosen kind needs them is left to Forward::check.
R<Forward> read_forward(const toml::table& t) {
  static const std::array<Key<Forward>, 8> keys = {
      must("id", &Forward::id, &decode::u64),
      must("kind", &Forward::kind, option_enum<ForwardKind>(kForward)),
      key("bind", &Forward::bind, &decode::string),
      must("port", &Forward::port, &decode::u16),
      key("to_host", &Forward::to_host, &decode::string),
      key("to_port", &Forward::to_port, &decode::u16),
      key("auto_start", &Forward::auto_start, &decode::boolean),
      key("note", &Forward::note, &decode::string),
  };
  return read_record(sorted_entries(t), keys);
}

// The id is text here, unlike the integer ids of the other records, and `key_id` in ssh options
// and credentials is read as text too.
R<StoredKey> read_key(const toml::table& t) {
  static const std::array<Key<StoredKey>, 7> keys = {
      must("id", &StoredKey::id, &decode::string),
      must("name", &StoredKey::name, &decode::string),
      key("algorithm", &StoredKey::algorithm, &decode::string),
      key("fingerprint", &StoredKey::fingerprint, &decode::string),
      key("public", &StoredKey::public_key, &decode::string),
      key("encrypted", &StoredKey::encrypted, &decode::boolean),
      key("imported", &StoredKey::imported, &decode::u64),
  };
  return read_record(sorted_entries(t), keys);
}

// Neither `key_path` nor `key_id` is required, and nothing here compares them with `kind`; a
// mismatch is read without an error.
R<Credential> read_credential(const toml::table& t) {
  static const std::array<Key<Credential>, 7> keys = {
      must("id", &Credential::id, &decode::u64),
      must("name", &Credential::name, &decode::string),
      must("user", &Credential::user, &decode::string),
      key("kind", &Credential::kind, unit_enum<CredentialKind>(kCredKind)),
      key("key_path", &Credential::key_path, optional_of(&decode::path)),
      key("key_id", &Credential::key_id, optional_of(&decode::string)),
      key("note", &Credential::note, &decode::string),
  };
  return read_record(sorted_entries(t), keys);
}

R<network::Proxy> read_proxy(const toml::table& t) {
  using network::Proxy;
  // Unlike a credential's kind, a proxy's `kind` must be present, so there is no silent fallback
  // to a default proxy type.
  static const std::array<Key<Proxy>, 7> keys = {
      must("id", &Proxy::id, &decode::u64),
      must("name", &Proxy::name, &decode::string),
      must("kind", &Proxy::kind, unit_enum<network::ProxyKind>(kProxyKind)),
      must("host", &Proxy::host, &decode::string),
      must("port", &Proxy::port, &decode::u16),
      key("user", &Proxy::user, &decode::string),
      key("trusted_cert", &Proxy::trusted_cert, optional_of(&decode::string)),
  };
  return read_record(sorted_entries(t), keys);
}

}  // namespace tarnwick::config::catalogue_toml
