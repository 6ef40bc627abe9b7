#pragma once

// One saved endpoint of the user's catalogue: an SSH server, a telnet server or a serial line,
// with the per-connection choices the rest of the program consults.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/forward.hpp"
#include "config/jump.hpp"

namespace tarnwick::config {

enum class Color : uint8_t { Amber, Blue, Violet, Pink, Orange, Slate };
enum class CopyGrant : uint8_t { Ask, Allow, Deny };

enum class AuthKind : uint8_t { Password, Key, Auto, Credential };
enum class TelnetLogin : uint8_t { Manual, Password, Credential };
enum class SerialParity : uint8_t { None, Odd, Even };
enum class SerialFlow : uint8_t { None, Software, Hardware };
enum class EnterKey : uint8_t { Cr, CrLf, Lf };

struct SshOptions {
  AuthKind auth = AuthKind::Password;
  std::optional<uint64_t> credential;
  std::optional<std::filesystem::path> key_path;  // as entered; consumers expand "~"
  std::optional<std::string> key_id;
  std::vector<std::filesystem::path> identity_files;
  std::vector<Forward> forward;
  bool operator==(const SshOptions&) const = default;
};

struct TelnetOptions {
  TelnetLogin login = TelnetLogin::Manual;
  std::optional<uint64_t> credential;
  bool operator==(const TelnetOptions&) const = default;
};

struct SerialOptions {
  std::string device;
  uint32_t baud = 9600;
  uint8_t data_bits = 8;
  SerialParity parity = SerialParity::None;
  uint8_t stop_bits = 1;
  SerialFlow flow = SerialFlow::None;
  bool local_echo = false;
  EnterKey enter = EnterKey::Cr;
  bool operator==(const SerialOptions&) const = default;
};

// Exactly one protocol's options; switching protocol replaces them whole.
using Protocol = std::variant<SshOptions, TelnetOptions, SerialOptions>;

struct Connection {
  uint64_t id = 0;
  std::string name;
  std::string group;
  std::string host;
  uint16_t port = 22;
  std::string user;
  Protocol protocol = SshOptions{};
  std::optional<Jump> jump;
  std::optional<uint64_t> proxy;
  std::string short_name;  // TOML key `short`
  Color color = Color::Amber;
  std::string note;
  std::optional<uint64_t> last_connected;  // seconds since the Unix epoch
  CopyGrant remote_copy = CopyGrant::Ask;
  std::string startup;
  bool log = false;
  std::vector<std::string> no_scripts;

  // user@host:port, host:port without a user, or the device of a serial line.
  std::string address() const;
  // The same without the port.
  std::string short_address() const;
  bool is_ssh() const { return std::holds_alternative<SshOptions>(protocol); }

  const SshOptions* ssh() const { return std::get_if<SshOptions>(&protocol); }
  SshOptions* ssh() { return std::get_if<SshOptions>(&protocol); }
  const TelnetOptions* telnet() const { return std::get_if<TelnetOptions>(&protocol); }
  TelnetOptions* telnet() { return std::get_if<TelnetOptions>(&protocol); }
  const SerialOptions* serial() const { return std::get_if<SerialOptions>(&protocol); }

  bool operator==(const Connection&) const = default;
};

// The names these enumerations have in connections.toml.
const char* name_of(Color c);
const char* name_of(CopyGrant g);
const char* name_of(AuthKind k);
const char* name_of(TelnetLogin l);
const char* name_of(SerialParity p);
const char* name_of(SerialFlow f);
const char* name_of(EnterKey e);
const char* name_of(ForwardKind k);

}  // namespace tarnwick::config
