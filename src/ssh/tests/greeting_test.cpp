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
      {"SSH alone", "SSH", false},
      {"http status", "HTTP/1.1 400 Bad Request\r\n", true},
      {"just HTTP", "HTTP", false},
      {"markup", "<html>", true},
      {"smtp", "220 smtp.example ESMTP\r\n", true},
      {"ftp multi-line", "220-welcome\r\n", true},
      {"pop3", "+OK", true},
      {"pop3 short", "+O", false},
      {"imap", "* OK ready\r\n", true},
      {"nul byte", std::string("ab\0cd", 5), true},
      {"escape", "\x1b[2J", true},
      {"tabs and high bytes", "hello\tw\xc3\xa9rld\r\n", false},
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
