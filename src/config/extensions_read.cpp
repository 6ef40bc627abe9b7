// Reading one extension folder into a Manifest, and scanning the extensions folder.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "config/extensions.hpp"
#include "config/read_file.hpp"
#include "config/toml_read.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::extensions {
namespace {

// What the TOML file says, before validation.
struct RawLimits {
  // Empty means the key was not written; read() then puts in the default.
  std::optional<std::uint64_t> seconds, memory_mb;
};
// The optionals separate a key that is missing from one that is empty: without protocols a connect
// trigger gets ssh, while "protocols = []" is a fault.
struct RawTrigger {
  std::string kind;
  std::optional<std::uint32_t> minutes;
  std::optional<std::vector<std::string>> groups, names, protocols;
};
struct Raw {
  std::string name, version, author, description;
  std::optional<std::string> icon, entry, script;
  RawLimits limits;
  std::vector<std::string> permissions;
  std::vector<RawTrigger> triggers;
};

using Kind = Problem::Kind;
using Fault = std::optional<Problem>;

std::uint32_t line_of(const toml::node& n) { return n.source().begin.line; }

// A fault of the key `key` whose value is `n`.
Problem at(const toml::node& n, Kind kind, std::string_view key, std::uint64_t number = 0) {
  Problem p{kind};
  p.key = std::string(key);
  p.number = number;
  p.line = line_of(n);
  return p;
}

Fault text(const toml::node& n, std::string_view key, std::string& out) {
  if (!n.is_string()) return at(n, Kind::NotText, key);
  out = *n.value<std::string>();
  return {};
}

// Appends to out, so the caller passes an empty list. A wrong element is reported on its own line,
// which in a long array may be far below the key.
Fault texts(const toml::node& n, std::string_view key, std::vector<std::string>& out) {
  const toml::array* a = n.as_array();
  if (!a) return at(n, Kind::NotTexts, key);
  for (const auto& e : *a) {
    if (!e.is_string()) return at(e, Kind::NotTexts, key);
    out.push_back(*e.value<std::string>());
  }
  return {};
}

Fault whole(const toml::node& n, std::string_view key, std::uint64_t max,
            std::optional<std::uint64_t>& out) {
  const auto* i = n.as_integer();
  // The sign is tested before the cast, since -1 would turn into the largest 64-bit number and
  // pass a limit of UINT64_MAX. A float such as 5.0 is refused as well.
  if (!i || i->get() < 0 || static_cast<std::uint64_t>(i->get()) > max)
    return at(n, Kind::NotWhole, key, max);
  out = static_cast<std::uint64_t>(i->get());
  return {};
}

Fault unknown(const toml::node& n, std::string_view key) { return at(n, Kind::UnknownKey, key); }

Fault limits_of(const toml::node& n, RawLimits& out) {
  const toml::table* t = n.as_table();
  if (!t) return at(n, Kind::NotTable, "limits");
  // Going through the keys as written makes the first fault returned the one that stands first in
  // the table.
  for (const auto& [key, v] : toml_read::in_written_order(*t)) {
    Fault f;
    if (key == "seconds")
      f = whole(*v, "limits.seconds", UINT64_MAX, out.seconds);
    else if (key == "memory_mb")
      f = whole(*v, "limits.memory_mb", UINT64_MAX, out.memory_mb);
    else
      f = unknown(*v, key);
    if (f) return f;
  }
  return {};
}

Fault trigger_of(const toml::node& n, RawTrigger& out) {
  const toml::table* t = n.as_table();
  if (!t) return at(n, Kind::NotTable, "trigger");
  // A flag rather than a test for empty text, so kind = "" counts as given and is later reported
  // as an unknown kind, not as a missing key.
  bool kind = false;
  for (const auto& [key, v] : toml_read::in_written_order(*t)) {
    Fault f;
    if (key == "kind") {
      f = text(*v, "trigger.kind", out.kind);
      kind = true;
    } else if (key == "minutes") {
      std::optional<std::uint64_t> m;
      f = whole(*v, "trigger.minutes", std::numeric_limits<std::uint32_t>::max(), m);
      // The cap passed to whole() makes this cast lossless. The narrower range of 1 to 1440 is
      // left to trigger(), which knows the kind.
      if (m) out.minutes = static_cast<std::uint32_t>(*m);
    } else if (key == "groups" || key == "names" || key == "protocols") {
      auto& list = key == "groups" ? out.groups : key == "names" ? out.names : out.protocols;
      // Set before the elements are read, so that an empty array still counts as given.
      list.emplace();
      f = texts(*v, "trigger." + key, *list);
    } else {
      f = unknown(*v, key);
    }
    if (f) return f;
  }
  // There is no key to point at, so the fault is placed on the trigger's table.
  if (!kind) return at(n, Kind::NoKind, "kind");
  return {};
}

Fault raw_of(const toml::table& doc, Raw& out) {
  bool name = false;
  for (const auto& [key, v] : toml_read::in_written_order(doc)) {
    Fault f;
    std::string s;
    if (key == "name") {
      f = text(*v, key, out.name);
      name = true;
    } else if (key == "version") {
      f = text(*v, key, out.version);
    } else if (key == "author") {
      f = text(*v, key, out.author);
    } else if (key == "description") {
      f = text(*v, key, out.description);
    } else if (key == "icon" || key == "entry" || key == "script") {
      // The text is stored even when it was refused; the fault is returned after the chain and
      // read() drops the whole Raw.
      f = text(*v, key, s);
      (key == "icon" ? out.icon : key == "entry" ? out.entry : out.script) = s;
    } else if (key == "limits") {
      f = limits_of(*v, out.limits);
    } else if (key == "permissions") {
      f = texts(*v, key, out.permissions);
    } else if (key == "trigger") {
      // A single [trigger] is a table and not an array, so it gets a fault of its own that names
      // the right spelling.
      const toml::array* a = v->as_array();
      if (!a) {
        f = at(*v, Kind::TriggerNotArray, key);
      } else {
        for (const auto& e : *a) {
          out.triggers.emplace_back();
          // The assignment inside the condition is meant: break leaves just the inner loop, and f
          // carries the fault to the check after the chain.
          if ((f = trigger_of(e, out.triggers.back()))) break;
        }
      }
    } else {
      f = unknown(*v, key);
    }
    if (f) return f;
  }
  if (!name) return Problem{Kind::NoName};
  return {};
}

// Takes 1 to 48 lowercase ASCII letters, digits and hyphens, with no hyphen at either end:
// "my-ext" passes, "-x" and "My" do not. The id becomes a file name in data_file(), so a slash or
// a dot must stay out.
bool valid_id(std::string_view id) {
  if (id.empty() || id.size() > 48 || id.front() == '-' || id.back() == '-') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// Empty means there is no usable name, and valid_id() then refuses it. A trailing slash is dropped
// first, so "ext/foo/" gives "foo".
std::string folder_name(const fs::path& folder) {
  fs::path p = folder;
  if (!p.empty() && !p.has_filename()) p = p.parent_path();  // a trailing "/"
  std::string name = p.filename().native();
  if (name == "." || name == ".." || !valid_utf8(name)) return {};
  return name;
}

Problem with_value(Kind kind, std::string value, std::uint64_t number = 0) {
  Problem p{kind};
  p.value = std::move(value);
  p.number = number;
  return p;
}

// The manifest's text, read under the same cap as the fingerprint.
base::Result<std::string, Problem> manifest_text(const fs::path& path) {
  auto text = read_whole_file(path, MAX_BYTES);
  // Must come before the general case below, which would report the size cap as an ordinary read
  // error.
  if (!text && text.error() == EFBIG) return base::err(Problem{Kind::ManifestTooLarge});
  if (!text) {
    auto p = with_value(Kind::ManifestUnreadable, read_error_text(text.error()));
    p.code = text.error();
    return base::err(std::move(p));
  }
  if (!valid_utf8(*text)) return base::err(Problem{Kind::ManifestNotUtf8});
  return std::move(*text);
}

// Turns one raw trigger into its checked form; n is its position counted from 1. Keys that belong
// to the other kind are refused rather than ignored, so a misplaced setting is noticed.
base::Result<Trigger, Problem> trigger(const RawTrigger& raw, std::size_t n) {
  auto fault = [n](Kind kind, std::string value = {}) {
    return base::err(with_value(kind, std::move(value), n));
  };
  if (raw.kind == "connect") {
    if (raw.minutes) return fault(Kind::MinutesForConnect);
    ConnectFilter f;
    f.protocols = raw.protocols.value_or(std::vector<std::string>{"ssh"});
    // Reached for a written but empty list, since a missing one has just become "ssh".
    if (f.protocols.empty()) return fault(Kind::ProtocolsEmpty);
    for (const auto& p : f.protocols)
      if (p != "ssh" && p != "telnet" && p != "serial") return fault(Kind::UnknownProtocol, p);
    f.groups = raw.groups.value_or(std::vector<std::string>{});
    f.names = raw.names.value_or(std::vector<std::string>{});
    // The pairs hold pointers, so both lists are checked in place and the fault can name the one
    // concerned. An entry of nothing but whitespace counts as empty.
    for (auto [key, list] : {std::pair{"groups", &f.groups}, std::pair{"names", &f.names}})
      for (const auto& e : *list)
        if (e.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
          Problem p = with_value(Kind::EmptyEntry, {}, n);
          p.key = key;
          return base::err(std::move(p));
        }
    return Trigger(Connect{std::move(f)});
  }
  if (raw.kind == "interval") {
    if (raw.groups || raw.names || raw.protocols) return fault(Kind::FiltersForInterval);
    // Minutes are required here: a missing value, 0 and 1441 all end in this fault.
    if (!raw.minutes || *raw.minutes < 1 || *raw.minutes > 1440) return fault(Kind::MinutesRange);
    return Trigger(Interval{*raw.minutes});
  }
  return fault(Kind::UnknownTriggerKind, raw.kind);
}

}  // namespace

std::string_view text_of(Permission p) {
  switch (p) {
    case Permission::Connections: return "connections";
    case Permission::Exec: return "exec";
    case Permission::Terminal: return "terminal";
    case Permission::Terminals: return "terminals";
  }
  return "";
}

// Searches through text_of(), so reading and writing share one set of words. A permission has to
// be in PERMISSIONS to be found.
std::optional<Permission> permission_named(std::string_view text) {
  for (Permission p : PERMISSIONS)
    if (text_of(p) == text) return p;
  return std::nullopt;
}

// Goes from cheap to costly: folder name, manifest, permissions, paths, triggers, and last the
// fingerprint, which reads the files. The first fault ends it. Where script_bytes is given, it is
// set only once the fingerprint has succeeded.
base::Result<Manifest, Problem> read(const fs::path& folder, std::string* script_bytes) {
  Manifest m;
  m.id = folder_name(folder);
  if (!valid_id(m.id)) return base::err(with_value(Kind::FolderName, m.id));

  auto text = manifest_text(folder / "extension.toml");
  if (!text) return base::err(text.error());
  Raw raw;
  try {
    toml::table doc = toml_read::parse(*text);
    if (Fault f = raw_of(doc, raw)) return base::err(std::move(*f));
  } catch (const toml::parse_error& e) {
    Problem p{Kind::Syntax};
    p.toml = toml_read::fault_of(e);
    return base::err(std::move(p));
  }

  for (const auto& p : raw.permissions) {
    auto known = permission_named(p);
    if (!known) return base::err(with_value(Kind::UnknownPermission, p));
    // Drops repeats and keeps the order of first mention: exec, terminal, exec gives exec,
    // terminal.
    if (std::find(m.permissions.begin(), m.permissions.end(), *known) == m.permissions.end())
      m.permissions.push_back(*known);
  }

  if (raw.script) {
    if (auto r = inside(folder, "script", *raw.script); !r) return base::err(r.error());
    if (!raw.script->ends_with(".js") && !raw.script->ends_with(".mjs"))
      return base::err(with_value(Kind::NotJs, *raw.script));
  }
  // A named entry wins, then index.html if it exists, and otherwise a script is enough. An
  // index.html that is a folder counts as absent.
  if (raw.entry) {
    if (auto r = inside(folder, "entry", *raw.entry); !r) return base::err(r.error());
  } else if (struct stat st; ::lstat((folder / "index.html").c_str(), &st) == 0 &&
                             (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode))) {
    // The default page is held to the rules of a named one: a link may lead out of the folder,
    // and the fingerprint does not follow links, so the page could change after consent.
    if (auto r = inside(folder, "entry", "index.html"); !r) return base::err(r.error());
    raw.entry = "index.html";
  } else if (!raw.script) {
    return base::err(Problem{Kind::NoEntry});
  }

  // Limits out of range are pulled in, not refused: seconds = 0 becomes 1 and 900 becomes 600,
  // while memory_mb = 4 becomes 8. Without the keys the values are 60 and 64.
  m.seconds = std::clamp<std::uint64_t>(raw.limits.seconds.value_or(60), 1, 600);
  m.memory_mb = std::clamp<std::uint64_t>(raw.limits.memory_mb.value_or(64), 8, 256);

  if (!raw.script && !raw.triggers.empty()) return base::err(Problem{Kind::TriggerNeedsScript});
  if (raw.triggers.size() > MAX_TRIGGERS) return base::err(Problem{Kind::TooManyTriggers});
  for (std::size_t i = 0; i < raw.triggers.size(); ++i) {
    auto t = trigger(raw.triggers[i], i + 1);
    if (!t) return base::err(t.error());
    m.triggers.push_back(std::move(*t));
  }

  std::string kept;
  // The script's bytes are collected during the hashing itself, so what the caller receives is
  // what the fingerprint covers. An empty name means there is no script to keep.
  auto print = fingerprint(folder, raw.script ? std::string_view(*raw.script) : std::string_view(),
                           script_bytes ? &kept : nullptr);
  if (!print) return base::err(print.error());
  if (script_bytes) *script_bytes = std::move(kept);

  // The moves out of raw wait until here because the fingerprint call was given a view into
  // raw.script.
  m.name = std::move(raw.name);
  m.version = std::move(raw.version);
  m.author = std::move(raw.author);
  m.description = std::move(raw.description);
  m.icon = raw.icon.value_or("box");
  m.entry = std::move(raw.entry);
  m.script = std::move(raw.script);
  m.dir = folder;
  m.fingerprint = std::move(*print);
  return m;
}

// A folder that cannot be opened, or does not exist, gives an empty result and no problem.
Scan scan(const fs::path& extensions_dir) {
  Scan out;
  std::error_code ec;
  fs::directory_iterator it(extensions_dir, ec);
  if (ec) return out;
  std::vector<fs::path> folders;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code type_ec;
    // A separate error code, so an entry whose type cannot be read is skipped without ending the
    // listing.
    if (it->is_directory(type_ec) && !type_ec) folders.push_back(it->path());
  }
  // The system's listing order is not fixed; sorting by name gives both result lists a stable
  // order.
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });
  for (const auto& f : folders) {
    // A folder that fails is listed with its problem, and the others are still read.
    auto m = read(f);
    if (m)
      out.manifests.push_back(std::move(*m));
    else
      out.problems.emplace_back(f, std::move(m).error());
  }
  return out;
}

}  // namespace tarnwick::config::extensions
