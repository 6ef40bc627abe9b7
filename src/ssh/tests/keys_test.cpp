#include "ssh/keys.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <sstream>
#include <thread>

#include "ssh/detail/bcrypt_pbkdf.hpp"
#include "ssh/detail/codec.hpp"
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

// A key pasted out of a web page or a chat loses its line breaks or gains CR LF and blanks: the
// text is made a key file again, and what the summary promises then logs in.
TEST_F(KeyForms, APasteThatLostItsLineBreaksReadsAsTheKeyFile) {
  const Made cases[] = {
      {"ed25519", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", "{}"}, false, {}},
      {"ed25519-enc", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "secret", "-f", "{}"}, true, {}},
      {"rsa-pem",
       {"ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "", "-f", "{}"},
       false,
       {}},
      {"rsa-pem-enc",
       {"ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "secret", "-f", "{}"},
       true,
       {}},
  };
  const base::SecretBytes right("secret");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = t::read_file(make(c));
    auto replace_all = [](std::string s, const std::string& a, const std::string& b) {
      for (auto at = s.find(a); at != std::string::npos; at = s.find(a, at + b.size()))
        s.replace(at, a.size(), b);
      return s;
    };
    const std::string pastes[] = {
        file,
        replace_all(file, "\n", ""),
        replace_all(file, "\n", " "),
        replace_all(file, "\n", "\r\n"),
        "  \n" + replace_all(file, "\n", " \n\t") + "\n\n",
    };
    for (const std::string& paste : pastes) {
      const std::string normal = normalize_key_text(paste);
      EXPECT_EQ(normal + "\n", file);
      auto summary = summarize_key(normal);
      ASSERT_TRUE(summary.ok());
      EXPECT_EQ(summary->encrypted, c.encrypted);
      EXPECT_TRUE(decode_key(normal, c.encrypted ? &right : nullptr).ok());
      if (c.encrypted) {
        EXPECT_TRUE(key_passphrase_ok(normal, right));
      }
    }
  }
  // What cannot be made whole is refused, not accepted and then failing at login.
  const std::string file = t::read_file(
      make({"cut", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", "{}"}, false, {}}));
  std::string cut = file;
  cut.erase(cut.size() / 2, 12);
  EXPECT_FALSE(summarize_key(normalize_key_text(cut)).ok());
  EXPECT_EQ(normalize_key_text("  not a key\r\n"), "not a key");
}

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
       // 40 passes: what puttygen's calibration writes on a fast machine, above the vault's 16.
       {"puttygen", "-t", "ed25519", "--ppk-param", "passes=40", "-o", "{}", "--new-passphrase",
        "{pw}", "-O", "private"},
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
  // Only a regular file of a key's size is read: a FIFO would block the reader for good.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  t::write_file(dir / "huge", std::string(kMaxKeyFileBytes + 1, 'A'));
  t::write_file(dir / "largest", std::string(kMaxKeyFileBytes, 'A'));
  struct Refused {
    const char* name;
    std::errc code;
  };
  for (const Refused& r :
       {Refused{"fifo", std::errc::no_such_device}, Refused{"huge", std::errc::file_too_large},
        Refused{".", std::errc::is_a_directory}}) {
    auto read = read_key_file(dir / r.name);
    ASSERT_FALSE(read.ok()) << r.name;
    EXPECT_EQ(read.error().kind, KeyError::Kind::Io) << r.name;
    EXPECT_EQ(read.error().code, r.code) << r.name;
  }
  auto largest = read_key_file(dir / "largest");
  ASSERT_TRUE(largest.ok());
  EXPECT_EQ(largest->size(), kMaxKeyFileBytes);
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

// Decodes on a thread of its own, so that a key that would keep it busy for ever fails the test
// instead of hanging it; the limit is far above what a refusal takes.
std::optional<base::Result<PrivateKey, KeyError>> decode_in_time(const std::string& text,
                                                                 const base::SecretBytes* pass) {
  auto done = std::make_shared<std::promise<base::Result<PrivateKey, KeyError>>>();
  auto result = done->get_future();
  std::thread([done, text, pass] { done->set_value(decode_key(text, pass)); }).detach();
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

// Costs that would take gigabytes of memory or years of work are refused before any is spent,
// with a passphrase or without one.
TEST(KeyCosts, OutOfBoundKeysAreDamaged) {
  const std::string pub = "AAAAC3NzaC1lZDI1NTE5AAAAIPu18Krd9cLiXPr2jLgbs5B2xng6TM9Oe+21+Rr+\nuZTL";
  auto ppk = [&](const std::string& memory, const std::string& passes, const std::string& lanes) {
    return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: aes256-cbc\nComment: hostile\n"
           "Public-Lines: 2\n" +
           pub + "\nKey-Derivation: Argon2id\nArgon2-Memory: " + memory +
           "\nArgon2-Passes: " + passes + "\nArgon2-Parallelism: " + lanes +
           "\nArgon2-Salt: 00112233445566778899aabbccddeeff\nPrivate-Lines: 1\n" +
           detail::base64(std::string(48, 'x')) + "\nPrivate-MAC: " + std::string(64, '0') + "\n";
  };
  // An OpenSSH key as ssh-keygen writes it, with its bcrypt rounds raised.
  t::TempDir dir{"tarnwick-key-costs"};
  auto made = t::run({"ssh-keygen", "-q", "-t", "ed25519", "-a", "100", "-N", "secret", "-f",
                      (dir / "k").string()});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  auto openssh_with_rounds = [&](std::uint32_t rounds) {
    std::string text = t::read_file(dir / "k");
    const std::string begin = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    const std::string end = "-----END OPENSSH PRIVATE KEY-----\n";
    std::string body;
    for (char c : text.substr(begin.size(), text.size() - begin.size() - end.size()))
      if (c != '\n') body += c;
    auto raw = *detail::unbase64(body);
    // magic, "aes256-ctr", "bcrypt", then the options: a string of salt and the rounds.
    auto skip_string = [&](std::size_t at) {
      return at + 4 + ((raw[at] << 24) | (raw[at + 1] << 16) | (raw[at + 2] << 8) | raw[at + 3]);
    };
    std::size_t at = skip_string(skip_string(15));
    at = skip_string(at + 4);  // past the options' length, then the salt
    for (int i = 0; i < 4; ++i) raw[at + i] = static_cast<std::uint8_t>(rounds >> (24 - 8 * i));
    std::string b64 = detail::base64(raw), out = begin;
    for (std::size_t i = 0; i < b64.size(); i += 70) out += b64.substr(i, 70) + "\n";
    return out + end;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"4 GiB of memory", ppk("4194304", "1", "1"), "damaged PuTTY key"},
      {"2^32 - 1 passes", ppk("8192", "4294967295", "1"), "damaged PuTTY key"},
      {"passes that wrap to one in 32 bits", ppk("8192", "4294967297", "1"), "damaged PuTTY key"},
      {"65 lanes", ppk("8192", "1", "65"), "damaged PuTTY key"},
      {"1 GiB of memory 17 times", ppk("1048576", "17", "1"), "damaged PuTTY key"},
      {"2^32 - 1 bcrypt rounds", openssh_with_rounds(0xFFFFFFFFu), "damaged OpenSSH key"},
  };
  const base::SecretBytes pass("secret");
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const base::SecretBytes* p : {&pass, static_cast<const base::SecretBytes*>(nullptr)}) {
      auto r = decode_in_time(c.text, p);
      ASSERT_TRUE(r) << "still deriving the key";
      ASSERT_FALSE(r->ok());
      EXPECT_EQ(r->error().kind, KeyError::Kind::Invalid);
      EXPECT_EQ(r->error().message, c.message);
    }
    // Nor does it pass for a key to keep: it is refused when pasted or imported.
    auto summary = summarize_key(c.text);
    ASSERT_FALSE(summary.ok());
    EXPECT_EQ(summary.error().message, c.message);
  }
  // The bounds leave room: the 100 rounds careful users ask ssh-keygen for still open.
  auto careful = decode_in_time(t::read_file(dir / "k"), &pass);
  ASSERT_TRUE(careful);
  EXPECT_TRUE(careful->ok());
}

// An encrypted OpenSSH key keeps its comment behind the passphrase; read with it, whatever
// cipher and key type ssh-keygen chose, and never with a wrong one.
TEST(KeyComment, AnEncryptedKeysCommentReadsWithItsPassphrase) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::optional<std::string> with_secret, with_wrong;
  } cases[] = {
      {"ed25519, the default cipher", {"-t", "ed25519", "-N", "secret"}, "ann@laptop", {}},
      {"rsa", {"-t", "rsa", "-b", "2048", "-N", "secret"}, "ann@laptop", {}},
      {"ecdsa", {"-t", "ecdsa", "-N", "secret"}, "ann@laptop", {}},
      {"aes128-cbc", {"-t", "ed25519", "-Z", "aes128-cbc", "-N", "secret"}, "ann@laptop", {}},
      {"aes256-gcm",
       {"-t", "ed25519", "-Z", "aes256-gcm@openssh.com", "-N", "secret"},
       "ann@laptop",
       {}},
      {"more rounds", {"-t", "ed25519", "-a", "40", "-N", "secret"}, "ann@laptop", {}},
      // Unencrypted, the comment is in the clear and no passphrase is asked.
      {"not encrypted", {"-t", "ed25519", "-N", ""}, "ann@laptop", "ann@laptop"},
      // A PEM key keeps no comment.
      {"PEM", {"-t", "rsa", "-b", "2048", "-m", "PEM", "-N", "secret"}, {}, {}},
  };
  // The key derivation's cipher starts from pi's fraction, 3.243F6A88 85A308D3 …
  const auto& blowfish = detail::blowfish_initial();
  EXPECT_EQ(blowfish.p[0], 0x243F6A88u);
  EXPECT_EQ(blowfish.p[17], 0x8979FB1Bu);
  EXPECT_EQ(blowfish.s[0][0], 0xD1310BA6u);
  EXPECT_EQ(blowfish.s[3][255], 0x3AC372E6u);
  t::TempDir dir{"tarnwick-key-comment"};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / std::to_string(n++);
    std::vector<std::string> args{"ssh-keygen", "-q", "-C", "ann@laptop", "-f", path.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto made = t::run(args);
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const std::string text = t::read_file(path);
    EXPECT_EQ(key_comment(text, base::SecretBytes("secret")), c.with_secret);
    EXPECT_EQ(key_comment(text, base::SecretBytes("Secret")), c.with_wrong);
  }
  EXPECT_EQ(key_comment("not a key", base::SecretBytes("secret")), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::ssh
