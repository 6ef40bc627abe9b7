/*
 * Reads a catalogue file whole and turns the reader's error number into an IoError, with its own
 * wording for three refusals.
 */
#include "config/catalogue_io.hpp"

#include <utility>

#include "config/read_file.hpp"

namespace tarnwick::config::catalogue_io {

base::Result<std::string, IoError> read_file(const std::filesystem::path& path, std::size_t limit) {
  auto r = read_whole_file(path, limit);
  if (!r) {
    auto e = IoError::from_errno(r.error());
    if (r.error() == kNotRegularFile || r.error() == EFBIG || r.error() == EISDIR)
      e.message = read_error_text(r.error());
    return base::err(std::move(e));
  }
  return std::move(*r);
}

// ENOTDIR counts too: when a parent in the path is a plain file, the file cannot exist.
bool is_missing(const IoError& e) {
  return e.code == std::errc::no_such_file_or_directory || e.code == std::errc::not_a_directory;
}

}  // namespace tarnwick::config::catalogue_io
