/*
 * Moves the program's data folder to a new place in two steps that meet in the pointer file.
 * plan_move checks the request and records both places there; finish_move reads that record and
 * does the work. It locks both folders, leaves a marker in the new one, copies the tree, rewrites
 * the pointer and only then deletes what it copied from the old one. Rewriting the pointer is the
 * turning point: a failure before it undoes the copy, a failure after it is reported as a leftover
 * of a move that succeeded.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"

namespace tarnwick::config::location {

namespace {

// Names tied to a place rather than to its data. copy_tree leaves them out at every depth, and
// target_in does not count them as content.
bool skipped_name(const std::string& name) {
  return name == kPointerFile || name == kLockFile || name == kPortFile || name == kMoveMarker;
}

std::vector<std::string> entry_names(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    out.push_back(it->path().filename().native());
  }
  return out;
}

// The type is taken without following links, so a link named "logs" does not pass as the folder
// itself.
bool harmless_logs(const fs::path& logs) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(logs, ec))) return false;
  return location::is_empty(logs) || fs::is_regular_file(logs / "tarnwick-terminal.log", ec);
}

base::Result<void, IoError> copy_one_file(const fs::path& src, const fs::path& dst) {
  // A pipe would hold the move and a link to a device would fill the new place: only regular
  // files are copied, and the open does not wait.
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) return base::err(IoError::last());
  // The type is asked of the open descriptor, not the path, so the answer holds for the very file
  // that is read. The open follows links: a link to a file is copied as its contents, a link to a
  // folder ends in EISDIR.
  struct stat st {};
  const int e = ::fstat(in, &st) != 0 ? errno
                : S_ISREG(st.st_mode) ? 0
                : S_ISDIR(st.st_mode) ? EISDIR
                                      : kNotRegularFile;
  if (e != 0) {
    ::close(in);
    auto err = IoError::from_errno(e);
    if (e == kNotRegularFile) err.message = src.string() + ": " + read_error_text(e);
    return base::err(std::move(err));
  }
  int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return base::err(IoError::from_errno(e));
  }
  auto fail = [&](int e) -> base::Result<void, IoError> {
    ::close(in);
    ::close(out);
    return base::err(IoError::from_errno(e));
  };
  // The file starts as 0600 and gets the source's mode before any byte is written, unaffected by
  // the umask. Writing goes on even if that mode is read-only, since the descriptor is already
  // open.
  if (::fchmod(out, st.st_mode & 07777) != 0) return fail(errno);
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    // A write may take less than it was offered: of 65536 bytes it may take 40000, and the next
    // round offers the remaining 25536 from that offset.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      done += w;
    }
  }
  // The source is deleted later on the strength of this copy, so errors that surface only at the
  // sync or the close count as a failed copy too.
  if (::fsync(out) != 0) return fail(errno);
  ::close(in);
  if (::close(out) != 0) return base::err(IoError::last());
  return base::Ok{};
}

base::Result<void, IoError> copy_tree(const fs::path& from, const fs::path& to, const fs::path& rel,
                                      std::vector<fs::path>* copied) {
  if (auto r = make_private_dirs(to); !r) return r;
  std::error_code ec;
  fs::directory_iterator it(from, ec);
  if (ec) return base::err(IoError::from(ec));
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return base::err(IoError::from(ec));
    std::string name = it->path().filename().native();
    if (skipped_name(name)) continue;
    // Looks at the link, not its target: a linked folder is not descended into but goes to
    // copy_one_file, which refuses it.
    auto st = it->symlink_status(ec);
    if (ec) return base::err(IoError::from(ec));
    if (fs::is_directory(st)) {
      // A folder is recorded before its contents, a file only once it is copied. remove_contents
      // depends on this order.
      if (copied) copied->push_back(rel / name);
      if (auto r = copy_tree(it->path(), to / name, rel / name, copied); !r) return r;
    } else {
      if (auto r = copy_one_file(it->path(), to / name); !r) return r;
      if (copied) copied->push_back(rel / name);
    }
  }
  // A failed increment turns the iterator into the end one, so the loop stops as if it were done;
  // this check tells the two apart.
  if (ec) return base::err(IoError::from(ec));
  durable::sync_dir(to);
  return base::Ok{};
}

// Folders whose emptying would destroy far more than our data.
bool unsafe_to_empty(const Places& places, const fs::path& from) {
  fs::path r = real(from);
  if (same_path(r, "/") || r.empty()) return true;
  if (auto home = home_dir(); home && same_path(r, real(*home))) return true;
  // Refuses a folder that contains the default one, but not the default one itself: with the
  // default at /a/b, /a is refused and /a/b is allowed.
  return within(places.default_dir, from) && !same_path(r, real(places.default_dir));
}

// Removes every entry of `to` that is not listed in `before`, whole folders included. The lock
// file stays because the callers still hold it. Removal errors are ignored, as the caller is
// already cleaning up.
void undo_copy(const fs::path& to, const std::vector<std::string>& before) {
  std::set<std::string> keep(before.begin(), before.end());
  for (const auto& name : entry_names(to)) {
    if (keep.count(name) || name == kLockFile) continue;
    std::error_code ec;
    fs::remove_all(to / name, ec);
  }
}

// The names a move from `from` found in the new place before it copied there, when that move
// was cut short. The first entry names the old place: a marker left by another move says nothing
// about this one.
std::optional<std::vector<std::string>> unfinished_copy(const fs::path& to, const fs::path& from) {
  auto read = read_whole_file(to / kMoveMarker, 16 * kMiB);
  if (!read) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < read->size()) {
    std::size_t end = read->find('\0', at);
    if (end == std::string::npos) end = read->size();
    lines.push_back(read->substr(at, end - at));
    at = end + 1;
  }
  // An empty list is still an answer: the copy was cut short and the folder held nothing before. A
  // marker of "/old", "a", "b" read for a move from /old gives {a, b}; for any other source it
  // gives nothing.
  if (lines.empty() || lines.front() != from.native()) return std::nullopt;
  lines.erase(lines.begin());
  return lines;
}

// Must succeed before the first file is copied. From then on, unfinished_copy can tell the names
// that were there before from those the copy added.
base::Result<void, IoError> mark_copy(const fs::path& to, const fs::path& from,
                                      const std::vector<std::string>& before) {
  // Each name ends in a NUL, the one byte no file name holds.
  std::string text = from.native() + '\0';
  for (const auto& name : before) text += name + '\0';
  return durable::replace(to / kMoveMarker, text);
}

void unmark_copy(const fs::path& to) {
  ::unlink((to / kMoveMarker).c_str());
  durable::sync_dir(to);
}

// Points the pointer back at the old place with no move pending, so the next finish_move does not
// try again. If that write fails as well, its error travels beside the first one.
MoveFailed give_up(const Places& places, const fs::path& from, IoError error) {
  MoveFailed failed{std::move(error), std::nullopt};
  if (auto r = Pointer{recorded(places, from), std::nullopt}.write(places.default_dir); !r)
    failed.pointer = r.error();
  return failed;
}

}  // namespace

// Recognises a refusal by its exact message, so the texts must reach this point unaltered. Any
// other error, such as a failed read, gives nothing.
std::optional<Refusal> refusal_of(const IoError& error) {
  const std::pair<const char*, Refusal> known[] = {
      {kEnvDecidesMessage, Refusal::EnvDecides}, {kInsideMessage, Refusal::Inside},
      {kDataThereMessage, Refusal::DataThere},   {kUnsafeSourceMessage, Refusal::UnsafeSource},
      {kNoDataMessage, Refusal::NoData},
  };
  for (const auto& [message, refusal] : known)
    if (error.message == message) return refusal;
  return std::nullopt;
}

// Picks the folder a move to `place` should really use. A missing, unreadable or empty place is
// used directly, as is one with nothing but skipped names and harmless logs. One stray file, say
// photo.jpg, sends the data to the subfolder instead. A place that already has data is returned as
// it is, and plan_move then refuses it.
fs::path target_in(const fs::path& place) {
  std::error_code ec;
  fs::directory_iterator it(place, ec);
  if (ec || it == fs::directory_iterator()) return place;
  if (has_data(place)) return place;
  fs::directory_iterator again(place, ec);
  if (ec) return place / kMoveSubfolder;
  for (fs::directory_iterator end; again != end; again.increment(ec)) {
    if (ec) return place / kMoveSubfolder;
    std::string name = again->path().filename().native();
    if (skipped_name(name)) continue;
    if (name == "logs" && harmless_logs(again->path())) continue;
    return place / kMoveSubfolder;
  }
  if (ec) return place / kMoveSubfolder;
  return place;
}

base::Result<void, IoError> plan_move(const Places& places, const fs::path& from,
                                      const fs::path& to) {
  // The variable would keep deciding the place after the move, so the move could never show.
  if (places.env) return base::err(IoError::invalid_input(kEnvDecidesMessage));
  if (within(to, from)) return base::err(IoError::invalid_input(kInsideMessage));
  if (has_data(to)) return base::err(IoError::already_exists(kDataThereMessage));
  if (unsafe_to_empty(places, from)) return base::err(IoError::invalid_input(kUnsafeSourceMessage));
  if (!has_data(from)) return base::err(IoError::invalid_input(kNoDataMessage));
  // Nothing is copied yet. The pointer now names the new place together with the old one, and that
  // pair is what finish_move looks for.
  return Pointer{to, from}.write(places.default_dir);
}

// Returns nothing when no move is pending or a lock is busy. In the busy case the pointer keeps
// the pending move, so a later call takes it up again. The checks of plan_move are repeated
// because the folders may have changed since.
std::optional<MoveOutcome> finish_move(const Places& places) {
  Pointer ptr = Pointer::read(places.default_dir);
  if (!ptr.move_from || !ptr.data_dir) return std::nullopt;
  const fs::path from = *ptr.move_from;
  const fs::path to = *ptr.data_dir;

  if (within(to, from)) return give_up(places, from, IoError::invalid_input(kInsideMessage));
  // What an earlier try copied before it was cut short is not data there already: it goes, and
  // the move starts over.
  if (auto earlier = unfinished_copy(to, from)) {
    // This hold lasts only for the block; the one for the copy itself is taken further down. The
    // cleanup has to come before the has_data check, which could otherwise mistake a partial copy
    // for real data.
    Hold to_lock = hold(to);
    if (to_lock.busy) return std::nullopt;
    undo_copy(to, *earlier);
    unmark_copy(to);
  }
  if (has_data(to)) return give_up(places, from, IoError::already_exists(kDataThereMessage));
  // The pointer file may have been edited by hand; never empty a folder that is not ours.
  if (unsafe_to_empty(places, from))
    return give_up(places, from, IoError::invalid_input(kUnsafeSourceMessage));
  if (!has_data(from)) return give_up(places, from, IoError::invalid_input(kNoDataMessage));

  Hold from_lock = hold(from);
  if (from_lock.busy) return std::nullopt;

  std::error_code ec;
  // Asked before the folder is created, so that a failed move removes the folder only if this call
  // made it.
  bool to_existed = fs::exists(to, ec);
  if (auto r = make_private_dirs(to); !r) return give_up(places, from, r.error());
  // Listed before mark_copy writes its marker: a marker in this list would be kept by undo_copy.
  std::vector<std::string> before = entry_names(to);

  Hold to_lock = hold(to);
  if (to_lock.busy) return std::nullopt;

  std::vector<fs::path> copied;
  // One result carries both steps: if the marker cannot be written nothing is copied, and either
  // failure takes the same way out.
  auto copy = mark_copy(to, from, before);
  if (copy) copy = copy_dir(from, to, &copied);
  if (!copy) {
    const auto& r = copy;
    undo_copy(to, before);
    to_lock.file.reset();
    if (!to_existed) {
      ::unlink((to / kLockFile).c_str());
      ::rmdir(to.c_str());
    }
    return give_up(places, from, r.error());
  }

  // From here on the new place counts. If the write fails the copy is undone, and give_up is not
  // used because it would need the same pointer write.
  if (auto r = Pointer{recorded(places, to), std::nullopt}.write(places.default_dir); !r) {
    undo_copy(to, before);
    return MoveFailed{r.error(), std::nullopt};
  }
  // Only after the pointer is written: a cut before that leaves both marker and pending move, and
  // the next call starts over.
  unmark_copy(to);

  Moved moved{to, std::nullopt};
  // The data is already in its new place, so a failure here is noted in the outcome and does not
  // turn the move into a failed one.
  if (auto r = remove_contents(from, places.default_dir, copied); !r) {
    moved.leftover = r.error();
  }
  to_lock.file.reset();
  from_lock.file.reset();
  ::unlink((from / kLockFile).c_str());
  // The default folder stays because the pointer file lives there. Elsewhere rmdir takes the
  // folder only if it is empty, so files that were not copied survive.
  if (!same_path(from, places.default_dir)) ::rmdir(from.c_str());
  return moved;
}

// Starts with an empty relative path, so `copied` receives paths such as "logs" and "logs/a.txt"
// that fit under either folder. It may be null when no record is wanted.
base::Result<void, IoError> copy_dir(const fs::path& from, const fs::path& to,
                                     std::vector<fs::path>* copied) {
  return copy_tree(from, to, fs::path(), copied);
}

base::Result<void, IoError> remove_contents(const fs::path& from, const fs::path& default_dir,
                                            const std::vector<fs::path>& copied) {
  (void)default_dir;  // the pointer file is never copied, so it is never among `copied`
  // Deletes only what the copy recorded, plus the port file, which is never copied. With {logs,
  // logs/a.txt} the order is port file, logs/a.txt, logs.
  std::vector<fs::path> doomed = copied;
  doomed.push_back(kPortFile);
  // Children were recorded after their folder; going backwards empties folders first.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    fs::path p = from / *it;
    struct stat st {};
    // lstat, so that a link is removed itself and its target is left alone. An entry that is
    // already gone counts as done.
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      return base::err(IoError::last());
    }
    if (S_ISDIR(st.st_mode)) {
      // A folder that still holds files the copy did not take keeps them.
      if (::rmdir(p.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST) {
        return base::err(IoError::last());
      }
    } else if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
      return base::err(IoError::last());
    }
  }
  return base::Ok{};
}

}  // namespace tarnwick::config::location
