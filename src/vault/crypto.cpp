/*
 * Derives keys, computes digests and seals or opens data by handing spans to three C libraries.
 * Failures take three routes: argon2id returns the library's text, xchacha_open returns nothing,
 * and a failed HKDF, HMAC, SHA-256 or libsodium start-up ends the process. Sealing and opening
 * both make sure libsodium has started before they use it.
 */
#include "vault/crypto.hpp"

#include <argon2.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>

#include "vault/derivation_memory.hpp"

namespace tarnwick::vault::crypto {

namespace {

// These calls fail only when the library itself is broken or out of memory; carrying on without
// a key is not an option.
[[noreturn]] void library_failure(const char* what) {
  std::fprintf(stderr, "vault: %s failed\n", what);
  std::abort();
}

// The static is initialised once, even when several threads arrive together. sodium_init gives 1
// if the library was already started, so any result from 0 up counts as ready.
void sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) library_failure("libsodium start-up");
}

}  // namespace

base::Result<void, std::string> argon2id(Bytes password, Bytes salt, Argon2Cost cost,
                                         std::span<std::uint8_t> out, Bytes secret, Bytes ad) {
  argon2_context ctx{};
  ctx.out = out.data();
  ctx.outlen = static_cast<std::uint32_t>(out.size());
  // libargon2 takes non-const pointers, but with the default flags set below it does not clear the
  // password or secret, so the caller's const buffers stay unchanged.
  ctx.pwd = const_cast<std::uint8_t*>(password.data());
  ctx.pwdlen = static_cast<std::uint32_t>(password.size());
  ctx.salt = const_cast<std::uint8_t*>(salt.data());
  ctx.saltlen = static_cast<std::uint32_t>(salt.size());
  ctx.secret = secret.empty() ? nullptr : const_cast<std::uint8_t*>(secret.data());
  ctx.secretlen = static_cast<std::uint32_t>(secret.size());
  ctx.ad = ad.empty() ? nullptr : const_cast<std::uint8_t*>(ad.data());
  ctx.adlen = static_cast<std::uint32_t>(ad.size());
  ctx.t_cost = cost.t;
  ctx.m_cost = cost.m_kib;
  // The lane count is part of the derivation and changes the result; the thread count only sets
  // how many lanes run at once.
  ctx.lanes = cost.p;
  ctx.threads = cost.p;
  ctx.version = ARGON2_VERSION_13;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  // The two hooks must stay a pair: the block comes from mmap, and unmapping rounds the byte count
  // up exactly as mapping did.
  ctx.allocate_cbk = &map_derivation_memory;
  ctx.free_cbk = &unmap_derivation_memory;
  int rc = argon2_ctx(&ctx, Argon2_id);
  if (rc != ARGON2_OK) {
    // After an error the caller's buffer holds neither a partial key nor its earlier contents.
    base::secure_wipe(out.data(), out.size());
    return base::err(std::string(argon2_error_message(rc)));
  }
  return base::Ok{};
}

void hkdf_sha256(Bytes salt, Bytes ikm, Bytes info, std::span<std::uint8_t> out) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (kdf == nullptr) library_failure("HKDF");
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  // The context holds its own reference to the algorithm, so this one can be released at once.
  EVP_KDF_free(kdf);
  if (ctx == nullptr) library_failure("HKDF");
  char digest[] = "SHA256";
  static const std::uint8_t kZeroSalt[32] = {};
  if (salt.empty()) salt = Bytes(kZeroSalt, sizeof kZeroSalt);
  // These entries store pointers, not copies, so the digest name, salt, key and info must all stay
  // alive until EVP_KDF_derive returns.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(ikm.data()),
                                        ikm.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(salt.data()),
                                        salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<std::uint8_t*>(info.data()),
                                        info.size()),
      OSSL_PARAM_construct_end(),
  };
  int rc = EVP_KDF_derive(ctx, out.data(), out.size(), params);
  EVP_KDF_CTX_free(ctx);
  // HKDF can give at most 255 blocks of 32 bytes, so asking for more than 8160 bytes also ends up
  // here.
  if (rc != 1) library_failure("HKDF");
}

std::array<std::uint8_t, 32> hmac_sha256(Bytes key, Bytes data) {
  std::array<std::uint8_t, 32> out{};
  unsigned int len = 0;
  // An empty span may carry a null pointer. This gives HMAC a real address while the length stays
  // zero, so the byte itself is not read.
  static const std::uint8_t kEmpty = 0;
  if (HMAC(EVP_sha256(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()),
           data.empty() ? &kEmpty : data.data(), data.size(), out.data(), &len) == nullptr ||
      len != out.size())
    library_failure("HMAC-SHA-256");
  return out;
}

std::array<std::uint8_t, 32> sha256(Bytes data) {
  std::array<std::uint8_t, 32> out{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr) != 1)
    library_failure("SHA-256");
  return out;
}

// The caller must not use a nonce twice with the same key. `ad` is authenticated but not stored in
// the result, so xchacha_open needs the same bytes again.
std::vector<std::uint8_t> xchacha_seal(std::span<const std::uint8_t, 32> key,
                                       std::span<const std::uint8_t, kNonceSize> nonce,
                                       Bytes plaintext, Bytes ad) {
  sodium_ready();
  // Room for the text and its tag: 100 bytes of plaintext give 116.
  std::vector<std::uint8_t> ct(plaintext.size() + kTagSize);
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(ct.data(), &len, plaintext.data(), plaintext.size(),
                                             ad.data(), ad.size(), nullptr, nonce.data(),
                                             key.data());
  ct.resize(len);
  return ct;
}

std::optional<base::SecretBytes> xchacha_open(std::span<const std::uint8_t, 32> key, Bytes nonce,
                                              Bytes ciphertext, Bytes ad) {
  // The size check must come before the subtraction below, which would wrap round for a text
  // shorter than its tag. Exactly 16 bytes is allowed and stands for an empty plaintext.
  if (nonce.size() != kNonceSize || ciphertext.size() < kTagSize) return std::nullopt;
  sodium_ready();
  base::SecretBytes plain;
  plain.resize(ciphertext.size() - kTagSize);
  unsigned long long len = 0;
  // A wrong key, nonce or `ad` and an altered ciphertext all give the same failure, so the caller
  // cannot tell them apart.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &len, nullptr, ciphertext.data(),
                                                 ciphertext.size(), ad.data(), ad.size(),
                                                 nonce.data(), key.data()) != 0)
    return std::nullopt;
  plain.resize(len);
  return plain;
}

bool equal_32(std::span<const std::uint8_t, 32> a, std::span<const std::uint8_t, 32> b) {
  // Differing bits are gathered with OR, so once set they stay set: 0x0F against 0x0E leaves 1
  // whatever follows. Volatile keeps the compiler from cutting the loop short.
  volatile std::uint8_t diff = 0;
  for (std::size_t i = 0; i < 32; ++i) diff = diff | (a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace tarnwick::vault::crypto
