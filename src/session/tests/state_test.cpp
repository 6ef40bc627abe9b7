/*
 * Pins down what a session's end means to the rest of the program and how it is told to the user.
 * A close reason is built by hand, with jump hosts nested through one helper, then either
 * classified as a rejected login or turned into text, first against exact English sentences and
 * then against four other languages. The reply slot tests cover the questions asked during a
 * login: an answer is taken once, and a question dropped without one ends the wait. No server or
 * network is involved, but the text tests depend on the current locale, so it is set before any
 * text is made.
 */
#include "session/state.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/secret_bytes.hpp"
#include "i18n/i18n.hpp"
#include "session/close_text.hpp"
#include "session/reply_slot.hpp"
#include "testing/english.hpp"

namespace tarnwick::session {
namespace {

namespace close = ssh::close;
namespace t = tarnwick::testing;
using ssh::CloseReason;

// Wraps a reason in one jump host. Calls nest from the outside in: hop("a", 1, hop("b", 2, r)) is
// host a, then host b behind it, where r happened. The inner reason sits in a Box because a
// CloseReason can hold a Hop that again holds a CloseReason.
CloseReason hop(std::string name, std::optional<std::uint64_t> id, CloseReason inner) {
  return close::Hop{std::move(name), id, ssh::Box<CloseReason>(std::move(inner))};
}

// A refused login or a bad passphrase counts as rejected; a refused host key, a proxy's refusal,
// an exit or a lost connection does not, with or without a hop around it. For nested hops the
// innermost one is reported, since that is where the login failed: a(1) around b(2) gives Hop{2}.
// A hop without an id is still reported as a hop, never as the session's own login.
TEST(Rejected, Of) {
  struct Case {
    const char* name;
    CloseReason reason;
    // Empty when the reason is no rejection, which differs from a rejection at a hop whose id is
    // empty.
    std::optional<Rejected> rejected;
  };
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

// Live starts before the login is done: connecting and authenticating count as much as connected.
TEST(SessionStateLive, Kinds) {
  EXPECT_TRUE(is_live(state::Connecting{}));
  EXPECT_TRUE(is_live(state::Authenticating{}));
  EXPECT_TRUE(is_live(state::Connected{}));
  EXPECT_FALSE(is_live(state::Ended{close::Exited{3}}));
}

TEST(CloseReasonText, English) {
  i18n::set_locale(i18n::Locale::english());
  struct Case {
    CloseReason reason;
    std::string text;
  };
  // Several rows differ in one field to show what picks the wording. TimedOut 20 and 1 check
  // "seconds" against "second", and its flag switches from out of reach to reached but silent.
  // TooManyQuestions{16, AtOnce, 40} puts the limit first and the number asked second. Where an
  // errno such as EPIPE is given, the sentence comes from that number and not from the text beside
  // it. SOCKS5 reply 2 has words of its own, while 10 has none and is shown as a number.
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
      // The program's own limits and faults are said to be the program's.
      {close::Error{"only saved connections are pooled", close::ErrorKind::Internal},
       "Connection failed: an internal error of the program stopped it; the log has the details"},
      {close::TooManyQuestions{16, close::QuestionLimit::AtOnce, 40},
       "The server asked 40 questions at once, more than the 16 that are answered, so the login "
       "was ended."},
      {close::TooManyQuestions{8, close::QuestionLimit::EmptyRounds},
       "The server sent more than 8 login rounds in a row without a question, so the login was "
       "ended."},
      // The proxy's own status line is quoted as its words after a sentence; a SOCKS5 refusal
      // is named by its code.
      {close::ProxyFailed{"HTTP/1.1 403 Forbidden"},
       "Proxy failed: the proxy did not connect to the server (it answered: \u201cHTTP/1.1 403 "
       "Forbidden\u201d)"},
      {close::ProxyFailed{"not a SOCKS5 proxy", 0, close::ProxyFault::NotSocks5},
       "Proxy failed: what answers on the proxy's port is not a SOCKS5 proxy"},
      {close::ProxyFailed{"connection not allowed by ruleset", 0, close::ProxyFault::Socks5Refused,
                          2},
       "Proxy failed: the proxy's rules do not allow this connection"},
      {close::ProxyFailed{"unknown SOCKS5 reply", 0, close::ProxyFault::Socks5Refused, 10},
       "Proxy failed: the proxy refused the connection with reply code 10"},
      {close::ProxyFailed{"certificate verify failed", 0, close::ProxyFault::Tls},
       "Proxy failed: the secure connection to the proxy could not be made (the TLS library said: "
       "certificate verify failed)"},
      {close::ProxyFailed{"odd", 0, close::ProxyFault::System},
       "Proxy failed: an unexpected error"},
  };
  for (const auto& c : cases) EXPECT_EQ(closed::close_reason_text(c.reason), c.text);
}

// Every reason the program words itself, in every language: none of our English (the reason's
// text, kept for the log) reaches the user; only the proxy's and the TLS library's words are
// quoted, after a sentence.
TEST(CloseReasonText, OurOwnReasonsSpeakTheRunsLanguage) {
  using F = close::ProxyFault;
  struct Case {
    CloseReason reason;
    // Left empty where none of the reason's text may show.
    std::string quoted;  // the peer's or the library's words, shown as they are
  };
  std::vector<Case> cases = {
      {close::Error{"only saved connections are pooled", close::ErrorKind::Internal}, ""},
      {close::TooManyQuestions{32}, ""},
      {close::TooManyQuestions{16, close::QuestionLimit::AtOnce, 40}, ""},
      {close::TooManyQuestions{8, close::QuestionLimit::EmptyRounds}, ""},
      {close::ProxyFailed{"HTTP/1.1 403 Forbidden"}, "HTTP/1.1 403 Forbidden"},
      {close::ProxyFailed{"certificate verify failed", 0, F::Tls}, "certificate verify failed"},
  };
  // Walks the faults by number, so it relies on Internal being the last one: a fault added before
  // it is covered here without a change, one added after it is not. Socks5Refused also passes
  // through, with its default reply code.
  for (int f = 0; f <= static_cast<int>(F::Internal); ++f) {
    // These two quote the text they carry, so the English words used here would rightly show up;
    // each has its own row above with the quote expected.
    if (f == static_cast<int>(F::Said) || f == static_cast<int>(F::Tls)) continue;
    cases.push_back({close::ProxyFailed{"our own english words", 0, F(f)}, ""});
  }
  // SOCKS5 defines replies 1 to 8; 10 and 255 stand for codes without a meaning of their own,
  // which must still get a translated sentence.
  for (std::uint8_t reply : {1, 2, 3, 4, 5, 6, 7, 8, 10, 255})
    cases.push_back(
        {close::ProxyFailed{"general SOCKS server failure", 0, F::Socks5Refused, reply}, ""});
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      auto text = closed::close_reason_text(c.reason);
      // The cases have no names, so each failure below is labelled with the language and the
      // reason.
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + ": " + ssh::debug(c.reason));
      // The quote is cut from a copy; the full text is kept for the failure messages and the last
      // check.
      auto shown = text;
      if (!c.quoted.empty()) {
        auto at = shown.find(c.quoted);
        // Stops here when the quote is missing, because erasing at npos would throw.
        ASSERT_NE(at, std::string::npos) << text;
        // A quote at position 0 would mean that no sentence of the program's own leads up to it.
        EXPECT_GT(at, 0u) << text;
        // Removes one occurrence only, so words quoted twice still fail the check for English.
        shown.erase(at, c.quoted.size());
      }
      EXPECT_FALSE(t::has_english(shown)) << text;
      EXPECT_EQ(text.find("session-"), std::string::npos) << text;
    }
  }
  // The locale outlasts the test, so English is put back for whatever runs next in this process.
  i18n::set_locale(i18n::Locale::english());
}

// Copies share one reply. The answer given through the copy uses it up for the first slot as well:
// the later false is turned down, and the waiting side receives true.
TEST(ReplySlot, AnsweredOnceAcrossCopies) {
  auto [reply, answer] = base::oneshot<bool>();
  ReplySlot<bool> first(std::move(reply));
  ReplySlot<bool> copy = first;
  EXPECT_TRUE(copy.answer(true));
  EXPECT_FALSE(first.answer(false));
  EXPECT_TRUE(first.answered());
  EXPECT_EQ(answer.wait(), std::optional<bool>(true));
}

// Dropping one copy is not the point here: the question is cancelled once no slot is left that
// could answer it.
TEST(ReplySlot, DroppedUnansweredCancels) {
  auto [reply, answer] = base::oneshot<base::SecretBytes>();
  {
    ReplySlot<base::SecretBytes> slot(std::move(reply));
    ReplySlot<base::SecretBytes> copy = slot;
  }
  // Waits without a limit on this same thread, so both slots have to be gone by now; the block
  // above ends their lives first.
  EXPECT_FALSE(answer.wait().has_value());
}

}  // namespace
}  // namespace tarnwick::session
