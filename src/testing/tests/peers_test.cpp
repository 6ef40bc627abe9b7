// Each peer answers as the tests of other modules expect it to.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "testing/peers.hpp"

namespace tarnwick::testing {
namespace {

TEST(Peers, SshdRunsACommandForTheAuthorisedKey) {
  Sshd sshd;
  auto args = sshd.ssh_args();
  args.push_back("echo hello-from-sshd");
  auto r = run(args);
  EXPECT_EQ(r.exit_code, 0) << r.output << sshd.log();
  // The output holds standard error too, so the text is searched for and not compared as a whole.
  EXPECT_NE(r.output.find("hello-from-sshd"), std::string::npos);
}

TEST(Peers, SshdHostKeyLineMatchesWhatTheServerPresents) {
  Sshd sshd;
  // ssh-keyscan asks the running server for its key, so the expected line is checked against what
  // a client would really be offered.
  auto r = run({"ssh-keyscan", "-p", std::to_string(sshd.port()), "-t", "ed25519", "127.0.0.1"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find(sshd.known_hosts_line()), std::string::npos) << r.output;
}

TEST(Peers, SshdConfigLinesOverrideDefaults) {
  Sshd sshd({.config = {"PubkeyAuthentication no"}});
  auto args = sshd.ssh_args();
  // `true` exits with 0 once it runs, so a nonzero code means that ssh never got as far as the
  // command.
  args.push_back("true");
  EXPECT_NE(run(args).exit_code, 0) << "key login should be refused";
}

// A server that cannot listen on its port says so, though something else accepts there: the
// tests would log in to that other server.
TEST(Peers, SshdOnAPortTakenMeanwhileDoesNotStart) {
  Sshd sshd;
  // This frees the port while the object still knows its number, so the test can occupy that same
  // port before calling start() again.
  sshd.stop_all();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  const int on = 1;
  // Lets the bind succeed even if connections of the stopped server still linger on the port in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(sshd.port()));
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  try {
    sshd.start();
    ADD_FAILURE() << "started on a taken port";
  } catch (const std::runtime_error& e) {
    // The reason is checked as well, so that a start which failed for some other cause does not
    // pass.
    EXPECT_NE(std::string(e.what()).find("Address already in use"), std::string::npos) << e.what();
  }
  close(fd);
}

// Every other peer (the password sshd, the proxies, stunnel, the telnet server) counts as
// started only once it listens on its port itself: a listener of another test's on that port
// must not pass for it, nor may a peer that gave up.
TEST(Peers, APeerIsUpOnlyWhenItListensOnItsPortItself) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in `a` is still 0, so the kernel picks one. The socket stays open until the end of
  // the test, which keeps a foreign listener on `taken` through all the cases.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  const int taken = ntohs(a.sin_port);
  // Asked for while `fd` is still bound, so it cannot be the same port as `taken`.
  const int free = free_port();
  TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    int port;
    bool up;
  };
  // Only socat opens its own port. `sleep 30` outlives the two-second wait but never listens, and
  // `false` exits at once; as `taken` accepts connections in both cases, a check that merely
  // connected would wrongly report them as up.
  const std::vector<Case> cases{
      {"listens itself",
       {"socat", "TCP-LISTEN:" + std::to_string(free) + ",bind=127.0.0.1", "-"},
       free,
       true},
      {"another listens on its port", {"sleep", "30"}, taken, false},
      {"gave up while another listens", {"false"}, taken, false},
  };
  for (const auto& c : cases) {
    // Made anew in each turn, so its destructor stops the peer before the next case starts.
    Process p(c.argv, dir / "peer.log");
    EXPECT_EQ(wait_listening(p, c.port, std::chrono::seconds(2)), c.up) << c.what;
  }
  close(fd);
}

TEST(Peers, SocatPairCarriesBytesBothWays) {
  SocatPtyPair pair;
  int a = open(pair.a().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int b = open(pair.b().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  termios t{};
  tcgetattr(a, &t);
  // Raw mode turns off echo, line buffering and newline translation. With echo on, text written to
  // one end could come back to its sender and be mistaken for the other side's answer.
  cfmakeraw(&t);
  tcsetattr(a, TCSANOW, &t);
  tcsetattr(b, TCSANOW, &t);
  ASSERT_TRUE(write_all(a, "ping\n"));
  EXPECT_NE(read_until(b, "ping").find("ping"), std::string::npos);
  ASSERT_TRUE(write_all(b, "pong\n"));
  EXPECT_NE(read_until(a, "pong").find("pong"), std::string::npos);
  close(a);
  close(b);
}

TEST(Peers, EchoServerEchoes) {
  EchoServer echo;
  int fd = connect_local(echo.port());
  ASSERT_GE(fd, 0);
  write_all(fd, "abc");
  EXPECT_EQ(read_until(fd, "abc"), "abc");
  close(fd);
}

// Returns the proxy's reply head, followed by the echoed "through" if the tunnel opened, so that
// callers can check both in one string. `extra` must consist of whole header lines, each ending in
// \r\n, because the blank line that ends the request follows it directly.
std::string http_connect(int proxy_port, int target_port, const std::string& extra = "") {
  int fd = connect_local(proxy_port);
  if (fd < 0) return "no connection";
  write_all(fd, "CONNECT 127.0.0.1:" + std::to_string(target_port) +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n");
  auto head = read_until(fd, "\r\n\r\n");
  // The spaces tie the match to a status field, as in "HTTP/1.1 200 OK". Bytes are sent on only
  // after a 200, since after a refusal there is no tunnel to echo them.
  if (head.find(" 200 ") != std::string::npos) {
    write_all(fd, "through");
    head += read_until(fd, "through");
  }
  close(fd);
  return head;
}

TEST(Peers, TinyproxyConnectsAndChecksCredentials) {
  EchoServer echo;
  {
    Tinyproxy open_proxy;
    auto reply = http_connect(open_proxy.port(), echo.port());
    EXPECT_NE(reply.find(" 200 "), std::string::npos) << reply << open_proxy.log();
    EXPECT_NE(reply.find("through"), std::string::npos);
  }
  {
    Tinyproxy guarded({.user = "alice", .password = "s3cret"});
    // No credentials are sent here, so the proxy must ask for them with 407.
    EXPECT_NE(http_connect(guarded.port(), echo.port()).find(" 407 "), std::string::npos);
    // "alice:s3cret" in Base64.
    auto ok = http_connect(guarded.port(), echo.port(),
                           "Proxy-Authorization: Basic YWxpY2U6czNjcmV0\r\n");
    EXPECT_NE(ok.find(" 200 "), std::string::npos) << ok << guarded.log();
  }
  {
    // Only port 1 may be connected to, so a tunnel to the echo server's port must be refused with
    // 403.
    Tinyproxy narrow({.connect_ports = {1}});
    EXPECT_NE(http_connect(narrow.port(), echo.port()).find(" 403 "), std::string::npos);
  }
}

TEST(Peers, DantedRelaysSocks5) {
  EchoServer echo;
  Danted socks;
  int fd = connect_local(socks.port());
  ASSERT_GE(fd, 0);
  // The length is given because the literal contains a zero byte, where a plain C string would
  // end. The bytes are version 5, one method offered, and method 0, no authentication.
  write_all(fd, std::string("\x05\x01\x00", 3));
  auto method = read_exact(fd, 2);
  ASSERT_EQ(method, std::string("\x05\x00", 2)) << socks.log();
  // Version 5, command 1 (connect), a reserved zero, address type 1 (IPv4), then 127.0.0.1.
  std::string req("\x05\x01\x00\x01\x7f\x00\x00\x01", 8);
  // The port goes high byte first: 8080 is 0x1f90 and is sent as 0x1f, 0x90.
  req += static_cast<char>(echo.port() >> 8);
  req += static_cast<char>(echo.port() & 0xff);
  write_all(fd, req);
  // Four bytes of header, four of address and two of port. All ten must be consumed here, or the
  // rest would turn up in front of the echoed text.
  auto reply = read_exact(fd, 10);  // IPv4 bound address in the reply
  ASSERT_EQ(reply.size(), 10u) << socks.log();
  EXPECT_EQ(reply[1], 0) << "socks reply code";
  write_all(fd, "socks-ok");
  EXPECT_EQ(read_until(fd, "socks-ok"), "socks-ok");
  close(fd);
}

TEST(Peers, StunnelServesItsCertificate) {
  EchoServer echo;
  Stunnel tls({.target_port = echo.port(), .name = "proxy.test"});
  // run() gives the child /dev/null as standard input, so s_client meets the end of its input and
  // does not wait for typing.
  auto r = run({"openssl", "s_client", "-connect", "127.0.0.1:" + std::to_string(tls.port()),
                "-servername", "proxy.test", "-CAfile", tls.certificate().string(),
                "-verify_return_error", "-verify_hostname", "proxy.test", "-brief"});
  EXPECT_NE(r.output.find("Verification: OK"), std::string::npos) << r.output << tls.log();
  // A SHA-256 digest has 32 bytes, which makes 64 hex digits.
  EXPECT_EQ(tls.certificate_sha256().size(), 64u);
}

TEST(Peers, TelnetServerNegotiatesOptions) {
  TempDir dir;
  auto login = dir / "login";
  // Mode 0755 makes the script executable, and the sleep keeps the session open for a while after
  // its greeting.
  write_file(login, "#!/bin/sh\necho telnet-login-ready\nsleep 2\n", fs::perms(0755));
  TelnetServer telnet({.login_program = login.string()});
  int fd = connect_local(telnet.port());
  ASSERT_GE(fd, 0);
  // The server opens with option requests: IAC (0xff) DO/WILL ...
  auto first = read_until(fd, "\xff", std::chrono::milliseconds(3000));
  ASSERT_FALSE(first.empty()) << telnet.log();
  // Where char is signed, the byte 0xff reads as -1 and would not equal 255 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(first[0]), 0xff);
  close(fd);
}

}  // namespace
}  // namespace tarnwick::testing
