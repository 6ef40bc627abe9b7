#include "ssh/attempt.hpp"

#include <regex>

#include "base/errno_of.hpp"
#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "config/host_name.hpp"
#include "ssh/detail/codec.hpp"
#include "ssh/detail/kexinit.hpp"
#include "ssh/detail/login.hpp"
#include "ssh/detail/reach.hpp"
#include "ssh/detail/session.hpp"
#include "ssh/tuning.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh {

namespace {

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (auto& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

}  // namespace

std::string debug(const Auth& a) {
  struct P {
    std::string operator()(const auth_data::Key& k) const {
      std::string src = std::holds_alternative<key_source::File>(k.source)
                            ? "File(\"" + std::get<key_source::File>(k.source).path.string() + "\")"
                            : "Text(<redacted>)";
      return "Key { source: " + src +
             ", passphrase: " + (k.passphrase ? "Some(<redacted>)" : "None") +
             (k.ask ? ", asked" : "") + " }";
    }
    std::string operator()(const auth_data::Password& p) const {
      return p.ask ? "Password(asked)" : "Password(<redacted>)";
    }
    std::string operator()(const auth_data::Auto& a) const {
      return fmt::format("Auto({} key file(s))", a.keys.size());
    }
  };
  return std::visit(P{}, a);
}

std::string debug(const Proxy& p) {
  const char* proto = p.protocol == ProxyProtocol::Http    ? "Http"
                      : p.protocol == ProxyProtocol::Https ? "Https"
                                                           : "Socks5";
  return fmt::format(
      "Proxy {{ name: \"{}\", host: \"{}\", port: {}, user: \"{}\", password: {}, trusted_cert: "
      "{}, "
      "id: {}, protocol: {} }}",
      p.name, p.host, p.port, p.user, p.password ? "Some(<redacted>)" : "None",
      p.trusted_cert ? "Some(\"" + *p.trusted_cert + "\")" : "None", p.id, proto);
}

std::string debug(const Via& v) {
  if (std::holds_alternative<via::Direct>(v)) return "Direct";
  if (auto* p = std::get_if<via::ViaProxy>(&v)) return "Proxy(" + debug(p->proxy) + ")";
  auto& j = std::get<via::Jump>(v);
  return fmt::format("Jump({}, alone: {})", j.connection.target().display(), j.alone);
}

namespace detail {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using namespace asio::experimental::awaitable_operators;

CloseReason handshake_error(const std::string& text, bool not_ssh, bool legacy, bool dropped) {
  static const std::regex no_match(R"(no match for method ([^:]+): server \[([^\]]*)\])");
  std::smatch m;
  if (std::regex_search(text, m, no_match)) {
    std::string what = m[1];
    AlgorithmKind kind = what.rfind("kex", 0) == 0               ? AlgorithmKind::KeyExchange
                         : what.rfind("server host key", 0) == 0 ? AlgorithmKind::HostKey
                         : what.rfind("encryption", 0) == 0      ? AlgorithmKind::Cipher
                         : what.rfind("mac", 0) == 0             ? AlgorithmKind::Mac
                                                                 : AlgorithmKind::Compression;
    std::vector<std::string> theirs;
    std::string list = m[2];
    for (std::size_t pos = 0; pos <= list.size();) {
      auto comma = list.find(',', pos);
      std::string name =
          list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      if (!name.empty() && name.rfind("ext-info", 0) != 0 && name.rfind("kex-strict", 0) != 0)
        theirs.push_back(name);
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    return close::NoCommonAlgorithm{kind, theirs, legacy};
  }
  if (not_ssh || text.find("Protocol mismatch") != std::string::npos) return close::NotSsh{};
  if (dropped) return close::ClosedEarly{};
  if (text.find("key exchange") != std::string::npos || text.find("kex") != std::string::npos ||
      text.find("KEX") != std::string::npos)
    return close::Error{text, close::ErrorKind::KeyExchange};
  return close::Error{text};
}

bool is_certificate(ssh_keytypes_e t) {
  switch (t) {
    case SSH_KEYTYPE_DSS_CERT01:
    case SSH_KEYTYPE_RSA_CERT01:
    case SSH_KEYTYPE_ECDSA_P256_CERT01:
    case SSH_KEYTYPE_ECDSA_P384_CERT01:
    case SSH_KEYTYPE_ECDSA_P521_CERT01:
    case SSH_KEYTYPE_ED25519_CERT01:
    case SSH_KEYTYPE_SK_ECDSA_CERT01:
    case SSH_KEYTYPE_SK_ED25519_CERT01: return true;
    default: return false;
  }
}

std::optional<KeyInfo> server_key(ssh_session s, bool& certificate) {
  ssh_key key = nullptr;
  certificate = false;
  if (ssh_get_server_publickey(s, &key) != SSH_OK || !key) return std::nullopt;
  certificate = is_certificate(ssh_key_type(key));
  char* b64 = nullptr;
  std::optional<KeyInfo> info;
  if (ssh_pki_export_pubkey_base64(key, &b64) == SSH_OK && b64) {
    if (auto blob = unbase64(b64)) {
      WireReader r(*blob);
      if (auto type = r.string()) info = parse_public_key(*type, b64);
    }
    ssh_string_free_char(b64);
  }
  ssh_key_free(key);
  return info;
}

// Decides whether the server's key is trusted; a refusal is left in the verdict.
Task<bool> check_server_key(AttemptCtx& a, const KnownHosts& kh, Verdict& verdict) {
  const auto who = a.target.display();
  bool certificate = false;
  auto key = server_key(a.raw(), certificate);
  if (certificate) {
    log::info("ssh: {}: the server shows a host certificate, which is not supported", who);
    verdict.set(close::HostKeyRejected{});
    co_return false;
  }
  if (!key) {
    verdict.set(
        close::Error{"the server's host key cannot be read", close::ErrorKind::HostKeyUnreadable});
    co_return false;
  }
  auto check = check_host(kh, a.target.host, a.target.port, *key);
  switch (check.kind) {
    case HostCheck::Kind::Known: log::debug("ssh: {}: host key is known", who); co_return true;
    case HostCheck::Kind::Changed:
      log::warn("ssh: {}: host key changed: got {} {}, {}:{} records another", who, key->algorithm,
                key->fingerprint, check.file.string(), check.line);
      verdict.set(close::HostKeyChanged{*key, check.file, check.line});
      co_return false;
    case HostCheck::Kind::Revoked:
      log::warn("ssh: {}: host key is revoked ({}:{})", who, check.file.string(), check.line);
      verdict.set(close::HostKeyRevoked{check.file, check.line});
      co_return false;
    case HostCheck::Kind::Unknown: break;
  }
  log::info("ssh: {}: new host key {} {}, asking the user", who, key->algorithm, key->fingerprint);
  auto [reply, answer] = base::oneshot<bool>();
  a.events.send(connect_event::HostKey{*key, std::move(reply)});
  auto yes = co_await await_answer(answer, a.listening);
  if (yes && *yes && a.session->server_gone()) a.outwaited_any = true;
  if (!yes || !*yes) {
    // Another login's answer may have put another key on record meanwhile: against that record
    // this key is a changed one, and the user is told so rather than that it went untrusted.
    auto now = check_host(kh, a.target.host, a.target.port, *key);
    if (now.kind == HostCheck::Kind::Changed) {
      log::warn("ssh: {}: host key not trusted; {}:{} now records another", who, now.file.string(),
                now.line);
      verdict.set(close::HostKeyChanged{*key, now.file, now.line});
      co_return false;
    }
    log::info("ssh: {}: host key not trusted", who);
    verdict.set(close::HostKeyRejected{});
    co_return false;
  }
  // The answer covers this one key. The save checks the record again in the same step as it
  // writes: another login to this host may have had another key recorded while this one waited,
  // and then this key is refused as changed, never recorded beside it.
  auto saved = trust_host(kh, a.target.host, a.target.port, *key);
  if (!saved) {
    if (const auto& now = saved.error().record) {
      log::warn("ssh: {}: host key changed while the user was asked ({}:{})", who,
                now->file.string(), now->line);
      if (now->kind == HostCheck::Kind::Revoked) {
        verdict.set(close::HostKeyRevoked{now->file, now->line});
      } else {
        verdict.set(close::HostKeyChanged{*key, now->file, now->line});
      }
      co_return false;
    }
    log::warn("ssh: {}: host key not saved to {}: {}", who, kh.own.string(), saved.error().text);
    verdict.set(close::HostKeyNotSaved{kh.own, saved.error().text, saved.error().code});
    co_return false;
  }
  log::info("ssh: {}: host key trusted and saved", who);
  co_return true;
}

tuning::Algorithms configure(ssh_session s, const tuning::Tuning& t, const KnownHosts& kh,
                             const Target& target) {
  auto offer = tuning::offered(t.legacy_algorithms);
  offer.host_key = recorded_first(kh, target.host, target.port, offer.host_key);
  ssh_options_set(s, SSH_OPTIONS_KEY_EXCHANGE, join(offer.kex).c_str());
  ssh_options_set(s, SSH_OPTIONS_HOSTKEYS, join(offer.host_key).c_str());
  ssh_options_set(s, SSH_OPTIONS_CIPHERS_C_S, join(offer.cipher).c_str());
  ssh_options_set(s, SSH_OPTIONS_CIPHERS_S_C, join(offer.cipher).c_str());
  ssh_options_set(s, SSH_OPTIONS_HMAC_C_S, join(offer.mac).c_str());
  ssh_options_set(s, SSH_OPTIONS_HMAC_S_C, join(offer.mac).c_str());
  ssh_options_set(s, SSH_OPTIONS_COMPRESSION_C_S, join(offer.compression).c_str());
  ssh_options_set(s, SSH_OPTIONS_COMPRESSION_S_C, join(offer.compression).c_str());
  // Our own signatures follow the same rule as the host key: SHA-1 RSA only with legacy on.
  std::string accepted =
      "ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,"
      "rsa-sha2-512,rsa-sha2-256";
  if (t.legacy_algorithms) accepted += ",ssh-rsa";
  ssh_options_set(s, SSH_OPTIONS_PUBLICKEY_ACCEPTED_TYPES, accepted.c_str());
  return offer;
}

// A server that found nothing in common hangs up at once, and whether the library read its
// offer before the hang-up depends on how the packets crossed: the offer it sent says it.
CloseReason dropped_reason(const Session& session, const tuning::Algorithms& offer, bool legacy,
                           CloseReason otherwise) {
  if (auto lists = server_kexinit(session.greeting()->bytes()))
    if (auto n = no_common(*lists, offer, legacy)) return *n;
  return otherwise;
}

struct Inputs {
  Target target;
  Auth auth;
  KnownHosts known_hosts;
  Via via;
  tuning::Tuning tuning;
  Strand strand;
};

using Established = base::Result<Connection, CloseReason>;

// The attempt's result as asio wants it across the race with the watcher.
struct Outcome {
  std::optional<Connection> connection;
  std::optional<CloseReason> reason;
};

Task<Outcome> establish_once(Inputs& in, Sender<ConnectEvent>& events, const CertQuestion& ask_cert,
                             const Listening& listening, std::vector<Outwaited>& kept, bool& again);

Task<Outcome> establish(Inputs& in, Sender<ConnectEvent> events) {
  auto fail = [](CloseReason r) { return Outcome{std::nullopt, std::move(r)}; };
  // Nobody waits for an attempt whose stream is closed: it goes no further, above all not to the
  // login, which the server would record for a tab that is already gone.
  if (!events.send(connect_event::Connecting{})) co_return fail(close::ByUser{});
  // A proxy or a jump host passes the name on as given, and the host key is filed under it.
  if (!config::valid_host(in.target.host))
    co_return fail(close::Error{base::peer_text(in.target.host), close::ErrorKind::BadHostName});
  const CertQuestion ask_cert = [events](std::uint64_t id, std::string name, CertInfo cert,
                                         base::Reply<bool> reply) {
    events.send(connect_event::ProxyCert{std::move(name), std::move(cert), std::move(reply), id});
  };
  const Listening listening = [events] { return !events.receiver_gone(); };
  std::vector<Outwaited> kept;
  for (;;) {
    bool again = false;
    auto out = co_await establish_once(in, events, ask_cert, listening, kept, again);
    if (!again) co_return out;
    // The question waited because the program held it back (its tab out of sight), not because
    // the server is unwell: the answer goes to a new login rather than a failure to the user.
    log::info("ssh: {}: the server ended the login while the answer was awaited; logging in afresh",
              in.target.display());
    if (!events.send(connect_event::Connecting{})) co_return fail(close::ByUser{});
  }
}

// One connection and login. `again` is set when it failed only because an answer came after the
// server had ended the login; `kept` then holds the answers for the next try.
Task<Outcome> establish_once(Inputs& in, Sender<ConnectEvent>& events, const CertQuestion& ask_cert,
                             const Listening& listening, std::vector<Outwaited>& kept,
                             bool& again) {
  auto fail = [](CloseReason r) { return Outcome{std::nullopt, std::move(r)}; };
  auto stream = co_await reach_target(in.target.host, in.target.port, in.via,
                                      in.tuning.connect_timeout, ask_cert, listening);
  if (!stream) co_return fail(std::move(stream).error());

  auto session = std::make_shared<Session>(in.strand);
  // Cuts the stream under the library unless the attempt succeeds.
  struct CutOnDrop {
    std::shared_ptr<Session> s;
    bool kept = false;
    ~CutOnDrop() {
      if (!kept) s->cut();
    }
  } guard{session};
  if (auto opened = session->open(std::move(*stream), in.target); !opened)
    co_return fail(std::move(opened).error());
  const auto offer = configure(session->raw(), in.tuning, in.known_hosts, in.target);

  AttemptCtx ctx{in.target, events, session, listening, std::move(kept), {}, false};
  kept.clear();
  Verdict verdict;
  const auto limit = in.tuning.connect_timeout;
  ctx.patience = std::chrono::duration_cast<std::chrono::seconds>(limit);
  auto deadline = Clock::now() + limit;
  int after_end = 0;
  for (;;) {
    int rc = ssh_connect(session->raw());
    if (rc == SSH_OK) break;
    if (rc == SSH_ERROR) {
      std::string text = session->error_text();
      log::debug("ssh: {}: handshake ended: {}", in.target.display(), text);
      bool dropped = text.find("disconnect") != std::string::npos ||
                     text.find("Socket error") != std::string::npos ||
                     text.find("closed") != std::string::npos;
      auto reason = handshake_error(text, session->greeting()->not_ssh(),
                                    in.tuning.legacy_algorithms, dropped);
      if (dropped)
        reason = dropped_reason(*session, offer, in.tuning.legacy_algorithms, std::move(reason));
      co_return fail(std::move(reason));
    }
    if (Clock::now() >= deadline)
      co_return fail(close::TimedOut{static_cast<std::uint64_t>(limit.count()), true});
    if (session->server_gone() && ++after_end > 5)
      co_return fail(dropped_reason(
          *session, offer, in.tuning.legacy_algorithms,
          handshake_error("the server closed the connection", session->greeting()->not_ssh(),
                          in.tuning.legacy_algorithms, true)));
    co_await session->wait_readable(milliseconds(50));
  }
  // The host key is checked after the key exchange and before anything of the user is sent.
  if (!co_await check_server_key(ctx, in.known_hosts, verdict)) co_return fail(*verdict.take());
  if (!events.send(connect_event::LoggingIn{})) co_return fail(close::ByUser{});
  auto method = co_await login(ctx, in.auth);
  if (!method) {
    const auto& why = method.error();
    if (ctx.outwaited_any && !why.is<close::ByUser>() && !why.is<close::AuthFailed>() &&
        !why.is<close::BadPassphrase>()) {
      kept = std::move(ctx.outwaited);
      again = true;
    }
    co_return fail(std::move(method).error());
  }

  // Past the handshake the pump only copies: on a direct route the library can have the
  // server's socket itself, which saves every byte a trip through the socket pair.
  if (std::holds_alternative<via::Direct>(in.via)) co_await session->hand_over_socket();
  std::shared_ptr<JumpHop> hop;
  if (auto* j = std::get_if<via::Jump>(&in.via))
    hop = std::make_shared<JumpHop>(JumpHop{j->connection, j->alone});
  guard.kept = true;
  session->start_driver(in.tuning.keepalive, in.tuning.keepalive_max);
  co_return Outcome{Connection(session, in.target, *method, hop), std::nullopt};
}

Task<void> watch(Sender<ConnectEvent> events) {
  asio::steady_timer t(co_await asio::this_coro::executor);
  for (;;) {
    t.expires_after(milliseconds(200));
    co_await t.async_wait(asio::use_awaitable);
    if (events.receiver_gone()) co_return;
  }
}

Task<void> open_tuned(std::shared_ptr<Inputs> in, Sender<ConnectEvent> events) {
  std::string how;
  if (auto* p = std::get_if<via::ViaProxy>(&in->via)) how = " through proxy " + p->proxy.name;
  if (auto* j = std::get_if<via::Jump>(&in->via))
    how = " through jump host " + j->connection.target().display();
  const auto who = in->target.display();
  log::info("ssh: {}: connecting{}", who, how);
  std::variant<Outcome, std::monostate> r;
  try {
    r = co_await (establish(*in, events) || watch(events));
  } catch (const std::system_error& e) {
    r = Outcome{std::nullopt, CloseReason(close::Error{e.what(), close::ErrorKind::System,
                                                       base::errno_of(e.code())})};
  } catch (const std::bad_alloc& e) {
    r = Outcome{std::nullopt,
                CloseReason(close::Error{e.what(), close::ErrorKind::System, ENOMEM})};
  } catch (const std::exception& e) {
    // Nothing the attempt calls throws on the server's or the network's account: what is left
    // is the program's own fault, and the user is told it is one.
    log::error("ssh: {}: attempt failed inside the program: {}", who, e.what());
    r = Outcome{std::nullopt, CloseReason(close::Error{e.what(), close::ErrorKind::Internal})};
  }
  if (r.index() == 1) {
    log::info("ssh: {}: attempt given up, nobody waits for it", who);
    co_return;
  }
  auto& out = std::get<0>(r);
  if (!out.connection && events.receiver_gone()) {
    log::info("ssh: {}: attempt given up, nobody waits for it", who);
    co_return;
  }
  if (out.connection) {
    log::info("ssh: {}: logged in ({})", who, words(out.connection->method()));
    events.send(connect_event::Connected{std::move(*out.connection)});
  } else {
    log::info("ssh: {}: not connected: {}", who, words(*out.reason));
    events.send(connect_event::Failed{std::move(*out.reason)});
  }
}

}  // namespace

}  // namespace detail

Receiver<ConnectEvent> open_via(Target target, Auth auth, KnownHosts known_hosts, Via via) {
  auto [tx, rx] = make_pipe<ConnectEvent>();
  auto strand = detail::make_strand();
  auto in = std::make_shared<detail::Inputs>(detail::Inputs{std::move(target), std::move(auth),
                                                            std::move(known_hosts), std::move(via),
                                                            tuning::tuning(), strand});
  asio::co_spawn(strand, detail::open_tuned(in, tx), asio::detached);
  return std::move(rx);
}

}  // namespace tarnwick::ssh
