/*
 * Checks what sessions make of the bytes they are sent, and when an output channel ends. The
 * loopback tests drain the start-up output, send keys and drain again, comparing how the text is
 * split into chunks as well as the text itself. The SSH test holds the other end of the shared
 * command channel and reads back what the session queued there.
 */
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;

std::string text(const Chunk& c) { return std::string(c.begin(), c.end()); }
// The span borrows the characters, so the text behind it must outlive the call that receives it.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Loopback, ShowsBannerThenPrompt) {
  auto [loop, out] = Loopback::create("$ ", "Welcome\r\n");
  auto first = out.drain();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(text(first[0]), "Welcome\r\n");
  EXPECT_EQ(text(first[1]), "$ ");
  EXPECT_EQ(loop->prompt(), "$ ");
}

TEST(Loopback, EchoRules) {
  struct Case {
    const char* name;
    std::string input;
    // An empty string differs from none: a lone tab still yields one empty chunk, while an arrow
    // key yields no chunk.
    std::optional<std::string> chunk;  // none: nothing is sent
  };
  const Case cases[] = {
      {"letter", "l", "l"},
      {"enter", "\r", "\r\n$ "},
      {"ctrl-c", "\x03", "^C\r\n$ "},
      {"backspace", "\x7f", "\b \b"},
      {"tab alone", "\t", ""},
      {"line feed and bell dropped", "a\n\x07z", "az"},
      {"multi-byte character", "\xc3\xa9", "\xc3\xa9"},
      {"arrow key", "\x1b[A", std::nullopt},
      {"escape inside", "a\x1b[A", "a[A"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    auto [loop, out] = Loopback::create("$ ", "");
    out.drain();
    loop->send(bytes(c.input));
    // A resize must add no output; if it did, the single-chunk check below would count two.
    loop->resize(10, 10);
    auto got = out.drain();
    if (!c.chunk) {
      EXPECT_TRUE(got.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(text(got[0]), *c.chunk) << c.name;
  }
}

TEST(Loopback, TypingALine) {
  auto [loop, out] = Loopback::create("$ ", "");
  out.drain();
  for (auto k : {"l", "s", "\r"}) loop->send(bytes(k));
  auto got = out.drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(text(got[0]), "l");
  EXPECT_EQ(text(got[1]), "s");
  EXPECT_EQ(text(got[2]), "\r\n$ ");
}

TEST(SshSession, SendsCommands) {
  auto commands = std::make_shared<base::Channel<ssh::Command>>();
  SshSession s(commands);
  s.send(bytes("ls\r"));
  // An empty send is still queued as an Input with no bytes, which makes three commands in all.
  s.send({});
  s.resize(120, 40);
  auto got = commands->drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<ssh::command::Input>(got[0]).bytes, Chunk({'l', 's', '\r'}));
  EXPECT_TRUE(std::get<ssh::command::Input>(got[1]).bytes.empty());
  auto r = std::get<ssh::command::Resize>(got[2]);
  EXPECT_EQ(r.cols, 120);
  EXPECT_EQ(r.rows, 40);
  // The task has ended: nothing is queued and nothing fails.
  commands->close();
  s.resize(1, 1);
  s.send(bytes("x"));
  EXPECT_EQ(commands->size(), 0u);
}

TEST(Dead, IgnoresEverything) {
  std::shared_ptr<Session> s = std::make_shared<Dead>();
  s->send(bytes("abc"));
  s->resize(0, 0);
}

TEST(OutputChannel, EndsWhenEverySenderIsGone) {
  auto [tx, rx] = output_channel();
  {
    OutputSender copy = tx;
    EXPECT_TRUE(copy.send("a"));
  }
  EXPECT_FALSE(rx.ended());
  EXPECT_TRUE(tx.send(Chunk{}));
  // Replacing tx drops the last sender, as the copy went with its block. The two chunks already
  // queued, one of them empty, must still be delivered.
  tx = OutputSender();
  auto got = rx.drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[1].empty());
  EXPECT_TRUE(rx.ended());
}

TEST(OutputChannel, SendAfterTheReceiverIsGoneIsDropped) {
  auto [tx, rx] = output_channel();
  { OutputReceiver gone = std::move(rx); }
  EXPECT_FALSE(tx.send("late"));
}

TEST(StatusLine, Forms) {
  EXPECT_EQ(text(status_line("Disconnected.")), "\x1b[2mDisconnected.\x1b[0m\r\n");
  EXPECT_EQ(text(status_line("The process ended.", true)),
            "\r\n\x1b[2mThe process ended.\x1b[0m\r\n");
}

}  // namespace
}  // namespace tarnwick::session
