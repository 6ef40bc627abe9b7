#include "config/catalogue_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::config::catalogue_io {

base::Result<std::string, IoError> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return base::err(IoError::last());
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      IoError e = IoError::last();
      ::close(fd);
      return base::err(e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool is_missing(const IoError& e) {
  return e.code == std::errc::no_such_file_or_directory || e.code == std::errc::not_a_directory;
}

}  // namespace tarnwick::config::catalogue_io
