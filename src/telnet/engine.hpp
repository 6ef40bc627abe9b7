#pragma once

// The telnet protocol engine: a pure value that turns typed bytes into wire bytes and wire bytes
// into terminal data plus negotiation answers. It owns no socket, so the session can run it on
// whatever stream reaches the host.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/secret_bytes.hpp"

namespace tarnwick::telnet {

using Bytes = std::vector<std::uint8_t>;

namespace code {
inline constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250,
                              SE = 240;
inline constexpr std::uint8_t BINARY = 0, ECHO = 1, SGA = 3, TTYPE = 24, NAWS = 31;
inline constexpr std::uint8_t SEND = 1, IS = 0;
}  // namespace code

struct Received {
  Bytes data;   // for the terminal
  Bytes reply;  // for the peer, to be sent in the same step
};

class Telnet {
 public:
  Telnet(std::string term, std::uint16_t cols, std::uint16_t rows);

  // The opening offers: we will do NAWS and TTYPE, and ask the host to do SGA and ECHO.
  Bytes start();
  Bytes send(const std::uint8_t* p, std::size_t n) const;
  Bytes send(const Bytes& b) const { return send(b.data(), b.size()); }
  // The same encoding into a buffer that is wiped when it goes, for a typed password.
  base::SecretBytes send_secret(const base::SecretBytes& b) const;
  Received receive(const std::uint8_t* p, std::size_t n);
  Received receive(const Bytes& b) { return receive(b.data(), b.size()); }
  // The NAWS update, empty while the host has not agreed to NAWS.
  Bytes resize(std::uint16_t cols, std::uint16_t rows);
  static void window_size(std::uint16_t cols, std::uint16_t rows, Bytes& out);

  bool local_on(std::uint8_t opt) const { return local_[opt].on; }
  bool remote_on(std::uint8_t opt) const { return remote_[opt].on; }

  static constexpr std::size_t kMaxSub = 512;

 private:
  struct Flags {
    bool asked = false;
    bool on = false;
  };
  enum class State { Data, AfterCr, AfterIac, Option, Sub, SubIac };

  template <class Out>
  void encode(const std::uint8_t* p, std::size_t n, Out& out) const;
  void negotiate(std::uint8_t cmd, std::uint8_t opt, Bytes& reply);
  void end_sub(Bytes& reply);

  std::string term_;
  std::uint16_t cols_, rows_;
  std::array<Flags, 256> local_{}, remote_{};
  State state_ = State::Data;
  std::uint8_t pending_cmd_ = 0;
  Bytes sb_;
};

}  // namespace tarnwick::telnet
