/*
 * Checks how the reason a session closed is read: whether it counts as a rejected login and whose,
 * and which sentence the user sees. Both readings follow nested jump hosts inwards, so the hop
 * helper builds such chains from the inside out. The other tests cover which states count as live
 * and the reply slot, whose copies share one pending answer that is given once or cancelled when
 * the last copy goes.
 */
#include "session/state.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/secret_bytes.hpp"
#include "i18n/i18n.hpp"
#include "session/close_text.hpp"
#include "session/reply_slot.hpp"

namespace tarnwick::session {
namespace {

namespace close = ssh::close;
using ssh::CloseReason;

// Wraps a reason as seen through one jump host. The inner reason goes into a Box because a Hop is
// itself one of the CloseReason kinds and so can't hold another directly by value. Nested calls
// give a chain, with the outermost host written first.
CloseReason hop(std::string name, std::optional<std::uint64_t> id, CloseReason inner) {
  return close::Hop{std::move(name), id, ssh::Box<CloseReason>(std::move(inner))};
}

TEST(Rejected, Of) {
  struct Case {
    const char* name;
    CloseReason reason;
    // An empty optional means the login was not rejected. That is different from a Rejected::Hop
    // with an empty id, which means a jump host refused but its id is unknown.
    std::optional<Rejected> rejected;
  };
  // Only a refused login or a bad passphrase counts, and a hop doesn't change that: a connection
  // lost behind hop 1 is still no rejection. In a chain the hop nearest the failure is named, so
  // a(1) around b(2) around AuthFailed gives 2, not 1.
  const Case cases[] = {
      {"auth failed", close::AuthFailed{}, Rejected{Rejected::Own{}}},
      {"bad passphrase", close::BadPassphrase{}, Rejected{Rejected::Own{}}},
      {"host key rejected", close::HostKeyRejected{}, std::nullopt},
      {"proxy auth", close::ProxyAuthFailed{}, std::nullopt},
      {"exited", close::Exited{0}, std::nullopt},
      {"hop refused", hop("a", 7, close::AuthFailed{}), Rejected{Rejected::Hop{7}}},
      {"innermost hop named", hop("a", 1, hop("b", 2, close::AuthFailed{})),
       Rejected{Rejected::Hop{2}}},
      {"hop without id", hop("a", std::nullopt, close::BadPassphrase{}),
       Rejected{Rejected::Hop{std::nullopt}}},
      {"hop lost", hop("a", 1, close::ConnectionLost{}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Rejected::of(c.reason), c.rejected) << c.name;
}

TEST(SessionStateLive, Kinds) {
  // A session is live before it is connected too; of these four states only Ended is not.
  EXPECT_TRUE(is_live(state::Connecting{}));
  EXPECT_TRUE(is_live(state::Authenticating{}));
  EXPECT_TRUE(is_live(state::Connected{}));
  EXPECT_FALSE(is_live(state::Ended{close::Exited{3}}));
}

TEST(CloseReasonText, English) {
  // The expected texts are English, and close_reason_text takes no language argument, so the
  // locale has to be set before the first call.
  i18n::set_locale(i18n::Locale::english());
  struct Case {
    CloseReason reason;
    std::string text;
  };
  // The wording depends on details inside a reason, so several kinds appear more than once. An
  // exit code is shown even when it is 0 and left out only when absent. The flag on
  // NoCommonAlgorithm chooses between advice about old servers and a plain list of what was
  // offered. A system error number decides the cause when there is one: EPIPE gives "the
  // connection broke" and the raw text "Broken pipe" is not shown. For hops, each level puts its
  // own "Jump host" prefix before the inner text.
  const Case cases[] = {
      {close::Exited{std::nullopt}, "Remote session ended."},
      {close::Exited{0}, "Remote session ended (exit code 0)."},
      {close::Device{ssh::DeviceProblem::WriteFailed, "EIO", EIO},
       "Sending to the serial port failed, so it was closed: the port reported an input/output "
       "error"},
      {close::NoCommonAlgorithm{ssh::AlgorithmKind::Cipher, {"3des-cbc", "blowfish-cbc"}, false},
       "The server offers only old cipher algorithms Tarnwick Terminal does not use by default "
       "(3des-cbc, blowfish-cbc). If it is an old device, turn on \u201cOld servers\u201d in "
       "Settings \u2192 Connection \u2192 SSH and connect again."},
      {close::NoCommonAlgorithm{ssh::AlgorithmKind::KeyExchange, {"x"}, true},
       "No key exchange algorithm in common with the server (it offers: x)."},
      {close::KeyUnreadable{std::nullopt, {ssh::KeyProblem::Kind::Unreadable, "denied"}},
       "The private key saved in the vault is not in a format Tarnwick Terminal reads. Choose "
       "the key again in the connection."},
      {close::TimedOut{20},
       "Could not reach the server within 20 seconds (unreachable, blocked by a firewall, or "
       "not answering). The wait can be changed in Settings \u2192 Connection \u2192 SSH."},
      // Reached, the server is not said to be out of reach: it took the connection.
      {close::TimedOut{20, true},
       "The server took the connection but did not answer within 20 seconds: its SSH service "
       "may be stuck or overloaded, or what listens on this port is not an SSH server. The wait "
       "can be changed in Settings \u2192 Connection \u2192 SSH."},
      {close::TimedOut{1, true},
       "The server took the connection but did not answer within 1 second: its SSH service "
       "may be stuck or overloaded, or what listens on this port is not an SSH server. The wait "
       "can be changed in Settings \u2192 Connection \u2192 SSH."},
      {hop("A", 1, hop("B", 2, close::AuthFailed{})),
       "Jump host A: Jump host B: Authentication failed: wrong username, password or key."},
      // A server that closed the connection is told from one that stopped answering.
      {close::ConnectionLost{true},
       "The server closed the connection: its SSH service stopped or restarted, or it ended this "
       "session."},
      {close::ConnectionLost{false},
       "The connection was lost (network down or the server stopped answering)."},
      // Failures without a reason of their own: the kind is worded, the library's or the
      // system's English stays in the log unless nothing names the cause.
      {close::Unreachable{ssh::Unreachable::Other, "Network is unreachable", ENETUNREACH},
       "Could not connect to the server: the network or the host cannot be reached"},
      {close::Unreachable{ssh::Unreachable::Other, "odd", 0},
       "Could not connect to the server: an unexpected error"},
      {close::ProxyFailed{"Broken pipe", EPIPE}, "Proxy failed: the connection broke"},
      {close::JumpFailed{"Connection refused by the server"},
       "The jump host could not reach the next host: the SSH session could not go on (the SSH "
       "library said: Connection refused by the server)"},
      {close::Error{"connection lost", close::ErrorKind::Lost},
       "The connection was lost (network down or the server stopped answering)."},
      {close::Error{"Resource temporarily unavailable", close::ErrorKind::System, EAGAIN},
       "Connection failed: the system has no resources left for it"},
      {close::Error{"kex error : no match", close::ErrorKind::KeyExchange},
       "Connection failed: the key exchange with the server failed"},
      {close::Error{"the server's host key cannot be read", close::ErrorKind::HostKeyUnreadable},
       "Connection failed: the server's host key cannot be read"},
      {close::Error{"bad host", close::ErrorKind::BadHostName},
       "Connection failed: not a valid host name: bad host"},
      {close::Error{"Socket error: disconnected"},
       "Connection failed: the SSH session could not go on (the SSH library said: Socket error: "
       "disconnected)"},
      {close::Error{""}, "Connection failed: an unexpected error"},
  };
  // No case name is needed here, as a failed comparison prints both sentences.
  for (const auto& c : cases) EXPECT_EQ(closed::close_reason_text(c.reason), c.text);
}

TEST(ReplySlot, AnsweredOnceAcrossCopies) {
  auto [reply, answer] = base::oneshot<bool>();
  ReplySlot<bool> first(std::move(reply));
  ReplySlot<bool> copy = first;
  EXPECT_TRUE(copy.answer(true));
  // The copy has already answered, so this call must return false and leave the stored value
  // alone; the wait below still gets true.
  EXPECT_FALSE(first.answer(false));
  EXPECT_TRUE(first.answered());
  // Comparing with an optional tells an answer of false from no answer at all.
  EXPECT_EQ(answer.wait(), std::optional<bool>(true));
}

TEST(ReplySlot, DroppedUnansweredCancels) {
  auto [reply, answer] = base::oneshot<base::SecretBytes>();
  {
    ReplySlot<base::SecretBytes> slot(std::move(reply));
    // Both slots end at the closing brace without answering. The wait comes after that, and its
    // empty result is how the waiting side learns of the cancellation.
    ReplySlot<base::SecretBytes> copy = slot;
  }
  EXPECT_FALSE(answer.wait().has_value());
}

}  // namespace
}  // namespace tarnwick::session
