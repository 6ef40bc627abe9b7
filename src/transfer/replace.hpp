#pragma once

// An existing file is never overwritten in place: new content is written whole under a hidden
// name beside it and takes the file's name at the end. Shared by downloads, uploads and the
// editor's save of a remote file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "ssh/await.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer::replace {

using Done = base::Result<void, Failure>;

// Where a path led when the file was opened or the question was asked: the server's resolved
// path, every link on the way followed (a folder swapped for a link as much as the name). A
// write never goes anywhere else without the user's answer.
struct Pin {
  bool link = false;   // the path leads through a link somewhere
  std::string target;  // the server's resolved path
  bool operator==(const Pin&) const = default;
};

// The pin of a path as it stands now.
ssh::Task<ssh::sftp::Outcome<Pin>> pin_of(ssh::Sftp sftp, std::string path);

namespace seam {
// Runs on the runtime's strand after the last check of where a path leads and before the
// request that writes there: tests stand a co-tenant's move in this gap. Empty in the program.
inline std::function<void(const std::string& path)> before_write;
}  // namespace seam

// A save cut off after the server moved the original aside (`Failure::cut`).
struct Cut {
  std::string target, old, part;
};

// Puts the original of a cut save back under its name while the name is free, and removes the
// part file left beside it; an original that is gone, or a name taken meanwhile, is left alone.
ssh::Task<Done> put_back(ssh::Sftp sftp, Cut cut);

// ".{name}.tarnwick-{stamp}{sequence}.{suffix}": no two alike in one process.
std::string hidden(std::string_view name, std::string_view suffix);
// The part file beside a local or a remote file.
std::filesystem::path local_part(const std::filesystem::path& target);
std::string remote_part(std::string_view target);

// Makes a written local part file take the target's place, with the target's permission bits
// minus any set-id bits: content from a server never becomes a set-id program here. Blocking.
Done commit_local(const std::filesystem::path& part, const std::filesystem::path& target);

// Removes a remote part file that is no longer wanted; a failure is only logged. False when it
// may still be there.
ssh::Task<bool> remove_part(ssh::Sftp sftp, std::string path);

// Whether a written remote part file may take the target's place. The part first takes the
// target's owner, group and permission bits where the server allows it; then the target must
// keep its owner (OwnerDiffers, or ReadOnly when the user may not write it either, both naming
// the owner) and be writable by its owner (ReadOnly). Leaves the part file where it is.
ssh::Task<Done> may_replace(ssh::Sftp sftp, std::string part, std::string target);

// Makes a written remote part file (created 600) take the place of an existing plain file: the
// original's owner and bits where the server allows it, never more open than the original, and
// the original moved aside until the new file has its name; never when `may_replace` refuses.
// On the caller's strand.
ssh::Task<Done> commit_remote(ssh::Sftp sftp, std::string part, std::string target);

// Where `path` leads now, which must be where `pin` says it led: a path that leads elsewhere
// (its name or any folder on the way swapped for a link, or a link pointed elsewhere) fails
// with LinkMoved. Without a pin the path is taken as it stands.
ssh::Task<base::Result<std::string, Failure>> target_of(ssh::Sftp sftp, std::string path,
                                                        std::optional<Pin> pin);

// The editor's save over an existing remote file `path`, which led to `target` (`target_of`):
// the bytes go to a part file beside the target, which takes its place only when the server
// keeps the file's owner, group and permissions; any failure leaves the file as it was. Through
// a symbolic link the file it points to is replaced and the link stays. Where the path leads is
// checked again before the part takes the file's name.
ssh::Task<Done> save_file(ssh::Sftp sftp, std::string path, std::string target, std::string bytes);

// The size and time of a file as the editor last read or wrote it.
struct Expected {
  std::uint64_t size = 0;
  std::optional<std::uint64_t> mtime;
};

// What the editor saw of a file when it read it, or last wrote it: its owner, group and bits.
struct Seen {
  std::optional<std::uint32_t> uid, gid, mode;  // mode: the permission bits
  bool operator==(const Seen&) const = default;
};
Seen seen_of(const ssh::RemoteEntry& entry);

// Writes straight into the existing file `target` (the resolved `path`), keeping its owner: the
// user's choice once a safe save was refused. The open neither creates nor empties, and nothing
// is written unless the handle shows the plain file a look just before found, with the owner,
// group and bits of `seen` (Swapped otherwise): that look goes by name, through any folder
// swapped meanwhile just as the open does, so only what the editor saw tells the file apart
// from the one the swap leads to. With `as_read`, the handle must show that size and time as
// well. A failure part way leaves a partial file. Gives the file's attributes once written, as
// the handle tells them.
using Written = base::Result<ssh::sftp::Attrs, Failure>;
ssh::Task<Written> save_in_place(ssh::Sftp sftp, std::string path, std::string target,
                                 std::string bytes, Seen seen,
                                 std::optional<Expected> as_read = std::nullopt);

// The editor's save of `target` (the resolved `path`) in a folder another account can change,
// from inside that folder through the account's shell (only after `has_shell` said yes): the
// folder is entered and checked to be the one named (FolderChanged otherwise), and perl does the
// rest there by the file's single name, following no link. With `in_place`, into the file
// itself, which must have the owner, group and bits seen (Swapped); else through a part file
// beside it that takes its name, as `save_file` (the file a plain file of the user's that its
// owner may write). Without perl on the server: NoTool, nothing done. Gives the file's
// attributes once written.
ssh::Task<Written> save_inside(ssh::Sftp sftp, std::string path, std::string target,
                               std::string bytes, std::optional<Seen> in_place);

}  // namespace tarnwick::transfer::replace
