// The credential list's one-line summary: the kind, then the stored key's name or the key file's.

#include "terminal/dialogs/credential_summary.hpp"

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"

namespace tarnwick::dialogs::credential_form {
namespace {

using config::Credential;
using config::CredentialKind;

// Runs credential_summary over a table of credentials and one small catalogue of keys. The rows
// fix the order of choice for a private key: the stored key's name, then the file name of the
// path, then nothing after the separator.
TEST(CredentialSummary, NamesTheKindAndTheKey) {
  // The expected texts are the English ones.
  i18n::set_locale(i18n::Locale::english());
  config::Connections cat;
  // The only key in the catalogue; rows whose id ends in "ff" point to a key that is not there.
  cat.keys.push_back({.id = "00000000000000a1", .name = "deploy key"});

  struct Case {
    const char* what;
    CredentialKind kind;
    std::optional<std::string> key_id;
    std::optional<std::filesystem::path> key_path;
    std::string want;
  };
  // Stays in the text even when no name follows it.
  const std::string sep = " \u00b7 ";
  // A path ending in a slash has an empty filename(), so its row ends at the separator. The byte
  // 0xFF cannot occur in UTF-8 and must come out as one U+FFFD.
  const Case cases[] = {
      {"password", CredentialKind::Password, std::nullopt, std::nullopt, "Password"},
      {"password ignores a leftover key", CredentialKind::Password, "00000000000000a1",
       "/home/a/.ssh/id_ed25519", "Password"},
      {"stored key wins over the path", CredentialKind::Key, "00000000000000a1",
       "/home/a/.ssh/id_rsa", "Private key" + sep + "deploy key"},
      {"deleted key falls back to the file", CredentialKind::Key, "00000000000000ff",
       "/home/a/.ssh/id_rsa", "Private key" + sep + "id_rsa"},
      {"file only", CredentialKind::Key, std::nullopt, "keys/work.pem",
       "Private key" + sep + "work.pem"},
      {"deleted key, no path", CredentialKind::Key, "00000000000000ff", std::nullopt,
       "Private key" + sep},
      {"path without a file name", CredentialKind::Key, std::nullopt, "/home/a/.ssh/",
       "Private key" + sep},
      {"invalid UTF-8 in the file name", CredentialKind::Key, std::nullopt,
       std::filesystem::path("/k/bad\xff.pem"), "Private key" + sep + "bad\uFFFD.pem"},
  };
  for (const Case& c : cases) {
    Credential cred{.id = 1, .name = "n", .user = "u", .kind = c.kind};
    cred.key_id = c.key_id;
    cred.key_path = c.key_path;
    EXPECT_EQ(credential_summary(cred, cat), c.want) << c.what;
  }
}

}  // namespace
}  // namespace tarnwick::dialogs::credential_form
