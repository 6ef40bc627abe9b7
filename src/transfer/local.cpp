#include "transfer/local.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tarnwick::transfer::local {

namespace {
std::error_code last() { return {errno, std::system_category()}; }
}  // namespace

int create_new(const std::filesystem::path& path, unsigned mode, std::error_code& ec) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) ec = last();
  return fd;
}

int open_read(const std::filesystem::path& path, std::error_code& ec) {
  // A pipe would hold the transfer until someone wrote to it, a device would never end: only a
  // regular file is sent. Non-blocking for the open only; what it is, is checked on the
  // descriptor itself.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    ec = last();
    return fd;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ec = last();
  } else if (S_ISDIR(st.st_mode)) {
    ec = std::make_error_code(std::errc::is_a_directory);
  } else if (!S_ISREG(st.st_mode)) {
    ec = std::make_error_code(std::errc::no_such_device);
  }
  if (ec) {
    ::close(fd);
    return -1;
  }
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last();
    }
    if (n == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::size_t read_some(int fd, char* buf, std::size_t cap, std::error_code& ec) {
  for (;;) {
    auto n = ::read(fd, buf, cap);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    ec = last();
    return 0;
  }
}

std::error_code close(int fd) {
  if (::close(fd) != 0 && errno != EINTR) return last();
  return {};
}

std::error_code set_mtime(int fd, std::uint64_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = 0;
  if (::futimens(fd, times) != 0) return last();
  return {};
}

std::error_code publish(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return last();
  // A file system without the flag: a second name that cannot replace anything, then the
  // first one goes.
  if (::link(from.c_str(), to.c_str()) != 0) return last();
  (void)::unlink(from.c_str());
  return {};
}

Kind kind_of(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

bool is_link(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace tarnwick::transfer::local
