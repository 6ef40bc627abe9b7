// tarnwick-vtdump COLS ROWS FILE: feeds FILE to a fresh terminal of that size and prints the
// final screen (trailing blanks removed), then "cursor ROW COL" (0-based).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "vt/engine/terminal.hpp"

using namespace tarnwick::vt::engine;

namespace {

// The whole file in one read where its size is known (a stream iterator copies byte by byte);
// a pipe or a file that grows is read on to its end.
bool read_whole(const char* path, std::string& out) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::size_t cap = 1 << 16;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) cap = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t used = 0;
  out.resize(cap);
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    auto n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(used);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tarnwick-vtdump COLS ROWS FILE\n");
    return 2;
  }
  long cols = std::strtol(argv[1], nullptr, 10), rows = std::strtol(argv[2], nullptr, 10);
  if (cols < 1 || cols > 65535 || rows < 1 || rows > 65535) {
    std::fprintf(stderr, "tarnwick-vtdump: COLS and ROWS must be between 1 and 65535\n");
    return 2;
  }
  std::string bytes;
  if (!read_whole(argv[3], bytes)) {
    std::fprintf(stderr, "tarnwick-vtdump: cannot read %s\n", argv[3]);
    return 1;
  }
  std::unique_ptr<Terminal> term;
  if (Terminal::create(static_cast<uint16_t>(cols), static_cast<uint16_t>(rows), term) !=
      Status::ok) {
    std::fprintf(stderr, "tarnwick-vtdump: cannot create the terminal\n");
    return 1;
  }
  term->write(bytes);
  std::cout << term->screen_text();
  Coordinate c = term->cursor();
  std::cout << "cursor " << c.row << ' ' << c.col << '\n';
  return 0;
}
