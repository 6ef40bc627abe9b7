// Kept apart: the kernel's termios2 header clashes with the C library's <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace tarnwick::pty::serial::detail {

// Any whole-number rate, not only the classic table, through the arbitrary-rate setting.
int set_speed(int fd, std::uint32_t baud) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_cflag &= ~(CBAUD << IBSHIFT);
  t.c_cflag |= BOTHER << IBSHIFT;
  t.c_ispeed = baud;
  t.c_ospeed = baud;
  return ioctl(fd, TCSETS2, &t);
}

int get_speed(int fd, std::uint32_t& in, std::uint32_t& out) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  in = t.c_ispeed;
  out = t.c_ospeed;
  return 0;
}

}  // namespace tarnwick::pty::serial::detail
