// What a connection row derives without widgets: relative times at every boundary, the calendar
// conversion, the columns a width leaves room for, and the address and badge texts.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/center/texts.hpp"

namespace tarnwick::center {
namespace {

// The expected texts are English and the locale is shared by the whole process, so it is set again
// before each test.
class CenterTexts : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

TEST_F(CenterTexts, RelativeTimeAtEachBoundary) {
  constexpr std::uint64_t now = 1'800'000'000;
  struct Case {
    // Signed, so that a negative value can put the last connection after `now`.
    std::int64_t elapsed;
    const char* shown;
  };
  // Each unit is tried at its last second and at the first of the next: 172799 is one second short
  // of two days, and 2591999 one second short of thirty.
  const Case cases[] =
      {
          {0, "Just now"},          {59, "Just now"},      {60, "1 min ago"},
          {3599, "59 min ago"},     {3600, "1 h ago"},     {86399, "23 h ago"},
          {86400, "Yesterday"},     {172799, "Yesterday"}, {172800, "2 days ago"},
          {2591999, "29 days ago"}, {-3600, "Just now"},  // an hour in the future
      };
  for (const auto& c : cases) {
    // The subtraction is done signed: an elapsed time of -3600 gives a `last` 3600 above `now`,
    // where an unsigned `now - last` would wrap to a huge age.
    const auto last = static_cast<std::uint64_t>(static_cast<std::int64_t>(now) - c.elapsed);
    EXPECT_EQ(relative_time(last, now), c.shown) << c.elapsed;
  }
  // No time at all differs from time 0, which is a real moment and gets a date below.
  EXPECT_EQ(relative_time(std::nullopt, now), "Never");
  // Thirty days and more: the UTC date of the connection itself.
  EXPECT_EQ(relative_time(1'700'000'000, 1'700'000'000 + 2'592'000), "2023-11-14");
  // Exactly thirty days is already a date. One taken from `now` by mistake would read 1970-01-31.
  EXPECT_EQ(relative_time(0, 2'592'000), "1970-01-01");
  EXPECT_EQ(relative_time(0, 40'000'000), "1970-01-01");
  // A clock before 1970 reads as 0: every last connection is then "now".
  EXPECT_EQ(relative_time(5, 0), "Just now");
}

TEST_F(CenterTexts, CivilFromDays) {
  struct Case {
    std::uint64_t days;
    CivilDate date;
  };
  // The leap rules at century years: 2000 has a 29 February, while 2100 goes from the 28th
  // straight to 1 March. 19675 is 1'700'000'000 seconds in whole days, rounded down.
  const Case cases[] = {
      {0, {1970, 1, 1}},         {30, {1970, 1, 31}},    {59, {1970, 3, 1}},
      {11016, {2000, 2, 29}},    {11017, {2000, 3, 1}},  {19675, {2023, 11, 14}},
      {10956, {1999, 12, 31}},   {47540, {2100, 2, 28}}, {47541, {2100, 3, 1}},
      {2932896, {9999, 12, 31}},
  };
  for (const auto& c : cases) EXPECT_EQ(civil_from_days(c.days), c.date) << c.days;
}

TEST_F(CenterTexts, ColumnsFollowTheWidth) {
  struct Case {
    float width;
    Columns columns;
  };
  // Both limits are inclusive and tried one pixel below: the first flag turns on at 1010, the
  // other two together at 1240.
  const Case cases[] = {
      {800, {false, false, false}}, {1009, {false, false, false}}, {1010, {true, false, false}},
      {1239, {true, false, false}}, {1240, {true, true, true}},    {1440, {true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(columns_for(c.width), c.columns) << c.width;
}

TEST_F(CenterTexts, AddressAndBadgeByProtocol) {
  config::Connection ssh;
  ssh.host = "db.example";
  ssh.port = 2222;
  ssh.user = "ann";
  EXPECT_EQ(address_text(ssh), "db.example:2222");
  // A connection whose protocol was never set counts as SSH, which gets no badge.
  EXPECT_FALSE(protocol_badge(ssh));

  config::Connection telnet = ssh;
  telnet.host = "10.0.0.5";
  // Telnet's standard port is still written out in the address.
  telnet.port = 23;
  telnet.protocol = config::TelnetOptions{};
  EXPECT_EQ(address_text(telnet), "10.0.0.5:23");
  i18n::set_locale(i18n::Locale(i18n::Locale::ja));
  EXPECT_EQ(protocol_badge(telnet), "Telnet");  // the same in every language
  // Back to English for the serial checks that follow in this same test.
  i18n::set_locale(i18n::Locale::english());

  config::Connection serial;
  config::SerialOptions s;
  s.device = "/dev/ttyUSB0";
  s.baud = 115200;
  serial.protocol = s;
  // Built from the device and the baud rate; the host is left unset here.
  EXPECT_EQ(address_text(serial), "/dev/ttyUSB0 \u00b7 115200");
  EXPECT_EQ(protocol_badge(serial), "Serial");
}

TEST_F(CenterTexts, CredentialSearchLooksAtNameAndUserOnly) {
  // "monthly" occurs only in the last field, so a search for it must find nothing.
  config::Credential admin{1, "Prod servers", "admin", {}, {}, {}, "rotated monthly"};
  struct Case {
    const char* search;
    bool shown;
  };
  // The query is trimmed and ignores case, and one of blanks alone matches like an empty one. It
  // is matched as a whole: "servers x" fails although "servers" is in the name.
  const Case cases[] = {
      {"  ADM  ", true}, {"PROD", true},     {"", true},
      {"   ", true},     {"monthly", false}, {"servers x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(credential_matches(admin, credential_query(c.search)), c.shown) << c.search;
  }
}

}  // namespace
}  // namespace tarnwick::center
