#include "vault/recovery_code.hpp"

#include <array>

#include "secure/os_random.hpp"
#include "vault/crypto.hpp"

namespace tarnwick::vault {

namespace {

constexpr std::string_view kPrefix = "TRN1";

int symbol_value(char c) {
  auto pos = RecoveryCode::kAlphabet.find(c);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

std::uint8_t check_byte(std::span<const std::uint8_t> key) { return crypto::sha256(key)[0]; }

}  // namespace

RecoveryCode RecoveryCode::encode(std::span<const std::uint8_t, 16> device_key) {
  std::array<std::uint8_t, 17> raw{};
  std::copy(device_key.begin(), device_key.end(), raw.begin());
  raw[16] = check_byte(device_key);

  std::array<char, 28> symbols{};
  std::size_t n = 0;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t b : raw) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      symbols[n++] = kAlphabet[(acc >> bits) & 31];
    }
    acc &= (1u << bits) - 1;
  }
  if (bits > 0) symbols[n++] = kAlphabet[(acc << (5 - bits)) & 31];

  RecoveryCode code;
  code.text_.reserve(39);
  code.text_.append(kPrefix);
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 4 == 0) code.text_.push_back('-');
    code.text_.push_back(static_cast<std::uint8_t>(symbols[i]));
  }
  acc = 0;
  secure::volatile_wipe(raw.data(), raw.size());
  secure::volatile_wipe(symbols.data(), symbols.size());
  return code;
}

std::optional<base::SecretBytes> RecoveryCode::decode(std::string_view text) {
  auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);

  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (text.size() >= 4) {
    bool prefixed = true;
    for (std::size_t i = 0; i < 4; ++i) prefixed = prefixed && upper(text[i]) == kPrefix[i];
    if (prefixed) text.remove_prefix(4);
  }

  base::SecretBytes out;
  out.reserve(18);
  std::uint32_t acc = 0;
  int bits = 0;
  bool valid = true;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    int v = symbol_value(upper(c));
    if (v < 0) {
      valid = false;
      break;
    }
    acc = (acc << 5) | static_cast<std::uint32_t>(v);
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
    if (out.size() > 17) {
      valid = false;
      break;
    }
  }
  acc = 0;
  valid = valid && out.size() == 17 &&
          out.data()[16] == check_byte(std::span<const std::uint8_t>(out.data(), 16));
  if (!valid) return std::nullopt;
  out.pop_back();
  return out;
}

}  // namespace tarnwick::vault
