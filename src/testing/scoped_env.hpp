// An environment variable set for as long as a test needs it, and put back as it was after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tarnwick::testing {

class ScopedEnv {
 public:
  // Sets the variable, or unsets it when the value is nothing.
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* was = std::getenv(name_.c_str())) old_ = was;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tarnwick::testing
