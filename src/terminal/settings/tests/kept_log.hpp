#pragma once
// The lines the program logs at info level and above, kept for the tests to read, and a folder
// nothing can be written into, even by root (who runs these tests and ignores mode bits).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "testing/kept_log.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings::testing {

inline tarnwick::testing::KeptLog& kept_log() {
  bool mine = false;
  auto& k = tarnwick::testing::kept_log(&mine);
  EXPECT_TRUE(mine) << "another logger took the process first";
  return k;
}

// Mode 0555 and, for root, the immutable flag; both undone when it goes.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms(0555));
    if (::geteuid() == 0)
      immutable_ = tarnwick::testing::run({"chattr", "+i", dir_.string()}).exit_code == 0;
  }
  ~ReadOnlyFolder() {
    if (immutable_) tarnwick::testing::run({"chattr", "-i", dir_.string()});
    std::filesystem::permissions(dir_, std::filesystem::perms(0700));
  }
  // False when root could still write into it (no immutable flag on this file system).
  bool holds() const { return ::geteuid() != 0 || immutable_; }

 private:
  std::filesystem::path dir_;
  bool immutable_ = false;
};

}  // namespace tarnwick::settings::testing
