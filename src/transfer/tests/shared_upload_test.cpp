// Uploads into a folder another account can change, while that account exchanges it with a
// link to the user's ~/.ssh over and over: on an account with a shell nothing lands outside
// the chosen folder, and nothing of the program's is left anywhere.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "i18n/i18n.hpp"
#include "remote.hpp"
#include "testing/cotenant.hpp"
#include "testing/left_behind.hpp"

namespace tarnwick::transfer::test {
namespace {

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct SharedUpload : ::testing::Test {
  t::TempDir dir{"tarnwick-shared-up"};
  fs::path root, ssh_dir, shared, proj, link, local;
  void SetUp() override {
    ::chmod(dir.path().c_str(), 0755);
    root = fs::canonical(dir.path());
    ssh_dir = root / "home/.ssh";
    shared = root / "shared";
    proj = shared / "proj";
    link = shared / ".l";
    local = root / "local";
    fs::create_directories(ssh_dir);
    t::write_file(ssh_dir / "authorized_keys", "my keys");
    fs::create_directories(proj);
    ::chmod(shared.c_str(), 0777);
    ::chmod(proj.c_str(), 0777);
    fs::create_directory_symlink(ssh_dir, link);
    fs::create_directories(local / "tree/inner");
    t::write_file(local / "tree/a", "a");
    t::write_file(local / "tree/inner/b", "b");
  }
};

TEST_F(SharedUpload, WithAShellNothingLandsOutsideTheFolder) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s;
  auto sftp = sftp_on(s.connection);
  const auto home = ssh::sftp::wait(sftp.home());
  ASSERT_TRUE(home);
  const auto staging_before = t::entries_with(*home, ".tarnwick-");
  Queue q(sftp, s.connection);
  q.answer = always(Choice::Skip);
  constexpr int kUploads = 200, kFolders = 10;
  int done = 0, refused = 0;
  std::uint64_t swaps = 0;
  {
    t::SwapLoop cotenant(proj, link);
    for (int i = 0; i < kUploads + kFolders; ++i) {
      const bool folder = i >= kUploads;
      const auto from = folder ? local / "tree" : local / fmt::format("up{}.txt", i);
      if (!folder) t::write_file(from, "uploaded");
      // Listed before the co-tenant's move: where the user chose to upload.
      auto out = q.run(job::Upload{from, proj.string(), proj.string()});
      if (std::holds_alternative<outcome::Done>(out)) ++done;
      // A refusal names the folder and says nothing was done there. (The server itself may
      // fail a request whose path is exchanged under it: "Bad message".)
      if (auto* f = std::get_if<outcome::Failed>(&out);
          f && f->failure.kind == FailureKind::FolderChanged) {
        ++refused;
        // The chosen folder, or one the folder upload made in it.
        EXPECT_EQ(f->failure.detail.rfind(proj.string(), 0), 0u) << f->failure.detail;
        const auto said = i18n::tf(i18n::Key::files_err_changed, {{"folder", f->failure.detail}});
        EXPECT_TRUE(failure_text(f->failure).ends_with(said)) << failure_text(f->failure);
      }
    }
    swaps = cotenant.swaps();
  }
  EXPECT_GT(swaps, 0u);
  EXPECT_GT(done, 0);
  const auto outside = names_in(ssh_dir).size() - 1;
  EXPECT_EQ(names_in(ssh_dir), std::vector<std::string>{"authorized_keys"});
  EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "my keys");
  EXPECT_EQ(t::left_behind(*home, ".tarnwick-", staging_before), std::vector<std::string>{})
      << "a staging folder was left in the home";
  EXPECT_EQ(names_in(shared), (std::vector<std::string>{".l", "proj"}));
  for (const auto& n : names_in(proj))
    EXPECT_EQ(n.find("tarnwick"), std::string::npos) << "left in the folder: " << n;
  std::cout << "uploads " << kUploads + kFolders << ", done " << done << ", refused " << refused
            << ", made in ~/.ssh " << outside << "\n";
}

// A folder the user reached through a link of their own is the user's: uploads go as always,
// without a question.
TEST_F(SharedUpload, AFolderReachedThroughTheUsersOwnLinkAsksNothing) {
  ssh::test::Server s;
  auto sftp = sftp_on(s.connection);
  fs::create_directories(root / "mine/real");
  fs::create_directory_symlink(root / "mine/real", root / "mine/via");
  Queue q(sftp, s.connection);
  q.answer = always(Choice::Skip);
  t::write_file(local / "one.txt", "one");
  auto out = q.run(job::Upload{local / "one.txt", (root / "mine/via").string()});
  EXPECT_EQ(done_path(out), (root / "mine/via/one.txt").string());
  EXPECT_EQ(t::read_file(root / "mine/real/one.txt"), "one");
  for (const auto& line : q.seen) EXPECT_EQ(line.rfind("Ask", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace tarnwick::transfer::test
