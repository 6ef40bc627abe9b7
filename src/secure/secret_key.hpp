#pragma once

// The vault's data key while the vault is unlocked. The key is never held in plain form: two
// separately allocated, memory-locked blocks hold a random mask and the key XOR that mask, so a
// stray read of either block (a swap file, a heap dump) shows nothing usable. The plain key
// exists only on the stack for the duration of one `with` call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "secure/os_random.hpp"

namespace tarnwick::secure {

class SecretKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Plain = std::array<std::uint8_t, kSize>;

  // Takes the key over: `key` reads all zero when the constructor returns.
  explicit SecretKey(Plain& key);
  SecretKey(SecretKey&& other) noexcept : masked_(other.masked_), mask_(other.mask_) {
    other.masked_ = nullptr;
    other.mask_ = nullptr;
  }
  SecretKey& operator=(SecretKey&& other) noexcept {
    if (this != &other) {
      release();
      masked_ = std::exchange(other.masked_, nullptr);
      mask_ = std::exchange(other.mask_, nullptr);
    }
    return *this;
  }
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  ~SecretKey() { release(); }

  // Lends the plain key to `fn` and returns what it returns. `fn` must not keep the reference.
  template <class F>
  auto with(F&& fn) const -> std::invoke_result_t<F, const Plain&> {
    struct Wipe {
      Plain& p;
      ~Wipe() { volatile_wipe(p.data(), p.size()); }
    };
    Plain plain;
    unmask(plain);
    Wipe wipe{plain};
    return std::forward<F>(fn)(static_cast<const Plain&>(plain));
  }

 private:
  friend struct SecretKeyInspector;  // tests look at the masked blocks
  void unmask(Plain& out) const noexcept;
  void release() noexcept;

  std::uint8_t* masked_ = nullptr;
  std::uint8_t* mask_ = nullptr;
};

}  // namespace tarnwick::secure
