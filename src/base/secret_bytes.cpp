#include "base/secret_bytes.hpp"

#include <cstring>

namespace tarnwick::base {

void secure_wipe(void* p, std::size_t n) noexcept {
  if (p && n) explicit_bzero(p, n);
}

bool SecretBytes::equals(std::string_view other) const noexcept {
  if (other.size() != bytes_.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < other.size(); ++i)
    diff |= static_cast<unsigned char>(bytes_[i] ^ static_cast<unsigned char>(other[i]));
  return diff == 0;
}

}  // namespace tarnwick::base
