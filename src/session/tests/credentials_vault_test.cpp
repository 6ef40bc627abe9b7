/*
 * Runs the broker against a real vault in a temporary directory and checks its answers together
 * with the entries and files beneath. The tests cover who is offered a saved secret, how ids
 * forgotten under a locked vault wait for a later prune, key import, damaged or newer vault files,
 * clearing and set-up. Where a connection needs a saved secret, it is stored the way a login does
 * it: an attempt is tracked, then reported as connected. Several tests put a folder or altered
 * text in a file's place to reach the failure paths.
 */
#include <gtest/gtest.h>

#include "session/credentials/secret_ids.hpp"
#include "session/credentials/server_password.hpp"
#include "session/remote/plan.hpp"
#include "session/tests/broker_fixture.hpp"
#include "ssh/keys.hpp"

namespace tarnwick::session {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using namespace credentials;
using test::Broker;

// The login kind stays at its default, which files the secret under conn:<id>:password, the id the
// tests below look for.
config::Connection password_conn(std::uint64_t id, std::string user) {
  config::Connection c;
  c.id = id;
  c.host = "h";
  c.user = std::move(user);
  return c;
}

// Needs a vault that is unlocked and not lent out; otherwise connected() reports the secret as
// lost and the assertion fails.
void remember(Credentials& broker, const config::Connection& c, std::string_view secret) {
  auto n = broker.track(c, track::Remember{base::SecretBytes(secret)});
  ASSERT_FALSE(broker.connected(n));
}

TEST(BrokerSecrets, ASecretIsOnlyOfferedToTheLoginItWasSavedFor) {
  Broker b;
  auto broker = b.open();
  auto c = password_conn(1, "alice");
  remember(broker, c, "pw");
  c.user = "bob";
  // The id is still conn:1:password, but the stored binding names alice, so the secret is held
  // back from bob. The flags and the state below go by the id and still find the entry.
  EXPECT_FALSE(broker.saved_secret(c));
  EXPECT_EQ(broker.saved_flags(c), (SavedFlags{true, false}));
  EXPECT_EQ(broker.saved(c), SavedState::Ready);
  // Copying to a credential reads it whatever the binding.
  ASSERT_TRUE(broker.secret_of("conn:1:password"));
  EXPECT_EQ(broker.secret_of("conn:1:password")->view(), "pw");
  EXPECT_EQ(broker.saved_ids(), (std::vector<std::string>{"conn:1:password"}));
  broker.lock();
  EXPECT_EQ(broker.saved(c), SavedState::Locked);
  EXPECT_FALSE(broker.secret_of("conn:1:password"));
}

TEST(BrokerForget, WhileLockedTheIdWaitsInTheFileUntilTheNextUnlock) {
  Broker b;
  auto broker = b.open();
  auto c = password_conn(12, "alice");
  remember(broker, c, "pw");
  config::network::Proxy px;
  px.id = 3;
  ASSERT_TRUE(broker.save_proxy_secret(px, base::SecretBytes("ppw")));
  broker.lock();

  EXPECT_TRUE(broker.forget_proxy(px));
  EXPECT_TRUE(broker.forget("conn:12:password"));
  auto file = b.dir / "vault-forget.txt";
  // The file holds one id per line in sorted order, not in the order of forgetting: the proxy was
  // forgotten first.
  EXPECT_EQ(t::read_file(file), "conn:12:password\nproxy:3\n");
  // A listed id counts as not saved at once, although its entry cannot be removed from the vault
  // before the unlock.
  EXPECT_EQ(broker.saved_flags(c), (SavedFlags{false, false}));
  EXPECT_EQ(broker.proxy_saved(px), SavedState::NotSaved);
  // A later run reads the list back.
  EXPECT_EQ(*load_forget(b.dir.path()), (ForgetList{"conn:12:password", "proxy:3"}));

  Broker::unlock(broker);
  EXPECT_FALSE(broker.saved_secret(c));
  // The callbacks keep everything, so whatever is gone afterwards was removed because of the
  // forget list and not for want of an owner.
  broker.prune({[](std::uint64_t) { return true; }, [](std::uint64_t) { return true; },
                [](std::string_view) { return true; }});
  EXPECT_FALSE(broker.vault()->contains("conn:12:password"));
  EXPECT_FALSE(broker.vault()->contains("proxy:3"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(broker.forget_list().empty());
}

TEST(BrokerForget, RefusedWhileTheConnectionListWasUnreadable) {
  Broker b;
  auto broker = b.open();
  auto c = password_conn(1, "alice");
  remember(broker, c, "pw");
  // From here on forgetting changes nothing: the entry stays and the id is not even noted for
  // later. The proxy save below is refused as well.
  broker.set_connections_unreadable();
  EXPECT_FALSE(broker.forget_connection(1));
  EXPECT_TRUE(broker.forget_list().empty());
  EXPECT_TRUE(broker.vault()->contains("conn:1:password"));
  EXPECT_FALSE(broker.save_proxy_secret({}, base::SecretBytes("x")));
}

TEST(BrokerForget, AnUnreadableListFreezesReadsAndWritesUntilPruneReadsIt) {
  Broker b;
  auto c = password_conn(1, "alice");
  {
    // The inner scope ends this broker before the same vault is opened again from disk.
    auto broker = b.open();
    remember(broker, c, "pw");
  }
  auto file = b.dir / "vault-forget.txt";
  // A folder under the list's name can neither be read as a list nor written over.
  fs::create_directory(file);
  auto opened = vault::Vault::open(b.dir.path(), std::make_unique<vault::MemoryDeviceStore>());
  ASSERT_TRUE(opened.ok() && opened->has_value());
  auto broker =
      Credentials::with_vault(b.dir.path(), vault_state::Open{std::move(**opened)}, b.hooks());
  EXPECT_TRUE(broker.forget_unreadable());
  Broker::unlock(broker);
  // Which ids were waiting to be forgotten is unknown, so even an unlocked vault holds its secrets
  // back.
  EXPECT_FALSE(broker.saved_secret(c));
  EXPECT_EQ(broker.saved(c), SavedState::NotSaved);
  EXPECT_FALSE(broker.forget("conn:1:password"));  // noted in memory only
  EXPECT_TRUE(broker.vault()->contains("conn:1:password"));
  EXPECT_TRUE(fs::is_directory(file));

  fs::remove(file);
  // With the folder gone there is no list file, which counts as an empty list and not as an
  // unreadable one. Prune can then work off the id held in memory.
  broker.prune({[](std::uint64_t) { return true; }, [](std::uint64_t) { return true; },
                [](std::string_view) { return true; }});
  EXPECT_FALSE(broker.forget_unreadable());
  // The id forgotten while frozen was not lost.
  EXPECT_FALSE(broker.vault()->contains("conn:1:password"));
  // The same id must be usable again once it is off the list; a leftover mark would hide the new
  // secret.
  remember(broker, c, "again");
  EXPECT_EQ(broker.saved_secret(c)->view(), "again");
}

TEST(BrokerPrune, RemovesEntriesOfWhatTheCatalogueNoLongerHas) {
  Broker b;
  auto broker = b.open();
  // The entries go in directly and without a binding line, since prune judges by ids alone.
  auto* v = broker.entries_mut();
  for (const char* id : {"conn:1:password", "conn:2:password", "cred:3:password",
                         "cred:4:passphrase", "key:aaaa", "key:bbbb", "proxy:5", "other"})
    ASSERT_TRUE(v->put(id, "x").ok());
  // The callbacks answer for connections, credentials and keys, in that order, and false means the
  // owner is gone. So conn:2, cred:3 and key:bbbb go, while proxy:5 and other fall under none of
  // the three and stay.
  broker.prune({[](std::uint64_t id) { return id == 1; }, [](std::uint64_t id) { return id == 4; },
                [](std::string_view id) { return id == "aaaa"; }});
  EXPECT_EQ(broker.vault()->ids(), (std::vector<std::string>{"conn:1:password", "cred:4:passphrase",
                                                             "key:aaaa", "other", "proxy:5"}));
  // Locked: nothing is removed.
  broker.lock();
  broker.prune({[](std::uint64_t) { return false; }, [](std::uint64_t) { return false; },
                [](std::string_view) { return false; }});
  // Ids can be listed while locked, so the count of five shows that callbacks refusing everything
  // removed nothing.
  EXPECT_EQ(broker.vault()->ids().size(), 5u);
}

TEST(BrokerKeys, ImportOnceAndWithinTheSizeLimit) {
  Broker b;
  auto broker = b.open();
  // The empty -N and -C make a key with no passphrase and no comment, so the key itself offers no
  // name.
  auto made = t::run(
      {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", (b.dir / "k").string()});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  auto text = t::read_file(b.dir / "k");

  // A name of blanks alone counts as no name, and the id takes its place.
  auto first = broker.import_key_text(text, "  ", {});
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->kind, Imported::Kind::New);
  const auto& key = first->key;
  EXPECT_EQ(key.name, key.id);  // no name and no comment
  EXPECT_EQ(key.id.size(), 16u);
  EXPECT_EQ(key.imported, 1700000000u);
  auto kept = broker.key_text(key.id);
  ASSERT_TRUE(std::holds_alternative<key_text::Text>(kept));
  // Trailing line feeds are brought to exactly one, whatever number the key file ended with.
  EXPECT_EQ(std::get<key_text::Text>(kept).text.view(),
            text.substr(0, text.find_last_not_of("\n") + 1) + "\n");

  // The caller passes the keys it already knows. The same key, now read from its file, gives back
  // the known record and adds no second entry.
  auto again = broker.import_key(b.dir / "k", {key});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->kind, Imported::Kind::Existing);
  EXPECT_EQ(again->key, key);
  EXPECT_EQ(broker.vault()->ids().size(), 1u);

  // Its entry removed, the same key comes in anew under another id.
  broker.remove_key(key.id);
  // The key is still in the list passed in, so it is the missing vault entry that makes this
  // import a new one.
  auto anew = broker.import_key_text(text, "work", {key});
  ASSERT_TRUE(anew.ok());
  EXPECT_EQ(anew->kind, Imported::Kind::New);
  EXPECT_NE(anew->key.id, key.id);
  EXPECT_EQ(anew->key.name, "work");

  // Spaces fill the text to exactly kMaxKeyBytes, which is still accepted. One byte more is too
  // large, both as text and as a file.
  auto padded = text + std::string(kMaxKeyBytes - text.size(), ' ');
  EXPECT_TRUE(broker.import_key_text(padded, "", {}).ok());
  auto big = broker.import_key_text(padded + " ", "", {});
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().kind, ImportError::Kind::TooLarge);
  t::write_file(b.dir / "big", padded + " ");
  EXPECT_EQ(broker.import_key(b.dir / "big", {}).error().kind, ImportError::Kind::TooLarge);
  EXPECT_EQ(broker.import_key_text("not a key", "", {}).error().kind, ImportError::Kind::NotAKey);
  EXPECT_EQ(broker.import_key(b.dir / "missing", {}).error().kind, ImportError::Kind::Io);
  broker.lock();
  EXPECT_EQ(broker.import_key_text(text, "", {}).error().kind, ImportError::Kind::Locked);
  EXPECT_TRUE(std::holds_alternative<key_text::Locked>(broker.key_text(anew->key.id)));
}

TEST(BrokerOpen, AnInvalidVaultIsMovedAsideAndANewerOneLeftInPlace) {
  Broker b;
  auto file = b.dir / "vault.json";
  auto aside = b.dir / "vault.json.unreadable-1700000000";
  // The name the damaged file would get, built from the fixture's fixed time, is taken beforehand.
  // The move must leave that file alone and choose the name ending in -2.
  t::write_file(aside, "an earlier one");
  t::write_file(file, "{ not a vault");
  auto broker = Credentials::open(b.dir.path(), b.hooks());
  EXPECT_FALSE(broker.has_vault());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(t::read_file(aside), "an earlier one");
  EXPECT_EQ(t::read_file(b.dir / "vault.json.unreadable-1700000000-2"), "{ not a vault");
  // The user is told where the damaged file went, and that holds until a vault is open again.
  using Kind = credentials::OpenProblem::Kind;
  ASSERT_TRUE(broker.open_problem());
  // The error text and the code are copied from the answer itself, so only the other fields are
  // really compared.
  EXPECT_EQ(
      *broker.open_problem(),
      (credentials::OpenProblem{Kind::Damaged, b.dir / "vault.json.unreadable-1700000000-2", true,
                                broker.open_problem()->error, 0, broker.open_problem()->code}));
  // By now vault.json is gone, yet the damage report survives the reopening. A fresh broker that
  // finds no file reports no problem, as the end of this test shows.
  broker.reopen();
  EXPECT_EQ(broker.open_problem()->kind, Kind::Damaged);

  // A vault from a newer version is the user's data: it stays for that version.
  { auto made = b.open(); }
  auto text = t::read_file(file);
  auto at = text.find("\"version\":");
  ASSERT_NE(at, std::string::npos) << text;
  // The value ends at the next comma or closing brace, so only the version changes, wherever the
  // field stands in its object.
  auto end = text.find_first_of(",}", at);
  text.replace(at, end - at, "\"version\": 99");
  t::write_file(file, text);
  auto newer = Credentials::open(b.dir.path(), b.hooks());
  EXPECT_FALSE(newer.has_vault());
  EXPECT_EQ(t::read_file(file), text);
  ASSERT_TRUE(newer.open_problem());
  EXPECT_EQ(newer.open_problem()->kind, Kind::Newer);
  EXPECT_EQ(newer.open_problem()->version, 99u);
  EXPECT_EQ(newer.open_problem()->path, file);

  // One that cannot be read at all (a folder in its place) is named as that.
  fs::rename(file, b.dir / "newer.json");
  fs::create_directory(file);
  auto unreadable = Credentials::open(b.dir.path(), b.hooks());
  ASSERT_TRUE(unreadable.open_problem());
  EXPECT_EQ(unreadable.open_problem()->kind, Kind::Unreadable);
  EXPECT_FALSE(unreadable.open_problem()->error.empty());
  fs::remove(file);
  EXPECT_FALSE(Credentials::open(b.dir.path(), b.hooks()).open_problem()) << "no file, no problem";
}

TEST(BrokerClear, AVaultThatCannotBeDeletedKeepsEverything) {
  Broker b;
  auto broker = b.open();
  remember(broker, password_conn(1, "alice"), "pw");
  // Forgetting under a locked vault leaves an id on the list, which shows below whether a failed
  // clear drops it.
  broker.lock();
  ASSERT_TRUE(broker.forget("conn:1:password"));
  // vault.json replaced by a folder with something in it cannot be removed.
  auto file = b.dir / "vault.json";
  fs::rename(file, b.dir / "kept.json");
  fs::create_directory(file);
  t::write_file(file / "x", "x");
  // The list has to outlive a failed clear: the vault still holds the forgotten secret, and
  // without the list it would be offered again.
  EXPECT_FALSE(broker.clear().ok());
  EXPECT_TRUE(broker.has_vault());
  EXPECT_EQ(broker.forget_list(), (ForgetList{"conn:1:password"}));
  EXPECT_TRUE(fs::exists(b.dir / "vault-forget.txt"));

  fs::remove_all(file);
  fs::rename(b.dir / "kept.json", file);
  ASSERT_TRUE(broker.clear().ok());
  EXPECT_FALSE(broker.has_vault());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(broker.forget_list().empty());
  EXPECT_FALSE(fs::exists(b.dir / "vault-forget.txt"));
}

TEST(BrokerSetup, OnlyWhereNoVaultIsThereNorBeingMade) {
  Broker b;
  auto none = Credentials::open(b.dir.path(), b.hooks());
  ASSERT_TRUE(none.begin_setup());
  EXPECT_TRUE(none.lent()) << "while the set-up job runs, nothing else sees a vault";
  // A set-up under way blocks a second one, and there is no vault yet to lend.
  EXPECT_FALSE(none.begin_setup());
  EXPECT_FALSE(none.lend());
  auto held = b.open();
  // The refusal must leave the broker as it was, with its vault and not marked as lent.
  EXPECT_FALSE(held.begin_setup());
  EXPECT_TRUE(held.has_vault() && !held.lent());
}

TEST(BrokerServerPassword, OnlyTheSameLoginOverTheSameRoad) {
  config::Connections cat;
  auto jump_a = password_conn(1, "ops");
  jump_a.host = "a";
  auto jump_b = password_conn(2, "ops");
  jump_b.host = "b";
  auto c = password_conn(3, "alice");
  c.port = 2222;
  c.jump = config::Jump::saved(1);
  // Only the id and the login kind differ from c, so the refusal in the last row comes from the
  // key login and not from the road.
  auto keyed = c;
  keyed.id = 4;
  keyed.ssh()->auth = config::AuthKind::Key;
  cat.connections = {jump_a, jump_b, c, keyed};
  auto over_a = *plan::way_of(cat, c);
  // The copy differs from cat only in the jump host of connection 3, saved connection 2 instead of
  // 1, which gives a second road to the same login.
  auto other = cat;
  other.get(3)->jump = config::Jump::saved(2);
  auto over_b = *plan::way_of(other, *other.get(3));
  ssh::Target same{"h", "alice", 2222};
  struct Case {
    const char* name;
    const config::Connection& conn;
    ssh::Target asking;
    std::string way;
    bool want;
  } cases[] = {
      {"same login and road", c, same, over_a, true},
      {"another jump host", c, same, over_b, false},
      {"another port", c, {"h", "alice", 22}, over_a, false},
      {"another user", c, {"h", "bob", 2222}, over_a, false},
      {"reached directly", c, same, "", false},
      {"key login", keyed, same, over_a, false},
  };
  // Every row is judged against cat, where the road leads over jump host a. The user, the port and
  // the road must all match, and an empty road does not pass for a jump.
  for (const auto& k : cases)
    EXPECT_EQ(answers_server_password(cat, k.conn, k.asking, k.way), k.want) << k.name;
}

}  // namespace
}  // namespace tarnwick::session
