#include <gtest/gtest.h>

#include <fstream>

#include "harness.hpp"
#include "ssh/tuning.hpp"
#include "testing/relay.hpp"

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

// One login of two to a new host and port, as a man in the middle answers each with another
// server: what it was asked, and how it ended.
struct Login {
  Receiver<ConnectEvent> rx;
  std::optional<KeyInfo> key;
  std::optional<base::Reply<bool>> reply;
  std::optional<Connection> connection;
  std::optional<CloseReason> failed;
  bool ended() const { return connection || failed; }
  // Takes the events there are until `done` holds or the time is up.
  template <class P>
  bool until(P done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && !ended() && std::chrono::steady_clock::now() < end) {
      auto ev = rx.pop_for(std::chrono::milliseconds(20));
      if (!ev) continue;
      if (auto* h = std::get_if<connect_event::HostKey>(&*ev)) {
        key = h->key;
        reply = std::move(h->reply);
      }
      if (auto* c = std::get_if<connect_event::Connected>(&*ev)) connection = c->connection;
      if (auto* f = std::get_if<connect_event::Failed>(&*ev)) failed = f->reason;
    }
    return done();
  }
};

// Logins to one new host and port meet two keys, each asked about its own. Answered yes back to
// back, the saves of the two keys cannot both pass: a save finds the other key on record and
// its login ends on a changed key. A login told "no" after the other key was saved ends the
// same way. The record only ever holds one key a question showed and a yes answered.
TEST(Login, AnAnswerTrustsOnlyTheKeyItsQuestionShowed) {
  t::Sshd one, two;
  // Either server lets the one client key in, so that a trusted key leads to a login.
  t::write_file(two.authorized_keys(), t::read_file(one.client_key().string() + ".pub"));
  t::AlternatingRelay mitm({one.port(), two.port()});
  const auto name = "[127.0.0.1]:" + std::to_string(mitm.port());
  // The saves race as the answers cross. A user's file of many lines makes each look at the
  // record take a while, so that the looks of the two logins overlap.
  t::TempDir dir{"tarnwick-slow-kh"};
  const auto user = dir / "user_known_hosts";
  {
    std::ofstream out(user);
    const std::string comment = "# " + std::string(200, 'x') + "\n";
    for (int i = 0; i < 150000; ++i) out << comment;
  }
  struct Case {
    const char* name;
    int logins;
    bool last;            // the answer to the last question; every other is yes
    bool wait_for_first;  // the others are answered once the first login ended
    int rounds;
  } cases[] = {{"yes to all at once", 2, true, false, 5}, {"yes, then no", 2, false, true, 2}};
  for (const auto& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      Hosts hosts;
      hosts.kh.user = user;
      std::vector<Login> logins;
      for (int i = 0; i < c.logins; ++i)
        logins.push_back(Login{open_via(local_target(mitm.port()), key_auth(one.client_key()),
                                        hosts.kh, via::Direct{})});
      for (auto& l : logins) ASSERT_TRUE(l.until([&] { return l.reply.has_value(); }));
      for (std::size_t i = 0; i < logins.size(); ++i) {
        logins[i].reply->send(i + 1 < logins.size() || c.last);
        if (i == 0 && c.wait_for_first) {
          logins[0].until([] { return false; });
          ASSERT_TRUE(logins[0].ended());
        }
      }
      for (auto& l : logins) l.until([] { return false; });

      const auto record = t::read_file(hosts.kh.own);
      const Login* won = nullptr;
      for (const auto& l : logins)
        if (record == name + " " + l.key->openssh + "\n") won = &l;
      ASSERT_TRUE(won) << "one record of one key: " << record;
      if (!c.last) EXPECT_EQ(won, &logins[0]) << "only a yes saves";
      for (const auto& l : logins) {
        if (l.key == won->key) {
          EXPECT_TRUE(l.connection) << debug(l.failed.value_or(close::Error{"none"}));
          continue;
        }
        ASSERT_TRUE(l.failed) << "the key no answer covers logs nothing in";
        const auto* changed = l.failed->get<close::HostKeyChanged>();
        ASSERT_TRUE(changed) << debug(*l.failed);
        EXPECT_EQ(changed->received, *l.key);
        EXPECT_EQ(changed->line, 1u);
      }
      for (auto& l : logins)
        if (l.connection) l.connection->disconnect();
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
