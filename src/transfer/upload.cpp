// Uploads: one file, a folder walk, and the entry that settles a folder's clash first.

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "ssh/sftp/packet.hpp"
#include "ssh/sftp/shared.hpp"
#include "transfer/local.hpp"
#include "transfer/names.hpp"
#include "transfer/replace.hpp"
#include "transfer/room.hpp"
#include "transfer/routines.hpp"

namespace tarnwick::transfer {

namespace {

namespace flag = ssh::sftp::wire::open_flag;
constexpr std::uint32_t kCreateNew = flag::WRITE | flag::CREAT | flag::EXCL;
// Bytes read from the local file per write; the SFTP client cuts and pipelines them.
constexpr std::size_t kChunk = 256 * 1024;

bool is_file(const ssh::EntryKind& k) { return std::holds_alternative<ssh::sftp::kind::File>(k); }
bool is_folder(const ssh::EntryKind& k) {
  if (std::holds_alternative<ssh::sftp::kind::Folder>(k)) return true;
  auto* l = std::get_if<ssh::sftp::kind::Link>(&k);
  return l && l->to_folder;
}

// A part file is private while it is written; a new file gets the local file's permission
// bits, which the server's umask then trims, as OpenSSH's sftp does. Set-id bits never go.
ssh::Task<ssh::sftp::Outcome<ssh::sftp::File>> create_remote(const ssh::Sftp& sftp,
                                                             const std::string& path,
                                                             bool private_part, mode_t mode) {
  ssh::sftp::Attrs attrs;
  attrs.permissions = private_part ? 0600 : (mode & 0777);
  auto opening = sftp.session->open(path, kCreateNew, attrs);
  co_return co_await ssh::result_of(std::move(opening));
}

// The local file's times on the remote one, set through the open handle: by name they would
// land on whatever the name leads to once the copy is done. A server that refuses only costs
// the time.
ssh::Task<void> keep_times(ssh::sftp::File& file, const std::string& path, const struct stat& st) {
  ssh::sftp::Attrs times;
  times.atime = static_cast<std::uint32_t>(st.st_atim.tv_sec);
  times.mtime = static_cast<std::uint32_t>(st.st_mtim.tv_sec);
  auto setting = file.set_attributes(times);
  auto set = co_await ssh::result_of(std::move(setting));
  if (!set) log::info("transfer: {}: time not kept: {}", path, set.error().message);
}

// Removes a file this upload made in `folder`, but only while the folder still leads to
// `made_in`, where it was made: through a folder swapped since, the name is another's file.
// Without `made_in` the folder is taken as it stands.
ssh::Task<void> remove_made(const ssh::Sftp& sftp, const std::string& path,
                            const std::string& folder, const std::string& made_in) {
  if (!made_in.empty()) {
    auto pinning = replace::pin_of(sftp, folder);
    auto now = co_await std::move(pinning);
    if (!now || now->target != made_in) {
      log::info("transfer: {}: not removed: {}", path,
                now ? fmt::format("{} leads to {} now", folder, now->target) : now.error().message);
      co_return;
    }
  }
  auto removing = sftp.remove_file(path);
  auto removed = co_await ssh::result_of(std::move(removing));
  if (!removed) log::info("transfer: {}: not removed: {}", path, removed.error().message);
}

// A write that failed with no reason of its own, named by the room left where the file goes.
ssh::Task<Stop> named(const ssh::Sftp& sftp, const std::string& folder, Stop stop,
                      std::uint64_t need) {
  if (!stop.failed) co_return stop;
  auto naming = named_by_room(sftp, folder, std::move(*stop.failed), need);
  co_return Stop::of(co_await std::move(naming));
}

std::uint64_t size_of(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Where `path` leads now must be where it led when the user answered: an answer covers that
// place only. Asks again, naming the new place, until the two agree or the user chooses
// otherwise; the pin follows what the user agreed to.
ssh::Task<Step<Choice>> confirm_place(const Run& r, const std::string& path,
                                      const std::string& name, bool is_dir, replace::Pin& pin) {
  for (;;) {
    auto pinning = replace::pin_of(r.ctx.sftp, path);
    auto now = co_await std::move(pinning);
    if (!now) co_return base::err(Stop::from(now.error()));
    if (now->target == pin.target) co_return Choice::Overwrite;
    log::info("transfer: {}: leads to {} now, not to {}", path, now->target, pin.target);
    auto asking = r.ctx.ask(r.id, name, is_dir, true, now->target);
    auto choice = co_await std::move(asking);
    if (choice != Choice::Overwrite) co_return choice;
    pin = std::move(*now);
  }
}

// Where `path` leads as the question is asked.
ssh::Task<Step<replace::Pin>> pin_now(const ssh::Sftp& sftp, const std::string& path) {
  auto pinning = replace::pin_of(sftp, path);
  auto pin = co_await std::move(pinning);
  if (!pin) co_return base::err(Stop::from(pin.error()));
  co_return std::move(*pin);
}

}  // namespace

ssh::Task<Step<std::optional<ssh::EntryKind>>> remote_kind(ssh::Sftp sftp, std::string path) {
  auto asking = sftp.exists(path);
  auto there = co_await ssh::result_of(std::move(asking));
  if (!there) co_return base::err(Stop::from(there.error()));
  if (!*there) co_return std::optional<ssh::EntryKind>();
  auto stat = sftp.stat(path);
  auto entry = co_await ssh::result_of(std::move(stat));
  if (!entry) co_return std::optional<ssh::EntryKind>(ssh::sftp::kind::Other{});
  co_return std::optional<ssh::EntryKind>(entry->kind);
}

ssh::Task<Step<std::string>> free_remote_name(ssh::Sftp sftp, std::string dir, std::string name) {
  for (std::uint32_t n = 1;; ++n) {
    auto candidate = ssh::sftp::join(dir, numbered(name, n));
    auto asking = sftp.exists(candidate);
    auto there = co_await ssh::result_of(std::move(asking));
    if (!there) co_return base::err(Stop::from(there.error()));
    if (!*there) co_return candidate;
  }
}

// The files of a folder upload in flight at once, bounded in count and bytes: small files
// cost round trips, not bandwidth, so several travel together. Entries are numbered in walk
// order; the first failure in that order is the job's, and what the window made after it is
// removed again. Everything here runs on the queue's strand.
struct Window {
  static constexpr std::size_t kFiles = 32;
  static constexpr std::uint64_t kBytes = 8 << 20;

  explicit Window(asio::any_io_executor ex) : changed(ex, asio::steady_timer::time_point::max()) {}

  // Wakes every waiter; the timer never expires, so a wait lasts until the next change.
  void notify() { changed.cancel(); }
  ssh::Task<void> wait() {
    auto [ec] = co_await changed.async_wait(ssh::detail::quiet);
    (void)ec;
  }
  void stop_at(std::uint64_t seq, Stop stop) {
    if (!first_stop || seq < first_stop->first) first_stop.emplace(seq, std::move(stop));
  }
  void finished(std::uint64_t seq) {
    done.insert(seq);
    while (done.count(finished_below)) done.erase(finished_below++);
    notify();
  }

  asio::steady_timer changed;
  std::uint64_t next_seq = 0;
  std::uint64_t finished_below = 0;  // every entry numbered lower has finished
  std::set<std::uint64_t> done;
  std::size_t running = 0;
  std::uint64_t bytes = 0;
  std::optional<std::pair<std::uint64_t, Stop>> first_stop;
  struct Made {
    std::uint64_t seq;
    std::string path;
    std::shared_ptr<Place> in;
  };
  std::vector<Made> created;  // new remote files, by entry
};

namespace {
// False when an earlier entry already ended the walk.
ssh::Task<bool> wait_turn(Window& w, std::uint64_t seq) {
  while (w.finished_below < seq) co_await w.wait();
  co_return !(w.first_stop && w.first_stop->first < seq);
}

// Whether the folder `place` names still leads where it must. Where it leads elsewhere (a
// folder on the way swapped for a link, say) the user is asked, in the walk's order and naming
// where it leads now, and nothing is written there without a yes; the pin then follows the
// answer, and a no holds for the rest of that folder. False: skip.
ssh::Task<Step<bool>> in_place(const Run& r, Place& place, std::string name, Window* w,
                               std::uint64_t seq) {
  bool waited = !w;
  for (;;) {
    if (place.declined) co_return false;
    auto pinning = pin_now(r.ctx.sftp, place.path);
    auto now = co_await std::move(pinning);
    if (!now) co_return base::err(std::move(now).error());
    if (now->target == place.pinned) co_return true;
    if (!waited) {
      // An earlier file's question may settle it first.
      waited = true;
      bool go_on = co_await wait_turn(*w, seq);
      if (!go_on || r.cancelled()) co_return base::err(Stop::cancelled());
      continue;
    }
    log::info("transfer: {}: leads to {} now, not to {}", place.path, now->target, place.pinned);
    auto asking = r.ctx.ask(r.id, name, false, true, now->target, true);
    if (co_await std::move(asking) != Choice::Overwrite) {
      place.declined = true;
      co_return false;
    }
    place.pinned = std::move(now->target);
    place.road = Place::Road::Unknown;
  }
}
}  // namespace

namespace {

// The local file's bytes into the opened remote one, which is shut down at the end. The
// failure, if any; nothing is removed here.
ssh::Task<std::optional<Stop>> send_bytes(const Run& r, Meter& meter, int fd,
                                          const struct stat& source, ssh::sftp::File& file,
                                          const std::string& path) {
  std::error_code ec;
  std::string chunk(kChunk, '\0');
  std::size_t got = 0;
  auto read_local = [&] { got = local::read_some(fd, chunk.data(), chunk.size(), ec); };
  for (;;) {
    if (r.cancelled()) co_return Stop::cancelled();
    co_await ssh::off_runtime(read_local);
    if (ec) co_return Stop::from(ec);
    if (got == 0) {
      co_await keep_times(file, path, source);
      auto closing = file.shutdown();
      auto closed = co_await ssh::result_of(std::move(closing));
      if (!closed) co_return Stop::from(closed.error());
      co_return std::nullopt;
    }
    auto piece = chunk.substr(0, got);
    auto writing = file.write(std::move(piece));
    auto wrote = co_await ssh::result_of(std::move(writing));
    if (!wrote) co_return Stop::from(wrote.error());
    meter.report(got);
  }
}

// How writes into `place` go, found out once for where it is pinned.
ssh::Task<Step<Place::Road>> road_of(const Run& r, Place& place) {
  if (place.road != Place::Road::Unknown) co_return place.road;
  auto looking = ssh::sftp::standing(r.ctx.sftp, place.pinned);
  auto where = co_await ssh::result_of(std::move(looking));
  if (!where) co_return base::err(Stop::from(where.error()));
  // A folder on the way that is no folder now: the check of where the place leads asks.
  if (where->alone() || where->changed) {
    place.road = Place::Road::Own;
  } else {
    auto asking = ssh::sftp::has_shell(r.ctx.sftp);
    auto shell = co_await ssh::result_of(std::move(asking));
    if (!shell) co_return base::err(Stop::from(shell.error()));
    place.road = *shell ? Place::Road::Inside : Place::Road::Unguarded;
    place.open_at = where->open_at.value_or(place.pinned);
    log::info("transfer: {}: another account can change {}; {}", place.path,
              where->open_at.value_or(place.pinned),
              *shell ? "written from inside through the shell" : "no shell to guard it");
  }
  co_return place.road;
}

// Before the first write where another account can change the folder and no shell guards it,
// the user is told so, once per upload, in the walk's order. False: skip.
ssh::Task<Step<bool>> unguarded_agreed(const Run& r, Place& place, const std::string& name,
                                       Window* w, std::uint64_t seq) {
  if (*place.unguarded_ok) co_return true;
  if (place.declined) co_return false;
  if (w) {
    bool go_on = co_await wait_turn(*w, seq);
    if (!go_on || r.cancelled()) co_return base::err(Stop::cancelled());
    if (*place.unguarded_ok) co_return true;
  }
  auto asking = r.ctx.ask(r.id, name, false, true, place.open_at, true, true);
  if (co_await std::move(asking) != Choice::Overwrite) {
    place.declined = true;
    co_return false;
  }
  *place.unguarded_ok = true;
  co_return true;
}

// What acts inside a folder came to, as the job's end: a folder that is not the one pinned got
// nothing.
std::optional<Stop> stop_of(const ssh::sftp::Outcome<ssh::sftp::Inside>& in,
                            const std::string& folder) {
  if (!in) return Stop::from(in.error());
  if (in->moved) {
    log::info("transfer: {}: leads to {} now; nothing written there", folder, *in->moved);
    return Stop::from(ssh::SftpError{ssh::SftpErrorKind::Changed, folder});
  }
  if (in->error) return Stop::from(*in->error);
  return std::nullopt;
}

// A folder upload's folder made inside its parent, where another account can change that.
// Exists when the name is taken.
ssh::Task<ssh::sftp::Outcome<void>> make_inside(const Run& r, const Place& parent,
                                                const std::string& name) {
  std::vector<ssh::sftp::Act> acts{{ssh::sftp::Act::Kind::MakeFolder, name, {}}};
  auto acting = ssh::sftp::act_inside(r.ctx.sftp, parent.pinned, std::move(acts));
  auto in = co_await ssh::result_of(std::move(acting));
  if (!in) co_return base::err(in.error());
  if (in->moved) co_return base::err(ssh::SftpError{ssh::SftpErrorKind::Changed, parent.pinned});
  if (in->error) co_return base::err(*in->error);
  co_return base::Ok{};
}

// Where another account can change the folder and a shell of the user's acts from inside it:
// the bytes go by SFTP into a fresh staging folder of the user's alone, and the shell moves
// them in under the file's name from inside the checked folder. A clash is asked about as
// always; the staging folder goes in every case.
ssh::Task<Finish> upload_inside(const Run& r, Meter& meter, int fd, const struct stat& source,
                                const std::string& remote_dir, const std::string& name,
                                Window* window, std::uint64_t seq, Place& place) {
  const auto& sftp = r.ctx.sftp;
  const auto need = static_cast<std::uint64_t>(source.st_size);
  auto making = ssh::sftp::make_staging(sftp);
  auto staging = co_await ssh::result_of(std::move(making));
  if (!staging) co_return base::err(Stop::from(staging.error()));
  if (!*staging)
    co_return base::err(Stop::of(Failure::make(
        FailureKind::NoStaging, "the server has no folder of yours alone to stage the upload in")));
  const std::string folder = **staging;
  auto drop = [&]() -> ssh::Task<void> {
    auto removing = sftp.remove(folder);
    auto removed = co_await ssh::result_of(std::move(removing));
    if (!removed) log::warn("transfer: {}: not removed: {}", folder, removed.error().message);
  };
  const auto staged = ssh::sftp::join(folder, "data");
  auto made = co_await create_remote(sftp, staged, false, source.st_mode);
  if (!made) {
    co_await drop();
    co_return base::err(Stop::from(made.error()));
  }
  auto file = std::move(*made);
  if (auto stop = co_await send_bytes(r, meter, fd, source, file, staged)) {
    file = ssh::sftp::File();
    co_await drop();
    co_return base::err(co_await named(sftp, remote_dir, std::move(*stop), need));
  }
  file = ssh::sftp::File();
  using K = ssh::sftp::Act::Kind;
  std::string at = name;
  bool replace = false;
  for (;;) {
    std::vector<ssh::sftp::Act> acts{{replace ? K::ReplaceFrom : K::MoveIn, at, staged}};
    auto acting = ssh::sftp::act_inside(sftp, place.pinned, std::move(acts));
    auto in = co_await ssh::result_of(std::move(acting));
    const bool clash =
        in && !in->moved && in->error && in->error->kind == ssh::SftpErrorKind::Exists && !replace;
    if (!clash) {
      auto stop = stop_of(in, place.pinned);
      co_await drop();
      if (stop) co_return base::err(std::move(*stop));
      co_return std::optional<std::string>(ssh::sftp::join(remote_dir, at));
    }
    if (window) {
      bool go_on = co_await wait_turn(*window, seq);
      if (!go_on || r.cancelled()) {
        co_await drop();
        co_return base::err(Stop::cancelled());
      }
    }
    const auto there = ssh::sftp::join(place.pinned, at);
    auto kind = co_await remote_kind(sftp, there);
    if (!kind) {
      co_await drop();
      co_return base::err(std::move(kind).error());
    }
    // Gone since the move found it: the name is tried again.
    if (!*kind) continue;
    auto choice = co_await r.ctx.ask(r.id, at, is_folder(**kind), is_file(**kind));
    if (choice == Choice::Skip) {
      co_await drop();
      co_return std::optional<std::string>();
    }
    if (choice == Choice::Overwrite && is_file(**kind)) {
      // Replaced only as its owner left it writable: the one check every replacement passes.
      auto checking = replace::may_replace(sftp, staged, there);
      auto may = co_await std::move(checking);
      if (!may) {
        co_await drop();
        co_return base::err(Stop::of(std::move(may).error()));
      }
      replace = true;
      continue;
    }
    auto free = co_await free_remote_name(sftp, place.pinned, name);
    if (!free) {
      co_await drop();
      co_return base::err(std::move(free).error());
    }
    at = ssh::sftp::base_name(*free);
  }
}

}  // namespace

ssh::Task<Finish> upload_file(const Run& r, Meter& meter, fs::path local, std::string remote_dir,
                              std::string name, Window* window, std::uint64_t seq,
                              std::shared_ptr<Place> place) {
  const auto& sftp = r.ctx.sftp;
  if (r.cancelled()) co_return base::err(Stop::cancelled());
  std::error_code ec;
  int fd = -1;
  struct stat source {};
  auto open_local = [&] {
    fd = local::open_read(local, ec);
    if (fd >= 0) (void)::fstat(fd, &source);  // a regular file by now: fstat cannot fail
  };
  co_await ssh::off_runtime(open_local);
  if (fd < 0) co_return base::err(Stop::from(ec));
  const auto need = static_cast<std::uint64_t>(source.st_size);
  struct Closer {
    int fd;
    ~Closer() { (void)local::close(fd); }
  } closer{fd};
  auto skipped = [&] {
    meter.report(need);
    return Finish(std::optional<std::string>());
  };
  if (place) {
    auto checking = in_place(r, *place, name, window, seq);
    auto here = co_await std::move(checking);
    if (!here) co_return base::err(std::move(here).error());
    if (!*here) co_return skipped();
    auto finding = road_of(r, *place);
    auto road = co_await std::move(finding);
    if (!road) co_return base::err(std::move(road).error());
    if (*road == Place::Road::Inside)
      co_return co_await upload_inside(r, meter, fd, source, remote_dir, name, window, seq, *place);
    if (*road == Place::Road::Unguarded) {
      auto telling = unguarded_agreed(r, *place, name, window, seq);
      auto agreed = co_await std::move(telling);
      if (!agreed) co_return base::err(std::move(agreed).error());
      if (!*agreed) co_return skipped();
    }
  }

  std::string target = ssh::sftp::join(remote_dir, name);
  // The exclusive open comes first: a name that is free (the usual case) costs no query.
  auto first = co_await create_remote(sftp, target, false, source.st_mode);
  bool replacing = false;
  std::string pinned_place;  // where the name led when the user chose to overwrite
  std::string reported = target;
  std::string write_path = target;
  ssh::sftp::File file;
  if (first) {
    file = std::move(*first);
  } else {
    // Questions keep the walk's order, and nothing is replaced while an earlier file of the
    // walk may still fail.
    if (window) {
      bool go_on = co_await wait_turn(*window, seq);
      if (!go_on || r.cancelled()) co_return base::err(Stop::cancelled());
    }
    // An earlier file's question may have taken long: the name is looked at, pinned and asked
    // about only in the folder it must be in.
    if (place) {
      auto checking = in_place(r, *place, name, window, seq);
      auto here = co_await std::move(checking);
      if (!here) co_return base::err(std::move(here).error());
      if (!*here) co_return skipped();
    }
    auto kind = co_await remote_kind(sftp, target);
    if (!kind) co_return base::err(std::move(kind).error());
    if (!*kind) {
      auto why = co_await named(sftp, remote_dir, Stop::from(first.error()), need);
      co_return base::err(std::move(why));
    }
    // Only a file can be replaced, so only a file's place is pinned for the answer.
    replace::Pin pin;
    if (is_file(**kind)) {
      auto pinned = co_await pin_now(sftp, target);
      if (!pinned) co_return base::err(std::move(pinned).error());
      pin = std::move(*pinned);
    }
    auto choice = co_await r.ctx.ask(r.id, name, is_folder(**kind), is_file(**kind));
    if (choice == Choice::Overwrite && is_file(**kind)) {
      auto confirmed = co_await confirm_place(r, target, name, false, pin);
      if (!confirmed) co_return base::err(std::move(confirmed).error());
      choice = *confirmed;
    }
    if (choice == Choice::Skip) {
      auto measure = [&] { return size_of(local); };
      meter.report(co_await ssh::off_runtime(measure));
      co_return std::optional<std::string>();
    }
    if (choice == Choice::Overwrite && is_file(**kind)) {
      replacing = true;
      pinned_place = std::move(pin.target);
    } else {
      auto free = co_await free_remote_name(sftp, remote_dir, name);
      if (!free) co_return base::err(std::move(free).error());
      target = *free;
    }
    if (r.cancelled()) co_return base::err(Stop::cancelled());
    if (place && !replacing) {
      // The question took its time: the folder is checked again before anything is made. A
      // replacement goes where the file's own pin says, which `confirm_place` has just checked.
      const std::string before = place->pinned;
      auto checking = in_place(r, *place, name, window, seq);
      auto here = co_await std::move(checking);
      if (!here) co_return base::err(std::move(here).error());
      if (!*here) co_return skipped();
      // Agreed to upload into where the folder leads now: the clash is settled there anew.
      if (place->pinned != before)
        co_return co_await upload_file(r, meter, local, remote_dir, name, window, seq, place);
    }
    reported = target;
    // The file the path leads to is replaced, where it led when the user agreed: through a
    // link the link stays, and the part goes beside the file and is renamed onto it.
    if (replacing) target = pinned_place;
    write_path = replacing ? replace::remote_part(target) : target;
    auto again = co_await create_remote(sftp, write_path, replacing, source.st_mode);
    if (!again) {
      auto why = co_await named(sftp, remote_dir, Stop::from(again.error()), need);
      co_return base::err(std::move(why));
    }
    file = std::move(*again);
  }
  // Where the file was made, as checked just before: a part file beside the resolved target, a
  // new file in the folder's place.
  const auto made_folder = replacing ? ssh::sftp::parent(write_path) : remote_dir;
  const auto made_in = replacing ? made_folder : place ? place->pinned : std::string();

  auto stop = co_await send_bytes(r, meter, fd, source, file, write_path);
  if (stop) {
    file = ssh::sftp::File();  // releases the handle before the removal
    auto why = co_await named(sftp, remote_dir, std::move(*stop), need);
    co_await remove_made(sftp, write_path, made_folder, made_in);
    co_return base::err(std::move(why));
  }
  if (replacing) {
    // The copy took its time: a folder on the way swapped meanwhile would have the renames
    // made where the name leads now.
    auto pinning = replace::pin_of(sftp, reported);
    auto now = co_await std::move(pinning);
    if (!now || now->target != target) {
      co_await replace::remove_part(sftp, write_path);
      if (!now) co_return base::err(Stop::from(now.error()));
      log::info("transfer: {}: leads to {} now, not to {}", reported, now->target, target);
      co_return base::err(Stop::of(Failure::link_moved(reported, now->target)));
    }
    auto committed = co_await replace::commit_remote(sftp, write_path, target);
    if (!committed) co_return base::err(Stop::of(std::move(committed).error()));
  }
  co_return std::optional<std::string>(reported);
}

namespace {

struct Listed {
  fs::path path;
  std::string name;
  enum { Folder, File, Skip } type;
};

struct Listing {
  std::error_code ec;
  std::vector<Listed> entries;
};

Listing list_local(const fs::path& dir) {
  Listing out;
  fs::directory_iterator it(dir, out.ec);
  if (out.ec) return out;
  std::vector<std::pair<std::string, fs::directory_entry>> raw;
  for (; it != fs::directory_iterator(); it.increment(out.ec)) {
    if (out.ec) {
      out.ec.clear();
      break;
    }
    raw.emplace_back(it->path().filename().native(), *it);
  }
  // Raw bytes: "B.txt" before "a.txt", "a.txt" before "a.txt.bak".
  std::sort(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [bytes, e] : raw) {
    std::error_code tec;
    auto st = e.symlink_status(tec);
    if (tec) {
      out.ec = tec;
      return out;
    }
    Listed l{e.path(), base::lossy_utf8(bytes), Listed::Skip};
    if (st.type() == fs::file_type::directory) l.type = Listed::Folder;
    if (st.type() == fs::file_type::regular) l.type = Listed::File;
    out.entries.push_back(std::move(l));
  }
  return out;
}

}  // namespace

namespace {

ssh::Task<void> send_file(std::shared_ptr<Window> w, const Run& r, Meter& meter, Listed e,
                          std::shared_ptr<Place> remote, std::string rel, std::uint64_t seq,
                          std::uint64_t size) {
  auto one = co_await upload_file(r, meter, e.path, remote->path, e.name, w.get(), seq, remote);
  if (!one) {
    auto stop = std::move(one).error();
    if (stop.failed) stop.failed->item = rel;
    w->stop_at(seq, std::move(stop));
  } else if (*one) {
    w->created.push_back({seq, **one, remote});
  }
  --w->running;
  w->bytes -= size;
  w->finished(seq);
}

// Walks one local folder into `remote`, made inside `parent`, starting a task per file while
// the window has room. `rel`: the folder's path below the uploaded one ("" at the top). False
// once the walk ended.
ssh::Task<bool> walk(std::shared_ptr<Window> w, const Run& r, Meter& meter, fs::path local,
                     std::shared_ptr<Place> parent, std::shared_ptr<Place> remote,
                     std::string rel) {
  const auto& sftp = r.ctx.sftp;
  auto fail = [&](std::uint64_t seq, Stop stop) {
    if (stop.failed && !rel.empty()) stop.failed = std::move(*stop.failed).inside(rel);
    w->stop_at(seq, std::move(stop));
    w->finished(seq);
    return false;
  };
  auto here = w->next_seq++;
  auto skip = [&]() -> ssh::Task<bool> {
    auto measure = [&] { return local_size(local); };
    meter.report(co_await ssh::off_runtime(measure));
    w->finished(here);
    co_return true;
  };
  // The folder is made only where its parent must be: a parent swapped for a link meanwhile
  // (while an earlier file asked, say) would have it made in the other place.
  const auto name = ssh::sftp::base_name(remote->path);
  auto placing = in_place(r, *parent, name, w.get(), here);
  auto placed = co_await std::move(placing);
  if (!placed) co_return fail(here, std::move(placed).error());
  if (!*placed) co_return co_await skip();
  // MKDIR first: a folder that is already there (merging) costs the query only then.
  auto finding = road_of(r, *parent);
  auto road = co_await std::move(finding);
  if (!road) co_return fail(here, std::move(road).error());
  if (*road == Place::Road::Unguarded) {
    auto telling = unguarded_agreed(r, *parent, name, w.get(), here);
    auto agreed = co_await std::move(telling);
    if (!agreed) co_return fail(here, std::move(agreed).error());
    if (!*agreed) co_return co_await skip();
  }
  ssh::sftp::Outcome<void> made = base::Ok{};
  if (*road == Place::Road::Inside) {
    made = co_await make_inside(r, *parent, name);
    if (!made && made.error().kind == ssh::SftpErrorKind::Changed)
      co_return fail(here, Stop::from(made.error()));
  } else {
    auto making = sftp.session->mkdir(remote->path);
    made = co_await ssh::result_of(std::move(making));
  }
  if (!made) {
    auto asking = sftp.exists(remote->path);
    auto there = co_await ssh::result_of(std::move(asking));
    if (!there) co_return fail(here, Stop::from(there.error()));
    if (!*there) co_return fail(here, Stop::from(made.error()));
  }
  // Made or met, it must be the folder of that name where its parent is: a merge may meet a
  // link put in its place.
  auto checking = in_place(r, *remote, name, w.get(), here);
  auto in = co_await std::move(checking);
  if (!in) co_return fail(here, std::move(in).error());
  if (!*in) co_return co_await skip();
  auto list = [&] { return list_local(local); };
  auto listing = co_await ssh::off_runtime(list);
  if (listing.ec) co_return fail(here, Stop::from(listing.ec));
  w->finished(here);
  for (auto& e : listing.entries) {
    if (w->first_stop) co_return false;
    if (r.cancelled()) {
      auto seq = w->next_seq++;
      w->stop_at(seq, Stop::cancelled());
      w->finished(seq);
      co_return false;
    }
    if (e.type == Listed::Skip) continue;
    auto child_rel = rel.empty() ? e.name : rel + "/" + e.name;
    if (e.type == Listed::Folder) {
      auto into = std::make_shared<Place>(
          Place{ssh::sftp::join(remote->path, e.name), ssh::sftp::join(remote->pinned, e.name)});
      into->unguarded_ok = remote->unguarded_ok;
      bool more = co_await walk(w, r, meter, e.path, remote, into, child_rel);
      if (!more) co_return false;
      continue;
    }
    auto measure = [&] { return size_of(e.path); };
    auto size = co_await ssh::off_runtime(measure);
    while (w->running > 0 && (w->running >= Window::kFiles || w->bytes + size > Window::kBytes))
      co_await w->wait();
    if (w->first_stop) co_return false;
    auto seq = w->next_seq++;
    ++w->running;
    w->bytes += size;
    auto ex = co_await asio::this_coro::executor;
    asio::co_spawn(ex, send_file(w, r, meter, e, remote, child_rel, seq, size), asio::detached);
  }
  co_return true;
}

}  // namespace

ssh::Task<Step<void>> upload_dir(const Run& r, Meter& meter, fs::path local,
                                 std::shared_ptr<Place> parent, std::shared_ptr<Place> remote) {
  auto ex = co_await asio::this_coro::executor;
  auto w = std::make_shared<Window>(ex);
  co_await walk(w, r, meter, local, std::move(parent), remote, "");
  while (w->running > 0) co_await w->wait();
  if (!w->first_stop) co_return base::Ok{};
  // Files after the first failure were made by the window running ahead: they go again.
  for (auto& made : w->created)
    if (made.seq >= w->first_stop->first)
      co_await remove_made(r.ctx.sftp, made.path, made.in->path, made.in->pinned);
  co_return base::err(std::move(w->first_stop->second));
}

std::uint64_t local_size(const fs::path& path) {
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec) return 0;
  if (st.type() == fs::file_type::regular) {
    auto n = fs::file_size(path, ec);
    return ec ? 0 : n;
  }
  if (st.type() != fs::file_type::directory) return 0;
  std::uint64_t sum = 0;
  fs::directory_iterator it(path, ec);
  if (ec) return 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    sum += local_size(it->path());
  }
  return sum;
}

ssh::Task<Finish> upload(const Run& r, fs::path local_path, std::string remote_dir,
                         std::optional<std::string> seen) {
  // Before sizing: a path such as "/" would otherwise be measured whole only to be refused.
  auto file_name = local_path.filename();
  if (file_name.empty() || file_name == "." || file_name == "..")
    co_return base::err(Stop::of(Failure::make(FailureKind::Other, "no file name")));
  Meter meter(r.ctx, r.id);
  auto measure = [&] { return local_size(local_path); };
  auto total = co_await ssh::off_runtime(measure);
  meter.start(total);
  const std::string name = base::lossy_utf8(file_name.native());
  std::error_code ec;
  fs::file_status st;
  auto look = [&] { st = fs::status(local_path, ec); };
  co_await ssh::off_runtime(look);
  if (ec) co_return base::err(Stop::from(ec));
  // A pipe would block the open, a device never end: only plain files and folders go.
  if (st.type() != fs::file_type::directory && st.type() != fs::file_type::regular) {
    auto f = Failure::make(FailureKind::Other, fmt::format("{}: not a regular file", name));
    f.code = ENODEV;  // what this program's file readers say of a file that is not a regular one
    co_return base::err(Stop::of(std::move(f)));
  }
  // The folder as the user saw it; unseen, as it stands now.
  auto top = std::make_shared<Place>(Place{remote_dir, seen.value_or("")});
  if (!seen) {
    auto pinned = co_await pin_now(r.ctx.sftp, remote_dir);
    if (!pinned) co_return base::err(std::move(pinned).error());
    top->pinned = std::move(pinned->target);
  }
  if (st.type() != fs::file_type::directory)
    co_return co_await upload_file(r, meter, local_path, remote_dir, name, nullptr, 0, top);

  auto checking = in_place(r, *top, name, nullptr, 0);
  auto here = co_await std::move(checking);
  if (!here) co_return base::err(std::move(here).error());
  if (!*here) co_return std::optional<std::string>();
  auto target = ssh::sftp::join(remote_dir, name);
  auto kind = co_await remote_kind(r.ctx.sftp, target);
  if (!kind) co_return base::err(std::move(kind).error());
  auto into = std::make_shared<Place>(Place{target, ssh::sftp::join(top->pinned, name)});
  if (*kind) {
    bool folder = is_folder(**kind);
    replace::Pin pin;
    if (folder) {
      auto pinned = co_await pin_now(r.ctx.sftp, target);
      if (!pinned) co_return base::err(std::move(pinned).error());
      pin = std::move(*pinned);
    }
    // A folder of that name that leads elsewhere (a link, or swapped for one) is named by the
    // question: a merge writes there.
    std::optional<std::string> leads;
    if (folder && pin.target != into->pinned) leads = pin.target;
    auto choice = co_await r.ctx.ask(r.id, name, folder, folder, leads);
    // A merge writes into the folder the user was asked about, wherever the name leads later.
    if (choice == Choice::Overwrite && folder) {
      auto confirmed = co_await confirm_place(r, target, name, true, pin);
      if (!confirmed) co_return base::err(std::move(confirmed).error());
      choice = *confirmed;
      into->pinned = pin.target;
    }
    if (choice == Choice::Skip) co_return std::optional<std::string>();
    if (choice == Choice::KeepBoth || !folder) {
      auto free = co_await free_remote_name(r.ctx.sftp, remote_dir, name);
      if (!free) co_return base::err(std::move(free).error());
      target = *free;
      into = std::make_shared<Place>(
          Place{target, ssh::sftp::join(top->pinned, ssh::sftp::base_name(target))});
    }
  }
  into->unguarded_ok = top->unguarded_ok;
  // The walk checks `top` again right before it makes the folder: settling the clash took its
  // time.
  auto walked = co_await upload_dir(r, meter, local_path, top, into);
  if (!walked) co_return base::err(std::move(walked).error());
  if (top->declined) co_return std::optional<std::string>();
  co_return std::optional<std::string>(target);
}

}  // namespace tarnwick::transfer
