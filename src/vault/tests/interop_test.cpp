// Vault files exchanged with an independent implementation (Python, PyNaCl and argon2-cffi):
// each side must open what the other wrote.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "test_util.hpp"
#include "testing/process.hpp"
#include "vault/vault.hpp"

namespace tarnwick::vault {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::hex;
using test::unhex;

constexpr std::string_view kPassword = "pässwörd for interop";
const std::string kPeer = std::string(TARNWICK_TEST_DATA) + "/vault_peer.py";
// Debian's interpreter: the packaged PyNaCl and argon2-cffi live there.
const std::string kPython = "/usr/bin/python3";

const std::map<std::string, std::string> kEntries = {
    {"conn:1:password", "hunter2"},
    {"quote\" backslash\\ tab\t ctl\x01 del\x7f", std::string("\0\xff bytes", 8)},
    {"\xe5\xaf\x86\xe7\xa0\x81", "non-ASCII name"},
    {"Zed", ""},
    {"key:abc", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"},
};

std::map<std::string, std::string> peer_read(const fs::path& dir) {
  auto r = testing::run({kPython, kPeer, "read", dir.string(), std::string(kPassword)});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::map<std::string, std::string> out;
  std::istringstream lines(r.output);
  std::string name, value;
  while (lines >> name) {
    std::getline(lines, value);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    auto n = unhex(name), v = unhex(value);
    out[std::string(n.begin(), n.end())] = std::string(v.begin(), v.end());
  }
  return out;
}

TEST(Interop, PeerReadsWhatWeWrite) {
  testing::TempDir tmp;
  const fs::path dir = tmp / "data";
  auto v = Vault::create(dir, kPassword, device::platform_device_store(dir), {256, 2, 4});
  ASSERT_TRUE(v.ok()) << v.error().text();
  for (const auto& [name, value] : kEntries) ASSERT_TRUE(v->put(name, value).ok());
  EXPECT_EQ(peer_read(dir), kEntries);

  // With the device key on the peer must find the key file under the name it computes itself.
  ASSERT_TRUE(v->enable_device_key(kPassword).ok());
  ASSERT_TRUE(v->remove("Zed").ok());
  auto expected = kEntries;
  expected.erase("Zed");
  EXPECT_EQ(peer_read(dir), expected);
}

TEST(Interop, WeReadWhatThePeerWrites) {
  testing::TempDir tmp;
  for (bool device : {false, true}) {
    const fs::path dir = tmp / (device ? "with-device" : "plain");
    std::vector<std::string> argv = {kPython, kPeer, "write", dir.string(), std::string(kPassword),
                                     "128",   "2",   "4"};
    if (device) argv.push_back("--device");
    for (const auto& [name, value] : kEntries)
      argv.push_back(hex(bytes(name)) + "=" + hex(bytes(value)));
    auto w = testing::run(argv);
    ASSERT_EQ(w.exit_code, 0) << w.output;

    auto opened = Vault::open(dir, device::platform_device_store(dir));
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    ASSERT_TRUE(opened->has_value());
    Vault& v = **opened;
    EXPECT_EQ(v.device_key_on(), device);
    ASSERT_TRUE(v.unlock(kPassword).ok());
    for (const auto& [name, value] : kEntries) {
      auto got = v.get(name);
      ASSERT_TRUE(got.ok() && got->has_value()) << name;
      EXPECT_EQ((*got)->view(), value) << name;
    }
    EXPECT_EQ(v.file().kdf.m_kib, 128u) << "costs are taken from the file";

    // Our rewrite of the peer's file is again readable by the peer.
    ASSERT_TRUE(v.put("added:by:us", "fresh").ok());
    auto expected = kEntries;
    expected["added:by:us"] = "fresh";
    EXPECT_EQ(peer_read(dir), expected);
  }
}

}  // namespace
}  // namespace tarnwick::vault
