// Reading one extension folder into a Manifest, and scanning the extensions folder.

#include <sys/stat.h>

#include <fmt/format.h>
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
  std::optional<std::uint64_t> seconds, memory_mb;
};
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

using Fault = std::optional<std::string>;  // a reader error, without the "extension.toml: "

std::string place(const toml::node& n) {
  auto line = n.source().begin.line;
  return line ? fmt::format("line {}: ", line) : std::string();
}

Fault text(const toml::node& n, std::string_view key, std::string& out) {
  if (!n.is_string()) return place(n) + std::string(key) + " must be a string";
  out = *n.value<std::string>();
  return {};
}

Fault texts(const toml::node& n, std::string_view key, std::vector<std::string>& out) {
  const toml::array* a = n.as_array();
  if (!a) return place(n) + std::string(key) + " must be an array of strings";
  for (const auto& e : *a) {
    if (!e.is_string()) return place(e) + std::string(key) + " must be an array of strings";
    out.push_back(*e.value<std::string>());
  }
  return {};
}

Fault whole(const toml::node& n, std::string_view key, std::uint64_t max,
            std::optional<std::uint64_t>& out) {
  const auto* i = n.as_integer();
  if (!i || i->get() < 0 || static_cast<std::uint64_t>(i->get()) > max)
    return place(n) + fmt::format("{} must be a whole number from 0 to {}", key, max);
  out = static_cast<std::uint64_t>(i->get());
  return {};
}

Fault unknown(const toml::node& n, std::string_view key) {
  return place(n) + fmt::format("unknown key \"{}\"", key);
}

Fault limits_of(const toml::node& n, RawLimits& out) {
  const toml::table* t = n.as_table();
  if (!t) return place(n) + "limits must be a table";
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
  if (!t) return place(n) + "trigger must be a table";
  bool kind = false;
  for (const auto& [key, v] : toml_read::in_written_order(*t)) {
    Fault f;
    if (key == "kind") {
      f = text(*v, "trigger.kind", out.kind);
      kind = true;
    } else if (key == "minutes") {
      std::optional<std::uint64_t> m;
      f = whole(*v, "trigger.minutes", std::numeric_limits<std::uint32_t>::max(), m);
      if (m) out.minutes = static_cast<std::uint32_t>(*m);
    } else if (key == "groups" || key == "names" || key == "protocols") {
      auto& list = key == "groups" ? out.groups : key == "names" ? out.names : out.protocols;
      list.emplace();
      f = texts(*v, "trigger." + key, *list);
    } else {
      f = unknown(*v, key);
    }
    if (f) return f;
  }
  if (!kind) return place(n) + "trigger: missing key \"kind\"";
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
      f = text(*v, key, s);
      (key == "icon" ? out.icon : key == "entry" ? out.entry : out.script) = s;
    } else if (key == "limits") {
      f = limits_of(*v, out.limits);
    } else if (key == "permissions") {
      f = texts(*v, key, out.permissions);
    } else if (key == "trigger") {
      const toml::array* a = v->as_array();
      if (!a) {
        f = place(*v) + "trigger must be an array of tables, written [[trigger]]";
      } else {
        for (const auto& e : *a) {
          out.triggers.emplace_back();
          if ((f = trigger_of(e, out.triggers.back()))) break;
        }
      }
    } else {
      f = unknown(*v, key);
    }
    if (f) return f;
  }
  if (!name) return std::string("missing key \"name\"");
  return {};
}

bool valid_id(std::string_view id) {
  if (id.empty() || id.size() > 48 || id.front() == '-' || id.back() == '-') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::string folder_name(const fs::path& folder) {
  fs::path p = folder;
  if (!p.empty() && !p.has_filename()) p = p.parent_path();  // a trailing "/"
  std::string name = p.filename().native();
  if (name == "." || name == ".." || !valid_utf8(name)) return {};
  return name;
}

// The manifest's text, read under the same cap as the fingerprint.
base::Result<std::string, std::string> manifest_text(const fs::path& path) {
  auto text = read_whole_file(path, MAX_BYTES);
  if (!text && text.error() == EFBIG) return base::err(std::string("larger than 64 MB"));
  if (!text) return base::err(read_error_text(text.error()));
  if (!valid_utf8(*text)) return base::err(std::string("stream did not contain valid UTF-8"));
  return std::move(*text);
}

base::Result<Trigger, std::string> trigger(const RawTrigger& raw, std::size_t n) {
  if (raw.kind == "connect") {
    if (raw.minutes)
      return base::err(fmt::format("trigger {}: minutes is for kind = \"interval\"", n));
    ConnectFilter f;
    f.protocols = raw.protocols.value_or(std::vector<std::string>{"ssh"});
    if (f.protocols.empty()) return base::err(fmt::format("trigger {}: protocols is empty", n));
    for (const auto& p : f.protocols)
      if (p != "ssh" && p != "telnet" && p != "serial")
        return base::err(
            fmt::format("trigger {}: unknown protocol \"{}\" (one of: ssh, telnet, serial)", n, p));
    f.groups = raw.groups.value_or(std::vector<std::string>{});
    f.names = raw.names.value_or(std::vector<std::string>{});
    for (auto [key, list] : {std::pair{"groups", &f.groups}, std::pair{"names", &f.names}})
      for (const auto& e : *list)
        if (e.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
          return base::err(fmt::format("trigger {}: {} has an empty entry", n, key));
    return Trigger(Connect{std::move(f)});
  }
  if (raw.kind == "interval") {
    if (raw.groups || raw.names || raw.protocols)
      return base::err(
          fmt::format("trigger {}: groups, names and protocols are for kind = \"connect\"", n));
    if (!raw.minutes || *raw.minutes < 1 || *raw.minutes > 1440)
      return base::err(fmt::format("trigger {}: minutes must be 1 to 1440", n));
    return Trigger(Interval{*raw.minutes});
  }
  return base::err(
      fmt::format("trigger {}: unknown kind \"{}\" (one of: interval, connect)", n, raw.kind));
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

std::optional<Permission> permission_named(std::string_view text) {
  for (Permission p : PERMISSIONS)
    if (text_of(p) == text) return p;
  return std::nullopt;
}

base::Result<Manifest, std::string> read(const fs::path& folder, std::string* script_bytes) {
  Manifest m;
  m.id = folder_name(folder);
  if (!valid_id(m.id))
    return base::err(fmt::format("folder name \"{}\": use lowercase letters, digits and -", m.id));

  auto text = manifest_text(folder / "extension.toml");
  if (!text) return base::err("extension.toml: " + text.error());
  Raw raw;
  try {
    toml::table doc = toml_read::parse(*text);
    if (Fault f = raw_of(doc, raw)) return base::err("extension.toml: " + *f);
  } catch (const toml::parse_error& e) {
    return base::err("extension.toml: " + toml_read::fault_text(e));
  }

  for (const auto& p : raw.permissions) {
    auto known = permission_named(p);
    if (!known)
      return base::err(fmt::format(
          "unknown permission \"{}\" (one of: connections, exec, terminal, terminals)", p));
    if (std::find(m.permissions.begin(), m.permissions.end(), *known) == m.permissions.end())
      m.permissions.push_back(*known);
  }

  if (raw.script) {
    if (auto r = inside(folder, "script", *raw.script); !r) return base::err(r.error());
    if (!raw.script->ends_with(".js") && !raw.script->ends_with(".mjs"))
      return base::err(fmt::format("script \"{}\" must be a .js file", *raw.script));
  }
  if (raw.entry) {
    if (auto r = inside(folder, "entry", *raw.entry); !r) return base::err(r.error());
  } else if (struct stat st; ::lstat((folder / "index.html").c_str(), &st) == 0 &&
                             (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode))) {
    // The default page is held to the rules of a named one: a link may lead out of the folder,
    // and the fingerprint does not follow links, so the page could change after consent.
    if (auto r = inside(folder, "entry", "index.html"); !r) return base::err(r.error());
    raw.entry = "index.html";
  } else if (!raw.script) {
    return base::err(std::string("entry \"index.html\" not found (or set script)"));
  }

  m.seconds = std::clamp<std::uint64_t>(raw.limits.seconds.value_or(60), 1, 600);
  m.memory_mb = std::clamp<std::uint64_t>(raw.limits.memory_mb.value_or(64), 8, 256);

  if (!raw.script && !raw.triggers.empty())
    return base::err(std::string("trigger runs a script: set script"));
  if (raw.triggers.size() > MAX_TRIGGERS) return base::err(std::string("more than 10 triggers"));
  for (std::size_t i = 0; i < raw.triggers.size(); ++i) {
    auto t = trigger(raw.triggers[i], i + 1);
    if (!t) return base::err(t.error());
    m.triggers.push_back(std::move(*t));
  }

  std::string kept;
  auto print = fingerprint(folder, raw.script ? std::string_view(*raw.script) : std::string_view(),
                           script_bytes ? &kept : nullptr);
  if (!print) return base::err(print.error());
  if (script_bytes) *script_bytes = std::move(kept);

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

Scan scan(const fs::path& extensions_dir) {
  Scan out;
  std::error_code ec;
  fs::directory_iterator it(extensions_dir, ec);
  if (ec) return out;
  std::vector<fs::path> folders;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code type_ec;
    if (it->is_directory(type_ec) && !type_ec) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });
  for (const auto& f : folders) {
    auto m = read(f);
    if (m)
      out.manifests.push_back(std::move(*m));
    else
      out.problems.emplace_back(f, std::move(m).error());
  }
  return out;
}

}  // namespace tarnwick::config::extensions
