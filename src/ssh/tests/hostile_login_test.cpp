// Logins against servers that keep them going without end: rounds of keyboard-interactive with
// no question, a server that never answers the login, a banner of megabytes.

#include <gtest/gtest.h>

#include "harness.hpp"
#include "hostile_server.hpp"
#include "ssh/connection.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::ssh::test {
namespace {

struct TuningScope {
  explicit TuningScope(tuning::Tuning t) { tuning::set_tuning(std::move(t)); }
  ~TuningScope() { tuning::set_tuning(tuning::Tuning{}); }
};

TEST(HostileLogin, RoundsWithoutAQuestionEndTheLogin) {
  HostileServer server(HostileServer::Mode::EmptyRounds);
  Hosts hosts;
  const auto started = std::chrono::steady_clock::now();
  auto r = drive(open_via(local_target(server.port()), auth_data::Auto{}, hosts.kh, via::Direct{}),
                 {}, std::chrono::seconds(20));
  ASSERT_TRUE(r.failed) << r.events.back();
  // The limit is the program's own: its own reason, not the SSH library's words.
  EXPECT_EQ(*r.failed, CloseReason(close::TooManyQuestions{8, close::QuestionLimit::EmptyRounds}))
      << debug(*r.failed);
  EXPECT_TRUE(r.questions.empty()) << "a round of no question asks the user nothing";
  EXPECT_LE(server.rounds(), 10);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(HostileLogin, MoreQuestionsAtOnceThanAreAnsweredEndTheLogin) {
  HostileServer server(HostileServer::Mode::ManyAtOnce);
  Hosts hosts;
  auto r = drive(open_via(local_target(server.port()), auth_data::Auto{}, hosts.kh, via::Direct{}),
                 {}, std::chrono::seconds(20));
  ASSERT_TRUE(r.failed) << r.events.back();
  EXPECT_EQ(*r.failed, CloseReason(close::TooManyQuestions{16, close::QuestionLimit::AtOnce,
                                                           HostileServer::kManyAtOnce}))
      << debug(*r.failed);
  EXPECT_TRUE(r.questions.empty()) << "none of the questions reaches the user";
  EXPECT_EQ(server.rounds(), 1);
}

// Each request of the login gets the connect timeout, as the handshake does; the time the user
// takes over a question is not counted (Login.HostKeyQuestionHasNoTimeLimit).
TEST(HostileLogin, ALoginThatMakesNoProgressEndsAfterTheConnectTimeout) {
  tuning::Tuning t;
  t.connect_timeout = std::chrono::seconds(5);
  const TuningScope scope(t);
  for (auto mode : {HostileServer::Mode::Silent, HostileServer::Mode::HugeBanner}) {
    SCOPED_TRACE(mode == HostileServer::Mode::Silent ? "silent" : "huge banner");
    HostileServer server(mode);
    Hosts hosts;
    const auto started = std::chrono::steady_clock::now();
    auto r =
        drive(open_via(local_target(server.port()), auth_data::Auto{}, hosts.kh, via::Direct{}), {},
              std::chrono::seconds(30));
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(r.failed) << r.events.back();
    const auto* stalled = r.failed->get<close::LoginStalled>();
    ASSERT_TRUE(stalled) << debug(*r.failed);
    EXPECT_EQ(stalled->seconds, 5u);
    EXPECT_GE(took, std::chrono::seconds(5));
    EXPECT_LT(took, std::chrono::seconds(12));
  }
}

// The library refuses the terminal request in its own words about the socket ("Socket error:
// disconnected") before the channel hears that the connection went: the shell ends as lost.
TEST(HostileLogin, AConnectionCutAtTheTerminalRequestEndsTheShellAsLost) {
  HostileServer server(HostileServer::Mode::CutAtTerminal);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Hosts hosts;
    auto r = drive(open_via(local_target(server.port(), "anyone"), auth_data::Auto{}, hosts.kh,
                            via::Direct{}));
    ASSERT_TRUE(r.connection) << r.events.back();
    auto shell = r.connection->shell(80, 24);
    std::optional<CloseReason> closed;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!closed && std::chrono::steady_clock::now() < end) {
      auto e = shell.events.pop_for(std::chrono::milliseconds(100));
      if (auto* c = e ? std::get_if<shell_event::Closed>(&*e) : nullptr) closed = c->reason;
    }
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->is<close::ConnectionLost>()) << debug(*closed);
  }
}

}  // namespace
}  // namespace tarnwick::ssh::test
