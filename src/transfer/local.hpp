#pragma once

// Blocking local file work of the job routines, run on the runtime's blocking pool. Errors are
// the system's, unchanged.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tarnwick::transfer::local {

// A new file only: nothing of that name (not even a link) may exist. -1 and `ec` on failure.
int create_new(const std::filesystem::path& path, unsigned mode, std::error_code& ec);
int open_read(const std::filesystem::path& path, std::error_code& ec);
std::error_code write_all(int fd, std::string_view bytes);
// Up to `cap` bytes; 0 at the end.
std::size_t read_some(int fd, char* buf, std::size_t cap, std::error_code& ec);
std::error_code close(int fd);
// The modification time on the open file; the access time stays.
std::error_code set_mtime(int fd, std::uint64_t seconds);
// Gives a written file its final name, which must still be free: what took the name meanwhile
// stays, and the call fails with EEXIST.
std::error_code publish(const std::filesystem::path& from, const std::filesystem::path& to);

// The kind of what `path` names, links followed; none when nothing (or a dangling link) is there.
enum class Kind { Missing, File, Folder, Other };
Kind kind_of(const std::filesystem::path& path);
bool is_link(const std::filesystem::path& path);

}  // namespace tarnwick::transfer::local
