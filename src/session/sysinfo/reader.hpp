#pragma once

// Reads the sampling script's output (script.sh) into facts and samples. Pure: bytes in, events
// out, in the order their blocks ended. Malformed lines are skipped or read as 0, never an
// error. The owner makes a new reader for every run of the script.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "session/sysinfo/records.hpp"

namespace tarnwick::session::sysinfo {

// A partial line is held up to this many bytes; a longer line is dropped whole.
inline constexpr std::size_t kMaxLine = 64 * 1024;
// Data lines of one section kept per block: a peer that never ends its block cannot fill
// memory (a real machine prints a few hundred at most).
inline constexpr std::size_t kMaxSectionLines = 16384;
// Bytes of data lines kept of one open block, whatever its sections: lines past it are dropped
// until the block ends, so a block that never ends holds at most this (a real sample is a few
// kilobytes; thousands of mounts or interfaces fit many times over).
inline constexpr std::size_t kMaxBlockBytes = 4 * 1024 * 1024;

class Reader {
 public:
  // Any bytes, possibly ending inside a line or a character.
  std::vector<Event> feed(std::string_view bytes);

  // The last complete facts block.
  const std::optional<Info>& info() const { return info_; }
  // Bytes held of a line not yet ended (never much more than kMaxLine).
  std::size_t buffered() const { return buffer_.size(); }

 private:
  enum class Section { None, Info, Uptime, Cpu, Mem, Load, Net, Df, Io, Ps, Tasks };

  struct Raw {
    std::vector<std::array<std::uint64_t, 8>> cpu;
    std::vector<std::pair<std::string, std::uint64_t>> mem;
    std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>> net;
    std::vector<Disk> disks;
    std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>> io;
    struct Proc {
      std::uint32_t pid = 0;
      std::uint64_t ticks = 0, pages = 0;
      std::string user, name;
    };
    std::vector<Proc> procs;
    double uptime = 0;
    // From "@@load": scheduling entities, threads included.
    std::uint32_t running = 0, total = 0;
    // From "@@tasks": processes, running and all; preferred when the script sent them.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> tasks;
    std::array<float, 3> load{};
  };

  void line(std::string_view text, std::vector<Event>& out);
  void data(std::string_view text);
  void fact(std::string_view text);
  Sample sample();

  std::string buffer_;
  bool dropping_ = false;  // inside a line that grew past kMaxLine
  Section section_ = Section::None;
  // Data lines kept of each section in the open block.
  std::array<std::size_t, 11> lines_{};
  std::size_t block_bytes_ = 0;
  Info pending_info_;
  Raw raw_;
  std::optional<Info> info_;
  std::optional<Raw> previous_;
};

}  // namespace tarnwick::session::sysinfo
