/*
 * Runs whole telnet sessions against a local server whose login program is a shell script,
 * directly and through proxies, and against made-up routes that fail or never finish. terminal()
 * returns a handle with two channels: the tests send input, resizes and disconnects into commands,
 * and read output and the closing reason from events. The fixture collects the output in one
 * string and remembers how far it has been matched, so each wait needs text that came after the
 * previous match. The route and failure tests need no server and read events until no more come.
 */
#include "telnet/session.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/peers.hpp"

namespace tarnwick::telnet {
namespace {

using namespace std::chrono_literals;
namespace t = tarnwick::testing;

// A login prompt like a real host's, then a shell. Wrong passwords get a second prompt, as
// /bin/login does.
constexpr const char* kLoginScript = R"(#!/bin/sh
printf 'testhost login: '
read user
while :; do
  printf 'Password: '
  stty -echo
  read pw
  stty echo
  printf '\r\n'
  if [ "$user" = alice ] && [ "$pw" = 's3cr et' ]; then break; fi
  printf 'Login incorrect\r\n'
done
printf 'welcome %s\r\n' "$user"
PS1='$ ' exec /bin/sh
)";

// Overlapping matches count as well, since the search goes on one character further: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

const std::string kNotice = "\r\n[login did not work]\r\n";

class TelnetSession : public ::testing::Test {
 protected:
  // The script has to exist and be executable before a connection makes the server run it.
  void SetUp() override {
    t::write_file(dir_ / "login.sh", kLoginScript, std::filesystem::perms(0700));
    server_ = std::make_unique<t::TelnetServer>(
        t::TelnetOptions{.login_program = (dir_ / "login.sh").string()});
  }

  // User and password are optional independently of each other, because the session can answer one
  // prompt and leave the other to the user. No route is set here; the proxy test adds one.
  TelnetStart start_for(std::optional<std::string> user, std::optional<std::string> password) {
    TelnetStart s;
    s.host = "127.0.0.1";
    s.port = static_cast<std::uint16_t>(server_->port());
    s.term = "vt220";
    s.notice = kNotice;
    s.user = std::move(user);
    if (password) s.password.emplace(*password);
    return s;
  }

  // Collects output until it holds `needle`; false when the session ended or time ran out.
  bool await_output(SessionHandle& h, const std::string& needle, std::chrono::seconds limit = 10s) {
    // One deadline covers the whole wait. Each pop gets only the time that is left, so a host that
    // keeps printing cannot stretch the limit.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(needle, seen_) == std::string::npos) {
      auto left = deadline - std::chrono::steady_clock::now();
      if (left <= 0s) return false;
      auto e = h.events.pop_for(left);
      if (!e) return false;
      if (auto* o = std::get_if<ssh::event::Output>(&*e)) {
        output_.append(o->bytes.begin(), o->bytes.end());
      } else if (std::holds_alternative<ssh::event::Opened>(*e)) {
        opened_ = true;
      } else if (auto* c = std::get_if<ssh::event::Closed>(&*e)) {
        // Events come in order, so output sent before the close has already been searched and the
        // needle can no longer arrive.
        closed_ = c->reason;
        return false;
      }
    }
    // Steps past the match, so that waiting for the same text again needs a new copy of it.
    seen_ = output_.find(needle, seen_) + needle.size();
    return true;
  }

  // Enter is a bare \r, as a terminal sends it; encoding it for the wire is left to the session.
  static void type(SessionHandle& h, const std::string& s) {
    h.commands.send(ssh::command::Input{std::vector<std::uint8_t>(s.begin(), s.end())});
  }

  std::string output_;
  // Offset in output_ just after the last match. Clear it together with output_, or the next
  // search starts beyond the new text.
  std::size_t seen_ = 0;
  bool opened_ = false;
  // Filled by await_output() when it meets the Closed event. Still empty after a false return, it
  // means that no such event was read.
  std::optional<ssh::CloseReason> closed_;
  // Declared before server_ and so destroyed after it: the server runs its login program from this
  // directory.
  t::TempDir dir_{"tarnwick-telnet-test"};
  std::unique_ptr<t::TelnetServer> server_;
};

TEST_F(TelnetSession, LogsInByItselfAndTheHostSeesTermAndWindowSize) {
  auto h = terminal(start_for("alice", "s3cr et"), 100, 30);
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_ << server_->log();
  EXPECT_TRUE(opened_);
  // The host echoes this line with $TERM and $(stty size) unexpanded, so only the output of the
  // command can match the wait below.
  type(h, "echo \"term=$TERM size=$(stty size)\"\r");
  // stty prints rows before columns, so 100 wide and 30 high reads back as "30 100".
  ASSERT_TRUE(await_output(h, "term=vt220 size=30 100")) << output_;
  h.commands.send(ssh::command::Resize{132, 43});
  type(h, "echo \"now=$(stty size)\"\r");
  ASSERT_TRUE(await_output(h, "now=43 132")) << output_;
  // Typed bytes with 0xFF and CR survive the encoding: the shell reads them back.
  type(h, "printf 'x%sx\\n' \"$(printf '\\377' | od -An -tx1 | tr -d ' ')\"\r");
  // od shows the byte that printf makes of \377 as "ff". The x on both sides keeps the match apart
  // from the echoed command, where %s stands between them.
  ASSERT_TRUE(await_output(h, "xffx")) << output_;
  h.commands.send(ssh::command::Disconnect{});
  // This text never comes. The wait only reads events until Closed fills closed_.
  EXPECT_FALSE(await_output(h, "never"));
  ASSERT_TRUE(closed_);
  EXPECT_TRUE(closed_->is<ssh::close::ByUser>()) << ssh::debug(*closed_);
}

TEST_F(TelnetSession, HostEndingTheSessionEndsTheTab) {
  auto h = terminal(start_for("alice", "s3cr et"), 80, 24);
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
  // The script ends in exec, so this shell is the login program itself and leaving it ends the
  // session on the host's side.
  type(h, "exit\r");
  EXPECT_FALSE(await_output(h, "never"));
  ASSERT_TRUE(closed_) << output_;
  EXPECT_TRUE(closed_->is<ssh::close::Exited>()) << ssh::debug(*closed_);
}

TEST_F(TelnetSession, WrongPasswordIsTypedOnceThenTheUserTakesOver) {
  auto h = terminal(start_for("alice", "wrong"), 80, 24);
  // The prompt is shown again after the notice, so the user sees what to answer.
  ASSERT_TRUE(await_output(h, kNotice + "Password: ")) << output_;
  type(h, "s3cr et\r");
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
  // Had the saved password gone out a second time, the host would have refused it twice.
  EXPECT_EQ(count(output_, "Login incorrect"), 1u) << output_;
  // Before the notice stand the prompt that was answered and the one that made the session give
  // up; substr leaves out the copy after it.
  EXPECT_EQ(count(output_.substr(0, output_.find(kNotice)), "Password: "), 2u) << output_;
}

TEST_F(TelnetSession, WithoutSavedUserTheUserTypesTheName) {
  auto h = terminal(start_for(std::nullopt, "s3cr et"), 80, 24);
  ASSERT_TRUE(await_output(h, "login: ")) << output_;
  // Typing the name in pieces must not end the login watch, since the saved password is still to
  // be sent after it.
  type(h, "ali");
  type(h, "ce\r");
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
}

TEST_F(TelnetSession, WithoutPasswordNothingIsTyped) {
  auto h = terminal(start_for("alice", std::nullopt), 80, 24);
  ASSERT_TRUE(await_output(h, "login: ")) << output_;
  type(h, "alice\r");
  ASSERT_TRUE(await_output(h, "Password: ")) << output_;
  type(h, "s3cr et\r");
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
}

TEST_F(TelnetSession, AUserNameWithoutPasswordIsTypedAndThePasswordLeftToTheUser) {
  auto h = terminal(start_for("alice", std::nullopt), 80, 24);
  // Nothing was typed up to here, so reaching this prompt shows that the session sent the saved
  // name.
  ASSERT_TRUE(await_output(h, "Password: ")) << output_;
  type(h, "s3cr et\r");
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
  EXPECT_EQ(count(output_, "Login incorrect"), 0u) << output_;
}

TEST_F(TelnetSession, TypingDuringConnectArrivesAfterNegotiationInOrder) {
  auto h = terminal(start_for(std::nullopt, std::nullopt), 80, 24);
  // Sent without waiting for Opened or for a prompt. The script asks for a password after any
  // name, so only "welcome alice" below proves that the pieces arrived whole and in order.
  type(h, "ali");
  type(h, "ce\r");
  ASSERT_TRUE(await_output(h, "Password: ")) << output_;
  type(h, "s3cr et\r");
  ASSERT_TRUE(await_output(h, "welcome alice")) << output_;
}

ssh::Proxy proxy_at(int port, ssh::ProxyProtocol protocol) {
  ssh::Proxy p;
  p.name = "office";
  p.host = "127.0.0.1";
  p.port = static_cast<std::uint16_t>(port);
  p.protocol = protocol;
  return p;
}

// A route that is already known: reached at once over `via`.
Reach reached(ssh::Via via) {
  // Copies `via`, because the parameter is gone by the time the session calls this function.
  return [via](ssh::Sender<Reaching> tx) { tx.send(reaching::Reached{Route{via, nullptr}}); };
}

TEST_F(TelnetSession, LogsInByItselfThroughProxies) {
  t::Tinyproxy http;
  t::Danted socks;
  struct Case {
    const char* name;
    ssh::Via via;
  } cases[] = {
      {"http proxy", ssh::via::ViaProxy{proxy_at(http.port(), ssh::ProxyProtocol::Http)}},
      {"socks5 proxy", ssh::via::ViaProxy{proxy_at(socks.port(), ssh::ProxyProtocol::Socks5)}},
  };
  // The server can also be reached directly, so a login alone does not prove that a proxy was
  // used. This line in the log of the HTTP proxy does.
  const std::string connect_line = "CONNECT 127.0.0.1:" + std::to_string(server_->port());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture: old output would satisfy the first wait, and an old seen_
    // would skip new output.
    output_.clear();
    seen_ = 0;
    auto s = start_for("alice", "s3cr et");
    s.reach = reached(c.via);
    auto h = terminal(std::move(s), 80, 24);
    ASSERT_TRUE(await_output(h, "welcome alice")) << output_ << http.log() << socks.log();
    type(h, "echo \"via=$TERM\"\r");
    ASSERT_TRUE(await_output(h, "via=vt220")) << output_;
  }
  EXPECT_NE(http.log().find(connect_line), std::string::npos) << http.log();
}

TEST(TelnetRoute, ReportsOfTheWayComeFirstAndAFailureEndsTheSession) {
  auto [reply, answer] = base::oneshot<bool>();
  // A reply captured by value would be const inside the lambda and could not be moved into the
  // event. Through the pointer it can, but only once, so this route is good for a single call.
  auto shared_reply = std::make_shared<base::Reply<bool>>(std::move(reply));
  TelnetStart s;
  s.host = "127.0.0.1";
  s.reach = [shared_reply](ssh::Sender<Reaching> tx) {
    tx.send(ssh::Event(ssh::event::Hop{ssh::HopName{"jump", "j", "", 22}}));
    tx.send(ssh::Event(ssh::event::HostKey{ssh::KeyInfo{}, std::move(*shared_reply)}));
    tx.send(reaching::Failed{ssh::close::JumpFailed{"no way"}});
  };
  auto h = terminal(std::move(s), 80, 24);
  std::vector<std::size_t> kinds;
  std::optional<ssh::CloseReason> closed;
  // Reads on after Closed until nothing more comes, so an event behind it would land in kinds and
  // fail the comparison.
  while (auto e = h.events.pop_for(10s)) {
    kinds.push_back(e->index());
    if (auto* k = std::get_if<ssh::event::HostKey>(&*e)) {
      EXPECT_TRUE(k->reply.send(true));
    }
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  // The index of the variant gives only the kind of an event, so the contents built here do not
  // matter.
  std::vector<std::size_t> expected = {
      ssh::Event(ssh::event::Hop{}).index(), ssh::Event(ssh::event::HostKey{}).index(),
      ssh::Event(ssh::event::Closed{ssh::close::ByUser{}}).index()};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(answer.wait_for(1s), std::optional<bool>(true)) << "the reply slot is the route's own";
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->is<ssh::close::JumpFailed>()) << ssh::debug(*closed);
}

// A route whose work vanished without a word, and a close while the way is still being found.
TEST(TelnetRoute, AVanishedRouteAndACloseWhileReaching) {
  {
    TelnetStart s;
    // The sender is destroyed when this returns, and that is all the session learns of the route.
    s.reach = [](ssh::Sender<Reaching>) {};
    auto h = terminal(std::move(s), 80, 24);
    std::optional<ssh::CloseReason> closed;
    while (auto e = h.events.pop_for(10s)) {
      if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(ssh::debug(*closed), ssh::debug(ssh::close::Error{"connection lost"}));
  }
  auto kept = std::make_shared<ssh::Sender<Reaching>>();
  TelnetStart s;
  // Keeping the sender alive leaves the route neither found nor failed, so the Disconnect is what
  // ends this session.
  s.reach = [kept](ssh::Sender<Reaching> tx) { *kept = std::move(tx); };
  auto h = terminal(std::move(s), 80, 24);
  // Input waiting for a connection must not hold up the Disconnect queued behind it.
  h.commands.send(ssh::command::Input{{'x'}});
  h.commands.send(ssh::command::Disconnect{});
  std::optional<ssh::CloseReason> closed;
  while (auto e = h.events.pop_for(10s)) {
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->is<ssh::close::ByUser>()) << ssh::debug(*closed);
  EXPECT_TRUE(kept->receiver_gone()) << "the route's work sees the session gone";
}

TEST(TelnetSessionFailure, RefusedPortEndsWithUnreachable) {
  // Nothing is started on this port, so the system refuses the connection.
  int port = t::free_port();
  TelnetStart s;
  s.host = "127.0.0.1";
  s.port = static_cast<std::uint16_t>(port);
  auto h = terminal(std::move(s), 80, 24);
  std::optional<ssh::CloseReason> closed;
  while (auto e = h.events.pop_for(10s)) {
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  ASSERT_TRUE(closed);
  auto* u = closed->get<ssh::close::Unreachable>();
  ASSERT_TRUE(u) << ssh::debug(*closed);
  EXPECT_EQ(u->kind, ssh::Unreachable::Refused);
}

}  // namespace
}  // namespace tarnwick::telnet
