/*
 * Keeps a key as two heap blocks, a random mask and the key XORed with it, and joins them only
 * into a buffer the caller provides.
 */
#include "secure/secret_key.hpp"

#include <sys/mman.h>

#include <cassert>
#include <cstdlib>
#include <new>

namespace tarnwick::secure {

namespace {

std::uint8_t* new_block() {
  void* p = std::aligned_alloc(16, SecretKey::kSize);
  if (p == nullptr) throw std::bad_alloc();
  volatile_wipe(p, SecretKey::kSize);
  // Without the lock the key is merely swappable; a low RLIMIT_MEMLOCK must not stop the vault.
  (void)::mlock(p, SecretKey::kSize);
  return static_cast<std::uint8_t*>(p);
}

void free_block(std::uint8_t* p) noexcept {
  if (p == nullptr) return;
  // Wiped first, since unlocked or freed memory may be swapped out or handed out again with its
  // contents.
  volatile_wipe(p, SecretKey::kSize);
  (void)::munlock(p, SecretKey::kSize);
  std::free(p);
}

}  // namespace

SecretKey::SecretKey(Plain& key) {
  masked_ = new_block();
  try {
    mask_ = new_block();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the first block is freed here, and
    // the caller's key is wiped on this path too.
    free_block(masked_);
    volatile_wipe(key.data(), key.size());
    throw;
  }
  for (std::size_t i = 0; i < kSize; ++i) masked_[i] = key[i];
  volatile_wipe(key.data(), key.size());
  os_random({mask_, kSize});
  for (std::size_t i = 0; i < kSize; ++i) masked_[i] ^= mask_[i];
}

void SecretKey::unmask(Plain& out) const noexcept {
  assert(masked_ != nullptr && mask_ != nullptr && "use of a moved-from key");
  for (std::size_t i = 0; i < kSize; ++i) out[i] = masked_[i] ^ mask_[i];
}

void SecretKey::release() noexcept {
  free_block(masked_);
  free_block(mask_);
  // Null pointers make a repeated release harmless.
  masked_ = nullptr;
  mask_ = nullptr;
}

}  // namespace tarnwick::secure
