/*
 * Tries shells::detect on list files written into a temporary folder, and shells::quoted on single
 * paths. The fixture lays out the programs, each test writes its own list, and most results are
 * compared whole, order included. Where a list yields nothing usable, the expected answer is
 * /bin/sh if this computer has it, otherwise nothing.
 */
#include "pty/shells.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/process.hpp"

namespace tarnwick::pty {
namespace {

namespace fs = std::filesystem;
using shells::Found;

// A small file tree standing in for /bin, /usr/bin and friends.
class ShellsDetect : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "opt/my shells");
    for (auto name : {"bin/bash", "bin/dash", "bin/tmux", "bin/nologin", "opt/my shells/zsh"})
      testing::write_file(root_ / name, "#!/bin/true\n", fs::perms(0755));
    // Makes usrbin/bash and bin/bash one real file under two paths, as where /bin and /usr/bin are
    // merged.
    fs::create_directory_symlink(root_ / "bin", root_ / "usrbin");
    fs::create_directory(root_ / "sub");
  }
  std::string p(const std::string& rel) const { return (root_ / rel).string(); }
  fs::path list(const std::string& text) {
    // Each call overwrites the same file, so a list must be used before the next one is made.
    testing::write_file(root_ / "shells", text);
    return root_ / "shells";
  }

  testing::TempDir dir_;
  fs::path root_;
};

TEST_F(ShellsDetect, LoginShellFirstAndEachFileOnce) {
  // Besides bash under both paths, the list holds tmux and nologin, which exist and are executable
  // but must be left out. Only dash is added to the login shell.
  auto file =
      list("# comment\n" + p("bin/bash") + "\n" + p("usrbin/bash") + "\r\n  " + p("bin/tmux") +
           "  \n" + p("bin/nologin") + "\n\n" + p("bin/dash") + "\nrelative/sh\n");
  auto found = shells::detect(file, p("bin/bash"));
  std::vector<Found> want = {
      {"shell:" + p("bin/bash"), "bash", p("bin/bash") + " -l"},
      {"shell:" + p("bin/dash"), "dash", p("bin/dash")},
  };
  EXPECT_EQ(found, want);
}

TEST_F(ShellsDetect, ListOrderWithoutLoginShell) {
  // Of two paths to one file the first listed wins, and the id and command keep that path
  // unresolved.
  auto file = list(p("bin/dash") + "\n" + p("usrbin/bash") + "\n" + p("bin/bash") + "\n");
  auto found = shells::detect(file, std::nullopt);
  std::vector<Found> want = {
      {"shell:" + p("bin/dash"), "dash", p("bin/dash")},
      {"shell:" + p("usrbin/bash"), "bash", p("usrbin/bash")},
  };
  EXPECT_EQ(found, want);
}

TEST_F(ShellsDetect, PathWithSpaceIsQuoted) {
  auto found = shells::detect(list(p("opt/my shells/zsh") + "\n"), std::nullopt);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "zsh");
  EXPECT_EQ(found[0].command, "\"" + p("opt/my shells/zsh") + "\"");
}

TEST_F(ShellsDetect, UnusableCandidatesAreSkipped) {
  // A relative login shell, a folder, a missing file and a file that is not text.
  auto found = shells::detect(list(p("sub") + "\n" + p("bin/missing") + "\n"), "bin/bash");
  auto fallback = fs::is_regular_file("/bin/sh")
                      ? std::vector<Found>{{"shell:/bin/sh", "sh", "/bin/sh"}}
                      : std::vector<Found>{};
  EXPECT_EQ(found, fallback);
  // The bytes that are not text spoil the whole list: even dash, on the line before them, is not
  // offered.
  EXPECT_EQ(shells::detect(list(p("bin/dash") + "\n\xff\xfe\n"), std::nullopt), fallback);
  EXPECT_EQ(shells::detect(root_ / "absent", std::nullopt), fallback);
}

TEST(ShellsQuoted, Cases) {
  EXPECT_EQ(shells::quoted("/bin/bash"), "/bin/bash");
  EXPECT_EQ(shells::quoted("/opt/a b/sh"), "\"/opt/a b/sh\"");
  EXPECT_EQ(shells::quoted("/opt/a\"b"), "/opt/a\"b");
}

}  // namespace
}  // namespace tarnwick::pty
