#pragma once

// What a piece of work flushes to disk, seen from outside: the work runs in a child process
// traced by the test, which notes the file or folder behind every fsync the child enters and
// may kill the child right there, as a power cut or a kill -9 at that moment would.

#include <filesystem>
#include <functional>
#include <vector>

namespace tarnwick::testing {

struct FsyncWatch {
  // The paths flushed, in order, up to the one the child was killed at (included).
  std::vector<std::filesystem::path> flushed;
  bool traced = false;   // the child could be traced (a sandbox may forbid it)
  bool killed = false;   // stopped by `kill_at`
  int exit_status = -1;  // the child's exit status when it ended on its own
};

// Runs `work` in a traced child, which then exits 0. `kill_at` is asked about each path the
// child is about to flush; true kills it before the flush is made. Works on x86-64 Linux only:
// `fsync_watch_supported()` says whether it can run here.
FsyncWatch watch_fsyncs(const std::function<void()>& work,
                        const std::function<bool(const std::filesystem::path&)>& kill_at = {});
bool fsync_watch_supported();

}  // namespace tarnwick::testing
