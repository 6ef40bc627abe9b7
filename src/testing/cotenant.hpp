#pragma once

// Another account's moves in a folder the user works in, as the tests of shared folders need
// them: a thread that exchanges two entries (one of them a link to the user's files) with
// renameat2(RENAME_EXCHANGE), over and over, or whenever inotify reports an event in a folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tarnwick::testing {

// One exchange of two entries of the same file system; false when the system refused it.
bool exchange(const std::filesystem::path& a, const std::filesystem::path& b);

// Exchanges `a` and `b` in a loop until destroyed; the destructor leaves them as they were.
class SwapLoop {
 public:
  SwapLoop(std::filesystem::path a, std::filesystem::path b);
  ~SwapLoop();
  SwapLoop(const SwapLoop&) = delete;
  SwapLoop& operator=(const SwapLoop&) = delete;
  std::uint64_t swaps() const { return swaps_.load(); }

 private:
  std::filesystem::path a_, b_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> swaps_{0};
  std::thread thread_;
};

// Calls `react(name, mask)` on a thread of its own for every inotify event in `folder` that
// has one of the bits of `mask` (IN_OPEN, IN_DELETE, ...), until destroyed.
class Watcher {
 public:
  Watcher(const std::filesystem::path& folder, std::uint32_t mask,
          std::function<void(const std::string&, std::uint32_t)> react);
  ~Watcher();
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

 private:
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::function<void(const std::string&, std::uint32_t)> react_;
  std::thread thread_;
};

}  // namespace tarnwick::testing
