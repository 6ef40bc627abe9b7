// The server's key-exchange offer read from the bytes it sent, and the class of algorithm that
// had nothing in common: what a hang-up during the handshake is told by.

#include "ssh/detail/kexinit.hpp"

#include <gtest/gtest.h>

#include "ssh/detail/codec.hpp"

namespace tarnwick::ssh::detail {
namespace {

// A version line and one unencrypted KEXINIT packet holding `lists`.
std::string received(const std::vector<std::string>& lists, std::string before = {}) {
  // 20 is the message number of SSH_MSG_KEXINIT; the sixteen bytes after it fill the place of the
  // random cookie, and their values do not matter here.
  Bytes payload{20};
  for (int i = 0; i < 16; ++i) payload.push_back(static_cast<std::uint8_t>(i));
  for (const auto& l : lists) put_string(payload, l);
  payload.push_back(0);  // first_kex_packet_follows
  put_u32(payload, 0);
  const std::uint8_t padding = 4;
  Bytes packet;
  // The length counts the padding-length byte, the payload and the padding, but not its own four
  // bytes. For the offer in PartsOfAnOfferAreNoOffer the payload is 144 bytes, so the field holds
  // 1 + 144 + 4 = 149.
  put_u32(packet, static_cast<std::uint32_t>(1 + payload.size() + padding));
  packet.push_back(padding);
  packet.insert(packet.end(), payload.begin(), payload.end());
  packet.insert(packet.end(), padding, 0);
  return before + "SSH-2.0-OpenSSH_9.2p1\r\n" + std::string(packet.begin(), packet.end());
}

// Gives the ten name-lists in the order KEXINIT has them: cipher, mac, compression and language
// each appear twice, once per direction. Both directions get the same value, so a mismatch never
// depends on which one is looked at.
std::vector<std::string> lists(std::string kex, std::string host, std::string cipher,
                               std::string mac) {
  return {kex, host, cipher, cipher, mac, mac, "none", "none", "", ""};
}

// Each case breaks at most one class of algorithm, so the kind reported can only come from that
// class. The AEAD case offers hmac-sha1 just as the mac case does, but there aes256-gcm is first
// in our cipher list and is shared, so the missing mac does not count.
TEST(Kexinit, TheServersOfferTellsWhatHadNothingInCommon) {
  tuning::Algorithms ours;
  ours.kex = {"curve25519-sha256", "diffie-hellman-group14-sha256"};
  ours.host_key = {"ssh-ed25519", "rsa-sha2-256"};
  ours.cipher = {"aes256-gcm@openssh.com", "aes128-ctr"};
  ours.mac = {"hmac-sha2-256"};
  ours.compression = {"none"};
  struct Case {
    const char* name;
    std::vector<std::string> theirs;
    std::optional<AlgorithmKind> kind;  // none: something in common everywhere
    std::vector<std::string> named;
  } cases[] = {
      {"key exchange",
       lists("diffie-hellman-group1-sha1,kex-strict-s-v00@openssh.com", "ssh-ed25519", "aes128-ctr",
             "hmac-sha2-256"),
       AlgorithmKind::KeyExchange,
       {"diffie-hellman-group1-sha1"}},
      {"host key",
       lists("curve25519-sha256", "ssh-rsa", "aes128-ctr", "hmac-sha2-256"),
       AlgorithmKind::HostKey,
       {"ssh-rsa"}},
      {"cipher",
       lists("curve25519-sha256", "ssh-ed25519", "aes128-cbc,3des-cbc", "hmac-sha2-256"),
       AlgorithmKind::Cipher,
       {"aes128-cbc", "3des-cbc"}},
      {"mac with a plain cipher",
       lists("curve25519-sha256", "ssh-ed25519", "aes128-ctr", "hmac-sha1"),
       AlgorithmKind::Mac,
       {"hmac-sha1"}},
      {"an AEAD cipher needs no mac",
       lists("curve25519-sha256", "ssh-ed25519", "aes256-gcm@openssh.com,aes128-ctr", "hmac-sha1"),
       std::nullopt,
       {}},
      {"the server's own bytes are cleaned before any use",
       lists("curve25519-sha256", "ssh-ed25519", "aes128-cbc\x1b]0;owned\x07,evil\r\n\u202e",
             "hmac-sha2-256"),
       AlgorithmKind::Cipher,
       {"aes128-cbc\uFFFD]0;owned\uFFFD", "evil\uFFFD\uFFFD\uFFFD"}},
      {"all in common",
       lists("curve25519-sha256", "ssh-ed25519", "aes128-ctr", "hmac-sha2-256"),
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line put before the version line checks that the search for the packet steps over banner
    // text.
    auto read = server_kexinit(received(c.theirs, "a banner line first\r\n"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 10u);
    auto n = no_common(*read, ours, false);
    ASSERT_EQ(n.has_value(), c.kind.has_value());
    if (n) {
      EXPECT_EQ(n->kind, *c.kind);
      // The names come back split at the commas. In the key exchange case the kex-strict marker is
      // absent from them, as it is no algorithm; in the one with control bytes each such character
      // has become one U+FFFD.
      EXPECT_EQ(n->theirs, c.named);
      EXPECT_FALSE(n->legacy);
    }
  }
}

TEST(Kexinit, PartsOfAnOfferAreNoOffer) {
  const std::string whole =
      received(lists("curve25519-sha256", "ssh-ed25519", "aes128-ctr", "hmac-sha2-256"));
  EXPECT_TRUE(server_kexinit(whole));
  // The cuts leave nothing, part of the version line, a packet that stops two bytes into its
  // payload, and one that lacks its last ten bytes.
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{30}, whole.size() - 10})
    EXPECT_FALSE(server_kexinit(whole.substr(0, cut))) << cut;
  std::string huge = whole;
  // The version line with its CR LF is 23 bytes, so index 23 is the top byte of the packet length.
  huge[23] = '\x7f';  // a length of about 2 GiB
  EXPECT_FALSE(server_kexinit(huge));
  std::string other = whole;
  // Four length bytes and the padding-length byte come before the message number.
  other[23 + 5] = 21;  // another message
  EXPECT_FALSE(server_kexinit(other));
}

}  // namespace
}  // namespace tarnwick::ssh::detail
