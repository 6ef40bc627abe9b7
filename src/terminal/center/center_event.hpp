#pragma once

// What the connection centre shows and what it asks of the shell. The centre never changes the
// catalogue: every action beyond choosing a list and typing a search leaves as one CenterEvent.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tarnwick::center {

// Which list the content area shows. A group with the empty name is the connections without a
// group ("Ungrouped").
struct All {
  bool operator==(const All&) const = default;
};
struct Group {
  std::string name;
  bool operator==(const Group&) const = default;
};
struct Credentials {
  bool operator==(const Credentials&) const = default;
};
using Filter = std::variant<All, Group, Credentials>;

namespace event {
struct Connect {
  std::uint64_t id = 0;
  bool operator==(const Connect&) const = default;
};
struct OpenFiles {
  std::uint64_t id = 0;
  bool operator==(const OpenFiles&) const = default;
};
struct EditConnection {
  std::uint64_t id = 0;
  bool operator==(const EditConnection&) const = default;
};
struct NewConnection {
  std::string group;  // empty: none
  bool operator==(const NewConnection&) const = default;
};
struct NewGroup {
  bool operator==(const NewGroup&) const = default;
};
struct ImportSshConfig {
  bool operator==(const ImportSshConfig&) const = default;
};
struct OpenLocal {
  std::optional<std::string> profile;  // none: the default profile
  bool operator==(const OpenLocal&) const = default;
};
struct NewCredential {
  bool operator==(const NewCredential&) const = default;
};
struct EditCredential {
  std::uint64_t id = 0;
  bool operator==(const EditCredential&) const = default;
};
struct DeleteCredential {
  std::uint64_t id = 0;
  bool operator==(const DeleteCredential&) const = default;
};
}  // namespace event

// The kinds in the order of their numbers (the variant index).
using CenterEvent =
    std::variant<event::Connect, event::OpenFiles, event::EditConnection, event::NewConnection,
                 event::NewGroup, event::ImportSshConfig, event::OpenLocal, event::NewCredential,
                 event::EditCredential, event::DeleteCredential>;

}  // namespace tarnwick::center
