#pragma once

// A co-tenant for tests: another account's process that swaps one of its folders for a link to
// the user's own folder and back, as fast as it can. Two names in one folder change places by
// renameat2(RENAME_EXCHANGE) on a thread of its own until the loop is stopped, so that at every
// moment one of them is there and which one it is changes under every request.

#include <atomic>
#include <filesystem>
#include <thread>

namespace tarnwick::testing {

class ExchangeLoop {
 public:
  // Starts exchanging `a` and `b`, which must both exist in one file system.
  ExchangeLoop(std::filesystem::path a, std::filesystem::path b);
  ~ExchangeLoop();
  ExchangeLoop(const ExchangeLoop&) = delete;
  ExchangeLoop& operator=(const ExchangeLoop&) = delete;

  // Stops and waits for the thread; afterwards both names are where they were at the start.
  void stop();
  // Exchanges made so far.
  long swaps() const { return swaps_.load(); }
  // The error of an exchange that failed (which ends the loop), 0 while none did.
  int failed() const { return failed_.load(); }

 private:
  std::filesystem::path a_, b_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> swaps_{0};
  std::atomic<int> failed_{0};
  std::thread thread_;
};

}  // namespace tarnwick::testing
