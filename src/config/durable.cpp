#include "config/durable.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "config/utf8.hpp"

namespace tarnwick::config::durable {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0600;
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
// A save takes milliseconds; a staging file held longer belongs to a writer that is stuck.
constexpr auto kWaitForWriter = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(5);

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The descriptor still names the file found at `path`: nobody removed or replaced it meanwhile.
bool still_at(int fd, const fs::path& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Something is at the staging name. A writer at work holds a lock on it: wait until it is done.
// Nobody holds it: a crash left it, or someone planted it; remove it (a link itself, never
// what it leads to). Ok means "try to create it again".
base::Result<void, IoError> clear_staging(const fs::path& tmp,
                                          std::chrono::steady_clock::time_point deadline) {
  int fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return base::Ok{};
    // A link, or something this account cannot open: nobody writes through it.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return base::err(IoError::last());
    return base::Ok{};
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // cannot tell: treat as abandoned
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return base::err(IoError::from_errno(EBUSY));
    }
    std::this_thread::sleep_for(kPoll);
  }
  // The writer renamed its file into place before letting go: then the name is free or new.
  if (still_at(fd, tmp) && ::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    IoError e = IoError::last();
    ::close(fd);
    return base::err(e);
  }
  ::close(fd);
  return base::Ok{};
}

// The staging file, new and locked: the lock tells another writer this one is alive.
base::Result<int, IoError> take_staging(const fs::path& tmp) {
  const auto deadline = std::chrono::steady_clock::now() + kWaitForWriter;
  for (;;) {
    // Made new, never opened as found: in a folder others may write (an export's), a link
    // planted under the staging name would otherwise have its target emptied and overwritten.
    int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
      // Between the creation and the lock another writer may have taken the new file for a
      // leftover and removed it.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_at(fd, tmp)) return fd;
      ::close(fd);
    } else if (errno != EEXIST) {
      return base::err(IoError::last());
    } else if (auto cleared = clear_staging(tmp, deadline); !cleared) {
      return base::err(cleared.error());
    }
    if (std::chrono::steady_clock::now() >= deadline) return base::err(IoError::from_errno(EBUSY));
  }
}

}  // namespace

std::optional<fs::path> staging(const fs::path& path) {
  if (path.empty() || !path.has_filename()) return std::nullopt;
  const std::string name = path.filename().native();
  if (name == "." || name == "..") return std::nullopt;
  return path.parent_path() / ("." + lossy_utf8(name) + ".tmp");
}

base::Result<fs::path, IoError> written_path(const fs::path& path) {
  fs::path at = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    fs::path next = fs::read_symlink(at, ec);
    if (ec) return base::err(IoError::from(ec));
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return base::err(IoError::from_errno(ELOOP));
}

void sync_dir(const std::optional<fs::path>& folder) {
  if (!folder || folder->empty()) return;
  int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

base::Result<void, IoError> replace(const fs::path& asked, std::string_view bytes,
                                    const Options& options) {
  if (!staging(asked)) return base::err(IoError::invalid_input("not a file path"));
  // A data file kept elsewhere through a link keeps getting the changes.
  auto target = written_path(asked);
  if (!target) return base::err(target.error());
  const fs::path& path = *target;
  auto tmp = staging(path);
  if (!tmp) return base::err(IoError::invalid_input("not a file path"));
  if (options.plain_staging)
    *tmp = path.parent_path() / (lossy_utf8(path.filename().native()) + ".tmp");

  // Keep the mode of the file being replaced so a private file never becomes readable by others.
  mode_t mode = kNewFileMode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  if (options.mode) mode = *options.mode;

  auto taken = take_staging(*tmp);
  if (!taken) return base::err(taken.error());
  int fd = *taken;
  // The lock lasts until the rename is done, beyond the close that reports a late write error.
  int lock_fd = ::dup(fd);

  auto fail = [&](int e) -> base::Result<void, IoError> {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp->c_str());
    if (lock_fd >= 0) ::close(lock_fd);
    return base::err(IoError::from_errno(e));
  };

  if (lock_fd < 0) return fail(errno);
  if (::fchmod(fd, mode) != 0) return fail(errno);
  if (!write_all(fd, bytes.data(), bytes.size())) return fail(errno);
  if (options.flush && ::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(tmp->c_str(), path.c_str()) != 0) return fail(errno);
  ::close(lock_fd);

  if (options.flush) sync_dir(path.parent_path());
  return base::Ok{};
}

base::Result<void, IoError> replace(const fs::path& path, std::span<const unsigned char> bytes) {
  return replace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace tarnwick::config::durable
