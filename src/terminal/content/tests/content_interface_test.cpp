// The content interface: refusal classification, closing texts, question builders, reply slots
// and event delivery.

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "i18n/i18n.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/content.hpp"

namespace tarnwick::content {
namespace {

namespace c = ssh::close;
using ssh::CloseReason;

// Wraps a close reason as one that happened at a jump host. The inner reason sits in a Box because
// a hop holds a CloseReason of its own, so calls nest into a chain with the outermost host first.
CloseReason hop(std::string name, std::optional<std::uint64_t> id, CloseReason inner) {
  return c::Hop{std::move(name), id, ssh::Box<CloseReason>(std::move(inner))};
}

// Only a refused login counts as a rejection here: a rejected host key, a refused proxy login or a
// lost connection gives nullopt, and wrapping the loss in a hop does not change that.
TEST(Rejected, ClassifiesRefusalsThroughJumpHosts) {
  struct Case {
    const char* name;
    CloseReason reason;
    std::optional<Rejected> expected;
  };
  // The chain is followed to its innermost hop: a (id 1) around b (id 2) around AuthFailed yields
  // Hop{2}, not Hop{1}. A hop without an id still classifies as a hop, with the id left empty, so
  // it is not mistaken for a refusal by the target itself.
  const Case cases[] = {
      {"auth failed", c::AuthFailed{}, Rejected{Rejected::Own{}}},
      {"bad passphrase", c::BadPassphrase{}, Rejected{Rejected::Own{}}},
      {"host key rejected", c::HostKeyRejected{}, std::nullopt},
      {"proxy auth", c::ProxyAuthFailed{}, std::nullopt},
      {"lost", c::ConnectionLost{}, std::nullopt},
      {"hop refused", hop("a", 7, c::AuthFailed{}), Rejected{Rejected::Hop{7}}},
      {"innermost hop named", hop("a", 1, hop("b", 2, c::AuthFailed{})),
       Rejected{Rejected::Hop{2}}},
      {"hop without id", hop("a", std::nullopt, c::BadPassphrase{}), Rejected{Rejected::Hop{}}},
      {"hop lost", hop("a", 1, c::ConnectionLost{}), std::nullopt},
  };
  // The rows share this one line, so the name is printed to tell which of them failed.
  for (const auto& k : cases) EXPECT_EQ(Rejected::of(k.reason), k.expected) << k.name;
}

TEST(CloseReasonText, EveryKindHasItsEnglishText) {
  // The expected texts are English, so the locale is set before the first text is built.
  i18n::set_locale(i18n::Locale::english());
  struct Case {
    CloseReason reason;
    std::string text;
  };
  // Pairs of rows differ in one field that changes the wording. Exited{} has no code, while
  // Exited{0} has one and prints it. WriteFailed with EIO ends in the words for that error, with 0
  // in a text that needs no error number. ENXIO is shown by its number, 6. NoCommonAlgorithm gives
  // the advice about old servers when its flag is false and the plain text when true. An
  // unreadable key without a path is described as one saved in the vault.
  const Case cases[] = {
      {c::Exited{}, "Remote session ended."},
      {c::Exited{0}, "Remote session ended (exit code 0)."},
      {c::Exited{127}, "Remote session ended (exit code 127)."},
      {c::Device{ssh::DeviceProblem::NotFound, "x"}, "There is no such serial port."},
      {c::Device{ssh::DeviceProblem::WriteFailed, "EIO", EIO},
       "Sending to the serial port failed, so it was closed: the port reported an input/output "
       "error"},
      {c::Device{ssh::DeviceProblem::WriteFailed, "no bytes", 0},
       "Sending to the serial port failed, so it was closed: the line took no bytes"},
      {c::Device{ssh::DeviceProblem::Other, "odd", ENXIO},
       "The serial port cannot be used: the system refused (error 6)"},
      {c::ByUser{}, "Disconnected."},
      {c::HostKeyRevoked{"/home/u/.ssh/known_hosts", 12},
       "The server's host key is revoked (marked @revoked in /home/u/.ssh/known_hosts, line 12); "
       "connection refused."},
      {c::NoCommonAlgorithm{ssh::AlgorithmKind::Cipher, {"3des-cbc", "blowfish-cbc"}, false},
       "The server offers only old cipher algorithms Tarnwick Terminal does not use by default "
       "(3des-cbc, blowfish-cbc). If it is an old device, turn on \u201cOld servers\u201d in "
       "Settings "
       "\u2192 Connection \u2192 SSH and connect again."},
      {c::NoCommonAlgorithm{ssh::AlgorithmKind::KeyExchange, {"a"}, true},
       "No key exchange algorithm in common with the server (it offers: a)."},
      {c::Unreachable{ssh::Unreachable::Other, "EPERM", EPERM},
       "Could not connect to the server: permission denied"},
      {c::KeyUnreadable{std::nullopt, {ssh::KeyProblem::Kind::Unreadable, "EACCES"}},
       "The private key saved in the vault is not in a format Tarnwick Terminal reads. Choose the "
       "key again in the connection."},
      {c::KeyUnreadable{"/k",
                        {ssh::KeyProblem::Kind::Unreadable, "EACCES",
                         std::error_code(EACCES, std::generic_category())}},
       "Cannot read the private key /k: permission denied"},
      {c::KeyUnreadable{"/k", {ssh::KeyProblem::Kind::Format, ""}},
       "The private key /k is not in a format Tarnwick Terminal reads, or the file is damaged."},
      // The proxy's own words, quoted as its answer after a sentence.
      {c::ProxyFailed{"503"},
       "Proxy failed: the proxy did not connect to the server (it answered: \u201c503\u201d)"},
      {c::ProxyFailed{"Connection reset by peer", ECONNRESET},
       "Proxy failed: the other side reset the connection"},
      {hop("A", 1, hop("B", std::nullopt, c::AuthFailed{})),
       "Jump host A: Jump host B: Authentication failed: wrong username, password or key."},
      {c::Error{"boom"},
       "Connection failed: the SSH session could not go on (the SSH library said: boom)"},
  };
  for (const auto& k : cases) EXPECT_EQ(closed::close_reason_text(k.reason), k.text);
}

TEST(CloseReasonText, NoKindIsLeftWithoutText) {
  i18n::set_locale(i18n::Locale::english());
  // One value of every kind, in declaration order; a missing catalogue entry comes back as its id.
  const CloseReason all[] = {c::Exited{},
                             c::Device{},
                             c::ByUser{},
                             c::AuthFailed{},
                             c::BadPassphrase{},
                             c::HostKeyRejected{},
                             c::HostKeyChanged{},
                             c::HostKeyRevoked{},
                             c::ConnectionLost{},
                             c::TimedOut{20},
                             c::LoginDropped{},
                             c::LoginStalled{20},
                             c::NoCommonAlgorithm{},
                             c::Unreachable{},
                             c::NotSsh{},
                             c::ClosedEarly{},
                             c::KeyFileMissing{"/k"},
                             c::KeyUnreadable{},
                             c::HostKeyNotSaved{},
                             c::ChannelRefused{},
                             c::ProxyFailed{},
                             c::ProxyAuthFailed{},
                             c::ProxyCertRejected{},
                             c::JumpFailed{},
                             c::TooManyQuestions{32},
                             hop("h", 1, c::NotSsh{}),
                             c::Error{}};
  // Adding a kind to the variant stops the build here until the list grows with it. The check
  // compares counts, not kinds, so a new entry has to be of the new kind and not a second value of
  // a listed one.
  static_assert(std::size(all) == std::variant_size_v<CloseReason::Variant>);
  for (const auto& r : all) {
    auto text = closed::close_reason_text(r);
    // The reason has no printable name, so the failure shows its index in the variant, which
    // matches its place in the list above.
    EXPECT_FALSE(text.empty()) << r.v.index();
    // An id that came back in place of its text would contain this prefix.
    EXPECT_EQ(text.find("session-"), std::string::npos) << text;
  }
}

TEST(Builders, CarryTheQuestionAndItsReply) {
  // The reply half travels inside the question, and the test keeps the answer half to see what
  // arrives.
  auto [reply, answer] = base::oneshot<base::SecretBytes>();
  ssh::SecretRequest request{ssh::Target{"db.example", "ann", 2222}, "/home/ann/.ssh/id_ed25519",
                             std::move(reply), true};
  request.question = {ssh::LoginQuestion::Kind::Further, ssh::LoginQuestion::Method::Keyboard,
                      "Verification code: "};
  // Copied before the request is moved into the builder, because the request must not be read
  // after that.
  const auto asked = request.question;
  ssh::HopName jump{"bastion", "10.0.0.1", "ops", 22};
  auto e = need_secret(std::move(request), jump, 9);
  EXPECT_EQ(e.question, asked);
  EXPECT_EQ(e.target.host, "db.example");
  EXPECT_EQ(e.key, "/home/ann/.ssh/id_ed25519");
  EXPECT_TRUE(e.retry);
  EXPECT_EQ(e.attempt, 9u);
  ASSERT_TRUE(e.hop);
  EXPECT_EQ(e.hop->name, "bastion");
  // Answering goes through the event's own reply, which proves the builder carried the same
  // channel over; the wait below then finds a value already there.
  EXPECT_TRUE(e.reply.answer(base::SecretBytes(std::string_view("pw"))));
  auto got = answer.wait();
  ASSERT_TRUE(got);

  auto [key_reply, key_answer] = base::oneshot<bool>();
  auto via_hop = confirm_host_key("target", {}, std::move(key_reply), jump);
  EXPECT_EQ(via_hop.host, "10.0.0.1");
  EXPECT_EQ(via_hop.hop, "bastion");
  auto [r2, a2] = base::oneshot<bool>();
  auto direct = confirm_host_key("target", {}, std::move(r2), std::nullopt);
  EXPECT_EQ(direct.host, "target");
  EXPECT_FALSE(direct.hop);

  auto [r3, a3] = base::oneshot<std::vector<base::SecretBytes>>();
  ssh::kbd::Questions q{"name", "say", {{"Code:", false}}, std::move(r3), true};
  auto answers = need_answers(std::move(q), std::nullopt);
  EXPECT_EQ(answers.request.instruction, "say");
  EXPECT_EQ(answers.request.questions.size(), 1u);
  EXPECT_TRUE(answers.request.retry);
}

// The event is copyable although its reply can be used once: copies refer to one slot, the first
// answer empties it, and a later answer through another copy returns false without changing the
// value received.
TEST(ReplySlot, CopiesShareOneAnswerAndTheLastDropCancels) {
  auto [reply, answer] = base::oneshot<bool>();
  ContentEvent first = confirm_host_key("h", {}, std::move(reply), std::nullopt);
  ContentEvent second = first;
  auto a = first.get<ContentEvent::ConfirmHostKey>()->reply;
  auto b = second.get<ContentEvent::ConfirmHostKey>()->reply;
  EXPECT_TRUE(a.answer(true));
  EXPECT_FALSE(b.answer(false));  // the slot is empty by now
  EXPECT_EQ(answer.wait(), std::optional<bool>(true));

  auto [r2, unanswered] = base::oneshot<base::SecretBytes>();
  {
    // Two events hold the slot inside this block. While either lives, the question is still open,
    // so the waiting side is not ready.
    ContentEvent e = need_secret(ssh::SecretRequest{{}, std::nullopt, std::move(r2), false}, {}, 1);
    ContentEvent copy = e;
    EXPECT_FALSE(unanswered.ready());
  }
  // Both holders are gone without an answer, which ends the wait with nullopt, so the asking side
  // is not left blocked on a question nobody can answer any more.
  EXPECT_TRUE(unanswered.ready());
  EXPECT_EQ(unanswered.wait(), std::nullopt);
}

// Overrides nothing, so the view shows the defaults of Content itself; say gives the test a way to
// report events from outside the class.
class Plain : public Content {
 public:
  void say(ContentEvent e) { report(std::move(e)); }
};

TEST(ContentView, DefaultsAndDelivery) {
  auto plain = std::make_shared<Plain>();
  ContentView view(plain);
  EXPECT_FALSE(view.session_state());
  EXPECT_FALSE(view.is_live());
  EXPECT_FALSE(view.unsaved());
  EXPECT_FALSE(view.cancel_retry());
  EXPECT_FALSE(view.restart());
  EXPECT_FALSE(view.title());
  EXPECT_FALSE(view.reopen());
  EXPECT_EQ(view.as<Plain>(), plain);
  // Both contents are alive during the comparison, so their ids must differ.
  EXPECT_NE(view.id(), ContentView(std::make_shared<Plain>()).id());

  std::vector<std::pair<layout::TabId, std::size_t>> seen;
  // The handler gets the tab id given here along with the event. It refers to seen and plain,
  // which are declared earlier and therefore outlive the subscription.
  auto sub = view.subscribe_for(layout::TabId{4}, [&](layout::TabId t, const ContentEvent& e) {
    seen.emplace_back(t, e.v.index());
    // An event reported from inside a handler arrives after the current one.
    if (e.get<ContentEvent::OpenWeb>()) plain->say(ContentEvent::Close{});
  });
  plain->say(ContentEvent::OpenWeb{"u"});
  plain->say(ContentEvent::Changed{});
  // Two calls give three entries: OpenWeb is recorded and makes the handler report Close, which
  // arrives before Changed. The assertion stops the test here if there are fewer, since the lines
  // below index into the list.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, layout::TabId{4});
  // The index is taken from a variant built on the spot, so reordering the event kinds does not
  // break the test.
  EXPECT_EQ(seen[1].second, ContentEvent::Variant(ContentEvent::Close{}).index());
  EXPECT_EQ(seen[2].second, ContentEvent::Variant(ContentEvent::Changed{}).index());
  // Dropping the subscription ends delivery: the next event leaves the count at 3.
  sub.reset();
  plain->say(ContentEvent::Changed{});
  EXPECT_EQ(seen.size(), 3u);
}

// A session counts as live from its first connection attempt, not just once connected.
TEST(SessionState, LiveUntilEnded) {
  EXPECT_TRUE(is_live(state::Connecting{}));
  EXPECT_TRUE(is_live(state::Authenticating{}));
  EXPECT_TRUE(is_live(state::Connected{}));
  EXPECT_FALSE(ended(state::Connected{}));
  SessionState over{state::Ended{ssh::close::ByUser{}}};
  EXPECT_FALSE(is_live(over));
  // Ended hands back the close reason, or nothing while the session lives, so it must be checked
  // before the next line looks inside.
  ASSERT_TRUE(ended(over));
  EXPECT_TRUE(ended(over)->is<ssh::close::ByUser>());
}

}  // namespace
}  // namespace tarnwick::content
