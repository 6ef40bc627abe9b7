// Folders another account can change: how one is told apart, whether the account's shell is the
// same user as SFTP, and acts from inside a checked folder by names nobody can turn into
// something else. Over a real sshd on 127.0.0.1.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server.hpp"
#include "sftp_peers.hpp"
#include "ssh/sftp/shared.hpp"
#include "testing/left_behind.hpp"
#include "testing/tree.hpp"

namespace tarnwick::ssh::sftp::test {
namespace {

using ssh::test::Server;

// Giving an entry to this uid and gid with chown needs root, so the test that does it asserts the
// result instead of carrying on with a folder that is still the user's.
constexpr std::uint32_t kNobody = 65534;
// Runs the SFTP server under another uid while the login shell keeps the account's own, which
// makes the two disagree about who acts. setpriv refuses --regid unless it is also told what to do
// with the supplementary groups, hence --clear-groups.
constexpr const char* kAsNobody =
    "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /usr/lib/openssh/sftp-server";

// Builds what a server would report for a folder. The mode may carry the sticky bit as well as the
// permissions, and the gid is set to the same number as the uid.
Attrs folder(std::uint32_t uid, std::uint32_t mode) {
  Attrs a;
  a.uid = uid;
  a.gid = uid;
  a.permissions = kTypeFolder | mode;
  return a;
}

// Each row settles on the owner first, then on the write bits for group and others. 0775 has 0020
// set and is Shared even though the group is the user's own 1000. 01777 is Sticky when root owns
// it but Shared when 1001 does. 01755 opens writing to nobody else, so its sticky bit changes
// nothing and the folder is Alone.
TEST(SharedFolders, HoldFollowsOwnerAndWhoMayWrite) {
  const Identity me{1000, {1000, 27}};
  Attrs link = folder(1000, 0777);
  link.permissions = kTypeLink | 0777;
  // An owner but no permissions: writing by others cannot be ruled out, so the answer has to be
  // Shared.
  Attrs bare;
  bare.uid = 1000;
  struct Case {
    const char* name;
    Attrs attrs;
    std::optional<Identity> me;
    Hold hold;
  } cases[] = {
      {"the user's own", folder(1000, 0700), me, Hold::Alone},
      {"root's", folder(0, 0755), me, Hold::Alone},
      {"root's, the user unknown", folder(0, 0755), std::nullopt, Hold::Alone},
      {"the user's, the user unknown", folder(1000, 0755), std::nullopt, Hold::Shared},
      {"another account's, read-only", folder(1001, 0755), me, Hold::Shared},
      {"the user's, group-writable", folder(1000, 0775), me, Hold::Shared},
      {"the user's, world-writable", folder(1000, 0757), me, Hold::Shared},
      {"root's, sticky and open to all", folder(0, 01777), me, Hold::Sticky},
      {"another's, sticky", folder(1001, 01777), me, Hold::Shared},
      {"the user's, sticky but writable by none", folder(1000, 01755), me, Hold::Alone},
      {"a link", link, me, Hold::Shared},
      {"no mode", bare, me, Hold::Shared},
  };
  for (const auto& c : cases) EXPECT_EQ(hold_of(c.attrs, c.me), c.hold) << c.name;
  // Uid 1001 is neither root nor the user's 1000, so the entry fails however tight its mode is.
  // Root's entry passes even when the user's identity is unknown.
  Attrs nobody_owns = folder(1001, 0644);
  EXPECT_TRUE(owned_by_user(folder(0, 0644), std::nullopt));
  EXPECT_FALSE(owned_by_user(nobody_owns, me));
  EXPECT_TRUE(owned_by_user(folder(1000, 0600), me));
}

// One bad name anywhere spoils the whole script: inside_script gives nothing back rather than a
// script without that act. The loop tries each bad name as an act's first name and then as the
// second name of a Rename.
TEST(SharedFolders, OnlySingleNamesMakeAScript) {
  for (const char* bad : {"", ".", "..", "a/b", "/abs", "x/"}) {
    EXPECT_FALSE(single_name(bad)) << bad;
    EXPECT_FALSE(inside_script("/srv", {Act{Act::Kind::RemoveTree, bad, ""}}, "t")) << bad;
    EXPECT_FALSE(inside_script("/srv", {Act{Act::Kind::Rename, "ok", bad}}, "t")) << bad;
  }
  // The explicit length keeps the NUL and the b after it. Built from the bare literal, the string
  // would stop at "a", which is a perfectly good name.
  EXPECT_FALSE(single_name(std::string("a\0b", 3)));
  EXPECT_FALSE(inside_script("relative", {Act{Act::Kind::RemoveFile, "x", ""}}, "t"));
  // MoveIn takes its source as a full path, since the source lies outside the folder, while Rename
  // takes a second single name within it.
  EXPECT_FALSE(inside_script("/srv", {Act{Act::Kind::MoveIn, "x", "relative/from"}}, "t"));
  // Inside single quotes a shell gives no character a special meaning, but a single quote cannot
  // appear there. So the word is closed, an escaped quote is added and the word is opened again.
  EXPECT_EQ(shell_word("it's"), "'it'\\''s'");
}

// A real sshd whose user is the test's (root), with a folder another account writes.
struct Shared : ::testing::Test {
  t::TempDir dir{"tarnwick-shared"};
  std::string at(const std::string& rel) const { return (dir.path() / rel).string(); }
  // With 0755 others may enter and read but not write. Were group or world write on, standing
  // would stop at this folder and the paths below it would all name the same culprit.
  void SetUp() override { ::chmod(dir.path().c_str(), 0755); }
};

TEST_F(Shared, AShellCountsOnlyWhenItIsTheSameUserAsSftp) {
  struct Case {
    const char* name;
    t::SshdOptions options;
    bool shell;
  } cases[] = {
      {"a plain login", {}, true},
      {"a forced SFTP login", t::SshdOptions{.config = {"ForceCommand internal-sftp"}}, false},
      {"SFTP as another user", t::SshdOptions{.sftp = kAsNobody}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server s(c.options);
    auto sftp = done(open(s.connection));
    ASSERT_TRUE(sftp) << sftp.error();
    auto start = done(sftp->home());
    ASSERT_TRUE(start);
    // Taken before has_shell runs, so that entries already in the login folder are not blamed on
    // the probe.
    const auto before = t::entries_with(*start, ".tarnwick-");
    auto shell = done(has_shell(*sftp));
    ASSERT_TRUE(shell) << shell.error();
    EXPECT_EQ(*shell, c.shell);
    // Without a matching shell, identity still has to return without an error; a uid and groups
    // are demanded just for the plain login.
    auto me = done(identity(*sftp));
    ASSERT_TRUE(me) << me.error();
    if (c.shell) {
      ASSERT_TRUE(*me);
      EXPECT_EQ((*me)->uid, ::getuid());
      EXPECT_FALSE((*me)->groups.empty());
    }
    // The probe leaves nothing behind in the login folder.
    auto home = done(sftp->home());
    ASSERT_TRUE(home);
    EXPECT_EQ(t::left_behind(*home, ".tarnwick-", before), std::vector<std::string>{});
  }
}

// The answer names the outermost folder at fault, not the one asked about: open/inside is reported
// as open. For sticky/theirs the blame falls on sticky, because the entry on the way down belongs
// to someone else, while sticky/mine passes since others cannot rename or remove the user's entry
// there.
TEST_F(Shared, StandingNamesTheFirstFolderAnotherAccountCanChange) {
  Server s;
  auto sftp = done(open(s.connection));
  ASSERT_TRUE(sftp) << sftp.error();
  // These get their modes from the umask, so own and deeper count as Alone as long as it takes
  // away write for group and others. The open and sticky modes need chmod, because a umask would
  // trim them at creation.
  fs::create_directories(dir.path() / "own/deeper");
  fs::create_directories(dir.path() / "open/inside");
  fs::create_directories(dir.path() / "sticky/mine");
  fs::create_directories(dir.path() / "sticky/theirs");
  ::chmod(at("open").c_str(), 0777);
  ::chmod(at("sticky").c_str(), 01777);
  ASSERT_EQ(::chown(at("sticky/theirs").c_str(), kNobody, kNobody), 0);
  // open_at is compared as text, so the expected paths are spelled with links resolved.
  const auto root = fs::canonical(dir.path()).string();
  struct Case {
    std::string folder;
    bool alone;
    std::optional<std::string> open_at;
  } cases[] = {
      {root + "/own/deeper", true, std::nullopt},
      {root + "/open", false, root + "/open"},
      {root + "/open/inside", false, root + "/open"},
      {root + "/sticky/mine", true, std::nullopt},
      {root + "/sticky/theirs", false, root + "/sticky"},
  };
  for (const auto& c : cases) {
    auto st = done(standing(*sftp, c.folder));
    ASSERT_TRUE(st) << c.folder << ": " << st.error();
    EXPECT_EQ(st->alone(), c.alone) << c.folder;
    EXPECT_EQ(st->open_at, c.open_at) << c.folder;
  }
  // An entry of a sticky folder holds when it is the user's, and a new name never does.
  auto sticky = done(standing(*sftp, root + "/sticky"));
  ASSERT_TRUE(sticky);
  EXPECT_EQ(sticky->hold, Hold::Sticky);
  // lstat describes the entry itself and not a link's target, and it is the entry's owner that
  // decides who may rename it in a sticky folder.
  EXPECT_TRUE(sticky->holds(*done(sftp->session->lstat(root + "/sticky/mine"))));
  EXPECT_FALSE(sticky->holds(*done(sftp->session->lstat(root + "/sticky/theirs"))));
  // Empty attributes have no owner, which is how a name that does not exist yet looks.
  EXPECT_FALSE(sticky->holds(Attrs{}));
}

// Names as hostile as a co-tenant can make them: each act touches the one entry it names, in
// the folder it names, and nothing else.
TEST_F(Shared, ActsInsideTouchOnlyWhatTheyName) {
  Server s;
  auto sftp = done(open(s.connection));
  ASSERT_TRUE(sftp) << sftp.error();
  ASSERT_EQ(done(has_shell(*sftp)), true);
  // Each is a valid single name, yet means something else to a shell or a command when left
  // unquoted: a pattern, an option, a substitution, a comment or the end of a line.
  const std::vector<std::string> names = {
      "it's",        "a\nb", "-rf", "--",         "$(touch pwned)",  "`touch pwned`",
      "two  spaces", "*",    "~",   "\"quoted\"", "; touch pwned #", "-n",
      "\\"};
  fs::create_directories(dir.path() / "work");
  fs::create_directories(dir.path() / "keep");
  t::write_file(dir.path() / "keep/canary", "canary");
  // act_inside compares this path with where it really arrives, so a link left in it would be
  // reported as a move and nothing would be done.
  const auto work = fs::canonical(dir.path() / "work").string();
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    auto r = done(act_inside(*sftp, work, {Act{Act::Kind::MakeFolder, n, ""}}));
    ASSERT_TRUE(r && r->ok()) << (r ? r->error.value_or(SftpError{}).message : r.error().message);
    EXPECT_TRUE(fs::is_directory(fs::path(work) / n));
    // Gives the folder contents, so the rename has something to carry along and RemoveTree has to
    // go deeper than an empty folder.
    t::write_file(fs::path(work) / n / "inner", "x");
    // A folder that is already there is an error, not a quiet success. The run itself worked, so
    // the error sits in the result and not in place of it.
    auto again = done(act_inside(*sftp, work, {Act{Act::Kind::MakeFolder, n, ""}}));
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->error);
    EXPECT_EQ(again->error->kind, SftpErrorKind::Exists);
    // Rename takes the new name first and the old one second: this moves n to n.2.
    auto moved = done(act_inside(*sftp, work, {Act{Act::Kind::Rename, n + ".2", n}}));
    ASSERT_TRUE(moved && moved->ok());
    EXPECT_TRUE(fs::exists(fs::path(work) / (n + ".2") / "inner"));
    auto gone = done(act_inside(*sftp, work, {Act{Act::Kind::RemoveTree, n + ".2", ""}}));
    ASSERT_TRUE(gone && gone->ok());
    EXPECT_FALSE(fs::exists(fs::path(work) / (n + ".2")));
    // The second RemoveFile finds nothing and still counts, which is why done reaches 3.
    // RemoveTree differs: on an absent name it fails with NotFound.
    auto made = done(act_inside(*sftp, work,
                                {Act{Act::Kind::MakeFile, n, ""}, Act{Act::Kind::RemoveFile, n, ""},
                                 Act{Act::Kind::RemoveFile, n, ""}}));
    ASSERT_TRUE(made && made->ok());
    EXPECT_EQ(made->done, 3u);
    EXPECT_FALSE(fs::exists(fs::path(work) / n));
  }
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_EQ(t::read_file(dir.path() / "keep/canary"), "canary");
  auto home = done(sftp->home());
  // The places where a relative "touch pwned" would land if a name were ever run as a command; the
  // work folder is covered by the check that it is empty.
  for (const auto& where : {fs::path(*home), dir.path(), fs::current_path()})
    EXPECT_FALSE(fs::exists(where / "pwned")) << where;
}

TEST_F(Shared, AFolderThatIsNotItselfAnyMoreGetsNoAct) {
  Server s;
  auto sftp = done(open(s.connection));
  ASSERT_TRUE(sftp) << sftp.error();
  ASSERT_EQ(done(has_shell(*sftp)), true);
  fs::create_directories(dir.path() / "proj");
  fs::create_directories(dir.path() / "home/.ssh");
  t::write_file(dir.path() / "home/.ssh/authorized_keys", "my keys");
  // Resolved while proj is still a real folder; after the swap the same text leads through the
  // link into home/.ssh.
  const auto proj = fs::canonical(dir.path() / "proj").string();
  fs::rename(dir.path() / "proj", dir.path() / "proj.was");
  fs::create_directory_symlink(dir.path() / "home/.ssh", dir.path() / "proj");
  // Both acts would succeed in the folder the link leads to, one removing the keys and one adding
  // a file, so any act that slipped through would show in the checks below.
  auto r = done(act_inside(*sftp, proj,
                           {Act{Act::Kind::RemoveTree, "authorized_keys", ""},
                            Act{Act::Kind::MakeFile, "planted", ""}}));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->moved, fs::canonical(dir.path() / "home/.ssh").string());
  EXPECT_EQ(r->done, 0u);
  // Removes the link and leaves its target alone, so the keys can still be checked afterwards.
  fs::remove(dir.path() / "proj");
  auto missing = done(act_inside(*sftp, proj, {Act{Act::Kind::MakeFile, "planted", ""}}));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->moved, std::string());
  EXPECT_EQ(t::read_file(dir.path() / "home/.ssh/authorized_keys"), "my keys");
  EXPECT_FALSE(fs::exists(dir.path() / "home/.ssh/planted"));
  // A failing act stops the rest and says why, in the server's words.
  fs::rename(dir.path() / "proj.was", dir.path() / "proj");
  auto failed = done(act_inside(
      *sftp, proj,
      {Act{Act::Kind::RemoveTree, "absent", ""}, Act{Act::Kind::MakeFile, "after", ""}}));
  ASSERT_TRUE(failed);
  ASSERT_TRUE(failed->error);
  EXPECT_EQ(failed->error->kind, SftpErrorKind::NotFound) << failed->error->message;
  // Counts the acts completed before the failing one, and here the first one fails.
  EXPECT_EQ(failed->done, 0u);
  EXPECT_FALSE(fs::exists(dir.path() / "proj/after"));
}

}  // namespace
}  // namespace tarnwick::ssh::sftp::test
