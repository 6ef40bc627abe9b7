#pragma once

#include <string_view>

namespace tarnwick::diag {

// "--crash-test KIND": "panic" fails the UI thread (fatal, reported), "background" fails a
// thread named "crash-test" (reported, the program goes on), "native" writes through the null
// address. Any other kind is only logged.
void crash_test(std::string_view kind);

}  // namespace tarnwick::diag
