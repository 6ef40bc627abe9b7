/*
 * Drives whole serial sessions over two linked pseudo-terminals made by socat: the session opens
 * one end and the test plays the device at the other. Commands go in through the handle and events
 * come back from its channel, while the fixture gathers the output until an awaited event or text
 * appears. Covered are echo and Enter, the hex view, a port that is already in use, reconnecting,
 * and the reasons given when the line vanishes or the port is missing.
 */
#include "pty/serial_session.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "testing/peers.hpp"

namespace tarnwick::pty::serial {
namespace {

using namespace std::chrono_literals;
namespace t = tarnwick::testing;

class SerialSession : public ::testing::Test {
 protected:
  void SetUp() override {
    peer_ = ::open(pair_.b().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(peer_, 0);
  }
  void TearDown() override { ::close(peer_); }

  // Waits for Opened before returning. If it does not come, the test is marked as failed but goes
  // on with the handle.
  SerialHandle start(bool echo, config::EnterKey enter) {
    config::SerialOptions o;
    o.device = pair_.a().string();
    o.baud = 115200;
    o.local_echo = echo;
    o.enter = enter;
    auto h = terminal(o);
    EXPECT_TRUE(await(
        h, [](const ssh::Event& e) { return std::holds_alternative<ssh::event::Opened>(e); }));
    return h;
  }

  // Takes events until one matches; output on the way is collected.
  template <class F>
  bool await(SerialHandle& h, F match) {
    // The five seconds count for each event, not for the whole wait. The match is tried before
    // closed_ is looked at, so a test can await Closed itself; any other wait ends with false once
    // the session has closed.
    while (auto e = h.events.pop_for(5s)) {
      if (auto* o = std::get_if<ssh::event::Output>(&*e)) {
        output_.append(o->bytes.begin(), o->bytes.end());
        if (o->local) local_.append(o->bytes.begin(), o->bytes.end());
      }
      if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed_ = c->reason;
      if (match(*e)) return true;
      if (closed_) return false;
    }
    return false;
  }
  bool await_output(SerialHandle& h, const std::string& text) {
    // An earlier wait may have collected the text already, and no further event would then bring
    // it.
    if (output_.find(text) != std::string::npos) return true;
    return await(h, [&](const ssh::Event&) { return output_.find(text) != std::string::npos; });
  }
  static void type(SerialHandle& h, const std::string& s) {
    h.commands.send(ssh::command::Input{std::vector<std::uint8_t>(s.begin(), s.end())});
  }

  t::SocatPtyPair pair_;
  int peer_ = -1;
  std::string output_;
  std::string local_;  // the part of the output made here, which logs leave out
  std::optional<ssh::CloseReason> closed_;
};

TEST_F(SerialSession, EchoAndEnterWithTheDevice) {
  auto h = start(true, config::EnterKey::CrLf);
  type(h, "ab\x7f\r");
  type(h, "\x1b[A");
  // Eight bytes: a, b and the delete as typed, \r\n for the one Enter, and three for the arrow
  // key.
  EXPECT_EQ(t::read_exact(peer_, 8), "ab\x7f\r\n\x1b[A");
  ASSERT_TRUE(await_output(h, "ab\b \b\r\n"));
  ASSERT_TRUE(t::write_all(peer_, "device says hi\r\n"));
  ASSERT_TRUE(await_output(h, "device says hi\r\n"));
  // The arrow key was not echoed: nothing but the echo and the device's line arrived.
  EXPECT_EQ(output_, "ab\b \b\r\ndevice says hi\r\n");
  EXPECT_EQ(local_, "ab\b \b\r\n");
  h.commands.send(ssh::command::Disconnect{});
  EXPECT_TRUE(
      await(h, [](const ssh::Event& e) { return std::holds_alternative<ssh::event::Closed>(e); }));
  ASSERT_TRUE(closed_);
  EXPECT_TRUE(closed_->is<ssh::close::ByUser>());
}

TEST_F(SerialSession, HexView) {
  auto h = start(true, config::EnterKey::Lf);
  h.commands.send(ssh::command::Hex{true});
  h.commands.send(ssh::command::Hex{true});
  type(h, "A\r");
  EXPECT_EQ(t::read_exact(peer_, 2), "A\n");
  // A row has room for 16 bytes at three columns each. Two are shown, so 14 × 3 = 42 blanks keep
  // the text column in place.
  const std::string tx = "\x1b[36mTX\x1b[0m 41 0A " + std::string(42, ' ') + " A.\r\n";
  ASSERT_TRUE(await_output(h, tx)) << output_;
  // Switching on twice gave one line break, and the hex view replaced the echo.
  EXPECT_EQ(output_, "\r\n" + tx);
  // The line break at the switch and the row of sent bytes are both made here, so all the output
  // so far is local.
  EXPECT_EQ(local_, output_);
  ASSERT_TRUE(t::write_all(peer_, "AB\n"));
  ASSERT_TRUE(await_output(h, "\x1b[32mRX\x1b[0m 41 42 0A " + std::string(39, ' ') + " AB.\r\n"));
  h.commands.send(ssh::command::Hex{false});
  ASSERT_TRUE(t::write_all(peer_, "plain"));
  ASSERT_TRUE(await_output(h, ".\r\n\r\nplain")) << output_;
  // What the device sent, in either view, is the line's own.
  EXPECT_EQ(local_, "\r\n" + tx + "\r\n");
}

TEST_F(SerialSession, SecondTabOnTheSamePortAndReconnect) {
  auto first = start(false, config::EnterKey::Cr);
  config::SerialOptions o;
  // Built by hand, as start() expects the session to open and this one must not.
  o.device = pair_.a().string();
  auto second = terminal(o);
  ASSERT_TRUE(await(
      second, [](const ssh::Event& e) { return std::holds_alternative<ssh::event::Closed>(e); }));
  auto* d = closed_->get<ssh::close::Device>();
  ASSERT_TRUE(d) << ssh::debug(*closed_);
  EXPECT_EQ(d->problem, ssh::DeviceProblem::OpenHere);
  EXPECT_EQ(d->detail, "open in another tab");
  // While closed_ is set, await gives up at the first event that does not match, so the second
  // tab's reason must go before another session is awaited.
  closed_.reset();
  // Closing the first tab frees the port for a reconnection straight away.
  first.commands.send(ssh::command::Disconnect{});
  // Does not wait for the first session's Closed event, so this open has to bridge the time until
  // the port is released.
  auto again = start(false, config::EnterKey::Cr);
  ASSERT_TRUE(t::write_all(peer_, "back"));
  EXPECT_TRUE(await_output(again, "back"));
}

// The adapter unplugged: here the far end of the line goes away with its socat.
TEST(SerialSessionFailure, LineGoneEndsWithDeviceGone) {
  t::TempDir dir;
  auto a = dir / "a", b = dir / "b";
  // Uses a socat of its own, so that the test can stop it in the middle of a session.
  t::Process socat(
      {"socat", "pty,raw,echo=0,link=" + a.string(), "pty,raw,echo=0,link=" + b.string()},
      dir / "socat.log");
  ASSERT_TRUE(t::wait_for_path(a) && t::wait_for_path(b)) << socat.log();
  config::SerialOptions o;
  o.device = a.string();
  auto h = terminal(o);
  std::optional<ssh::CloseReason> closed;
  bool opened = false;
  while (auto e = h.events.pop_for(5s)) {
    if (std::holds_alternative<ssh::event::Opened>(*e) && !opened) {
      opened = true;
      // Stopped only after Opened; sooner, the open itself could fail and give a different reason.
      socat.stop();
    }
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  ASSERT_TRUE(opened);
  ASSERT_TRUE(closed);
  auto* d = closed->get<ssh::close::Device>();
  ASSERT_TRUE(d) << ssh::debug(*closed);
  EXPECT_EQ(d->problem, ssh::DeviceProblem::Gone);
  // A hung-up pseudo-terminal reads as the end of the line or as an I/O error.
  EXPECT_THAT(d->detail, ::testing::AnyOf("end of file", "Input/output error"));
}

TEST(SerialSessionFailure, MissingPortEndsWithNotFound) {
  config::SerialOptions o;
  o.device = "/dev/tarnwick-no-such-port";
  auto h = terminal(o);
  // Keeps the kind of every event in order, so that an extra one before or after Closed would
  // show.
  std::vector<std::size_t> kinds;
  std::optional<ssh::CloseReason> closed;
  while (auto e = h.events.pop_for(5s)) {
    kinds.push_back(e->index());
    if (auto* c = std::get_if<ssh::event::Closed>(&*e)) closed = c->reason;
  }
  ASSERT_TRUE(closed);
  // The numbers are positions in the ssh::Event variant, so moving its alternatives changes them.
  EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 9}));
  EXPECT_EQ(*closed,
            ssh::CloseReason(ssh::close::Device{ssh::DeviceProblem::NotFound, "no such port"}));
}

}  // namespace
}  // namespace tarnwick::pty::serial
