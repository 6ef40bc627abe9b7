/*
 * Opens the byte stream an SSH login runs over: straight TCP, a forward opened by another session,
 * or a proxy spoken to by HTTP CONNECT, CONNECT inside TLS, or SOCKS5. `reach` picks the road and
 * ends in a stream, a close reason or a request to judge a certificate, which comes from the TLS
 * handshake alone. `reach_target` races each `reach` against a timer and goes round again only
 * after the user accepts that certificate, so the second round starts from a new TCP connection.
 * The proxy handshakes borrow the stream and move it out only once the proxy has agreed; on
 * failure it is dropped with the caller's frame.
 */
#include "ssh/proxy.hpp"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <netdb.h>
#include <array>
#include <asio/ssl.hpp>
#include <cstring>
#include <ctime>
#include <mutex>

#include "base/errno_of.hpp"
#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "ssh/detail/close_on_exec.hpp"
#include "ssh/detail/codec.hpp"
#include "ssh/detail/reach.hpp"
#include "ssh/detail/resolve.hpp"
#include "ssh/detail/session.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh {

namespace proxy {

base::SecretBytes http_connect_request(std::string_view host, std::uint16_t port, const Proxy& p) {
  // A colon in the host means an IPv6 literal, whose own colons would run into the port: `::1` and
  // 22 become `[::1]:22`. The host goes into the header as it is, so `http_connect` checks it with
  // `fits_request` first.
  std::string authority = host.find(':') != std::string_view::npos
                              ? fmt::format("[{}]:{}", host, port)
                              : fmt::format("{}:{}", host, port);
  base::SecretBytes req;
  req.append(fmt::format("CONNECT {} HTTP/1.1\r\nHost: {}\r\n", authority, authority));
  if (!p.user.empty()) {
    base::SecretBytes cred;
    cred.append(p.user);
    cred.append(":");
    // A user without a password still sends the colon, so `bob` alone is encoded as `bob:`.
    if (p.password) cred.append(p.password->view());
    std::string b64 = detail::base64(cred.data(), cred.size());
    req.append("Proxy-Authorization: Basic ");
    req.append(b64);
    req.append("\r\n");
    // The encoded form can be turned straight back into the password, and this is an ordinary
    // string, so its bytes are overwritten before it goes out of scope.
    base::secure_wipe(b64.data(), b64.size());
  }
  req.append("\r\n");
  return req;
}

std::string sha256_hex(std::string_view bytes) {
  return detail::hex(
      detail::sha256(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

namespace {

// Entries that share a set number form one multi-valued part of the name and are joined by ` + `,
// others by a comma. Sets 0, 1, 1 give `C=DE, O=Example + OU=Lab`.
std::string name_text(X509_NAME* name) {
  if (!name) return "<X509Error: Invalid X.509 name>";
  std::string out;
  int count = X509_NAME_entry_count(name);
  int last_set = -1;
  for (int i = 0; i < count; ++i) {
    X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
    int set = X509_NAME_ENTRY_set(e);
    ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(e);
    int nid = OBJ_obj2nid(obj);
    std::string type;
    if (nid != NID_undef && OBJ_nid2sn(nid)) {
      type = OBJ_nid2sn(nid);
    } else {
      char buf[128];
      // A type OpenSSL has no short name for is written as its dotted number; the last argument
      // asks for that form.
      OBJ_obj2txt(buf, sizeof buf, obj, 1);
      type = buf;
    }
    unsigned char* utf8 = nullptr;
    int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    // One value that cannot be turned into UTF-8 gives up the whole name, so a partly read name is
    // not shown as if it were complete.
    if (n < 0) return "<X509Error: Invalid X.509 name>";
    // The length comes from OpenSSL rather than from a closing NUL, so a NUL inside the value does
    // not cut it short. The copy must be made before the buffer is freed.
    std::string value(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(n));
    OPENSSL_free(utf8);
    if (i > 0) out += set == last_set ? " + " : ", ";
    last_set = set;
    out += type + "=" + value;
  }
  return out;
}

std::string time_text(const ASN1_TIME* t) {
  std::tm tm{};
  // Null is tested first because `ASN1_TIME_to_tm` takes a null time to mean the present moment,
  // which would then pass for a date from the certificate.
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) {
    std::string raw = t ? std::string(reinterpret_cast<const char*>(t->data), t->length) : "";
    return "Invalid date: " + raw;
  }
  char buf[64];
  // `%e` pads the day with a blank, and `tm_year` counts from 1900: a year field of 131 gives `Jan
  // 5 09:03:00 2031 +00:00`. The offset is fixed text because the parsed time is in UTC.
  std::strftime(buf, sizeof buf, "%b %e %H:%M:%S ", &tm);
  return std::string(buf) + std::to_string(tm.tm_year + 1900) + " +00:00";
}

}  // namespace

CertInfo cert_info(std::string_view der) {
  CertInfo info;
  // The hash covers the bytes as given and is taken before parsing, so bytes that do not parse
  // still have a fingerprint. It is the value `tls` compares and `reach_target` remembers.
  info.sha256 = sha256_hex(der);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (!cert) return info;
  info.subject = name_text(X509_get_subject_name(cert));
  info.issuer = name_text(X509_get_issuer_name(cert));
  info.not_before = time_text(X509_get0_notBefore(cert));
  info.not_after = time_text(X509_get0_notAfter(cert));
  // The names and times read above point into the certificate, so it can be freed only after their
  // text has been copied out.
  X509_free(cert);
  return info;
}

}  // namespace proxy

namespace detail {

using asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;

namespace {

// A proxy may quote what it was sent; its credentials never travel on in a reason or a log line.
std::string scrubbed(std::string text, const Proxy* p) {
  if (!p) return text;
  std::vector<std::string> secrets;
  // An empty password is left out because an empty search text matches at every position, and the
  // replacing loop below would not end.
  if (p->password && !p->password->empty()) secrets.emplace_back(p->password->view());
  if (!p->user.empty()) {
    base::SecretBytes cred;
    cred.append(p->user);
    cred.append(":");
    if (p->password) cred.append(p->password->view());
    // This is the form `http_connect_request` puts in the header, so a proxy that echoes the
    // header is caught as well as one that quotes the password itself.
    secrets.push_back(detail::base64(cred.data(), cred.size()));
  }
  for (auto& s : secrets) {
    for (auto at = text.find(s); at != std::string::npos; at = text.find(s, at))
      text.replace(at, s.size(), "<redacted>");
    base::secure_wipe(s.data(), s.size());
  }
  return text;
}

using close::ProxyFault;

// What the proxy or the TLS library said is cleaned once, here, after the credentials are out;
// our own English for the fault stays in the log and the reason's text.
CloseReason proxy_error(ProxyFault fault, const std::string& raw, const Proxy* p = nullptr,
                        std::uint8_t reply = 0) {
  // The credentials are searched for in the raw text, because a cleaned text might no longer match
  // them byte for byte.
  auto text = base::peer_text(scrubbed(raw, p));
  log::info("ssh: proxy: {}", text);
  return close::ProxyFailed{text, 0, fault, reply};
}

// The proxy's own refusal, its status line.
CloseReason proxy_said(const std::string& line, const Proxy& p) {
  return proxy_error(ProxyFault::Said, line, &p);
}

// The stream to the proxy broke, or it could not be reached or found: worded by the error.
CloseReason proxy_error(const std::error_code& ec) {
  // A TLS peer that drops the connection without its closing message reports a truncated stream;
  // it gets the same words as a plain end of file.
  if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated)
    return proxy_error(ProxyFault::EndedEarly, "unexpected end of file");
  // This error belongs to the netdb category tested next, so it has to come first or an unknown
  // name would be reported as a failed lookup.
  if (ec == asio::error::host_not_found) return proxy_error(ProxyFault::NoSuchName, ec.message());
  if (ec.category() == asio::error::get_netdb_category() ||
      ec.category() == asio::error::get_addrinfo_category())
    return proxy_error(ProxyFault::LookupFailed, ec.message());
  if (ec.category() == asio::error::get_ssl_category())
    return proxy_error(ProxyFault::Tls, ec.message());
  // Anything else has no name of its own: System without an errno reads as unexpected.
  log::info("ssh: proxy: {}", ec.message());
  return close::ProxyFailed{ec.message(), base::errno_of(ec), ProxyFault::System};
}

// Sorts connect errors only. A failed lookup does not get here, as `direct` tests `resolved`
// before calling it.
Unreachable kind_of(const std::error_code& ec) {
  if (ec == asio::error::connection_refused) return Unreachable::Refused;
  if (ec == asio::error::host_unreachable || ec == asio::error::network_unreachable ||
      ec == asio::error::network_down)
    return Unreachable::NoRoute;
  return Unreachable::Other;
}

// Holds either a socket or the error that explains its absence. `resolved` is false only when the
// lookup itself failed, which is how `direct` tells an unknown host from an unreachable one.
struct Connected {
  std::optional<tcp::socket> socket;
  std::error_code error;
  bool resolved = true;
};

// Tries the addresses one after another in the order the lookup gave them and keeps the first that
// connects. It sets no time limit of its own; the timer in `reach_target` bounds the whole
// attempt. If all fail, the last error is the one reported: no route on the first and refused on
// the second reads as refused.
Task<Connected> tcp_connect(const std::string& host, std::uint16_t port, bool log_addresses) {
  auto ex = co_await asio::this_coro::executor;
  // The host is captured by value, so the closure holds no reference to the caller's string while
  // the blocking lookup runs elsewhere.
  const auto lookup = [host, port] { return resolve_blocking(host, port); };
  auto found = co_await off_runtime(lookup);
  if (found.error) co_return Connected{std::nullopt, found.error, false};
  auto& results = found.endpoints;
  if (log_addresses) {
    std::string list;
    for (auto& ep : results) {
      if (!list.empty()) list += ", ";
      list += ep.address().is_v6() ? fmt::format("[{}]:{}", ep.address().to_string(), ep.port())
                                   : fmt::format("{}:{}", ep.address().to_string(), ep.port());
    }
    log::debug("ssh: {}:{}: resolved to [{}]", host, port, list);
  }
  // This is the answer when the lookup succeeds with an empty list. `resolved` stays true then, so
  // `direct` reports `Other` and not `NoSuchHost`.
  std::error_code last = std::make_error_code(std::errc::address_not_available);
  bool any = false;
  for (auto& ep : results) {
    any = true;
    // Each address gets a socket of its own, opened for its address family; a failed one closes at
    // the end of its turn. If this machine lacks the family, opening fails and the next address is
    // still tried.
    tcp::socket s(ex);
    std::error_code oec;
    s.open(ep.protocol(), oec);
    if (oec) {
      last = oec;
      continue;
    }
    close_on_exec(s);
    auto [cec] = co_await s.async_connect(ep, quiet);
    if (!cec) {
      // Without this option small packets may wait to be merged, which only slows typing, so a
      // failure to set it does not cost the connection.
      std::error_code ignored;
      s.set_option(tcp::no_delay(true), ignored);
      co_return Connected{std::move(s), {}, true};
    }
    last = cec;
  }
  if (!any) last = std::make_error_code(std::errc::address_not_available);
  co_return Connected{std::nullopt, last, true};
}

Task<Reached> direct(const std::string& host, std::uint16_t port) {
  auto c = co_await tcp_connect(host, port, true);
  if (c.socket) co_return IoPtr(std::make_unique<StreamIo<tcp::socket>>(std::move(*c.socket)));
  std::string text = c.error.message();
  log::info("ssh: {}:{}: cannot connect: {}", host, port, text);
  co_return CloseReason(close::Unreachable{c.resolved ? kind_of(c.error) : Unreachable::NoSuchHost,
                                           text, base::errno_of(c.error)});
}

// A line break would end the request line early and let the rest of the name write headers or a
// second request; a NUL cuts the name short in the proxy.
bool fits_request(std::string_view host) {
  // The length is given because the text holds a NUL: built from the bare literal, the view would
  // end before it and a NUL in the name would go unnoticed.
  return host.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Reads the reply header one byte at a time: what follows it belongs to the SSH server.
Task<Reached> http_connect(IoPtr& io, const std::string& host, std::uint16_t port, const Proxy& p) {
  if (!fits_request(host))
    co_return proxy_error(ProxyFault::UnfitHost, "the host name holds a line break or a NUL");
  auto req = proxy::http_connect_request(host, port, p);
  std::error_code ec;
  co_await io->write_all(asio::buffer(req.data(), req.size()), ec);
  // The request may carry credentials, so it is dropped before the error is looked at, on both
  // outcomes.
  req.clear();
  if (ec) co_return proxy_error(ec);
  std::string reply;
  for (;;) {
    char c;
    std::size_t n = co_await io->read_some(asio::buffer(&c, 1), ec);
    // A read of nothing without an error counts as the end of the stream; otherwise the loop would
    // append a character that was never filled in.
    if (!ec && n == 0) ec = asio::error::eof;
    if (ec) co_return proxy_error(ec);
    reply += c;
    // The end of the header is tested before its length, so a header that finishes with byte 16385
    // still passes, while one unfinished at that size is given up.
    if (reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "\r\n\r\n") == 0) break;
    if (reply.size() > 16384) co_return proxy_error(ProxyFault::ReplyTooLong, "reply too long");
  }
  auto nl = reply.find('\n');
  std::string first = reply.substr(0, nl);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  auto trim = [](std::string s) {
    auto sp = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!s.empty() && sp(s.front())) s.erase(s.begin());
    while (!s.empty() && sp(s.back())) s.pop_back();
    return s;
  };
  first = trim(first);
  std::vector<std::string> pieces;
  // Splits on runs of blanks and tabs, so `HTTP/1.1  200 OK` gives three pieces with the code
  // second. A line of a single word leaves the code empty and ends as the proxy's refusal.
  for (std::size_t i = 0; i < first.size();) {
    while (i < first.size() && (first[i] == ' ' || first[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < first.size() && first[j] != ' ' && first[j] != '\t') ++j;
    if (j > i) pieces.push_back(first.substr(i, j - i));
    i = j;
  }
  std::string code = pieces.size() > 1 ? pieces[1] : "";
  if (code == "200") co_return std::move(io);
  // tinyproxy answers refused Basic credentials with 401 rather than 407; both mean that the
  // user name or password is wrong.
  if (code == "407" || code == "401") co_return CloseReason(close::ProxyAuthFailed{});
  co_return proxy_said(first, p);
}

Task<Reached> socks5(IoPtr& io, const std::string& host, std::uint16_t port, const Proxy& p) {
  if (!fits_request(host))
    co_return proxy_error(ProxyFault::UnfitHost, "the host name holds a line break or a NUL");
  std::error_code ec;
  // Loops because one read may return less than asked. A false result leaves `ec` set, with end of
  // file put in when the read gave no error, so callers can pass `ec` straight to `proxy_error`.
  auto read_exact = [&](std::uint8_t* buf, std::size_t n) -> Task<bool> {
    std::size_t got = 0;
    while (got < n) {
      std::size_t k = co_await io->read_some(asio::buffer(buf + got, n - got), ec);
      if (ec || k == 0) {
        if (!ec) ec = asio::error::eof;
        co_return false;
      }
      got += k;
    }
    co_return true;
  };
  // SOCKS5 credentials need both a user and a password, though the password may be empty; the HTTP
  // request is content with a user alone.
  bool creds = p.password.has_value() && !p.user.empty();
  // The second byte counts the methods that follow: 5 2 0 2 offers no login or a password, 5 1 0
  // offers no login only.
  std::vector<std::uint8_t> hello = {5, static_cast<std::uint8_t>(creds ? 2 : 1), 0};
  if (creds) hello.push_back(2);
  co_await io->write_all(asio::buffer(hello), ec);
  if (ec) co_return proxy_error(ec);
  std::uint8_t choice[2];
  if (!co_await read_exact(choice, 2)) co_return proxy_error(ec);
  if (choice[0] != 5) co_return proxy_error(ProxyFault::NotSocks5, "not a SOCKS5 proxy");
  if (choice[1] == 0xff) co_return CloseReason(close::ProxyAuthFailed{});
  if (choice[1] == 2) {
    // The proxy insists on a password that was not offered. This is reported as a failed login,
    // which points the user at the credentials.
    if (!creds) co_return CloseReason(close::ProxyAuthFailed{});
    // Each length travels in a single byte, so 256 would be sent as 0 and the proxy would misread
    // what follows. `creds` has already made sure that the password exists.
    if (p.user.size() > 255 || p.password->size() > 255)
      co_return proxy_error(ProxyFault::CredentialsTooLong, "user name or password too long");
    base::SecretBytes auth;
    auth.push_back(1);
    auth.push_back(static_cast<std::uint8_t>(p.user.size()));
    auth.append(p.user);
    auth.push_back(static_cast<std::uint8_t>(p.password->size()));
    auth.append(p.password->view());
    co_await io->write_all(asio::buffer(auth.data(), auth.size()), ec);
    auth.clear();
    if (ec) co_return proxy_error(ec);
    std::uint8_t status[2];
    if (!co_await read_exact(status, 2)) co_return proxy_error(ec);
    if (status[1] != 0) co_return CloseReason(close::ProxyAuthFailed{});
  } else if (choice[1] != 0) {
    co_return proxy_error(ProxyFault::MethodNotOffered,
                          "the proxy chose an authentication method that was not offered");
  }
  std::vector<std::uint8_t> req = {5, 1, 0};
  std::error_code aec;
  // A literal address is sent as raw bytes; anything else goes as a name for the proxy to look up,
  // so names known only on the proxy's side work.
  auto addr = asio::ip::make_address(host, aec);
  if (!aec && addr.is_v4()) {
    req.push_back(1);
    auto b = addr.to_v4().to_bytes();
    req.insert(req.end(), b.begin(), b.end());
  } else if (!aec && addr.is_v6()) {
    req.push_back(4);
    auto b = addr.to_v6().to_bytes();
    req.insert(req.end(), b.begin(), b.end());
  } else {
    if (host.size() > 255) co_return proxy_error(ProxyFault::UnfitHost, "host name too long");
    req.push_back(3);
    req.push_back(static_cast<std::uint8_t>(host.size()));
    req.insert(req.end(), host.begin(), host.end());
  }
  req.push_back(static_cast<std::uint8_t>(port >> 8));
  req.push_back(static_cast<std::uint8_t>(port & 0xff));
  co_await io->write_all(asio::buffer(req), ec);
  if (ec) co_return proxy_error(ec);
  std::uint8_t head[4];
  if (!co_await read_exact(head, 4)) co_return proxy_error(ec);
  if (head[1] != 0) {
    static const char* texts[] = {"succeeded",
                                  "general SOCKS server failure",
                                  "connection not allowed by ruleset",
                                  "network unreachable",
                                  "host unreachable",
                                  "connection refused",
                                  "TTL expired",
                                  "command not supported",
                                  "address type not supported"};
    // The text is chosen here from the reply code, so there are no credentials to remove and no
    // proxy is passed. Code 5 reads `connection refused`; 9 and above have no entry in the table.
    co_return proxy_error(ProxyFault::Socks5Refused,
                          head[1] < 9 ? texts[head[1]] : "unknown SOCKS5 reply", nullptr, head[1]);
  }
  std::size_t rest = head[3] == 1 ? 4 : head[3] == 4 ? 16 : 0;
  if (head[3] == 3) {
    std::uint8_t len;
    if (!co_await read_exact(&len, 1)) co_return proxy_error(ec);
    rest = len;
  }
  // The reply ends with an address and a two-byte port, which must be read off exactly: a byte
  // left behind would be taken for the start of the SSH server's greeting. An IPv4 reply skips 4 +
  // 2 = 6 bytes.
  std::vector<std::uint8_t> skip(rest + 2);
  if (!co_await read_exact(skip.data(), skip.size())) co_return proxy_error(ec);
  co_return std::move(io);
}

// TLS to an HTTPS proxy. The system's roots vouch first, a remembered fingerprint second;
// otherwise the certificate is described for the user and the handshake fails.
class TlsIo : public Io {
 public:
  TlsIo(std::shared_ptr<asio::ssl::context> ctx, tcp::socket s)
      : ctx_(std::move(ctx)), s_(std::move(s), *ctx_) {}
  Task<std::size_t> read_some(asio::mutable_buffer b, std::error_code& ec) override {
    co_return co_await s_.async_read_some(b, asio::redirect_error(asio::use_awaitable, ec));
  }
  Task<void> write_all(asio::const_buffer b, std::error_code& ec) override {
    co_await asio::async_write(s_, b, asio::redirect_error(asio::use_awaitable, ec));
  }
  // Ends the TCP connection without a TLS goodbye, so it does not wait for the proxy. Errors are
  // ignored because the socket may already be down.
  void close() override {
    std::error_code ignored;
    s_.lowest_layer().shutdown(asio::socket_base::shutdown_both, ignored);
    s_.lowest_layer().close(ignored);
  }
  // The proxy reads the end of the TCP stream and passes it on to the target.
  void shutdown_send() override {
    std::error_code ignored;
    s_.lowest_layer().shutdown(asio::socket_base::shutdown_send, ignored);
  }
  asio::ssl::stream<tcp::socket>& stream() { return s_; }

 private:
  // Declared before the stream because members are built in this order and destroyed in reverse:
  // the stream is made from the context.
  std::shared_ptr<asio::ssl::context> ctx_;
  asio::ssl::stream<tcp::socket> s_;
};

// Shared by `tls` and its verify callback. `accepted` is the fingerprint remembered from before,
// and `shown` is filled only when the callback refuses a certificate the user could still accept.
// The mutex guards `shown` alone.
struct FirstUse {
  std::string host;
  std::optional<std::string> accepted;
  std::mutex mu;
  std::optional<CertInfo> shown;
  bool chain_ok = true;
};

Task<Reached> tls(tcp::socket& sock, const Proxy& p) {
  auto ctx = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
  std::error_code ec;
  ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                   asio::ssl::context::no_tlsv1_1);
  // Honours SSL_CERT_FILE and SSL_CERT_DIR.
  ctx->set_default_verify_paths(ec);
  auto io = std::make_unique<TlsIo>(ctx, std::move(sock));
  auto state = std::make_shared<FirstUse>();
  state->host = p.host;
  state->accepted = p.trusted_cert;
  auto& st = io->stream();
  // Tells an address from a name. Only a name is sent in the TLS server name field, which does not
  // take literal addresses, and the callback picks its name check by the same result.
  std::error_code aec;
  (void)asio::ip::make_address(p.host, aec);
  if (aec && !SSL_set_tlsext_host_name(st.native_handle(), p.host.c_str()))
    co_return proxy_error(ProxyFault::TlsName, "invalid dns name");
  st.set_verify_mode(asio::ssl::verify_peer);
  st.set_verify_callback(
      [state, literal_ok = !aec](bool preverified, asio::ssl::verify_context& vc) {
        X509_STORE_CTX* sctx = vc.native_handle();
        int depth = X509_STORE_CTX_get_error_depth(sctx);
        // A bad link above the proxy's own certificate is noted and passed over, so that the
        // callback still gets to depth 0, where the certificate to compare and describe is at
        // hand.
        if (depth > 0) {
          if (!preverified) state->chain_ok = false;
          return true;
        }
        X509* cert = X509_STORE_CTX_get_current_cert(sctx);
        if (!cert) return false;
        bool name_ok = literal_ok ? X509_check_ip_asc(cert, state->host.c_str(), 0) == 1
                                  : X509_check_host(cert, state->host.c_str(), state->host.size(),
                                                    0, nullptr) == 1;
        // The system's roots suffice only when the whole chain verified and the name matches. A
        // valid certificate for another name falls through to the fingerprint.
        if (preverified && state->chain_ok && name_ok) return true;
        unsigned char* der = nullptr;
        int len = i2d_X509(cert, &der);
        if (len <= 0) return false;
        std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(len));
        OPENSSL_free(der);
        // A remembered fingerprint stands for this exact certificate and overrides the chain, name
        // and date checks. Clearing the stored error makes the verify result agree with the
        // decision.
        if (state->accepted && *state->accepted == proxy::sha256_hex(bytes)) {
          X509_STORE_CTX_set_error(sctx, X509_V_OK);
          return true;
        }
        std::lock_guard lock(state->mu);
        state->shown = proxy::cert_info(bytes);
        return false;
      });
  auto [hec] = co_await st.async_handshake(asio::ssl::stream_base::client, quiet);
  if (hec) {
    std::optional<CertInfo> shown;
    {
      std::lock_guard lock(state->mu);
      shown = std::move(state->shown);
      state->shown.reset();
    }
    // A description means that the handshake failed over the certificate, which the user can
    // settle. Without one it failed for another reason, such as no common TLS version, and asking
    // would not help.
    if (shown) co_return NeedsCert{std::move(*shown)};
    co_return proxy_error(ProxyFault::Tls, hec.message(), &p);
  }
  co_return IoPtr(std::move(io));
}

const char* protocol_name(ProxyProtocol p) {
  switch (p) {
    case ProxyProtocol::Http: return "Http";
    case ProxyProtocol::Https: return "Https";
    case ProxyProtocol::Socks5: return "Socks5";
  }
  return "Http";
}

}  // namespace

Task<Reached> reach(const std::string& host, std::uint16_t port, const Via& via) {
  if (std::holds_alternative<via::Direct>(via)) co_return co_await direct(host, port);
  if (auto* j = std::get_if<via::Jump>(&via)) {
    log::debug("ssh: {}:{}: through jump host {}", host, port, j->connection.target().display());
    auto session = j->connection.session();
    // The forward is opened on the jump session's own strand, so it does not run alongside that
    // session's other work there; this coroutine resumes on its own executor.
    auto opened = co_await asio::co_spawn(session->strand(), session->open_forward(host, port),
                                          asio::use_awaitable);
    if (auto* why = std::get_if<CloseReason>(&opened)) {
      log::info("ssh: {}:{}: the jump host could not reach it: {}", host, port, words(*why));
      co_return std::move(*why);
    }
    co_return std::move(std::get<IoPtr>(opened));
  }
  const Proxy& p = std::get<via::ViaProxy>(via).proxy;
  log::debug("ssh: {}:{}: through {} proxy {}", host, port, protocol_name(p.protocol), p.name);
  auto c = co_await tcp_connect(p.host, p.port, false);
  if (!c.socket) co_return proxy_error(c.error);
  // The handshakes take the stream by reference, so it lives in this frame, and they are awaited
  // here rather than returned as tasks.
  IoPtr plain;
  switch (p.protocol) {
    case ProxyProtocol::Http:
      plain = std::make_unique<StreamIo<tcp::socket>>(std::move(*c.socket));
      co_return co_await http_connect(plain, host, port, p);
    case ProxyProtocol::Https: {
      auto t = co_await tls(*c.socket, p);
      // `io` points into `t`, which stays alive until the CONNECT exchange inside TLS is over. A
      // close reason or a certificate question is handed up unchanged.
      if (auto* io = std::get_if<IoPtr>(&t)) co_return co_await http_connect(*io, host, port, p);
      co_return t;
    }
    case ProxyProtocol::Socks5:
      plain = std::make_unique<StreamIo<tcp::socket>>(std::move(*c.socket));
      co_return co_await socks5(plain, host, port, p);
  }
  co_return proxy_error(ProxyFault::Internal, "unknown proxy protocol");
}

Task<base::Result<IoPtr, CloseReason>> reach_target(const std::string& host, std::uint16_t port,
                                                    Via& via, std::chrono::seconds limit,
                                                    const CertQuestion& ask,
                                                    const Listening& listening) {
  for (;;) {
    // Each round gets the full limit, and the wait for the user's answer below lies outside it: a
    // slow reader does not use up the connect time.
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    // The operator flattens the variant of `reach` into its own: the timer is the last entry.
    auto r = co_await (reach(host, port, via) || timer.async_wait(quiet));
    // Entries 0 to 2 are those of `Reached`. Another alternative there would move the timer to 4
    // and needs a branch below.
    if (r.index() == 3)
      co_return base::err(CloseReason(close::TimedOut{static_cast<std::uint64_t>(limit.count())}));
    Reached got;
    if (r.index() == 0) got = std::move(std::get<0>(r));
    if (r.index() == 1) got = std::move(std::get<1>(r));
    if (r.index() == 2) got = std::move(std::get<2>(r));
    if (auto* io = std::get_if<IoPtr>(&got)) co_return std::move(*io);
    if (auto* why = std::get_if<CloseReason>(&got)) co_return base::err(std::move(*why));
    auto cert = std::get<NeedsCert>(std::move(got)).cert;
    // Copied now because the certificate is moved into the question.
    std::string fingerprint = cert.sha256;
    auto* proxied = std::get_if<via::ViaProxy>(&via);
    auto [reply, answer] = base::oneshot<bool>();
    ask(proxied ? proxied->proxy.id : 0, proxied ? proxied->proxy.name : "", std::move(cert),
        std::move(reply));
    auto yes = co_await await_answer(answer, listening);
    // No answer at all counts as a refusal.
    if (!yes || !*yes) co_return base::err(CloseReason(close::ProxyCertRejected{}));
    // `via` belongs to the caller, so the acceptance outlasts this call. The next round passes it
    // to `tls`; if the proxy then shows a different certificate, the user is asked again.
    if (proxied) proxied->proxy.trusted_cert = fingerprint;
  }
}

}  // namespace detail
}  // namespace tarnwick::ssh
