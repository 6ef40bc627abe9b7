#pragma once

// The one SFTP wrapper every remote file operation goes through. Copies are cheap and share
// one session; the session and its channel end with the last copy. The wrapper keeps no state
// between operations and never reopens a session.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ssh/sftp/entry.hpp"
#include "ssh/sftp/error.hpp"
#include "ssh/sftp/file.hpp"
#include "ssh/sftp/path.hpp"
#include "ssh/sftp/pending.hpp"
#include "ssh/sftp/session.hpp"

namespace tarnwick::ssh {
class Connection;
}

namespace tarnwick::ssh::sftp {

// A folder as the server names it (REALPATH: absolute, links resolved) and its entries, each
// joined to that name.
struct Listing {
  std::string folder;
  std::vector<RemoteEntry> entries;
};

// What one folder listing may hold; past either, the listing fails with TooMany.
inline constexpr std::size_t kListingEntries = 2'000'000;
inline constexpr std::size_t kListingNameBytes = 256u << 20;

struct Options {
  std::chrono::milliseconds request_limit = kRequestLimit;
};

class Sftp {
 public:
  explicit Sftp(std::shared_ptr<Session> s) : session(std::move(s)) {}

  // Shared by every copy; for the requests the wrapper does not offer.
  std::shared_ptr<Session> session;

  // The absolute path of the login folder.
  Pending<std::string> home() const;
  Pending<std::string> canonicalize(std::string path) const;
  // Folder-like entries first, then by lower-cased name; links are followed to tell whether
  // they lead to folders.
  Pending<std::vector<RemoteEntry>> list(std::string folder) const;
  // The same with the folder's canonical name, resolved first.
  Pending<Listing> listing(std::string folder) const;
  // Full child paths in the server's order.
  Pending<std::vector<std::string>> list_raw(std::string folder) const;
  // What the path names, links followed.
  Pending<RemoteEntry> stat(std::string path) const;
  // A missing path (or a link to nothing) is false, not an error.
  Pending<bool> exists(std::string path) const;
  Pending<bool> is_link(std::string path) const;
  Pending<std::optional<std::uint32_t>> mode(std::string path) const;
  Pending<std::optional<std::pair<std::uint32_t, std::uint32_t>>> owner(std::string path) const;
  // Owner and permission bits; owner only where the server allows it.
  Pending<void> copy_attributes(std::string from, std::string to) const;
  Pending<void> mkdir(std::string path) const;
  Pending<void> create_empty(std::string path) const;
  // Refuses to replace an existing target.
  Pending<void> rename(std::string from, std::string to) const;
  Pending<void> remove_file(std::string path) const;
  // A whole tree; links are removed as links. The first failure stops it. The folder part of
  // `path` is taken as the caller names it (a listing's canonical folder). Where another
  // account can change a folder on the way or in the tree, the tree goes from inside the folder
  // through the account's shell, or, without one, each folder is checked before it is entered
  // and again before its entries go: a difference stops it with Stopped (ssh/sftp/shared.hpp).
  Pending<void> remove(std::string path) const;
  // Nothing past `stop_at` bytes is asked for: the file then ends there.
  Pending<File> open_read(std::string path,
                          std::optional<std::uint64_t> stop_at = std::nullopt) const;
  // Creates or empties the file.
  Pending<File> open_write(std::string path) const;
  // Bytes the user may still write where `path` lies and whether any file may still be made
  // there (OpenSSH's statvfs extension); none from a server without it.
  struct Room {
    std::uint64_t bytes = 0;
    bool names = true;
  };
  Pending<std::optional<Room>> room(std::string path) const;
  // The user name of `uid` (OpenSSH's users-groups-by-id extension); none when the server does
  // not say.
  Pending<std::optional<std::string>> user_name(std::uint32_t uid) const;
  // TooLarge once more than `cap` bytes came.
  Pending<std::string> read_all(std::string path, std::uint64_t cap) const;
  Pending<void> write_all(std::string path, std::string bytes) const;
};

// Opens a session channel on the connection, asks for the "sftp" subsystem and greets the
// server. Every failure on the way is NoSftp.
Pending<Sftp> open(const Connection& connection, Options options = {});

// A session over a connected stream socket whose peer speaks SFTP (a local sftp-server, or a
// test's own peer). Takes ownership of `fd`.
Pending<Sftp> open_on_socket(int fd, Options options = {});

}  // namespace tarnwick::ssh::sftp

namespace tarnwick::ssh {
using sftp::EntryKind;
using sftp::RemoteEntry;
using sftp::Sftp;
using sftp::SftpError;
using sftp::SftpErrorKind;
}  // namespace tarnwick::ssh
