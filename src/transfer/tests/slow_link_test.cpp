// Through a relay that carries 4 MiB/s each way: big copies with a short request limit, and
// cancels in the middle of a file that replaces another.

#include <fcntl.h>
#include <sys/stat.h>

#include "relay.hpp"
#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

constexpr std::size_t kRate = 4 << 20;

class SlowLink : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = ssh::test::drive(ssh::open_via(ssh::test::local_target(relay.port()),
                                            ssh::test::key_auth(sshd.client_key()), hosts.kh,
                                            ssh::via::Direct{}));
    ASSERT_TRUE(r.connection) << sshd.log();
    connection.emplace(*r.connection);
  }
  void TearDown() override {
    if (connection) connection->disconnect();
  }
  static std::string content(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t x = 2463534242u;
    for (auto& c : s) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      c = static_cast<char>(x);
    }
    return s;
  }
  bool hidden_left(const fs::path& d) {
    for (auto& e : fs::directory_iterator(d))
      if (e.path().filename().string().find(".tarnwick-") != std::string::npos) return true;
    return false;
  }

  t::Sshd sshd;
  ssh::test::Hosts hosts;
  Relay relay{sshd.port(), kRate};
  std::optional<ssh::Connection> connection;
  t::TempDir dir{"tarnwick-slow"};
};

// 32 MiB in flight-limited pieces takes 8 s each way: far longer than the 1 s each request
// may wait, which counts only while the server is silent.
TEST_F(SlowLink, BigCopiesOutlastTheRequestLimit) {
  auto data = content(32 << 20);
  fs::create_directories(dir.path() / "up");
  t::write_file(dir.path() / "big", data);
  Queue q(sftp_on(*connection, std::chrono::milliseconds(1000)), *connection);
  EXPECT_EQ(done_path(q.run(job::Upload{dir.path() / "big", (dir.path() / "up").string()})),
            (dir.path() / "up" / "big").string());
  EXPECT_TRUE(t::read_file(dir.path() / "up" / "big") == data);
  EXPECT_EQ(
      done_path(q.run(job::Download{(dir.path() / "up" / "big").string(), dir.path() / "down"})),
      (dir.path() / "down" / "big").string());
  EXPECT_TRUE(t::read_file(dir.path() / "down" / "big") == data);
}

TEST_F(SlowLink, CancelInTheMiddleKeepsTheOriginal) {
  t::write_file(dir.path() / "new", content(16 << 20));
  for (bool download : {true, false}) {
    SCOPED_TRACE(download ? "download" : "upload");
    auto into = dir.path() / (download ? "down" : "up");
    fs::create_directories(into);
    t::write_file(into / "new", "original");
    Queue q(sftp_on(*connection), *connection);
    q.answer = always(Choice::Overwrite);
    auto id = download ? q.q.submit(job::Download{(dir.path() / "new").string(), into})
                       : q.q.submit(job::Upload{dir.path() / "new", into.string()});
    ASSERT_TRUE(q.until([&] { return q.progressed[id] > 0 || q.finished.count(id); }));
    q.q.cancel(id);
    EXPECT_EQ(debug(q.wait(id)), "Cancelled");
    EXPECT_EQ(t::read_file(into / "new"), "original");
    EXPECT_FALSE(hidden_left(into));
  }
}

// The folder the user chose is swapped for a link to ~/.ssh while a file is copied into it. What
// the upload does after the copy, setting the file's times or removing a cancelled copy, goes
// to the file it made, never by name to the user's file there.
TEST_F(SlowLink, AFolderSwappedDuringTheCopyGetsNothingDoneByName) {
  const auto upload = dir.path() / "authorized_keys", proj = dir.path() / "proj";
  const auto home = dir.path() / "home", ssh_dir = home / ".ssh", was = dir.path() / "was";
  t::write_file(upload, content(16 << 20));
  const auto set_mtime = [](const fs::path& p, time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  };
  const auto mtime = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
  };
  set_mtime(upload, 1000000000);
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "finished");
    for (const auto& d : {proj, home, was}) fs::remove_all(d);
    fs::create_directories(proj);
    fs::create_directories(ssh_dir);
    t::write_file(ssh_dir / "authorized_keys", "my keys");
    set_mtime(ssh_dir / "authorized_keys", 1500000000);
    Queue q(sftp_on(*connection), *connection);
    auto id = q.q.submit(job::Upload{upload, proj.string(), fs::canonical(proj).string()});
    ASSERT_TRUE(q.until([&] { return q.progressed[id] > 0 || q.finished.count(id); }));
    ASSERT_EQ(q.finished.count(id), 0u) << "the copy ended before the swap";
    fs::rename(proj, was);
    fs::create_symlink(ssh_dir, proj);
    if (cancel) q.q.cancel(id);
    auto out = q.wait(id);
    EXPECT_EQ(cancel ? debug(out) : done_path(out),
              cancel ? "Cancelled" : (proj / "authorized_keys").string());
    EXPECT_EQ(t::read_file(ssh_dir / "authorized_keys"), "my keys");
    EXPECT_EQ(mtime(ssh_dir / "authorized_keys"), 1500000000);
    if (!cancel) EXPECT_EQ(mtime(was / "authorized_keys"), 1000000000) << "on the copy";
  }
}

}  // namespace
}  // namespace tarnwick::transfer::test
