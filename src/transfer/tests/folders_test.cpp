// Folders both ways against sshd: names a shell would mangle, merges, a server without du or
// tar, a link to a folder, and a hostile server's archive through the whole job.

#include "archives.hpp"
#include "i18n/i18n.hpp"
#include "remote.hpp"
#include "testing/english.hpp"

namespace tarnwick::transfer::test {
namespace {

using ssh::test::Server;

// A folder of programs for a session's PATH: /bin/sh and the named tools only.
fs::path tools(const fs::path& at, std::initializer_list<const char*> names) {
  // The folder must be new to each call, since create_symlink throws when the name is already
  // there. With PATH set to this folder alone, a tool left out of `names` is one the session
  // cannot find by name.
  fs::create_directories(at);
  fs::create_symlink("/bin/sh", at / "sh");
  for (auto n : names) fs::create_symlink(t::find_program(n), at / n);
  return at;
}

// The last name is not valid UTF-8, as a file's name on Linux is bytes. None holds a slash, which
// no single name can.
const std::vector<std::string> kHardNames = {
    "it's",       "dq\"",  "back\\slash", "$HOME", "`tick`",
    "semi;colon", "star*", "new\nline",   "-dash", "\xff\xfe bytes",
};

// No server is held here, unlike a fixture whose tests can share one: several tests need an sshd
// with a PATH or a forced command of their own, set when it starts.
class Folders : public ::testing::Test {
 protected:
  // Stays above `remote` and `local`, whose initializers call dir.path(): members are built in the
  // order they are declared.
  t::TempDir dir{"tarnwick-folders"};
  fs::path remote = dir.path() / "remote", local = dir.path() / "local";
};

TEST_F(Folders, DownloadKeepsNamesAShellWouldMangle) {
  Server s;
  // The top folder's own name is hard too, with a leading dash, quotes, a dollar, a semicolon and
  // a line feed.
  auto top = remote / "-top 'of' $x;\n";
  fs::create_directories(top / "sub");
  for (auto& n : kHardNames) {
    // A file's content is its own name, so bytes that landed under another name show up in the
    // tree; the "in " tells the copies in sub from those above.
    t::write_file(top / n, n);
    t::write_file(top / "sub" / n, "in " + n);
  }
  // One link stays within the folder and is expected to arrive; the other climbs two levels, out
  // of it, and is expected to be left behind.
  fs::create_symlink("sub/it's", top / "inside");
  fs::create_symlink("../../outside", top / "outward");
  Queue q(sftp_on(s.connection), s.connection);
  // Submitted and waited for by hand, as the id is needed below to look up the job's total.
  auto id = q.q.submit(job::DownloadDir{top.string(), local});
  auto out = q.wait(id);
  // Every byte a shell would mangle stays; only the line feed, a control, becomes "_".
  const std::string local_top = "-top 'of' $x;_";
  ASSERT_EQ(done_path(out), (local / local_top).string());
  auto want = tree(top);
  want.erase(std::remove(want.begin(), want.end(), "outward->../../outside"), want.end());
  for (auto& entry : want) {
    // Only the name changes, not the content after "=": "new\nline=new\nline" becomes
    // "new_line=new\nline". The 8 is the length of the name with its line feed. The entry keeps
    // its place in the order, since no other name begins with "new".
    const auto at = entry.find("new\nline");
    if (at != std::string::npos && at < entry.find('=')) entry.replace(at, 8, "new_line");
  }
  EXPECT_EQ(tree(local / local_top), want);
  ASSERT_TRUE(q.totals.at(id).has_value()) << "du gave the size";
  EXPECT_GT(*q.totals.at(id), 0u);
}

TEST_F(Folders, DownloadMergesOrRenames) {
  Server s;
  fs::create_directories(remote / "www" / "css");
  t::write_file(remote / "www" / "index.html", "new");
  t::write_file(remote / "www" / "css" / "a.css", "a");
  fs::create_directories(local / "www");
  t::write_file(local / "www" / "index.html", "old");
  // This file has no counterpart on the server, so its survival tells a merge from a replaced
  // folder.
  t::write_file(local / "www" / "mine", "kept");
  Queue q(sftp_on(s.connection), s.connection);
  q.answer = always(Choice::Overwrite);
  auto merged = q.run(job::DownloadDir{(remote / "www").string(), local});
  EXPECT_EQ(done_path(merged), (local / "www").string());
  EXPECT_EQ(tree(local / "www"),
            (std::vector<std::string>{"css/", "css/a.css=a", "index.html=new", "mine=kept"}));
  // The first question is the one about the folder itself. The iterator is read before the next
  // run, which adds to q.seen and could leave it dangling.
  auto ask =
      std::find_if(q.seen.begin(), q.seen.end(), [](auto& l) { return l.starts_with("Ask"); });
  ASSERT_NE(ask, q.seen.end());
  EXPECT_TRUE(ask->ends_with(" www dir=true replace=true")) << *ask;
  // The same download again, now beside the merged folder: "www (1)" holds what the server has and
  // no "mine".
  q.answer = always(Choice::KeepBoth);
  auto renamed = q.run(job::DownloadDir{(remote / "www").string(), local});
  EXPECT_EQ(done_path(renamed), (local / "www (1)").string());
  EXPECT_EQ(tree(local / "www (1)"),
            (std::vector<std::string>{"css/", "css/a.css=a", "index.html=new"}));
}

TEST_F(Folders, DownloadMeetsEachClash) {
  enum Clash { Nothing, File, Folder, LinkToFolder, Dangling };
  struct Case {
    const char* name;
    Clash clash;
    std::optional<Choice> answer;  // none: the question is dropped
    const char* ask;               // empty: no question
    const char* done;              // the folder it lands in; empty: not done
    std::vector<std::string> tree;
  } cases[] = {
      {"nothing", Nothing, {}, "", "www", {"www/", "www/f=new"}},
      {"file, overwrite acts as rename",
       File,
       Choice::Overwrite,
       "dir=false replace=false",
       "www (1)",
       {"www (1)/", "www (1)/f=new", "www=mine"}},
      {"file, skip", File, Choice::Skip, "dir=false replace=false", "", {"www=mine"}},
      {"folder, dropped", Folder, {}, "dir=true replace=true", "", {"www/", "www/g=mine"}},
      {"folder, rename",
       Folder,
       Choice::KeepBoth,
       "dir=true replace=true",
       "www (1)",
       {"www (1)/", "www (1)/f=new", "www/", "www/g=mine"}},
      {"link to a folder, merge",
       LinkToFolder,
       Choice::Overwrite,
       "dir=true replace=true",
       "www",
       {"real/", "real/f=new", "real/g=mine", "www->real"}},
      // Free by its name, yet nothing can be made there; the user's link stays.
      {"dangling link", Dangling, Choice::Overwrite, "", "", {"www->nowhere"}},
  };
  Server s;
  // One source serves every case, as a download leaves it alone; what a case changes is under its
  // own local folder.
  fs::create_directories(remote / "www");
  t::write_file(remote / "www" / "f", "new");
  auto sftp = sftp_on(s.connection);
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto at = local / fmt::format("case{}", n++);
    fs::create_directories(at);
    switch (c.clash) {
      case Nothing: break;
      case File: t::write_file(at / "www", "mine"); break;
      case Folder:
        fs::create_directories(at / "www");
        // Named g while the server's file is f, so a merge meets no second clash and the folder's
        // question is the only one.
        t::write_file(at / "www" / "g", "mine");
        break;
      case LinkToFolder:
        fs::create_directories(at / "real");
        t::write_file(at / "real" / "g", "mine");
        // The link's text is relative and resolves beside it, so the merge is expected to write
        // into real/ and leave the link standing.
        fs::create_directory_symlink("real", at / "www");
        break;
      case Dangling: fs::create_symlink("nowhere", at / "www"); break;
    }
    // A new queue for each case, so that `seen` holds no question from the case before.
    Queue q(sftp, s.connection);
    q.answer = [&](const event::Ask&) -> std::optional<Answer> {
      if (!c.answer) return std::nullopt;
      return Answer{false, *c.answer};
    };
    auto out = q.run(job::DownloadDir{(remote / "www").string(), at});
    // Looks at the first character: an empty string begins with its terminator and counts as
    // false. Skipped and failed jobs both pass that branch; the tree below shows what they left.
    if (*c.done)
      EXPECT_EQ(done_path(out), (at / c.done).string());
    else
      EXPECT_FALSE(std::holds_alternative<outcome::Done>(out)) << debug(out);
    std::string asked;
    for (auto& line : q.seen)
      if (line.starts_with("Ask")) asked = line.substr(line.find("dir="));
    EXPECT_EQ(asked, c.ask);
    EXPECT_EQ(tree(at), c.tree);
  }
}

TEST_F(Folders, ALinkToAFolderBringsTheFolder) {
  Server s;
  fs::create_directories(remote / "real");
  t::write_file(remote / "real" / "f", "content");
  // The result takes the link's name, alias, and holds the files of the folder it leads to.
  fs::create_directory_symlink(remote / "real", remote / "alias");
  Queue q(sftp_on(s.connection), s.connection);
  EXPECT_EQ(done_path(q.run(job::DownloadDir{(remote / "alias").string(), local})),
            (local / "alias").string());
  EXPECT_EQ(tree(local / "alias"), (std::vector<std::string>{"f=content"}));
}

TEST_F(Folders, AServerWithoutDuOrTar) {
  fs::create_directories(remote / "docs");
  t::write_file(remote / "docs" / "f", "x");
  {
    // Without du the job loses just its total: the folder still arrives, and the total is there
    // but empty.
    auto path = tools(dir.path() / "no-du", {"tar"});
    Server s(t::SshdOptions{.config = {"SetEnv PATH=" + path.string()}});
    Queue q(sftp_on(s.connection), s.connection);
    auto id = q.q.submit(job::DownloadDir{(remote / "docs").string(), local});
    EXPECT_EQ(done_path(q.wait(id)), (local / "docs").string());
    EXPECT_FALSE(q.totals.at(id).has_value());
  }
  {
    auto path = tools(dir.path() / "no-tar", {"du"});
    Server s(t::SshdOptions{.config = {"SetEnv PATH=" + path.string()}});
    Queue q(sftp_on(s.connection), s.connection);
    // Another target, because the download above left its docs in `local`, where it would raise a
    // question.
    auto out = q.run(job::DownloadDir{(remote / "docs").string(), dir.path() / "elsewhere"});
    ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
    auto& f = std::get<outcome::Failed>(out).failure;
    EXPECT_EQ(f.kind, FailureKind::ServerTar);
    EXPECT_NE(f.detail.find("tar"), std::string::npos) << f.detail;
    EXPECT_EQ(tree(dir.path() / "elsewhere"), std::vector<std::string>{}) << "nothing left";
  }
}

// Whether the card's text of `f` is a sentence of each language but English around `name`,
// the one thing in it the server chose.
::testing::AssertionResult worded_around(const Failure& f, const std::string& name) {
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    auto worded = failure_text(f);
    i18n::set_locale(i18n::Locale::english());
    const auto at = worded.find(name);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no name: " << worded;
    if (t::has_english(std::string(worded).erase(at, name.size())))
      return ::testing::AssertionFailure() << worded;
  }
  return ::testing::AssertionSuccess();
}

// Refused on its first entry, whether the server's command ends before the refusal or is
// hung up on with most of the archive still to come.
TEST_F(Folders, AHostileServersArchiveIsRefusedWhole) {
  for (std::size_t tail : {std::size_t{0}, std::size_t{48} << 20}) {
    SCOPED_TRACE(tail);
    auto evil = dir.path() / "evil.tar";
    t::write_file(evil, tar_of({file("docs/fine", "ok"), file("docs/../../escaped", "bad"),
                                file("docs/more", std::string(tail, 'm'))}));
    Server plain;
    Server forced(t::SshdOptions{.config = {"ForceCommand cat " + evil.string()}});
    Queue q(sftp_on(plain.connection), forced.connection);
    auto out = q.run(job::DownloadDir{(remote / "docs").string(), local});
    ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
    const auto& failure = std::get<outcome::Failed>(out).failure;
    EXPECT_EQ(failure, Failure::make(FailureKind::BadName, "docs/../../escaped")) << debug(failure);
    EXPECT_TRUE(worded_around(failure, "docs/../../escaped"));
    EXPECT_EQ(tree(local), std::vector<std::string>{}) << "the new folder is removed";
    EXPECT_FALSE(fs::exists(dir.path() / "escaped"));
  }
}

// A few kilobytes whose entry claims a gigabyte of holes: nothing of it reaches the disk.
TEST_F(Folders, ASparseArchiveIsRefusedBeforeItFillsTheDisk) {
  auto evil = dir.path() / "sparse.tar";
  t::write_file(evil,
                tar_of({file("docs/fine", "ok"), sparse("docs/huge", std::uint64_t{1} << 30)}));
  ASSERT_LT(fs::file_size(evil), 64u * 1024);
  // The server's own tar is replaced by one that sends the archive.
  auto bin = dir.path() / "bin";
  fs::create_directories(bin);
  t::write_file(bin / "tar", "#!/bin/sh\nexec cat " + evil.string() + "\n", fs::perms(0755));
  fs::create_symlink(t::find_program("cat"), bin / "cat");
  fs::create_symlink("/bin/sh", bin / "sh");
  fs::create_directories(remote / "docs");
  Server s(t::SshdOptions{.config = {"SetEnv PATH=" + bin.string()}});
  Queue q(sftp_on(s.connection), s.connection);
  auto out = q.run(job::DownloadDir{(remote / "docs").string(), local});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
  const auto& failure = std::get<outcome::Failed>(out).failure;
  EXPECT_EQ(failure, Failure::make(FailureKind::Sparse, "docs/huge")) << debug(failure);
  EXPECT_TRUE(worded_around(failure, "docs/huge"));
  EXPECT_EQ(tree(local), std::vector<std::string>{}) << "the new folder is removed";
}

TEST_F(Folders, UploadWalksInByteOrderAndMerges) {
  Server s;
  auto top = local / "top";
  fs::create_directories(top / "sub");
  fs::create_directories(top / "empty");
  // Names that tell byte order from others: "B" (66) sorts before "a" (97), and a.txt before the
  // longer a.txt.bak.
  for (auto n : {"a.txt", "B.txt", "a.txt.bak"}) t::write_file(top / n, n);
  t::write_file(top / "sub" / "x", "x");
  fs::create_symlink("a.txt", top / "link");
  fs::create_directories(remote);
  Queue q(sftp_on(s.connection), s.connection);
  auto first = q.run(job::Upload{top, remote.string()});
  EXPECT_EQ(done_path(first), (remote / "top").string());
  // The order here is that of whole entries, not of the walk: "a.txt.bak=" precedes "a.txt="
  // because "." (46) is less than "=" (61). The link is not uploaded, while the empty folder is.
  EXPECT_EQ(tree(remote / "top"),
            (std::vector<std::string>{"B.txt=B.txt", "a.txt.bak=a.txt.bak", "a.txt=a.txt", "empty/",
                                      "sub/", "sub/x=x"}));
  // Again, merging: each file that is there asks, in walk order.
  q.seen.clear();
  // Folders merge and files are skipped, so the walk goes through the whole tree and every clash
  // gets to ask.
  q.answer = [](const event::Ask& a) {
    return std::optional<Answer>(Answer{false, a.is_dir ? Choice::Overwrite : Choice::Skip});
  };
  auto again = q.run(job::Upload{top, remote.string()});
  EXPECT_EQ(done_path(again), (remote / "top").string());
  std::vector<std::string> asked;
  // Searching from index 4 passes "Ask " and finds the space after the next word, so what is kept
  // starts at the item's name.
  for (auto& line : q.seen)
    if (line.starts_with("Ask")) asked.push_back(line.substr(line.find(' ', 4) + 1));
  // The folder sub is there as well but raises no question: below the top, folders merge unasked.
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "top dir=true replace=true", "B.txt dir=false replace=true",
                       "a.txt dir=false replace=true", "a.txt.bak dir=false replace=true",
                       "x dir=false replace=true"}));
  // A plain file where a folder of the tree goes: the first file inside fails, named by its path.
  fs::remove_all(remote / "top" / "sub");
  t::write_file(remote / "top" / "sub", "in the way");
  // The answers from before still hold: top merges, the files ahead of sub are skipped, and the
  // job gets as far as sub/x.
  auto blocked = q.run(job::Upload{top, remote.string()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(blocked)) << debug(blocked);
  EXPECT_EQ(std::get<outcome::Failed>(blocked).failure.item, "sub/x");
  // Keep both at the top: a new folder, no questions inside.
  q.seen.clear();
  // The plain file still in the way at top/sub does not matter, as everything goes into a folder
  // of a new name.
  q.answer = always(Choice::KeepBoth);
  EXPECT_EQ(done_path(q.run(job::Upload{top, remote.string()})), (remote / "top (1)").string());
  EXPECT_EQ(
      std::count_if(q.seen.begin(), q.seen.end(), [](auto& l) { return l.starts_with("Ask"); }), 1);
}

// The window runs ahead of the walk; a file that fails ends the job as it would alone, and the
// files after it that the window already made are removed. Here the remote folder's path is
// so long that one longer name cannot exist there.
TEST_F(Folders, UploadStopsAtTheFirstFailingFileInWalkOrder) {
  Server s;
  auto top = local / "top";
  fs::create_directories(top);
  std::vector<std::string> names;
  // Two digits keep byte order the same as index order: a09 comes before a10.
  for (int i = 0; i < 40; ++i) names.push_back(fmt::format("a{:02}", i));
  // 223 bytes, within the 255 a single name may have, so the file can be made locally and only the
  // remote path is too long.
  names[20] += std::string(220, 'x');
  for (auto& n : names) t::write_file(top / n, n);
  auto deep = remote;
  // Each piece adds up to 200 bytes and a slash, ending at 3890 or 3891. With "/top/" that makes
  // at least 3895: a short name brings it to about 3898, which fits Linux's limit of 4096 with the
  // ending null, while the long one brings it to 4118, which does not.
  while (deep.string().size() < 3890)
    deep /= std::string(std::min<std::size_t>(200, 3890 - deep.string().size()), 'd');
  fs::create_directories(deep);
  Queue q(sftp_on(s.connection), s.connection);
  auto out = q.run(job::Upload{top, deep.string()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
  EXPECT_EQ(std::get<outcome::Failed>(out).failure.item, names[20]);
  std::vector<std::string> want;
  // Files 0 to 19 come before the failure and stay; 21 to 39 must be absent, even those already
  // sent when it was met.
  for (int i = 0; i < 20; ++i)
    want.push_back(names[static_cast<std::size_t>(i)] + "=" + names[static_cast<std::size_t>(i)]);
  EXPECT_EQ(tree(deep / "top"), want);
}

}  // namespace
}  // namespace tarnwick::transfer::test
