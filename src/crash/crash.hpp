#pragma once

// Native crash capture. A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) runs a handler
// on an alternate stack that writes the prepared header and one or two lines to the prepared
// report path, using only open/write/close and a fixed buffer, then lets the signal end the
// process. Nothing here allocates or locks once installed.

#include <cstddef>
#include <string_view>

namespace tarnwick::crash {

// Prepares the report and installs the handlers. False when the path holds a NUL byte, when
// it was already installed, or when any of the five handlers could not be installed.
bool install(std::string_view report_path, std::string_view header);

// A fatal panic has been reported already: the handler then writes nothing.
void mark_handled();

// Writes through the null address; aborts should that return.
[[noreturn]] void crash_for_test();

// Gives every thread that calls it an alternate stack of its own, so that a stack overflow on
// that thread still reaches the handler. The main thread gets one from install.
void prepare_thread();

// The texts the report uses for a signal.
std::string_view signal_text(int signal);

namespace buf {

// A fixed 512-byte line: text is copied as far as it fits, cut back to the last whole UTF-8
// character; writing never fails.
class Line {
 public:
  static constexpr std::size_t CAPACITY = 512;
  void write(std::string_view text);
  void write_hex(unsigned long value);  // "0x" and lower-case digits
  void clear() { len_ = 0; }
  std::string_view view() const { return {data_, len_}; }

 private:
  char data_[CAPACITY] = {};
  std::size_t len_ = 0;
};

}  // namespace buf
}  // namespace tarnwick::crash
