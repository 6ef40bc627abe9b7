#pragma once

// The byte stream behind a terminal view: typed bytes go in through `send`, size changes
// through `resize`; output comes back on the view's output channel. Neither call blocks or
// fails; bytes for a peer that has gone are dropped, and the end of a session is reported by
// the tab's event handling, never here.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "base/channel.hpp"
#include "pty/pty.hpp"
#include "session/output.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"

namespace tarnwick::session {

class Session {
 public:
  virtual ~Session() = default;
  virtual void send(std::span<const std::uint8_t> bytes) = 0;
  virtual void resize(std::uint16_t cols, std::uint16_t rows) = 0;
};

// A program on a local pseudo-terminal. Dropping the last holder stops the program.
class LocalSession final : public Session {
 public:
  explicit LocalSession(pty::Pty pty) : pty_(std::move(pty)) {}
  void send(std::span<const std::uint8_t> bytes) override { pty_.write(bytes); }
  void resize(std::uint16_t cols, std::uint16_t rows) override { pty_.resize(cols, rows); }
  // Ends the program on the user's request; its end arrives as its exit event.
  void kill() { pty_.kill(); }

 private:
  pty::Pty pty_;
};

// The command channel of one running remote session task (SSH, telnet or serial).
using Commands = std::shared_ptr<base::Channel<ssh::Command>>;

class SshSession final : public Session {
 public:
  explicit SshSession(Commands commands) : commands_(std::move(commands)) {}
  // One more sender of a running session's commands; the session ends for good only when
  // every sender is gone.
  explicit SshSession(ssh::Sender<ssh::Command> sender) : sender_(std::move(sender)) {}
  void send(std::span<const std::uint8_t> bytes) override;
  void resize(std::uint16_t cols, std::uint16_t rows) override;

 private:
  void push(ssh::Command c);
  Commands commands_;
  ssh::Sender<ssh::Command> sender_;
};

// A local echo for demonstration tabs: no peer at all.
class Loopback final : public Session {
 public:
  // Queues the banner, then the prompt, as the first two chunks.
  static std::pair<std::shared_ptr<Loopback>, OutputReceiver> create(std::string prompt,
                                                                     std::string banner);
  void send(std::span<const std::uint8_t> bytes) override;
  void resize(std::uint16_t, std::uint16_t) override {}
  const std::string& prompt() const { return prompt_; }

 private:
  Loopback(std::string prompt, OutputSender out)
      : prompt_(std::move(prompt)), out_(std::move(out)) {}
  std::string prompt_;
  OutputSender out_;
};

// The session of a tab whose program has not started or could not start.
class Dead final : public Session {
 public:
  void send(std::span<const std::uint8_t>) override {}
  void resize(std::uint16_t, std::uint16_t) override {}
};

}  // namespace tarnwick::session
