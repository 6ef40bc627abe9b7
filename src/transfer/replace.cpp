/*
 * Builds hidden sibling names for new content and swaps the finished part file into the target's
 * place, locally or over SFTP. The local swap is a single rename; the remote one checks the target
 * and the part first, then renames the original aside, the part in, and deletes the original last.
 * Each remote step waits for the previous answer, because that answer decides whether to go on,
 * undo, or report where both files were left. `put_back` takes those reported paths later and
 * finishes the undo.
 */
#include "transfer/replace.hpp"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "base/log.hpp"
#include "base/utf8.hpp"

namespace tarnwick::transfer::replace {

namespace {

// Shared by every name made in the process, so two calls that get the same clock stamp still
// differ in their last digits.
std::atomic<std::uint64_t> sequence{0};

std::string last_name(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads errno, so it has to run before any other call that may change it.
std::error_code last_error() { return {errno, std::system_category()}; }

}  // namespace

// The nanoseconds within the current second stay below 2^30, so the 32-bit stamp loses none of
// them. Name "a.txt", suffix "part", stamp 0x1f and sequence 2 give ".a.txt.tarnwick-1f2.part".
std::string hidden(std::string_view name, std::string_view suffix) {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  std::uint64_t nanos = 0;
  if (since.count() > 0)
    nanos = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000);
  auto stamp = static_cast<std::uint32_t>(static_cast<std::uint32_t>(::getpid()) ^ nanos);
  auto seq = sequence.fetch_add(1);
  return fmt::format(".{}.tarnwick-{:x}{:x}.{}", name, stamp, seq, suffix);
}

// The part shares the target's folder, which lets the commit be a plain rename. A target ending in
// a slash has no filename, so the part goes inside it.
std::filesystem::path local_part(const std::filesystem::path& target) {
  auto file = target.filename();
  auto name = hidden(base::lossy_utf8(file.native()), "part");
  if (file.empty()) return target / name;
  return target.parent_path() / name;
}

std::string remote_part(std::string_view target) {
  return ssh::sftp::join(ssh::sftp::parent(target), hidden(last_name(target), "part"));
}

Done commit_local(const std::filesystem::path& part, const std::filesystem::path& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    // The set-id bits are dropped: a file from a server must not become a set-id program.
    if (::chmod(part.c_str(), st.st_mode & 01777) != 0)
      log::info("transfer: {}: permissions not kept: {}", target.string(), last_error().message());
  }
  if (::rename(part.c_str(), target.c_str()) == 0) return base::Ok{};
  // Saved before the unlink, which can overwrite errno with its own error.
  auto why = last_error();
  if (::unlink(part.c_str()) != 0)
    log::info("transfer: {}: not removed: {}", part.string(), last_error().message());
  return base::err(Failure::from(why));
}

ssh::Task<bool> remove_part(ssh::Sftp sftp, std::string path) {
  auto pending = sftp.remove_file(path);
  auto r = co_await ssh::result_of(std::move(pending));
  // A part that is already gone counts as removed; `commit_remote` reads false as a sign that the
  // server may be out of reach.
  if (r || r.error().kind == ssh::SftpErrorKind::NotFound) co_return true;
  log::info("transfer: {}: not removed: {}", path, r.error().message);
  co_return false;
}

namespace {

Failure not_a_file(const std::string& target) {
  return Failure::make(FailureKind::NotAFile, fmt::format("{} is not a plain file", target));
}

// Nothing of the part file may reach more users than the original does.
ssh::Task<bool> stays_private(const ssh::Sftp& sftp, const std::string& part,
                              const std::string& target) {
  auto of_target = sftp.mode(target);
  auto original = co_await ssh::result_of(std::move(of_target));
  auto of_part = sftp.mode(part);
  auto written = co_await ssh::result_of(std::move(of_part));
  if (!original || !written || !*original || !*written) co_return false;
  // Group and other bits the part has and the original lacks must be none. Original 0640 with part
  // 0644 leaves 04 and fails; part 0600 passes. A mode that could not be read has already failed
  // above.
  co_return (**written & 077 & ~**original) == 0;
}

}  // namespace

ssh::Task<Done> commit_remote(ssh::Sftp sftp, std::string part, std::string target) {
  auto stat = sftp.stat(target);
  auto entry = co_await ssh::result_of(std::move(stat));
  if (!entry || !std::holds_alternative<ssh::sftp::kind::File>(entry->kind)) {
    co_await remove_part(sftp, part);
    if (!entry) co_return base::err(Failure::from(entry.error()));
    co_return base::err(not_a_file(target));
  }
  // Asked separately because renaming acts on the link itself, which would replace the link and
  // not the file it leads to.
  auto link = sftp.is_link(target);
  auto is_link = co_await ssh::result_of(std::move(link));
  if (!is_link || *is_link) {
    co_await remove_part(sftp, part);
    if (!is_link) co_return base::err(Failure::from(is_link.error()));
    co_return base::err(not_a_file(target));
  }
  auto checking = may_replace(sftp, part, target);
  auto allowed = co_await std::move(checking);
  if (!allowed) {
    co_await remove_part(sftp, part);
    co_return allowed;
  }
  // Checked even after a copy that reported success: a server may accept a change and keep
  // other bits.
  bool private_ok = co_await stays_private(sftp, part, target);
  if (!private_ok) {
    co_await remove_part(sftp, part);
    co_return base::err(Failure::make(
        FailureKind::NotPrivate,
        fmt::format("{} was not replaced: the server would not keep it private", target)));
  }
  // The original survives under this name until the part is in place, so a failed second rename
  // can be undone.
  auto aside = ssh::sftp::join(ssh::sftp::parent(target), hidden(last_name(target), "old"));
  auto away = sftp.rename(target, aside);
  auto moved = co_await ssh::result_of(std::move(away));
  if (!moved) {
    // A part that cannot be removed either means the server is out of reach: the rename may
    // have been done without its answer coming back, and the user must hear where both are.
    if (co_await remove_part(sftp, part)) co_return base::err(Failure::from(moved.error()));
    log::warn("transfer: {}: cut off while moving it aside to {}; the new content is {}", target,
              aside, part);
    co_return base::err(Failure::cut(target, aside, part, moved.error().message));
  }
  auto in = sftp.rename(part, target);
  auto placed = co_await ssh::result_of(std::move(in));
  if (placed) {
    // The new content already has its name here, so a leftover original is only logged and the
    // save still succeeds.
    auto drop = sftp.remove_file(aside);
    auto dropped = co_await ssh::result_of(std::move(drop));
    if (!dropped) log::warn("transfer: {} not removed: {}", aside, dropped.error().message);
    co_return base::Ok{};
  }
  auto back = sftp.rename(aside, target);
  auto restored = co_await ssh::result_of(std::move(back));
  // Removed only after the attempt to restore. If the original is not back, this result picks the
  // report: `cut` names both files when the part may remain, `kept` names only the original.
  const bool removed = co_await remove_part(sftp, part);
  if (restored) co_return base::err(Failure::from(placed.error()));
  if (!removed) {
    log::warn("transfer: {}: cut off; the original is kept as {}, the new content is {}", target,
              aside, part);
    co_return base::err(Failure::cut(target, aside, part, placed.error().message));
  }
  log::warn("transfer: {}: not replaced; the original is kept as {}", target, aside);
  co_return base::err(Failure::kept(aside, placed.error().message));
}

ssh::Task<Done> put_back(ssh::Sftp sftp, Cut cut) {
  auto looking = sftp.exists(cut.target);
  auto there = co_await ssh::result_of(std::move(looking));
  if (!there) co_return base::err(Failure::from(there.error()));
  if (*there) {
    log::info("transfer: {}: in place again; {} is left as it is", cut.target, cut.old);
  } else {
    auto back = sftp.rename(cut.old, cut.target);
    auto restored = co_await ssh::result_of(std::move(back));
    if (restored) {
      log::info("transfer: {}: the original is back from {}", cut.target, cut.old);
    } else if (restored.error().kind != ssh::SftpErrorKind::NotFound) {
      // Returns before the part is removed, so the new content is still there for another try.
      co_return base::err(Failure::from(restored.error()));
    }
  }
  co_await remove_part(sftp, cut.part);
  co_return base::Ok{};
}

}  // namespace tarnwick::transfer::replace
