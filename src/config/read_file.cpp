#include "config/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "base/secret_bytes.hpp"

namespace tarnwick::config {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

base::Result<void, int> read_whole_file(
    const std::filesystem::path& path, std::size_t limit,
    const std::function<void(std::span<const std::uint8_t>)>& take) {
  // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer;
  // no controlling terminal from a tty someone linked here.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // A socket cannot be opened at all; it is refused like the other things that are not files.
    if (errno == ENXIO) return base::err(kNotRegularFile);
    return base::err(errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return base::err(errno);
  if (S_ISDIR(st.st_mode)) return base::err(EISDIR);
  if (!S_ISREG(st.st_mode)) return base::err(kNotRegularFile);

  std::uint8_t buf[1 << 15];
  std::size_t total = 0;
  int failed = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = errno;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    if (total > limit) {
      failed = EFBIG;
      break;
    }
    take(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)));
  }
  base::secure_wipe(buf, sizeof buf);
  if (failed) return base::err(failed);
  return base::Ok{};
}

base::Result<std::string, int> read_whole_file(const std::filesystem::path& path,
                                               std::size_t limit) {
  std::string out;
  auto read = read_whole_file(path, limit, [&](std::span<const std::uint8_t> block) {
    out.append(reinterpret_cast<const char*>(block.data()), block.size());
  });
  if (!read) return base::err(read.error());
  return out;
}

std::string read_error_text(int error) {
  switch (error) {
    case EISDIR: return "a folder, not a file";
    case kNotRegularFile: return "not a regular file (a pipe, a device or a socket)";
    case EFBIG: return "larger than the program reads for this file";
    default: return std::error_code(error, std::generic_category()).message();
  }
}

}  // namespace tarnwick::config
