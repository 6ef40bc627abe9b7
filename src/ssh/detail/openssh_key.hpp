#pragma once

// The container of OpenSSH private keys ("openssh-key-v1"): the cipher, the key derivation and
// the public key stand in the clear; the private part, which holds the key's comment, is
// encrypted unless the cipher is "none".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ssh/detail/codec.hpp"

namespace tarnwick::ssh::detail {

struct OpensshKey {
  std::string cipher;
  std::string kdf;
  Bytes salt;
  std::uint32_t rounds = 0;  // of the bcrypt derivation; 0 without one
  Bytes public_blob;
  Bytes private_part;  // as stored: encrypted unless the cipher is "none"
  Bytes tag;           // what follows the private part: the tag of an authenticating cipher

  OpensshKey() = default;
  OpensshKey(const OpensshKey&) = delete;
  OpensshKey(OpensshKey&&) = default;
  ~OpensshKey();
};

// The armoured text's container; none for any other text.
std::optional<OpensshKey> read_openssh_key(std::string_view text);

// The comment of a private part in the clear; none when it does not read as one, as with a
// part opened by a wrong passphrase, whose two check numbers differ.
std::optional<std::string> private_comment(const Bytes& plain);

// The private part in the clear: as stored for the cipher "none", else deciphered with the key
// the passphrase derives. None for a cipher or derivation this does not know, more than
// `max_rounds` rounds, or a tag that does not match.
std::optional<Bytes> open_private_part(const OpensshKey& key,
                                       std::span<const std::uint8_t> passphrase,
                                       std::uint32_t max_rounds);

}  // namespace tarnwick::ssh::detail
