// User texts of failures: the one place where a failure becomes words.

#include "i18n/i18n.hpp"
#include "ssh/sftp/path.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer {

using i18n::Key;
using ssh::sftp::SftpErrorKind;

namespace {

std::string last_name(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string reason(const Failure& f) {
  switch (f.kind) {
    case FailureKind::NotFound: return std::string(i18n::t(Key::files_failed_not_found));
    case FailureKind::PermissionDenied: return std::string(i18n::t(Key::files_failed_permission));
    case FailureKind::NoSpace: return std::string(i18n::t(Key::files_failed_no_space));
    case FailureKind::NotPrivate: return std::string(i18n::t(Key::files_failed_not_private));
    case FailureKind::OriginalKept:
      return i18n::tf(Key::files_failed_original_kept, {{"old", f.old}});
    case FailureKind::Unavailable: return std::string(i18n::t(Key::files_failed_unavailable));
    case FailureKind::ServerTar:
      if (f.detail.empty()) return std::string(i18n::t(Key::files_failed_tar));
      return i18n::tf(Key::files_failed_tar_said, {{"error", f.detail}});
    case FailureKind::BadName: return i18n::tf(Key::files_failed_bad_name, {{"name", f.detail}});
    case FailureKind::NotAFile: return std::string(i18n::t(Key::files_failed_not_a_file));
    case FailureKind::SaveCopyDenied: return std::string(i18n::t(Key::editor_save_copy_denied));
    case FailureKind::SaveOwnerChanged: return std::string(i18n::t(Key::editor_save_owner_changed));
    case FailureKind::SaveReadOnly: return std::string(i18n::t(Key::editor_save_read_only));
    case FailureKind::OwnerDiffers:
      return i18n::tf(Key::files_failed_not_owner,
                      {{"name", last_name(f.detail)}, {"owner", f.owner}});
    case FailureKind::ReadOnly:
      if (f.owner.empty())
        return i18n::tf(Key::files_failed_read_only, {{"name", last_name(f.detail)}});
      return i18n::tf(Key::files_failed_read_only_for_you,
                      {{"name", last_name(f.detail)}, {"owner", f.owner}});
    case FailureKind::Overrun: return i18n::tf(Key::files_failed_overrun, {{"size", f.detail}});
    case FailureKind::ServerFull: return std::string(i18n::t(Key::files_failed_server_full));
    case FailureKind::LinkMoved:
      return i18n::tf(Key::editor_link_moved, {{"link", f.detail}, {"target", f.target}});
    case FailureKind::SaveCut:
      return i18n::tf(Key::editor_save_cut, {{"name", last_name(f.target)},
                                             {"old", last_name(f.old)},
                                             {"part", last_name(f.part)},
                                             {"folder", ssh::sftp::parent(f.target)}});
    case FailureKind::Other: return f.detail;
  }
  return f.detail;
}

}  // namespace

std::string failure_text(const Failure& f) {
  auto why = reason(f);
  if (!f.item) return why;
  return i18n::tf(Key::files_failed_in, {{"item", *f.item}, {"reason", why}});
}

std::string error_text(const ssh::sftp::SftpError& e) {
  switch (e.kind) {
    case SftpErrorKind::NotFound: return std::string(i18n::t(Key::files_err_not_found));
    case SftpErrorKind::Denied: return std::string(i18n::t(Key::files_err_denied));
    case SftpErrorKind::Exists: return std::string(i18n::t(Key::files_err_exists));
    case SftpErrorKind::NoSftp: return std::string(i18n::t(Key::files_err_no_sftp));
    case SftpErrorKind::TooLarge: return std::string(i18n::t(Key::files_err_too_large));
    case SftpErrorKind::TooMany: return std::string(i18n::t(Key::files_err_too_many));
    case SftpErrorKind::Other: break;
  }
  return i18n::tf(Key::files_err_other, {{"error", e.message}});
}

}  // namespace tarnwick::transfer
