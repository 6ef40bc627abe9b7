// The English sentence of each fault of an extension folder, as the log keeps it.

#include <fmt/format.h>

#include "config/extensions.hpp"

namespace tarnwick::config::extensions {
namespace {

// The faults of what the manifest holds, placed on their line when it is known.
std::string in_manifest(const Problem& p, std::string_view what) {
  if (p.line == 0) return fmt::format("extension.toml: {}", what);
  return fmt::format("extension.toml: line {}: {}", p.line, what);
}

}  // namespace

// What key, value and number hold depends on the kind, so a new kind needs its sentence here to
// agree with the code that fills it in.
std::string Problem::text() const {
  switch (kind) {
    case Kind::FolderName:
      return fmt::format("folder name \"{}\": use lowercase letters, digits and -", value);
    case Kind::ManifestUnreadable: return "extension.toml: " + value;
    // The figure is written out, while the cap applied is MAX_BYTES, so the two have to be changed
    // together.
    case Kind::ManifestTooLarge: return "extension.toml: larger than 64 MB";
    case Kind::ManifestNotUtf8: return "extension.toml: stream did not contain valid UTF-8";
    case Kind::Syntax: return "extension.toml: " + toml_read::fault_text(toml);
    case Kind::NotText: return in_manifest(*this, key + " must be a string");
    case Kind::NotTexts: return in_manifest(*this, key + " must be an array of strings");
    case Kind::NotWhole:
      // Here number is the largest value allowed, as whole() stores it, and not the value found.
      return in_manifest(*this, fmt::format("{} must be a whole number from 0 to {}", key, number));
    case Kind::UnknownKey: return in_manifest(*this, fmt::format("unknown key \"{}\"", key));
    case Kind::NotTable: return in_manifest(*this, key + " must be a table");
    case Kind::TriggerNotArray:
      return in_manifest(*this, "trigger must be an array of tables, written [[trigger]]");
    case Kind::NoName: return in_manifest(*this, "missing key \"name\"");
    case Kind::NoKind: return in_manifest(*this, "trigger: missing key \"kind\"");
    case Kind::UnknownPermission:
      // This list repeats the words of text_of(Permission), so a new permission has to be added in
      // both places.
      return fmt::format(
          "unknown permission \"{}\" (one of: connections, exec, terminal, terminals)", value);
    case Kind::Outside:
      // For the path faults key is the manifest field, such as "script" or "entry", and value is
      // the path as written there.
      return fmt::format("{} \"{}\" must be a file inside the folder", key, value);
    case Kind::NotFound: return fmt::format("{} \"{}\" not found", key, value);
    case Kind::Link:
      return fmt::format("{} \"{}\" must be a file inside the folder, not a link", key, value);
    case Kind::NotJs: return fmt::format("script \"{}\" must be a .js file", value);
    case Kind::NoEntry: return "entry \"index.html\" not found (or set script)";
    case Kind::TriggerNeedsScript: return "trigger runs a script: set script";
    case Kind::TooManyTriggers: return fmt::format("more than {} triggers", MAX_TRIGGERS);
    case Kind::MinutesForConnect:
      // In the sentences that begin "trigger {}", number is the trigger's position counted from 1,
      // so the first [[trigger]] is "trigger 1".
      return fmt::format("trigger {}: minutes is for kind = \"interval\"", number);
    case Kind::ProtocolsEmpty: return fmt::format("trigger {}: protocols is empty", number);
    case Kind::UnknownProtocol:
      // Keep this list in step with the protocols that trigger() accepts.
      return fmt::format("trigger {}: unknown protocol \"{}\" (one of: ssh, telnet, serial)",
                         number, value);
    // The key is "groups" or "names", whichever list held the blank entry.
    case Kind::EmptyEntry: return fmt::format("trigger {}: {} has an empty entry", number, key);
    case Kind::FiltersForInterval:
      return fmt::format("trigger {}: groups, names and protocols are for kind = \"connect\"",
                         number);
    // The upper end, 1440 minutes, is one day.
    case Kind::MinutesRange: return fmt::format("trigger {}: minutes must be 1 to 1440", number);
    case Kind::UnknownTriggerKind:
      return fmt::format("trigger {}: unknown kind \"{}\" (one of: interval, connect)", number,
                         value);
    // The value is already the system's own message and names no file.
    case Kind::FolderUnreadable: return value;
    case Kind::TooManyFiles: return fmt::format("more than {} files", MAX_FILES);
    case Kind::TooLarge: return "larger than 64 MB";
    // The key is the path relative to the extension folder, and value is the system's message.
    case Kind::FileUnreadable: return fmt::format("{}: {}", key, value);
    case Kind::FileChanged: return fmt::format("{}: changed while it was read", key);
  }
  // Reached just for a kind without a case of its own.
  return value;
}

}  // namespace tarnwick::config::extensions
