#pragma once

// SVG documents from outside the program (a remote file, a picked icon) are drawn in a helper
// process, "tarnwick-draw-svg" (run as picture/apart.hpp runs every picture helper): librsvg can
// abort its process (a Rust panic crossing into C), decode an embedded picture at any size or
// draw for minutes, and none of that may reach the program. The caller's cancel flag, its time
// limit, or the helper's death ends the drawing with an error, never the program. Blocking:
// call it on a worker (the picture pool), never on the UI thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/result.hpp"
#include "picture/picture.hpp"
#include "picture/svg.hpp"

namespace tarnwick::picture::svg {

// The helper's address space. The heaviest drawing the pass budget lets through that was
// measured (a 4096² picture under a blur, drawn at 3344²) needs 384 MiB of it, 280 MiB
// resident; a plain 4096² drawing 256 MiB. Twice the heaviest leaves room for fonts and text.
inline constexpr std::uint64_t kHelperMemoryMiB = 768;
// That drawing takes 1.1 to 1.9 s on a busy 15-core machine, a plain 4096² one 0.3 s, a small
// one 30 ms. Past this the helper is killed; the view has its answer within 5 s.
inline constexpr std::chrono::milliseconds kHelperTime{4000};

struct Apart {
  std::uint64_t memory_mib = kHelperMemoryMiB;
  std::chrono::milliseconds time = kHelperTime;
};

// Where the helper is: the path set here (tests and tools do), or else beside the running
// program, or else in the install's folder of helper programs.
void set_helper(std::filesystem::path path);
std::filesystem::path helper();

// As `render`, in the helper. `options.cancel` is looked at every 50 ms while the helper draws;
// a cancel kills it.
base::Result<Rgba, Error> render_apart(std::string_view document, const Options& options,
                                       const Apart& apart = {});

// The helper's own main: the arguments `render_apart` passes, the document on standard input.
int helper_main(int argc, char** argv);

}  // namespace tarnwick::picture::svg
