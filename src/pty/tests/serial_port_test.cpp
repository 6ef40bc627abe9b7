#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "pty/serial.hpp"
#include "pty/serial_speed.hpp"
#include "pty/serial_termios.hpp"
#include "testing/peers.hpp"

namespace tarnwick::pty::serial {
namespace {

using namespace std::chrono_literals;
namespace t = tarnwick::testing;

config::SerialOptions line(const std::filesystem::path& device) {
  config::SerialOptions o;
  o.device = device.string();
  o.baud = 115200;
  return o;
}

// Reads what the port's threads report until `want` bytes of data came or the time is up.
std::string read_data(EventQueue& q, std::size_t want) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
    auto e = q.pop_for(deadline - std::chrono::steady_clock::now());
    if (!e) break;
    if (auto* d = std::get_if<serial_event::Data>(&*e))
      got.append(d->bytes.begin(), d->bytes.end());
  }
  return got;
}

struct LineCase {
  std::uint32_t baud;
  std::uint8_t data_bits, stop_bits;
  config::SerialParity parity;
  config::SerialFlow flow;
  tcflag_t size;
  bool two_stops, parenb, parodd, rtscts, xon;
};
using P = config::SerialParity;
using F = config::SerialFlow;
const LineCase kLines[] = {
    {115200, 8, 1, P::None, F::None, CS8, false, false, false, false, false},
    {250000, 7, 2, P::Even, F::Software, CS7, true, true, false, false, true},
    {1234, 5, 1, P::Odd, F::Hardware, CS5, false, true, true, true, false},
    {9600, 9, 3, P::None, F::None, CS8, false, false, false, false, false},
    {57600, 6, 2, P::Odd, F::None, CS6, true, true, true, false, false},
};

config::SerialOptions options_of(const LineCase& c, const std::filesystem::path& device) {
  auto o = line(device);
  o.baud = c.baud;
  o.data_bits = c.data_bits;
  o.stop_bits = c.stop_bits;
  o.parity = c.parity;
  o.flow = c.flow;
  return o;
}

// A pseudo-terminal keeps every setting but character size and parity (it forces 8 bits
// without parity), so those two are checked on the settings before they reach the device.
TEST(SerialPort, CharacterSizeAndParity) {
  for (const auto& c : kLines) {
    termios tio{};
    tio.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
    tio.c_iflag = IXON | IXANY;
    detail::apply_line_settings(options_of(c, "/dev/null"), tio);
    EXPECT_EQ(tio.c_cflag & CSIZE, c.size) << c.baud;
    EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.parenb) << c.baud;
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.parodd) << c.baud;
  }
}

TEST(SerialPort, LineSettingsReadBack) {
  t::SocatPtyPair pair;
  // Opened first so that the exclusive use set by the port does not lock this reader out;
  // line settings belong to the device, not to one descriptor.
  int probe = ::open(pair.a().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  for (const auto& c : kLines) {
    auto opened = Serial::open(options_of(c, pair.a()));
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    termios tio{};
    ASSERT_EQ(tcgetattr(probe, &tio), 0);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.two_stops) << c.baud;
    EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rtscts) << c.baud;
    EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xon) << c.baud;
    EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xon) << c.baud;
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
    EXPECT_EQ(tio.c_oflag & OPOST, 0u) << "raw mode";
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    std::uint32_t in = 0, out = 0;
    ASSERT_EQ(detail::get_speed(probe, in, out), 0);
    EXPECT_EQ(in, c.baud);
    EXPECT_EQ(out, c.baud);
    // The descriptor handed to the threads blocks again: only the open was non-blocking.
    EXPECT_EQ(::fcntl(opened->serial.fd(), F_GETFL) & O_NONBLOCK, 0);
  }
  ::close(probe);
}

TEST(SerialPort, BytesBothWays) {
  t::SocatPtyPair pair;
  auto opened = Serial::open(line(pair.a()));
  ASSERT_TRUE(opened.ok()) << opened.error().text;
  int peer = ::open(pair.b().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(peer, 0);
  opened->serial.write(std::vector<std::uint8_t>{'h', 'i', 0xFF, 0});
  EXPECT_EQ(t::read_exact(peer, 4), std::string("hi\xff\0", 4));
  std::string big(10000, 'x');
  ASSERT_TRUE(t::write_all(peer, big));
  EXPECT_EQ(read_data(*opened->events, big.size()), big);
  ::close(peer);
}

TEST(SerialPort, OneOpenPerDeviceInThisProcess) {
  t::SocatPtyPair pair;
  auto first = Serial::open(line(pair.a()));
  ASSERT_TRUE(first.ok()) << first.error().text;
  // The link and the device it points to are the same port.
  auto target = std::filesystem::canonical(pair.a());
  for (const auto& path : {pair.a(), target}) {
    auto t0 = std::chrono::steady_clock::now();
    auto second = Serial::open(line(path));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().kind, OpenError::Kind::OpenHere);
    EXPECT_EQ(second.error().text, "open in another tab");
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 500ms) << "gave up without waiting";
  }
  // Released and opened again at once, as a reconnection does: the wait bridges the close.
  { auto gone = std::move(*first); }
  auto again = Serial::open(line(target));
  EXPECT_TRUE(again.ok()) << again.error().text;
}

TEST(SerialPort, OpenFailures) {
  t::TempDir dir;
  t::write_file(dir / "plain", "not a tty");
  struct Case {
    std::filesystem::path path;
    OpenError::Kind kind;
  };
  const Case cases[] = {{dir / "missing", OpenError::Kind::NotFound},
                        {dir / "plain", OpenError::Kind::Other}};
  for (const auto& c : cases) {
    auto r = Serial::open(line(c.path));
    ASSERT_FALSE(r.ok()) << c.path;
    EXPECT_EQ(r.error().kind, c.kind) << c.path << ": " << r.error().text;
    if (c.kind == OpenError::Kind::NotFound) {
      EXPECT_EQ(r.error().text, "no such port");
    }
    // A failed open frees its key at once: a second try fails the same way, without the wait.
    auto t0 = std::chrono::steady_clock::now();
    auto again = Serial::open(line(c.path));
    EXPECT_EQ(again.error().kind, c.kind);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 400ms);
  }
}

TEST(SerialPort, BreakHoldsThePortUntilItEnds) {
  t::SocatPtyPair pair;
  auto opened = Serial::open(line(pair.a()));
  ASSERT_TRUE(opened.ok()) << opened.error().text;
  opened->serial.send_break();
  opened->serial.send_break();
  auto t0 = std::chrono::steady_clock::now();
  { auto gone = std::move(opened->serial); }
  // The break threads still hold the port, so it is free again only after their 250 ms.
  auto again = Serial::open(line(pair.a()));
  ASSERT_TRUE(again.ok()) << again.error().text;
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 240ms);
}

}  // namespace
}  // namespace tarnwick::pty::serial
