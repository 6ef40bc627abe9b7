#pragma once

// What a tab is connected to. Records are built by the connection flows; the workspace model
// only compares, stores and shows them.

#include <cstdint>
#include <optional>
#include <string>

#include "config/connection.hpp"

namespace tarnwick::model {

enum class Proto : std::uint8_t { Ssh = 0, Telnet = 1, Serial = 2 };

using MachineColor = config::Color;

// Saved connections have ids below this; the run's temporary connections from it upward.
inline constexpr std::uint64_t TEMP_ID_BASE = std::uint64_t{1} << 48;

struct Machine {
  std::optional<std::uint64_t> id;
  std::string name;
  std::string short_name;  // the short label
  std::string user;
  std::string host;  // the device path of a serial line
  std::string way;   // identity of the route; empty when direct
  std::optional<std::string> via;
  std::uint16_t port = 0;
  bool local = false;
  Proto proto = Proto::Ssh;
  MachineColor color = MachineColor::Slate;

  bool operator==(const Machine&) const = default;

  static Machine this_computer();
  // "user@host:port", "host:port", or the device path of a serial line.
  std::string address() const;
  // How a question about the machine names it. A quick connection's name is what was typed
  // ("ssh://root@web:2222", "web"): its address, as the status bar shows it, says all of that.
  std::string named() const;
  // Tabs of one place share one machine entry and one colour.
  static bool same_place(const Machine& a, const Machine& b);
  // SSH with a connection id: the only machines with Files, port-forwarding and monitor panels.
  bool panel_capable() const { return proto == Proto::Ssh && id.has_value(); }
};

}  // namespace tarnwick::model
