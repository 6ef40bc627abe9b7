// File downloads and uploads against sshd: every kind of clash met with every answer.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstring>

#include "i18n/i18n.hpp"
#include "remote.hpp"
#include "testing/english.hpp"

namespace tarnwick::transfer::test {
namespace {

using ssh::test::Server;

// What stands at the target's name before the job runs.
enum class Clash { Nothing, File, Folder, LinkToFile, Dangling };

void make_clash(const fs::path& dir, Clash c) {
  fs::create_directories(dir);
  switch (c) {
    case Clash::Nothing: break;
    case Clash::File: t::write_file(dir / "f", "old"); break;
    case Clash::Folder: fs::create_directory(dir / "f"); break;
    case Clash::LinkToFile:
      t::write_file(dir / "real", "old");
      fs::create_symlink("real", dir / "f");
      break;
    case Clash::Dangling: fs::create_symlink("nowhere", dir / "f"); break;
  }
}

struct Case {
  const char* name;
  Clash clash;
  std::optional<Choice> answer;  // none: the question is dropped
  const char* ask;               // the question seen, empty for none
  std::string outcome;           // debug form, "{}" standing for the target folder
  std::vector<std::string> tree;
};

std::string filled(std::string pattern, const fs::path& dir) {
  auto at = pattern.find("{}");
  if (at != std::string::npos) pattern.replace(at, 2, dir.string());
  return pattern;
}

// The same clashes and answers meet a file download (on this computer) and a file upload (on
// the server): the outcome and the tree left behind are alike.
const Case kClashes[] = {
    {"nothing", Clash::Nothing, {}, "", R"(Done("{}/f"))", {"f=new"}},
    {"file, skip", Clash::File, Choice::Skip, "dir=false replace=true", "Skipped", {"f=old"}},
    {"file, rename",
     Clash::File,
     Choice::KeepBoth,
     "dir=false replace=true",
     R"x(Done("{}/f (1)"))x",
     {"f (1)=new", "f=old"}},
    {"file, overwrite",
     Clash::File,
     Choice::Overwrite,
     "dir=false replace=true",
     R"(Done("{}/f"))",
     {"f=new"}},
    {"file, dropped", Clash::File, {}, "dir=false replace=true", "Skipped", {"f=old"}},
    {"folder, overwrite acts as rename",
     Clash::Folder,
     Choice::Overwrite,
     "dir=true replace=false",
     R"x(Done("{}/f (1)"))x",
     {"f (1)=new", "f/"}},
    {"folder, skip", Clash::Folder, Choice::Skip, "dir=true replace=false", "Skipped", {"f/"}},
    {"link to a file, overwrite",
     Clash::LinkToFile,
     Choice::Overwrite,
     "dir=false replace=true",
     R"(Done("{}/f"))",
     {"f->real", "real=new"}},
    {"link to a file, rename",
     Clash::LinkToFile,
     Choice::KeepBoth,
     "dir=false replace=true",
     R"x(Done("{}/f (1)"))x",
     {"f (1)=new", "f->real", "real=old"}},
    // A dangling link counts as nothing, and the exclusive create refuses to follow it.
    {"dangling link", Clash::Dangling, Choice::Overwrite, "", "Failed", {"f->nowhere"}},
};

class Files : public ::testing::Test {
 protected:
  // Runs `job` answering as the case says, then checks its outcome, question and tree at `at`.
  void check(const Case& c, const fs::path& at, Job job) {
    SCOPED_TRACE(c.name);
    Queue q(sftp, s.connection);
    q.answer = [&](const event::Ask&) -> std::optional<Answer> {
      if (!c.answer) return std::nullopt;
      return Answer{false, *c.answer};
    };
    auto shown = debug(q.run(std::move(job)));
    EXPECT_EQ(shown.rfind(filled(c.outcome, at), 0), 0u) << shown;
    std::string asked;
    for (auto& line : q.seen)
      if (line.starts_with("Ask")) asked = line.substr(line.find("dir="));
    EXPECT_EQ(asked, c.ask);
    EXPECT_EQ(tree(at), c.tree);
  }

  Server s;
  t::TempDir dir{"tarnwick-transfer"};
  ssh::Sftp sftp = sftp_on(s.connection);
};

TEST_F(Files, DownloadMeetsEachClash) {
  int n = 0;
  for (auto& c : kClashes) {
    auto local = dir.path() / fmt::format("down{}", n++);
    make_clash(local, c.clash);
    auto remote = dir.path() / fmt::format("src{}", n);
    fs::create_directories(remote);
    t::write_file(remote / "f", "new");
    check(c, local, job::Download{(remote / "f").string(), local});
  }
}

TEST_F(Files, UploadMeetsEachClash) {
  auto local = dir.path() / "local" / "f";
  fs::create_directories(local.parent_path());
  t::write_file(local, "new");
  int n = 0;
  for (auto& c : kClashes) {
    auto remote = dir.path() / fmt::format("up{}", n++);
    make_clash(remote, c.clash);
    check(c, remote, job::Upload{local, remote.string()});
  }
}

// The server's refusals reach the files tab and the editor as a sentence for their status code,
// in the run's language, not as the server's own English.
TEST_F(Files, ServerRefusalsAreWordedByTheirStatus) {
  fs::create_directories(dir.path() / "full");
  t::write_file(dir.path() / "full" / "f", "x");
  t::write_file(dir.path() / "from", "x");
  fs::create_symlink(dir.path() / "nothing", dir.path() / "dangling");
  struct Case {
    const char* what;
    ssh::sftp::Outcome<void> outcome;
  } cases[] = {
      {"a rename onto a dangling link",
       ssh::sftp::wait(
           sftp.rename((dir.path() / "from").string(), (dir.path() / "dangling").string()))},
      {"a file removal of a folder",
       ssh::sftp::wait(sftp.remove_file((dir.path() / "full").string()))},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.outcome);
    const auto& e = c.outcome.error();
    i18n::set_locale(i18n::Locale::english());
    EXPECT_EQ(error_text(e), "The server could not carry it out") << e.message;
    EXPECT_EQ(failure_text(Failure::from(e)), "The server could not carry it out") << e.message;
    for (auto locale :
         {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
      i18n::set_locale(locale);
      EXPECT_FALSE(t::has_english(error_text(e))) << error_text(e);
      EXPECT_FALSE(t::has_english(failure_text(Failure::from(e))))
          << failure_text(Failure::from(e));
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(Files, ErrorsBeforeAnythingMoves) {
  Queue q(sftp, s.connection);
  auto missing = q.run(job::Download{(dir.path() / "absent").string(), dir.path() / "d"});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(missing)) << debug(missing);
  EXPECT_EQ(std::get<outcome::Failed>(missing).failure.kind, FailureKind::NotFound);
  EXPECT_EQ(q.seen.size(), 2u) << "nothing but Queued and Finished";
  // The remote root has no name a local folder could take.
  auto nameless = q.run(job::DownloadDir{"/", dir.path() / "d"});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(nameless));
  EXPECT_EQ(std::get<outcome::Failed>(nameless).failure.kind, FailureKind::BadName);
  EXPECT_FALSE(fs::exists(dir.path() / "d"));
  auto vanished = q.run(job::Upload{dir.path() / "nothing-here", dir.path().string()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(vanished));
  EXPECT_EQ(std::get<outcome::Failed>(vanished).failure.kind, FailureKind::NotFound);
  auto root = q.run(job::Upload{"/", dir.path().string()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(root));
  EXPECT_EQ(std::get<outcome::Failed>(root).failure.detail, "no file name");
  // A named pipe is never opened, either way, and the card says why in the run's language.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
  fs::create_directories(dir.path() / "pu");
  struct Piped {
    Job job;
    const char* english;
  } piped[] = {
      {job::Download{(dir.path() / "pipe").string(), dir.path() / "pd"}, "It is not a plain file"},
      {job::Upload{dir.path() / "pipe", (dir.path() / "pu").string()},
       "not a regular file (a pipe, a device or a socket)"},
  };
  for (auto& c : piped) {
    i18n::set_locale(i18n::Locale::english());
    auto out = q.run(c.job);
    ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
    const auto& f = std::get<outcome::Failed>(out).failure;
    EXPECT_EQ(failure_text(f), c.english) << debug(f);
    i18n::set_locale(i18n::Locale::ko);
    EXPECT_FALSE(t::has_english(failure_text(f))) << failure_text(f);
  }
  i18n::set_locale(i18n::Locale::english());
  // An empty file stays an empty file, both ways.
  t::write_file(dir.path() / "empty", "");
  EXPECT_EQ(done_path(q.run(job::Download{(dir.path() / "empty").string(), dir.path() / "e"})),
            (dir.path() / "e" / "empty").string());
  EXPECT_EQ(t::read_file(dir.path() / "e" / "empty"), "");
  fs::create_directories(dir.path() / "eu");
  EXPECT_EQ(done_path(q.run(job::Upload{dir.path() / "empty", (dir.path() / "eu").string()})),
            (dir.path() / "eu" / "empty").string());
  EXPECT_EQ(t::read_file(dir.path() / "eu" / "empty"), "");
}

// A new file keeps its source's permission bits (less the umask where it is made, no set-id
// bits) and its modification time, both ways, as OpenSSH's sftp does.
TEST_F(Files, NewFilesKeepTheSourcesBitsAndTime) {
  auto stamp = [](const fs::path& p, unsigned mode, time_t mtime) {
    ::chmod(p.c_str(), mode);
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  };
  auto check = [](const fs::path& p, unsigned mode, time_t mtime) {
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 07777, mode & 0777 & ~current_umask()) << p;
    EXPECT_EQ(st.st_mtim.tv_sec, mtime) << p;
  };
  Queue q(sftp, s.connection);
  const auto src = dir.path() / "src";
  fs::create_directories(src / "tree");
  for (unsigned mode : {0600u, 0750u, 0644u, 04755u}) {
    SCOPED_TRACE(mode);
    const auto name = fmt::format("f{:o}", mode);
    const time_t when = 1'000'000'000 + mode;
    t::write_file(src / name, "bytes");
    stamp(src / name, mode, when);
    auto down = dir.path() / "down", up = dir.path() / "up";
    fs::create_directories(up);
    EXPECT_EQ(done_path(q.run(job::Download{(src / name).string(), down})), (down / name).string());
    check(down / name, mode, when);
    EXPECT_EQ(done_path(q.run(job::Upload{src / name, up.string()})), (up / name).string());
    check(up / name, mode, when);
  }
  // The files of an uploaded folder are new files too.
  t::write_file(src / "tree" / "run.sh", "#!/bin/sh\n");
  stamp(src / "tree" / "run.sh", 0700, 1'234'567'890);
  EXPECT_EQ(done_path(q.run(job::Upload{src / "tree", (dir.path() / "up").string()})),
            (dir.path() / "up" / "tree").string());
  check(dir.path() / "up" / "tree" / "run.sh", 0700, 1'234'567'890);
}

// A server disk that fills during an upload: OpenSSH's server can only say "Failure"; the row
// names the reason, and the partial file goes.
TEST_F(Files, AnUploadToAFullServerDiskSaysSo) {
  const auto full = dir.path() / "full";
  fs::create_directories(full);
  // The user's own, as the folders around it: a fresh tmpfs is open to every account.
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
    GTEST_SKIP() << "a small tmpfs needs root: " << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{full};
  const auto big = dir.path() / "big.bin";
  t::write_file(big, std::string(1 << 20, 'x'));
  Queue q(sftp, s.connection);
  auto out = q.run(job::Upload{big, full.string()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
  const auto& failure = std::get<outcome::Failed>(out).failure;
  EXPECT_EQ(failure.kind, FailureKind::ServerFull) << debug(failure);
  i18n::set_locale(i18n::Locale::english());
  EXPECT_EQ(failure_text(failure), "No space left on the server");
  EXPECT_EQ(tree(full), std::vector<std::string>{}) << "the partial file was removed";
  // What the failed upload took is given back: a small file fits again.
  t::write_file(dir.path() / "small", "s");
  EXPECT_EQ(done_path(q.run(job::Upload{dir.path() / "small", full.string()})),
            (full / "small").string());
}

}  // namespace
}  // namespace tarnwick::transfer::test
