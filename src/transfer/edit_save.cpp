#include "transfer/edit_save.hpp"

#include "base/log.hpp"
#include "ssh/await.hpp"
#include "ssh/sftp/path.hpp"
#include "ssh/sftp/shared.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::edit {

namespace {

// Whether another account can change `folder` or a folder on the way to it (what cannot be
// known counts as so), and then whether a shell of the user's acts from inside it.
ssh::Task<Guard> guard_of(ssh::Sftp sftp, std::string folder) {
  Guard g{folder};
  auto asking = ssh::sftp::standing(sftp, folder);
  auto standing = co_await ssh::result_of(std::move(asking));
  if (standing && standing->alone()) co_return g;
  g.shared = true;
  auto probing = ssh::sftp::has_shell(sftp);
  auto shell = co_await ssh::result_of(std::move(probing));
  g.inside = shell && *shell;
  co_return g;
}

ssh::Task<SaveOutcome> save_task(SaveRequest r) {
  if (r.cut) {
    auto back = replace::put_back(r.sftp, *r.cut);
    auto put = co_await std::move(back);
    if (!put) co_return std::move(put).error();
  }
  // Where the path leads is asked first: through a folder swapped for a link the size and
  // time compared would be another file's, and the user asked about a change that is none.
  auto resolving = replace::target_of(r.sftp, r.path, r.pin);
  auto resolved = co_await std::move(resolving);
  if (!resolved) co_return std::move(resolved).error();
  const std::string target = std::move(*resolved);
  Guard guard;
  if (r.guard && r.guard->folder == ssh::sftp::parent(target)) {
    guard = *r.guard;
  } else {
    auto finding = guard_of(r.sftp, ssh::sftp::parent(target));
    guard = co_await std::move(finding);
    if (guard.shared)
      log::info("editor: {}: another account can change {}; {}", r.path, guard.folder,
                guard.inside ? "saved from inside it" : "no shell to save from inside it");
  }
  // Asked before anything else of the save, the question of a change included: the user may
  // not want to save there at all.
  const bool unguarded = guard.shared && !guard.inside;
  if (unguarded && r.unguarded != guard.folder) co_return Unguarded{std::move(guard)};
  if (!r.overwrite) {
    auto looking = r.sftp.stat(target);
    auto now = co_await ssh::result_of(std::move(looking));
    if (!now) co_return Failure::from(now.error());
    if (!unchanged(r.expected, *now)) co_return Changed{{now->size, now->modified}};
  }
  std::optional<ssh::sftp::Attrs> written;
  if (guard.inside) {
    auto writing = replace::save_inside(r.sftp, r.path, target, std::move(r.bytes),
                                        r.in_place ? std::optional(r.seen) : std::nullopt);
    auto wrote = co_await std::move(writing);
    if (!wrote) co_return std::move(wrote).error();
    written = std::move(*wrote);
  } else if (unguarded) {
    // No name can be made safe in a folder another account changes between SFTP's requests:
    // a part file or an aside by path may land where a swap leads, and its rename replace a
    // file there. So nothing is made or renamed: the bytes go into the file through a handle
    // opened without creating or emptying, and only once it shows the file as the editor last
    // read or wrote it. The path is looked at again just before, as for every act there.
    const std::optional<Pin> pinned = Pin{true, target};
    auto again = replace::target_of(r.sftp, r.path, pinned);
    auto still = co_await std::move(again);
    if (!still) co_return std::move(still).error();
    auto writing = replace::save_in_place(r.sftp, r.path, target, std::move(r.bytes), r.seen,
                                          r.overwrite ? r.overwritten : std::optional(r.expected));
    auto wrote = co_await std::move(writing);
    if (!wrote) co_return std::move(wrote).error();
    written = std::move(*wrote);
  } else if (r.in_place) {
    auto writing = replace::save_in_place(r.sftp, r.path, target, std::move(r.bytes), r.seen);
    auto wrote = co_await std::move(writing);
    if (!wrote) co_return std::move(wrote).error();
    written = std::move(*wrote);
  } else {
    auto writing = replace::save_file(r.sftp, r.path, target, std::move(r.bytes));
    auto wrote = co_await std::move(writing);
    if (!wrote) co_return std::move(wrote).error();
  }
  // A write succeeds only where the pin led, so that is the file written. The path may have
  // been pointed elsewhere while the write was on its way: the user hears where it leads now.
  std::optional<std::string> moved;
  auto pinning = replace::pin_of(r.sftp, r.path);
  auto now = co_await std::move(pinning);
  if (now && now->target != target) moved = now->target;
  if (written)
    co_return Saved{ssh::sftp::entry(ssh::sftp::base_name(target), target, *written),
                    std::move(guard), std::move(moved)};
  auto checking = r.sftp.stat(target);
  auto after = co_await ssh::result_of(std::move(checking));
  // Written, but what the server holds now is unknown: the tab must not believe it saved.
  if (!after) co_return Failure::from(after.error());
  co_return Saved{std::move(*after), std::move(guard), std::move(moved)};
}

}  // namespace

bool unchanged(const Expected& expected, const ssh::RemoteEntry& now) {
  return now.size == expected.size && now.modified == expected.mtime;
}

namespace {

// Runs a task on the runtime's strand and answers with its result.
template <class R, class Make>
base::Answer<R> answer_of(Make make) {
  auto [reply, answer] = base::oneshot<R>();
  auto slot = std::make_shared<base::Reply<R>>(std::move(reply));
  asio::co_spawn(
      ssh::task_strand(),
      [slot, make = std::move(make)]() mutable -> ssh::Task<void> {
        auto task = make();
        auto outcome = co_await std::move(task);
        slot->send(std::move(outcome));
      },
      asio::detached);
  return std::move(answer);
}

}  // namespace

base::Answer<SaveOutcome> save(SaveRequest request) {
  return answer_of<SaveOutcome>(
      [request = std::move(request)]() mutable { return save_task(std::move(request)); });
}

base::Answer<ssh::sftp::Outcome<Pin>> read_pin(ssh::Sftp sftp, std::string path) {
  return answer_of<ssh::sftp::Outcome<Pin>>(
      [sftp = std::move(sftp), path = std::move(path)]() mutable {
        return [](ssh::Sftp sftp, std::string path) -> ssh::Task<ssh::sftp::Outcome<Pin>> {
          auto pinning = replace::pin_of(std::move(sftp), path);
          auto pin = co_await std::move(pinning);
          if (seam::after_pin) seam::after_pin(path);
          co_return pin;
        }(std::move(sftp), std::move(path));
      });
}

}  // namespace tarnwick::transfer::edit
