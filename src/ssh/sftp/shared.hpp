#pragma once

// Folders another account can change. SFTP names every file by path and the server resolves
// the path afresh at each request: where someone else may write a folder on the way, a check
// in one request never holds for an act by name in the next. Such a folder is told apart here
// (OpenSSH's StrictModes rule), and acts there run from inside it through a shell of the same
// user, by single relative names, after the shell has entered the folder and found it the one
// named (a working folder, once entered, cannot be swapped).
//
// Everything per connection (who the user is, whether a shell of the same user answers) is
// found out once, the first time it is needed, and kept with the SFTP session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/sftp/attrs.hpp"
#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh::sftp {

class Sftp;

// The account SFTP acts as: from `id -u; id -G` where a shell of the same user answers, else
// the uid of a file SFTP made, or the owner of the login folder when the server names it with
// the login name. Groups are known only through the shell.
struct Identity {
  std::uint32_t uid = 0;
  std::vector<std::uint32_t> groups;
  bool operator==(const Identity&) const = default;
};

// What other accounts can do to the entries of a folder.
enum class Hold {
  // Owned by the user or root and writable by no one else: nobody else changes its entries.
  Alone,
  // Writable by others but sticky: only entries the user or root owns are out of their reach;
  // a name not yet made there is not.
  Sticky,
  // Anything else, and whatever cannot be known (no owner or mode, identity unknown).
  Shared,
};

// `folder` as an LSTAT found it; a link or a file is Shared. Without `me` only root's
// folders count as the user's.
Hold hold_of(const Attrs& folder, const std::optional<Identity>& me);
// Owned by the user or root.
bool owned_by_user(const Attrs& entry, const std::optional<Identity>& me);

// A folder and every folder of its canonical path, each LSTATed once.
struct Standing {
  std::string folder;  // canonical, as asked
  Attrs attrs;         // the folder's own LSTAT
  Hold hold = Hold::Shared;
  std::optional<Identity> me;
  // No folder above lets another account replace the next folder on the way.
  bool path_held = false;
  // The first folder, from the root down, another account can change an entry of (`folder`
  // itself included when it is not Alone); none when the user's alone.
  std::optional<std::string> open_at;
  // A name on the way, in a folder nobody else can change, is no folder (a link of the user's
  // own, or the user's change since the path was resolved): the path is no canonical one, and
  // nothing here says more of it. Resolve it (nobody else can change what it leads to) and ask
  // again, or let the check of where it leads speak.
  bool changed = false;

  // Nothing in `folder` or on the way to it can be changed by another account.
  bool alone() const { return path_held && hold == Hold::Alone; }
  // The entry `entry` (an LSTAT of one of the folder's entries) cannot be replaced by another
  // account: the folder is the user's alone, or sticky and the entry the user's or root's.
  bool holds(const Attrs& entry) const;
};

// `folder` should be a canonical path (REALPATH's answer, a listing's folder): resolving it
// afresh where another account can change a folder on the way would take wherever that account
// points it. See `Standing::changed` for a path that is no canonical one.
Pending<Standing> standing(const Sftp& sftp, std::string folder);

// Found out once per session; none when it cannot be known.
Pending<std::optional<Identity>> identity(const Sftp& sftp);

// Whether the server gives this login a POSIX shell that acts as the same user as SFTP, in
// the same file system view, with GNU mv: it prints back a random token, its `id -u` is the
// owner of a file SFTP made, its `pwd -P` is SFTP's REALPATH("."). Anything else (a forced
// SFTP login, a chroot, a session without SSH under it) is SFTP-only. Asked once per session.
Pending<bool> has_shell(const Sftp& sftp);

// One act inside the folder, by names that are single components in it.
struct Act {
  enum class Kind {
    RemoveTree,   // rm -r -- ./name
    RemoveFile,   // rm -f -- ./name (a file that is not there is no failure)
    MakeFolder,   // mkdir -- ./name; an existing name fails with Exists
    MakeFile,     // an empty file, with noclobber; an existing name fails with Exists
    Rename,       // mv -T ./from ./name; an existing name fails with Exists
    Replace,      // mv -f -T ./from ./name: the name is replaced as an entry, never followed
    MoveIn,       // mv -T <from> ./name, `from` a whole path through the user's own folders
    ReplaceFrom,  // mv -f -T <from> ./name, likewise
  };
  Kind kind = Kind::RemoveFile;
  std::string name;
  std::string from;
  bool operator==(const Act&) const = default;
};

// What acts inside a folder came to.
struct Inside {
  // The folder could not be entered as the one named: where it led instead ("" when it could
  // not be entered at all). Nothing was done.
  std::optional<std::string> moved;
  // Acts done, in order.
  std::size_t done = 0;
  // Why act number `done` failed; the acts after it were not tried.
  std::optional<SftpError> error;
  bool ok() const { return !moved && !error; }
};

// Runs `acts` in `folder` (canonical) through the session's shell: `cd -P -- folder`, then a
// `pwd -P` that must be `folder`, then each act by its single relative names. A name that is
// not a single component (a '/', "." or "..", a NUL, empty) fails the call before anything
// runs. Only after `has_shell` said yes.
Pending<Inside> act_inside(const Sftp& sftp, std::string folder, std::vector<Act> acts);

// A name that can stand alone inside a folder: not empty, no '/' or NUL, not "." or "..".
bool single_name(std::string_view name);
// `word` as one word of a POSIX shell, whatever it holds: in single quotes, each ' as '\''.
std::string shell_word(std::string_view word);
// The shell script `act_inside` runs for `acts` in `folder`, with `token` marking its own
// lines; for tests and logs. None when a name is not single.
std::optional<std::string> inside_script(std::string_view folder, const std::vector<Act>& acts,
                                         std::string_view token);

// A staging folder of the user's alone for bytes to be moved in from inside a shared folder:
// made by SFTP (0700) under the login folder when that is the user's alone, with a fresh
// random name. The caller removes it (`Sftp::remove`) when done. None when there is no such
// place.
Pending<std::optional<std::string>> make_staging(const Sftp& sftp);

}  // namespace tarnwick::ssh::sftp
