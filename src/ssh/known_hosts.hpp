#pragma once

// The two known-hosts files in OpenSSH's format: the program's own (the only one appended to)
// and the user's ~/.ssh/known_hosts. Reading never fails outward; edits replace the whole file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

struct KnownHosts {
  fs::path own;
  std::optional<fs::path> user;
  // own = <dir>/known_hosts; user = $HOME/.ssh/known_hosts when HOME is set.
  static KnownHosts default_for(const fs::path& data_dir);
};

struct HostRecord {
  fs::path file;
  std::vector<std::string> patterns;  // empty for a hashed host field
  std::optional<std::string> marker;
  std::string hosts;
  KeyInfo key;
  std::string text;
  std::size_t line = 0;
  bool hashed = false;
};

struct RecordError {
  enum class Kind { UnknownFile, Stale, Io, UnreadableKey, OldRecordKept, BadHost };
  Kind kind;
  std::string cause;  // the I/O error's text for Io and OldRecordKept, for the log
  // Io, OldRecordKept: the system's error (an errno); 0 when the old record was kept because
  // the file changed meanwhile.
  int code = 0;
  std::string text() const;
};

// Parses "type base64" as an OpenSSH public key; none when the library cannot read it.
std::optional<KeyInfo> parse_public_key(std::string_view type, std::string_view base64);

namespace known_hosts {

// "host" on port 22, else "[host]:port".
std::string lookup_name(std::string_view host, std::uint16_t port);

// A file that is not valid UTF-8 gives no records and a warning.
std::vector<HostRecord> records(const fs::path& file);
std::vector<HostRecord> all_records(const KnownHosts& kh);
bool known_file(const KnownHosts& kh, const fs::path& path);
bool host_matches(std::string_view host_field, std::string_view lookup);

base::Result<void, RecordError> remove_line(const KnownHosts& kh, const fs::path& file,
                                            std::size_t line, std::string_view expected);
base::Result<void, RecordError> remove(const KnownHosts& kh, const HostRecord& record);
base::Result<void, RecordError> replace_key(const KnownHosts& kh, const fs::path& file,
                                            std::size_t line, std::string_view host,
                                            std::uint16_t port, const KeyInfo& new_key);

}  // namespace known_hosts

struct HostCheck {
  enum class Kind { Known, Unknown, Changed, Revoked };
  Kind kind;
  KeyInfo key;  // the presented key, for Unknown and Changed
  fs::path file;
  std::size_t line = 0;
};

// Why a key trusted by the user was not saved. `record` is set when the host's record no longer
// leaves the key unknown: it holds another key (Changed) or revokes this one (Revoked).
struct TrustError {
  std::string text;  // for the log
  std::optional<HostCheck> record;
  int code = 0;  // the system's error (an errno) when writing the record failed
};

HostCheck check_host(const KnownHosts& kh, std::string_view host, std::uint16_t port,
                     const KeyInfo& key);
// Appends "lookup key\n" to the own file (never the user's), creating folders and the file,
// when the key is still unknown for the host; a key on record already is not written again.
// The check and the append are one step against every other trust and edit of the files, in
// this process and in others on the same data folder. A host that `config::valid_host`
// refuses is never written.
base::Result<void, TrustError> trust_host(const KnownHosts& kh, std::string_view host,
                                          std::uint16_t port, const KeyInfo& key);
std::optional<KeyInfo> recorded_key(const fs::path& file, std::size_t line);
// The offered host-key algorithms with the types already recorded for the host first.
std::vector<std::string> recorded_first(const KnownHosts& kh, std::string_view host,
                                        std::uint16_t port, std::vector<std::string> offered);

}  // namespace tarnwick::ssh
