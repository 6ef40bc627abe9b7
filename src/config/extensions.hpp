#pragma once

// Extension folders: one folder per extension inside "extensions" of the data directory, named
// by the extension's id, holding `extension.toml` and the extension's page and script files.
// Reading is pure: it keeps no state, writes nothing, and reports the first fault of a folder as
// a `Problem` value. Any thread may call these functions.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::config::extensions {

namespace fs = std::filesystem;

enum class Permission { Connections, Exec, Terminal, Terminals };
inline constexpr Permission PERMISSIONS[] = {Permission::Connections, Permission::Exec,
                                             Permission::Terminal, Permission::Terminals};
// "connections", "exec", "terminal", "terminals": the forms of manifests and settings grants.
std::string_view text_of(Permission p);
std::optional<Permission> permission_named(std::string_view text);

// Why a folder is not a valid extension: the first fault found, with what it names. `text` is
// the short lower-case English sentence the log keeps; the interface gives the kind its words.
struct Problem {
  enum class Kind : uint8_t {
    FolderName,          // `value`: the folder's name
    ManifestUnreadable,  // `value`: the system's text
    ManifestTooLarge,
    ManifestNotUtf8,
    Syntax,           // `toml`
    NotText,          // `key` is not a string
    NotTexts,         // `key` is not an array of strings
    NotWhole,         // `key` is not a whole number from 0 to `number`
    UnknownKey,       // `key`
    NotTable,         // `key`: "limits" or "trigger"
    TriggerNotArray,  // a [trigger] table where [[trigger]] tables go
    NoName,
    NoKind,             // a trigger without one
    UnknownPermission,  // `value`
    Outside,            // `key`: the field word ("entry", "script"), `value` as written
    NotFound,           // as Outside
    Link,               // as Outside
    NotJs,              // `value`: the script as written
    NoEntry,
    TriggerNeedsScript,
    TooManyTriggers,
    // The trigger faults: `number` is the trigger's, counted from 1.
    MinutesForConnect,
    ProtocolsEmpty,
    UnknownProtocol,  // `value`
    EmptyEntry,       // `key`: "groups" or "names"
    FiltersForInterval,
    MinutesRange,
    UnknownTriggerKind,  // `value`
    // The fingerprint's faults.
    FolderUnreadable,  // `value`: the system's text
    TooManyFiles,
    TooLarge,
    FileUnreadable,  // `key`: the file, relative to the folder; `value`: the system's text
    FileChanged,     // `key`: as FileUnreadable
  };
  Kind kind = Kind::NoName;
  std::string key, value;
  std::uint64_t number = 0;
  std::uint32_t line = 0;  // of extension.toml, where the key faults stand; 0 when unknown
  toml_read::Fault toml;   // for Syntax
  // ManifestUnreadable, FolderUnreadable, FileUnreadable: the system's error, which the
  // interface words (`value` keeps its English for the log).
  int code = 0;

  std::string text() const;
  bool operator==(const Problem&) const = default;
};

struct ConnectFilter {
  std::vector<std::string> groups;     // exact group names; empty accepts any group
  std::vector<std::string> names;      // patterns where "*" is any run; empty accepts any name
  std::vector<std::string> protocols;  // "ssh", "telnet", "serial"; never empty
  bool operator==(const ConnectFilter&) const = default;

  // `group` is empty for a connection without one; `protocol` is "ssh", "telnet" or "serial".
  bool matches(std::string_view name, std::string_view group, std::string_view protocol) const;
};

struct Interval {
  std::uint32_t minutes;  // 1 to 1440
  bool operator==(const Interval&) const = default;
};
struct Connect {
  ConnectFilter filter;
  bool operator==(const Connect&) const = default;
};
using Trigger = std::variant<Interval, Connect>;

inline constexpr std::size_t MAX_TRIGGERS = 10;
inline constexpr std::size_t MAX_FILES = 2000;
inline constexpr std::uint64_t MAX_BYTES = 64u << 20;

struct Manifest {
  std::string id;  // the folder's name
  std::string name;
  std::string version;
  std::string author;
  std::string description;
  std::string icon = "box";
  std::optional<std::string> entry;   // page path as written
  std::optional<std::string> script;  // script path as written
  std::uint64_t seconds = 60;         // 1 to 600
  std::uint64_t memory_mb = 64;       // 8 to 256
  std::vector<Trigger> triggers;
  std::vector<Permission> permissions;  // first mention order, no duplicates
  fs::path dir;
  std::string fingerprint;  // 64 lower-case hex digits over the folder's files
  bool operator==(const Manifest&) const = default;
};

// "extensions" in the data directory, and the data file "extension-data/{id}.json".
fs::path dir(const fs::path& data_dir);
fs::path data_file(const fs::path& data_dir, std::string_view id);

// Whether `value`, named by the manifest's field `field` ("entry" or "script"), is a regular file
// inside `folder` reached without a symbolic link.
base::Result<void, Problem> inside(const fs::path& folder, std::string_view field,
                                   std::string_view value);

// The SHA-256 fingerprint of every regular file below `folder`. When `keep` names one of them
// (relative to the folder, as written in the manifest), its bytes exactly as hashed go to
// `kept`, so a caller can use the very bytes the fingerprint covers.
base::Result<std::string, Problem> fingerprint(const fs::path& folder, std::string_view keep = {},
                                               std::string* kept = nullptr);

// Reads and validates one extension folder. With `script` given, a valid manifest's script
// file comes back in it, as fingerprinted.
base::Result<Manifest, Problem> read(const fs::path& folder, std::string* script = nullptr);

struct Scan {
  std::vector<Manifest> manifests;
  std::vector<std::pair<fs::path, Problem>> problems;
};
// Every folder of the extensions folder, by name in byte order; a missing folder scans empty.
Scan scan(const fs::path& extensions_dir);

// Whole-text match where "*" stands for any run of characters, with case.
bool wildcard(std::string_view pattern, std::string_view text);

namespace fingerprint_detail {
struct File {
  fs::path path;
  std::uint64_t size;
};
// Adds the regular files below `folder`, depth first; links and special files are skipped.
base::Result<void, Problem> walk(const fs::path& folder, std::vector<File>& out);
// The digest of the walked files, each read against the size the walk found.
base::Result<std::string, Problem> digest(const fs::path& folder, const std::vector<File>& files,
                                          std::string_view keep, std::string* kept);
}  // namespace fingerprint_detail

}  // namespace tarnwick::config::extensions
