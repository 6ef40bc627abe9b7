#pragma once

// The helper processes pictures from outside the program are made in ("tarnwick-draw-svg" for
// drawings, "tarnwick-read-picture" for raster pictures): a decoder can abort its process,
// allocate past any limit of its own or work for minutes, and none of that may reach the
// program. A helper gets its input on standard input and answers on standard output (see
// apart_wire.hpp); it has no other descriptor, default signals, a cleaned environment, no core
// file, and limits on its memory and time. The caller's cancel flag, its time limit, or the
// helper's death ends the work with a `Stopped`, never the program. Blocking: call it on a
// worker (the picture pool), never on the UI thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::picture::apart {

struct Limits {
  std::uint64_t memory_mib = 768;
  // Processor time of the helper: what a hostile picture costs is work, and a machine busy with
  // other things must not turn a picture that reads in a second into one refused as too slow.
  // The clock on the wall gets `kWallSlack` times as long, for a helper that works no more.
  std::chrono::milliseconds time{4000};
};
inline constexpr int kWallSlack = 4;

// Why a helper gave no answer of its own.
enum class Stop {
  Cancelled,
  Crashed,      // detail: the signal's name
  MemoryLimit,  // detail: the limit in MiB
  TimeLimit,    // detail: the limit in seconds
  NoHelper,     // detail: why it could not be started or what it answered
};
struct Stopped {
  Stop kind;
  std::string detail;  // lower-case English, for the log
  // NoHelper: the system's error (an errno) that kept the helper from running, ENOENT when it
  // is not installed; 0 when it ran and gave no answer of its own.
  int code = 0;
};

// What a helper answered: kind 0 with the picture's straight RGBA rows, or its own error
// (kind and detail as that helper defines them; width and height may carry a number).
struct Answer {
  std::uint32_t kind = 0;
  std::uint32_t width = 0, height = 0;
  std::string detail;
  std::vector<std::uint8_t> pixels;
};

// Where the helper called `name` is: the path set for it here (tests and tools do), or else
// beside the running program, or else in the install's folder of helper programs; empty when
// it is nowhere.
void set_helper(std::string_view name, std::filesystem::path path);
std::filesystem::path helper(std::string_view name);

// Runs `exe` with `args` (after its own name), `input` on its standard input. A picture wider or
// taller than `largest_side` is no answer. `cancel` is looked at every 50 ms; a cancel kills the
// helper at once.
base::Result<Answer, Stopped> run(const std::filesystem::path& exe,
                                  const std::vector<std::string>& args, std::string_view input,
                                  const std::atomic<bool>* cancel, const Limits& limits,
                                  std::uint32_t largest_side);

// The helper's side: the limits set on itself before it reads a byte, its input read to the end
// (false past `longest` bytes or on an error), its answer written.
void limit_self(std::uint64_t memory_mib, std::uint64_t seconds);
bool read_input(std::string& out, std::size_t longest);
bool answer_picture(std::uint32_t width, std::uint32_t height, std::string_view detail,
                    const std::uint8_t* pixels);
bool answer_error(std::uint32_t kind, std::string_view detail, std::uint32_t width = 0,
                  std::uint32_t height = 0);

}  // namespace tarnwick::picture::apart
