/*
 * Exchanges two directory entries in one atomic rename and runs two kinds of background thread:
 * one repeats the exchange without pause, the other sleeps until inotify has events and passes
 * them to a callback. Each thread starts last in its constructor, once the state it reads is
 * ready, and the destructor joins it before that state goes away.
 */
#include "testing/cotenant.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace tarnwick::testing {

bool exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

SwapLoop::SwapLoop(std::filesystem::path a, std::filesystem::path b)
    : a_(std::move(a)), b_(std::move(b)) {
  thread_ = std::thread([this] {
    while (!stop_.load(std::memory_order_relaxed))
      if (exchange(a_, b_)) swaps_.fetch_add(1, std::memory_order_relaxed);
  });
}

SwapLoop::~SwapLoop() {
  stop_ = true;
  thread_.join();
  // The thread has ended, so the count is final: after 7 swaps the names are crossed and an eighth
  // restores them, after 8 they already stand as they began.
  if (swaps_.load() % 2) (void)exchange(a_, b_);
}

Watcher::Watcher(const std::filesystem::path& folder, std::uint32_t mask,
                 std::function<void(const std::string&, std::uint32_t)> react)
    : react_(std::move(react)) {
  fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("no inotify");
  if (::inotify_add_watch(fd_, folder.c_str(), mask) < 0)
    throw std::runtime_error("cannot watch " + folder.string());
  thread_ = std::thread([this] {
    alignas(struct inotify_event) char buf[64 * 1024];
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      // The wake pipe is looked at first, so events that arrive together with the destructor's
      // byte are not reported.
      if (fds[1].revents) return;
      auto n = ::read(fd_, buf, sizeof buf);
      for (ssize_t at = 0; n > 0 && at < n;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
        react_(e->len ? std::string(e->name) : std::string(), e->mask);
        // Records vary in length: with a padded name of 16 bytes after the 16-byte header, the
        // next one starts 32 bytes on.
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      }
    }
  });
}

Watcher::~Watcher() {
  char c = 0;
  (void)!::write(wake_[1], &c, 1);
  thread_.join();
  ::close(fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

}  // namespace tarnwick::testing
