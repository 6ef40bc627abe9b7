#pragma once

// A plain TCP byte stream to a host and port, reached the way an SSH connection would be:
// directly, through a saved proxy, or over the previous hop's connection. Telnet sessions use
// it so that they get the same proxies and jump hosts.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ssh/attempt.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

namespace pipe_event {
struct Connecting {};
struct ProxyCert {
  std::uint64_t id = 0;
  std::string name;
  CertInfo cert;
  base::Reply<bool> reply;
};
struct Connected {};
struct Data {
  std::vector<std::uint8_t> bytes;
};
struct Closed {
  CloseReason reason;
};
}  // namespace pipe_event
using PipeEvent = std::variant<pipe_event::Connecting, pipe_event::ProxyCert, pipe_event::Connected,
                               pipe_event::Data, pipe_event::Closed>;

namespace pipe {

// Bytes received wait for the reader up to this many; then the pipe stops reading the target.
inline constexpr std::size_t kDataCap = 1024 * 1024;

struct PipeHandle {
  // Each byte list is written completely, in order. Dropping every sender half-closes the
  // stream and ends the pipe (ByUser).
  Sender<std::vector<std::uint8_t>> bytes;
  // Connecting first, Closed last; ProxyCert only before Connected, Data only after it.
  Receiver<PipeEvent> events;
};

// Returns at once; the connect time-out is the SSH tuning's. A jump whose `alone` flag is set
// is disconnected when the pipe ends.
PipeHandle open_pipe(std::string host, std::uint16_t port, Via via);

}  // namespace pipe
}  // namespace tarnwick::ssh
