#include <gtest/gtest.h>
#include <signal.h>

#include "fake_peer.hpp"
#include "harness.hpp"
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

TEST(Errors, SilentPeerTimesOutWithTheHeldTimeout) {
  // A zero timeout is held to the 5 s floor instead of failing every attempt at once.
  tuning::Tuning t;
  t.connect_timeout = seconds(0);
  TuningScope scope(t);
  FakePeer silent("", false);
  Hosts hosts;
  auto r =
      drive(open_via(local_target(silent.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{}));
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(*r.failed, CloseReason(close::TimedOut{5})) << debug(*r.failed);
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
