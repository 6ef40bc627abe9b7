// A folder delete in a folder another account can change, while that account swaps the
// subfolders for links to the user's home just as the delete comes to them.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <mutex>

#include "server.hpp"
#include "sftp_peers.hpp"
#include "testing/cotenant.hpp"

namespace tarnwick::ssh::sftp::test {
namespace {

using ssh::test::Server;
using namespace std::chrono_literals;

constexpr int kFolders = 16;
constexpr int kFiles = 200;

// Every file under `root` with its bytes, links as where they lead.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const auto rel = fs::relative(it->path(), root).string();
    if (it->is_symlink())
      out[rel] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      out[rel] = t::read_file(it->path());
    else
      out[rel] = "/";
  }
  return out;
}

// The user's home with a key, and `shared/proj` of 16 folders of 200 files, all open to any
// account; beside proj, in the shared folder, a link to the home for each subfolder, for the
// co-tenant to exchange with it.
struct SharedDelete : ::testing::Test {
  t::TempDir dir{"tarnwick-shared-rm"};
  fs::path root, home, shared, proj;

  void SetUp() override {
    ::chmod(dir.path().c_str(), 0755);
    root = fs::canonical(dir.path());
    home = root / "home";
    shared = root / "shared";
    proj = shared / "proj";
    fs::create_directories(home / ".ssh");
    t::write_file(home / ".ssh/authorized_keys", "ssh-ed25519 AAAA my key\n");
    for (int i = 0; i < 50; ++i) t::write_file(home / fmt::format("f{}", i), "mine");
  }
  std::string sub(int i) const { return fmt::format("s{}", i); }
  fs::path link(int i) const { return shared / fmt::format(".l{}", i); }
  void build() {
    fs::remove_all(shared);
    fs::create_directories(proj);
    ::chmod(shared.c_str(), 0777);
    ::chmod(proj.c_str(), 0777);
    for (int i = 0; i < kFolders; ++i) {
      fs::create_directory(proj / sub(i));
      ::chmod((proj / sub(i)).c_str(), 0777);
      for (int f = 0; f < kFiles; ++f) t::write_file(proj / sub(i) / fmt::format("x{}", f), "x");
      fs::create_directory_symlink(home, link(i));
    }
  }
  // The subfolders in the order the server lists them, which is the order a walk takes.
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(proj)) out.push_back(e.path().filename().string());
    return out;
  }
  int index_of(const std::string& name) const { return std::stoi(name.substr(1)); }
};

// As each subfolder goes, the next one is exchanged with its link, back and forth for a few
// milliseconds: a walk that looks at a folder and then lists it by name lists the home.
TEST_F(SharedDelete, WithAShellNothingOutsideTheTreeIsTouched) {
  Server s;
  auto sftp = done(open(s.connection));
  ASSERT_TRUE(sftp) << sftp.error();
  const auto before = snapshot(home);
  int touched = 0, swapped_rounds = 0;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    build();
    const auto walk = order();
    std::atomic<int> swaps{0};
    {
      t::Watcher cotenant(proj, IN_DELETE | IN_ONLYDIR,
                          [&](const std::string& name, std::uint32_t mask) {
                            if (!(mask & IN_ISDIR)) return;
                            auto at = std::find(walk.begin(), walk.end(), name);
                            if (at == walk.end() || at + 1 == walk.end()) return;
                            const int next = index_of(*(at + 1));
                            const auto until = std::chrono::steady_clock::now() + 5ms;
                            while (std::chrono::steady_clock::now() < until)
                              if (t::exchange(proj / sub(next), link(next))) ++swaps;
                          });
      auto removed = done(sftp->remove(proj.string()));
      if (!removed) {
        EXPECT_NE(removed.error().kind, SftpErrorKind::Stopped) << removed.error();
      }
    }
    if (swaps > 0) ++swapped_rounds;
    if (snapshot(home) != before) {
      ++touched;
      ADD_FAILURE() << "round " << round << " changed the home";
      fs::remove_all(home);
      fs::create_directories(home / ".ssh");
      for (const auto& [rel, bytes] : before)
        if (bytes != "/") t::write_file(home / rel, bytes);
    }
  }
  EXPECT_EQ(touched, 0) << "of " << kRounds;
  EXPECT_GT(swapped_rounds, 0) << "the co-tenant never came between";
  EXPECT_EQ(t::read_file(home / ".ssh/authorized_keys"), "ssh-ed25519 AAAA my key\n");
  std::cout << "rounds " << kRounds << ", touched outside " << touched << ", rounds swapped "
            << swapped_rounds << "\n";
}

// SFTP alone: once the delete is inside the first subfolder, every other one is exchanged for a
// link to the home. The delete stops at the first of them it comes to and names it.
TEST_F(SharedDelete, SftpOnlyStopsAtTheFirstSwappedFolder) {
  Server s(t::SshdOptions{.config = {"ForceCommand internal-sftp"}});
  auto sftp = done(open(s.connection));
  ASSERT_TRUE(sftp) << sftp.error();
  const auto before = snapshot(home);
  constexpr int kRounds = 3;
  int touched = 0;
  for (int round = 0; round < kRounds; ++round) {
    build();
    std::mutex mu;
    std::optional<std::string> first;
    std::optional<ssh::sftp::Outcome<void>> removed;
    {
      t::Watcher cotenant(proj, IN_OPEN | IN_ONLYDIR,
                          [&](const std::string& name, std::uint32_t mask) {
                            std::lock_guard lock(mu);
                            if (!(mask & IN_ISDIR) || name.empty() || first) return;
                            first = name;
                            for (int i = 0; i < kFolders; ++i)
                              if (sub(i) != name) t::exchange(proj / sub(i), link(i));
                          });
      removed.emplace(done(sftp->remove(proj.string())));
    }
    ASSERT_TRUE(first) << "the delete never entered a subfolder";
    ASSERT_FALSE(*removed);
    EXPECT_EQ(removed->error().kind, SftpErrorKind::Stopped) << removed->error();
    const auto at = fs::path(removed->error().message);
    EXPECT_EQ(at.parent_path(), proj);
    EXPECT_NE(at.filename().string(), *first);
    EXPECT_TRUE(fs::is_symlink(at)) << at << " was not one of the swapped";
    EXPECT_FALSE(fs::exists(proj / *first)) << "the folder before the swaps is deleted";
    if (snapshot(home) != before) ++touched;
  }
  EXPECT_EQ(touched, 0) << "of " << kRounds;
  std::cout << "rounds " << kRounds << ", touched outside " << touched << "\n";
}

}  // namespace
}  // namespace tarnwick::ssh::sftp::test
