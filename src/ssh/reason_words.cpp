// Close reasons and login methods in plain words, for log lines a person reads: the address and
// what happened, never the program's own shapes.

#include <fmt/format.h>

#include "ssh/words.hpp"

namespace tarnwick::ssh {
namespace {

// The switch has no default, so a compiler that warns about switches can name a forgotten
// enumerator. The return after it serves values outside the enum.
const char* words_of(Unreachable u) {
  switch (u) {
    case Unreachable::NoSuchHost: return "no such host";
    case Unreachable::Refused: return "refused the connection";
    case Unreachable::NoRoute: return "no route to the host";
    case Unreachable::Other: return "could not be reached";
  }
  return "could not be reached";
}

// These are fragments for the middle of a sentence, as in `no host key algorithm in common`, so
// they carry no article.
const char* words_of(AlgorithmKind k) {
  switch (k) {
    case AlgorithmKind::KeyExchange: return "key exchange";
    case AlgorithmKind::HostKey: return "host key";
    case AlgorithmKind::Cipher: return "cipher";
    case AlgorithmKind::Mac: return "MAC";
    case AlgorithmKind::Compression: return "compression";
  }
  return "key exchange";
}

// Each text is a full clause, because `with` may put the device's own detail in brackets after it.
const char* words_of(DeviceProblem d) {
  switch (d) {
    case DeviceProblem::NotFound: return "the device was not found";
    case DeviceProblem::Busy: return "the device is busy";
    case DeviceProblem::OpenHere: return "the device is open in another tab";
    case DeviceProblem::Gone: return "the device went away";
    case DeviceProblem::WriteFailed: return "writing to the device failed";
    case DeviceProblem::Other: return "the device failed";
  }
  return "the device failed";
}

// An empty detail leaves the head alone instead of adding empty brackets: `the proxy failed`, or
// `the proxy failed (reply too long)`.
std::string with(std::string head, const std::string& detail) {
  return detail.empty() ? head : head + " (" + detail + ")";
}

// A visitor with one overload for each kind of close reason and no catch-all, so a new kind does
// not compile until it has words here.
struct Words {
  std::string operator()(const close::Exited& r) const {
    // Tests whether a status is present, not its value: status 0 still reads `the program exited
    // with status 0`.
    return r.status ? fmt::format("the program exited with status {}", *r.status)
                    : "the program ended";
  }
  std::string operator()(const close::Device& r) const {
    return with(words_of(r.problem), r.detail);
  }
  std::string operator()(const close::ByUser&) const { return "closed by the user"; }
  std::string operator()(const close::AuthFailed&) const { return "the server refused the login"; }
  std::string operator()(const close::BadPassphrase&) const { return "wrong key passphrase"; }
  std::string operator()(const close::HostKeyRejected&) const {
    return "the server's host key was not trusted";
  }
  std::string operator()(const close::HostKeyChanged& r) const {
    return fmt::format("the server's host key changed ({} line {})", r.file.string(), r.line);
  }
  std::string operator()(const close::HostKeyRevoked& r) const {
    return fmt::format("the server's host key is revoked ({} line {})", r.file.string(), r.line);
  }
  std::string operator()(const close::ConnectionLost& l) const {
    return l.by_peer ? "the server closed the connection" : "the connection was lost";
  }
  std::string operator()(const close::TimedOut& r) const {
    // `reached` separates a server that took the connection and then stayed silent from one that
    // could not be connected to in time.
    if (r.reached)
      return fmt::format("the server was reached but did not answer within {} s", r.seconds);
    return fmt::format("timed out after {} s", r.seconds);
  }
  std::string operator()(const close::LoginDropped&) const { return "the login was dropped"; }
  std::string operator()(const close::LoginStalled& r) const {
    return fmt::format("the login made no progress for {} s", r.seconds);
  }
  std::string operator()(const close::NoCommonAlgorithm& r) const {
    std::string theirs;
    // The separator goes before every name but the first, so two names read `a, b`. An empty list
    // is printed as `none`, and the closing note appears only when legacy algorithms were held
    // back, as offering them might help.
    for (const auto& name : r.theirs) theirs += (theirs.empty() ? "" : ", ") + name;
    return fmt::format("no {} algorithm in common; the server offers {}{}", words_of(r.kind),
                       theirs.empty() ? "none" : theirs,
                       r.legacy ? "" : " (legacy algorithms were not offered)");
  }
  std::string operator()(const close::Unreachable& r) const {
    return with(words_of(r.kind), r.detail);
  }
  std::string operator()(const close::NotSsh&) const { return "the peer does not speak SSH"; }
  std::string operator()(const close::ClosedEarly&) const {
    return "the server closed the connection";
  }
  std::string operator()(const close::KeyFileMissing& r) const {
    return "the key file " + r.path.string() + " is missing";
  }
  std::string operator()(const close::KeyUnreadable& r) const {
    // A key without a path is called just `the key`. A format problem then reads `the key file /k
    // is not a private key`, other kinds `cannot be read`, with the problem's own text in
    // brackets.
    std::string what = r.path ? "the key file " + r.path->string() : std::string("the key");
    return with(what + (r.problem.kind == KeyProblem::Kind::Format ? " is not a private key"
                                                                   : " cannot be read"),
                r.problem.text);
  }
  std::string operator()(const close::HostKeyNotSaved& r) const {
    return with("the host key could not be saved to " + r.file.string(), r.detail);
  }
  std::string operator()(const close::ChannelRefused&) const {
    return "the server refused the channel";
  }
  std::string operator()(const close::ProxyFailed& r) const {
    return with("the proxy failed", r.text);
  }
  std::string operator()(const close::ProxyAuthFailed&) const {
    return "the proxy refused the login";
  }
  std::string operator()(const close::ProxyCertRejected&) const {
    return "the proxy's certificate was not trusted";
  }
  std::string operator()(const close::JumpFailed& r) const {
    return with("the jump host failed", r.text);
  }
  std::string operator()(const close::TooManyQuestions& r) const {
    // Only this limit knows how many questions came: 12 asked with a limit of 10 names both
    // numbers. The last return takes the remaining kind, the total over the login.
    if (r.what == close::QuestionLimit::AtOnce)
      return fmt::format("the server asked {} questions at once, more than {} are not answered",
                         r.asked, r.limit);
    if (r.what == close::QuestionLimit::EmptyRounds)
      return fmt::format(
          "the server sent more than {} keyboard-interactive rounds in a row without a question",
          r.limit);
    return fmt::format("the server asked more than {} questions", r.limit);
  }
  std::string operator()(const close::Hop& r) const {
    // Calls back into `words`, so nested hops read from the outside in: `through a: through b:
    // refused the connection`. The reason is dereferenced unchecked and must not be null.
    return "through " + r.name + ": " + words(*r.reason);
  }
  std::string operator()(const close::Error& r) const { return r.text.empty() ? "error" : r.text; }
};

}  // namespace

// `reach` uses this text when it logs why a jump host could not open the forward.
std::string words(const CloseReason& r) { return std::visit(Words{}, r.v); }

std::string words(const LoginMethod& m) {
  switch (m.kind) {
    case LoginMethod::Kind::None: return "no login";
    case LoginMethod::Kind::Password: return "by password";
    // The key's path is optional, so a login by a key without one is still described.
    case LoginMethod::Kind::Key: return m.key ? "by the key " + m.key->string() : "by a key";
  }
  return "no login";
}

std::string words(const ForwardTo& to) {
  if (auto* f = std::get_if<forward_to::Fixed>(&to)) {
    // A colon marks an IPv6 literal, bracketed to keep the port apart: `[::1]:22` against `db:22`.
    // A target that is not fixed has no address to print and reads `SOCKS`.
    return f->host.find(':') != std::string::npos ? fmt::format("[{}]:{}", f->host, f->port)
                                                  : fmt::format("{}:{}", f->host, f->port);
  }
  return "SOCKS";
}

}  // namespace tarnwick::ssh
