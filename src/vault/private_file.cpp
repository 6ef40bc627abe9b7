#include "vault/private_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "config/read_file.hpp"

namespace tarnwick::vault {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

base::Result<void, std::error_code> write_private(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return base::err(last_error());
  // open() leaves the mode of an existing file alone, and the umask may have cut the new one.
  if (::fchmod(fd, 0600) != 0) {
    auto ec = last_error();
    ::close(fd);
    return base::err(ec);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto ec = last_error();
      ::close(fd);
      return base::err(ec);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    auto ec = last_error();
    ::close(fd);
    return base::err(ec);
  }
  if (::close(fd) != 0) return base::err(last_error());
  return base::Ok{};
}

void sync_parent(const std::filesystem::path& path) noexcept {
  std::filesystem::path parent = path.parent_path();
  if (parent.empty()) return;
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

base::Result<void, std::error_code> replace_private(const std::filesystem::path& path,
                                                    const std::filesystem::path& temp,
                                                    std::span<const std::uint8_t> bytes) {
  if (auto w = write_private(temp, bytes); !w) return w;
  if (::rename(temp.c_str(), path.c_str()) != 0) return base::err(last_error());
  sync_parent(path);
  return base::Ok{};
}

base::Result<base::SecretBytes, std::error_code> read_all(const std::filesystem::path& path,
                                                          std::size_t limit) {
  base::SecretBytes out;
  auto read = config::read_whole_file(path, limit, [&](std::span<const std::uint8_t> block) {
    out.append(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  });
  if (!read) return base::err(std::error_code(read.error(), std::generic_category()));
  return out;
}

}  // namespace tarnwick::vault
