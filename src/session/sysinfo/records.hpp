#pragma once

// What the system monitor knows of a machine: its facts, and one sample with the rates already
// derived from the sample before it. Byte counts are bytes, rates bytes per second, fractions
// lie between 0 and 1.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarnwick::session::sysinfo {

// The facts block, once per run.
struct Info {
  std::string os, kernel, arch, host;
  std::optional<std::string> name;   // the distribution, without its quotation marks
  std::optional<std::string> cpu;    // the processor model
  std::optional<std::string> route;  // the interface of the default route
  double tick = 0;                   // clock ticks per second, as the facts said
  std::uint64_t page = 0;            // bytes per page, as the facts said
  bool container = false;
  bool operator==(const Info&) const = default;
};

struct Disk {
  std::string device, mount;
  std::uint64_t total = 0, used = 0, available = 0;
  bool operator==(const Disk&) const = default;
};

struct Net {
  std::string name;
  double rx_rate = 0, tx_rate = 0;
  std::uint64_t rx = 0, tx = 0;  // the totals as read
  bool operator==(const Net&) const = default;
};

struct Proc {
  std::string user, name;
  std::uint64_t rss = 0;
  std::uint32_t pid = 0;
  float cpu = 0;  // percent of one processor since the sample before; may pass 100
  bool operator==(const Proc&) const = default;
};

struct CpuSplit {
  float busy = 0, user = 0, system = 0, iowait = 0, steal = 0;
  bool operator==(const CpuSplit&) const = default;
};

struct DiskIo {
  double read = 0, write = 0;
  bool operator==(const DiskIo&) const = default;
};

struct Sample {
  std::optional<DiskIo> disk_io;  // none on a run's first sample and over an unusable interval
  std::vector<float> cores;       // busy fraction of each processor that has a split
  std::vector<Net> net;           // without the loopback interface
  std::vector<Disk> disks;
  std::vector<Proc> procs;      // empty on a run's first sample
  std::optional<CpuSplit> cpu;  // the whole machine; none on a run's first sample
  double uptime = 0;
  std::uint64_t mem_total = 0, mem_used = 0, mem_available = 0, mem_cache = 0;
  std::uint64_t swap_total = 0, swap_used = 0;
  std::uint32_t running = 0, total = 0;
  std::array<float, 3> load{};
  bool operator==(const Sample&) const = default;
};

using Event = std::variant<Info, Sample>;

}  // namespace tarnwick::session::sysinfo
