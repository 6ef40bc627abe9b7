// What a hostile server or proxy says before anything is checked reaches the tab and the log
// only as harmless text.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "base/log.hpp"
#include "session/close_text.hpp"
#include "ssh/tests/fake_peer.hpp"
#include "ssh/tests/harness.hpp"
#include "testing/kept_log.hpp"

namespace tarnwick::session {
namespace {

// C0 and C1 controls and DEL, as a terminal would obey them.
bool has_control(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
  }
  return false;
}

// Clears the screen, writes to the clipboard, draws a prompt and forges a log line.
const std::string kHostile =
    "\x1b[2J\x1b]52;c;ZXZpbA==\x07Password: \xC2\x9B"
    "1;1H\r\n"
    "2026-12-16 12:00:00.000 info ssh: logged in";

std::string u32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string name(const std::string& s) { return u32(s.size()) + s; }

// One binary packet in the clear, as every packet is before the first key exchange ends.
std::string packet(const std::string& payload) {
  std::size_t pad = 8 - (5 + payload.size()) % 8;
  if (pad < 4) pad += 8;
  return u32(1 + payload.size() + pad) + static_cast<char>(pad) + payload + std::string(pad, '\0');
}

std::string kexinit() {
  return packet("\x14" + std::string(16, 'c') + name("curve25519-sha256") + name("ssh-ed25519") +
                name("aes128-ctr") + name("aes128-ctr") + name("hmac-sha2-256") +
                name("hmac-sha2-256") + name("none") + name("none") + name("") + name("") +
                std::string(1, '\0') + u32(0));
}

// A server, or anyone between, that offers its algorithms, waits for the client's key exchange
// message and answers it with SSH_MSG_DISCONNECT: all in the clear, before any host key is shown.
class DisconnectingServer {
 public:
  explicit DisconnectingServer(std::string text) : text_(std::move(text)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~DisconnectingServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    std::string hello = "SSH-2.0-OpenSSH_9.2\r\n" + kexinit();
    (void)!::write(c, hello.data(), hello.size());
    // The client's version line, then its packets up to SSH_MSG_KEX_ECDH_INIT (30).
    std::string got;
    bool sent = false;
    char buf[4096];
    for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) {
      got.append(buf, static_cast<std::size_t>(n));
      auto nl = got.find('\n');
      for (std::size_t at = nl == std::string::npos ? got.size() : nl + 1;
           !sent && at + 6 <= got.size();) {
        auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(uint8_t(got[at + i])); };
        std::uint32_t length = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
        if (got[at + 5] == 30) {
          std::string bye = packet("\x01" + u32(2) + name(text_) + name(""));
          (void)!::write(c, bye.data(), bye.size());
          sent = true;
        }
        at += 4 + length;
      }
    }
    ::close(c);
  }
  std::string text_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// What the program logged while `fn` ran, a line each. The lines are read from the process's
// keeper: it is the logger of the whole test binary once any test has asked for it, so a sink
// of the default destination would hear nothing after such a test.
std::string logged_while(const std::function<void()>& fn) {
  auto& kept = tarnwick::testing::kept_log();
  kept.keep_from(log::Level::Debug);
  kept.clear();
  fn();
  std::string text;
  for (const auto& m : kept.messages()) text += m + "\n";
  kept.keep_from(log::Level::Info);
  return text;
}

TEST(HostilePeer, CloseReasonsAndLogLinesHoldNoControls) {
  ssh::test::Hosts hosts;
  auto direct = [&](int port) {
    return ssh::open_via(ssh::test::local_target(port), ssh::auth_data::Auto{{}}, hosts.kh,
                         ssh::via::Direct{});
  };
  auto through_proxy = [&](int port) {
    ssh::Proxy p;
    p.name = "office";
    p.host = "127.0.0.1";
    p.port = static_cast<std::uint16_t>(port);
    return ssh::open_via(ssh::test::local_target(22), ssh::auth_data::Auto{{}}, hosts.kh,
                         ssh::via::ViaProxy{p});
  };
  struct Case {
    const char* name;
    std::function<ssh::test::Asked()> attempt;
  } cases[] = {
      {"server's disconnect",
       [&] {
         DisconnectingServer server(kHostile);
         return ssh::test::drive(direct(server.port()));
       }},
      {"proxy's status line",
       [&] {
         ssh::test::FakePeer proxy("HTTP/1.1 500 " + kHostile + "\r\n\r\n", true);
         return ssh::test::drive(through_proxy(proxy.port()));
       }},
  };
  const auto level = log::level();
  log::set_level(log::Level::Debug);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ssh::test::Asked r;
    const auto logged = logged_while([&] { r = c.attempt(); });
    ASSERT_TRUE(r.failed);
    // What the tab writes into its terminal when the session ends.
    auto shown = closed::close_reason_text(*r.failed);
    EXPECT_FALSE(has_control(shown)) << shown;
    EXPECT_NE(shown.find("Password: "), std::string::npos) << "the peer's words are kept";
    EXPECT_NE(logged.find("Password: "), std::string::npos) << logged;
    std::istringstream in(logged);
    for (std::string line; std::getline(in, line);) {
      EXPECT_FALSE(has_control(line)) << line;
      EXPECT_NE(line.rfind("2026-12-16", 0), 0u) << "a forged line: " << line;
    }
  }
  log::set_level(level);
}

}  // namespace
}  // namespace tarnwick::session
