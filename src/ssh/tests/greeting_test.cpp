#include "ssh/greeting.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::ssh::greeting {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  bool not_ssh;
};

TEST(Greeting, TellsOtherProtocolsFromSsh) {
  const Case cases[] = {
      {"empty", "", false},
      {"version line", "SSH-2.0-OpenSSH_9.2\r\n", false},
      {"banner before version", "220 mail ready\r\nSSH-2.0-x\r\n", false},
      {"bare SSH- line", "SSH-\n", false},
      {"a version line cut short", "SSH", false},
      {"its first byte", "S", false},
      {"http status", "HTTP/1.1 400 Bad Request\r\n", true},
      {"markup", "<html>", true},
      {"smtp", "220 smtp.example ESMTP\r\n", true},
      {"ftp multi-line", "220-welcome\r\n", true},
      {"pop3", "+OK", true},
      {"imap", "* OK ready\r\n", true},
      {"nul byte", std::string("ab\0cd", 5), true},
      {"escape", "\x1b[2J", true},
      // What an SSH server sends before its version line ends each line with CR LF, as
      // OpenSSH's refusal past MaxStartups does; other text is not an SSH server's.
      {"refused past MaxStartups", "Exceeded MaxStartups\r\n", false},
      {"tabs and high bytes", "hello\tw\xc3\xa9rld\r\n", false},
      {"two lines", "one\r\ntwo\r\n", false},
      {"a word", "hi", true},
      {"a word and a line feed", "hi\n", true},
      {"a line feed among whole lines", "one\r\ntwo\n", true},
      {"a last line without its end", "one\r\ntwo", true},
      {"just HTTP", "HTTP", true},
      {"pop3 cut short", "+O", true},
  };
  for (const auto& c : cases) EXPECT_EQ(not_ssh(c.bytes), c.not_ssh) << c.name;
}

// Enough for the version line and the key-exchange offer, and no more whatever the server sends.
TEST(Greeting, KeepsOnlyTheFirstBytesItNeeds) {
  Greeting g;
  g.record(std::string(kRecorded + 44, 'a'));
  g.record("SSH-2.0-late\n");
  EXPECT_EQ(g.bytes(), std::string(kRecorded, 'a'));
}

}  // namespace
}  // namespace tarnwick::ssh::greeting
