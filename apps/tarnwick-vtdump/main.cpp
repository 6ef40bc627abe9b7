// tarnwick-vtdump COLS ROWS FILE: feeds FILE to a fresh terminal of that size and prints the
// final screen (trailing blanks removed), then "cursor ROW COL" (0-based).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "vt/engine/terminal.hpp"

using namespace tarnwick::vt::engine;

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
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tarnwick-vtdump: cannot read %s\n", argv[3]);
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
