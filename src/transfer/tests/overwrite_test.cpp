// "Overwrite" of an upload against a real sshd whose SFTP runs as nobody: the server's file
// system then refuses what it refuses a user, and the one check the editor's save shares
// refuses what the file system would let through (another user's file, a read-only one).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "i18n/i18n.hpp"
#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

constexpr uid_t kNobody = 65534;

t::SshdOptions as_nobody() {
  t::SshdOptions o;
  o.sftp =
      "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /usr/lib/openssh/sftp-server";
  return o;
}

TEST(Overwrite, AnUploadReplacesOnlyAFileTheUserOwnsAndMayWrite) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s{as_nobody()};
  auto sftp = sftp_on(s.connection);
  t::TempDir root{"tarnwick-overwrite"};
  ::chmod(root.path().c_str(), 0755);
  // A folder everyone may write, as /tmp or a shared project folder.
  const auto shared = root.path() / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0777);
  const auto local = root.path() / "local";
  fs::create_directory(local);

  struct Case {
    const char* name;
    uid_t owner;
    unsigned mode;
    const char* refused;  // the row's text; empty: replaced
  } cases[] = {
      {"root.txt", 0, 0644, "root.txt belongs to root and is read-only for you: not replaced"},
      {"open.txt", 0, 0666,
       "open.txt belongs to root: replacing it would make it yours, so it was not replaced"},
      {"locked.txt", kNobody, 0444, "locked.txt is read-only: not replaced"},
      {"mine.txt", kNobody, 0640, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto there = shared / c.name;
    t::write_file(there, "old");
    ASSERT_EQ(::chown(there.c_str(), c.owner, c.owner), 0);
    ::chmod(there.c_str(), c.mode);
    t::write_file(local / c.name, "new");
    ::chmod((local / c.name).c_str(), 0644);

    Queue q(sftp, s.connection);
    q.answer = always(Choice::Overwrite);
    auto out = q.run(job::Upload{local / c.name, shared.string()});
    struct stat st;
    ASSERT_EQ(::stat(there.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner) << "the owner stays";
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "the bits stay";
    if (*c.refused) {
      ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
      EXPECT_EQ(failure_text(std::get<outcome::Failed>(out).failure), c.refused);
      EXPECT_EQ(t::read_file(there), "old");
    } else {
      EXPECT_EQ(done_path(out), there.string());
      EXPECT_EQ(t::read_file(there), "new");
    }
  }
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(shared)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"locked.txt", "mine.txt", "open.txt", "root.txt"}))
      << "no hidden file stays behind";
}

// An answer covers the place it was given for. Between the question and the write a co-tenant
// swaps the shared folder (or the folder merged into) for a link to the user's ~/.ssh: the
// upload asks again, naming where the name leads now, even when the first answer was given
// for the rest of the batch, and writes nothing there without a second Overwrite.
TEST(Overwrite, AnAnswerCoversOnlyThePlaceItWasGivenFor) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s{as_nobody()};
  auto sftp = sftp_on(s.connection);
  t::TempDir root{"tarnwick-overwrite"};
  ::chmod(root.path().c_str(), 0755);
  const auto shared = root.path() / "shared", ssh_dir = root.path() / "home" / ".ssh";
  const auto local = root.path() / "local";
  fs::create_directories(local / "site");
  t::write_file(local / "authorized_keys", "the upload");
  t::write_file(local / "site" / "authorized_keys", "the upload");

  struct Case {
    const char* name;
    bool folder;  // upload the folder "site" and merge, rather than the file
    bool rest;    // the first answer holds for the rest of the batch
    Choice second;
  } cases[] = {
      {"a file, then Skip", false, false, Choice::Skip},
      {"a file, for the rest, then Skip", false, true, Choice::Skip},
      {"a file, then Overwrite there too", false, false, Choice::Overwrite},
      {"a merge, then Skip", true, false, Choice::Skip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root.path() / "home");
    fs::remove_all(shared);
    fs::create_directories(ssh_dir);
    const auto proj = c.folder ? shared / "site" : shared / "proj";
    fs::create_directories(proj);
    t::write_file(proj / "authorized_keys", "shared keys");
    t::write_file(ssh_dir / "authorized_keys", "my keys");
    for (const auto& p : {root.path() / "home", ssh_dir, shared, proj, proj / "authorized_keys",
                          ssh_dir / "authorized_keys"})
      ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);

    Queue q(sftp, s.connection);
    std::vector<std::optional<std::string>> asked;
    q.answer = [&](const event::Ask& a) {
      asked.push_back(a.moved);
      if (asked.size() == 1) {
        fs::rename(proj, shared / "was");
        fs::create_symlink(ssh_dir, proj);
        return std::optional<Answer>(Answer{c.rest, Choice::Overwrite});
      }
      return std::optional<Answer>(Answer{false, c.second});
    };
    auto out = c.folder ? q.run(job::Upload{local / "site", shared.string()})
                        : q.run(job::Upload{local / "authorized_keys", proj.string()});
    const auto now = c.folder ? fs::canonical(ssh_dir).string()
                              : fs::canonical(ssh_dir / "authorized_keys").string();
    ASSERT_EQ(asked.size(), 2u) << debug(out);
    EXPECT_EQ(asked[0], std::nullopt);
    EXPECT_EQ(asked[1], now) << "the question names the new place";
    EXPECT_EQ(t::read_file(shared / "was" / "authorized_keys"), "shared keys");
    if (c.second == Choice::Skip) {
      EXPECT_TRUE(std::holds_alternative<outcome::Skipped>(out)) << debug(out);
      EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "my keys");
    } else {
      EXPECT_EQ(done_path(out), (proj / "authorized_keys").string());
      EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "the upload") << "as the user chose";
    }
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(ssh_dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"authorized_keys"}) << "no hidden file stays";
  }
}

}  // namespace
}  // namespace tarnwick::transfer::test
