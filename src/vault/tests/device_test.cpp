// The device-key store (file and memory) and the printable recovery code.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_util.hpp"
#include "testing/process.hpp"
#include "vault/device_store.hpp"
#include "vault/recovery_code.hpp"

namespace tarnwick::vault {
namespace {

namespace fs = std::filesystem;
using test::hex;
using test::unhex;

std::array<std::uint8_t, 16> key_of(std::string_view h) {
  std::array<std::uint8_t, 16> k{};
  auto v = unhex(h);
  std::copy(v.begin(), v.end(), k.begin());
  return k;
}

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(RecoveryCode, GoldenCodes) {
  struct Case {
    const char* key;
    const char* code;
  } cases[] = {
      {"00000000000000000000000000000000", "TRN1-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AA5S"},
      {"000102030405060708090a0b0c0d0e0f", "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89A"},
      {"ffffffffffffffffffffffffffffffff", "TRN1-9999-9999-9999-9999-9999-9999-97PA"},
  };
  for (const auto& c : cases) {
    auto key = key_of(c.key);
    EXPECT_EQ(RecoveryCode::encode(key).text(), c.code);
    auto back = RecoveryCode::decode(c.code);
    ASSERT_TRUE(back.has_value()) << c.code;
    EXPECT_EQ(hex({back->data(), back->size()}), c.key);
  }
}

TEST(RecoveryCode, ReadsWhatAPersonMightType) {
  const std::string key = "000102030405060708090a0b0c0d0e0f";
  for (const char* typed : {
           "trn1-aaas-ea2e-awda-qcak-bjfs-2djq-b89a", "TRN1AAASEA2EAWDAQCAKBJFS2DJQB89A",
           "  \t TRN1 - AAAS EA2E--AWDA QCAK BJFS 2DJQ B89A \n",
           "AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89A",
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89R",  // last place: only its first bit counts
       }) {
    auto back = RecoveryCode::decode(typed);
    ASSERT_TRUE(back.has_value()) << typed;
    EXPECT_EQ(hex({back->data(), back->size()}), key) << typed;
  }
}

TEST(RecoveryCode, RefusesDamagedCodes) {
  for (const char* bad : {
           "TRN1-AAAT-EA2E-AWDA-QCAK-BJFS-2DJQ-B89A",       // changed symbol: check byte fails
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89S",       // last place, other half
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ",            // a group missing
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89A-AAAA",  // a group too many
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B890",       // digit 0 is not a symbol
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ\tB89A",      // tab inside
           "TRN1-AAAS-EA2E-AWDA-QCAK-BJFS-2DJQ-B89\xc3\x81",
           "",
       }) {
    EXPECT_FALSE(RecoveryCode::decode(bad).has_value()) << bad;
  }
}

TEST(RecoveryCode, EveryKeyRoundTrips) {
  for (int i = 0; i < 200; ++i) {
    std::array<std::uint8_t, 16> key{};
    for (std::size_t b = 0; b < key.size(); ++b)
      key[b] = static_cast<std::uint8_t>(i * 37 + b * 101);
    auto code = RecoveryCode::encode(key);
    ASSERT_EQ(code.text().size(), 39u);
    auto back = RecoveryCode::decode(code.text());
    ASSERT_TRUE(back.has_value()) << code.text();
    EXPECT_EQ(hex({back->data(), back->size()}), hex(key));
  }
}

TEST(DeviceKeyName, UrlSafeWithoutPadding) {
  EXPECT_EQ(device_key_name(std::vector<std::uint8_t>(16, 0)),
            "device-key-" + std::string(22, 'A'));
  EXPECT_EQ(device_key_name(unhex("fbff00000000000000000000000003fe")),
            "device-key--_8AAAAAAAAAAAAAAAAD_g");
  FileStore store("/data");
  EXPECT_EQ(store.path(std::vector<std::uint8_t>(16, 0)),
            fs::path("/data/device-key-AAAAAAAAAAAAAAAAAAAAAA.key"));
}

TEST(FileStore, SavesLoadsAndRemovesOwnerOnlyKeyFiles) {
  testing::TempDir tmp;
  const fs::path dir = tmp / "not-yet" / "data";
  FileStore store(dir);
  const std::vector<std::uint8_t> id(16, 0x42);
  const auto key = key_of("00112233445566778899aabbccddeeff");

  auto none = store.load(id);
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_FALSE(none->has_value());

  ASSERT_TRUE(store.save(id, key).ok());
  EXPECT_EQ(mode_of(store.path(id)), 0600u);
  EXPECT_EQ(testing::read_file(store.path(id)), std::string(key.begin(), key.end()));
  auto loaded = store.load(id);
  ASSERT_TRUE(loaded.ok() && loaded->has_value());
  EXPECT_EQ(hex({(*loaded)->data(), 16}), hex(key));

  // A key file that someone opened up is closed again by the next save.
  ASSERT_EQ(::chmod(store.path(id).c_str(), 0644), 0);
  ASSERT_TRUE(store.save(id, key_of("ffeeddccbbaa99887766554433221100")).ok());
  EXPECT_EQ(mode_of(store.path(id)), 0600u);
  EXPECT_FALSE(fs::exists(store.path(id).string() + ".tmp"));

  ASSERT_TRUE(store.remove(id).ok());
  EXPECT_FALSE(fs::exists(store.path(id)));
  EXPECT_TRUE(store.remove(id).ok()) << "removing a missing key is no failure";
}

TEST(FileStore, KeyFileOfTheWrongLengthCountsAsMissing) {
  testing::TempDir tmp;
  FileStore store(tmp.path());
  const std::vector<std::uint8_t> id(16, 0x01);
  for (std::size_t len : {0u, 15u, 17u}) {
    testing::write_file(store.path(id), std::string(len, 'k'));
    auto r = store.load(id);
    ASSERT_TRUE(r.ok()) << len;
    EXPECT_FALSE(r->has_value()) << len;
  }
}

TEST(FileStore, UnreadableKeyFileIsAFailure) {
  testing::TempDir tmp;
  FileStore store(tmp.path());
  const std::vector<std::uint8_t> id(16, 0x02);
  fs::create_directory(store.path(id));
  auto r = store.load(id);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), std::error_code(EISDIR, std::generic_category()).message());
}

TEST(FileStore, TheFolderItMakesIsPrivateAndAPipeIsRefused) {
  testing::TempDir tmp;
  FileStore store(tmp / "new" / "data");
  const std::vector<std::uint8_t> id(16, 0x03);
  const mode_t old = ::umask(022);
  auto saved = store.save(id, key_of("00112233445566778899aabbccddeeff"));
  ::umask(old);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(mode_of(tmp / "new"), 0700u);
  EXPECT_EQ(mode_of(tmp / "new" / "data"), 0700u);

  fs::remove(store.path(id));
  ASSERT_EQ(::mkfifo(store.path(id).c_str(), 0600), 0);
  auto r = store.load(id);
  ASSERT_FALSE(r.ok());
}

TEST(MemoryDeviceStore, KeepsKeysPerVault) {
  MemoryDeviceStore store;
  const std::vector<std::uint8_t> a(16, 1), b(16, 2);
  ASSERT_TRUE(store.save(a, key_of("0101010101010101010101010101ffff")).ok());
  EXPECT_FALSE(store.load(b)->has_value());
  ASSERT_TRUE(store.load(a)->has_value());
  EXPECT_EQ(hex({(*store.load(a))->data(), 16}), "0101010101010101010101010101ffff");
  ASSERT_TRUE(store.remove(a).ok());
  EXPECT_FALSE(store.load(a)->has_value());
  EXPECT_TRUE(store.remove(a).ok());
}

}  // namespace
}  // namespace tarnwick::vault
