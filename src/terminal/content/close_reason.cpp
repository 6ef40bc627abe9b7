/*
 * Sorts the reason a session ended in two ways: whether it was a refused login, and at which host,
 * and which translated sentence tells the user. Both paths read the same variant and recurse
 * through a jump host's nested reason, so a failure behind several hops is settled from the inside
 * out. The helpers turn enumerators into translation keys, and the text function fills those with
 * the values the reason carries. No state is kept between calls.
 */
#include "terminal/content/close_reason.hpp"

#include <type_traits>

#include "terminal/content/session_state.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::content {

using i18n::Key;
namespace c = ssh::close;

// Gives a value only for a failed login or a bad passphrase; every other ending yields nullopt,
// also when it happened at a hop.
std::optional<Rejected> Rejected::of(const ssh::CloseReason& reason) {
  if (reason.is<c::AuthFailed>() || reason.is<c::BadPassphrase>()) return Rejected{Own{}};
  if (auto* hop = reason.get<c::Hop>()) {
    // The nested reason is dereferenced unchecked, so a hop must always carry one.
    auto inner = of(*hop->reason);
    // Only the hop directly around the refusal puts its id in; outer hops pass that result on.
    // With hop A around hop B around AuthFailed, the call for B turns Own into Hop{B}, and the
    // call for A sees no Own and returns Hop{B}.
    if (inner && std::holds_alternative<Own>(inner->v)) return Rejected{Hop{hop->id}};
    return inner;
  }
  return std::nullopt;
}

namespace closed {
namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }
std::string with_error(Key k, const std::string& e) { return i18n::tf(k, {{"error", e}}); }

// The switch has no default label, so compilers that check enum switches can point out a missing
// enumerator. The return after it covers values outside the enumeration.
Key algorithm_key(ssh::AlgorithmKind k) {
  switch (k) {
    case ssh::AlgorithmKind::KeyExchange: return Key::algo_kex;
    case ssh::AlgorithmKind::HostKey: return Key::algo_host_key;
    case ssh::AlgorithmKind::Cipher: return Key::algo_cipher;
    case ssh::AlgorithmKind::Mac: return Key::algo_mac;
    case ssh::AlgorithmKind::Compression: return Key::algo_compression;
  }
  return Key::algo_kex;
}

// A value outside the enumeration falls back to the same key as Other.
Key device_key(ssh::DeviceProblem p) {
  switch (p) {
    case ssh::DeviceProblem::NotFound: return Key::session_device_not_found;
    case ssh::DeviceProblem::Busy: return Key::session_device_busy;
    case ssh::DeviceProblem::OpenHere: return Key::session_device_open_here;
    case ssh::DeviceProblem::Gone: return Key::session_device_gone;
    case ssh::DeviceProblem::WriteFailed: return Key::session_device_write_failed;
    case ssh::DeviceProblem::Other: return Key::session_device_other;
  }
  return Key::session_device_other;
}

Key unreachable_key(ssh::Unreachable u) {
  switch (u) {
    case ssh::Unreachable::NoSuchHost: return Key::session_closed_no_such_host;
    case ssh::Unreachable::Refused: return Key::session_closed_refused;
    case ssh::Unreachable::NoRoute: return Key::session_closed_no_route;
    case ssh::Unreachable::Other: return Key::session_closed_unreachable;
  }
  return Key::session_closed_unreachable;
}

// Puts ", " before each name once something has been written: {"a", "b"} gives "a, b", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace

// Visits the variant and picks the branch for its type at compile time, so each branch may use
// fields that only its own type has. The lambda names its return type because std::visit needs the
// same one for every alternative.
std::string close_reason_text(const ssh::CloseReason& reason) {
  return std::visit(
      [](const auto& r) -> std::string {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, c::Exited>) {
          // Without a known exit status there is no number to show, so a sentence without a code
          // is used.
          if (!r.status) return text(Key::session_closed_exit_unknown);
          return i18n::tf(Key::session_closed_exit, {{"code", std::to_string(*r.status)}});
        } else if constexpr (std::is_same_v<T, c::Device>) {
          Key k = device_key(r.problem);
          // Only these two problems put the detail into the sentence; for the others the key alone
          // says enough and the detail is left out.
          if (r.problem == ssh::DeviceProblem::WriteFailed || r.problem == ssh::DeviceProblem::Other) {
            return with_error(k, r.detail);
          }
          return text(k);
        } else if constexpr (std::is_same_v<T, c::ByUser>) {
          return text(Key::session_closed_user);
        } else if constexpr (std::is_same_v<T, c::AuthFailed>) {
          return text(Key::session_closed_auth);
        } else if constexpr (std::is_same_v<T, c::BadPassphrase>) {
          return text(Key::session_closed_passphrase);
        } else if constexpr (std::is_same_v<T, c::HostKeyRejected>) {
          return text(Key::session_closed_hostkey_rejected);
        } else if constexpr (std::is_same_v<T, c::HostKeyChanged>) {
          return text(Key::session_closed_hostkey_changed);
        } else if constexpr (std::is_same_v<T, c::HostKeyRevoked>) {
          return i18n::tf(Key::session_closed_hostkey_revoked,
                          {{"file", r.file.string()}, {"line", std::to_string(r.line)}});
        } else if constexpr (std::is_same_v<T, c::ConnectionLost>) {
          return text(Key::session_closed_lost);
        } else if constexpr (std::is_same_v<T, c::TimedOut>) {
          return i18n::tf(Key::session_closed_timed_out, {{"secs", std::to_string(r.seconds)}});
        } else if constexpr (std::is_same_v<T, c::LoginDropped>) {
          return text(Key::session_closed_login_dropped);
        } else if constexpr (std::is_same_v<T, c::NoCommonAlgorithm>) {
          std::string kind = text(algorithm_key(r.kind));
          std::string list = joined(r.theirs);
          // The flag chooses only the sentence; both receive the same kind and the same list of
          // names from the other side.
          return i18n::tf(r.legacy ? Key::session_closed_no_common_algorithm
                                   : Key::session_closed_old_algorithms,
                          {{"kind", kind}, {"list", list}});
        } else if constexpr (std::is_same_v<T, c::Unreachable>) {
          Key k = unreachable_key(r.kind);
          // The detail is shown only for Other, as the remaining kinds each have a sentence of
          // their own.
          return r.kind == ssh::Unreachable::Other ? with_error(k, r.detail) : text(k);
        } else if constexpr (std::is_same_v<T, c::NotSsh>) {
          return text(Key::session_closed_not_ssh);
        } else if constexpr (std::is_same_v<T, c::ClosedEarly>) {
          return text(Key::session_closed_closed_early);
        } else if constexpr (std::is_same_v<T, c::KeyFileMissing>) {
          return i18n::tf(Key::session_closed_key_missing, {{"path", r.path.string()}});
        } else if constexpr (std::is_same_v<T, c::KeyUnreadable>) {
          // A key without a path is reported as a vault key; this must come before the path is
          // dereferenced below.
          if (!r.path) return text(Key::session_closed_vault_key_unreadable);
          std::string path = r.path->string();
          // A format problem names just the file; any other problem also passes on its error text.
          if (r.problem.kind == ssh::KeyProblem::Kind::Format) {
            return i18n::tf(Key::session_closed_key_format, {{"path", path}});
          }
          return i18n::tf(Key::session_closed_key_unreadable, {{"path", path}, {"error", r.problem.text}});
        } else if constexpr (std::is_same_v<T, c::HostKeyNotSaved>) {
          return i18n::tf(Key::session_closed_hostkey_not_saved,
                          {{"file", r.file.string()}, {"error", r.detail}});
        } else if constexpr (std::is_same_v<T, c::ChannelRefused>) {
          return text(Key::session_closed_channel_refused);
        } else if constexpr (std::is_same_v<T, c::ProxyFailed>) {
          return with_error(Key::session_closed_proxy, r.text);
        } else if constexpr (std::is_same_v<T, c::ProxyAuthFailed>) {
          return text(Key::session_closed_proxy_auth);
        } else if constexpr (std::is_same_v<T, c::ProxyCertRejected>) {
          return text(Key::session_closed_proxy_cert);
        } else if constexpr (std::is_same_v<T, c::JumpFailed>) {
          return with_error(Key::session_closed_jump, r.text);
        } else if constexpr (std::is_same_v<T, c::Hop>) {
          // The inner reason is worded first and then placed in the hop's sentence, so nested hops
          // produce nested sentences, the outermost name first.
          std::string inner = close_reason_text(*r.reason);
          return i18n::tf(Key::session_closed_hop, {{"name", r.name}, {"reason", inner}});
        } else {
          // Stops the build when the variant gains an alternative that has no branch above,
          // instead of wording it as a general error.
          static_assert(std::is_same_v<T, c::Error>);
          return with_error(Key::session_closed_error, r.text);
        }
      },
      reason.v);
}

}  // namespace closed
}  // namespace tarnwick::content
