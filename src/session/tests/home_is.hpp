#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick::session::test {

// Sets HOME (or unsets it for none) for one test and puts the old value back.
class HomeIs {
 public:
  explicit HomeIs(const std::optional<std::filesystem::path>& home) {
    if (const char* h = ::getenv("HOME")) old_ = h;
    if (home)
      ::setenv("HOME", home->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  ~HomeIs() {
    if (old_)
      ::setenv("HOME", old_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace tarnwick::session::test
