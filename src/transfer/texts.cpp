// User texts of failures: the one place where a failure becomes words.

#include <optional>

#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "i18n/system_error_text.hpp"
#include "ssh/sftp/path.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer {

using i18n::Key;
using ssh::sftp::SftpErrorKind;

namespace {

// Every name, path, owner and message here came from the server (or names what it holds):
// shown as the files list shows names, so that a bidi override or a line break in one cannot
// make the sentence around it read otherwise.
std::string shown(std::string_view name) { return base::peer_name(name); }
// For running text rather than names: a control in it becomes U+FFFD, where shown() gives a
// visible picture of the control.
std::string said(std::string_view text) { return base::peer_text(text); }

// Cuts first and cleans afterwards: "/srv/a.txt" gives "a.txt", a path without a slash is taken
// whole, and one that ends in a slash gives an empty string.
std::string last_name(std::string_view path) {
  auto slash = path.rfind('/');
  return shown(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A remote failure named by what failed; none where only the server's own words say it.
// The server's words, where it gave some, stand quoted after the sentence that says whose.
std::optional<std::string> cause_text(const ssh::sftp::SftpError& e) {
  using ssh::sftp::SftpCause;
  using ssh::sftp::Status;
  // Every cause but Status is settled in this switch; Status leaves it and is worded by its number
  // below. Unknown returns nothing, which tells error_text to fall back on the message.
  switch (e.cause) {
    case SftpCause::Unknown: return std::nullopt;
    case SftpCause::Io: return std::string(i18n::t(Key::files_err_io));
    case SftpCause::Timeout: return std::string(i18n::t(Key::files_err_timeout));
    case SftpCause::Protocol: return std::string(i18n::t(Key::files_err_protocol));
    case SftpCause::Abandoned: return std::string(i18n::t(Key::files_err_abandoned));
    case SftpCause::NoShell: return std::string(i18n::t(Key::files_err_no_shell));
    case SftpCause::NoRandom: return std::string(i18n::t(Key::files_err_no_random));
    case SftpCause::Unusable: return std::string(i18n::t(Key::files_err_unusable));
    case SftpCause::Shell:
      // Empty words mean that the command ended without saying why, so the sentence without a
      // quotation is used.
      if (e.said.empty()) return std::string(i18n::t(Key::files_err_shell));
      return i18n::tf(Key::files_err_shell_said, {{"error", said(e.said)}});
    case SftpCause::Status: break;
  }
  // The number comes from the server and may match no enumerator. Such a value, 42 for instance,
  // passes every case and reaches the lines below, as Ok does.
  switch (static_cast<Status>(e.status)) {
    case Status::Eof: return std::string(i18n::t(Key::files_err_eof));
    case Status::NoSuchFile: return std::string(i18n::t(Key::files_err_not_found));
    case Status::PermissionDenied: return std::string(i18n::t(Key::files_err_denied));
    case Status::Failure: return std::string(i18n::t(Key::files_err_failure));
    case Status::BadMessage: return std::string(i18n::t(Key::files_err_bad_message));
    case Status::NoConnection:
    // Both codes mean that there is no connection, so they share the sentence of a broken channel.
    case Status::ConnectionLost: return std::string(i18n::t(Key::files_err_io));
    case Status::OpUnsupported: return std::string(i18n::t(Key::files_err_unsupported));
    case Status::Ok: break;
  }
  // A code past the ones SFTP version 3 names: only the number is ours to say.
  const auto code = std::to_string(e.status);
  // Status 42 without words gives "The server answered with code 42"; with words, they are added
  // to that sentence as a quotation.
  if (e.said.empty()) return i18n::tf(Key::files_err_status, {{"code", code}});
  return i18n::tf(Key::files_err_status_said, {{"code", code}, {"error", said(e.said)}});
}

// Gives the sentence without the item it concerns. What a field holds depends on the kind: detail
// is a name for BadName, a path for OwnerDiffers, a number for Overrun and the server's words for
// ServerTar. Code that makes a failure has to fill the fields its kind reads here.
std::string reason(const Failure& f) {
  switch (f.kind) {
    case FailureKind::NotFound: return std::string(i18n::t(Key::files_failed_not_found));
    case FailureKind::PermissionDenied: return std::string(i18n::t(Key::files_failed_permission));
    case FailureKind::NoSpace: return std::string(i18n::t(Key::files_failed_no_space));
    case FailureKind::NotPrivate: return std::string(i18n::t(Key::files_failed_not_private));
    case FailureKind::OriginalKept:
      return i18n::tf(Key::files_failed_original_kept, {{"old", shown(f.old)}});
    case FailureKind::Unavailable: return std::string(i18n::t(Key::files_failed_unavailable));
    case FailureKind::ServerTar:
      if (f.detail.empty()) return std::string(i18n::t(Key::files_failed_tar));
      return i18n::tf(Key::files_failed_tar_said, {{"error", said(f.detail)}});
    case FailureKind::BadName:
      return i18n::tf(Key::files_failed_bad_name, {{"name", shown(f.detail)}});
    case FailureKind::NotAFile: return std::string(i18n::t(Key::files_failed_not_a_file));
    case FailureKind::SaveCopyDenied: return std::string(i18n::t(Key::editor_save_copy_denied));
    case FailureKind::SaveOwnerChanged: return std::string(i18n::t(Key::editor_save_owner_changed));
    case FailureKind::SaveReadOnly: return std::string(i18n::t(Key::editor_save_read_only));
    case FailureKind::OwnerDiffers:
      // The detail is a whole path but only its last part is shown, so "/srv/a.txt" reads as
      // "a.txt".
      return i18n::tf(Key::files_failed_not_owner,
                      {{"name", last_name(f.detail)}, {"owner", shown(f.owner)}});
    case FailureKind::ReadOnly:
      // The owner is optional for this kind: when it is known, the sentence says whose file it is;
      // when it is empty, it only says that the file is read-only.
      if (f.owner.empty())
        return i18n::tf(Key::files_failed_read_only, {{"name", last_name(f.detail)}});
      return i18n::tf(Key::files_failed_read_only_for_you,
                      {{"name", last_name(f.detail)}, {"owner", shown(f.owner)}});
    case FailureKind::Overrun:
      return i18n::tf(Key::files_failed_overrun, {{"size", said(f.detail)}});
    case FailureKind::ServerFull: return std::string(i18n::t(Key::files_failed_server_full));
    case FailureKind::LinkMoved:
      return i18n::tf(Key::editor_link_moved,
                      {{"link", shown(f.detail)}, {"target", shown(f.target)}});
    case FailureKind::Swapped:
      return i18n::tf(Key::editor_save_swapped, {{"name", shown(f.detail)}});
    case FailureKind::NoTool:
      return i18n::tf(Key::editor_save_no_perl, {{"folder", shown(f.detail)}});
    case FailureKind::SaveCut:
      // The three files are given by their last names and the folder once, taken from the target's
      // path, so all three are expected to lie in that folder.
      return i18n::tf(Key::editor_save_cut, {{"name", last_name(f.target)},
                                             {"old", last_name(f.old)},
                                             {"part", last_name(f.part)},
                                             {"folder", shown(ssh::sftp::parent(f.target))}});
    case FailureKind::FolderChanged:
      return i18n::tf(Key::files_err_changed, {{"folder", shown(f.detail)}});
    case FailureKind::NoStaging: return std::string(i18n::t(Key::files_failed_no_staging));
    case FailureKind::Sparse:
      return i18n::tf(Key::files_failed_sparse, {{"name", shown(f.detail)}});
    case FailureKind::LeadsOutside:
      return i18n::tf(Key::files_failed_leads_outside, {{"name", shown(f.detail)}});
    case FailureKind::BadArchive: return std::string(i18n::t(Key::files_failed_archive));
    case FailureKind::Other:
      // The order matters. An error number is worded in the user's language, while the detail
      // beside it may be the system's English, so the code goes first. A remote error follows if
      // its kind or cause says more than Other and Unknown. Without this condition error_text
      // would put "Error: " before a message that is meant to stand alone.
      if (f.code != 0) return i18n::os_error_text(f.code);
      if (f.remote && (f.remote->kind != SftpErrorKind::Other ||
                       f.remote->cause != ssh::sftp::SftpCause::Unknown))
        return error_text(*f.remote);
      return said(f.detail);
  }
  // Reached only by a value that none of the cases names; the function still has to return a text.
  return said(f.detail);
}

}  // namespace

// With an item the result reads like "sub/notes.txt: permission denied". The reason is already
// cleaned when it comes back, so only the item goes through shown() here.
std::string failure_text(const Failure& f) {
  auto why = reason(f);
  if (!f.item) return why;
  return i18n::tf(Key::files_failed_in, {{"item", shown(*f.item)}, {"reason", why}});
}

// The kind decides first, and the message is dropped where the kind has a fixed sentence. Only
// kind Other looks at the cause, and only when that gives nothing is the message itself quoted.
std::string error_text(const ssh::sftp::SftpError& e) {
  switch (e.kind) {
    case SftpErrorKind::NotFound: return std::string(i18n::t(Key::files_err_not_found));
    case SftpErrorKind::Denied: return std::string(i18n::t(Key::files_err_denied));
    case SftpErrorKind::Exists: return std::string(i18n::t(Key::files_err_exists));
    case SftpErrorKind::NoSftp: return std::string(i18n::t(Key::files_err_no_sftp));
    case SftpErrorKind::TooLarge: return std::string(i18n::t(Key::files_err_too_large));
    case SftpErrorKind::TooMany: return std::string(i18n::t(Key::files_err_too_many));
    case SftpErrorKind::Changed:
      // For this kind and the next the message is expected to be the folder's path, not a
      // sentence, so it is cleaned as a name.
      return i18n::tf(Key::files_err_changed, {{"folder", shown(e.message)}});
    case SftpErrorKind::Stopped:
      return i18n::tf(Key::files_err_stopped, {{"folder", shown(e.message)}});
    case SftpErrorKind::NotAFile: return std::string(i18n::t(Key::files_err_not_a_file));
    case SftpErrorKind::Moved:
      // The message holds the link's path and target the place it leads to now; with "/a/b" and
      // "/c/d" both stand in one sentence.
      return i18n::tf(Key::editor_link_moved,
                      {{"link", shown(e.message)}, {"target", shown(e.target)}});
    case SftpErrorKind::Other:
      if (auto named = cause_text(e)) return *named;
      break;
  }
  return i18n::tf(Key::files_err_other, {{"error", said(e.message)}});
}

}  // namespace tarnwick::transfer
