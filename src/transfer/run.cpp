// One job from start to outcome, and the download of one remote file.

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/log.hpp"
#include "transfer/local.hpp"
#include "transfer/names.hpp"
#include "transfer/replace.hpp"
#include "transfer/routines.hpp"

namespace tarnwick::transfer {

ssh::Task<Outcome> run(Job job, Ctx ctx, Flag flag, JobId id) {
  Run r{ctx, id, flag};
  Finish result = base::err(Stop::cancelled());
  if (auto* u = std::get_if<job::Upload>(&job))
    result = co_await upload(r, u->local_path, u->remote_dir, u->seen);
  else if (auto* d = std::get_if<job::Download>(&job))
    result = co_await download(r, d->remote_path, d->local_dir);
  else {
    auto& dd = std::get<job::DownloadDir>(job);
    result = co_await download_dir(r, dd.remote_path, dd.local_dir);
  }
  if (result) {
    if (*result) co_return outcome::Done{**result};
    co_return outcome::Skipped{};
  }
  auto stop = std::move(result).error();
  if (!stop.failed) co_return outcome::Cancelled{};
  auto failure = std::move(*stop.failed);
  if (failure.kind == FailureKind::Other && ctx.connection.is_closed())
    failure.kind = FailureKind::Unavailable;
  co_return outcome::Failed{std::move(failure)};
}

namespace {

// How much a file may grow past its listed size while it downloads, at the least.
constexpr std::uint64_t kGrowth = 1 << 20;

struct Prepared {
  std::error_code ec;
  local::Kind kind = local::Kind::Missing;
};

// What stands at the target once the folder exists.
Prepared prepare(const fs::path& dir, const fs::path& target) {
  Prepared p;
  fs::create_directories(dir, p.ec);
  if (!p.ec) p.kind = local::kind_of(target);
  return p;
}

}  // namespace

ssh::Task<Finish> download(const Run& r, std::string remote_path, fs::path local_dir) {
  auto asked = r.ctx.sftp.stat(remote_path);
  auto entry = co_await ssh::result_of(std::move(asked));
  if (!entry) co_return base::err(Stop::from(entry.error()));
  // Only a plain file is opened: an OPEN of a named pipe keeps the server's SFTP process
  // waiting (every later request of the session with it), and a device never ends.
  if (!std::holds_alternative<ssh::sftp::kind::File>(entry->kind))
    co_return base::err(Stop::of(Failure::from(ssh::SftpError{
        ssh::SftpErrorKind::NotAFile, fmt::format("{}: not a regular file", entry->name)})));
  if (!names::usable(entry->name))
    co_return base::err(Stop::of(Failure::make(FailureKind::BadName, entry->name)));
  const std::string name = names::local(entry->name);
  Meter meter(r.ctx, r.id);
  meter.start(entry->size);

  fs::path target = local_dir / name;
  auto look = [&] { return prepare(local_dir, target); };
  auto found = co_await ssh::off_runtime(look);
  if (found.ec) co_return base::err(Stop::from(found.ec));
  bool replacing = false;
  if (found.kind != local::Kind::Missing) {
    bool is_file = found.kind == local::Kind::File;
    auto choice = co_await r.ctx.ask(r.id, name, found.kind == local::Kind::Folder, is_file);
    if (choice == Choice::Skip) co_return std::optional<std::string>();
    if (choice == Choice::Overwrite && is_file) {
      replacing = true;
    } else {
      auto pick = [&] { return free_local_name(local_dir, name); };
      target = co_await ssh::off_runtime(pick);
    }
  }
  if (r.cancelled()) co_return base::err(Stop::cancelled());
  const std::string final_path = target.string();

  if (replacing && local::is_link(target)) {
    // The file the link leads to is replaced; the link stays.
    std::error_code ec;
    auto resolved = fs::canonical(target, ec);
    if (ec) co_return base::err(Stop::from(ec));
    target = resolved;
  }
  // Written under a hidden part name in either case: a download cut short never sits under
  // the name of a whole file.
  const fs::path write_path = replace::local_part(target);
  // A file may grow while it is read, as a log does; past that margin the server is sending
  // what its size never said, and the download stops.
  const std::uint64_t margin = std::max<std::uint64_t>(kGrowth, entry->size / 8);
  constexpr auto kMost = std::numeric_limits<std::uint64_t>::max() - 1;
  const std::uint64_t allowed = entry->size > kMost - margin ? kMost : entry->size + margin;

  auto opening = r.ctx.sftp.open_read(remote_path, allowed + 1);
  auto remote = co_await ssh::result_of(std::move(opening));
  if (!remote) co_return base::err(Stop::from(remote.error()));
  ssh::sftp::File file = std::move(*remote);

  std::error_code ec;
  int fd = -1;
  // A new file gets the remote file's permission bits less the umask, as OpenSSH's sftp
  // does, but no set-id bits; an overwritten one keeps its own (commit_local).
  const unsigned mode = replacing ? 0600 : entry->permissions.value_or(0666) & 0777;
  auto create = [&] { fd = local::create_new(write_path, mode, ec); };
  co_await ssh::off_runtime(create);
  if (fd < 0) co_return base::err(Stop::from(ec));

  // The copy runs as its own task on the blocking pool: the runtime's two threads only decrypt
  // and answer, and each chunk is written where it arrives, without a hand-off. The file's
  // read-ahead keeps requests in flight while a chunk is written.
  auto copy = [&]() -> ssh::Task<std::optional<Stop>> {
    std::uint64_t received = 0;
    for (;;) {
      if (r.cancelled()) co_return Stop::cancelled();
      auto reading = file.read();
      auto got = co_await ssh::result_of(std::move(reading));
      if (!got) co_return Stop::from(got.error());
      if (got->empty()) co_return std::nullopt;
      received += got->size();
      if (received > allowed)
        co_return Stop::of(Failure::make(FailureKind::Overrun, std::to_string(entry->size)));
      if (auto ec = local::write_all(fd, *got)) co_return Stop::from(ec);
      meter.report(got->size());
    }
  };
  std::optional<Stop> stop = co_await ssh::on_blocking_pool(copy);
  if (!stop && entry->modified) {
    auto stamp = [&] { return local::set_mtime(fd, *entry->modified); };
    if (auto ec = co_await ssh::off_runtime(stamp))
      log::info("transfer: {}: time not kept: {}", final_path, ec.message());
  }
  auto finish = [&] { return local::close(fd); };
  auto closed = co_await ssh::off_runtime(finish);
  if (!stop && closed) stop = Stop::from(closed);
  auto closing = file.shutdown();
  (void)co_await ssh::result_of(std::move(closing));  // a read-only handle has nothing to lose

  if (!stop && replacing) {
    auto commit = [&] { return replace::commit_local(write_path, target); };
    auto committed = co_await ssh::off_runtime(commit);
    if (!committed) co_return base::err(Stop::of(std::move(committed).error()));
  } else if (!stop) {
    auto name_it = [&] { return local::publish(write_path, target); };
    if (auto ec = co_await ssh::off_runtime(name_it)) stop = Stop::from(ec);
  }
  if (stop) {
    auto drop = [&] {
      std::error_code rm;
      if (!fs::remove(write_path, rm) && rm)
        log::info("transfer: {}: not removed: {}", write_path.string(), rm.message());
    };
    co_await ssh::off_runtime(drop);
    co_return base::err(std::move(*stop));
  }
  co_return std::optional<std::string>(final_path);
}

}  // namespace tarnwick::transfer
