#include <gtest/gtest.h>

#include "harness.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::ssh::test {
namespace {

TEST(Login, UnknownHostKeyIsAskedOnceThenKnown) {
  t::Sshd sshd;
  Hosts hosts;
  auto first = drive(
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
  ASSERT_TRUE(first.connection) << debug(first.failed.value_or(close::Error{"none"})) << sshd.log();
  EXPECT_EQ(first.events,
            (std::vector<std::string>{"Connecting", "HostKey", "LoggingIn", "Connected"}));
  EXPECT_EQ(first.connection->method(), LoginMethod::with_key(sshd.client_key()));
  // The own file now holds exactly what OpenSSH would write for this server.
  EXPECT_EQ(t::read_file(hosts.kh.own), sshd.known_hosts_line() + "\n");
  first.connection->disconnect();

  auto again = drive(
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
  ASSERT_TRUE(again.connection);
  EXPECT_EQ(again.host_keys, 0);
  EXPECT_FALSE(again.connection->is_closed());
  auto copy = *again.connection;
  again.connection->disconnect();
  EXPECT_TRUE(eventually([&] { return copy.is_closed(); }, std::chrono::seconds(1)));
}

TEST(Login, DroppingTheLastCopyEndsTheConnection) {
  t::Sshd sshd;
  Hosts hosts;
  hosts.trust(sshd);
  {
    auto r = drive(
        open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}));
    ASSERT_TRUE(r.connection);
  }
  EXPECT_TRUE(
      eventually([&] { return sshd.log().find("Received disconnect") != std::string::npos; },
                 std::chrono::seconds(2)))
      << sshd.log();
}

TEST(Login, HostKeyQuestionHasNoTimeLimit) {
  tuning::Tuning t;
  t.connect_timeout = std::chrono::seconds(5);
  tuning::set_tuning(t);
  t::Sshd sshd;
  Hosts hosts;
  auto rx =
      open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{});
  tuning::set_tuning(tuning::Tuning{});
  std::optional<Connection> connection;
  for (int i = 0; i < 200 && !connection; ++i) {
    auto ev = rx.pop_for(std::chrono::milliseconds(100));
    if (!ev) continue;
    if (auto* h = std::get_if<connect_event::HostKey>(&*ev)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5500));  // the user thinks it over
      h->reply.send(true);
    }
    if (auto* c = std::get_if<connect_event::Connected>(&*ev)) connection = c->connection;
    if (auto* f = std::get_if<connect_event::Failed>(&*ev)) FAIL() << debug(f->reason);
  }
  ASSERT_TRUE(connection);
  connection->disconnect();
}

TEST(Login, HostKeyRefusals) {
  t::Sshd sshd;
  auto real = sshd.known_hosts_line();
  auto name = real.substr(0, real.find(' '));
  auto key = real.substr(real.find(' ') + 1);
  t::TempDir keys;
  ASSERT_EQ(t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (keys / "other").string()})
                .exit_code,
            0);
  auto other = t::read_file(keys / "other.pub");
  other = other.substr(0, other.rfind(' '));

  struct Case {
    const char* name;
    std::string own;            // content of the own file before the attempt
    std::optional<bool> trust;  // answer to a question, none: dropped unanswered
    int asked;
    std::function<bool(const CloseReason&)> expect;
  } cases[] = {
      {"changed", "# first line\n" + name + " " + other + "\n", true, 0,
       [&](const CloseReason& r) {
         auto* c = r.get<close::HostKeyChanged>();
         return c && c->line == 2 && c->received.openssh == key;
       }},
      {"revoked", "@revoked " + name + " " + key + "\n" + real + "\n", true, 0,
       [](const CloseReason& r) {
         auto* c = r.get<close::HostKeyRevoked>();
         return c && c->line == 1;
       }},
      {"refused", "", false, 1,
       [](const CloseReason& r) { return r.is<close::HostKeyRejected>(); }},
      {"question dropped", "", std::nullopt, 1,
       [](const CloseReason& r) { return r.is<close::HostKeyRejected>(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hosts hosts;
    if (!c.own.empty()) t::write_file(hosts.kh.own, c.own);
    Script script;
    script.trust_host = c.trust;
    auto r = drive(
        open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh, via::Direct{}),
        script);
    ASSERT_TRUE(r.failed);
    EXPECT_TRUE(c.expect(*r.failed)) << debug(*r.failed);
    EXPECT_EQ(r.host_keys, c.asked);
    EXPECT_EQ(std::find(r.events.begin(), r.events.end(), "LoggingIn"), r.events.end());
    // Nothing is written for a key that was not trusted.
    if (c.own.empty()) {
      EXPECT_FALSE(std::filesystem::exists(hosts.kh.own));
    }
  }
}

TEST(Login, HostKeyThatCannotBeSavedIsNotTrusted) {
  t::Sshd sshd;
  t::TempDir dir;
  t::write_file(dir / "file", "");
  KnownHosts kh{dir / "file" / "known_hosts", std::nullopt};  // its folder is a file
  auto r =
      drive(open_via(local_target(sshd.port()), key_auth(sshd.client_key()), kh, via::Direct{}));
  ASSERT_TRUE(r.failed);
  auto* n = r.failed->get<close::HostKeyNotSaved>();
  ASSERT_TRUE(n) << debug(*r.failed);
  EXPECT_EQ(n->file, kh.own);
}

}  // namespace
}  // namespace tarnwick::ssh::test
