/*
 * Pins the ids under which secrets are stored and the binding line written ahead of each secret,
 * for connections, shared credentials and proxies. A table of logins is put through the id and
 * binding functions, then each one is saved and read back through one broker, so the texts are
 * checked both as computed and as stored. A second test goes the other way, from an id to the
 * number of its owner.
 */
#include <gtest/gtest.h>

#include "session/credentials/secret_ids.hpp"
#include "session/tests/broker_fixture.hpp"
#include "session/tests/home_is.hpp"

namespace tarnwick::session {
namespace {

using namespace credentials;
using config::AuthKind;

config::Connection conn(std::uint64_t id) {
  config::Connection c;
  c.id = id;
  c.host = "h.example";
  c.user = "alice";
  c.port = 2222;
  return c;
}

// The key path is set for every kind of login, but it reaches a binding only for a key login that
// names no vault key.
config::Connection ssh(AuthKind k, std::optional<std::uint64_t> credential = std::nullopt) {
  auto c = conn(5);
  c.ssh()->auth = k;
  c.ssh()->credential = credential;
  c.ssh()->key_path = "~/keys/work";
  return c;
}

// These texts are what users' vaults hold: a change here loses their saved secrets.
TEST(SecretIds, IdsAndBindingLinesAreKeptInTheVault) {
  // The key path starts with a tilde and the expected binding spells out /home/alice, so the home
  // directory has to be fixed before any binding is made.
  test::HomeIs home("/home/alice");
  auto vault_key = ssh(AuthKind::Key);
  vault_key.ssh()->key_id = "0123456789abcdef";
  auto v6 = ssh(AuthKind::Password);
  v6.host = "fe80::1";
  auto telnet = conn(6);
  telnet.port = 23;
  telnet.protocol = config::TelnetOptions{config::TelnetLogin::Password, std::nullopt};
  auto telnet_cred = telnet;
  telnet_cred.protocol = config::TelnetOptions{config::TelnetLogin::Password, 3};
  auto serial = conn(7);
  serial.protocol = config::SerialOptions{"/dev/ttyUSB0"};
  // The credential decides the id, cred:3:passphrase, while the binding names only the vault key.
  auto cred_key = ssh(AuthKind::Key, 3);
  cred_key.ssh()->key_id = "fedcba9876543210";
  struct Case {
    const char* name;
    config::Connection c;
    const char* id;
    const char* binding;
  } cases[] = {
      {"ssh password", ssh(AuthKind::Password), "conn:5:password",
       "ssh-password alice@h.example:2222"},
      {"ssh key file", ssh(AuthKind::Key), "conn:5:passphrase",
       "key-passphrase /home/alice/keys/work"},
      {"ssh vault key", vault_key, "conn:5:passphrase", "key-passphrase vault:0123456789abcdef"},
      {"ssh auto", ssh(AuthKind::Auto), "conn:5:password", "ssh-password alice@h.example:2222"},
      {"ssh host with colons", v6, "conn:5:password", "ssh-password alice@fe80::1:2222"},
      {"ssh credential password", ssh(AuthKind::Password, 3), "cred:3:password",
       "cred-password 3 alice"},
      {"ssh credential auto", ssh(AuthKind::Auto, 3), "cred:3:password", "cred-password 3 alice"},
      {"ssh credential key", cred_key, "cred:3:passphrase",
       "key-passphrase vault:fedcba9876543210"},
      {"telnet", telnet, "conn:6:password", "telnet-password alice@h.example:23"},
      {"telnet credential", telnet_cred, "cred:3:password", "cred-password 3 alice"},
      {"serial", serial, "conn:7:password", "serial /dev/ttyUSB0"},
  };
  // Rows with the same id, such as conn:5:password, overwrite each other in this one vault, so
  // each is read back before the next is saved.
  test::Broker b;
  auto broker = b.open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(secret_id(c.c), c.id);
    EXPECT_EQ(binding(c.c), c.binding);
    // Remembered after a login, the entry is the binding line, a line feed and the secret.
    auto n = broker.track(c.c, track::Remember{base::SecretBytes("s3cret")});
    // A value here would report a secret that could not be stored.
    EXPECT_FALSE(broker.connected(n));
    auto entry = broker.vault()->get(c.id);
    ASSERT_TRUE(entry.ok() && entry->has_value());
    EXPECT_EQ((*entry)->view(), std::string(c.binding) + "\ns3cret");
    auto back = broker.saved_secret(c.c);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->view(), "s3cret");
  }

  // A credential's own secret is saved so that every connection using it finds it.
  config::Credential password_cred{3, "ops", "alice", config::CredentialKind::Password};
  EXPECT_EQ(credential_secret_id(password_cred), "cred:3:password");
  // Both sides are "cred-password 3 alice"; the credential's name, ops, is no part of it.
  EXPECT_EQ(credential_binding(password_cred), binding(ssh(AuthKind::Password, 3)));
  config::Credential key_cred{
      3, "ops", "alice", config::CredentialKind::Key, std::nullopt, "fedcba9876543210"};
  EXPECT_EQ(credential_secret_id(key_cred), "cred:3:passphrase");
  EXPECT_EQ(credential_binding(key_cred), binding(cred_key));

  config::network::Proxy px;
  px.id = 4;
  px.host = "px";
  px.port = 3128;
  px.user = "u";
  EXPECT_EQ(proxy_binding(px), "proxy u@px:3128");
  ASSERT_TRUE(broker.save_proxy_secret(px, base::SecretBytes("pw")));
  EXPECT_EQ((*broker.vault()->get("proxy:4"))->view(), "proxy u@px:3128\npw");
  EXPECT_EQ(broker.proxy_saved(px), SavedState::Ready);
  px.port = 8080;  // the proxy was edited: its old password is not offered to the new one
  // The id is still proxy:4, but the stored line says port 3128 and the proxy now 8080, so the two
  // no longer match.
  EXPECT_FALSE(broker.proxy_secret(px));
}

// One plus sign before the number is accepted and the part after the second colon may be empty. A
// missing second colon, a missing number, a minus sign or a number past 64 bits gives no owner:
// 18446744073709551615 still fits, one more does not.
TEST(SecretIds, OwnerOfASecretId) {
  struct Case {
    std::string_view id;
    std::optional<SecretOwner> conn, cred;
  } cases[] = {
      {"conn:12:password", SecretOwner{12, "password"}, std::nullopt},
      {"conn:+7:x", SecretOwner{7, "x"}, std::nullopt},
      {"conn:18446744073709551615:", SecretOwner{18446744073709551615u, ""}, std::nullopt},
      {"cred:3:passphrase", std::nullopt, SecretOwner{3, "passphrase"}},
      {"conn:abc:x", std::nullopt, std::nullopt},
      {"conn:12", std::nullopt, std::nullopt},
      {"conn:-1:x", std::nullopt, std::nullopt},
      {"conn:++1:x", std::nullopt, std::nullopt},
      {"conn::x", std::nullopt, std::nullopt},
      {"conn:18446744073709551616:x", std::nullopt, std::nullopt},
      {"proxy:3", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Both parsers see every id, so each must also refuse the other's prefix.
    EXPECT_EQ(conn_of_secret(c.id), c.conn) << c.id;
    EXPECT_EQ(credential_of_secret(c.id), c.cred) << c.id;
  }
}

}  // namespace
}  // namespace tarnwick::session
