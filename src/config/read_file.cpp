#include "config/read_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::config {

base::Result<std::string, int> read_whole_file(const std::filesystem::path& path,
                                               std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return base::err(errno);
  std::string out;
  char buf[1 << 15];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return base::err(e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > limit) {
      ::close(fd);
      return base::err(EFBIG);
    }
  }
  ::close(fd);
  return out;
}

}  // namespace tarnwick::config
