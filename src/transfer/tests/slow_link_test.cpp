// Through a relay that carries 4 MiB/s each way: big copies with a short request limit, and
// cancels in the middle of a file that replaces another.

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

}  // namespace
}  // namespace tarnwick::transfer::test
