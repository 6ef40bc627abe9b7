#include "terminal/diag/crash_test.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "base/log.hpp"
#include "base/thread.hpp"
#include "crash/crash.hpp"

namespace tarnwick::diag {

void crash_test(std::string_view kind) {
  log::warn("crash test: {}", kind);
  if (kind == "panic") {
    try {
      throw std::runtime_error("crash test (main thread)");
    } catch (...) {
      std::terminate();  // the road of any exception that escapes the UI thread
    }
  } else if (kind == "native") {
    tarnwick::crash::crash_for_test();
  } else if (kind == "background") {
    try {
      base::spawn("crash-test", [] {
        throw std::runtime_error("crash test (background thread)");
      }).detach();
    } catch (...) {
      // A thread that cannot be started is dropped: the test then simply does not happen.
    }
  } else {
    log::warn("unknown crash test {}", kind);
  }
}

}  // namespace tarnwick::diag
