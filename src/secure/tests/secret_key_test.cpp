// The data key in masked, locked memory.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

#include "secure/secret_key.hpp"

namespace tarnwick::secure {

// Copies the two stored blocks out as plain arrays, so a test can compare them by value.
struct SecretKeyInspector {
  static SecretKey::Plain masked(const SecretKey& k) { return copy(k.masked_); }
  static SecretKey::Plain mask(const SecretKey& k) { return copy(k.mask_); }
  static SecretKey::Plain copy(const std::uint8_t* p) {
    SecretKey::Plain out{};
    std::copy(p, p + SecretKey::kSize, out.begin());
    return out;
  }
};

namespace {

// Byte i is i * 7 + 1 cut to eight bits, so each call gives the same key and byte 3 is 22, the
// value checked below.
SecretKey::Plain sample() {
  SecretKey::Plain k{};
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return k;
}

TEST(SecretKey, TakesTheKeyOverAndLendsItBack) {
  const auto want = sample();
  // The constructor wipes the array it is given, so the expected value has to live in a copy of
  // its own.
  auto input = want;
  SecretKey key(input);
  EXPECT_EQ(input, SecretKey::Plain{}) << "the caller's copy is wiped";
  EXPECT_EQ(key.with([](const SecretKey::Plain& p) { return p; }), want)
      << "a copy returned by the function passes through unchanged";
  EXPECT_EQ(key.with([](const SecretKey::Plain& p) { return int(p[3]); }), 22);
}

TEST(SecretKey, StoresOnlyTheMaskedFormWithAFreshMaskEachTime) {
  const auto want = sample();
  auto a_in = want, b_in = want;
  SecretKey a(a_in), b(b_in);
  const auto masked_a = SecretKeyInspector::masked(a), mask_a = SecretKeyInspector::mask(a);
  EXPECT_NE(masked_a, want);
  // Both keys hold the same bytes, so equal masked blocks would mean that they shared a mask.
  EXPECT_NE(masked_a, SecretKeyInspector::masked(b));
  SecretKey::Plain xored{};
  for (std::size_t i = 0; i < xored.size(); ++i) xored[i] = masked_a[i] ^ mask_a[i];
  EXPECT_EQ(xored, want);
  EXPECT_EQ(b.with([](const SecretKey::Plain& p) { return p; }), want);
}

TEST(SecretKey, MovesWithItsBlocks) {
  const auto want = sample();
  auto input = want;
  SecretKey a(input);
  SecretKey b(std::move(a));
  EXPECT_EQ(b.with([](const SecretKey::Plain& p) { return p; }), want);
  auto other_in = SecretKey::Plain{};
  SecretKey c(other_in);
  // Here c already has blocks of its own, so this covers replacing a live key, unlike the move
  // construction above.
  c = std::move(b);
  EXPECT_EQ(c.with([](const SecretKey::Plain& p) { return p; }), want);
}

// Ends the process, so it may run only in the child of a death test. The exit code is 0 when the
// key reads back unchanged, 1 when it differs and 2 when the limit could not be set.
[[noreturn]] void use_key_without_locked_memory() {
  rlimit none{0, 0};
  if (::setrlimit(RLIMIT_MEMLOCK, &none) != 0) std::_Exit(2);
  auto input = sample();
  SecretKey key(input);
  const bool same = key.with([](const SecretKey::Plain& p) { return p == sample(); });
  std::_Exit(same ? 0 : 1);
}

TEST(SecretKeyDeathTest, WorksWhenMemoryCannotBeLocked) {
  EXPECT_EXIT(use_key_without_locked_memory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::secure
