/*
 * Turns local system errors and SFTP errors into failure values, and renders those values for the
 * log. The builders all start from `make`, which sets kind and detail, and then fill the extra
 * fields their kind uses. The two `from` overloads pick the kind by error class and fall back to
 * Other. Paths and names stay as the bytes they came in; only the log form converts them to valid
 * UTF-8.
 */
#include "transfer/failure.hpp"

#include <fmt/format.h>

#include <cerrno>

#include "base/errno_of.hpp"
#include "base/utf8.hpp"

namespace tarnwick::transfer {

using ssh::sftp::SftpErrorKind;

const char* debug(FailureKind k) {
  // With no default case, a compiler that warns about unhandled enumerators points here when a
  // kind is added.
  switch (k) {
    case FailureKind::NotFound: return "NotFound";
    case FailureKind::PermissionDenied: return "PermissionDenied";
    case FailureKind::NoSpace: return "NoSpace";
    case FailureKind::NotPrivate: return "NotPrivate";
    case FailureKind::OriginalKept: return "OriginalKept";
    case FailureKind::Unavailable: return "Unavailable";
    case FailureKind::ServerTar: return "ServerTar";
    case FailureKind::BadName: return "BadName";
    case FailureKind::NotAFile: return "NotAFile";
    case FailureKind::SaveCopyDenied: return "SaveCopyDenied";
    case FailureKind::SaveOwnerChanged: return "SaveOwnerChanged";
    case FailureKind::FolderChanged: return "FolderChanged";
    case FailureKind::NoTool: return "NoTool";
    case FailureKind::NoStaging: return "NoStaging";
    case FailureKind::Sparse: return "Sparse";
    case FailureKind::LeadsOutside: return "LeadsOutside";
    case FailureKind::BadArchive: return "BadArchive";
    case FailureKind::SaveReadOnly: return "SaveReadOnly";
    case FailureKind::OwnerDiffers: return "OwnerDiffers";
    case FailureKind::ReadOnly: return "ReadOnly";
    case FailureKind::Overrun: return "Overrun";
    case FailureKind::ServerFull: return "ServerFull";
    case FailureKind::LinkMoved: return "LinkMoved";
    case FailureKind::Swapped: return "Swapped";
    case FailureKind::SaveCut: return "SaveCut";
    case FailureKind::Other: return "Other";
  }
  // Reached only by a value that is no enumerator, since each case returns.
  return "Other";
}

Failure Failure::make(FailureKind kind, std::string_view detail) {
  Failure f;
  f.kind = kind;
  f.detail = std::string(detail);
  return f;
}

Failure Failure::kept(std::string old, std::string_view detail) {
  auto f = make(FailureKind::OriginalKept, detail);
  f.old = std::move(old);
  return f;
}

// All three paths are plain strings, so swapped arguments still compile: file replaced, original's
// new place, part file.
Failure Failure::cut(std::string target, std::string old, std::string part,
                     std::string_view detail) {
  auto f = make(FailureKind::SaveCut, detail);
  f.target = std::move(target);
  f.old = std::move(old);
  f.part = std::move(part);
  return f;
}

Failure Failure::link_moved(std::string link, std::string target) {
  // The link's own path travels as the detail; where it leads now goes into `target`.
  auto f = make(FailureKind::LinkMoved, link);
  f.target = std::move(target);
  return f;
}

// An ENOSPC, 28 on Linux, becomes NoSpace with `code` 28 and a detail ending in "(os error 28)".
Failure Failure::from(const std::error_code& ec) {
  FailureKind kind = FailureKind::Other;
  if (const int e = base::errno_of(ec)) {
    switch (e) {
      case ENOENT: kind = FailureKind::NotFound; break;
      case EACCES:
      case EPERM: kind = FailureKind::PermissionDenied; break;
      case ECONNRESET:
      case ECONNABORTED:
      case EPIPE: kind = FailureKind::Unavailable; break;
      case ENOSPC:
      case EDQUOT: kind = FailureKind::NoSpace; break;
      default: break;
    }
    Failure f = make(kind, fmt::format("{} (os error {})", ec.message(), ec.value()));
    f.code = ec.value();
    return f;
  }
  // No errno could be had from the error, so `code` stays 0 and the detail carries no number.
  return make(kind, ec.message());
}

Failure Failure::from(const ssh::sftp::SftpError& e) {
  FailureKind kind = FailureKind::Other;
  switch (e.kind) {
    case SftpErrorKind::NotFound: kind = FailureKind::NotFound; break;
    case SftpErrorKind::Denied: kind = FailureKind::PermissionDenied; break;
    case SftpErrorKind::NoSftp: kind = FailureKind::Unavailable; break;
    case SftpErrorKind::Changed: kind = FailureKind::FolderChanged; break;
    // Returns at once because for this kind the message is taken as the link's path, and `target`
    // must be kept too.
    case SftpErrorKind::Moved: return link_moved(e.message, e.target);
    default: break;
  }
  Failure f = make(kind, e.message);
  // Equality compares `remote` as well, so a failure with a recognised kind equals one built by
  // `make` from the same kind and text.
  if (kind == FailureKind::Other) f.remote = e;
  return f;
}

// Call it from the innermost folder outwards: with no item, "b" gives "b", then "a" gives "a/b".
// It changes the object and moves it out, so a named failure needs std::move.
Failure Failure::inside(std::string_view name) && {
  item = item ? fmt::format("{}/{}", name, *item) : std::string(name);
  return std::move(*this);
}

// The quoted form escapes line breaks and quotes, so a remote name cannot split a log line. `code`
// and `remote` are not printed.
std::string debug(const Failure& f) {
  std::string kind = std::string(debug(f.kind));
  if (f.kind == FailureKind::OriginalKept)
    kind = fmt::format("OriginalKept({:?})", base::lossy_utf8(f.old));
  if (f.kind == FailureKind::SaveCut)
    kind = fmt::format("SaveCut({:?}, {:?})", base::lossy_utf8(f.old), base::lossy_utf8(f.part));
  if (f.kind == FailureKind::LinkMoved)
    kind = fmt::format("LinkMoved({:?})", base::lossy_utf8(f.target));
  // Added after whatever the kind already shows: ReadOnly with owner "root" prints as
  // ReadOnly("root").
  if (!f.owner.empty()) kind = fmt::format("{}({:?})", kind, base::lossy_utf8(f.owner));
  std::string item = f.item ? fmt::format("Some({:?})", base::lossy_utf8(*f.item)) : "None";
  return fmt::format("Failure {{ kind: {}, item: {}, detail: {:?} }}", kind, item,
                     base::lossy_utf8(f.detail));
}

}  // namespace tarnwick::transfer
