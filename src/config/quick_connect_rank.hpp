#pragma once

// The three groups of rows quick connect shows for the text typed so far.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/connection.hpp"
#include "config/quick_connect_recent.hpp"

namespace tarnwick::config::quick_connect {

struct Direct {
  std::string text;
  bool ssh_alias = false;  // the target's host is an OpenSSH host alias
  bool operator==(const Direct&) const = default;
};

struct Ranked {
  std::vector<uint64_t> saved;      // best first
  std::vector<std::string> recent;  // in the recent list's order
  std::vector<Direct> direct;       // the typed address, then up to five aliases
  bool operator==(const Ranked&) const = default;
};

// Pure: the same inputs always give the same rows.
Ranked rank(std::string_view typed, std::span<const Connection> saved, const Recent& recent,
            std::span<const std::string> aliases);

}  // namespace tarnwick::config::quick_connect
