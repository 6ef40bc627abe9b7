#include "ssh/detail/openssh_key.hpp"

#include <openssl/evp.h>

#include "base/secret_bytes.hpp"
#include "ssh/detail/bcrypt_pbkdf.hpp"

namespace tarnwick::ssh::detail {

namespace {

void wipe(Bytes& b) { base::secure_wipe(b.data(), b.size()); }

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

struct Cipher {
  std::string_view name;
  const EVP_CIPHER* (*evp)();
  std::size_t key, iv, tag;
};

const Cipher* cipher_named(std::string_view name) {
  static const Cipher known[] = {
      {"aes128-ctr", EVP_aes_128_ctr, 16, 16, 0},
      {"aes192-ctr", EVP_aes_192_ctr, 24, 16, 0},
      {"aes256-ctr", EVP_aes_256_ctr, 32, 16, 0},
      {"aes128-cbc", EVP_aes_128_cbc, 16, 16, 0},
      {"aes192-cbc", EVP_aes_192_cbc, 24, 16, 0},
      {"aes256-cbc", EVP_aes_256_cbc, 32, 16, 0},
      {"aes128-gcm@openssh.com", EVP_aes_128_gcm, 16, 12, 16},
      {"aes256-gcm@openssh.com", EVP_aes_256_gcm, 32, 12, 16},
  };
  for (const auto& c : known)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<Bytes> decipher(const Cipher& c, const Bytes& key_iv, const Bytes& in,
                              const Bytes& tag) {
  if (in.size() % 16 != 0 || tag.size() < c.tag) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  Bytes out(in.size() + 16);
  int n = 0, last = 0;
  bool ok =
      EVP_DecryptInit_ex(ctx, c.evp(), nullptr, nullptr, nullptr) == 1 &&
      (c.tag == 0 || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(c.iv), nullptr) == 1) &&
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, key_iv.data(), key_iv.data() + c.key) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
      EVP_DecryptUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1 &&
      (c.tag == 0 || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(c.tag),
                                         const_cast<std::uint8_t*>(tag.data())) == 1) &&
      EVP_DecryptFinal_ex(ctx, out.data() + n, &last) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    wipe(out);
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(n + last));
  return out;
}

}  // namespace

OpensshKey::~OpensshKey() { wipe(private_part); }

std::optional<OpensshKey> read_openssh_key(std::string_view text) {
  constexpr std::string_view begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
  constexpr std::string_view end = "-----END OPENSSH PRIVATE KEY-----";
  auto b = text.find(begin);
  if (b == std::string_view::npos) return std::nullopt;
  auto e = text.find(end, b);
  if (e == std::string_view::npos) return std::nullopt;
  std::string body;
  for (char c : text.substr(b + begin.size(), e - b - begin.size()))
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') body += c;
  auto raw = unbase64(body);
  base::secure_wipe(body.data(), body.size());
  if (!raw) return std::nullopt;
  struct Wiped {
    Bytes& b;
    ~Wiped() { wipe(b); }
  } wiped{*raw};
  const std::string_view magic("openssh-key-v1\0", 15);
  if (raw->size() < magic.size() ||
      std::string_view(reinterpret_cast<const char*>(raw->data()), magic.size()) != magic)
    return std::nullopt;
  Bytes rest(raw->begin() + magic.size(), raw->end());
  struct WipedRest {
    Bytes& b;
    ~WipedRest() { wipe(b); }
  } wiped_rest{rest};
  WireReader r(rest);
  auto cipher = r.string(), kdf = r.string(), kdfopt = r.string();
  auto n = r.u32();
  auto pub = r.string();
  if (!cipher || !kdf || !kdfopt || !n || *n < 1 || !pub) return std::nullopt;
  OpensshKey k;
  k.cipher = std::string(*cipher);
  k.kdf = std::string(*kdf);
  k.public_blob = bytes_of(*pub);
  if (k.kdf == "bcrypt") {
    Bytes opts = bytes_of(*kdfopt);
    WireReader o(opts);
    // Options the library cannot read either are left to it to refuse.
    auto salt = o.string();
    auto rounds = o.u32();
    if (salt && rounds) {
      k.salt = bytes_of(*salt);
      k.rounds = *rounds;
    }
  }
  if (auto part = r.string()) {
    k.private_part = bytes_of(*part);
    // The rest of the container: what follows the part's string.
    const auto* after = reinterpret_cast<const std::uint8_t*>(part->data() + part->size());
    k.tag.assign(after, static_cast<const std::uint8_t*>(rest.data() + rest.size()));
  }
  return k;
}

std::optional<std::string> private_comment(const Bytes& plain) {
  WireReader r(plain);
  auto check1 = r.u32(), check2 = r.u32();
  if (!check1 || !check2 || *check1 != *check2) return std::nullopt;
  // The key's own fields come before the comment; how many depends on the type.
  auto type = r.string();
  if (!type) return std::nullopt;
  int fields = *type == "ssh-ed25519" ? 2 : *type == "ssh-rsa" ? 6 : *type == "ssh-dss" ? 5 : 3;
  for (int i = 0; i < fields; ++i)
    if (!r.string()) return std::nullopt;
  auto comment = r.string();
  if (!comment) return std::nullopt;
  return std::string(*comment);
}

std::optional<Bytes> open_private_part(const OpensshKey& key,
                                       std::span<const std::uint8_t> passphrase,
                                       std::uint32_t max_rounds) {
  if (key.cipher == "none") return key.private_part;
  const Cipher* c = cipher_named(key.cipher);
  if (!c || key.kdf != "bcrypt" || key.rounds < 1 || key.rounds > max_rounds) return std::nullopt;
  Bytes key_iv(c->key + c->iv);
  if (!bcrypt_pbkdf(passphrase, key.salt, key.rounds, key_iv)) return std::nullopt;
  auto plain = decipher(*c, key_iv, key.private_part, key.tag);
  wipe(key_iv);
  return plain;
}

}  // namespace tarnwick::ssh::detail
