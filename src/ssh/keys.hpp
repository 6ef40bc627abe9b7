#pragma once

// Private keys: OpenSSH, PEM (PKCS#1, SEC1, PKCS#8, legacy encrypted PEM) and PuTTY .ppk
// versions 2 and 3. Whether a key is encrypted is read from its text, so a missing passphrase
// is told apart from a wrong one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "ssh/attempt.hpp"
#include "ssh/types.hpp"

struct ssh_key_struct;

namespace tarnwick::ssh {

struct KeyError {
  enum class Kind { Encrypted, Io, Invalid };
  Kind kind = Kind::Invalid;
  std::string message;
  std::error_code code;  // for Io
};

// A decoded private key; the library's key is freed with the last copy.
class PrivateKey {
 public:
  explicit PrivateKey(std::shared_ptr<ssh_key_struct> k) : key_(std::move(k)) {}
  ssh_key_struct* raw() const { return key_.get(); }
  KeyInfo public_info() const;

 private:
  std::shared_ptr<ssh_key_struct> key_;
};

struct PpkHeader {
  std::string comment;
  KeyInfo public_key;
  bool encrypted = false;
};

struct KeySummary {
  std::string algorithm;
  std::string fingerprint;
  std::string public_text;
  std::string comment;
  bool encrypted = false;
};

base::Result<PrivateKey, KeyError> decode_key(std::string_view text,
                                              const base::SecretBytes* passphrase);
base::Result<PrivateKey, KeyError> load_key(const KeySource& source,
                                            const base::SecretBytes* passphrase);
base::Result<bool, KeyError> needs_passphrase(const KeySource& source);
std::optional<PpkHeader> ppk_header(std::string_view text);
base::Result<KeySummary, KeyError> summarize_key(std::string_view text);
// A pasted private key as a key file holds it: line ends made LF, blanks around lines dropped,
// and the body of an armoured key (OpenSSH or PEM, with its PEM header lines) wrapped again at
// 70 or 64 columns, as it is when a paste lost its line breaks; trimmed, so the last line ends
// without a line end. Other text comes back trimmed.
std::string normalize_key_text(std::string_view text);
bool key_passphrase_ok(std::string_view text, const base::SecretBytes& passphrase);
// The comment an OpenSSH key keeps in its private part, which a passphrase protects in an
// encrypted key: none when the passphrase does not open it, the key has none or is of another
// kind. The derivation costs what the key asks: not on the interface's thread.
std::optional<std::string> key_comment(std::string_view text, const base::SecretBytes& passphrase);
KeyProblem key_problem_of(const KeyError& e);

// The public half of a key text without decrypting it: from an OpenSSH private key, from a
// PuTTY header, or none.
std::optional<KeyInfo> public_half(std::string_view text);
// Whether the text itself says that a passphrase protects it.
bool text_says_encrypted(std::string_view text);

// The largest key file read: far above any real key, small enough to hold in memory.
inline constexpr std::uint64_t kMaxKeyFileBytes = 262144;
// Reads a key file whole; KeyError::Io on failure, also for anything but a regular file
// (EINVAL, EISDIR) and for a file above kMaxKeyFileBytes (EFBIG).
base::Result<base::SecretBytes, KeyError> read_key_file(const fs::path& path);

}  // namespace tarnwick::ssh
