// Published test vectors for every primitive the vault is built from, and the fixed labels.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "test_util.hpp"
#include "vault/b64.hpp"
#include "vault/crypto.hpp"
#include "vault/derivation_memory.hpp"
#include "vault/keys.hpp"

namespace tarnwick::vault {
namespace {

using test::bytes;
using test::hex;
using test::unhex;

// The costs are given as memory in KiB, passes and lanes. The size of the output span sets the
// length of the tag, which Argon2 also hashes, so a shorter span would not give a prefix of this
// value.
TEST(Argon2id, Rfc9106VectorWithFourLanes) {
  // RFC 9106 section 5.3.
  auto password = std::vector<std::uint8_t>(32, 0x01);
  auto salt = std::vector<std::uint8_t>(16, 0x02);
  auto secret = std::vector<std::uint8_t>(8, 0x03);
  auto ad = std::vector<std::uint8_t>(12, 0x04);
  std::array<std::uint8_t, 32> out{};
  ASSERT_TRUE(crypto::argon2id(password, salt, {32, 3, 4}, out, secret, ad).ok());
  EXPECT_EQ(hex(out), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
}

// Argon2 hashes the lengths of the secret and associated data even when they are empty, so this
// digest differs from the one above although password, salt and costs are the same.
TEST(Argon2id, WithoutSecretOrAssociatedData) {
  // As the vault calls it; value from an independent Argon2id (argon2-cffi).
  auto password = std::vector<std::uint8_t>(32, 0x01);
  auto salt = std::vector<std::uint8_t>(16, 0x02);
  std::array<std::uint8_t, 32> out{};
  ASSERT_TRUE(crypto::argon2id(password, salt, {32, 3, 4}, out).ok());
  EXPECT_EQ(hex(out), "03aab965c12001c9d7d0d2de33192c0494b684bb148196d73c1df1acaf6d0c2e");
}

// These are the costs a new vault gets by default, so a fault that shows up only with large
// working memory is caught here and not by the small vectors.
TEST(Argon2id, AtTheVaultsOwnCost) {
  // 64 MiB in four lanes: the working memory spans many huge pages. Value from the reference
  // implementation's command-line tool.
  std::array<std::uint8_t, 32> out{};
  ASSERT_TRUE(crypto::argon2id(bytes("correct horse battery"), bytes("saltsaltsaltsalt"),
                               {65536, 3, 4}, out)
                  .ok());
  EXPECT_EQ(hex(out), "b1902c34ae601a143d5c297ce98678f29dbdb234b790e2e20f3879df2759acd1");
}

TEST(Argon2id, WorkingMemoryTheSystemRefusesIsNoBlock) {
  // The pointer starts out as its own address, which is not null. The null check after the refused
  // request thus proves that the call cleared it.
  std::uint8_t* memory = reinterpret_cast<std::uint8_t*>(&memory);
  EXPECT_NE(crypto::map_derivation_memory(&memory, SIZE_MAX - 4096), 0);
  EXPECT_EQ(memory, nullptr);
  // 3 MiB is not a whole number of 2 MiB huge pages, so rounding the size down would leave the
  // last byte written below outside the mapping.
  ASSERT_EQ(crypto::map_derivation_memory(&memory, 3 << 20), 0);
  ASSERT_NE(memory, nullptr);
  memory[0] = 1;
  memory[(3 << 20) - 1] = 2;  // the whole size asked for is there
  // The size has to be the one that was mapped, for the pointer alone does not tell how much to
  // release.
  crypto::unmap_derivation_memory(memory, 3 << 20);
}

// Five bytes are below Argon2's minimum of eight. The words matter because derive_kek passes them
// on in its own error.
TEST(Argon2id, RefusesSaltShorterThanTheStandardAllows) {
  std::array<std::uint8_t, 32> out{};
  auto r = crypto::argon2id(bytes("password"), bytes("short"), {32, 1, 1}, out);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Salt is too short");
}

// The 42 bytes asked for are more than one SHA-256 block of 32, so the expansion has to chain a
// second block and cut it to 10 bytes. The second case covers an empty salt, for which HKDF uses
// 32 zero bytes.
TEST(Hkdf, Rfc5869Vectors) {
  struct Case {
    const char* name;
    std::string salt, info, okm;
  } cases[] = {
      {"basic", "000102030405060708090a0b0c", "f0f1f2f3f4f5f6f7f8f9",
       "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
      {"no salt, no info", "", "",
       "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
  };
  const std::vector<std::uint8_t> ikm(22, 0x0b);
  for (auto& c : cases) {
    std::vector<std::uint8_t> out(42);
    crypto::hkdf_sha256(unhex(c.salt), ikm, unhex(c.info), out);
    EXPECT_EQ(hex(out), c.okm) << c.name;
  }
}

// Both keys are shorter than the 64-byte block of SHA-256, so they are padded with zeros and not
// hashed first.
TEST(Hmac, Rfc4231Vectors) {
  EXPECT_EQ(hex(crypto::hmac_sha256(std::vector<std::uint8_t>(20, 0x0b), bytes("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(hex(crypto::hmac_sha256(bytes("Jefe"), bytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(hex(crypto::sha256(bytes("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Input made of zero bytes shows that the length comes from the span and not from a terminator.
  EXPECT_EQ(hex(crypto::sha256(std::vector<std::uint8_t>(16, 0))),
            "374708fff7719dd5979ec875d56cd2286f6d3cf7ec317a3b25632aab28ec37bb");
}

// One published vector shared by the tests below. The sealed text is the ciphertext with its
// 16-byte tag at the end, the order in which the vault stores it too.
struct AeadVector {
  std::array<std::uint8_t, 32> key{};
  std::array<std::uint8_t, 24> nonce{};
  std::vector<std::uint8_t> ad = unhex("50515253c0c1c2c3c4c5c6c7");
  std::string plaintext =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the "
      "future, sunscreen would be it.";
  std::string sealed =
      "bd6d179d3e83d43b9576579493c0e939572a1700252bfaccbed2902c21396cbb731c7f1b0b4aa6440bf3a82f4"
      "eda7e39ae64c6708c54c216cb96b72e1213b4522f8c9ba40db5d945b11b69b982c1bb9e3f3fac2bc369488f76"
      "b2383565d3fff921f9664c97637da9768812f615c68b13b52ec0875924c1c7987947deafd8780acf49";
  // The key runs from 0x80 to 0x9f and the nonce from 0x40 to 0x57, as the vector prescribes.
  AeadVector() {
    for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(0x80 + i);
    for (int i = 0; i < 24; ++i) nonce[i] = static_cast<std::uint8_t>(0x40 + i);
  }
};

// The nonce is passed in here, so sealing is repeatable and can be compared with a constant,
// unlike the vault's own seal, which draws one.
TEST(XChaCha20Poly1305, PublishedVectorSealsAndOpens) {
  // draft-irtf-cfrg-xchacha, appendix A.3.1.
  AeadVector v;
  EXPECT_EQ(hex(crypto::xchacha_seal(v.key, v.nonce, bytes(v.plaintext), v.ad)), v.sealed);
  auto opened = crypto::xchacha_open(v.key, v.nonce, unhex(v.sealed), v.ad);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->view(), v.plaintext);
}

TEST(XChaCha20Poly1305, AnyChangeFailsToOpen) {
  AeadVector v;
  auto ct = unhex(v.sealed);
  auto nonce = std::vector<std::uint8_t>(v.nonce.begin(), v.nonce.end());
  // The bytes come in by value, so each check changes one bit of a copy and the next starts from
  // the intact original.
  auto flip = [](std::vector<std::uint8_t> b, std::size_t i) {
    b[i] ^= 1;
    return b;
  };
  EXPECT_FALSE(crypto::xchacha_open(v.key, nonce, flip(ct, 0), v.ad));
  // The last byte belongs to the tag, while byte 0 above belongs to the ciphertext.
  EXPECT_FALSE(crypto::xchacha_open(v.key, nonce, flip(ct, ct.size() - 1), v.ad));
  // XChaCha20 uses the first 16 nonce bytes to derive a subkey and the last 8 in the stream
  // itself. Byte 23 checks that this tail is not ignored.
  EXPECT_FALSE(crypto::xchacha_open(v.key, flip(nonce, 23), ct, v.ad));
  EXPECT_FALSE(crypto::xchacha_open(v.key, nonce, ct, flip(v.ad, 0)));
  EXPECT_FALSE(crypto::xchacha_open(
      v.key, std::vector<std::uint8_t>(nonce.begin(), nonce.end() - 1), ct, v.ad))
      << "a 23-byte nonce is refused outright";
  // Fifteen bytes cannot hold even a tag. Without a length check, subtracting 16 from the size
  // would wrap round to a huge number.
  EXPECT_FALSE(crypto::xchacha_open(v.key, nonce, std::vector<std::uint8_t>(15), v.ad));
}

TEST(ConstantTimeCompare, EveryPositionCounts) {
  std::array<std::uint8_t, 32> a{}, b{};
  EXPECT_TRUE(crypto::equal_32(a, b));
  for (std::size_t i : {0u, 17u, 31u}) {
    // Resetting the copy leaves exactly one differing byte each time, so a loop that skips the
    // first, a middle or the last position is caught.
    b = a;
    b[i] = 0x80;
    EXPECT_FALSE(crypto::equal_32(a, b)) << i;
  }
}

// The last row is the one that tells the alphabets apart: fb ff bf splits into the six-bit values
// 62, 63, 62, 63, which are + and / in the standard form but - and _ in the URL form.
TEST(Base64, Rfc4648VectorsBothWays) {
  struct Case {
    std::string plain, standard, url;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/", "-_-_"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(b64::encode(bytes(c.plain)), c.standard);
    EXPECT_EQ(b64::encode_url_nopad(bytes(c.plain)), c.url);
    auto back = b64::decode(c.standard);
    ASSERT_TRUE(back.ok()) << c.standard;
    EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
  }
}

// Each byte string must have one accepted spelling. In Zh== the h stands for 33, binary 100001,
// whose low four bits belong to no byte and must be zero; g, which is 32, is the accepted
// spelling. In Zm9= the 9 stands for 61 and leaves a stray low bit in the same way. A single
// leftover symbol, as in Zm9vY, carries six bits and cannot make a byte.
TEST(Base64, OnlyTheCanonicalStandardFormIsRead) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Zg", "Invalid padding"},
      {"Zm8", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zm9v====", "Invalid padding"},
      {"Z", "Invalid input length: 1"},
      {"Zm9vY", "Invalid input length: 5"},
      {"Zm9v\nYmFy", "Invalid symbol 10, offset 4."},
      {"Zm 9v", "Invalid symbol 32, offset 2."},
      {"-_-_", "Invalid symbol 45, offset 0."},
      {"Zm=v", "Invalid symbol 61, offset 2."},
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
  };
  for (auto& c : cases) {
    auto r = b64::decode(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
}

TEST(Labels, AreFixedForever) {
  // Every existing vault depends on these bytes; a change here locks users out of their data.
  EXPECT_EQ(labels::kKek, "tarnwick-vault-kek-v1");
  EXPECT_EQ(labels::kEntries, "tarnwick-vault-entries-v1");
  EXPECT_EQ(labels::kManifest, "tarnwick-vault-manifest-v1");
  EXPECT_EQ(labels::kSlotPrefix, "tarnwick-slot");
  EXPECT_EQ(labels::kEntryPrefix, "tarnwick-entry");
  // The lengths guard against a label that takes in its terminating zero, which would change the
  // derived bytes while the text still looked the same.
  EXPECT_EQ(labels::kKek.size(), 21u);
  EXPECT_EQ(labels::kEntries.size(), 25u);
  EXPECT_EQ(labels::kManifest.size(), 26u);
  EXPECT_EQ(labels::kSlotPrefix.size(), 13u);
  EXPECT_EQ(labels::kEntryPrefix.size(), 14u);
}

// A zero byte stands on each side of the raw id. For the slot that makes 13 + 1 + 16 + 1 + 15 = 46
// bytes, and the 32 letters a are the hex of sixteen 0xAA bytes.
TEST(AssociatedData, LayoutOfSlotAndEntry) {
  B64 id{std::vector<std::uint8_t>(16, 0xAA)};
  auto slot = slot_ad(id, "master-password");
  EXPECT_EQ(slot.size(), 46u);
  EXPECT_EQ(hex(slot), hex(bytes("tarnwick-slot")) + "00" + std::string(32, 'a') + "00" +
                           hex(bytes("master-password")));
  EXPECT_EQ(hex(entry_ad(id, "conn:1:password")), hex(bytes("tarnwick-entry")) + "00" +
                                                      std::string(32, 'a') + "00" +
                                                      hex(bytes("conn:1:password")));
}

// Sixteen hex digits hold 64 bits, so a repeat among 64 draws would point to a broken random
// source and not to chance.
TEST(RandomId, SixteenLowerHexDigitsAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    auto id = random_id();
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace tarnwick::vault
