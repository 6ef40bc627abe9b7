#pragma once

// A full disk for one save: the save runs in a child process whose files cannot grow past a
// limit, so the write that crosses it fails (EFBIG) half-way, as ENOSPC would.

#include <cstddef>
#include <functional>

namespace tarnwick::testing {

// Whether `save` reported a failure (returned false) when no file could grow past `limit` bytes.
// A child that crashed or said it succeeded gives false.
bool fails_past(std::size_t limit, const std::function<bool()>& save);

}  // namespace tarnwick::testing
