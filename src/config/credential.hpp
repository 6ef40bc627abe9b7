#pragma once

// Stored-key metadata and reusable logins. Neither holds a secret: the key text, passwords and
// passphrases live in the vault under ids derived from these records' ids.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick::config {

struct StoredKey {
  std::string id;  // 16 lower-case hex digits; the vault holds "key:{id}"
  std::string name;
  std::string algorithm;
  std::string fingerprint;
  std::string public_key;  // TOML key `public`
  bool encrypted = false;
  uint64_t imported = 0;

  bool operator==(const StoredKey&) const = default;
};

enum class CredentialKind : uint8_t { Password, Key };

struct Credential {
  uint64_t id = 0;
  std::string name;
  std::string user;
  CredentialKind kind = CredentialKind::Password;
  std::optional<std::filesystem::path> key_path;
  std::optional<std::string> key_id;
  std::string note;

  bool operator==(const Credential&) const = default;
};

}  // namespace tarnwick::config
