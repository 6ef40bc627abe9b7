/*
 * Checks the settings and the algorithm lists through their public functions: the first two tests
 * cover defaults and clamping, the last two the lists. set_tuning() writes state shared by the
 * whole process, so the test that calls it puts the defaults back. The offer tests ask the linked
 * libssh, so their results depend on what it accepts.
 */
#include "ssh/tuning.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick::ssh::tuning {
namespace {

using std::chrono::seconds;

TEST(Tuning, DefaultsBeforeAnySetting) {
  Tuning t = tuning();
  EXPECT_EQ(t.term, "xterm-256color");
  EXPECT_EQ(t.connect_timeout, seconds(20));
  EXPECT_EQ(t.keepalive, seconds(15));
  EXPECT_EQ(t.keepalive_max, 3u);
  EXPECT_FALSE(t.legacy_algorithms);
}

TEST(Tuning, ValuesOutsideTheirRangeAreHeldToIt) {
  // The rows hold zero, negative, too large and in-range input. A keepalive of -1 is held to 0,
  // which means none, so nullopt is expected and not 0 s.
  struct Case {
    std::int64_t timeout, keepalive, max;
    seconds want_timeout;
    std::optional<seconds> want_keepalive;
    std::uint32_t want_max;
  } cases[] = {
      {0, 0, 0, seconds(5), std::nullopt, 1},
      {-3, -1, -7, seconds(5), std::nullopt, 1},
      {1000, 1000, 99, seconds(120), seconds(300), 10},
      {30, 60, 5, seconds(30), seconds(60), 5},
  };
  for (auto& c : cases) {
    auto t = Tuning::from_settings(c.timeout, c.keepalive, c.max, "vt100", true);
    EXPECT_EQ(t.connect_timeout, c.want_timeout) << c.timeout;
    EXPECT_EQ(t.keepalive, c.want_keepalive) << c.keepalive;
    EXPECT_EQ(t.keepalive_max, c.want_max) << c.max;
  }
  Tuning zero;
  zero.connect_timeout = seconds(0);
  set_tuning(zero);
  EXPECT_EQ(tuning().connect_timeout, seconds(5));
  // Otherwise the 5 s timeout would stay in force and DefaultsBeforeAnySetting would fail if it
  // ran later.
  set_tuning(Tuning{});
}

TEST(Tuning, LegacyGrowsTheOfferBeforeTheMarkers) {
  auto plain = preferred(false);
  auto old = preferred(true);
  ASSERT_GE(old.kex.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(old.kex.end() - 4, old.kex.end()),
            (std::vector<std::string>{"ext-info-c", "ext-info-s", "kex-strict-c-v00@openssh.com",
                                      "kex-strict-s-v00@openssh.com"}));
  // Three ecdh names and three SHA-1 Diffie-Hellman names; the four markers are in both lists and
  // cancel out.
  EXPECT_EQ(old.kex.size(), plain.kex.size() + 6);
  EXPECT_EQ(old.cipher.back(), "aes128-cbc");
  EXPECT_EQ(old.mac.back(), "hmac-sha1");
  // SHA-1 RSA signatures are offered only with the legacy switch.
  auto has = [](const std::vector<std::string>& v, const char* n) {
    return std::find(v.begin(), v.end(), n) != v.end();
  };
  EXPECT_FALSE(has(plain.host_key, "ssh-rsa"));
  EXPECT_TRUE(has(old.host_key, "ssh-rsa"));
}

TEST(Tuning, OfferKeepsOnlyWhatTheLibrarySpeaks) {
  auto o = offered(true);
  // preferred() puts mlkem768x25519-sha256 first, so curve25519 leads only while libssh refuses
  // that name.
  EXPECT_EQ(o.kex.front(), "curve25519-sha256");
  EXPECT_FALSE(std::count(o.kex.begin(), o.kex.end(), "ext-info-c"));
  auto missing = unsupported(true);
  EXPECT_TRUE(std::count(missing.begin(), missing.end(), "mlkem768x25519-sha256"));
  for (auto& n : missing) EXPECT_FALSE(std::count(o.kex.begin(), o.kex.end(), n)) << n;
}

}  // namespace
}  // namespace tarnwick::ssh::tuning
