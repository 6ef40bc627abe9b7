#pragma once

// Turning the host aliases of the OpenSSH client configuration into saved connections.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/connections.hpp"
#include "config/ssh_config.hpp"

namespace tarnwick::config::import {

struct JumpPlan {
  // ProxyJump naming exactly one other alias.
  struct Alias {
    std::string alias;
    bool operator==(const Alias&) const = default;
  };
  // Any other ProxyJump: hop addresses joined by ", ".
  struct Hops {
    std::string hops;
    bool operator==(const Hops&) const = default;
  };
  // ProxyCommand, which saved connections cannot express.
  struct Command {
    bool operator==(const Command&) const = default;
  };
  std::variant<Alias, Hops, Command> value;
  bool operator==(const JumpPlan&) const = default;
};

struct Candidate {
  std::optional<uint64_t> saved;  // a saved connection to the same machine as the same user
  std::optional<JumpPlan> jump;
  std::string alias;
  std::string host;
  std::string user;
  uint16_t port = 22;
  std::vector<std::filesystem::path> identity_files;

  bool supported() const {
    return !jump || !std::holds_alternative<JumpPlan::Command>(jump->value);
  }
  bool suggested() const { return supported() && !saved; }
  bool operator==(const Candidate&) const = default;
};

std::vector<Candidate> candidates(const SshConfig& config, const Connections& catalogue);
// The alias followed by the aliases it jumps through, stopping at a cycle.
std::vector<std::string> with_jumps(const std::vector<Candidate>& list, std::string_view alias);
std::optional<uint64_t> saved_twin(const Connections& catalogue, std::string_view alias,
                                   std::string_view host, uint16_t port, std::string_view user);
// One ProxyJump hop as user@host:port with the configuration applied.
std::string hop_address(const SshConfig& config, std::string_view hop);
// Adds the chosen, supported candidates to `catalogue` in `group`; returns the new ids.
std::vector<uint64_t> import(Connections& catalogue, const std::vector<Candidate>& list,
                             const std::vector<std::string>& chosen, const std::string& group);

}  // namespace tarnwick::config::import
