// The vault's operations over a real data directory, with cheap key-derivation costs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "test_util.hpp"
#include "testing/full_disk.hpp"
#include "testing/process.hpp"
#include "vault/file_format.hpp"
#include "vault/vault.hpp"

namespace tarnwick::vault {
namespace {

namespace fs = std::filesystem;

// Memory in KiB, passes and lanes, just large enough to be accepted, because nearly each test
// below derives a key several times.
constexpr KdfCost kCheap{64, 1, 4};
constexpr std::string_view kPassword = "correct horse battery";

// The inode tells whether a file was replaced: a save that renames a new file into place changes
// it, and a skipped save does not.
struct Stat {
  ino_t inode = 0;
  unsigned mode = 0;
};
// This follows links, so for a linked vault it describes the target. The mask drops the file-type
// bits and leaves the permissions.
Stat stat_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return {st.st_ino, static_cast<unsigned>(st.st_mode & 0777)};
}

// Folds the three outcomes of a read into one string, so a test can check an error, a missing name
// or a value with a single comparison.
std::string value_of(const Vault& v, std::string_view name) {
  auto r = v.get(name);
  if (!r.ok()) return "error: " + r.error().text();
  if (!r->has_value()) return "none";
  return std::string((*r)->view());
}

// Each test gets its own temporary directory, and the vaults in it go through the real file system
// and the platform's device key store.
class VaultTest : public ::testing::Test {
 protected:
  // The checks in these helpers are the non-fatal kind, because a fatal one can be used only in a
  // function that returns nothing.
  Vault create(std::string_view password = kPassword) {
    auto v = Vault::create(dir(), password, device::platform_device_store(dir()), kCheap);
    EXPECT_TRUE(v.ok()) << v.error().text();
    return std::move(v).value();
  }
  // Reads the file from disk into a second, locked Vault that shares no state with an earlier one,
  // as the next start of the program would.
  Vault reopen() {
    auto v = Vault::open(dir(), device::platform_device_store(dir()));
    EXPECT_TRUE(v.ok()) << v.error().text();
    EXPECT_TRUE(v->has_value());
    return std::move(**v);
  }
  // The data directory is not made in advance, so creating a vault has to make it, and opening one
  // has to cope with its absence.
  fs::path dir() const { return tmp_.path() / "data"; }
  fs::path file() const { return dir() / "vault.json"; }

  testing::TempDir tmp_;
};

// The limit is twelve characters. Twelve three-byte characters, 36 bytes, pass, while eleven
// two-byte ones are refused although their 22 bytes would satisfy a limit counted in bytes.
TEST(CheckPassword, CountsCharactersNotBytes) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {std::string(11, 'a'), false},
      {std::string(12, 'a'), true},
      {[] {
         std::string s;
         for (int i = 0; i < 12; ++i) s += "\xe5\xaf\x86";
         return s;
       }(),
       true},
      {[] {
         std::string s;
         for (int i = 0; i < 11; ++i) s += "\xc3\xa9";
         return s;
       }(),
       false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto r = check_password(c.text);
    EXPECT_EQ(r.ok(), c.ok) << c.text;
    if (!r.ok()) {
      EXPECT_EQ(r.error().kind, Error::PasswordTooShort);
    }
  }
}

TEST_F(VaultTest, CreateWritesAnUnlockedOwnerOnlyVault) {
  // The password is checked before the disk is touched, so a refusal does not leave an empty data
  // directory behind.
  auto too_short = Vault::create(dir(), "short", device::platform_device_store(dir()), kCheap);
  ASSERT_FALSE(too_short.ok());
  EXPECT_EQ(too_short.error().kind, Error::PasswordTooShort);
  EXPECT_FALSE(fs::exists(dir())) << "nothing is written for a refused password";

  Vault v = create();
  EXPECT_FALSE(v.is_locked());
  EXPECT_FALSE(v.device_key_on());
  EXPECT_EQ(stat_of(file()).mode, 0600u);
  const FileV1& f = v.file();
  EXPECT_EQ(f.format, "tarnwick-vault");
  EXPECT_EQ(f.version, 1u);
  EXPECT_EQ(f.vault_id.bytes.size(), 16u);
  EXPECT_EQ(f.kdf.salt.bytes.size(), 16u);
  ASSERT_EQ(f.slots.size(), 1u);
  EXPECT_EQ(f.slots[0].kind, "master-password");
  EXPECT_EQ(f.slots[0].factors, std::vector<std::string>{"password"});
  EXPECT_TRUE(f.entries.empty());
  // The record held in memory and the bytes on disk must agree from the start, since later saves
  // are built from the held one.
  EXPECT_EQ(testing::read_file(file()), f.serialize());
}

TEST_F(VaultTest, CreateMakesItsFolderPrivateUnderAnyUmask) {
  // A mask of 022 would normally give new directories mode 0755. Both the missing parent and the
  // data directory must come out as 0700 regardless.
  const mode_t old = ::umask(022);
  auto v = Vault::create(tmp_.path() / "new" / "data", kPassword,
                         device::platform_device_store(tmp_.path() / "new" / "data"), kCheap);
  ::umask(old);
  // The old mask is already back at this point. It belongs to the whole process, and a fatal check
  // may leave the test early.
  ASSERT_TRUE(v.ok()) << v.error().text();
  EXPECT_EQ(stat_of(tmp_.path() / "new").mode, 0700u);
  EXPECT_EQ(stat_of(tmp_.path() / "new" / "data").mode, 0700u);
}

// Opening a pipe for reading normally blocks until somebody writes to it, and reading /dev/zero
// never ends. Both must fail at once, or the program would hang at start.
TEST_F(VaultTest, AVaultFileThatIsNoFileIsAFailureNotAWait) {
  fs::create_directories(dir());
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  auto piped = Vault::open(dir(), device::platform_device_store(dir()));
  ASSERT_FALSE(piped.ok());
  EXPECT_EQ(piped.error().kind, Error::Io);
  fs::remove(file());
  // The device is reached through a link, so looking at the link itself would not reveal what is
  // behind it.
  fs::create_symlink("/dev/zero", file());
  auto endless = Vault::open(dir(), device::platform_device_store(dir()));
  ASSERT_FALSE(endless.ok());
  EXPECT_EQ(endless.error().kind, Error::Io);
}

TEST_F(VaultTest, NewVaultsGetTheFullCostsByDefault) {
  // Only the record is checked here; the benchmark measures what these costs take.
  auto v = Vault::create(dir(), kPassword, device::platform_device_store(dir()));
  ASSERT_TRUE(v.ok()) << v.error().text();
  // The salt is random, so it is taken from the record itself, and only the algorithm and the
  // costs are really compared.
  EXPECT_EQ(v->file().kdf, (KdfParams{"argon2id", 65536, 3, 4, v->file().kdf.salt}));
}

TEST_F(VaultTest, CreateNeverReplacesSomethingItCannotRuleOut) {
  fs::create_directories(dir());
  // Without any permissions the file cannot be read, yet it is there. Failing to read it must not
  // be taken for its absence.
  testing::write_file(file(), "precious", fs::perms::none);
  auto r = Vault::create(dir(), kPassword, device::platform_device_store(dir()), kCheap);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text(), "a vault file is already at " + file().string());
  // Read permission is given back just so that the test can see the contents are untouched.
  fs::permissions(file(), fs::perms::owner_read);
  EXPECT_EQ(testing::read_file(file()), "precious");

  fs::remove(file());
  // The link points at nothing. A check that follows links would call the path free, and the link
  // would then be lost to the new vault.
  fs::create_symlink(tmp_.path() / "elsewhere", file());
  EXPECT_EQ(
      Vault::create(dir(), kPassword, device::platform_device_store(dir()), kCheap).error().kind,
      Error::Exists);

  // A data "directory" that is a file: the vault's presence cannot be inspected, so no write.
  const fs::path not_dir = tmp_.path() / "plain-file";
  // Looking up a name beneath a plain file fails with an error that is not simply absence, so
  // creation has to give up.
  testing::write_file(not_dir, "x");
  auto blocked = Vault::create(not_dir, kPassword, device::platform_device_store(not_dir), kCheap);
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().kind, Error::Io);
  EXPECT_EQ(testing::read_file(not_dir), "x");
}

TEST_F(VaultTest, OpenFindsNothingOrALockedVault) {
  // A missing vault is a successful result without a value, which lets a caller offer to create
  // one and keep errors for real trouble.
  auto none = Vault::open(dir(), device::platform_device_store(dir()));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());

  create();
  Vault v = reopen();
  EXPECT_TRUE(v.is_locked());
  auto wrong = v.unlock("not the password!");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().kind, Error::WrongPassword);
  EXPECT_TRUE(v.is_locked());
  ASSERT_TRUE(v.unlock(kPassword).ok());
  EXPECT_FALSE(v.is_locked());

  // The byte ff can never occur in UTF-8, so this counts as a file that cannot be read as text.
  // The empty array further down is sound JSON of the wrong shape and is called invalid instead.
  testing::write_file(file(), "{\"format\": \"x\xff\"}");
  auto bad_text = Vault::open(dir(), device::platform_device_store(dir()));
  ASSERT_FALSE(bad_text.ok());
  EXPECT_EQ(bad_text.error().kind, Error::Io);
  testing::write_file(file(), "[]");
  EXPECT_EQ(Vault::open(dir(), device::platform_device_store(dir())).error().kind, Error::Invalid);
}

TEST_F(VaultTest, EntriesWhileUnlockedAndLocked) {
  Vault v = create();
  ASSERT_TRUE(v.put("conn:9:password", "nine").ok());
  ASSERT_TRUE(v.put("conn:10:password", "ten").ok());
  // The explicit length keeps the leading zero byte, at which a plain literal would end. Values
  // are bytes, not text.
  ASSERT_TRUE(v.put("Key:1", std::string("\0bin\xff", 5)).ok());
  // Names come back in byte order: upper-case K sorts before c, and conn:10 before conn:9 because
  // 1 is less than 9.
  EXPECT_EQ(v.ids(), (std::vector<std::string>{"Key:1", "conn:10:password", "conn:9:password"}));
  EXPECT_EQ(value_of(v, "Key:1"), std::string("\0bin\xff", 5));

  // Overwriting an entry has to draw a new nonce. The old one under the same key would link the
  // old and new values to each other.
  const B64 old_nonce = v.file().entries.at("conn:9:password").nonce;
  ASSERT_TRUE(v.put("conn:9:password", "nine again").ok());
  EXPECT_EQ(value_of(v, "conn:9:password"), "nine again");
  EXPECT_NE(v.file().entries.at("conn:9:password").nonce, old_nonce);

  // A save puts a new inode in place, so an unchanged one shows that nothing was written.
  const ino_t before = stat_of(file()).inode;
  ASSERT_TRUE(v.remove("absent").ok());
  EXPECT_EQ(stat_of(file()).inode, before) << "removing a missing name does not rewrite the file";
  ASSERT_TRUE(v.remove("conn:10:password").ok());
  EXPECT_FALSE(v.contains("conn:10:password"));

  // Names are stored in the clear, so a locked vault can still say which entries exist. Reading,
  // writing and removing need the key, and even removing a name that is absent is refused first.
  Vault again = reopen();
  EXPECT_EQ(value_of(again, "absent"), "none");
  EXPECT_EQ(value_of(again, "conn:9:password"), "error: vault is locked");
  EXPECT_EQ(again.put("x", "y").error().kind, Error::Locked);
  EXPECT_EQ(again.remove("x").error().kind, Error::Locked);
  EXPECT_TRUE(again.contains("Key:1"));
  ASSERT_TRUE(again.unlock(kPassword).ok());
  EXPECT_EQ(value_of(again, "conn:9:password"), "nine again");

  // Locking gives up the key but keeps the record, so the names stay available while the values do
  // not.
  again.lock();
  EXPECT_TRUE(again.is_locked());
  EXPECT_EQ(again.ids().size(), 2u);
  EXPECT_EQ(value_of(again, "Key:1"), "error: vault is locked");
}

// Trying a wrong password on a vault that is already open must not cost the user the open session:
// the held key is replaced only on success.
TEST_F(VaultTest, FailedUnlockKeepsAnEarlierKey) {
  Vault v = create();
  ASSERT_TRUE(v.put("a", "value").ok());
  EXPECT_EQ(v.unlock("wrong password!!").error().kind, Error::WrongPassword);
  EXPECT_FALSE(v.is_locked());
  EXPECT_EQ(value_of(v, "a"), "value");
}

TEST_F(VaultTest, EntryThatFailsToOpenIsTampered) {
  Vault v = create();
  ASSERT_TRUE(v.put("a", "value").ok());
  // The change goes in through commit on an unlocked vault, so no new unlock stands between it and
  // the read. The read of b itself has to notice that the entry is out of place.
  FileV1 next = v.file().clone();
  next.entries["b"] = next.entries.at("a");  // moved to another name: its associated data differs
  ASSERT_TRUE(v.commit(std::move(next)).ok());
  EXPECT_EQ(value_of(v, "a"), "value");
  EXPECT_EQ(value_of(v, "b"), "error: vault file was modified outside Tarnwick Terminal");
}

// One change to a sound record and the error it must cause. The exact text matters where one kind
// covers several reasons, and stays null where the kind says enough.
struct Edit {
  const char* name;
  std::function<void(FileV1&)> change;
  Error::Kind kind;
  const char* text = nullptr;  // checked when set
};

// Three layers show up in the expected errors. Unusable headers and costs are refused as such; a
// change that reaches the derived key or the sealed slot makes the slot fail to open, which looks
// like a wrong password; what the slot does not cover is left to the MAC and reported as
// tampering.
TEST_F(VaultTest, EveryMemberOfTheFileIsGuarded) {
  {
    Vault v = create();
    ASSERT_TRUE(v.put("conn:1:password", "secret one").ok());
  }
  const std::string original = testing::read_file(file());
  // The edits are applied to a parsed record and written out without a new MAC, as someone editing
  // the file without the password would have to do.
  const FileV1 base = *FileV1::parse(original);
  // Flipping the lowest bit keeps the length, so the refusal comes from the contents. The checked
  // access throws on an empty field where plain indexing would be undefined.
  auto flip = [](B64& b) { b.bytes.at(0) ^= 0x01; };
  // A memory cost of 72 is as valid as 64 but derives a different key, hence a wrong password,
  // while the huge value is stopped by the limit. An added slot factor is not part of the slot's
  // associated data, so the slot still opens and the MAC has to notice it.
  const Edit edits[] = {
      {"format", [](FileV1& f) { f.format = "tarnwick-safe"; }, Error::Invalid,
       "vault file is not valid: not an Tarnwick Terminal vault"},
      {"version newer", [](FileV1& f) { f.version = 2; }, Error::TooNew},
      {"version 0", [](FileV1& f) { f.version = 0; }, Error::Invalid,
       "vault file is not valid: unsupported version 0"},
      {"vault_id", [&](FileV1& f) { flip(f.vault_id); }, Error::WrongPassword},
      {"kdf.alg", [](FileV1& f) { f.kdf.alg = "scrypt"; }, Error::Invalid,
       "vault file is not valid: unsupported kdf scrypt"},
      {"kdf.m_kib", [](FileV1& f) { f.kdf.m_kib = 72; }, Error::WrongPassword},
      {"kdf.m_kib huge", [](FileV1& f) { f.kdf.m_kib = 0xFFFFFFFF; }, Error::Invalid,
       "vault file is not valid: kdf params: memory cost is too large"},
      {"kdf.t", [](FileV1& f) { f.kdf.t = 2; }, Error::WrongPassword},
      {"kdf.t huge", [](FileV1& f) { f.kdf.t = 1000000; }, Error::Invalid,
       "vault file is not valid: kdf params: time cost is too large"},
      {"kdf.p", [](FileV1& f) { f.kdf.p = 2; }, Error::WrongPassword},
      {"kdf.salt", [&](FileV1& f) { flip(f.kdf.salt); }, Error::WrongPassword},
      {"device_key", [](FileV1& f) { f.device_key = true; }, Error::DeviceKeyMissing},
      {"slot kind", [](FileV1& f) { f.slots[0].kind = "recovery"; }, Error::Invalid,
       "vault file is not valid: no password slot"},
      {"slot factors", [](FileV1& f) { f.slots[0].factors.push_back("device"); }, Error::Tampered},
      {"slot nonce", [&](FileV1& f) { flip(f.slots[0].nonce); }, Error::WrongPassword},
      {"slot nonce length", [](FileV1& f) { f.slots[0].nonce.bytes.pop_back(); },
       Error::WrongPassword},
      {"slot wrapped", [&](FileV1& f) { flip(f.slots[0].wrapped); }, Error::WrongPassword},
      {"extra slot",
       [](FileV1& f) {
         f.slots.push_back(Slot{"other", {}, {}, {}});
       },
       Error::Tampered},
      {"entry nonce", [&](FileV1& f) { flip(f.entries.begin()->second.nonce); }, Error::Tampered},
      {"entry ct", [&](FileV1& f) { flip(f.entries.begin()->second.ct); }, Error::Tampered},
      {"entry renamed",
       [](FileV1& f) {
         f.entries["conn:2:password"] = f.entries.begin()->second;
         f.entries.erase("conn:1:password");
       },
       Error::Tampered},
      {"entry added", [](FileV1& f) { f.entries["new"] = Entry{}; }, Error::Tampered},
      {"entry removed", [](FileV1& f) { f.entries.clear(); }, Error::Tampered},
      {"mac", [&](FileV1& f) { flip(f.mac); }, Error::Tampered},
      {"mac length", [](FileV1& f) { f.mac.bytes.pop_back(); }, Error::Tampered},
  };
  for (const auto& e : edits) {
    // Starting from a fresh clone keeps the edits from adding up, so each error belongs to one
    // change.
    FileV1 changed = base.clone();
    e.change(changed);
    testing::write_file(file(), changed.serialize());
    auto opened = Vault::open(dir(), device::platform_device_store(dir()));
    // Some edits are refused while opening and others only on unlocking. Either will do, as long
    // as an error appears.
    std::optional<Error> got;
    if (!opened.ok()) {
      got = opened.error();
    } else {
      ASSERT_TRUE(opened->has_value());
      auto u = (*opened)->unlock(kPassword);
      if (!u.ok()) got = u.error();
      // In the tampered cases the password was right and the slot did open. The vault must stay
      // locked all the same, so the key may be kept only after the MAC has been checked.
      EXPECT_TRUE((*opened)->is_locked()) << e.name;
    }
    ASSERT_TRUE(got.has_value()) << e.name << " was not noticed";
    EXPECT_EQ(got->kind, e.kind) << e.name << ": " << got->text();
    if (e.text) {
      EXPECT_EQ(got->text(), e.text) << e.name;
    }
  }
  // The control: without it, a password or setup that never worked would let the whole table pass.
  testing::write_file(file(), original);
  Vault v = reopen();
  ASSERT_TRUE(v.unlock(kPassword).ok()) << "the unchanged file still opens";
}

TEST_F(VaultTest, OtherLayoutsAndUnknownMembersOpenAndAreDroppedOnWrite) {
  { create().put("a", "value").value(); }
  std::string text = testing::read_file(file());
  std::string compact;
  // Stripping blanks is harmless here because the strings in this file contain none. Unlocking
  // afterwards shows that the MAC covers the values of the record and not the layout of the text.
  for (char c : text)
    if (c != '\n' && c != ' ') compact += c;
  // Position 1 is just behind the opening brace, so the unknown member comes first and must be
  // skipped whole, nested object included.
  compact.insert(1, "\"comment\":{\"from\":\"a newer tool\"},");
  testing::write_file(file(), compact);
  Vault v = reopen();
  ASSERT_TRUE(v.unlock(kPassword).ok());
  EXPECT_EQ(value_of(v, "a"), "value");
  ASSERT_TRUE(v.put("b", "other").ok());
  // The file is written from the known members, so what the reader skipped is gone after the next
  // save.
  EXPECT_EQ(testing::read_file(file()).find("comment"), std::string::npos);
}

TEST_F(VaultTest, FailedWriteKeepsTheOldFileAndALeftoverIsOverwritten) {
  Vault v = create();
  ASSERT_TRUE(v.put("a", "one").ok());
  const std::string before = testing::read_file(file());
  const fs::path temp = dir() / "vault.json.tmp";
  // A directory under the name of the staging file makes it impossible to create that file, which
  // fails the save on demand. The name has to match the one the vault uses.
  fs::create_directory(temp);
  auto r = v.put("b", "two");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, Error::Io);
  EXPECT_EQ(testing::read_file(file()), before);
  // The new record may replace the held one only after the write succeeded. Otherwise memory would
  // show an entry that the disk lacks, and the next save would bring it back.
  EXPECT_FALSE(v.contains("b")) << "the held record stays as written";

  fs::remove(temp);
  // A leftover from an interrupted save, with wider permissions than a vault may have. It must not
  // block the next save, and its mode 0644 must not carry over to the new file.
  testing::write_file(temp, "half a vault", fs::perms(0644));
  ASSERT_TRUE(v.put("b", "two").ok());
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(stat_of(file()).mode, 0600u);
  Vault again = reopen();
  ASSERT_TRUE(again.unlock(kPassword).ok());
  EXPECT_EQ(value_of(again, "b"), "two");
}

// A write cut short, as on a full disk, leaves the vault as it was and nothing beside it.
TEST_F(VaultTest, AFailedSaveLeavesNoStagingFile) {
  { Vault v = create(); }
  const std::string before = testing::read_file(file());
  Vault v = reopen();
  ASSERT_TRUE(v.unlock(kPassword).ok());
  // The limit leaves room for the old contents and 100 bytes more, so the write starts and then
  // breaks off partway through the 64 KiB value instead of failing at the first byte.
  EXPECT_TRUE(testing::fails_past(before.size() + 100, [&] {
    return v.put("big", std::string(1 << 16, 'x')).ok();
  })) << "the save did not fail";
  EXPECT_EQ(testing::read_file(file()), before);
  // The link itself is examined, so even a dangling one left under that name would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "vault.json.tmp")));
}

// A vault kept elsewhere through a link keeps getting the changes; the link stays.
TEST_F(VaultTest, ALinkedVaultIsWrittenThrough) {
  { Vault v = create(); }
  const fs::path real = tmp_.path() / "synced" / "my-vault.json";
  fs::create_directories(real.parent_path());
  // The real file moves to another directory and a link takes its place, as when a vault is kept
  // in a synced folder.
  fs::rename(file(), real);
  fs::create_symlink(real, file());
  Vault v = reopen();
  ASSERT_TRUE(v.unlock(kPassword).ok());
  ASSERT_TRUE(v.put("a", "kept").ok());
  // Renaming the new file over the path as given would replace the link with a plain file, and the
  // copy in the other folder would silently stop changing.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(stat_of(real).mode, 0600u);
  // Staging beside the target keeps the rename within one file system, which it needs to be
  // atomic. This checks that nothing is left in that folder.
  EXPECT_FALSE(fs::exists(real.parent_path() / "my-vault.json.tmp"));
  Vault again = reopen();
  ASSERT_TRUE(again.unlock(kPassword).ok());
  EXPECT_EQ(value_of(again, "a"), "kept");
}

// Two programs saving one vault at once while a third reads it: every read finds a whole vault,
// and both killed at any moment leave a whole vault behind.
TEST_F(VaultTest, TwoWritersAndAReaderNeverSeeATornVault) {
  {
    // The first vault goes out of scope before the forks, so the children do not inherit an open
    // one.
    Vault v = create();
    ASSERT_TRUE(v.put("seed", "kept").ok());
  }
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = ::fork();
      ASSERT_GE(writers[w], 0);
      // The parent goes on to start the next writer. The child falls through into the loop below
      // and never returns from it.
      if (writers[w] != 0) continue;
      Vault v = reopen();
      // The child must leave with _exit: returning or exiting normally would run the parent's
      // cleanup in the child and could remove the directory under test.
      if (!v.unlock(kPassword).ok()) _exit(2);
      const std::string name = "writer" + std::to_string(w);
      // The sizes swing between 1000 and 20999 bytes, so the file keeps growing and shrinking. A
      // writer that overwrote in place would leave a tail or a gap for the reader to find.
      for (int i = 0;; ++i)
        if (!v.put(name, std::string(1000 + (i * 997) % 20000, static_cast<char>('a' + w))).ok())
          _exit(3);  // a save that failed
    }
    // Every rename puts a new file in place: count the versions seen, not the time spent.
    int versions = 0, torn = 0;
    ino_t last = 0;
    // The deadline keeps the test from hanging if the writers stop saving. The count of versions
    // checked later then reports it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (versions < 300 && std::chrono::steady_clock::now() < give_up) {
      const std::string text = testing::read_file(file());
      if (!FileV1::parse(text).ok()) ++torn;
      // The read and this stat may meet different versions, which does no harm: one looks for torn
      // text, the other counts replacements.
      struct stat st {};
      if (::stat(file().c_str(), &st) == 0 && st.st_ino != last) {
        last = st.st_ino;
        ++versions;
      }
    }
    // The kill cannot be caught, so it lands wherever each writer happens to be, including in the
    // middle of a save. Both are stopped before any check can leave the test.
    for (pid_t pid : writers) ::kill(pid, SIGKILL);
    for (pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      // A writer that gave up by itself shows here as a normal exit. On Linux the raw status holds
      // the exit code shifted by eight bits, so a failed save prints 768.
      EXPECT_TRUE(WIFSIGNALED(status)) << "a writer stopped on its own, status " << status;
    }
    EXPECT_GE(versions, 300) << "the writers saved too little to tell";
    EXPECT_EQ(torn, 0) << "reads that found a torn vault";
    Vault after = reopen();
    ASSERT_TRUE(after.unlock(kPassword).ok()) << "the vault left behind is not whole";
    // The seed was on disk before either writer opened the vault, so it must survive whichever of
    // them saved last.
    EXPECT_EQ(value_of(after, "seed"), "kept");
  }
}

TEST_F(VaultTest, ChangePasswordKeepsEntries) {
  Vault v = create();
  ASSERT_TRUE(v.put("a", "kept").ok());
  const B64 old_salt = v.file().kdf.salt;

  // Both arguments are bad here, which pins the order: the length of the new password is judged
  // before the old password is tried.
  EXPECT_EQ(v.change_password("wrong password!!", "short").error().kind, Error::PasswordTooShort);
  EXPECT_EQ(v.change_password("wrong password!!", "a new long password").error().kind,
            Error::WrongPassword);
  ASSERT_TRUE(v.change_password(kPassword, "a new long password").ok());
  // A new password gets a new salt, so its derived key has nothing in common with the old one. The
  // costs stay those the vault was made with.
  EXPECT_NE(v.file().kdf.salt, old_salt);
  EXPECT_EQ(v.file().kdf.m_kib, kCheap.m_kib);

  // Checked on a fresh copy from disk, since the vault in hand still holds its key and would read
  // entries either way.
  Vault again = reopen();
  EXPECT_EQ(again.unlock(kPassword).error().kind, Error::WrongPassword);
  ASSERT_TRUE(again.unlock("a new long password").ok());
  EXPECT_EQ(value_of(again, "a"), "kept");
}

TEST_F(VaultTest, VerifyPasswordNeedsAnUnlockedVault) {
  create();
  Vault v = reopen();
  // Even the right password is refused while locked, so this call cannot serve as a way to test
  // passwords without unlocking.
  EXPECT_EQ(v.verify_password(kPassword).error().kind, Error::Locked);
  ASSERT_TRUE(v.unlock(kPassword).ok());
  EXPECT_TRUE(v.verify_password(kPassword).ok());
  EXPECT_EQ(v.verify_password("wrong password!!").error().kind, Error::WrongPassword);
}

TEST_F(VaultTest, DeviceKeyOnOffAndRecovery) {
  Vault v = create();
  ASSERT_TRUE(v.put("a", "value").ok());
  // Without a device key there is no code to show. That is a success without a value, not an
  // error.
  EXPECT_FALSE(v.recovery_code(kPassword)->has_value());
  EXPECT_EQ(v.enable_device_key("wrong password!!").error().kind, Error::WrongPassword);

  auto code = v.enable_device_key(kPassword);
  ASSERT_TRUE(code.ok()) << code.error().text();
  EXPECT_TRUE(v.device_key_on());
  EXPECT_EQ(v.file().slots.back().factors, (std::vector<std::string>{"password", "device"}));
  // The test reaches the key file through a store of its own, which works because the platform's
  // store keeps its keys in this same directory here.
  FileStore store(dir());
  const fs::path key_file = store.path(v.file().vault_id.bytes);
  EXPECT_EQ(stat_of(key_file).mode, 0600u);
  // The code can be shown again later and must stay the same, for the user may have written down
  // the first one.
  auto shown = v.recovery_code(kPassword);
  ASSERT_TRUE(shown.ok() && shown->has_value());
  EXPECT_EQ((*shown)->text(), code->text());

  {
    Vault again = reopen();
    ASSERT_TRUE(again.unlock(kPassword).ok());
    EXPECT_EQ(value_of(again, "a"), "value");
    // The password alone no longer opens the slot.
    Vault bare = reopen();
    // Passing no device key explicitly bypasses the store, so the slot itself is shown to need
    // both factors.
    EXPECT_EQ(bare.unlock_with(kPassword, std::nullopt).error().kind, Error::WrongPassword);
  }

  // Removing the key file imitates a vault copied to another computer, where the password is right
  // but the second factor is absent.
  fs::remove(key_file);
  Vault moved = reopen();
  EXPECT_EQ(moved.unlock(kPassword).error().kind, Error::DeviceKeyMissing);
  // A malformed code is told apart from a wrong password. The next check uses a good code with a
  // bad password and gets the other error.
  EXPECT_EQ(moved.unlock_with_recovery(kPassword, "TRN1-AAAA").error().kind,
            Error::BadRecoveryCode);
  EXPECT_EQ(moved.unlock_with_recovery("wrong password!!", code->text()).error().kind,
            Error::WrongPassword);
  std::string typed;
  // The code is entered as people type it, in lower case and without dashes, and must be read as
  // the same key.
  for (char c : code->text())
    if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(moved.unlock_with_recovery(kPassword, typed).ok());
  EXPECT_EQ(value_of(moved, "a"), "value");
  EXPECT_TRUE(fs::exists(key_file)) << "recovery puts the device key back";
  // A plain unlock working on a fresh copy shows that the key put back is the right one, not
  // merely that a file exists.
  Vault after = reopen();
  EXPECT_TRUE(after.unlock(kPassword).ok());

  // Turning the device key off wraps the data key under the password alone and removes the key
  // file, which has no further use.
  ASSERT_TRUE(moved.disable_device_key(kPassword).ok());
  EXPECT_FALSE(moved.device_key_on());
  EXPECT_EQ(moved.file().slots.back().factors, std::vector<std::string>{"password"});
  EXPECT_FALSE(fs::exists(key_file));
  Vault plain = reopen();
  ASSERT_TRUE(plain.unlock(kPassword).ok());
  // The code would mix a device key into the derivation, and the slot no longer expects one, so
  // the result is the wrong key.
  EXPECT_EQ(plain.unlock_with_recovery(kPassword, code->text()).error().kind, Error::WrongPassword)
      << "a recovery code is no use once the device key is off";
}

TEST_F(VaultTest, DeviceKeyFileOfTheWrongLengthOffersRecovery) {
  Vault v = create();
  auto code = v.enable_device_key(kPassword);
  ASSERT_TRUE(code.ok());
  const fs::path key_file = FileStore(dir()).path(v.file().vault_id.bytes);
  // Nine bytes cannot be a 16-byte key. The damaged file is treated as a missing key, so the user
  // is led to the recovery code and not to an error without a way out.
  testing::write_file(key_file, "too short");
  Vault again = reopen();
  EXPECT_EQ(again.unlock(kPassword).error().kind, Error::DeviceKeyMissing);
  ASSERT_TRUE(again.unlock_with_recovery(kPassword, code->text()).ok());
  // Recovery overwrites the damaged file with a key of full length.
  EXPECT_EQ(fs::file_size(key_file), 16u);
}

// Enabling again draws a new device key and wraps the vault under it. The first code carries the
// old key and must stop working, which is how a lost code is replaced.
TEST_F(VaultTest, EnablingTwiceRetiresTheFirstCode) {
  Vault v = create();
  auto first = v.enable_device_key(kPassword);
  auto second = v.enable_device_key(kPassword);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(first->text(), second->text());
  Vault again = reopen();
  EXPECT_EQ(again.unlock_with_recovery(kPassword, first->text()).error().kind,
            Error::WrongPassword);
  EXPECT_TRUE(again.unlock_with_recovery(kPassword, second->text()).ok());
}

TEST_F(VaultTest, FailedEnableRestoresTheStore) {
  Vault v = create();
  auto first = v.enable_device_key(kPassword);
  ASSERT_TRUE(first.ok());
  const std::string file_before = testing::read_file(file());
  const fs::path key_file = FileStore(dir()).path(v.file().vault_id.bytes);
  const std::string key_before = testing::read_file(key_file);

  // The blocked staging file makes the save of the vault fail while the key store still works, so
  // the two could drift apart.
  fs::create_directory(dir() / "vault.json.tmp");
  auto failed = v.enable_device_key(kPassword);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, Error::Io);
  EXPECT_EQ(testing::read_file(file()), file_before);
  // The vault on disk is still wrapped under the first device key. Had the new key stayed in the
  // store, the ordinary unlock would fail from then on.
  EXPECT_EQ(testing::read_file(key_file), key_before);
  fs::remove(dir() / "vault.json.tmp");
  // With the key file gone, the first code has to do the work, which shows that it still fits the
  // vault.
  fs::remove(key_file);
  Vault again = reopen();
  EXPECT_TRUE(again.unlock_with_recovery(kPassword, first->text()).ok());

  // With the device key off, a failed enable leaves no key behind.
  ASSERT_TRUE(again.disable_device_key(kPassword).ok());
  // This time there was no earlier key to put back, so undoing the change means removing the file.
  fs::create_directory(dir() / "vault.json.tmp");
  EXPECT_FALSE(again.enable_device_key(kPassword).ok());
  EXPECT_FALSE(fs::exists(key_file));
}

// A store that cannot load or save but does not fail on removal, like a keyring that is closed.
class BrokenStore : public DeviceKeyStore {
 public:
  // An error is not the same as an empty result. The empty one means that no key is stored and
  // points to recovery; an error means that nobody can tell.
  base::Result<std::optional<base::SecretBytes>, std::string> load(VaultId) override {
    return base::err(std::string("keyring is closed"));
  }
  base::Result<void, std::string> save(VaultId, std::span<const std::uint8_t, 16>) override {
    return base::err(std::string("keyring is closed"));
  }
  base::Result<void, std::string> remove(VaultId) override { return base::Ok{}; }
};

TEST_F(VaultTest, StoreFailuresAreReportedAsSuch) {
  // Creating the vault succeeds even with this store, because a new vault starts without a device
  // key. The failure appears only when a key has to be saved.
  EXPECT_EQ(Vault::create(tmp_.path() / "other", kPassword, std::make_unique<BrokenStore>(), kCheap)
                ->enable_device_key(kPassword)
                .error()
                .text(),
            "device key store: keyring is closed");
  std::string code;
  {
    // This vault is made with the working store, so the file really needs a device key when the
    // broken store takes over.
    Vault v = create();
    auto c = v.enable_device_key(kPassword);
    ASSERT_TRUE(c.ok());
    code = c->text();
  }
  auto opened = Vault::open(dir(), std::make_unique<BrokenStore>());
  ASSERT_TRUE(opened.ok() && opened->has_value());
  Vault& v = **opened;
  EXPECT_EQ(v.unlock(kPassword).error().text(), "device key store: keyring is closed");
  // The code opens the vault even when the key cannot be kept on this computer.
  EXPECT_EQ(v.unlock_with_recovery(kPassword, code).error().kind, Error::DeviceStore);
  // The call reports an error and yet leaves the vault open, so a caller has to ask is_locked and
  // not judge by the result alone.
  EXPECT_FALSE(v.is_locked());
}

TEST_F(VaultTest, MovesToAnotherThreadAndBack) {
  create().put("a", "value").value();
  Vault v = reopen();
  std::optional<Vault> back;
  // The lambda owns the vault and is mutable so that it can move it out again. Unlocking, the slow
  // part, thus runs away from the first thread, and the key travels back inside the vault.
  std::thread job([lent = std::move(v), &back]() mutable {
    if (lent.unlock(kPassword).ok()) back.emplace(std::move(lent));
  });
  // Joining comes before the result is read; until then the other thread may still be writing it.
  job.join();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(value_of(*back, "a"), "value");
}

TEST_F(VaultTest, DestroyRemovesTheVaultAndItsDeviceKey) {
  // Destroying where nothing exists succeeds, so a caller need not check first and may repeat the
  // call.
  ASSERT_TRUE(Vault::destroy(dir(), *device::platform_device_store(dir())).ok())
      << "no vault: nothing to do";
  Vault v = create();
  ASSERT_TRUE(v.enable_device_key(kPassword).ok());
  // The path depends on the vault's id, so it is taken while the record is still at hand.
  const fs::path key_file = FileStore(dir()).path(v.file().vault_id.bytes);
  ASSERT_TRUE(fs::exists(key_file));
  ASSERT_TRUE(Vault::destroy(dir(), *device::platform_device_store(dir())).ok());
  EXPECT_FALSE(fs::exists(file()));
  // The device key has to go together with the vault: once the file holding the id is gone,
  // nothing on disk tells which key belonged to it.
  EXPECT_FALSE(fs::exists(key_file));
  auto none = Vault::open(dir(), device::platform_device_store(dir()));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
}

}  // namespace
}  // namespace tarnwick::vault
