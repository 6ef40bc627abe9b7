#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fake_peer.hpp"
#include "harness.hpp"
#include "ssh/proxy.hpp"
#include "ssh/runtime.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::ssh::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct TuningScope {
  explicit TuningScope(tuning::Tuning t) { tuning::set_tuning(std::move(t)); }
  ~TuningScope() { tuning::set_tuning(tuning::Tuning{}); }
};

TEST(Errors, PeersThatAreNotSsh) {
  struct Case {
    const char* name;
    std::string greeting;
    bool hang_up;
    std::function<bool(const CloseReason&)> expect;
  } cases[] = {
      {"web server", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", true,
       [](const CloseReason& r) { return r.is<close::NotSsh>(); }},
      {"mail server", "220 mail.example ESMTP ready\r\n", true,
       [](const CloseReason& r) { return r.is<close::NotSsh>(); }},
      {"a word", "hi", true, [](const CloseReason& r) { return r.is<close::NotSsh>(); }},
      {"a word on a line", "hi\n", true,
       [](const CloseReason& r) { return r.is<close::NotSsh>(); }},
      {"hangs up at once", "", true,
       [](const CloseReason& r) { return r.is<close::ClosedEarly>(); }},
      {"ssh server that hangs up", "SSH-2.0-OpenSSH_9.2\r\n", true,
       [](const CloseReason& r) { return r.is<close::ClosedEarly>(); }},
  };
  Hosts hosts;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePeer peer(c.greeting, c.hang_up);
    auto r =
        drive(open_via(local_target(peer.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{}));
    ASSERT_TRUE(r.failed);
    EXPECT_TRUE(c.expect(*r.failed)) << debug(*r.failed);
  }
  // A closed port is told apart from a silent peer.
  int closed_port = t::free_port();
  auto refused =
      drive(open_via(local_target(closed_port), auth_data::Auto{{}}, hosts.kh, via::Direct{}));
  ASSERT_TRUE(refused.failed);
  auto* u = refused.failed->get<close::Unreachable>();
  ASSERT_TRUE(u) << debug(*refused.failed);
  EXPECT_EQ(u->kind, Unreachable::Refused);
}

// OpenSSH turns a connection away past MaxStartups with a line of its own before the version
// line: that is an SSH server hanging up, not another protocol.
TEST(Errors, AServerFullOfUnfinishedLoginsHangsUpEarly) {
  t::Sshd sshd({.config = {"MaxStartups 1"}});
  // One connection that never logs in holds the server's only place; the check of the server's
  // start may still hold it for a moment.
  auto hold = [&] {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(sshd.port()));
    char got[64] = {};
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::recv(fd, got, sizeof got - 1, 0) < 4 || std::string_view(got).substr(0, 4) != "SSH-") {
      ::close(fd);
      return -1;
    }
    return fd;
  };
  int held = -1;
  for (int i = 0; i < 50 && held < 0; ++i) {
    held = hold();
    if (held < 0) std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_GE(held, 0) << sshd.log();
  Hosts hosts;
  auto r = drive(
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
  ::close(held);
  ASSERT_TRUE(r.failed);
  EXPECT_TRUE(r.failed->is<close::ClosedEarly>()) << debug(*r.failed);
  EXPECT_NE(sshd.log().find("past MaxStartups"), std::string::npos) << sshd.log();
}

TEST(Errors, SilentPeerTimesOutWithTheHeldTimeout) {
  // A zero timeout is held to the 5 s floor instead of failing every attempt at once. The peer
  // took the connection: it was reached, and only its answer is missing.
  tuning::Tuning t;
  t.connect_timeout = seconds(0);
  TuningScope scope(t);
  FakePeer silent("", false);
  Hosts hosts;
  auto r =
      drive(open_via(local_target(silent.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{}));
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(*r.failed, CloseReason(close::TimedOut{5, true})) << debug(*r.failed);
}

TEST(Errors, NoCommonAlgorithmNamesTheClassAndTheServerList) {
  struct Case {
    const char* name;
    std::string host_key_type;
    std::vector<std::string> config;
    AlgorithmKind kind;
    std::vector<std::string> theirs;
  } cases[] = {
      {"key exchange",
       "ed25519",
       {"KexAlgorithms diffie-hellman-group1-sha1"},
       AlgorithmKind::KeyExchange,
       {"diffie-hellman-group1-sha1"}},
      {"host key", "rsa", {"HostKeyAlgorithms ssh-rsa"}, AlgorithmKind::HostKey, {"ssh-rsa"}},
      {"cipher", "ed25519", {"Ciphers aes128-cbc"}, AlgorithmKind::Cipher, {"aes128-cbc"}},
      {"mac",
       "ed25519",
       {"Ciphers aes128-ctr", "MACs hmac-sha1"},
       AlgorithmKind::Mac,
       {"hmac-sha1"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    t::Sshd sshd({c.host_key_type, c.config});
    Hosts hosts;
    auto r = drive(
        open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    ASSERT_TRUE(r.failed);
    auto* n = r.failed->get<close::NoCommonAlgorithm>();
    ASSERT_TRUE(n) << debug(*r.failed);
    EXPECT_EQ(n->kind, c.kind);
    EXPECT_EQ(n->theirs, c.theirs);
    // The reason says that the legacy algorithms were not offered: that is what to switch on.
    EXPECT_FALSE(n->legacy);

    tuning::Tuning legacy;
    legacy.legacy_algorithms = true;
    TuningScope scope(legacy);
    auto again = drive(
        open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    ASSERT_TRUE(again.connection) << debug(again.failed.value_or(close::Error{""})) << sshd.log();
    again.connection->disconnect();
  }
}

TEST(Errors, KeepaliveNoticesAStoppedServer) {
  // Three probes a second apart may go unanswered: with one, a loaded machine that kept the
  // server (or this process) from running for a second ended the connection before the server
  // was stopped, and its processes were gone.
  tuning::Tuning t;
  t.keepalive = seconds(1);
  t.keepalive_max = 3;
  TuningScope scope(t);
  t::Sshd sshd;
  Hosts hosts;
  hosts.trust(sshd);
  auto r = drive(
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
  ASSERT_TRUE(r.connection);
  // Alive while the server answers.
  std::this_thread::sleep_for(milliseconds(3500));
  ASSERT_FALSE(r.connection->is_closed()) << sshd.log();
  // The connection's own sshd processes stop answering; the network stays up.
  std::vector<pid_t> stopped = descendants_of(sshd.pid());
  ASSERT_FALSE(stopped.empty()) << sshd.log();
  for (pid_t p : stopped) ::kill(p, SIGSTOP);
  eventually([&] { return r.connection->is_closed(); }, seconds(10));
  for (pid_t p : stopped) ::kill(p, SIGCONT);
  ASSERT_TRUE(r.connection->is_closed());
  EXPECT_EQ(r.connection->closed_reason(), CloseReason(close::ConnectionLost{}));
  // The connection given up is closed on our side too: the server, running again, finds the end
  // of its stream while the connection's handle is still held here.
  EXPECT_TRUE(eventually([&] { return descendants_of(sshd.pid()).empty(); }, seconds(10)))
      << descendants_of(sshd.pid()).size() << " of the server's processes are left";
}

// A server whose processes were killed closed the connection: it did not fall silent, and the
// terminal on it says so. Directly the library reads the socket itself; through a proxy the
// program's own pump carries the stream: both tell it.
TEST(Errors, AKilledServerClosedTheConnection) {
  // No keepalive could notice it first.
  tuning::Tuning t;
  t.keepalive = seconds(300);
  TuningScope scope(t);
  t::Sshd sshd;
  t::Tinyproxy tiny;
  Proxy proxy;
  proxy.name = "office";
  proxy.host = "127.0.0.1";
  proxy.port = static_cast<std::uint16_t>(tiny.port());
  proxy.protocol = ProxyProtocol::Http;
  for (bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "through a proxy" : "direct");
    Hosts hosts;
    hosts.trust(sshd);
    const Via via = proxied ? Via(via::ViaProxy{proxy}) : Via(via::Direct{});
    auto r = drive(open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via));
    ASSERT_TRUE(r.connection) << sshd.log();
    auto shell = r.connection->shell(80, 24);
    auto opened = shell.events.pop_for(seconds(10));
    ASSERT_TRUE(opened && std::holds_alternative<shell_event::Opened>(*opened));
    for (pid_t p : descendants_of(sshd.pid())) ::kill(p, SIGKILL);
    std::optional<CloseReason> shell_end;
    for (int i = 0; i < 100 && !shell_end; ++i) {
      auto ev = shell.events.pop_for(milliseconds(100));
      if (auto* c = ev ? std::get_if<shell_event::Closed>(&*ev) : nullptr) shell_end = c->reason;
    }
    ASSERT_TRUE(shell_end);
    const auto closed = debug(CloseReason(close::ConnectionLost{true}));
    EXPECT_EQ(debug(*shell_end), closed);
    EXPECT_EQ(debug(r.connection->closed_reason().value_or(close::Error{"open"})), closed);
  }
}

TEST(Errors, AttemptAbandonedDuringAQuestionStops) {
  t::Sshd sshd;
  Hosts hosts;
  auto rx =
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{});
  std::optional<base::Reply<bool>> held;  // the dialog is still open
  for (int i = 0; i < 100 && !held; ++i) {
    auto ev = rx.pop_for(milliseconds(100));
    if (ev && std::holds_alternative<connect_event::HostKey>(*ev))
      held = std::move(std::get<connect_event::HostKey>(*ev).reply);
  }
  ASSERT_TRUE(held);
  rx.drop();
  EXPECT_TRUE(eventually([&] { return !held->receiver_alive(); }, seconds(1)));
  EXPECT_FALSE(held->send(true));
  EXPECT_FALSE(std::filesystem::exists(hosts.kh.own));
}

TEST(Errors, AbandonedAttemptStopsAndLeaksNothing) {
  ensure_runtime();
  FakePeer silent("", false);
  Hosts hosts;
  // A first round warms up lazily created process-wide state.
  for (int round = 0; round < 2; ++round) {
    int fds = open_descriptors();
    int threads = thread_count();
    {
      auto rx = open_via(local_target(silent.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{});
      auto first = rx.pop_for(seconds(5));
      ASSERT_TRUE(first && std::holds_alternative<connect_event::Connecting>(*first));
      std::this_thread::sleep_for(milliseconds(300));  // the attempt now waits in the handshake
    }
    bool back = eventually([&] { return open_descriptors() <= fds; }, seconds(1));
    if (round == 1) {
      // The count includes the peer's end, which it closes once ours is closed.
      EXPECT_TRUE(back) << open_descriptors() << " descriptors, were " << fds;
      EXPECT_LE(thread_count(), threads);
    }
  }
}

}  // namespace
}  // namespace tarnwick::ssh::test
