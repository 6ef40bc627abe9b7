#pragma once

// The user's [ssh] settings as the SSH layer sees them. Every attempt takes a snapshot when it
// starts, so a change applies to connections made afterwards.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::ssh::tuning {

struct Tuning {
  std::string term = "xterm-256color";
  std::chrono::seconds connect_timeout{20};
  std::optional<std::chrono::seconds> keepalive = std::chrono::seconds(15);
  std::uint32_t keepalive_max = 3;
  bool legacy_algorithms = false;

  // The documented ranges: connect timeout 5-120 s, keepalive 0-300 s (0 sends none), 1-10
  // missed keepalives. Values outside are held to the nearest end, so a zero connect timeout
  // cannot make every attempt fail at once.
  Tuning clamped() const;
  // From the settings file's plain numbers.
  static Tuning from_settings(std::int64_t connect_timeout, std::int64_t keepalive,
                              std::int64_t keepalive_max, std::string term, bool legacy);
};

void set_tuning(Tuning t);
Tuning tuning();

struct Algorithms {
  std::vector<std::string> kex, host_key, cipher, mac, compression;
};

// The offer, in order of preference.
Algorithms preferred(bool legacy);

// The offer reduced to the names this build's SSH library can speak (protocol extension
// markers are added by the library itself and are left out here).
Algorithms offered(bool legacy);

// Names of the full offer that the library cannot speak.
std::vector<std::string> unsupported(bool legacy);

}  // namespace tarnwick::ssh::tuning
