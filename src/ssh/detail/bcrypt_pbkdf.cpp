/*
 * Turns a passphrase and salt into output bytes, on a Blowfish state computed from pi instead of
 * stored as tables. `bcrypt_pbkdf` hashes the passphrase once, then for each counter value hashes
 * the salt with the counter and gives both digests to `bcrypt_hash`. That keys its own copy of the
 * initial state through `expand` and enciphers a fixed text with it. The initial state is the one
 * thing kept between calls, built on first use.
 */
#include "ssh/detail/bcrypt_pbkdf.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/secret_bytes.hpp"

namespace tarnwick::ssh::detail {

namespace {

using Limbs = std::vector<std::uint32_t>;

// Fixed point numbers of 32-bit limbs, the integer part in the first.
void divide(Limbs& n, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (auto& limb : n) {
    // `rest` stays below `d`, so the quotient fits a limb. {16, 0} by 5 gives 3 with rest 1, then
    // 2^32 / 5 = 0x33333333: 3.2 in fixed point.
    const std::uint64_t cur = (rest << 32) | limb;
    limb = static_cast<std::uint32_t>(cur / d);
    rest = cur % d;
  }
}
void add(Limbs& to, const Limbs& v, bool subtract) {
  std::int64_t carry = 0;
  for (std::size_t i = to.size(); i-- > 0;) {
    std::int64_t x =
        std::int64_t(to[i]) + (subtract ? -std::int64_t(v[i]) : std::int64_t(v[i])) + carry;
    // A negative `x` borrows one from the next higher limb: 0 - 1 stores 0xffffffff and carries
    // -1.
    carry = x < 0 ? -1 : (x >> 32);
    to[i] = static_cast<std::uint32_t>(x);
  }
}
bool zero(const Limbs& n) {
  return std::all_of(n.begin(), n.end(), [](std::uint32_t l) { return l == 0; });
}

// factor · arctan(1/x) as a series of alternating terms.
Limbs arctan_inverse(std::uint32_t factor, std::uint32_t x, std::size_t limbs) {
  Limbs term(limbs, 0), sum(limbs, 0), part;
  term[0] = factor;
  divide(term, x);
  add(sum, term, false);
  // `term` holds factor / x^(2k+1) and truncates to zero in the end, which stops the loop. The odd
  // divisor goes into the copy `part`, as the next power needs `term` undivided.
  for (std::uint32_t k = 1; !zero(term); ++k) {
    divide(term, x * x);
    part = term;
    divide(part, 2 * k + 1);
    add(sum, part, k % 2 == 1);
  }
  return sum;
}

BlowfishState from_pi() {
  // Machin's formula, with two limbs beyond those used for what the series' truncations lose.
  constexpr std::size_t words = 18 + 4 * 256;
  const std::size_t limbs = 1 + words + 2;
  Limbs pi = arctan_inverse(16, 5, limbs);
  add(pi, arctan_inverse(4, 239, limbs), true);
  BlowfishState st{};
  // pi[0] is the integer part 3 and is skipped; the two spare limbs at the end are never read.
  for (std::size_t i = 0; i < 18; ++i) st.p[i] = pi[1 + i];
  for (std::size_t i = 0; i < 4 * 256; ++i) st.s[i / 256][i % 256] = pi[1 + 18 + i];
  return st;
}

std::uint32_t f(const BlowfishState& c, std::uint32_t x) {
  return ((c.s[0][x >> 24] + c.s[1][(x >> 16) & 0xff]) ^ c.s[2][(x >> 8) & 0xff]) +
         c.s[3][x & 0xff];
}

void encipher(const BlowfishState& c, std::uint32_t& l, std::uint32_t& r) {
  std::uint32_t xl = l ^ c.p[0], xr = r;
  // Two rounds a pass with the halves' roles alternating, so nothing is swapped until the crossed
  // assignment at the end.
  for (int i = 1; i <= 16; i += 2) {
    xr ^= f(c, xl) ^ c.p[i];
    xl ^= f(c, xr) ^ c.p[i + 1];
  }
  l = xr ^ c.p[17];
  r = xl;
}

// The next four bytes of `data`, big-endian, from `at`, starting over at its end.
std::uint32_t word(std::span<const std::uint8_t> data, std::size_t& at) {
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= data.size()) at = 0;
    w = (w << 8) | data[at++];
  }
  return w;
}

// The key schedule: the key into the P-array, then every entry of the state replaced by
// enciphering the previous block, with `salt` mixed into each block when there is one.
void expand(BlowfishState& c, std::span<const std::uint8_t> salt,
            std::span<const std::uint8_t> key) {
  std::size_t at = 0;
  // A 64-byte digest holds 16 words, so the last two entries take words 0 and 1 again.
  for (auto& p : c.p) p ^= word(key, at);
  at = 0;
  std::uint32_t l = 0, r = 0;
  auto next = [&](std::uint32_t& a, std::uint32_t& b) {
    if (!salt.empty()) {
      l ^= word(salt, at);
      r ^= word(salt, at);
    }
    // Enciphers with the state being rewritten: each pair stored changes the next result, so the
    // order is fixed.
    encipher(c, l, r);
    a = l;
    b = r;
  };
  for (int i = 0; i < 18; i += 2) next(c.p[i], c.p[i + 1]);
  for (auto& box : c.s)
    for (int k = 0; k < 256; k += 2) next(box[k], box[k + 1]);
}

using Block = std::array<std::uint8_t, 32>;
using Digest = std::array<std::uint8_t, SHA512_DIGEST_LENGTH>;

Block bcrypt_hash(const Digest& pass, const Digest& salt) {
  BlowfishState c = blowfish_initial();
  expand(c, salt, pass);
  for (int i = 0; i < 64; ++i) {
    expand(c, {}, salt);
    expand(c, {}, pass);
  }
  static constexpr std::string_view kText = "OxychromaticBlowfishSwatDynamite";
  const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(kText.data()),
                                           kText.size());
  std::uint32_t data[8];
  std::size_t at = 0;
  for (auto& w : data) w = word(text, at);
  for (int i = 0; i < 64; ++i)
    for (int b = 0; b < 8; b += 2) encipher(c, data[b], data[b + 1]);
  Block out;
  // Words were read big-endian but leave little-endian: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(data[i] >> (8 * k));
  base::secure_wipe(&c, sizeof c);
  return out;
}

Digest sha512(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b = {}) {
  Digest d{};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha512(), nullptr);
  EVP_DigestUpdate(ctx, a.data(), a.size());
  EVP_DigestUpdate(ctx, b.data(), b.size());
  EVP_DigestFinal_ex(ctx, d.data(), nullptr);
  EVP_MD_CTX_free(ctx);
  return d;
}

}  // namespace

const BlowfishState& blowfish_initial() {
  static const BlowfishState state = from_pi();
  return state;
}

bool bcrypt_pbkdf(std::span<const std::uint8_t> passphrase, std::span<const std::uint8_t> salt,
                  std::uint32_t rounds, std::span<std::uint8_t> out) {
  if (rounds < 1 || out.empty() || out.size() > 1024 || salt.empty()) return false;
  // Each block of 32 bytes is spread over the output, one byte every `stride`.
  const std::size_t stride = (out.size() + 31) / 32;
  // For 48 bytes, `stride` is 2 and `amount` 24: the first block fills the even positions, the
  // second the odd ones.
  const std::size_t amount = (out.size() + stride - 1) / stride;
  const Digest pass = sha512(passphrase);
  for (std::uint32_t count = 1; count <= stride; ++count) {
    const std::uint8_t be[4] = {std::uint8_t(count >> 24), std::uint8_t(count >> 16),
                                std::uint8_t(count >> 8), std::uint8_t(count)};
    Block block = bcrypt_hash(pass, sha512(salt, be));
    Block sum = block;
    for (std::uint32_t i = 1; i < rounds; ++i) {
      // Later rounds take the previous block's hash as salt, and each result is XORed into `sum`;
      // one round leaves the first block as it is.
      block = bcrypt_hash(pass, sha512(block));
      for (std::size_t k = 0; k < sum.size(); ++k) sum[k] ^= block[k];
    }
    for (std::size_t i = 0; i < amount; ++i) {
      const std::size_t dest = i * stride + (count - 1);
      // The last column may be short: with 65 bytes, stride 3 and amount 22, count 3 reaches 65 at
      // i = 21.
      if (dest >= out.size()) break;
      out[dest] = sum[i];
    }
    base::secure_wipe(block.data(), block.size());
    base::secure_wipe(sum.data(), sum.size());
  }
  return true;
}

}  // namespace tarnwick::ssh::detail
