// The one check before a written remote part file takes an existing file's place, shared by
// uploads and the editor's save: the new file must keep the old one's owner and group, and the
// old one must be a file its owner may write. Anything else would hand another user's file to
// the user, or change a file that was left read-only.

#include <fmt/format.h>

#include "base/log.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::replace {

namespace {

constexpr std::uint32_t kOwnerWrite = 0200;
constexpr std::uint32_t kGroupWrite = 0020;
constexpr std::uint32_t kOtherWrite = 0002;

ssh::Task<std::string> owner_name(const ssh::Sftp& sftp, std::uint32_t uid) {
  auto asking = sftp.user_name(uid);
  auto name = co_await ssh::result_of(std::move(asking));
  if (name && *name) co_return std::move(**name);
  co_return fmt::format("user {}", uid);
}

}  // namespace

ssh::Task<Done> may_replace(ssh::Sftp sftp, std::string part, std::string target) {
  auto copy = sftp.copy_attributes(target, part);
  auto copied = co_await ssh::result_of(std::move(copy));
  if (!copied) log::info("transfer: {}: permissions not kept: {}", target, copied.error().message);
  auto of_target = sftp.owner(target);
  auto target_owner = co_await ssh::result_of(std::move(of_target));
  if (!target_owner) co_return base::err(Failure::from(target_owner.error()));
  auto of_part = sftp.owner(part);
  auto part_owner = co_await ssh::result_of(std::move(of_part));
  if (!part_owner) co_return base::err(Failure::from(part_owner.error()));
  auto bits = sftp.mode(target);
  auto mode = co_await ssh::result_of(std::move(bits));
  if (!mode) co_return base::err(Failure::from(mode.error()));

  const auto& was = *target_owner;
  const auto& now = *part_owner;  // the owner the server gave the user's new file
  if (was.has_value() != now.has_value() || (was && *was != *now)) {
    auto refusal = Failure::make(FailureKind::OwnerDiffers, target);
    if (was) {
      refusal.owner = co_await owner_name(sftp, was->first);
      // Which bits let the user write it, as far as the owner ids tell: others', or the
      // group's when the user's new file came out in the same group.
      bool writable = *mode && ((**mode & kOtherWrite) ||
                                (now && now->second == was->second && (**mode & kGroupWrite)));
      if (*mode && !writable) refusal.kind = FailureKind::ReadOnly;
    }
    co_return base::err(std::move(refusal));
  }
  if (*mode && (**mode & kOwnerWrite) == 0)
    co_return base::err(Failure::make(FailureKind::ReadOnly, target));
  co_return base::Ok{};
}

}  // namespace tarnwick::transfer::replace
