#include "ssh/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "server.hpp"

namespace tarnwick::ssh::test {
namespace {

using std::chrono::seconds;

// What a channel reported, collected from the runtime's threads.
struct Seen {
  std::mutex mu;
  std::condition_variable cv;
  bool opened = false;
  std::string out, err;
  std::vector<std::uint32_t> statuses;
  bool eof = false;
  std::size_t out_at_eof = 0;  // how much standard output had come when the end of file did
  std::optional<ChannelEnd> end;
  int refusals_left = 0;  // the data handler refuses this many chunks
  std::function<void()> on_refuse;

  ChannelHandlers handlers() {
    ChannelHandlers h;
    h.opened = [this] { update([&] { opened = true; }); };
    h.data = [this](Bytes& b, bool ext) {
      std::unique_lock lock(mu);
      if (refusals_left > 0) {
        --refusals_left;
        lock.unlock();
        on_refuse();
        return false;
      }
      (ext ? err : out).append(b.begin(), b.end());
      cv.notify_all();
      return true;
    };
    h.eof = [this] {
      update([&] {
        eof = true;
        out_at_eof = out.size();
      });
    };
    h.exit_status = [this](std::uint32_t s) { update([&] { statuses.push_back(s); }); };
    h.closed = [this](ChannelEnd e) { update([&] { end = std::move(e); }); };
    return h;
  }
  template <class F>
  void update(F f) {
    std::lock_guard lock(mu);
    f();
    cv.notify_all();
  }
  template <class P>
  bool wait(P pred, seconds limit = seconds(40)) {
    std::unique_lock lock(mu);
    return cv.wait_for(lock, limit, pred);
  }
  bool wait_end() {
    return wait([&] { return end.has_value(); });
  }
};

TEST(Channel, CommandOutputStatusAndOrder) {
  Server s;
  Seen seen;
  auto ch = Channel::session(s.connection, seen.handlers());
  bool exec_ok = false;
  ch.exec("echo out; echo err >&2; exit 3", [&](RequestResult r) { exec_ok = bool(r); });
  ASSERT_TRUE(seen.wait_end());
  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(exec_ok);
  EXPECT_EQ(seen.out, "out\n");
  EXPECT_EQ(seen.err, "err\n");
  EXPECT_EQ(seen.statuses, std::vector<std::uint32_t>{3});
  EXPECT_TRUE(seen.eof);
  EXPECT_EQ(seen.end->reason, CloseReason(close::Exited{3}));
  EXPECT_EQ(seen.end->exit_status, 3u);
}

TEST(Channel, InputThenEndOfFile) {
  Server s;
  Seen seen;
  auto ch = Channel::session(s.connection, seen.handlers());
  // Written before the open completes: held until the command runs.
  ch.exec("wc -c; tr a-z A-Z </dev/null");
  ch.write(Bytes(100000, 'x'));
  ch.eof();
  ASSERT_TRUE(seen.wait_end());
  EXPECT_EQ(seen.out, "100000\n");
  EXPECT_EQ(seen.end->exit_status, 0u);
}

// A gathered write goes out in order from where its pieces are, skips empty ones, and lets each
// owner go once the library has its bytes.
TEST(Channel, GatheredPiecesGoOutInOrderAndTheirOwnersAreLetGo) {
  Server s;
  Seen seen;
  auto ch = Channel::session(s.connection, seen.handlers());
  ch.exec("cat");
  std::string expected;
  std::vector<Piece> pieces;
  std::vector<std::weak_ptr<const std::string>> owners;
  // Larger than a packet and than the window the server opens at first.
  for (std::size_t size : {7u, 300000u, 0u, 2500000u, 1u}) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 31 + size) % 26);
    expected += text;
    auto owner = std::make_shared<const std::string>(std::move(text));
    owners.push_back(owner);
    pieces.push_back({owner, reinterpret_cast<const std::uint8_t*>(owner->data()), owner->size()});
  }
  std::mutex mu;
  std::optional<RequestResult> wrote;
  ch.write(std::move(pieces), [&](RequestResult r) {
    std::lock_guard lock(mu);
    wrote = std::move(r);
  });
  ch.eof();
  ASSERT_TRUE(seen.wait_end());
  EXPECT_EQ(seen.out.size(), expected.size());
  EXPECT_TRUE(seen.out == expected);
  std::lock_guard lock(mu);
  ASSERT_TRUE(wrote && *wrote);
  for (auto& o : owners) EXPECT_TRUE(o.expired());
  EXPECT_EQ(ch.queued_bytes(), 0u);
}

TEST(Channel, SubsystemSpeaksItsProtocol) {
  Server s;
  Seen seen;
  auto ch = Channel::session(s.connection, seen.handlers());
  ch.subsystem("sftp");
  // The file-transfer greeting: length 5, type 1 (init), version 3.
  ch.write(Bytes{0, 0, 0, 5, 1, 0, 0, 0, 3});
  ASSERT_TRUE(seen.wait([&] { return seen.out.size() >= 9; }));
  EXPECT_EQ(static_cast<std::uint8_t>(seen.out[4]), 2) << "a version reply";
  EXPECT_EQ(seen.out.substr(5, 4), std::string("\0\0\0\3", 4));
  EXPECT_FALSE(seen.end.has_value());
  ch.close();
  ASSERT_TRUE(seen.wait_end());
  EXPECT_EQ(seen.end->reason, CloseReason(close::ByUser{}));
}

// Refusals overlap the channel's end here: the last bytes are still with us or with the library
// when the end of file, exit status and close arrive, and must all come before them.
TEST(Channel, RefusedChunksComeAgainInOrder) {
  Server s;
  Seen seen;
  Channel ch;
  // Every refusal is followed by a resume from another thread, as a consumer making room would.
  std::vector<std::thread> resumers;
  seen.refusals_left = 50;
  seen.on_refuse = [&] { resumers.emplace_back([&] { ch.resume(); }); };
  ch = Channel::session(s.connection, seen.handlers());
  ch.exec("seq 1 200000");
  ASSERT_TRUE(seen.wait_end());
  for (auto& t : resumers) t.join();
  std::string expected;
  for (int i = 1; i <= 200000; ++i) expected += std::to_string(i) + "\n";
  EXPECT_EQ(seen.out.size(), expected.size());
  EXPECT_TRUE(seen.out == expected);
  EXPECT_TRUE(seen.eof);
  EXPECT_EQ(seen.out_at_eof, expected.size()) << "bytes came after the end of file";
  EXPECT_EQ(seen.refusals_left, 0);
}

TEST(Channel, FailuresEndTheChannel) {
  struct Case {
    const char* name;
    std::vector<std::string> config;
    bool direct;
    CloseReason want;
  } cases[] = {
      {"forwarding off", {"AllowTcpForwarding no"}, true, close::ChannelRefused{}},
      {"no sessions", {"MaxSessions 0"}, false, close::ChannelRefused{}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server s(t::SshdOptions{.config = c.config});
    Seen seen;
    auto ch = c.direct ? Channel::direct_tcpip(s.connection, "127.0.0.1", 9, "127.0.0.1", 1,
                                               seen.handlers())
                       : Channel::session(s.connection, seen.handlers());
    bool failed = false;
    ch.exec("true", [&](RequestResult r) { failed = !r; });
    ASSERT_TRUE(seen.wait_end());
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(seen.end->reason, c.want) << debug(seen.end->reason);
    EXPECT_TRUE(failed) << "a queued request learns that it never ran";
  }
  // The connection going away ends its channels.
  Server s;
  Seen seen;
  auto ch = Channel::session(s.connection, seen.handlers());
  ch.exec("sleep 30");
  ASSERT_TRUE(seen.wait([&] { return seen.opened; }));
  s.connection.disconnect();
  ASSERT_TRUE(seen.wait_end());
  EXPECT_EQ(seen.end->reason, CloseReason(close::ConnectionLost{}));
}

// A tab closed right after its login disconnects while its shell channel is still opening; the
// channel and a forward's both end, and nothing touches what the disconnect freed.
TEST(Channel, ADisconnectBeforeTheServerAnswersTheOpenEndsIt) {
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "forward" : "session");
    Server s;
    // The connection's own sshd processes stop answering, so the open stays unanswered.
    std::vector<pid_t> stopped = descendants_of(s.sshd.pid());
    ASSERT_FALSE(stopped.empty());
    for (pid_t p : stopped) ::kill(p, SIGSTOP);
    Seen seen;
    auto ch = direct ? Channel::direct_tcpip(s.connection, "127.0.0.1", 9, "127.0.0.1", 1,
                                             seen.handlers())
                     : Channel::session(s.connection, seen.handlers());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.connection.disconnect();
    bool ended = seen.wait_end();
    for (pid_t p : stopped) ::kill(p, SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(seen.end->reason, CloseReason(close::ConnectionLost{})) << debug(seen.end->reason);
  }
}

// The end of the stream reaches the other side while output pours in, whichever side ends it:
// the server's session processes exit after our disconnect, and a killed server's end is
// noticed here.
TEST(Channel, TheConnectionEndsWhileOutputPoursIn) {
  struct Case {
    const char* name;
    bool by_us;
    CloseReason want;
    // What the channel on it says: only a connection the server closed says so.
    bool by_peer;
  } cases[] = {
      {"we disconnect", true, close::ByUser{}, false},
      {"the server's session is killed", false, close::ConnectionLost{true}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server s;
    Seen seen;
    std::atomic<std::size_t> got{0};
    auto handlers = seen.handlers();
    handlers.data = [&got](Bytes& b, bool) {
      got += b.size();
      return true;
    };
    auto ch = Channel::session(s.connection, handlers);
    ch.exec("cat /dev/zero");
    ASSERT_TRUE(eventually([&] { return got.load() > (8u << 20); }, seconds(30))) << got.load();
    auto sessions = descendants_of(s.sshd.pid());
    ASSERT_FALSE(sessions.empty());
    if (c.by_us)
      s.connection.disconnect();
    else
      for (pid_t p : sessions) ::kill(p, SIGKILL);
    ASSERT_TRUE(seen.wait_end());
    EXPECT_EQ(seen.end->reason, CloseReason(close::ConnectionLost{c.by_peer}))
        << debug(seen.end->reason);
    ASSERT_TRUE(eventually([&] { return s.connection.is_closed(); }, seconds(10)));
    EXPECT_EQ(s.connection.closed_reason(), c.want);
    EXPECT_TRUE(eventually([&] { return descendants_of(s.sshd.pid()).empty(); }, seconds(10)))
        << descendants_of(s.sshd.pid()).size() << " of the server's processes are left";
  }
}

TEST(Channel, DroppingTheLastHandleCloses) {
  Server s;
  Seen seen;
  {
    auto ch = Channel::session(s.connection, seen.handlers());
    ch.exec("sleep 30");
    ASSERT_TRUE(seen.wait([&] { return seen.opened; }));
  }
  ASSERT_TRUE(seen.wait_end());
  EXPECT_EQ(seen.end->reason, CloseReason(close::ByUser{}));
  EXPECT_FALSE(s.connection.is_closed());
}

}  // namespace
}  // namespace tarnwick::ssh::test
