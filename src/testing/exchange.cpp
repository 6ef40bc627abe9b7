/*
 * Swaps two names on a thread of its own until `stop()` is called or a swap fails; the stop flag,
 * the count and the error are atomics, so the owner can read them while the thread runs.
 */
#include "testing/exchange.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace tarnwick::testing {

namespace {

int exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

}  // namespace

ExchangeLoop::ExchangeLoop(std::filesystem::path a, std::filesystem::path b)
    : a_(std::move(a)), b_(std::move(b)) {
  thread_ = std::thread([this] {
    while (!stopping_.load(std::memory_order_relaxed)) {
      if (int e = exchange(a_, b_)) {
        failed_ = e;
        return;
      }
      swaps_.fetch_add(1, std::memory_order_relaxed);
    }
    // An odd count leaves the two exchanged: one more puts them back.
    if (swaps_.load() % 2 != 0 && exchange(a_, b_) == 0) swaps_.fetch_add(1);
  });
}

ExchangeLoop::~ExchangeLoop() { stop(); }

void ExchangeLoop::stop() {
  stopping_ = true;
  // The thread is joinable only until the first join, so the destructor can call this again after
  // an explicit stop.
  if (thread_.joinable()) thread_.join();
}

}  // namespace tarnwick::testing
