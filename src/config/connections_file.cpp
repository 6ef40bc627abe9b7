/*
 * Turns the connections catalogue into TOML text and back, and moves that text to and from disk.
 * Loading reads the bytes, turns away what is not UTF-8 and hands the rest to the parser, which
 * fills a fresh catalogue and stops at the first error, so a caller gets a whole catalogue or
 * none. Saving renders the full text in memory before the file on disk is replaced.
 */
#include <system_error>

#include "config/catalogue_io.hpp"
#include "config/connection_toml.hpp"
#include "config/connections.hpp"
#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/settings_read.hpp"
#include "config/toml_parse.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config {
namespace {

constexpr const char* kHeader =
    "# Tarnwick Terminal 连接列表，由程序维护。不包含密码或私钥口令。\n"
    "# Saved connections, maintained by Tarnwick Terminal. Contains no passwords.\n"
    "\n";

Error read_error(const decode::Failure& f) {
  return Error::from_fault(toml_error(f.text(), std::nullopt), f.fault());
}

// Format 1 had no protocol tag: every connection was SSH.
void migrate_format_1(toml::table& doc) {
  toml::array* list = doc["connection"].as_array();
  if (!list) return;
  for (auto& e : *list) {
    toml::table* t = e.as_table();
    // An entry that already has a protocol keeps it, so running this over tagged entries changes
    // nothing.
    if (t && !t->contains("protocol")) t->insert("protocol", "ssh");
  }
}

// Reads the optional array at `key` into `out`. A missing key counts as success; on failure
// `error` holds the reason and `out` stays as it was.
template <class T, class F>
bool read_list(const toml::table& doc, std::string_view key, std::string_view record,
               std::vector<T>& out, F read, std::optional<Error>& error) {
  const toml::node* n = doc.get(key);
  if (!n) return true;
  auto r = decode::list<T>(*n, record, read);
  if (!r) {
    error = read_error(decode::at(std::move(r).error(), std::string(key)));
    return false;
  }
  out = std::move(*r);
  return true;
}

}  // namespace

base::Result<Connections, Error> Connections::parse(std::string_view text) {
  toml::table doc;
  try {
    doc = toml_read::parse(text);
  } catch (const toml::parse_error& e) {
    std::optional<uint32_t> line;
    // Lines count from 1, so 0 means the position is unknown and the message goes without one.
    if (e.source().begin.line > 0) line = static_cast<uint32_t>(e.source().begin.line);
    return base::err(Error::from_toml(toml_error(e.description(), line), toml_read::fault_of(e)));
  }

  const toml::node* version = doc.get("version");
  const auto* number = version ? version->as_integer() : nullptr;
  // Checked before any record is decoded, so a newer layout is reported as such and not as a
  // string of odd type errors.
  if (number && number->get() > static_cast<int64_t>(kFormat)) {
    return base::err(
        Error::from_fault("connections.toml is from a newer Tarnwick Terminal (format " +
                              std::to_string(number->get()) + ")",
                          ReadFault{ReadFault::Kind::Newer, "version", number->get(), 0}));
  }
  // Newer formats have returned by now, so a missing version, one that is not an integer and any
  // lower number all count as format 1.
  if (!number || number->get() != static_cast<int64_t>(kFormat)) migrate_format_1(doc);

  Connections c;
  // The current format is set whatever the file said, so a migrated catalogue is rendered under
  // the new number.
  c.version = kFormat;
  if (const toml::node* g = doc.get("group")) {
    auto r = decode::strings(*g);
    if (!r) return base::err(read_error(decode::at(std::move(r).error(), "group")));
    c.groups = std::move(*r);
  }
  if (const toml::node* list = doc.get("connection")) {
    auto r = catalogue_toml::read_connections(*list);
    if (!r) return base::err(read_error(decode::at(std::move(r).error(), "connection")));
    c.connections = std::move(*r);
  }
  std::optional<Error> error;
  // The chain stops at the first list that fails, so `error` is set whenever the body runs.
  if (!read_list(doc, "key", "struct StoredKey", c.keys, catalogue_toml::read_key, error) ||
      !read_list(doc, "proxy", "struct Proxy", c.proxies, catalogue_toml::read_proxy, error) ||
      !read_list(doc, "credential", "struct Credential", c.credentials,
                 catalogue_toml::read_credential, error)) {
    return base::err(std::move(*error));
  }
  return c;
}

base::Result<Connections, Error> Connections::load(const std::filesystem::path& dir) {
  auto bytes = catalogue_io::read_file(dir / kFileName);
  if (!bytes) {
    // A missing file is an empty catalogue. Other read failures are reported, so an unreadable
    // file is not mistaken for an empty one.
    if (catalogue_io::is_missing(bytes.error())) return Connections{};
    return base::err(Error::unreadable(bytes.error()));
  }
  if (!valid_utf8(*bytes)) {
    return base::err(Error::not_utf8());
  }
  return parse(*bytes);
}

base::Result<std::string, Error> Connections::render() const {
  std::string out = kHeader;
  out += "version = " + std::to_string(version) + "\n";
  for (const auto& g : groups) {
    // `array_lines` gives back plain text with no error to test, so the names are checked first.
    if (!valid_utf8(g))
      return base::err(Error::from_message("text for key `group` is not valid UTF-8"));
  }
  out += catalogue_toml::array_lines("group", groups);
  // These lines must precede the first record: in TOML a bare key after a table header belongs to
  // that table.
  if (connections.empty()) out += "connection = []\n";
  if (keys.empty()) out += "key = []\n";
  auto check = [](base::Result<void, std::string> r) -> std::optional<Error> {
    if (r) return std::nullopt;
    return Error::from_message(r.error());
  };
  for (const auto& c : connections) {
    if (auto e = check(catalogue_toml::write_connection(out, c))) return base::err(std::move(*e));
  }
  for (const auto& k : keys) {
    if (auto e = check(catalogue_toml::write_key(out, k))) return base::err(std::move(*e));
  }
  for (const auto& p : proxies) {
    if (auto e = check(catalogue_toml::write_proxy(out, p))) return base::err(std::move(*e));
  }
  for (const auto& c : credentials) {
    if (auto e = check(catalogue_toml::write_credential(out, c))) return base::err(std::move(*e));
  }
  return out;
}

base::Result<void, Error> Connections::save(const std::filesystem::path& dir) const {
  if (auto made = location::make_private_dirs(dir); !made)
    return base::err(Error::from_io(made.error()));
  // A record that cannot be rendered ends the save here, with the existing file untouched.
  auto text = render();
  if (!text) return base::err(text.error());
  auto written = durable::replace(dir / kFileName, *text);
  if (!written) return base::err(Error::from_io(written.error()));
  return base::Ok{};
}

}  // namespace tarnwick::config
