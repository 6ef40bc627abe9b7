// tarnwick-vterm-dump COLS ROWS FILE: the measuring reference for tarnwick-vtdump. It reads
// FILE once, feeds it to libvterm and prints the final screen in the same form ("cursor ROW
// COL" last), so the two programs do the same work and their outputs can be compared.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "vterm_screen.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tarnwick-vterm-dump COLS ROWS FILE\n");
    return 2;
  }
  int cols = std::atoi(argv[1]), rows = std::atoi(argv[2]);
  if (cols < 1 || rows < 1) {
    std::fprintf(stderr, "tarnwick-vterm-dump: COLS and ROWS must be positive\n");
    return 2;
  }
  // The whole file in one read, as tarnwick-vtdump reads it.
  std::ifstream in(argv[3], std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  if (!in || !in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    std::fprintf(stderr, "tarnwick-vterm-dump: cannot read %s\n", argv[3]);
    return 1;
  }
  std::cout << tarnwick::vt::engine::reference::vterm_screen(cols, rows, bytes);
  return 0;
}
