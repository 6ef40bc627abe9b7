/*
 * Turns targets, close reasons, events and commands into text, and wraps the failure of a jump hop
 * in a reason that names the hop. The `debug()` overloads either build their text directly or hand
 * a variant to `std::visit` with a printer that has one overload per alternative. The printers
 * share the small builders `quoted`, `opt`, `record` and `list`, and call `debug()` again for
 * nested values, so the reason inside a hop prints inside that hop. No function keeps state
 * between calls.
 */
#include "ssh/types.hpp"

#include <fmt/format.h>

namespace tarnwick::ssh {

// User "root", host "::1" and port 22 give "root@[::1]:22"; without the brackets the port would
// read as one more group of the address. The host must come without brackets of its own.
std::string Target::display() const {
  if (host.find(':') != std::string::npos) return fmt::format("{}@[{}]:{}", user, host, port);
  return fmt::format("{}@{}:{}", user, host, port);
}

CloseReason hop_failed(std::string name, std::optional<std::uint64_t> id, CloseReason reason) {
  // The name given first wins. When a failure already wrapped as hop "a" comes through here again
  // with the name "b", the result still names "a", and this call's `name` and `id` are dropped.
  if (reason.is<close::Hop>()) return reason;
  return close::Hop{std::move(name), id, Box<CloseReason>(std::move(reason))};
}

namespace {

// A backslash goes before each quote and each backslash of the text, so the closing quote can be
// told from one inside: `a"b` prints as `"a\"b"`.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
std::string quoted(const fs::path& p) { return quoted(p.string()); }

template <class T>
std::string opt(const std::optional<T>& v) {
  if (!v) return "None";
  // The choice is made at compile time, so a number never has to fit `quoted`, and text never goes
  // unquoted: status 7 gives "Some(7)", the path /k gives `Some("/k")`.
  if constexpr (std::is_same_v<T, fs::path> || std::is_same_v<T, std::string>)
    return "Some(" + quoted(*v) + ")";
  else
    return fmt::format("Some({})", *v);
}

// "Name { a: 1, b: 2 }"
std::string record(std::string_view name,
                   std::initializer_list<std::pair<std::string_view, std::string>> fields) {
  std::string out(name);
  out += " { ";
  bool first = true;
  for (auto& [k, v] : fields) {
    if (!first) out += ", ";
    first = false;
    out += k;
    out += ": ";
    out += v;
  }
  return out + " }";
}

// The switches in the `name_of` overloads have no default, which lets the compiler warn when a new
// enumerator has no name yet. The return after each switch is for a value outside the enumerators.
const char* name_of(Unreachable u) {
  switch (u) {
    case Unreachable::NoSuchHost: return "NoSuchHost";
    case Unreachable::Refused: return "Refused";
    case Unreachable::NoRoute: return "NoRoute";
    case Unreachable::Other: return "Other";
  }
  return "Other";
}
const char* name_of(DeviceProblem d) {
  switch (d) {
    case DeviceProblem::NotFound: return "NotFound";
    case DeviceProblem::Busy: return "Busy";
    case DeviceProblem::OpenHere: return "OpenHere";
    case DeviceProblem::Gone: return "Gone";
    case DeviceProblem::WriteFailed: return "WriteFailed";
    case DeviceProblem::Other: return "Other";
  }
  return "Other";
}
const char* name_of(AlgorithmKind k) {
  switch (k) {
    case AlgorithmKind::KeyExchange: return "KeyExchange";
    case AlgorithmKind::HostKey: return "HostKey";
    case AlgorithmKind::Cipher: return "Cipher";
    case AlgorithmKind::Mac: return "Mac";
    case AlgorithmKind::Compression: return "Compression";
  }
  // This enum has no `Other` to fall back on, so a value outside it prints as the first kind.
  return "KeyExchange";
}

std::string list(const std::vector<std::string>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + quoted(v[i]);
  return out + "]";
}

// An alternative added to `CloseReason::Variant` needs an overload here, or the `std::visit` in
// `debug()` does not compile.
struct ReasonPrinter {
  std::string operator()(const close::Exited& r) const { return "Exited(" + opt(r.status) + ")"; }
  // `code` is not printed, nor is it for `Unreachable`, `HostKeyNotSaved` and `Error`. Two reasons
  // can therefore print alike and still compare unequal.
  std::string operator()(const close::Device& r) const {
    return record("Device", {{"problem", name_of(r.problem)}, {"detail", quoted(r.detail)}});
  }
  std::string operator()(const close::ByUser&) const { return "ByUser"; }
  std::string operator()(const close::AuthFailed&) const { return "AuthFailed"; }
  std::string operator()(const close::BadPassphrase&) const { return "BadPassphrase"; }
  std::string operator()(const close::HostKeyRejected&) const { return "HostKeyRejected"; }
  std::string operator()(const close::HostKeyChanged& r) const {
    return record("HostKeyChanged", {{"received", debug(r.received)},
                                     {"file", quoted(r.file)},
                                     {"line", std::to_string(r.line)}});
  }
  std::string operator()(const close::HostKeyRevoked& r) const {
    return record("HostKeyRevoked", {{"file", quoted(r.file)}, {"line", std::to_string(r.line)}});
  }
  std::string operator()(const close::ConnectionLost& l) const {
    return l.by_peer ? "ConnectionLost(by peer)" : "ConnectionLost";
  }
  std::string operator()(const close::TimedOut& r) const {
    if (r.reached) return fmt::format("TimedOut({}, reached)", r.seconds);
    return fmt::format("TimedOut({})", r.seconds);
  }
  std::string operator()(const close::LoginDropped&) const { return "LoginDropped"; }
  std::string operator()(const close::LoginStalled& r) const {
    return fmt::format("LoginStalled({})", r.seconds);
  }
  std::string operator()(const close::NoCommonAlgorithm& r) const {
    return record("NoCommonAlgorithm", {{"kind", name_of(r.kind)},
                                        {"theirs", list(r.theirs)},
                                        {"legacy", r.legacy ? "true" : "false"}});
  }
  std::string operator()(const close::Unreachable& r) const {
    return record("Unreachable", {{"kind", name_of(r.kind)}, {"detail", quoted(r.detail)}});
  }
  std::string operator()(const close::NotSsh&) const { return "NotSsh"; }
  std::string operator()(const close::ClosedEarly&) const { return "ClosedEarly"; }
  std::string operator()(const close::KeyFileMissing& r) const {
    return "KeyFileMissing(" + quoted(r.path) + ")";
  }
  std::string operator()(const close::KeyUnreadable& r) const {
    return record("KeyUnreadable", {{"path", opt(r.path)}, {"problem", debug(r.problem)}});
  }
  std::string operator()(const close::HostKeyNotSaved& r) const {
    return record("HostKeyNotSaved", {{"file", quoted(r.file)}, {"detail", quoted(r.detail)}});
  }
  std::string operator()(const close::ChannelRefused&) const { return "ChannelRefused"; }
  std::string operator()(const close::ProxyFailed& r) const {
    // The errno and the reply code are added when they apply. The fault prints as its enumerator's
    // number, so reordering `ProxyFault` changes what a log line means: text "no" with
    // `Socks5Refused` and reply 5 gives `ProxyFailed("no", fault 10, reply 5)`.
    std::string more = r.code ? fmt::format(", errno {}", r.code) : std::string();
    if (r.fault == close::ProxyFault::Socks5Refused) more += fmt::format(", reply {}", r.reply);
    return fmt::format("ProxyFailed({}, fault {}{})", quoted(r.text), static_cast<int>(r.fault),
                       more);
  }
  std::string operator()(const close::ProxyAuthFailed&) const { return "ProxyAuthFailed"; }
  std::string operator()(const close::ProxyCertRejected&) const { return "ProxyCertRejected"; }
  std::string operator()(const close::JumpFailed& r) const {
    return "JumpFailed(" + quoted(r.text) + ")";
  }
  std::string operator()(const close::TooManyQuestions& r) const {
    // `asked` has a meaning for `AtOnce` alone: 40 questions against a limit of 32 give
    // "TooManyQuestions(40 at once, limit 32)". The plain form at the end stands for `Rounds`.
    if (r.what == close::QuestionLimit::AtOnce)
      return fmt::format("TooManyQuestions({} at once, limit {})", r.asked, r.limit);
    if (r.what == close::QuestionLimit::EmptyRounds)
      return fmt::format("TooManyQuestions(empty rounds, limit {})", r.limit);
    return fmt::format("TooManyQuestions({})", r.limit);
  }
  std::string operator()(const close::Hop& r) const {
    // `debug` recurses into the boxed reason. A `Box` that was moved from holds nothing to
    // dereference, so print a reason before moving it away.
    return record("Hop",
                  {{"name", quoted(r.name)}, {"id", opt(r.id)}, {"reason", debug(*r.reason)}});
  }
  std::string operator()(const close::Error& r) const { return "Error(" + quoted(r.text) + ")"; }
};

}  // namespace

std::string debug(const CloseReason& r) { return std::visit(ReasonPrinter{}, r.v); }

std::string debug(const LoginMethod& m) {
  switch (m.kind) {
    case LoginMethod::Kind::None: return "None";
    case LoginMethod::Kind::Password: return "Password";
    case LoginMethod::Kind::Key: return "Key(" + opt(m.key) + ")";
  }
  return "None";
}

std::string debug(const KeyProblem& p) {
  if (p.kind == KeyProblem::Kind::Format) return "Format";
  return "Unreadable(" + quoted(p.text) + ")";
}

std::string debug(const KeyInfo& k) {
  return record("KeyInfo", {{"algorithm", quoted(k.algorithm)},
                            {"fingerprint", quoted(k.fingerprint)},
                            {"openssh", quoted(k.openssh)}});
}

std::string debug(const Target& t) {
  return record(
      "Target",
      {{"host", quoted(t.host)}, {"user", quoted(t.user)}, {"port", std::to_string(t.port)}});
}

std::string debug(const std::optional<fs::path>& p) { return opt(p); }

// The parameter has no name, so the body cannot reach the secret, and not even its length shows.
std::string debug(const base::SecretBytes&) { return "<redacted>"; }

// `reply` prints as a fixed word because it is a slot for an answer, not a value. `question` is
// left out.
std::string debug(const SecretRequest& s) {
  return record("SecretRequest", {{"target", debug(s.target)},
                                  {"key", opt(s.key)},
                                  {"reply", "Reply"},
                                  {"retry", s.retry ? "true" : "false"}});
}

// The event's name must come first, followed by "(", "{", a space or the end: the session tests
// cut the text there to get the kind, so "Closed(ByUser)" counts as "Closed".
std::string debug(const Event& e) {
  struct P {
    std::string operator()(const event::Hop& h) const {
      return h.hop ? "Hop(Some(" + quoted(h.hop->name) + "))" : "Hop(None)";
    }
    std::string operator()(const event::Connecting&) const { return "Connecting"; }
    std::string operator()(const event::HostKey& h) const {
      return "HostKey(" + debug(h.key) + ")";
    }
    std::string operator()(const event::LoggingIn&) const { return "LoggingIn"; }
    std::string operator()(const event::Secret& s) const {
      return "Secret(" + debug(s.request) + ")";
    }
    std::string operator()(const event::Questions& q) const {
      // The count stands in for the server's prompts and instructions, which are not printed.
      return fmt::format("Questions({} question(s))", q.questions.questions.size());
    }
    std::string operator()(const event::ProxyCert& p) const {
      return "ProxyCert(" + quoted(p.name) + ", " + quoted(p.cert.sha256) + ")";
    }
    std::string operator()(const event::Opened&) const { return "Opened"; }
    // Terminal contents never reach a log line; only their size.
    std::string operator()(const event::Output& o) const {
      return fmt::format("Output({} bytes{})", o.bytes.size(), o.local ? ", local" : "");
    }
    std::string operator()(const event::Closed& c) const {
      return "Closed(" + debug(c.reason) + ")";
    }
  };
  return std::visit(P{}, e);
}

std::string debug(const Command& c) {
  struct P {
    std::string operator()(const command::Input& i) const {
      // Typed bytes can include a password entered at a prompt in the shell, so their number is
      // printed and not the bytes.
      return fmt::format("Input({} bytes)", i.bytes.size());
    }
    std::string operator()(const command::Resize& r) const {
      return record("Resize", {{"cols", std::to_string(r.cols)}, {"rows", std::to_string(r.rows)}});
    }
    std::string operator()(const command::Disconnect&) const { return "Disconnect"; }
    std::string operator()(const command::Break&) const { return "Break"; }
    std::string operator()(const command::Hex& h) const {
      return h.on ? "Hex(true)" : "Hex(false)";
    }
  };
  return std::visit(P{}, c);
}

}  // namespace tarnwick::ssh
