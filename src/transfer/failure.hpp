#pragma once

// How a transfer (or a save of a remote file) went wrong: a kind chosen by what the user can do
// about it, where inside a folder upload it happened, and the technical detail. A plain value
// that crosses from the SSH runtime to the interface.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ssh/sftp/error.hpp"

namespace tarnwick::transfer {

enum class FailureKind {
  NotFound,
  PermissionDenied,
  NoSpace,
  NotPrivate,
  OriginalKept,  // the original now lies under `Failure::old`
  Unavailable,
  ServerTar,
  BadName,
  NotAFile,
  SaveCopyDenied,
  SaveOwnerChanged,
  SaveReadOnly,
  // A replacement would hand the file of `Failure::owner` to the user.
  OwnerDiffers,
  // The file is not writable: for its owner, or (with `owner` set) for the user, who is not it.
  ReadOnly,
  // The server sent more of a file than its size said (`detail`: that size).
  Overrun,
  // The server's disk has no room left for what was written.
  ServerFull,
  LinkMoved,  // the name became a link, or names another file: `target` is what it names now
  SaveCut,    // cut off while replacing: the original may lie under `old`, the text under `part`
  // What a write in place opened is not the file looked at just before (`detail`: the path):
  // a link or another file was put under its name. Nothing was written.
  Swapped,
  // The folder `detail` names, which another account can change, was not the one chosen any
  // more: nothing was done there.
  FolderChanged,
  // In the folder `detail` names, which another account can change, the server has no tool to
  // write from inside it without following a link; nothing was written there.
  NoTool,
  // The server has no folder of the user's alone to put an upload together in.
  NoStaging,
  // A folder download's archive held an entry with holes (`detail`: its name), or a link that
  // leads outside the download folder (`detail`: where it stands); unpacking stopped there.
  Sparse,
  LeadsOutside,
  // What the server sent for a folder download is no archive that can be read.
  BadArchive,
  Other,
};

const char* debug(FailureKind k);

struct Failure {
  FailureKind kind = FailureKind::Other;
  // The remote path of the original, for OriginalKept and SaveCut.
  std::string old;
  // The name of the file's owner where it is not the user, for OwnerDiffers and ReadOnly.
  std::string owner;
  // The file replaced (SaveCut) or the file a link names now (LinkMoved).
  std::string target;
  // The part file holding the new content, for SaveCut.
  std::string part;
  // Relative path below an uploaded folder, "/" between levels.
  std::optional<std::string> item;
  std::string detail;
  // The local system's error (an errno) of a failure on this computer's disk, worded for the
  // user; `detail` keeps its English for the log.
  int code = 0;
  // The remote error an Other failure came from, worded as the files tab words it (`detail`
  // keeps its English for the log).
  std::optional<ssh::sftp::SftpError> remote;

  static Failure make(FailureKind kind, std::string_view detail);
  static Failure kept(std::string old, std::string_view detail);
  static Failure cut(std::string target, std::string old, std::string part,
                     std::string_view detail);
  static Failure link_moved(std::string link, std::string target);
  // Kind by the error's class; the system's message with its number as the detail.
  static Failure from(const std::error_code& ec);
  static Failure from(const ssh::sftp::SftpError& e);

  // One folder level further out: `name` goes in front of the item.
  Failure inside(std::string_view name) &&;

  bool operator==(const Failure&) const = default;
};

// "Failure { kind: ..., item: ..., detail: ... }", for log lines.
std::string debug(const Failure& f);

// The user's text, in the interface language at the moment of the call.
std::string failure_text(const Failure& f);
// The user's text of a bare remote file error (the files tab's own operations, the editor).
std::string error_text(const ssh::sftp::SftpError& e);

}  // namespace tarnwick::transfer
