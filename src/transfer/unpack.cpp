/*
 * Unpacks a tar stream into a local folder while the stream is still arriving. The sender pushes
 * chunks into a ChunkPipe of limited size, and the archive library pulls them out through
 * ChunkReader and read_cb. unpack() checks the path of each entry, then hands files, folders and
 * links to Walk, which creates them relative to open folder descriptors. The first error ends the
 * run, while a link that points outside or cannot be created is only counted. failure_of() turns
 * such an error into the form shown to the user.
 */
#include "transfer/unpack.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "transfer/names.hpp"

namespace tarnwick::transfer {

namespace fs = std::filesystem;

// The capacity is measured by the summed size of the waiting chunks, not by their number, so one
// large chunk weighs as much as many small ones.
ChunkPipe::ChunkPipe(asio::any_io_executor job, std::size_t cap)
    : ch_(std::make_shared<base::Channel<Chunk>>(cap, [](const Chunk& c) { return c.size(); })),
      space_(job) {
  // The callback holds a copy of the signal instead of `this`, so it does not depend on how long
  // the ChunkPipe lives.
  auto space = space_;
  ch_->set_space_callback([space] { space.notify(); });
}

// Waits while the pipe is full and returns false once it is closed. A wake-up promises no room, so
// the push is tried again each time; the chunk must therefore still be whole after a failed
// try_push.
ssh::Task<bool> ChunkPipe::send(Chunk chunk) {
  for (;;) {
    if (ch_->try_push(chunk)) co_return true;
    if (ch_->closed()) co_return false;
    co_await space_.wait();
  }
}

// The view points into current_ and holds only until the next call. An empty view means the end of
// the stream, so empty chunks are skipped here; passed on, one would end the archive early.
std::string_view ChunkReader::next() {
  for (;;) {
    auto chunk = pipe_->next();
    if (!chunk) return {};
    if (chunk->empty()) continue;
    current_ = std::move(*chunk);
    return {reinterpret_cast<const char*>(current_.data()), current_.size()};
  }
}

// Drops the first part of an entry's path, the packed folder itself, and returns the rest:
// "data/sub/a.txt" gives "sub/a.txt" and "data/" an empty path. Nothing is returned for "/etc/x",
// whose first part is empty, or for "data/../x". Doubled slashes and "." after the first part are
// passed over.
std::optional<fs::path> safe_tail(std::string_view path_bytes) {
  fs::path out;
  bool top = true;
  std::size_t start = 0;
  for (;;) {
    auto slash = path_bytes.find('/', start);
    auto piece = path_bytes.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (top) {
      if (!names::usable(base::lossy_utf8(piece))) return std::nullopt;
      top = false;
    } else if (!piece.empty() && piece != ".") {
      if (!names::usable(base::lossy_utf8(piece))) return std::nullopt;
      // Checked first, then rewritten: a control in the name becomes "_", so "a\nb" is created as
      // "a_b".
      out /= names::local(piece);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

// Judges the link's text alone, where depth is the number of levels between the root and the
// link's folder. From depth 2, "../../x" is accepted because it climbs just to the root, while
// "../../../x" is refused. An empty or absolute target is refused as well.
bool link_stays_inside(std::size_t depth, std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  bool named = false;
  std::size_t start = 0;
  for (;;) {
    auto slash = target.find('/', start);
    auto piece = target.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (piece == "..") {
      // After a name, ".." would climb out of whatever that name is on disk (a link, maybe).
      if (named || depth == 0) return false;
      --depth;
    } else if (!piece.empty() && piece != ".") {
      named = true;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

namespace {

using Kind = UnpackError::Kind;

UnpackError sys_error(int code, fs::path at = {}) {
  return UnpackError{Kind::System, at.string(), code};
}
UnpackError at(Kind kind, const fs::path& p) { return UnpackError{kind, p.string()}; }
// The library may have no message to give, in which case the caller's own words are used.
UnpackError archive_said(archive* a, const char* otherwise) {
  const char* why = archive_error_string(a);
  return UnpackError{Kind::Archive, {}, 0, 0, why ? why : otherwise};
}

// Owns one descriptor, with -1 for none. A move leaves -1 behind, so each descriptor is closed
// once, and having a move constructor rules out copies.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) ::close(fd);
      fd = std::exchange(o.fd, -1);
    }
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Compares part by part, because a plain text prefix would take "/home/ab" to lie below "/home/a".
// The root counts as below itself.
bool below(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *r != *q) return false;
  return true;
}

// The canonical path of an open folder.
fs::path where(int fd) {
  std::error_code ec;
  auto p = fs::read_symlink(fmt::format("/proc/self/fd/{}", fd), ec);
  // An empty path on failure lies below no root, so depth_of() then gives 0 and every link target
  // with ".." is refused.
  return ec ? fs::path() : p;
}

// Keeps the target in three forms: dest_ as the caller wrote it, for messages; root_ in canonical
// form, for comparing with resolved paths; and root_fd_, from which each walk starts.
class Walk {
 public:
  Walk(const fs::path& dest, const fs::path& root, Fd root_fd)
      : dest_(dest), root_(root), root_fd_(std::move(root_fd)) {}

  // The folder `rel` below the target, made level by level. A link on the way is followed only
  // to a folder inside the target.
  base::Result<Fd, UnpackError> dirs(const fs::path& rel) {
    // A duplicate, since cur is replaced and closed at each level while root_fd_ must stay open
    // for the next entry.
    Fd cur(::dup(root_fd_.fd));
    if (cur.fd < 0) return base::err(sys_error(errno));
    fs::path so_far = dest_;
    for (auto& comp : rel) {
      auto name = comp.native();
      if (!names::usable(name)) return base::err(at(Kind::UnsafePath, rel));
      so_far /= comp;
      struct stat st;
      if (::fstatat(cur.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return base::err(sys_error(errno, so_far));
        // EEXIST is no error: another process may have made the name since the look-up. The second
        // fstatat then finds out what really stands there.
        if (::mkdirat(cur.fd, name.c_str(), 0777) != 0 && errno != EEXIST)
          return base::err(sys_error(errno, so_far));
        if (::fstatat(cur.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
          return base::err(sys_error(errno, so_far));
      }
      if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        // canonical() resolves every link on the way, so the result can be compared with root_.
        // With a target of /d/dl, a link there to "../x" resolves to /d/x and is refused.
        auto resolved = fs::canonical(fs::path(where(cur.fd)) / comp, ec);
        if (ec) return base::err(sys_error(ec.value(), so_far));
        if (!below(root_, resolved) || !fs::is_directory(resolved, ec))
          return base::err(at(Kind::LeadsOutside, so_far));
        Fd next(::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) return base::err(sys_error(errno, so_far));
        cur = std::move(next);
        continue;
      }
      if (!S_ISDIR(st.st_mode)) return base::err(at(Kind::NotAFolder, so_far));
      // O_NOFOLLOW makes the open fail if the name has turned into a link since it was looked at
      // above.
      Fd next(::openat(cur.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (next.fd < 0) return base::err(sys_error(errno, so_far));
      cur = std::move(next);
    }
    return cur;
  }

  // How many levels below the root a folder really is.
  std::size_t depth_of(int fd) const {
    // Uses the folder's real path because the walk may have gone through a link: with root /d and
    // a link l to a/b, the folder "l" is really /d/a/b. That has four parts against the root's
    // two, so the depth is 2, not 1.
    auto p = where(fd);
    if (!below(root_, p)) return 0;
    std::size_t n = 0;
    for (auto it = std::next(p.begin(), std::distance(root_.begin(), root_.end())); it != p.end();
         ++it)
      ++n;
    return n;
  }

  // What stands at the name goes first (a file or a link, never followed); a folder stays.
  std::optional<UnpackError> clear(int dir, const std::string& name, const fs::path& shown) {
    struct stat st;
    // If the look-up fails there is usually nothing to remove; if something else is wrong, the
    // creation that follows reports it.
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return at(Kind::AFolder, shown);
    if (::unlinkat(dir, name.c_str(), 0) != 0) return sys_error(errno, shown);
    return std::nullopt;
  }

  std::optional<UnpackError> file(archive* a, archive_entry* e, const fs::path& tail,
                                  const std::function<bool()>& cancelled) {
    auto parent = dirs(tail.parent_path());
    if (!parent) return std::move(parent).error();
    auto name = tail.filename().native();
    auto shown = dest_ / tail;
    if (auto err = clear(parent->fd, name, shown)) return err;
    // The archive's permission bits without set-id and sticky bits, less the umask.
    auto mode = static_cast<mode_t>(archive_entry_perm(e) & 0777);
    // O_EXCL insists on a new file. Should the name be taken again after clear(), the open fails
    // instead of writing into whatever is there.
    Fd out(::openat(parent->fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode));
    if (out.fd < 0) return sys_error(errno, shown);
    // Without a stated size there is no limit to check against, and a negative size is treated as
    // 0.
    const bool sized = archive_entry_size_is_set(e) != 0;
    const auto size = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(e), 0));
    std::uint64_t written = 0;
    char buf[64 * 1024];
    for (;;) {
      if (cancelled && cancelled()) return UnpackError{Kind::Cancelled};
      auto n = archive_read_data(a, buf, sizeof buf);
      if (n < 0) return archive_said(a, "read error");
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      // Tested before the write: with a stated size of 100 and a first block of 120 bytes, nothing
      // of that block reaches the file.
      if (sized && written > size) {
        auto over = at(Kind::Overrun, shown);
        over.size = size;
        return over;
      }
      std::string_view rest(buf, static_cast<std::size_t>(n));
      // A write may take only part of the block, so it goes on with the rest and repeats after an
      // interrupting signal. A result of 0 sets no errno, hence EIO.
      while (!rest.empty()) {
        auto w = ::write(out.fd, rest.data(), rest.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return sys_error(w < 0 ? errno : EIO, shown);
        rest.remove_prefix(static_cast<std::size_t>(w));
      }
    }
    if (archive_entry_mtime_is_set(e)) {
      // Comes after the last write, which would otherwise set the modification time to now.
      // UTIME_OMIT leaves the access time alone.
      struct timespec times[2];
      times[0].tv_sec = 0;
      times[0].tv_nsec = UTIME_OMIT;
      times[1].tv_sec = archive_entry_mtime(e);
      times[1].tv_nsec = archive_entry_mtime_nsec(e);
      (void)::futimens(out.fd, times);  // a time not kept loses nothing of the content
    }
    // Closed by hand because some file systems report a failed write only at close, and the
    // destructor would drop that error. The exchange keeps the destructor from closing the same
    // number twice.
    if (::close(std::exchange(out.fd, -1)) != 0) return sys_error(errno, shown);
    return std::nullopt;
  }

  // An error on the way to the parent folder ends the unpacking, but trouble with the link itself
  // is only counted. A missing or empty target counts among the outside links.
  std::optional<UnpackError> link(archive_entry* e, const fs::path& tail, Skipped& skipped) {
    auto parent = dirs(tail.parent_path());
    if (!parent) return std::move(parent).error();
    const char* to = archive_entry_symlink(e);
    if (!to || !*to || !link_stays_inside(depth_of(parent->fd), to)) {
      ++skipped.outside_links;
      return std::nullopt;
    }
    auto name = tail.filename().native();
    auto failed = clear(parent->fd, name, dest_ / tail);
    if (!failed && ::symlinkat(to, parent->fd, name.c_str()) != 0) failed = sys_error(errno);
    if (failed) {
      log::info("folder download: link {} not made: {}", tail.string(), failed->text());
      ++skipped.failed_links;
    }
    return std::nullopt;
  }

 private:
  fs::path dest_;
  fs::path root_;
  Fd root_fd_;
};

struct Source {
  ChunkReader* reader;
};

la_ssize_t read_cb(archive*, void* data, const void** buf) {
  // The returned size also carries the end of the stream: an empty view gives 0, which the library
  // takes as end of file.
  auto view = static_cast<Source*>(data)->reader->next();
  *buf = view.data();
  return static_cast<la_ssize_t>(view.size());
}

}  // namespace

std::string UnpackError::text() const {
  const auto where = path.empty() ? std::string() : path + ": ";
  switch (kind) {
    case Kind::System: return where + std::error_code(code, std::system_category()).message();
    case Kind::UnsafePath: return "unsafe path in archive: " + path;
    case Kind::Sparse: return "sparse entry in archive: " + path;
    case Kind::NotAFolder: return path + " is not a folder";
    case Kind::AFolder: return path + " is a folder";
    case Kind::LeadsOutside: return path + " leads outside the download folder";
    case Kind::Overrun:
      return fmt::format("{}more data than the archive gives as its size ({})", where, size);
    case Kind::Archive: return said;
    case Kind::Cancelled: return "cancelled";
  }
  return said;
}

Failure failure_of(const UnpackError& e) {
  // The entry the archive names is the reason's subject; a local path is the item it concerns.
  switch (e.kind) {
    case Kind::UnsafePath: return Failure::make(FailureKind::BadName, e.path);
    case Kind::Sparse: return Failure::make(FailureKind::Sparse, e.path);
    case Kind::LeadsOutside: return Failure::make(FailureKind::LeadsOutside, e.path);
    default: break;
  }
  // The English text goes into the detail, but a code set below takes precedence when the failure
  // is worded. NotAFolder and AFolder borrow ENOTDIR and EISDIR for this, so that they read like
  // the matching system errors.
  auto f = Failure::make(FailureKind::Other, e.text());
  switch (e.kind) {
    case Kind::System: f.code = e.code; break;
    case Kind::NotAFolder: f.code = ENOTDIR; break;
    case Kind::AFolder: f.code = EISDIR; break;
    case Kind::Overrun:
      f.kind = FailureKind::Overrun;
      // Just the number, because the sentence for this kind inserts the detail as the size.
      f.detail = std::to_string(e.size);
      break;
    case Kind::Archive:
    case Kind::Cancelled:  // never shown: a cancelled job ends as cancelled, not failed
      f.kind = FailureKind::BadArchive;
      break;
    case Kind::UnsafePath:
    case Kind::Sparse:
    case Kind::LeadsOutside: break;  // returned above
  }
  if (!e.path.empty()) f.item = e.path;
  return f;
}

// Creates the target if it is missing. When an error or a cancellation ends the run, what was
// unpacked up to then stays on disk; removing it is left to the caller.
base::Result<Skipped, UnpackError> unpack(ChunkReader& reader, const fs::path& dest,
                                          const std::function<bool()>& cancelled) {
  std::error_code ec;
  fs::create_directories(dest, ec);
  if (ec) return base::err(sys_error(ec.value(), dest));
  auto root = fs::canonical(dest, ec);
  if (ec) return base::err(sys_error(ec.value(), dest));
  Fd root_fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root_fd.fd < 0) return base::err(sys_error(errno, dest));
  Walk walk(dest, root, std::move(root_fd));

  std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
  // Tar alone: no decompression filter is enabled.
  archive_read_support_format_tar(a.get());
  Source src{&reader};
  // An empty stream (the server sent nothing) is an empty folder.
  archive_read_support_format_empty(a.get());
  if (archive_read_open(a.get(), &src, nullptr, read_cb, nullptr) != ARCHIVE_OK)
    return base::err(archive_said(a.get(), "the archive cannot be read"));
  Skipped skipped;
  for (;;) {
    archive_entry* e = nullptr;
    int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF) break;
    // A warning still yields a usable entry, so only results worse than ARCHIVE_WARN end the run.
    if (r < ARCHIVE_WARN) return base::err(archive_said(a.get(), "the archive cannot be read"));
    const char* raw = archive_entry_pathname(e);
    if (!raw)
      return base::err(UnpackError{Kind::Archive, {}, 0, 0, "an entry's path cannot be read"});
    auto tail = safe_tail(raw);
    if (!tail) return base::err(UnpackError{Kind::UnsafePath, base::lossy_utf8(raw)});
    if (archive_entry_sparse_count(e) > 0)
      return base::err(UnpackError{Kind::Sparse, base::lossy_utf8(raw)});
    if (cancelled && cancelled()) return base::err(UnpackError{Kind::Cancelled});
    std::optional<UnpackError> failed;
    auto type = archive_entry_filetype(e);
    // Tested before the type, because a hard link entry can also be marked as a regular file. Data
    // of an entry left out here is passed over by the next header read.
    if (archive_entry_hardlink(e)) {
      // Hard links are left out, like devices and pipes.
    } else if (type == AE_IFREG) {
      // An empty tail is the packed folder's own name, which already stands for the target, so a
      // file or link there is not created. For a folder entry, dirs() with an empty path just
      // opens the root again.
      if (!tail->empty()) failed = walk.file(a.get(), e, *tail, cancelled);
    } else if (type == AE_IFLNK) {
      if (!tail->empty()) failed = walk.link(e, *tail, skipped);
    } else if (type == AE_IFDIR) {
      auto made = walk.dirs(*tail);
      if (!made) failed = std::move(made).error();
    }
    if (failed) return base::err(std::move(*failed));
  }
  return skipped;
}

}  // namespace tarnwick::transfer
