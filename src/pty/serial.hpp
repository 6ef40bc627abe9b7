#pragma once

// One serial port opened with a saved connection's line settings, held exclusively within the
// process (and, where the system allows, against other programs). Bytes move on two threads
// per port, "serial-read" and "serial-write", so the owner never blocks on the line.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/channel.hpp"
#include "base/result.hpp"
#include "config/connection.hpp"

namespace tarnwick::pty::serial {

using Bytes = std::vector<std::uint8_t>;

namespace serial_event {
struct Data {
  Bytes bytes;
};
struct Gone {
  std::string text;
};
struct WriteFailed {
  std::string text;
  int code = 0;  // the system's error; 0 when the line took no bytes
};
}  // namespace serial_event
using SerialEvent = std::variant<serial_event::Data, serial_event::Gone, serial_event::WriteFailed>;
// Closed once both port threads have ended.
using EventQueue = base::Channel<SerialEvent>;

struct OpenError {
  enum class Kind { NotFound, Busy, OpenHere, Other };
  Kind kind = Kind::Other;
  std::string text;  // for the log
  int code = 0;      // the system's error, worded where it is shown
};

struct Held;

class Serial {
 public:
  struct Opened;
  // Blocks (up to 500 ms for a port this process is still closing, plus the system's open):
  // never call it on the UI thread or on the SSH runtime's workers.
  static base::Result<Opened, OpenError> open(const config::SerialOptions& options);

  Serial(Serial&&) noexcept = default;
  Serial& operator=(Serial&&) noexcept;
  ~Serial();

  // Queues the bytes for "serial-write"; never blocks. Bytes queued after the writer ended
  // are dropped.
  void write(const std::uint8_t* p, std::size_t n);
  void write(const Bytes& b) { write(b.data(), b.size()); }
  // Holds the line in the break condition for 250 ms on a thread of its own.
  void send_break();
  // The descriptor of the open port, for reading its settings back.
  int fd() const;

 private:
  Serial(std::shared_ptr<base::Channel<Bytes>> out, std::shared_ptr<Held> held,
         std::shared_ptr<std::atomic<bool>> closed);
  void release();

  std::shared_ptr<base::Channel<Bytes>> out_;
  std::shared_ptr<Held> held_;
  std::shared_ptr<std::atomic<bool>> closed_;
};

struct Serial::Opened {
  Serial serial;
  std::shared_ptr<EventQueue> events;
};

// The registry key of a device: its path with every link followed, or the path as given.
std::string port_key(const std::string& device);

}  // namespace tarnwick::pty::serial
