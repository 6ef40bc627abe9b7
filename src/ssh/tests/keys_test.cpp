#include "ssh/keys.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "testing/process.hpp"

namespace tarnwick::ssh {
namespace {

namespace t = tarnwick::testing;

// SHA256 fingerprint of a public key file, as ssh-keygen prints it.
std::string oracle_fingerprint(const fs::path& pub) {
  auto r = t::run({"ssh-keygen", "-l", "-E", "sha256", "-f", pub.string()});
  std::istringstream in(r.output);
  std::string bits, fp;
  in >> bits >> fp;
  return fp;
}

struct Made {
  const char* name;
  std::vector<std::string> make;  // {} in the command stands for the output path
  bool encrypted;
  // Command writing the OpenSSH public key of {} to {}.pub, when the maker does not.
  std::vector<std::string> to_public;
};

class KeyForms : public ::testing::Test {
 protected:
  t::TempDir dir{"tarnwick-keys"};
  fs::path make(const Made& m) {
    auto path = dir / m.name;
    auto pw = dir / "pw";
    t::write_file(pw, "secret");
    auto subst = [&](std::vector<std::string> argv) {
      auto put = [](std::string& a, const std::string& what, const std::string& with) {
        for (auto at = a.find(what); at != std::string::npos; at = a.find(what, at + with.size()))
          a.replace(at, what.size(), with);
      };
      for (auto& a : argv) {
        put(a, "{pw}", pw.string());
        put(a, "{empty}", "/dev/null");
        put(a, "{}", path.string());
      }
      return argv;
    };
    auto r = t::run(subst(m.make));
    EXPECT_EQ(r.exit_code, 0) << m.name << ": " << r.output;
    if (!m.to_public.empty()) {
      auto p = t::run(subst(m.to_public));
      EXPECT_EQ(p.exit_code, 0) << m.name << ": " << p.output;
    }
    return path;
  }
};

TEST_F(KeyForms, DecodeEveryFormWithAndWithoutPassphrase) {
  const Made cases[] = {
      {"ed25519", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", "{}"}, false, {}},
      {"ed25519-enc", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "secret", "-f", "{}"}, true, {}},
      {"ecdsa-enc",
       {"ssh-keygen", "-q", "-t", "ecdsa", "-b", "384", "-N", "secret", "-f", "{}"},
       true,
       {}},
      {"rsa-pem",
       {"ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "", "-f", "{}"},
       false,
       {}},
      {"rsa-pem-enc",
       {"ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "secret", "-f", "{}"},
       true,
       {}},
      {"rsa-pkcs8-enc",
       {"openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
        "-aes-256-cbc", "-pass", "pass:secret", "-out", "{}"},
       true,
       {"sh", "-c", "ssh-keygen -y -P secret -f {} > {}.pub"}},
      {"ec-sec1",
       {"openssl", "ecparam", "-genkey", "-name", "prime256v1", "-noout", "-out", "{}"},
       false,
       {"sh", "-c", "chmod 600 {} && ssh-keygen -y -f {} > {}.pub"}},
      {"ppk3-ed25519",
       {"puttygen", "-t", "ed25519", "-o", "{}", "--new-passphrase", "{pw}", "-O", "private"},
       true,
       {"puttygen", "{}", "--old-passphrase", "{pw}", "-O", "public-openssh", "-o", "{}.pub"}},
      {"ppk3-ecdsa-plain",
       {"puttygen", "-t", "ecdsa", "-b", "256", "-o", "{}", "--new-passphrase", "{empty}", "-O",
        "private"},
       false,
       {"puttygen", "{}", "-O", "public-openssh", "-o", "{}.pub"}},
      {"ppk2-rsa",
       {"puttygen", "-t", "rsa", "-b", "2048", "--ppk-param", "version=2", "-o", "{}",
        "--new-passphrase", "{pw}", "-O", "private"},
       true,
       {"puttygen", "{}", "--old-passphrase", "{pw}", "-O", "public-openssh", "-o", "{}.pub"}},
      {"ppk2-ed25519-plain",
       {"puttygen", "-t", "ed25519", "--ppk-param", "version=2", "-o", "{}", "--new-passphrase",
        "{empty}", "-O", "private"},
       false,
       {"puttygen", "{}", "-O", "public-openssh", "-o", "{}.pub"}},
  };
  base::SecretBytes right("secret"), wrong("not it");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = make(c);
    auto want = oracle_fingerprint(fs::path(path.string() + ".pub"));
    ASSERT_FALSE(want.empty());
    KeySource src = key_source::File{path};
    auto plain = load_key(src, nullptr);
    EXPECT_EQ(needs_passphrase(src).value_or(false), c.encrypted);
    if (c.encrypted) {
      ASSERT_FALSE(plain.ok());
      EXPECT_EQ(plain.error().kind, KeyError::Kind::Encrypted);
      EXPECT_EQ(load_key(src, &wrong).error().kind, KeyError::Kind::Invalid);
      auto opened = load_key(src, &right);
      ASSERT_TRUE(opened.ok());
      EXPECT_EQ(opened->public_info().fingerprint, want);
    } else {
      ASSERT_TRUE(plain.ok());
      EXPECT_EQ(plain->public_info().fingerprint, want);
    }
    auto text = t::read_file(path);
    auto summary = summarize_key(text);
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary->encrypted, c.encrypted);
    // A passphrase-protected PEM key shows nothing of itself before it is opened.
    bool pem_enc = c.encrypted && std::string(c.name).find("pem") != std::string::npos;
    bool pkcs8_enc = std::string(c.name) == "rsa-pkcs8-enc";
    if (!pem_enc && !pkcs8_enc) {
      EXPECT_EQ(summary->fingerprint, want);
    } else {
      EXPECT_EQ(summary->fingerprint, "");
    }
    if (c.encrypted) {
      EXPECT_TRUE(key_passphrase_ok(text, right));
      EXPECT_FALSE(key_passphrase_ok(text, wrong));
    }
  }
}

TEST_F(KeyForms, ProblemsAreNamed) {
  auto missing = load_key(key_source::File{dir / "nope"}, nullptr);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, KeyError::Kind::Io);
  EXPECT_EQ(missing.error().code, std::errc::no_such_file_or_directory);
  EXPECT_EQ(key_problem_of(missing.error()).kind, KeyProblem::Kind::Unreadable);
  auto garbage = decode_key("this is not a key", nullptr);
  ASSERT_FALSE(garbage.ok());
  EXPECT_EQ(key_problem_of(garbage.error()).kind, KeyProblem::Kind::Format);
  EXPECT_FALSE(key_passphrase_ok("this is not a key", base::SecretBytes("x")));
}

TEST(PpkHeader, ReadsOnlyThePlainPart) {
  // Public part of a real ed25519 key; the private lines are never looked at by the header.
  const std::string pub = "AAAAC3NzaC1lZDI1NTE5AAAAIPu18Krd9cLiXPr2jLgbs5B2xng6TM9Oe+21+Rr+\nuZTL";
  auto file = [&](std::string enc, std::string lines, std::string extra = "") {
    return "\n\nPuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: " + enc +
           "\nComment: my key\nPublic-Lines: " + lines + "\n" + pub + "\n" + extra +
           "Private-Lines: 1\nAAAA\nComment : late\n";
  };
  struct Case {
    const char* name;
    std::string text;
    bool readable;
    bool encrypted;
  } cases[] = {
      {"encrypted", file("aes256-cbc", "2"), true, true},
      {"plain", file("none", "2"), true, false},
      {"None counts as encrypted", file("None", "2"), true, true},
      {"plus sign", file("none", "+2"), true, false},
      {"negative", file("none", "-2"), false, false},
      {"empty count", file("none", ""), false, false},
      {"digits and a letter", file("none", "2x"), false, false},
      {"too many lines", "PuTTY-User-Key-File-3: ssh-ed25519\nPublic-Lines: 9\n" + pub + "\n",
       false, false},
      {"not putty", "-----BEGIN OPENSSH PRIVATE KEY-----\n", false, false},
  };
  for (auto& c : cases) {
    auto h = ppk_header(c.text);
    EXPECT_EQ(h.has_value(), c.readable) << c.name;
    if (h) {
      EXPECT_EQ(h->encrypted, c.encrypted) << c.name;
      EXPECT_EQ(h->comment, "my key") << c.name;
      EXPECT_EQ(h->public_key.algorithm, "ssh-ed25519");
    }
  }
  auto enc = decode_key(cases[0].text, nullptr);
  ASSERT_FALSE(enc.ok());
  EXPECT_EQ(enc.error().kind, KeyError::Kind::Encrypted);
}

}  // namespace
}  // namespace tarnwick::ssh
