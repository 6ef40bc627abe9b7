// "Overwrite" of an upload against a real sshd whose SFTP runs as nobody: the server's file
// system then refuses what it refuses a user, and the one check the editor's save shares
// refuses what the file system would let through (another user's file, a read-only one).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>

#include "i18n/i18n.hpp"
#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

constexpr uid_t kNobody = 65534;

// SFTP as nobody, started in a folder of nobody's own: there SFTP's user is found to be nobody,
// and nobody's folders are the user's alone.
t::SshdOptions as_nobody() {
  static t::TempDir start{"tarnwick-nobody"};
  ::chmod(start.path().c_str(), 0755);
  EXPECT_EQ(::chown(start.path().c_str(), kNobody, kNobody), 0);
  t::SshdOptions o;
  o.sftp =
      "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /usr/lib/openssh/sftp-server "
      "-d " +
      start.path().string();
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

// The user browsed to a shared folder; before the upload runs (or, merging, inside the folder
// merged into) a co-tenant swaps it for a link to the user's ~/.ssh. The upload is pinned to
// the folder as it was listed: the first question names where the folder leads now, and a
// no writes nothing there, whatever the user answers to the clash questions that would follow.
TEST(Overwrite, AFolderSwappedAfterItWasListedIsNotWrittenThrough) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s{as_nobody()};
  auto sftp = sftp_on(s.connection);
  t::TempDir root{"tarnwick-overwrite"};
  ::chmod(root.path().c_str(), 0755);
  const auto shared = root.path() / "shared", ssh_dir = root.path() / "home" / ".ssh";
  const auto local = root.path() / "local";
  fs::create_directories(local / "site" / "sub");
  for (const auto& f :
       {local / "authorized_keys", local / "new_key", local / "site" / "sub" / "authorized_keys"})
    t::write_file(f, "the upload");

  struct Case {
    const char* name;
    fs::path upload;
    const char* swapped;  // below `shared`
    const char* into;     // the folder the job names, below `shared`
    Choice folder_answer;
    const char* lands;  // below ~/.ssh, when the user agrees to the new place
    bool merge_asked;   // the folder "site" met first, and merged into
  } cases[] = {
      {"a file over a clash", local / "authorized_keys", "proj", "proj", Choice::Skip, nullptr,
       false},
      {"a new file", local / "new_key", "proj", "proj", Choice::Skip, nullptr, false},
      {"a merge into a swapped subfolder", local / "site", "site/sub", "", Choice::Skip, nullptr,
       true},
      {"a new file, agreed", local / "new_key", "proj", "proj", Choice::Overwrite, "new_key",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root.path() / "home");
    fs::remove_all(shared);
    fs::create_directories(ssh_dir);
    const auto swapped = shared / c.swapped;
    fs::create_directories(swapped);
    t::write_file(swapped / "authorized_keys", "shared keys");
    t::write_file(ssh_dir / "authorized_keys", "my keys");
    for (const auto& p : {root.path() / "home", ssh_dir, ssh_dir / "authorized_keys"})
      ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    for (auto& e : fs::recursive_directory_iterator(shared))
      ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
    // As the files tab listed it, then swapped.
    const auto into = (shared / c.into).lexically_normal();
    const std::string listed = fs::canonical(into).string();
    fs::rename(swapped, shared / "was");
    fs::create_symlink(ssh_dir, swapped);

    Queue q(sftp, s.connection);
    std::vector<std::string> asked;
    q.answer = [&](const event::Ask& a) {
      asked.push_back(
          fmt::format("{} {}", a.folder_moved ? "folder" : "name", a.moved.value_or("-")));
      return std::optional<Answer>(
          Answer{false, a.folder_moved ? c.folder_answer : Choice::Overwrite});
    };
    auto dir = into.string();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    auto out = q.run(job::Upload{c.upload, dir, listed});
    std::vector<std::string> questions{"folder " + fs::canonical(ssh_dir).string()};
    if (c.merge_asked) questions.insert(questions.begin(), "name -");
    EXPECT_EQ(asked, questions) << "asked where the folder leads now, and nothing after a no";
    EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "my keys");
    EXPECT_EQ(t::read_file(shared / "was" / "authorized_keys"), "shared keys");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(ssh_dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    if (!c.lands) {
      EXPECT_FALSE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
      EXPECT_EQ(left, std::vector<std::string>{"authorized_keys"}) << "nothing written there";
    } else {
      EXPECT_EQ(done_path(out), (swapped / c.lands).string());
      EXPECT_EQ(t::read_file(ssh_dir / c.lands), "the upload") << "as the user agreed";
    }
  }
}

// A folder merged into is swapped for a link to the user's ~/.ssh while an earlier file of the
// walk asks its question. Every later write of the walk is checked against the folder first: a
// file that clashes there is not asked about as if it were the shared one, a subfolder is not
// made there, and a cancel does not remove the user's files of the names the walk made, so
// nothing at all in ~/.ssh is touched.
TEST(Overwrite, AFolderSwappedWhileAnEarlierFileAsksGetsNothingDoneInIt) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s{as_nobody()};
  auto sftp = sftp_on(s.connection);
  t::TempDir root{"tarnwick-overwrite"};
  ::chmod(root.path().c_str(), 0755);
  const auto shared = root.path() / "shared", ssh_dir = root.path() / "home" / ".ssh";
  const auto site = shared / "site", local = root.path() / "local" / "site";

  struct Case {
    const char* name;
    std::vector<const char*> files;  // below the local folder, in walk order
    const char* asks;  // the file whose question the swap happens in; it is there already
    bool cancel;       // the job is cancelled in that question, which is answered Keep both
    const char* next;  // the file whose folder question follows; none after a cancel
  } cases[] = {
      // The walk waits for "big" (a full window of bytes) before it goes on, so the swap comes
      // before the subfolder "d" is reached.
      {"a subfolder", {"big", "c.txt", "d/x"}, "big", false, "c.txt"},
      {"a file that clashes there too", {"a", "authorized_keys"}, "a", false, "authorized_keys"},
      // "b" was made before the swap; the cancel removes what the walk made after "a".
      {"a cancel", {"a", "b"}, "a", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* d : {"home", "shared", "local"}) fs::remove_all(root.path() / d);
    fs::create_directories(ssh_dir);
    fs::create_directories(site);
    fs::create_directories(local);
    for (const char* f : c.files) {
      fs::create_directories((local / f).parent_path());
      t::write_file(local / f, "the upload");
    }
    if (std::string(c.asks) == "big") fs::resize_file(local / "big", 8 << 20);
    t::write_file(site / c.asks, "shared");
    t::write_file(site / "authorized_keys", "shared keys");
    t::write_file(ssh_dir / "authorized_keys", "my keys");
    t::write_file(ssh_dir / "b", "my b");
    for (const auto& p : {root.path() / "home", ssh_dir, ssh_dir / "authorized_keys", ssh_dir / "b",
                          shared, site, site / c.asks, site / "authorized_keys"})
      ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);

    Queue q(sftp, s.connection);
    std::vector<std::string> asked;
    q.answer = [&](const event::Ask& a) {
      asked.push_back(fmt::format("{} {} {}", a.folder_moved ? "folder" : "name", a.name,
                                  a.moved.value_or("-")));
      if (a.name == c.asks) {
        fs::rename(site, shared / "was");
        fs::create_symlink(ssh_dir, site);
        if (c.cancel) q.q.cancel(a.id);
        return std::optional<Answer>(Answer{false, c.cancel ? Choice::KeepBoth : Choice::Skip});
      }
      return std::optional<Answer>(
          Answer{false, a.folder_moved ? Choice::Skip : Choice::Overwrite});
    };
    auto out = q.run(job::Upload{local, shared.string(), fs::canonical(shared).string()});
    std::vector<std::string> questions{"name site -", fmt::format("name {} -", c.asks)};
    if (c.next)
      questions.push_back(fmt::format("folder {} {}", c.next, fs::canonical(ssh_dir).string()));
    EXPECT_EQ(asked, questions)
        << "the next write asks where the folder leads, and nothing is asked after a no";
    EXPECT_EQ(c.cancel ? debug(out) : done_path(out), c.cancel ? "Cancelled" : site.string());
    EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "my keys");
    EXPECT_EQ(t::read_file(ssh_dir / "b"), "my b");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(ssh_dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"authorized_keys", "b"})) << "nothing made there";
  }
}

// The folder chosen is swapped for a link to ~/.ssh while the user answers the clash of the
// folder uploaded into it: the copy under a free name is not made there without a yes, and a
// no ends the job as skipped.
TEST(Overwrite, AFolderSwappedWhileItsClashIsAnsweredGetsNoFolderMade) {
  i18n::set_locale(i18n::Locale::english());
  ssh::test::Server s{as_nobody()};
  auto sftp = sftp_on(s.connection);
  t::TempDir root{"tarnwick-overwrite"};
  ::chmod(root.path().c_str(), 0755);
  const auto proj = root.path() / "proj", ssh_dir = root.path() / "home" / ".ssh";
  fs::create_directories(root.path() / "local" / "site");
  t::write_file(root.path() / "local" / "site" / "x", "the upload");
  fs::create_directories(proj / "site");
  fs::create_directories(ssh_dir);
  t::write_file(ssh_dir / "authorized_keys", "my keys");
  for (const auto& p : {root.path() / "home", ssh_dir, ssh_dir / "authorized_keys", proj})
    ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);

  Queue q(sftp, s.connection);
  std::vector<std::string> asked;
  q.answer = [&](const event::Ask& a) {
    asked.push_back(
        fmt::format("{} {}", a.folder_moved ? "folder" : "name", a.moved.value_or("-")));
    if (!a.folder_moved) {
      fs::rename(proj, root.path() / "was");
      fs::create_symlink(ssh_dir, proj);
    }
    return std::optional<Answer>(Answer{false, a.folder_moved ? Choice::Skip : Choice::KeepBoth});
  };
  auto out = q.run(
      job::Upload{root.path() / "local" / "site", proj.string(), fs::canonical(proj).string()});
  EXPECT_EQ(asked,
            (std::vector<std::string>{"name -", "folder " + fs::canonical(ssh_dir).string()}));
  EXPECT_TRUE(std::holds_alternative<outcome::Skipped>(out)) << debug(out);
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(ssh_dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"authorized_keys"});
}

}  // namespace
}  // namespace tarnwick::transfer::test
