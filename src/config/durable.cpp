#include "config/durable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/utf8.hpp"

namespace tarnwick::config::durable {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0600;
// A name that is taken again right after each removal is someone's doing: give up.
constexpr int kCreateAttempts = 3;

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

}  // namespace

std::optional<fs::path> staging(const fs::path& path) {
  if (path.empty() || !path.has_filename()) return std::nullopt;
  const std::string name = path.filename().native();
  if (name == "." || name == "..") return std::nullopt;
  return path.parent_path() / ("." + lossy_utf8(name) + ".tmp");
}

void sync_dir(const std::optional<fs::path>& folder) {
  if (!folder || folder->empty()) return;
  int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

base::Result<void, IoError> replace(const fs::path& path, std::string_view bytes) {
  auto tmp = staging(path);
  if (!tmp) return base::err(IoError::invalid_input("not a file path"));

  // Keep the mode of the file being replaced so a private file never becomes readable by others.
  mode_t mode = kNewFileMode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

  // Made new, never opened as found: in a folder others may write (an export's), a link
  // planted under the staging name would otherwise have its target emptied and overwritten.
  // A leftover of an earlier crash is removed first; removing a link removes only the link.
  int fd = -1;
  for (int attempt = 0; attempt < kCreateAttempts && fd < 0; ++attempt) {
    fd = ::open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && (errno != EEXIST || ::unlink(tmp->c_str()) != 0)) break;
  }
  if (fd < 0) return base::err(IoError::last());

  auto fail = [&](int e) -> base::Result<void, IoError> {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp->c_str());
    return base::err(IoError::from_errno(e));
  };

  if (::fchmod(fd, mode) != 0) return fail(errno);
  if (!write_all(fd, bytes.data(), bytes.size())) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(tmp->c_str(), path.c_str()) != 0) return fail(errno);

  sync_dir(path.parent_path());
  return base::Ok{};
}

base::Result<void, IoError> replace(const fs::path& path, std::span<const unsigned char> bytes) {
  return replace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace tarnwick::config::durable
