/*
 * Logs in with private keys of several formats against a real sshd and checks which outcome, and
 * which passphrase questions, each leads to. make_key creates the key files with the usual
 * command-line tools and, if asked, adds their public halves to the server's authorized_keys
 * before any login. One test gives a single key with its passphrase up front, the other a list of
 * keys to try, with passphrases answered from the Script that drive plays back.
 */
#include <gtest/gtest.h>

#include "harness.hpp"

namespace tarnwick::ssh::test {
namespace {

// Makes a key with `argv` ({} is the path), authorises it when asked, and returns its path.
fs::path make_key(const t::Sshd& sshd, const std::string& name, std::vector<std::string> argv,
                  bool authorise, std::vector<std::string> to_public = {}) {
  // The key lands in the server's own scratch folder, so names must differ within one test.
  auto path = sshd.dir() / name;
  auto subst = [&](std::vector<std::string> v) {
    for (auto& a : v) {
      // Replaces each {} in an argument, since the shell commands name the path more than once.
      // The path itself must not contain {}, or the loop would not end.
      for (auto at = a.find("{}"); at != std::string::npos; at = a.find("{}"))
        a.replace(at, 2, path.string());
    }
    return v;
  };
  auto r = t::run(subst(argv));
  // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // ssh-keygen writes the .pub file beside the key by itself; keys made by openssl or puttygen
  // need this second command to get one.
  if (!to_public.empty()) {
    EXPECT_EQ(t::run(subst(to_public)).exit_code, 0);
  }
  if (authorise) {
    auto pub = t::read_file(path.string() + ".pub");
    // Writes the old content back along with the new key, so keys authorised earlier in the test
    // stay valid. The newline is added only if missing, which keeps one key per line. The .pub
    // file must not be empty, as back() is called on it.
    t::write_file(sshd.authorized_keys(),
                  t::read_file(sshd.authorized_keys()) + pub + (pub.back() == '\n' ? "" : "\n"));
  }
  return path;
}

TEST(KeyLogin, GivenKeys) {
  t::Sshd sshd;
  Hosts hosts;
  hosts.trust(sshd);
  // puttygen reads passphrases from a file, both when it makes the key and when it exports the
  // public half.
  t::write_file(sshd.dir() / "pw", "secret");
  auto enc = make_key(sshd, "enc",
                      {"ssh-keygen", "-q", "-t", "ed25519", "-N", "secret", "-f", "{}"}, true);
  auto rsa = make_key(
      sshd, "rsa",
      {"ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "", "-f", "{}"}, true);
  // The chmod is needed because ssh-keygen refuses to read a private key that others can read.
  auto ecdsa =
      make_key(sshd, "ecdsa",
               {"openssl", "ecparam", "-genkey", "-name", "secp384r1", "-noout", "-out", "{}"},
               true, {"sh", "-c", "chmod 600 {} && ssh-keygen -y -f {} > {}.pub"});
  auto ppk = make_key(sshd, "k.ppk",
                      {"puttygen", "-t", "ed25519", "-o", "{}", "--new-passphrase",
                       (sshd.dir() / "pw").string(), "-O", "private"},
                      true,
                      {"puttygen", "{}", "--old-passphrase", (sshd.dir() / "pw").string(), "-O",
                       "public-openssh", "-o", "{}.pub"});
  auto garbage = sshd.dir() / "garbage";
  t::write_file(garbage, "not a key\n");
  // A sound key that is never authorised, so its login fails at the server and not while the file
  // is read.
  auto stranger = make_key(sshd, "stranger",
                           {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", "{}"}, false);

  struct Case {
    const char* name;
    KeySource source;
    std::optional<std::string> passphrase;
    std::function<bool(const CloseReason&)> fails;  // empty: logs in
  } cases[] = {
      {"encrypted with its passphrase", key_source::File{enc}, "secret", {}},
      {"encrypted without passphrase", key_source::File{enc}, std::nullopt,
       [](const CloseReason& r) { return r.is<close::BadPassphrase>(); }},
      {"encrypted with a wrong passphrase", key_source::File{enc}, "wrong",
       [](const CloseReason& r) { return r.is<close::BadPassphrase>(); }},
      {"rsa in PEM signs with rsa-sha2", key_source::File{rsa}, std::nullopt, {}},
      {"ecdsa in SEC1", key_source::File{ecdsa}, std::nullopt, {}},
      {"PuTTY v3 with its passphrase", key_source::File{ppk}, "secret", {}},
      {"key text from the vault",
       key_source::Text{base::SecretBytes(t::read_file(rsa))},
       std::nullopt,
       {}},
      {"missing file", key_source::File{sshd.dir() / "nope"}, std::nullopt,
       [&](const CloseReason& r) {
         // Compares the whole reason, so the path reported must be the one given, not just the
         // kind of failure.
         return r == CloseReason(close::KeyFileMissing{sshd.dir() / "nope"});
       }},
      {"not a key", key_source::File{garbage}, std::nullopt,
       [&](const CloseReason& r) {
         auto* k = r.get<close::KeyUnreadable>();
         return k && k->path == garbage && k->problem.kind == KeyProblem::Kind::Format;
       }},
      {"not authorised", key_source::File{stranger}, std::nullopt,
       [](const CloseReason& r) { return r.is<close::AuthFailed>(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auth_data::Key k{c.source, std::nullopt};
    if (c.passphrase) k.passphrase = base::SecretBytes(*c.passphrase);
    auto r = drive(open_via(local_target(sshd.port()), k, hosts.kh, via::Direct{}));
    // A key given explicitly never leads to a question: with a missing or wrong passphrase the
    // attempt fails with BadPassphrase straight away.
    EXPECT_TRUE(r.secrets.empty());
    if (!c.fails) {
      ASSERT_TRUE(r.connection) << debug(r.failed.value_or(close::Error{""})) << sshd.log();
      auto* f = std::get_if<key_source::File>(&c.source);
      // A key from a file is reported with its path; one given as text has none, so nullopt is
      // expected.
      EXPECT_EQ(r.connection->method(),
                LoginMethod::with_key(f ? std::optional(f->path) : std::nullopt));
      r.connection->disconnect();
    } else {
      ASSERT_TRUE(r.failed);
      EXPECT_TRUE(c.fails(*r.failed)) << debug(*r.failed);
    }
  }
}

// The server is asked about a key before the user is asked for its passphrase. Both stranger and
// enc are encrypted, but only enc is authorised, so a question about stranger would show that the
// order was broken.
TEST(KeyLogin, AutomaticKeysAskForAPassphraseOnlyWhenTheServerTakesTheKey) {
  t::Sshd sshd;
  Hosts hosts;
  hosts.trust(sshd);
  auto stranger = make_key(sshd, "stranger",
                           {"ssh-keygen", "-q", "-t", "ed25519", "-N", "other", "-f", "{}"}, false);
  auto enc =
      make_key(sshd, "enc", {"ssh-keygen", "-q", "-t", "ecdsa", "-N", "secret", "-f", "{}"}, true);
  // An encrypted PEM key without a .pub beside it shows no public half and is skipped.
  auto pem =
      make_key(sshd, "pem",
               {"ssh-keygen", "-q", "-t", "rsa", "-m", "PEM", "-N", "secret", "-f", "{}"}, true);
  std::filesystem::remove(pem.string() + ".pub");
  // The usable key stands last, so a login succeeds only if the missing file, the file that is no
  // private key, the unauthorised key and the PEM key are each passed over without ending the
  // attempt.
  std::vector<fs::path> keys = {sshd.dir() / "missing", sshd.dir() / "authorized_keys", stranger,
                                pem, enc};

  struct Case {
    const char* name;
    std::deque<std::optional<std::string>> secrets;
    std::function<bool(const Asked&)> check;
  } cases[] = {
      {"right passphrase",
       {"secret"},
       [&](const Asked& r) {
         return r.connection && r.connection->method() == LoginMethod::with_key(enc);
       }},
      {"wrong twice, then right",
       {"a", "b", "secret"},
       [](const Asked& r) {
         // retry tells a first ask from a repeated one: it is false for the answer "a" and true by
         // the time "secret" is given.
         return r.connection && r.secrets.size() == 3 && !r.secrets[0].retry && r.secrets[2].retry;
       }},
      {"three wrong",
       {"a", "b", "c"},
       [](const Asked& r) { return r.failed && r.failed->is<close::BadPassphrase>(); }},
      {"cancelled at the second ask",
       {"a", std::nullopt},
       [](const Asked& r) { return r.failed && r.failed->is<close::ByUser>(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    // drive takes one entry per question and cancels once none are left. With three wrong entries
    // a fourth question would thus be cancelled, which the case before this loop shows as ByUser;
    // BadPassphrase therefore proves that asking stops after three.
    script.secrets = c.secrets;
    auto r =
        drive(open_via(local_target(sshd.port()), auth_data::Auto{keys}, hosts.kh, via::Direct{}),
              script);
    EXPECT_TRUE(c.check(r)) << (r.failed ? debug(*r.failed) : "connected") << " after "
                            << r.secrets.size() << " ask(s)";
    // Only the accepted key's passphrase is ever asked for.
    for (auto& s : r.secrets) EXPECT_EQ(s.key, enc);
    if (r.connection) r.connection->disconnect();
  }
  // A server that takes no offered key and no password ends without asking anything.
  auto r = drive(
      open_via(local_target(sshd.port()), auth_data::Auto{{stranger}}, hosts.kh, via::Direct{}));
  ASSERT_TRUE(r.failed);
  EXPECT_TRUE(r.failed->is<close::AuthFailed>()) << debug(*r.failed);
  // stranger is encrypted too, so an empty list here means its passphrase was not asked for before
  // the server turned the key down.
  EXPECT_TRUE(r.secrets.empty());
}

}  // namespace
}  // namespace tarnwick::ssh::test
