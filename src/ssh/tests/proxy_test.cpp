/*
 * Opens SSH connections through HTTP, HTTPS and SOCKS5 proxies and checks how each attempt ends
 * and which questions it asked on the way. Real proxy programs cover the normal paths, while
 * scripted peers send the malformed or hostile replies a real proxy would not produce. Most tests
 * build a proxy with proxy_to, pass it to open_via and let drive answer the questions and collect
 * the outcome; run_cases does this for a list of proxies against one real server. The test of the
 * certificate time limit reads the events itself, because it has to delay its answer.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "fake_peer.hpp"
#include "harness.hpp"
#include "ssh/proxy.hpp"
#include "ssh/tuning.hpp"

namespace tarnwick::ssh::test {
namespace {

// The fixed name and id come back in the certificate question, where
// CertificateQuestionHasNoTimeLimit compares them. User, password and trusted certificate stay
// unset, so a caller adds them to the returned copy.
Proxy proxy_to(int port, ProxyProtocol protocol, std::string host = "127.0.0.1") {
  Proxy p;
  p.name = "office";
  p.host = std::move(host);
  p.port = static_cast<std::uint16_t>(port);
  p.protocol = protocol;
  p.id = 42;
  return p;
}

TEST(Proxy, ConnectRequest) {
  Proxy none = proxy_to(1, ProxyProtocol::Http);
  EXPECT_EQ(proxy::http_connect_request("::1", 22, none).view(),
            "CONNECT [::1]:22 HTTP/1.1\r\nHost: [::1]:22\r\n\r\n");
  // The user name decides whether the authorization header is sent: a name without a password
  // still yields one, a password without a name yields none.
  Proxy user_only = none;
  user_only.user = "ann";
  EXPECT_EQ(
      proxy::http_connect_request("srv", 2222, user_only).view(),
      "CONNECT srv:2222 HTTP/1.1\r\nHost: srv:2222\r\nProxy-Authorization: Basic YW5uOg==\r\n\r\n");
  Proxy password_only = none;
  password_only.password = base::SecretBytes("pw");
  EXPECT_EQ(proxy::http_connect_request("srv", 22, password_only).view(),
            "CONNECT srv:22 HTTP/1.1\r\nHost: srv:22\r\n\r\n");
  // Secrets never reach a debug line.
  Proxy both = user_only;
  both.password = base::SecretBytes("hunter2");
  EXPECT_EQ(debug(both).find("hunter2"), std::string::npos);
  EXPECT_EQ(debug(Via(via::ViaProxy{both})).find("hunter2"), std::string::npos);
  EXPECT_EQ(debug(Auth(auth_data::Password{base::SecretBytes("hunter2")})).find("hunter2"),
            std::string::npos);
}

// The check receives the whole result rather than just a failure, so one case can demand a
// connection and also a number of certificate questions.
struct ProxyCase {
  const char* name;
  Proxy proxy;
  std::function<bool(const Asked&)> check;
};

// The server's key is trusted beforehand, so that the outcome turns on the proxy alone. The script
// applies to every case in the list, so cases that need another answer go in a call of their own,
// as the refused certificate does. A check must test r.failed before it reads it, since either
// outcome can arrive.
void run_cases(const t::Sshd& sshd, std::vector<ProxyCase> cases, Script script = {}) {
  Hosts hosts;
  hosts.trust(sshd);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = drive(open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh,
                            via::ViaProxy{c.proxy}),
                   script);
    EXPECT_TRUE(c.check(r)) << (r.failed ? debug(*r.failed) : "connected");
    if (r.connection) r.connection->disconnect();
  }
}

bool connected(const Asked& r) { return r.connection.has_value(); }

TEST(Proxy, HttpConnectThroughTinyproxy) {
  t::Sshd sshd;
  t::Tinyproxy open_proxy;
  t::Tinyproxy guarded({"ann", "s3cret", {}});
  // Allows CONNECT only to the port after the server's: with the server on 40000, only 40001
  // passes and the request for 40000 is answered with 403.
  t::Tinyproxy narrow({"", "", {sshd.port() + 1}});
  // A missing password leaves the field unset, which is not the same as setting an empty one.
  auto with = [&](int port, std::string user, std::optional<std::string> pw) {
    auto p = proxy_to(port, ProxyProtocol::Http);
    p.user = std::move(user);
    if (pw) p.password = base::SecretBytes(*pw);
    return p;
  };
  run_cases(sshd,
            {
                {"plain", with(open_proxy.port(), "", std::nullopt), connected},
                {"basic authentication", with(guarded.port(), "ann", "s3cret"), connected},
                {"wrong password", with(guarded.port(), "ann", "nope"),
                 [](const Asked& r) { return r.failed && r.failed->is<close::ProxyAuthFailed>(); }},
                {"no credentials", with(guarded.port(), "", std::nullopt),
                 [](const Asked& r) { return r.failed && r.failed->is<close::ProxyAuthFailed>(); }},
                {"port not allowed", with(narrow.port(), "", std::nullopt),
                 [](const Asked& r) {
                   // Only the start of the status line and the code are compared, as the rest of
                   // the wording belongs to the proxy program.
                   auto* f = r.failed ? r.failed->get<close::ProxyFailed>() : nullptr;
                   return f && f->text.rfind("HTTP/1.", 0) == 0 &&
                          f->text.find("403") != std::string::npos;
                 }},
                {"proxy not listening", with(t::free_port(), "", std::nullopt),
                 [](const Asked& r) { return r.failed && r.failed->is<close::ProxyFailed>(); }},
            });
}

TEST(Proxy, ConnectReplies) {
  struct Case {
    const char* name;
    std::string reply;
    std::function<bool(const CloseReason&)> expect;
  } cases[] = {
      {"bad gateway", "HTTP/1.1 502 Bad Gateway\r\nVia: x\r\n\r\n",
       [](const CloseReason& r) {
         // Comparing the whole reason shows that the text is the status line alone, without the
         // Via header after it.
         return r == CloseReason(close::ProxyFailed{"HTTP/1.1 502 Bad Gateway"});
       }},
      // What follows the header is the server's: here a web page, so the server is not SSH.
      {"success without reason, bytes kept", "HTTP/1.1   200\r\n\r\nHTTP/1.1 400 Bad Request\r\n",
       [](const CloseReason& r) { return r.is<close::NotSsh>(); }},
      {"bare line feeds", "HTTP/1.1 200 OK\n\n",
       [](const CloseReason& r) {
         // Two bare line feeds do not end the header. The client keeps reading for a proper end
         // until the peer closes, so even a reply with status 200 counts as cut off.
         return r == CloseReason(close::ProxyFailed{"unexpected end of file", 0,
                                                    close::ProxyFault::EndedEarly});
       }},
      {"endless header", std::string(16385, 'a'),
       [](const CloseReason& r) {
         // The reply is one byte more than 16 KiB and contains no line end, so the client has to
         // give up by size and not by finding the end of the header.
         return r == CloseReason(
                         close::ProxyFailed{"reply too long", 0, close::ProxyFault::ReplyTooLong});
       }},
      {"hangs up", "",
       [](const CloseReason& r) {
         return r == CloseReason(close::ProxyFailed{"unexpected end of file", 0,
                                                    close::ProxyFault::EndedEarly});
       }},
  };
  Hosts hosts;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePeer peer(c.reply, true);
    // Port 22 is only named in the request. The fake peer answers in the proxy's place and passes
    // nothing on, so no SSH server is needed.
    auto r = drive(open_via(local_target(22), auth_data::Auto{{}}, hosts.kh,
                            via::ViaProxy{proxy_to(peer.port(), ProxyProtocol::Http)}));
    ASSERT_TRUE(r.failed);
    EXPECT_TRUE(c.expect(*r.failed)) << debug(*r.failed);
  }
}

// A proxy passes the name on as given: one with a line break would write headers of its own
// choosing, and the host key would be filed under it. Nothing of it reaches the proxy.
TEST(Proxy, AHostThatIsNotANameNeverLeaves) {
  t::EchoServer proxy;
  Hosts hosts;
  // The last name needs its explicit length of 18, which is 13 for decoy.example, one for the zero
  // byte and 4 for evil. Built from the bare literal it would end at the zero byte and be a
  // harmless name.
  const std::string hostile[] = {"decoy.example\r\nX-Injected: 1", "decoy.example\n* ssh-ed25519",
                                 "decoy.example,*", std::string("decoy.example\0evil", 18)};
  for (auto protocol : {ProxyProtocol::Http, ProxyProtocol::Socks5}) {
    for (auto& host : hostile) {
      SCOPED_TRACE(host);
      Target target{host, "ann", 22};
      auto r = drive(open_via(target, auth_data::Auto{{}}, hosts.kh,
                              via::ViaProxy{proxy_to(proxy.port(), protocol)}));
      ASSERT_TRUE(r.failed);
      auto* e = r.failed->get<close::Error>();
      ASSERT_TRUE(e) << debug(*r.failed);
      EXPECT_EQ(e->kind, close::ErrorKind::BadHostName);
      EXPECT_EQ(e->text.rfind("decoy.example", 0), 0u) << e->text;
      // The error may quote the name but not its control characters. The set has a length of 3
      // because it ends in a zero byte.
      EXPECT_EQ(e->text.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    }
  }
  // Counted after all eight attempts, four names over two protocols: the name is refused before a
  // connection to the proxy is even opened.
  EXPECT_EQ(proxy.connections(), 0);
  EXPECT_FALSE(std::filesystem::exists(hosts.kh.own));
}

TEST(Proxy, ReasonsNeverCarryCredentials) {
  // A proxy that quotes the credentials it was sent back in its status line.
  FakePeer peer("HTTP/1.1 403 denied YW5uOnMzY3JldA== s3cret\r\n\r\n", true);
  auto p = proxy_to(peer.port(), ProxyProtocol::Http);
  p.user = "ann";
  p.password = base::SecretBytes("s3cret");
  Hosts hosts;
  auto r = drive(open_via(local_target(22), auth_data::Auto{{}}, hosts.kh, via::ViaProxy{p}));
  ASSERT_TRUE(r.failed);
  // Both the encoded form and the plain password are replaced, while the rest of the status line
  // stays readable.
  EXPECT_EQ(*r.failed,
            CloseReason(close::ProxyFailed{"HTTP/1.1 403 denied <redacted> <redacted>"}));
}

TEST(Proxy, Socks5ThroughDante) {
  t::Sshd sshd;
  t::Danted danted;
  run_cases(sshd,
            {{"no authentication", proxy_to(danted.port(), ProxyProtocol::Socks5), connected}});
}

// Each way a SOCKS5 proxy fails is told apart, from a real proxy and from peers that are none,
// so that it is worded by what happened and not shown in our own English.
TEST(Proxy, Socks5FailuresByKind) {
  t::Sshd sshd;
  t::Danted danted(sshd.port());  // its rules refuse the SSH server's port
  // Nothing listens here, so the proxy's rules let the request pass and it is the proxy's own
  // connection that gets refused.
  const int closed_port = t::free_port();
  // Its first byte is H and not the version number 5 that starts a SOCKS5 answer. The greeting of
  // an SSH server fails in the same way.
  FakePeer web("HTTP/1.1 400 Bad Request\r\n\r\n", false);
  // The version byte alone, where the method answer needs two bytes.
  FakePeer cut_short("\x05", true);
  // Version 5, then method 1, which is GSSAPI and which the client did not offer.
  FakePeer gssapi(std::string("\x05\x01", 2), false);
  // The first two bytes accept a login without authentication, and the next four begin a reply
  // with code 10, beyond the codes 0 to 8 that SOCKS5 defines. The length is needed because the
  // literal contains zero bytes.
  FakePeer odd_reply(std::string("\x05\x00\x05\x0a\x00\x01", 6), false);
  using F = close::ProxyFault;
  struct Case {
    const char* name;
    int proxy_port;
    int target_port;
    F fault;
    // Stays 0 where the exchange fails before a reply code arrives. Codes 2 and 5 are the standard
    // ones for a refusal by rule and a refused connection.
    std::uint8_t reply = 0;
  } cases[] = {
      {"refused by the proxy's rules", danted.port(), sshd.port(), F::Socks5Refused, 2},
      {"the target refuses the proxy", danted.port(), closed_port, F::Socks5Refused, 5},
      {"an SSH server in the proxy's place", sshd.port(), 22, F::NotSocks5},
      {"a web server in the proxy's place", web.port(), 22, F::NotSocks5},
      {"hangs up inside its answer", cut_short.port(), 22, F::EndedEarly},
      {"chooses a method it was not offered", gssapi.port(), 22, F::MethodNotOffered},
      {"a reply code no proxy defines", odd_reply.port(), 22, F::Socks5Refused, 10},
  };
  Hosts hosts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = drive(open_via(local_target(c.target_port), auth_data::Auto{{}}, hosts.kh,
                            via::ViaProxy{proxy_to(c.proxy_port, ProxyProtocol::Socks5)}));
    ASSERT_TRUE(r.failed);
    auto* f = r.failed->get<close::ProxyFailed>();
    ASSERT_TRUE(f) << debug(*r.failed);
    EXPECT_EQ(f->fault, c.fault) << debug(*r.failed);
    EXPECT_EQ(f->reply, c.reply) << debug(*r.failed);
    EXPECT_EQ(f->code, 0) << debug(*r.failed);
  }
}

TEST(Proxy, HttpsProxyCertificates) {
  t::Sshd sshd;
  t::Tinyproxy tiny;
  t::Stunnel tls({tiny.port(), "localhost"});
  t::Stunnel other_name({tiny.port(), "other.example"});
  // Connects by the name localhost and not by address, since the certificate is checked against
  // this name. It matches the certificate of tls and not that of other_name.
  auto https = [](int port, std::string host = "localhost") {
    return proxy_to(port, ProxyProtocol::Https, host);
  };
  auto pinned = https(tls.port());
  pinned.trusted_cert = tls.certificate_sha256();
  // The pin is compared as exact text with a lower-case hash, so the same hash in capitals brings
  // the question back.
  auto upper = pinned;
  for (auto& ch : *upper.trusted_cert)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

  auto asked_once = [](const Asked& r) { return r.connection && r.certs == 1; };
  run_cases(sshd,
            {
                {"self-signed, accepted once", https(tls.port()), asked_once},
                {"pinned", pinned, [](const Asked& r) { return r.connection && r.certs == 0; }},
                {"pinned in upper case is no pin", upper, asked_once},
            });
  Script refuse;
  refuse.trust_cert = false;
  run_cases(sshd,
            {{"refused", https(tls.port()),
              [](const Asked& r) { return r.failed && r.failed->is<close::ProxyCertRejected>(); }}},
            refuse);
  // With the certificate among the trusted roots, only a name that matches passes unasked.
  ::setenv("SSL_CERT_FILE", tls.certificate().c_str(), 1);
  // The variable holds for the whole process, so it is unset at the end of the test, or later
  // tests would run with these roots.
  run_cases(sshd, {{"trusted root, right name", https(tls.port()),
                    [](const Asked& r) { return r.connection && r.certs == 0; }}});
  ::setenv("SSL_CERT_FILE", other_name.certificate().c_str(), 1);
  // The root is trusted this time, but the certificate names other.example while the client asked
  // for localhost, so the question still comes.
  run_cases(sshd, {{"trusted root, wrong name", https(other_name.port()), asked_once}});
  ::unsetenv("SSL_CERT_FILE");
}

TEST(Proxy, CertificateQuestionHasNoTimeLimit) {
  t::Sshd sshd;
  t::Tinyproxy tiny;
  t::Stunnel tls({tiny.port(), "localhost"});
  Hosts hosts;
  hosts.trust(sshd);
  tuning::Tuning t;
  t.connect_timeout = std::chrono::seconds(5);
  // The test relies on open_via taking up the 5 second limit before it returns, because the
  // defaults are put back right after.
  tuning::set_tuning(t);
  auto rx = open_via(local_target(sshd.port()), key_auth(sshd.client_key()), hosts.kh,
                     via::ViaProxy{proxy_to(tls.port(), ProxyProtocol::Https, "localhost")});
  tuning::set_tuning(tuning::Tuning{});
  std::optional<Connection> connection;
  int asked = 0;
  // Allows up to 30 seconds of waiting for events, with the 5.5 second pause before the answer on
  // top.
  for (int i = 0; i < 300 && !connection; ++i) {
    auto ev = rx.pop_for(std::chrono::milliseconds(100));
    if (!ev) continue;
    if (auto* c = std::get_if<connect_event::ProxyCert>(&*ev)) {
      ++asked;
      EXPECT_EQ(c->id, 42u);
      EXPECT_EQ(c->name, "office");
      EXPECT_EQ(c->cert.sha256, tls.certificate_sha256());
      std::this_thread::sleep_for(std::chrono::milliseconds(5500));  // longer than the limit
      c->reply.send(true);
    }
    if (auto* f = std::get_if<connect_event::Failed>(&*ev)) FAIL() << debug(f->reason);
    if (auto* c = std::get_if<connect_event::Connected>(&*ev)) connection = c->connection;
  }
  ASSERT_TRUE(connection);
  EXPECT_EQ(asked, 1);
  connection->disconnect();
}

TEST(Proxy, CertificateDescription) {
  t::TempDir dir;
  auto r = t::run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                   "-subj", "/C=DE/O=Acme/CN=office-proxy+OU=ops", "-keyout",
                   (dir / "k.pem").string(), "-outform", "DER", "-out", (dir / "c.der").string()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  auto der = t::read_file(dir / "c.der");
  auto info = proxy::cert_info(der);
  EXPECT_EQ(info.sha256.size(), 64u);
  EXPECT_EQ(info.sha256, proxy::sha256_hex(der));
  // The attributes of one RDN come in the order the certificate stores them (DER sorts a SET).
  EXPECT_EQ(info.subject, "C=DE, O=Acme, OU=ops + CN=office-proxy");
  // The certificate is self-signed, so both names are the same.
  EXPECT_EQ(info.issuer, info.subject);
  EXPECT_EQ(info.not_after.substr(info.not_after.size() - 6), "+00:00");
  auto garbage = proxy::cert_info("not a certificate");
  // Input that does not parse still gets a hash, taken over the raw bytes, and leaves the
  // descriptive fields empty.
  EXPECT_EQ(garbage.sha256.size(), 64u);
  EXPECT_TRUE(garbage.subject.empty() && garbage.not_before.empty());
}

}  // namespace
}  // namespace tarnwick::ssh::test
