/*
 * Checks the functions that shape serial text: the echo of typed bytes, the bytes sent for Enter,
 * the rows of the hex view and the order of port names. They work on plain values, so no port is
 * needed.
 */
#include "pty/serial_text.hpp"

#include <gtest/gtest.h>

namespace tarnwick::pty::serial {
namespace {

using B = std::vector<std::uint8_t>;

B bytes(const std::string& s) { return B(s.begin(), s.end()); }

TEST(SerialText, Echo) {
  struct Case {
    const char* name;
    std::string typed;
    // Absent where there is nothing to show, which is not the same as an empty text.
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"text", "ls", "ls"},
      {"enter shows one line break", "\r", "\r\n"},
      {"backspace and delete rub out", "a\b\x7f", "a\b \b\b \b"},
      {"tab stays", "\t", "\t"},
      {"arrow key", "\x1b[A", std::nullopt},
      {"other controls dropped", "\x03\x04", std::nullopt},
      {"utf-8 stays", "\xc3\xa9", "\xc3\xa9"},
      {"nothing typed", "", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = echo(bytes(c.typed));
    if (!c.shown) {
      EXPECT_FALSE(got) << c.name;
    } else {
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.shown) << c.name;
    }
  }
}

TEST(SerialText, LineEnds) {
  using config::EnterKey;
  struct Case {
    EnterKey enter;
    std::string want;
  };
  const Case cases[] = {
      {EnterKey::Cr, "a\rb\n"}, {EnterKey::CrLf, "a\r\nb\n"}, {EnterKey::Lf, "a\nb\n"}};
  for (const auto& c : cases) {
    // Only the \r is translated; the \n already in the input stays the same under all three
    // settings.
    auto got = line_ends(bytes("a\rb\n"), c.enter);
    EXPECT_EQ(std::string(got.begin(), got.end()), c.want);
  }
}

TEST(SerialText, HexLines) {
  EXPECT_EQ(hex_lines(false, bytes("AB\n")),
            "\x1b[32mRX\x1b[0m 41 42 0A " + std::string(39, ' ') + " AB.\r\n");
  EXPECT_EQ(hex_lines(true, {}), "");
  // One byte more than a row holds: the ~ moves to a second row, where 15 × 3 = 45 blanks stand
  // for the missing bytes.
  std::string seventeen = "0123456789abcdef~";
  EXPECT_EQ(
      hex_lines(true, bytes(seventeen)),
      "\x1b[36mTX\x1b[0m 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef\r\n"
      "\x1b[36mTX\x1b[0m 7E " +
          std::string(45, ' ') + " ~\r\n");
}

TEST(SerialText, NaturalOrderOfPorts) {
  EXPECT_EQ(natural("ttyS10"), std::make_pair(std::string("ttyS"), std::uint64_t{10}));
  // Too large for 64 bits, so the number counts as 0, yet its digits are still cut from the name.
  EXPECT_EQ(natural("ttyS99999999999999999999999"),
            std::make_pair(std::string("ttyS"), std::uint64_t{0}));
  EXPECT_EQ(natural("usb"), std::make_pair(std::string("usb"), std::uint64_t{0}));
  // Compared as numbers, 2 comes before 10, and the port listed twice appears once.
  EXPECT_EQ(sorted_ports({"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyS2"}),
            (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10"}));
}

}  // namespace
}  // namespace tarnwick::pty::serial
