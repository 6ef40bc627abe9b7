// The editor's two ways of writing a remote file back: through a part file that takes the
// file's place, or, when the user chose it, into the file itself.

#include <fmt/format.h>

#include "base/log.hpp"
#include "ssh/sftp/packet.hpp"
#include "ssh/sftp/path.hpp"
#include "transfer/replace.hpp"
#include "transfer/room.hpp"

namespace tarnwick::transfer::replace {

namespace {

namespace flag = ssh::sftp::wire::open_flag;
constexpr std::uint32_t kCreateNew = flag::WRITE | flag::CREAT | flag::EXCL;

// Writes every byte and closes the file; the first error the server reports is the failure.
ssh::Task<ssh::sftp::Outcome<void>> write_and_close(ssh::sftp::File file, std::string bytes) {
  if (!bytes.empty()) {
    auto writing = file.write(std::move(bytes));
    auto wrote = co_await ssh::result_of(std::move(writing));
    if (!wrote) co_return base::err(wrote.error());
  }
  auto closing = file.shutdown();
  co_return co_await ssh::result_of(std::move(closing));
}

void before_write(const std::string& path) {
  if (seam::before_write) seam::before_write(path);
}

}  // namespace

ssh::Task<Done> save_file(ssh::Sftp sftp, std::string path, std::string target, std::string bytes) {
  const std::string part = remote_part(target);
  before_write(path);
  ssh::sftp::Attrs attrs;
  attrs.permissions = 0600;
  auto creating = sftp.session->open(part, kCreateNew, attrs);
  auto created = co_await ssh::result_of(std::move(creating));
  if (!created) {
    // Nothing was created, so nothing is removed: an existing file of that name is not ours.
    if (created.error().kind == ssh::SftpErrorKind::Denied)
      co_return base::err(Failure::make(FailureKind::SaveCopyDenied, ""));
    co_return base::err(Failure::from(created.error()));
  }
  const std::uint64_t need = bytes.size();
  auto writing = write_and_close(std::move(*created), std::move(bytes));
  auto written = co_await std::move(writing);
  if (!written) {
    // The room is asked while the part still holds what it took.
    auto naming =
        named_by_room(sftp, ssh::sftp::parent(part), Failure::from(written.error()), need);
    auto failure = co_await std::move(naming);
    co_await remove_part(sftp, part);
    co_return base::err(std::move(failure));
  }
  // The write took its time: a folder swapped meanwhile would have the renames made where the
  // path leads now.
  const std::optional<Pin> written_for = Pin{true, target};  // outlives the task that reads it
  auto again = target_of(sftp, path, written_for);
  auto still = co_await std::move(again);
  if (!still) {
    co_await remove_part(sftp, part);
    co_return base::err(std::move(still).error());
  }
  // The commit removes the part itself on each of its failures. The editor words a refusal
  // of the shared check its own way, and offers to write in place where that keeps the owner.
  auto committing = commit_remote(sftp, part, target);
  auto committed = co_await std::move(committing);
  if (committed) co_return committed;
  auto failure = std::move(committed).error();
  if (failure.kind == FailureKind::OwnerDiffers) failure.kind = FailureKind::SaveOwnerChanged;
  if (failure.kind == FailureKind::ReadOnly) failure.kind = FailureKind::SaveReadOnly;
  co_return base::err(std::move(failure));
}

namespace {

bool both(const auto& a, const auto& b) { return a && b && *a == *b; }

// The same file by what FSTAT and LSTAT both tell of it. A field the server leaves out on
// either side counts as different: it could not tell two files apart.
bool same_file(const ssh::sftp::Attrs& looked, const ssh::sftp::Attrs& opened) {
  return both(looked.uid, opened.uid) && both(looked.gid, opened.gid) &&
         both(looked.permissions, opened.permissions) && both(looked.size, opened.size) &&
         both(looked.mtime, opened.mtime);
}

bool is_plain_file(const ssh::sftp::Attrs& a) {
  return a.permissions && (*a.permissions & ssh::sftp::kTypeMask) == ssh::sftp::kTypeFile;
}

// Still the owner, group and bits the editor saw.
bool as_seen(const Seen& seen, const ssh::sftp::Attrs& opened) {
  std::optional<std::uint32_t> bits;
  if (opened.permissions) bits = *opened.permissions & ssh::sftp::kPermissionMask;
  return both(seen.uid, opened.uid) && both(seen.gid, opened.gid) && both(seen.mode, bits);
}

Failure swapped(const std::string& path) { return Failure::make(FailureKind::Swapped, path); }

}  // namespace

ssh::Task<Written> save_in_place(ssh::Sftp sftp, std::string path, std::string target,
                                 std::string bytes, Seen seen, std::optional<Expected> as_read) {
  // The file itself, links not followed. A name that is no plain file now is not opened: a
  // named pipe would hold the server's SFTP process in its open.
  auto looking = sftp.session->lstat(target);
  auto looked = co_await ssh::result_of(std::move(looking));
  if (!looked) co_return base::err(Failure::from(looked.error()));
  if (!is_plain_file(*looked)) co_return base::err(swapped(path));
  log::info("editor: {}: writing in place, as the user chose", path);
  const std::uint64_t need = bytes.size();
  before_write(path);
  // Neither created nor emptied by the open: the name may have been flipped to a link (or
  // another file moved onto it, or a folder on the way swapped) since the editor read it, and
  // the open would follow that. Nothing is written before the handle shows the file seen.
  auto opening = sftp.session->open(target, flag::WRITE);
  auto opened = co_await ssh::result_of(std::move(opening));
  if (!opened) co_return base::err(Failure::from(opened.error()));
  auto file = std::move(*opened);
  auto asking = file.attributes();
  auto attrs = co_await ssh::result_of(std::move(asking));
  if (!attrs) co_return base::err(Failure::from(attrs.error()));
  const bool as_written = !as_read || (both(attrs->size, std::optional(as_read->size)) &&
                                       both(attrs->mtime, as_read->mtime));
  if (!is_plain_file(*attrs) || !same_file(*looked, *attrs) || !as_seen(seen, *attrs) ||
      !as_written) {
    log::info("editor: {}: the file opened is not the one the editor read; nothing written", path);
    co_return base::err(swapped(path));
  }
  auto fail = [&](const ssh::sftp::SftpError& e) {
    return named_by_room(sftp, ssh::sftp::parent(target), Failure::from(e), need);
  };
  if (!bytes.empty()) {
    auto writing = file.write(std::move(bytes));
    auto wrote = co_await ssh::result_of(std::move(writing));
    if (!wrote) co_return base::err(co_await fail(wrote.error()));
  }
  // What was longer than the new text is cut off through the same handle.
  ssh::sftp::Attrs length;
  length.size = need;
  auto flushing = file.flush();
  auto flushed = co_await ssh::result_of(std::move(flushing));
  if (!flushed) co_return base::err(co_await fail(flushed.error()));
  auto cutting = file.set_attributes(length);
  auto cut = co_await ssh::result_of(std::move(cutting));
  if (!cut) co_return base::err(co_await fail(cut.error()));
  // What the file is now, from the handle: a look by name could see the file a swap leads to,
  // and the next write in place would then take that one for the file seen.
  auto telling = file.attributes();
  auto now = co_await ssh::result_of(std::move(telling));
  if (!now) co_return base::err(Failure::from(now.error()));
  auto closing = file.shutdown();
  auto closed = co_await ssh::result_of(std::move(closing));
  if (!closed) co_return base::err(co_await fail(closed.error()));
  co_return std::move(*now);
}

ssh::Task<ssh::sftp::Outcome<Pin>> pin_of(ssh::Sftp sftp, std::string path) {
  auto resolving = sftp.canonicalize(path);
  auto resolved = co_await ssh::result_of(std::move(resolving));
  if (!resolved) co_return base::err(resolved.error());
  const bool link = *resolved != path;
  co_return Pin{link, std::move(*resolved)};
}

ssh::Task<base::Result<std::string, Failure>> target_of(ssh::Sftp sftp, std::string path,
                                                        std::optional<Pin> pin) {
  auto pinning = pin_of(sftp, path);
  auto now = co_await std::move(pinning);
  if (!now) co_return base::err(Failure::from(now.error()));
  if (pin && now->target != pin->target)
    co_return base::err(Failure::link_moved(path, now->target));
  co_return std::move(now->target);
}

Seen seen_of(const ssh::RemoteEntry& entry) { return {entry.uid, entry.gid, entry.permissions}; }

}  // namespace tarnwick::transfer::replace
