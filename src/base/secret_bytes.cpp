#include "base/secret_bytes.hpp"

#include <cstring>

namespace tarnwick::base {

void secure_wipe(void* p, std::size_t n) noexcept {
  if (p && n) explicit_bzero(p, n);
}

// Out of line: inlined into callers, g++ 12 mistakes the shrinking branch for a use of the
// buffer the growing branch frees.
void SecretBytes::resize(std::size_t n) {
  if (n >= bytes_.size()) {
    bytes_.resize(n);
    return;
  }
  secure_wipe(bytes_.data() + n, bytes_.size() - n);
  bytes_.erase(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end());
}

bool SecretBytes::equals(std::string_view other) const noexcept {
  if (other.size() != bytes_.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < other.size(); ++i)
    diff |= static_cast<unsigned char>(bytes_[i] ^ static_cast<unsigned char>(other[i]));
  return diff == 0;
}

}  // namespace tarnwick::base
