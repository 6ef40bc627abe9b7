// The helper process the program draws SVG documents from outside in (picture/svg_apart.hpp):
// a document on standard input, its pixels on standard output.

#include "picture/svg_apart.hpp"

int main(int argc, char** argv) { return tarnwick::picture::svg::helper_main(argc, argv); }
