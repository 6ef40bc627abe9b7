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

class Reader {
 public:
  // Any bytes, possibly ending inside a line or a character.
  std::vector<Event> feed(std::string_view bytes);

  // The last complete facts block.
  const std::optional<Info>& info() const { return info_; }
  // Bytes held of a line not yet ended (never much more than kMaxLine).
  std::size_t buffered() const { return buffer_.size(); }

 private:
  enum class Section { None, Info, Uptime, Cpu, Mem, Load, Net, Df, Io, Ps };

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
    std::uint32_t running = 0, total = 0;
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
  std::array<std::size_t, 10> lines_{};
  Info pending_info_;
  Raw raw_;
  std::optional<Info> info_;
  std::optional<Raw> previous_;
};

}  // namespace tarnwick::session::sysinfo
