// A folder shared by a test and the child that runs its death statement.
//
// A child that starts as a fresh process ("threadsafe" death tests) runs the test again from
// its beginning. It finds the folder the parent made in the environment it was started with
// and uses it instead of making its own, so the parent reads what the child wrote there. A
// fresh child carries nothing of earlier tests (an installed logger, threads caught holding a
// lock), which a forked one would.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnwick::testing {

class DeathFolder {
 public:
  explicit DeathFolder(const std::string& tag) : var_("TARNWICK_DEATH_FOLDER_" + tag) {
    if (const char* given = std::getenv(var_.c_str())) {
      path_ = given;
      child_ = true;
      return;
    }
    path_ = std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    ::setenv(var_.c_str(), path_.c_str(), 1);
  }
  ~DeathFolder() {
    if (child_) return;
    ::unsetenv(var_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DeathFolder(const DeathFolder&) = delete;
  DeathFolder& operator=(const DeathFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::string var_;
  std::filesystem::path path_;
  bool child_ = false;
};

}  // namespace tarnwick::testing
