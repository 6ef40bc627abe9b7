// File downloads from an SFTP server of the test's own: one that keeps sending past the size it
// gave, and one that holds a file half-way, to see where the partial bytes sit meanwhile. The
// connection under the queue is a real sshd's; only the SFTP session is the fake one.

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include "../../ssh/tests/sftp_peers.hpp"
#include "i18n/i18n.hpp"
#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

namespace wire = ssh::sftp::wire;
using ssh::sftp::test::Packet;
using ssh::sftp::test::ScriptedServer;

std::string status(std::uint32_t id, std::uint32_t code) {
  return wire::Writer(wire::STATUS).u32(id).u32(code).str("").str("").finish();
}

// Serves the one file "/srv/f" of `size` bytes: `data` answers each READ (offset, length), none
// meaning the end of the file.
std::function<void(int)> one_file(
    std::uint64_t size,
    std::function<std::optional<std::string>(std::uint64_t, std::uint32_t)> data) {
  return [size, data = std::move(data)](int fd) {
    using namespace ssh::sftp::test;
    auto init = read_packet(fd);
    if (!init) return;
    send_raw(fd, version_packet());
    while (auto p = read_packet(fd)) {
      wire::Reader r(p->rest);
      if (p->type == wire::STAT) {
        ssh::sftp::Attrs a;
        a.size = size;
        a.permissions = 0100640;
        a.atime = a.mtime = 1'000'000'000;
        send_raw(fd, wire::Writer(wire::ATTRS).u32(p->id).attrs(a).finish());
      } else if (p->type == wire::OPEN) {
        send_raw(fd, wire::Writer(wire::HANDLE).u32(p->id).str("h").finish());
      } else if (p->type == wire::READ) {
        (void)r.str();
        auto offset = r.u64().value_or(0);
        auto length = r.u32().value_or(0);
        auto bytes = data(offset, length);
        if (!bytes) {
          send_raw(fd, status(p->id, 1));
          continue;
        }
        send_raw(fd, wire::Writer(wire::DATA).u32(p->id).str(*bytes).finish());
      } else {
        send_raw(fd, status(p->id, 0));
      }
    }
  };
}

struct Fake : ::testing::Test {
  ssh::test::Server s;
  t::TempDir dir{"tarnwick-hostile"};
  std::optional<ScriptedServer> server;

  Queue queue(std::function<void(int)> script) {
    server.emplace(std::move(script));
    auto sftp = server->open();
    if (!sftp) throw std::runtime_error("no session: " + sftp.error().message);
    return Queue(*sftp, s.connection);
  }
};

TEST_F(Fake, ADownloadStopsWhereTheServerSendsPastTheSizeItGave) {
  std::atomic<std::uint64_t> sent{0};
  auto q = queue(one_file(10, [&](std::uint64_t, std::uint32_t length) {
    sent += length;
    return std::optional<std::string>(std::string(length, 'x'));  // never an end
  }));
  auto out = q.run(job::Download{"/srv/f", dir.path()});
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(out)) << debug(out);
  const auto& failure = std::get<outcome::Failed>(out).failure;
  EXPECT_EQ(failure.kind, FailureKind::Overrun) << debug(failure);
  i18n::set_locale(i18n::Locale::english());
  EXPECT_EQ(failure_text(failure),
            "the server sent more than the file's size of 10 bytes, so the download was stopped");
  EXPECT_LE(sent.load(), 2u << 20) << "the client stopped asking soon after the size";
  EXPECT_EQ(tree(dir.path()), std::vector<std::string>{}) << "nothing of it is kept";
}

TEST_F(Fake, AFileThatGrowsALittleWhileItDownloadsArrivesWhole) {
  const std::string grown = std::string(10, 'a') + std::string(5000, 'b');
  auto q = queue(one_file(10, [&](std::uint64_t offset, std::uint32_t length) {
    if (offset >= grown.size()) return std::optional<std::string>();
    return std::optional<std::string>(grown.substr(offset, length));
  }));
  EXPECT_EQ(done_path(q.run(job::Download{"/srv/f", dir.path()})), (dir.path() / "f").string());
  EXPECT_EQ(t::read_file(dir.path() / "f"), grown);
}

// Until its last byte the download is a hidden part file, so a cut or a crash never leaves a
// short file under the real name; at the end it takes the name with the server's bits and time.
TEST_F(Fake, APartialDownloadSitsUnderAHiddenNameUntilItIsWhole) {
  constexpr std::uint64_t kSize = 100'000;
  std::mutex mu;
  std::condition_variable cv;
  bool go = false;
  auto q = queue(one_file(kSize, [&](std::uint64_t offset, std::uint32_t length) {
    if (offset > 0) {
      std::unique_lock lock(mu);
      cv.wait(lock, [&] { return go; });
    }
    if (offset >= kSize) return std::optional<std::string>();
    return std::optional<std::string>(
        std::string(std::min<std::uint64_t>(length, kSize - offset), 'z'));
  }));
  auto id = q.q.submit(job::Download{"/srv/f", dir.path()});
  std::vector<std::string> during;
  auto end = std::chrono::steady_clock::now() + 30s;
  while (during.empty() && std::chrono::steady_clock::now() < end) {
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.is_regular_file() && e.file_size() > 0) during.push_back(e.path().filename().string());
    std::this_thread::sleep_for(10ms);
  }
  {
    std::lock_guard lock(mu);
    go = true;
  }
  cv.notify_all();
  ASSERT_EQ(during.size(), 1u);
  EXPECT_TRUE(during[0].starts_with(".f.tarnwick-") && during[0].ends_with(".part")) << during[0];
  auto out = q.wait(id);
  EXPECT_EQ(done_path(out), (dir.path() / "f").string());
  EXPECT_EQ(fs::file_size(dir.path() / "f"), kSize);
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"f"});
  struct stat st;
  ASSERT_EQ(::stat((dir.path() / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u & ~current_umask());
  EXPECT_EQ(st.st_mtim.tv_sec, 1'000'000'000);
}

}  // namespace
}  // namespace tarnwick::transfer::test
