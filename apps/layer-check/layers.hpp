#pragma once

// Checks the quoted #include lines of src/ and apps/ against the dependencies the build declares:
// a module under src/ may include its own folder and the modules its tarnwick_module call names
// (DEPS, and their DEPS; PRIVATE_DEPS; TEST_DEPS in tests/), never Qt; a folder of the
// application (src/terminal) only the folders of its own row of TARNWICK_TERMINAL_LAYERS and the
// rows before it; a program under apps/ what its CMakeLists.txt links.

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::layers {

struct Violation {
  std::string file;  // relative to the root
  int line = 0;
  std::string include;
  std::string why;
};

// Every include of the tree at `root` (the project's top folder) that its layer may not use.
std::vector<Violation> check(const std::filesystem::path& root);

// "file:line: include: why", the form a compiler's message takes.
std::string describe(const Violation& v);

}  // namespace tarnwick::layers
