// SFTP sessions on channels of real SSH connections to sshd on 127.0.0.1.

#include <gtest/gtest.h>
#include <signal.h>

#include "server.hpp"
#include "sftp_peers.hpp"

namespace tarnwick::ssh::sftp::test {
namespace {

using namespace std::chrono_literals;
using ssh::test::descendants_of;
using ssh::test::eventually;
using ssh::test::Server;

// Each step builds on the files left by the one before, so the order matters. Results are checked
// on the local disk as well as through SFTP, since the server shares this machine.
TEST(SftpSshd, FileOperationsOverTheChannel) {
  Server s;
  t::TempDir dir{"tarnwick-sftp-sshd"};
  auto at = [&](const std::string& rel) { return (dir.path() / rel).string(); };
  auto opened = done(open(s.connection));
  ASSERT_TRUE(opened) << opened.error() << "\n" << s.sshd.log();
  auto sftp = *opened;

  auto home = done(sftp.home());
  ASSERT_TRUE(home) << home.error();
  EXPECT_EQ(home->front(), '/');

  ASSERT_TRUE(done(sftp.mkdir(at("docs"))));
  ASSERT_TRUE(done(sftp.create_empty(at("docs/empty"))));
  // Larger than the 262,144 bytes a single packet may have, so the data needs at least 14 packets
  // and has to be put together again in the right places.
  std::string big(3'500'000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 3);
  ASSERT_TRUE(done(sftp.write_all(at("docs/big"), big)));
  // Comparing to a bool keeps a mismatch from printing megabytes of binary data.
  EXPECT_EQ(t::read_file(at("docs/big")) == big, true);
  auto back = done(sftp.read_all(at("docs/big"), big.size()));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back == big, true);

  fs::create_directory_symlink(at("docs"), at("to-docs"));
  ASSERT_TRUE(done(sftp.rename(at("docs/empty"), at("moved"))));
  // Renaming onto an existing file is refused rather than replacing it; the size check on docs/big
  // further down relies on that.
  EXPECT_EQ(done(sftp.rename(at("moved"), at("docs/big"))).error().kind, SftpErrorKind::Exists);
  Attrs bits;
  bits.permissions = 0640;
  ASSERT_TRUE(done(sftp.session->setstat(at("moved"), bits)));

  auto list = done(sftp.list(dir.path().string()));
  ASSERT_TRUE(list) << list.error();
  std::vector<std::string> got;
  for (auto& e : *list) got.push_back(e.name + ":" + debug(e.kind));
  // By name alone, moved would come before to-docs. The expected order puts folders and links to
  // folders ahead of files, which also makes moved the last entry for the check that follows.
  EXPECT_EQ(got,
            (std::vector<std::string>{"docs:Folder", "to-docs:Link(to folder)", "moved:File"}));
  EXPECT_EQ(list->back().permissions, 0640u);
  EXPECT_EQ(done(sftp.is_link(at("to-docs"))), true);
  EXPECT_EQ(done(sftp.stat(at("docs/big")))->size, big.size());

  // Removing the link must not reach through it, whereas removing docs afterwards takes its
  // contents along.
  ASSERT_TRUE(done(sftp.remove(at("to-docs"))));
  EXPECT_TRUE(fs::exists(at("docs/big")));
  ASSERT_TRUE(done(sftp.remove(at("docs"))));
  EXPECT_FALSE(fs::exists(at("docs")));
  EXPECT_EQ(done(sftp.exists(at("docs"))), false);
}

// One server opens the channel and refuses SFTP on it, the other refuses the channel itself. Both
// end as NoSftp, so the message is what tells them apart.
TEST(SftpSshd, NoSftpWhenTheServerRefuses) {
  struct Case {
    const char* name;
    t::SshdOptions options;
    const char* says;  // in the message: the SSH client's refusal, not a time-out
  } cases[] = {
      {"no subsystem", t::SshdOptions{.sftp = ""}, "subsystem"},
      {"no session channels", t::SshdOptions{.config = {"MaxSessions 0"}}, "open"},
  };
  for (auto& c : cases) {
    Server s(c.options);
    auto opened = done(open(s.connection));
    ASSERT_FALSE(opened) << c.name;
    EXPECT_EQ(opened.error().kind, SftpErrorKind::NoSftp) << c.name;
    EXPECT_NE(opened.error().message.find(c.says), std::string::npos)
        << c.name << ": " << opened.error();
    EXPECT_FALSE(s.connection.is_closed()) << "the connection outlives the refused session";
  }
}

TEST(SftpSshd, StalledServerHitsTheTimeLimit) {
  Server s;
  auto opened = done(open(s.connection, Options{700ms}));
  ASSERT_TRUE(opened) << opened.error();
  auto sftp = *opened;
  // Shows that an answer fits within the 700 ms, so the later failure comes from the stopped
  // processes.
  ASSERT_TRUE(done(sftp.stat("/")));
  auto stopped = descendants_of(s.sshd.pid());
  ASSERT_FALSE(stopped.empty());
  for (auto pid : stopped) ::kill(pid, SIGSTOP);
  auto stalled = done(sftp.stat("/"));
  // Resumed before the first assertion, because a failing ASSERT returns at once and would leave
  // the processes stopped.
  for (auto pid : stopped) ::kill(pid, SIGCONT);
  ASSERT_FALSE(stalled);
  EXPECT_EQ(stalled.error(), (SftpError{SftpErrorKind::Other, "Timeout", SftpCause::Timeout}));
  // The late answer is dropped; the next request gets its own.
  auto after = done(sftp.stat("/"));
  ASSERT_TRUE(after) << after.error();
  EXPECT_EQ(debug(after->kind), "Folder");
}

TEST(SftpSshd, ALostConnectionFailsTheSession) {
  Server s;
  auto opened = done(open(s.connection));
  ASSERT_TRUE(opened) << opened.error();
  s.connection.disconnect();
  // The close is noticed in the background, so the test waits for it before using the session.
  ASSERT_TRUE(eventually([&] { return s.connection.is_closed(); }));
  auto r = done(opened->stat("/"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, SftpErrorKind::Other) << r.error();
  // An existing session reports the loss as Other, while a new one that cannot start reports
  // NoSftp.
  auto again = done(open(s.connection));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, SftpErrorKind::NoSftp);
}

}  // namespace
}  // namespace tarnwick::ssh::sftp::test
