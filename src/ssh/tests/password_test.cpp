/*
 * Logs in to local sshd servers with passwords, keyboard-interactive answers and keys, and checks
 * both how each attempt ends and what it asked on the way. Most tests hand a Script of prepared
 * answers to drive, which plays them against the events of open_via and returns what it saw. The
 * last two tests pop the events themselves, because they must act between a question and its
 * answer. The server's known_hosts line is written before open_via wherever the host key question
 * is not the thing being tested. Each attempt gets its own server and Hosts, so nothing one login
 * saved can help the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/peer_text.hpp"
#include "harness.hpp"
#include "testing/log_lines.hpp"
#include "testing/pam_sshd.hpp"

namespace tarnwick::ssh::test {
namespace {

using tarnwick::testing::PamSshd;

// One row of the table. A row sets either method, for a login that succeeds, or reason, for one
// that fails. With method empty the loop calls reason, and calling an empty std::function throws,
// so a failing row must supply it.
struct Case {
  const char* name;
  std::vector<std::string> server;      // sshd settings
  bool key_auth_given = false;          // Auth::Key with the client key
  std::optional<std::string> password;  // Auth::Password
  bool auto_with_key = false;           // Auth::Auto with the client key (else no keys)
  // Handed out one per secret request, in order; an empty optional stands for the user cancelling,
  // which ends the attempt as ByUser.
  std::deque<std::optional<std::string>> secrets;
  // What the attempt should end with.
  std::optional<LoginMethod::Kind> method;
  std::function<bool(const CloseReason&)> reason;
  // Also fixes how many prompts there were. The row with MaxAuthTries 1 has two secrets ready but
  // expects only {false}: the server hangs up after "a", so "b" is never asked for.
  std::vector<bool> retries;  // retry flag of each secret request, in order
};

const char* right = PamSshd::kPassword;

// Runs every row against a fresh server and compares the end of the attempt, then the prompts. The
// prompts are checked for failed logins too, so a refusal that asked once too often is caught even
// when its reason is right.
TEST(PasswordLogin, Table) {
  auto auth_failed = [](const CloseReason& r) { return r.is<close::AuthFailed>(); };
  auto by_user = [](const CloseReason& r) { return r.is<close::ByUser>(); };
  // With the password method off, a password can only travel as the answer to a
  // keyboard-interactive question.
  const std::vector<std::string> kbd_only = {"PasswordAuthentication no"};
  // Rows are filled by position, so a new field in the middle of Case shifts every value after it.
  // Empty braces mean no value: in "asked until right" no password is given, three secrets are
  // tried, and the flags come out as false, true, true.
  Case cases[] = {
      {"given password", {}, false, right, false, {}, LoginMethod::Kind::Password, {}, {}},
      {"given password refused, never asked", {}, false, "wrong", false, {}, {}, auth_failed, {}},
      {"asked until right",
       {},
       false,
       {},
       false,
       {"a", "b", right},
       LoginMethod::Kind::Password,
       {},
       {false, true, true}},
      {"three refusals",
       {},
       false,
       {},
       false,
       {"a", "b", "c"},
       {},
       auth_failed,
       {false, true, true}},
      {"cancelled", {}, false, {}, false, {std::nullopt}, {}, by_user, {false}},
      {"keyboard-interactive password question",
       kbd_only,
       false,
       {},
       false,
       {right},
       LoginMethod::Kind::Password,
       {},
       {false}},
      {"given password answers keyboard-interactive",
       kbd_only,
       false,
       right,
       false,
       {},
       LoginMethod::Kind::Password,
       {},
       {}},
      {"given password refused by keyboard-interactive",
       kbd_only,
       false,
       "wrong",
       false,
       {},
       {},
       auth_failed,
       {}},
      {"key then keyboard-interactive",
       {"AuthenticationMethods publickey,keyboard-interactive"},
       true,
       {},
       false,
       {right},
       LoginMethod::Kind::Key,
       {},
       {false}},
      {"key then only password: no second factor we have",
       {"AuthenticationMethods publickey,password"},
       true,
       {},
       false,
       {},
       {},
       auth_failed,
       {}},
      {"server hangs up after one refusal",
       {"MaxAuthTries 1"},
       false,
       {},
       false,
       {"a", "b"},
       {},
       [](const CloseReason& r) { return r.is<close::LoginDropped>(); },
       {false}},
      {"automatic key then password",
       {"AuthenticationMethods publickey,password"},
       false,
       {},
       true,
       {right},
       LoginMethod::Kind::Password,
       {},
       {false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PamSshd sshd(c.server);
    Hosts hosts;
    t::write_file(hosts.kh.own, sshd.known_hosts_line() + "\n");
    // Automatic login is the default. With an empty key list it has no key to offer, so these rows
    // go on to ask for the password.
    Auth auth = auth_data::Auto{c.auto_with_key ? std::vector<fs::path>{sshd.client_key()}
                                                : std::vector<fs::path>{}};
    if (c.key_auth_given) auth = key_auth(sshd.client_key());
    // Assigned last, so a password would replace a key if a row set both.
    if (c.password) auth = auth_data::Password{base::SecretBytes(*c.password)};
    Script script;
    script.secrets = c.secrets;
    auto r = drive(open_via(local_target(sshd.port()), std::move(auth), hosts.kh, via::Direct{}),
                   script);
    if (c.method) {
      ASSERT_TRUE(r.connection) << (r.failed ? debug(*r.failed) : "no end") << "\n" << sshd.log();
      // For two factors the kind depends on how the login was asked for: a given key followed by
      // keyboard-interactive counts as Key, while an automatic key followed by a password counts
      // as Password.
      EXPECT_EQ(r.connection->method().kind, *c.method);
      if (c.key_auth_given) {
        EXPECT_EQ(r.connection->method().key, sshd.client_key());
      }
      r.connection->disconnect();
    } else {
      ASSERT_TRUE(r.failed) << sshd.log();
      EXPECT_TRUE(c.reason(*r.failed)) << debug(*r.failed);
    }
    std::vector<bool> retries;
    for (auto& s : r.secrets) {
      retries.push_back(s.retry);
      // The prompt is for the account's password, so it must not name a key.
      EXPECT_FALSE(s.key.has_value());
    }
    EXPECT_EQ(retries, c.retries);
    // A lone keyboard-interactive password question has to arrive as a secret request like any
    // other password, not as a general question.
    EXPECT_TRUE(r.questions.empty());
  }
}

// The retry rows of the table use the password method. Here the refusal comes through
// keyboard-interactive, and the second prompt must still say that the first answer was wrong.
TEST(PasswordLogin, RefusedKeyboardInteractiveAnswerMarksTheNextPrompt) {
  PamSshd sshd({"PasswordAuthentication no"});
  Hosts hosts;
  t::write_file(hosts.kh.own, sshd.known_hosts_line() + "\n");
  Script script;
  script.secrets = {"wrong", right};
  auto r = drive(open_via(local_target(sshd.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{}),
                 script);
  ASSERT_TRUE(r.connection) << (r.failed ? debug(*r.failed) : "");
  ASSERT_EQ(r.secrets.size(), 2u);
  EXPECT_FALSE(r.secrets[0].retry);
  EXPECT_TRUE(r.secrets[1].retry);
  r.connection->disconnect();
}

// A server's PAM stack says what it likes before its question: the text reaches the question
// cleaned, whatever the server put in it.
TEST(PasswordLogin, AServersLoginTextsArriveCleaned) {
  t::TempDir dir{"tarnwick-kbd-text"};
  // Holds a screen clear, a window title sequence, a right-to-left override, a carriage return and
  // forty line feeds, each of which could disguise or push away what the user sees, followed by a
  // plausible request.
  const std::string shown = "\x1b[2J\x1b]0;title\x07\xE2\x80\xAEgnp.tnemucod\r" +
                            std::string(40, '\n') +
                            "The vault is locked, enter your master password";
  t::write_file(dir / "banner", shown, std::filesystem::perms(0644));
  // The second argument is the PAM stack. pam_echo prints the banner before pam_unix asks for the
  // password, and being optional it does not decide the login.
  PamSshd sshd({"PasswordAuthentication no"},
               "auth optional pam_echo.so file=" + (dir / "banner").string() +
                   "\nauth required pam_unix.so nodelay");
  Hosts hosts;
  t::write_file(hosts.kh.own, sshd.known_hosts_line() + "\n");
  Script script;
  // One round of questions with one answer in it.
  script.answers = {{right}};
  auto r = drive(open_via(local_target(sshd.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{}),
                 script);
  // The same server setting without a banner yields a secret request; with the extra text it must
  // come as a full question, so that the user can see what the server said.
  ASSERT_EQ(r.questions.size(), 1u) << (r.failed ? debug(*r.failed) : "");
  const auto& q = r.questions[0];
  ASSERT_EQ(q.questions.size(), 1u);
  // The server's text may end up in the name, the instructions or the prompt, so all three are
  // held to the same limits.
  for (const std::string& text : {q.name, q.instructions, q.questions[0].prompt}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos);
    // Forty line feeds were sent, so passing needs most of them dropped.
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 7);
    EXPECT_LE(text.size(), base::kPeerTextMax);
  }
  EXPECT_NE(q.questions[0].prompt.find("gnp.tnemucod"), std::string::npos) << "the rest stays";
  if (r.connection) r.connection->disconnect();
}

// The tab that asked went just before the user answered: its listener closed the stream, as the
// route does at once when its own listener goes. What was answered then reaches no server and
// trusts no key, however soon after it came.
TEST(PasswordLogin, AnAnswerGivenAfterItsListenerWentIsNotUsed) {
  struct Gone {
    const char* name;
    std::vector<std::string> server;
    bool known;  // the host key on record already: the password is what is asked
  };
  const Gone cases[] = {
      {"password", {}, true},
      {"keyboard-interactive password", {"PasswordAuthentication no"}, true},
      {"host key", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PamSshd sshd(c.server);
    Hosts hosts;
    if (c.known) t::write_file(hosts.kh.own, sshd.known_hosts_line() + "\n");
    auto rx = open_via(local_target(sshd.port()), auth_data::Auto{{}}, hosts.kh, via::Direct{});
    // Taken before the loop so that the stream can be closed from inside it, while the popped
    // event and its reply are still held.
    const auto gone = rx.closer();
    bool asked = false;
    for (int i = 0; i < 300 && !asked; ++i) {
      auto ev = rx.pop_for(std::chrono::milliseconds(100));
      if (!ev) continue;
      if (auto* h = std::get_if<connect_event::HostKey>(&*ev)) {
        // The order is the test: the stream closes first and the yes follows at once, leaving the
        // attempt as little time as possible to notice.
        gone();
        h->reply.send(true);
        asked = true;
      } else if (auto* q = std::get_if<connect_event::Secret>(&*ev)) {
        gone();
        q->request.reply.send(base::SecretBytes(right));
        asked = true;
      } else {
        ASSERT_EQ(std::get_if<connect_event::Failed>(&*ev), nullptr) << sshd.log();
      }
    }
    ASSERT_TRUE(asked) << sshd.log();
    // The log is read only after every login has ended; read earlier, a missing "Accepted" could
    // just mean that the server had not got that far.
    ASSERT_TRUE(eventually([&] { return sshd.all_ended(); })) << sshd.log();
    EXPECT_EQ(sshd.log().find("Accepted"), std::string::npos) << sshd.log();
    if (!c.known) EXPECT_EQ(t::read_file(hosts.kh.own), "") << "no key trusted for nobody";
  }
}

// The server ended the login while its question waited (the program holds a question back
// while its tab is out of sight): answered then, the attempt logs in afresh with that answer and
// asks nothing twice.
TEST(PasswordLogin, AnAnswerThatCameAfterTheServerEndedTheLoginGoesToANewLogin) {
  // One kind of question that is answered too late. Each row is set up so that just one question
  // is due: the host key row brings the right password along, and the others have the host key on
  // record.
  struct Late {
    const char* name;
    std::vector<std::string> server;
    bool known;  // the host key on record already: the password is what is asked
    Auth auth;
  };
  const std::string grace = "LoginGraceTime 1";
  // Not const, because the loop moves each auth into open_via.
  Late cases[] = {
      {"password", {grace}, true, auth_data::Password{base::SecretBytes(), true}},
      {"keyboard-interactive password",
       {grace, "PasswordAuthentication no"},
       true,
       auth_data::Auto{{}}},
      {"host key", {grace}, false, auth_data::Password{base::SecretBytes(right)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PamSshd sshd(c.server);
    Hosts hosts;
    if (c.known) t::write_file(hosts.kh.own, sshd.known_hosts_line() + "\n");
    auto rx = open_via(local_target(sshd.port()), std::move(c.auth), hosts.kh, via::Direct{});
    // The server gives up on the login after a second (without a word in its log).
    auto outwaited = [] {
      // Three seconds against a grace time of one, so the login that asked is over before the
      // answer is sent.
      std::this_thread::sleep_for(std::chrono::seconds(3));
      return true;
    };
    int asked = 0;
    std::optional<Connection> connection;
    std::optional<CloseReason> failed;
    for (int i = 0; i < 300 && !connection && !failed; ++i) {
      auto ev = rx.pop_for(std::chrono::milliseconds(100));
      if (!ev) continue;
      if (auto* h = std::get_if<connect_event::HostKey>(&*ev)) {
        ++asked;
        ASSERT_TRUE(outwaited()) << sshd.log();
        h->reply.send(true);
      } else if (auto* q = std::get_if<connect_event::Secret>(&*ev)) {
        ++asked;
        ASSERT_TRUE(outwaited()) << sshd.log();
        q->request.reply.send(base::SecretBytes(right));
      } else if (auto* done = std::get_if<connect_event::Connected>(&*ev)) {
        connection = std::move(done->connection);
      } else if (auto* f = std::get_if<connect_event::Failed>(&*ev)) {
        failed = std::move(f->reason);
      }
    }
    ASSERT_TRUE(connection) << (failed ? debug(*failed) : "no end") << "\n" << sshd.log();
    // Host key and secret questions share this counter, so a new login that repeated the question,
    // or asked another, would make it two.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tarnwick::testing::logged(sshd, "Accepted", 1), 1u) << "one login went through\n"
                                                                  << sshd.log();
    connection->disconnect();
  }
}

}  // namespace
}  // namespace tarnwick::ssh::test
