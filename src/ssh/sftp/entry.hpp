#pragma once

// One entry of a remote folder, or what a stat found: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ssh/sftp/attrs.hpp"

namespace tarnwick::ssh::sftp {

namespace kind {
struct File {
  bool operator==(const File&) const = default;
};
struct Folder {
  bool operator==(const Folder&) const = default;
};
// A symbolic link; `to_folder` is only ever found out by a listing, which follows the link.
struct Link {
  bool to_folder = false;
  bool operator==(const Link&) const = default;
};
// Devices, sockets, pipes, and entries whose attributes carry no mode.
struct Other {
  bool operator==(const Other&) const = default;
};
}  // namespace kind

using EntryKind = std::variant<kind::File, kind::Folder, kind::Link, kind::Other>;

struct RemoteEntry {
  std::string name;
  std::string path;
  EntryKind kind;
  std::uint64_t size = 0;
  std::optional<std::uint32_t> permissions;  // mode & 07777
  std::optional<std::uint64_t> modified;     // seconds since 1970
  std::optional<std::uint32_t> uid, gid;     // the owner and group, by number
  bool operator==(const RemoteEntry&) const = default;

  // Folders and links to folders: they sort first and can be opened.
  bool folder_like() const;
};

// What the mode's file-type field says; entries without a mode are `Other`.
EntryKind kind_of(const Attrs& attrs);
bool is_folder(const Attrs& attrs);
bool is_link(const Attrs& attrs);

RemoteEntry entry(std::string name, std::string path, const Attrs& attrs);

// "File", "Folder", "Link(to folder)", "Other": for log lines and test failures.
std::string debug(const EntryKind& k);

}  // namespace tarnwick::ssh::sftp
