// The key hierarchy: password to key-encryption key, the password slot, entries and the MAC.

#include <gtest/gtest.h>

#include "test_util.hpp"
#include "vault/crypto.hpp"
#include "vault/keys.hpp"

namespace tarnwick::vault {
namespace {

using test::bytes;
using test::hex;

// Argon2 needs 8 KiB for each lane, so 64 KiB over four lanes is above the minimum of 32 and still
// quick. The fixed salt makes the derived keys repeatable.
KdfParams cheap_kdf() {
  return KdfParams{"argon2id", 64, 1, 4, B64{std::vector<std::uint8_t>(16, 0x11)}};
}

// A fixed device key, so that the derivation that mixes it in can be compared with a constant.
const std::array<std::uint8_t, 16> kDevice = [] {
  std::array<std::uint8_t, 16> d{};
  d.fill(0x22);
  return d;
}();

// The two results differ only through the device key. A change to a label, or to how the inputs
// are combined, breaks these constants and with them the opening of existing vaults.
TEST(DeriveKek, MatchesAnIndependentDerivationWithAndWithoutDeviceKey) {
  // Values from argon2-cffi and a hand-written HKDF over the same labels.
  auto plain = derive_kek("correct horse battery", cheap_kdf(), std::nullopt);
  auto with_device = derive_kek("correct horse battery", cheap_kdf(), DeviceKeyView(kDevice));
  ASSERT_TRUE(plain.ok());
  ASSERT_TRUE(with_device.ok());
  EXPECT_EQ(hex(plain->bytes), "1f4d4f12ab84edeaa0a381ad20122a363fd6e9e477bd28bda55a3d8453490c63");
  EXPECT_EQ(hex(with_device->bytes),
            "905b5d2937cb641db5b732d6906c782a0669563b5995ec927886458016a1e762");
}

// Several rows break more than one rule to pin which is reported first. With 64, 0, 0 the time
// cost is named before the threads; with 2^30 KiB and 2^24 threads the lower memory bound of 2^27
// is met, and the thread limit is named before the memory limit. The row with 8 * 65 gives 65
// lanes exactly their minimum memory, so that just the thread count is wrong.
TEST(DeriveKek, CostsAreCheckedInOrderAndBounded) {
  struct Case {
    std::uint32_t m_kib, t, p;
    const char* detail;
  } cases[] = {
      {4, 1, 1, "kdf params: memory cost is too small"},
      {31, 1, 4, "kdf params: memory cost is too small"},
      {64, 0, 0, "kdf params: time cost is too small"},
      {64, 1, 0, "kdf params: not enough threads"},
      {1u << 30, 1, 1u << 24, "kdf params: too many threads"},
      {8 * 65, 1, 65, "kdf params: too many threads"},
      {(1u << 20) + 1, 1, 4, "kdf params: memory cost is too large"},
      {UINT32_MAX, 3, 4, "kdf params: memory cost is too large"},
      {64, 17, 4, "kdf params: time cost is too large"},
      {64, UINT32_MAX, 4, "kdf params: time cost is too large"},
  };
  // Starting again from valid parameters keeps the salt and algorithm out of the result: the three
  // costs alone decide it.
  for (const auto& c : cases) {
    KdfParams k = cheap_kdf();
    k.m_kib = c.m_kib;
    k.t = c.t;
    k.p = c.p;
    auto r = derive_kek("correct horse battery", k, std::nullopt);
    ASSERT_FALSE(r.ok()) << c.detail;
    EXPECT_EQ(r.error().kind, Error::Invalid);
    EXPECT_EQ(r.error().detail, c.detail);
  }
}

// The costs are valid here, so the refusal comes from Argon2 itself. Its message must arrive
// unchanged behind the two prefixes.
TEST(DeriveKek, ArgonRefusalIsReported) {
  KdfParams k = cheap_kdf();
  k.salt.bytes.resize(4);
  auto r = derive_kek("correct horse battery", k, std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text(), "vault file is not valid: kdf: Salt is too short");
}

// The smallest record the tests need: no slots, no entries and no MAC, with a fixed id so that
// whatever is bound to the vault can be repeated.
FileV1 record() {
  FileV1 f;
  f.format = "tarnwick-vault";
  f.version = 1;
  f.vault_id.bytes.assign(16, 0x33);
  f.kdf = cheap_kdf();
  return f;
}

// Both old password slots have to go, since one left behind would still open under the old
// password. The foreign slot stays, and the new one is appended after it, which is why later tests
// look for the password slot at the back.
TEST(WrapDek, ReplacesOnlyPasswordSlotsAndOpensOnlyWithTheSameFactors) {
  FileV1 f = record();
  f.slots = {Slot{"master-password", {"password"}, {}, {}}, Slot{"other", {"x"}, {}, {}},
             Slot{"master-password", {"password"}, {}, {}}};
  std::array<std::uint8_t, 32> dek{};
  dek.fill(0x44);
  ASSERT_TRUE(wrap_dek(f, "correct horse battery", dek, DeviceKeyView(kDevice)).ok());
  ASSERT_EQ(f.slots.size(), 2u);
  EXPECT_EQ(f.slots[0].kind, "other");
  EXPECT_EQ(f.slots[1].kind, "master-password");
  EXPECT_EQ(f.slots[1].factors, (std::vector<std::string>{"password", "device"}));
  EXPECT_EQ(f.slots[1].nonce.bytes.size(), 24u);
  // The 32-byte data key plus the 16-byte Poly1305 tag.
  EXPECT_EQ(f.slots[1].wrapped.bytes.size(), 48u);

  auto with_device = derive_kek("correct horse battery", f.kdf, DeviceKeyView(kDevice));
  auto without = derive_kek("correct horse battery", f.kdf, std::nullopt);
  auto opened = unwrap_dek(f, *with_device);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(hex({opened->data(), opened->size()}), hex(dek));
  // Leaving out the device key yields another key-encryption key, so the tag check fails. That
  // looks the same as a mistyped password and is reported as one.
  auto refused = unwrap_dek(f, *without);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, Error::WrongPassword);

  // The slot is bound to its vault.
  FileV1 moved = f;
  // The key was derived before this change, so the refusal can come only from the id bound into
  // the slot, not from a different derivation.
  moved.vault_id.bytes[0] ^= 1;
  EXPECT_EQ(unwrap_dek(moved, *with_device).error().kind, Error::WrongPassword);
  moved = f;
  // With just the foreign slot left there is nothing to try, and the error says so instead of
  // blaming the password.
  moved.slots = {f.slots[0]};
  EXPECT_EQ(unwrap_dek(moved, *with_device).error().detail, "no password slot");
}

// The associated data carries the vault id and the entry name. A ciphertext copied to another name
// or another vault therefore fails its tag check even under the right key.
TEST(Entries, OpenOnlyUnderTheirOwnNameAndVault) {
  std::array<std::uint8_t, 32> key{};
  key.fill(0x55);
  B64 id{std::vector<std::uint8_t>(16, 0x66)};
  B64 other_id{std::vector<std::uint8_t>(16, 0x67)};
  Sealed s = seal(key, bytes("hunter2hunter2"), entry_ad(id, "conn:1:password"));
  EXPECT_EQ(s.nonce.bytes.size(), 24u);
  // The ciphertext is as long as the plaintext, 14 bytes, with a 16-byte tag after it.
  EXPECT_EQ(s.ct.bytes.size(), 14u + 16u);

  auto good = open(key, s.nonce.bytes, s.ct.bytes, entry_ad(id, "conn:1:password"));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->view(), "hunter2hunter2");
  EXPECT_FALSE(open(key, s.nonce.bytes, s.ct.bytes, entry_ad(id, "conn:2:password")));
  EXPECT_FALSE(open(key, s.nonce.bytes, s.ct.bytes, entry_ad(other_id, "conn:1:password")));
  auto ct = s.ct.bytes;
  ct[3] ^= 0x10;
  EXPECT_FALSE(open(key, s.nonce.bytes, ct, entry_ad(id, "conn:1:password")));

  // The same key, text and name must still give a new nonce: repeating one under the same key
  // would reveal how two plaintexts differ.
  Sealed again = seal(key, bytes("hunter2hunter2"), entry_ad(id, "conn:1:password"));
  EXPECT_NE(again.nonce, s.nonce) << "every seal draws a fresh nonce";
}

TEST(SubKeys, EntryAndMacKeysDifferFromEachOtherAndTheDataKey) {
  std::array<std::uint8_t, 32> dek{};
  dek.fill(0x77);
  auto e = entry_key(dek);
  auto m = mac_key(dek);
  EXPECT_NE(hex(e.bytes), hex(m.bytes));
  EXPECT_NE(hex(e.bytes), hex(dek));
}

TEST(Mac, VerifiesOnlyTheRecordItWasComputedFor) {
  FileV1 f = record();
  std::array<std::uint8_t, 32> plain{};
  plain.fill(0x88);
  secure::SecretKey key(plain);
  auto mac = f.compute_mac(key);
  f.mac.bytes.assign(mac.begin(), mac.end());
  EXPECT_TRUE(f.verify_mac(key));

  FileV1 changed = f;
  // Even an entry with nothing in it changes the record, so its name alone must be covered by the
  // MAC.
  changed.entries["x"] = Entry{};
  EXPECT_FALSE(changed.verify_mac(key));

  // At 31 bytes the MAC is a correct prefix and at 33 its first 32 bytes are correct, so a
  // comparison over the common length would wrongly accept both. At 0 such a comparison would have
  // nothing to reject.
  for (std::size_t len : {0u, 31u, 33u}) {
    FileV1 bad = f;
    bad.mac.bytes.resize(len, mac[0]);
    EXPECT_FALSE(bad.verify_mac(key)) << len;
  }
  std::array<std::uint8_t, 32> other{};
  other.fill(0x89);
  EXPECT_FALSE(f.verify_mac(secure::SecretKey(other)));
}

}  // namespace
}  // namespace tarnwick::vault
