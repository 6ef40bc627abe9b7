/*
 * Gives a failure of kind Other the kind ServerFull when the folder's reported room is too small,
 * keeping its detail.
 */
#include "transfer/room.hpp"

#include <algorithm>

namespace tarnwick::transfer {

ssh::Task<Failure> named_by_room(ssh::Sftp sftp, std::string folder, Failure failed,
                                 std::uint64_t need) {
  if (failed.kind != FailureKind::Other) co_return failed;
  auto asking = sftp.room(folder);
  auto room = co_await ssh::result_of(std::move(asking));
  // A `need` of 0 is raised to 1, so zero free bytes still counts as full.
  if (room && *room && ((*room)->bytes < std::max<std::uint64_t>(need, 1) || !(*room)->names))
    co_return Failure::make(FailureKind::ServerFull, failed.detail);
  co_return failed;
}

}  // namespace tarnwick::transfer
