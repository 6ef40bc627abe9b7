#include "transfer/edit_save.hpp"

#include "ssh/await.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::edit {

namespace {

ssh::Task<SaveOutcome> save_task(SaveRequest r) {
  if (!r.overwrite) {
    auto looking = r.sftp.stat(r.path);
    auto now = co_await ssh::result_of(std::move(looking));
    if (!now) co_return Failure::from(now.error());
    if (!unchanged(r.expected, *now)) co_return Changed{};
  }
  auto writing = r.in_place ? replace::save_in_place(r.sftp, r.path, std::move(r.bytes))
                            : replace::save_file(r.sftp, r.path, std::move(r.bytes));
  auto written = co_await std::move(writing);
  if (!written) co_return std::move(written).error();
  auto looking = r.sftp.stat(r.path);
  auto after = co_await ssh::result_of(std::move(looking));
  // Written, but what the server holds now is unknown: the tab must not believe it saved.
  if (!after) co_return Failure::from(after.error());
  co_return Saved{std::move(*after)};
}

}  // namespace

bool unchanged(const Expected& expected, const ssh::RemoteEntry& now) {
  return now.size == expected.size && now.modified == expected.mtime;
}

base::Answer<SaveOutcome> save(SaveRequest request) {
  auto [reply, answer] = base::oneshot<SaveOutcome>();
  auto slot = std::make_shared<base::Reply<SaveOutcome>>(std::move(reply));
  asio::co_spawn(
      ssh::task_strand(),
      [slot, request = std::move(request)]() mutable -> ssh::Task<void> {
        auto task = save_task(std::move(request));
        auto outcome = co_await std::move(task);
        slot->send(std::move(outcome));
      },
      asio::detached);
  return std::move(answer);
}

}  // namespace tarnwick::transfer::edit
