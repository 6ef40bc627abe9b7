/*
 * Turns the reason an SSH or serial session closed into one translated sentence for the user. The
 * public function at the end visits the reason's variant with `Text`, whose overloads pick a
 * message key and fill in its placeholders. Where a reason carries details of its own, such as an
 * error code, a proxy fault or quoted library text, a helper words that part first and the
 * overload sets it inside the outer sentence. A reason met at a hop goes through the public
 * function again, so texts can nest. Nothing is kept between calls.
 */
#include "session/close_text.hpp"

#include <cerrno>

#include "i18n/i18n.hpp"
#include "i18n/system_error_text.hpp"

namespace tarnwick::session::closed {

namespace {

using i18n::Key;
using i18n::t;
using i18n::tf;
namespace close = ssh::close;

// The switch has no default label, so a compiler that checks enum switches can point at a kind
// added later. Until it gets a case, such a kind would be worded as compression, because control
// falls to the last return.
std::string algorithm_kind(ssh::AlgorithmKind k) {
  switch (k) {
    case ssh::AlgorithmKind::KeyExchange: return std::string(t(Key::algo_kex));
    case ssh::AlgorithmKind::HostKey: return std::string(t(Key::algo_host_key));
    case ssh::AlgorithmKind::Cipher: return std::string(t(Key::algo_cipher));
    case ssh::AlgorithmKind::Mac: return std::string(t(Key::algo_mac));
    case ssh::AlgorithmKind::Compression: break;
  }
  return std::string(t(Key::algo_compression));
}

// A serial port's error: the line's own failures by name, the rest as any system error.
std::string device_error(int code) {
  // Zero is no errno value: here it stands for a transfer that moved no bytes without an error, so
  // it is taken out before the system's wording is asked for.
  if (code == 0) return std::string(t(Key::session_device_no_bytes));
  if (code == EIO) return std::string(t(Key::session_device_io));
  return i18n::os_error_text(code);
}

// The library's own English is quoted only after a sentence of ours, never standing as one.
std::string library_words(const std::string& text) {
  // An empty text would leave the quoting sentence with nothing after it, so it becomes the
  // unknown-error wording instead.
  if (text.empty()) return std::string(t(Key::session_closed_error_unknown));
  return tf(Key::session_closed_error_library, {{"text", text}});
}

// A code of 0 means that no system error was recorded; passing it on would describe an error that
// did not happen.
std::string system_error(int code) {
  return code != 0 ? i18n::os_error_text(code) : std::string(t(Key::session_closed_error_unknown));
}

// A SOCKS5 proxy's refusal by its reply code (RFC 1928), the codes it defines by name.
std::string socks5_refusal(std::uint8_t reply) {
  switch (reply) {
    case 1: return std::string(t(Key::session_proxy_socks_general));
    case 2: return std::string(t(Key::session_proxy_socks_ruleset));
    case 3: return std::string(t(Key::session_proxy_socks_network));
    case 4: return std::string(t(Key::session_proxy_socks_host));
    case 5: return std::string(t(Key::session_proxy_socks_refused));
    case 6: return std::string(t(Key::session_proxy_socks_ttl));
    case 7: return std::string(t(Key::session_proxy_socks_command));
    case 8: return std::string(t(Key::session_proxy_socks_address));
    default: break;
  }
  // Reached for 0 and for 9 and above. `std::to_string` promotes the byte to int, so reply 9 is
  // shown as the digit "9" and not as a control character.
  return tf(Key::session_proxy_socks_other, {{"code", std::to_string(reply)}});
}

// Only the proxy's own status line and the TLS library's reason keep their words, each after a
// sentence that says whose they are; the rest is ours, worded by its kind.
std::string proxy_fault(const close::ProxyFailed& p) {
  using F = close::ProxyFault;
  // A system error code outranks the fault kind: with a nonzero code the switch is never reached,
  // whatever `fault` and `text` hold. All cases below therefore run with code 0.
  if (p.code != 0) return i18n::os_error_text(p.code);
  switch (p.fault) {
    case F::Said:
      // With no words to quote, the fault leaves the switch for the unknown-error text, as `Tls`
      // does below.
      if (p.text.empty()) break;
      return tf(Key::session_proxy_said, {{"text", p.text}});
    case F::System: break;
    case F::NoSuchName: return std::string(t(Key::session_proxy_no_such_name));
    case F::LookupFailed: return std::string(t(Key::session_proxy_lookup));
    case F::NotSocks5: return std::string(t(Key::session_proxy_not_socks5));
    case F::EndedEarly: return std::string(t(Key::session_proxy_ended_early));
    case F::ReplyTooLong: return std::string(t(Key::session_proxy_reply_too_long));
    case F::UnfitHost: return std::string(t(Key::session_proxy_unfit_host));
    case F::CredentialsTooLong: return std::string(t(Key::session_proxy_credentials_too_long));
    case F::MethodNotOffered: return std::string(t(Key::session_proxy_method_not_offered));
    // The one fault that reads `reply`; for the others the field has no effect on the text.
    case F::Socks5Refused: return socks5_refusal(p.reply);
    case F::Tls:
      if (p.text.empty()) break;
      return tf(Key::session_proxy_tls, {{"text", p.text}});
    case F::TlsName: return std::string(t(Key::session_proxy_tls_name));
    case F::Internal: return std::string(t(Key::session_closed_error_internal));
  }
  // Ends here: a `System` fault whose code is 0, and `Said` or `Tls` with an empty text.
  return std::string(t(Key::session_closed_error_unknown));
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    // The test is on the text so far, not on the position: "a" and "b" give "a, b", while an empty
    // first name adds no leading comma. An empty list gives an empty string.
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// The visitor for `std::visit`, which needs a callable overload for each alternative of the
// variant: a new close reason that no overload accepts stops the build here instead of going
// unworded.
struct Text {
  std::string operator()(const close::Exited& e) const {
    // A missing status differs from status 0, which is still reported as an exit with code 0.
    if (!e.status) return std::string(t(Key::session_closed_exit_unknown));
    auto code = std::to_string(*e.status);
    return tf(Key::session_closed_exit, {{"code", code}});
  }
  std::string operator()(const close::Device& d) const {
    switch (d.problem) {
      case ssh::DeviceProblem::NotFound: return std::string(t(Key::session_device_not_found));
      case ssh::DeviceProblem::Busy: return std::string(t(Key::session_device_busy));
      case ssh::DeviceProblem::OpenHere: return std::string(t(Key::session_device_open_here));
      case ssh::DeviceProblem::Gone: return std::string(t(Key::session_device_gone));
      case ssh::DeviceProblem::WriteFailed:
        // Only this problem and `Other` look at the code; the named ones above return without it.
        return tf(Key::session_device_write_failed, {{"error", device_error(d.code)}});
      case ssh::DeviceProblem::Other: break;
    }
    return tf(Key::session_device_other, {{"error", device_error(d.code)}});
  }
  std::string operator()(const close::ByUser&) const {
    return std::string(t(Key::session_closed_user));
  }
  std::string operator()(const close::AuthFailed&) const {
    return std::string(t(Key::session_closed_auth));
  }
  std::string operator()(const close::BadPassphrase&) const {
    return std::string(t(Key::session_closed_passphrase));
  }
  std::string operator()(const close::HostKeyRejected&) const {
    return std::string(t(Key::session_closed_hostkey_rejected));
  }
  std::string operator()(const close::HostKeyChanged&) const {
    return std::string(t(Key::session_closed_hostkey_changed));
  }
  std::string operator()(const close::HostKeyRevoked& r) const {
    auto file = r.file.string();
    auto line = std::to_string(r.line);
    return tf(Key::session_closed_hostkey_revoked, {{"file", file}, {"line", line}});
  }
  std::string operator()(const close::ConnectionLost& l) const {
    return std::string(t(l.by_peer ? Key::session_closed_by_peer : Key::session_closed_lost));
  }
  std::string operator()(const close::TimedOut& o) const {
    auto secs = std::to_string(o.seconds);
    // `reached` changes only the sentence; the seconds are filled in either way.
    return tf(o.reached ? Key::session_closed_no_answer : Key::session_closed_timed_out,
              {{"secs", secs}});
  }
  std::string operator()(const close::LoginDropped&) const {
    return std::string(t(Key::session_closed_login_dropped));
  }
  std::string operator()(const close::LoginStalled& o) const {
    auto secs = std::to_string(o.seconds);
    return tf(Key::session_closed_login_stalled, {{"secs", secs}});
  }
  std::string operator()(const close::NoCommonAlgorithm& n) const {
    auto kind = algorithm_kind(n.kind);
    auto list = joined(n.theirs);
    // `legacy` chooses between two sentences with the same placeholders. The list holds the names
    // in `theirs`, the other side's offer, joined by commas.
    return tf(
        n.legacy ? Key::session_closed_no_common_algorithm : Key::session_closed_old_algorithms,
        {{"kind", kind}, {"list", list}});
  }
  std::string operator()(const close::Unreachable& u) const {
    switch (u.kind) {
      case ssh::Unreachable::NoSuchHost: return std::string(t(Key::session_closed_no_such_host));
      case ssh::Unreachable::Refused: return std::string(t(Key::session_closed_refused));
      case ssh::Unreachable::NoRoute: return std::string(t(Key::session_closed_no_route));
      case ssh::Unreachable::Other: break;
    }
    // The kinds named above drop the code; here it is the only detail left, and 0 gives the
    // unknown-error wording.
    return tf(Key::session_closed_unreachable, {{"error", system_error(u.code)}});
  }
  std::string operator()(const close::NotSsh&) const {
    return std::string(t(Key::session_closed_not_ssh));
  }
  std::string operator()(const close::ClosedEarly&) const {
    return std::string(t(Key::session_closed_closed_early));
  }
  std::string operator()(const close::KeyFileMissing& k) const {
    auto path = k.path.string();
    return tf(Key::session_closed_key_missing, {{"path", path}});
  }
  std::string operator()(const close::KeyUnreadable& k) const {
    // Without a path the key came from the vault, so there is no file to name. This must come
    // before `k.path` is dereferenced below, and `problem` is not consulted.
    if (!k.path) return std::string(t(Key::session_closed_vault_key_unreadable));
    auto path = k.path->string();
    // For a format problem the code is left out of the sentence; other kinds show it beside the
    // path.
    if (k.problem.kind == ssh::KeyProblem::Kind::Format)
      return tf(Key::session_closed_key_format, {{"path", path}});
    return tf(Key::session_closed_key_unreadable,
              {{"path", path}, {"error", i18n::error_code_text(k.problem.code)}});
  }
  std::string operator()(const close::HostKeyNotSaved& h) const {
    auto file = h.file.string();
    // Code 0 means that no system call failed, yet the host key could not be recorded, which has
    // its own wording.
    auto error = h.code != 0 ? i18n::os_error_text(h.code)
                             : std::string(t(Key::session_closed_hostkey_not_recordable));
    return tf(Key::session_closed_hostkey_not_saved, {{"file", file}, {"error", error}});
  }
  std::string operator()(const close::ChannelRefused&) const {
    return std::string(t(Key::session_closed_channel_refused));
  }
  std::string operator()(const close::ProxyFailed& p) const {
    return tf(Key::session_closed_proxy, {{"error", proxy_fault(p)}});
  }
  std::string operator()(const close::ProxyAuthFailed&) const {
    return std::string(t(Key::session_closed_proxy_auth));
  }
  std::string operator()(const close::ProxyCertRejected&) const {
    return std::string(t(Key::session_closed_proxy_cert));
  }
  std::string operator()(const close::JumpFailed& j) const {
    return tf(Key::session_closed_jump, {{"error", library_words(j.text)}});
  }
  std::string operator()(const close::TooManyQuestions& q) const {
    auto limit = std::to_string(q.limit);
    switch (q.what) {
      // The braces give `asked` its own scope; without them the later case labels would jump past
      // its initialisation, which C++ rejects.
      case close::QuestionLimit::AtOnce: {
        auto asked = std::to_string(q.asked);
        return tf(Key::session_closed_questions_at_once, {{"asked", asked}, {"limit", limit}});
      }
      case close::QuestionLimit::EmptyRounds:
        return tf(Key::session_closed_questions_empty, {{"limit", limit}});
      case close::QuestionLimit::Rounds: break;
    }
    return tf(Key::session_closed_too_many_questions, {{"limit", limit}});
  }
  std::string operator()(const close::Hop& h) const {
    // Recursion: the inner reason is worded in full and then placed after the hop's name, so a hop
    // within a hop nests two sentences deep. `reason` is dereferenced unchecked and must not be
    // null.
    auto inner = close_reason_text(*h.reason);
    return tf(Key::session_closed_hop, {{"name", h.name}, {"reason", inner}});
  }
  std::string operator()(const close::Error& e) const {
    // Filled by the cases that break and then wrapped by the common sentence at the end. `Lost`
    // returns directly, since it has a complete sentence of its own, the same one a lost
    // connection uses.
    std::string error;
    switch (e.kind) {
      case close::ErrorKind::Lost: return std::string(t(Key::session_closed_lost));
      case close::ErrorKind::System: error = system_error(e.code); break;
      case close::ErrorKind::KeyExchange: error = t(Key::session_closed_error_kex); break;
      case close::ErrorKind::HostKeyUnreadable:
        error = t(Key::session_closed_error_host_key);
        break;
      case close::ErrorKind::BadHostName:
        error = tf(Key::session_closed_error_bad_host, {{"host", e.text}});
        break;
      case close::ErrorKind::Internal: error = t(Key::session_closed_error_internal); break;
      case close::ErrorKind::Library: error = library_words(e.text); break;
    }
    return tf(Key::session_closed_error, {{"error", error}});
  }
};

}  // namespace

std::string close_reason_text(const ssh::CloseReason& reason) {
  // The visitor has no state, so a fresh one per call is enough, also for the nested calls that
  // hops make. `std::visit` throws `std::bad_variant_access` if the variant holds no value.
  return std::visit(Text{}, reason.v);
}

}  // namespace tarnwick::session::closed
