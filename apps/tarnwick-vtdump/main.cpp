// tarnwick-vtdump COLS ROWS FILE: feeds FILE to a fresh terminal of that size and prints the
// final screen (trailing blanks removed), then "cursor ROW COL" (0-based).

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "vt/engine/terminal.hpp"

using namespace tarnwick::vt::engine;

namespace {

// The bytes of FILE. A regular file is mapped, its pages taken from the page cache as they are:
// a buffer to read into would be zeroed, faulted in page by page and then copied into. A pipe,
// or a file that cannot be mapped, is read on to its end.
struct Input {
  const char* data = nullptr;
  size_t size = 0;
  std::string buffer;
};

void file_shrank(int) {
  static const char kMessage[] = "tarnwick-vtdump: the file shrank while it was read\n";
  (void)!::write(2, kMessage, sizeof kMessage - 1);
  ::_exit(1);
}

bool read_all(int fd, std::string& out) {
  size_t used = 0;
  out.resize(1 << 16);
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    auto n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  out.resize(used);
  return true;
}

bool open_input(const char* path, Input& in) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                     MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (m != MAP_FAILED) {
      ::close(fd);
      // A file cut short by another program while mapped faults on its missing pages.
      struct sigaction sa {};
      sa.sa_handler = file_shrank;
      ::sigaction(SIGBUS, &sa, nullptr);
      in.data = static_cast<const char*>(m);
      in.size = static_cast<size_t>(st.st_size);
      return true;
    }
  }
  bool ok = read_all(fd, in.buffer);
  ::close(fd);
  in.data = in.buffer.data();
  in.size = in.buffer.size();
  return ok;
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
  Input in;
  if (!open_input(argv[3], in)) {
    std::fprintf(stderr, "tarnwick-vtdump: cannot read %s\n", argv[3]);
    return 1;
  }
  std::unique_ptr<Terminal> term;
  if (Terminal::create(static_cast<uint16_t>(cols), static_cast<uint16_t>(rows), term) !=
      Status::ok) {
    std::fprintf(stderr, "tarnwick-vtdump: cannot create the terminal\n");
    return 1;
  }
  term->write(in.data, in.size);
  std::cout << term->screen_text();
  Coordinate c = term->cursor();
  std::cout << "cursor " << c.row << ' ' << c.col << '\n';
  return 0;
}
