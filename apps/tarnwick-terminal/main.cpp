// The program's entry; everything it does is in the terminal library's start-up.

#include "terminal/main.hpp"

int main(int argc, char** argv) { return tarnwick::startup::run(argc, argv); }
