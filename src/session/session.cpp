/*
 * Turns typed bytes and size changes into commands for a remote session, or echoes them locally
 * when there is no peer. SshSession feeds whichever command route it was built with, while
 * Loopback writes its answer to its own output channel.
 */
#include "session/session.hpp"

namespace tarnwick::session {

// The text is shown dim, and attributes are reset before the line ends so that later output is
// unaffected.
Chunk status_line(std::string_view text, bool fresh_line) {
  std::string line = fresh_line ? "\r\n" : "";
  line += "\x1b[2m";
  line += text;
  line += "\x1b[0m\r\n";
  return Chunk(line.begin(), line.end());
}

void SshSession::push(ssh::Command c) {
  if (commands_)
    commands_->try_push(c);
  else
    sender_.send(std::move(c));
}

void SshSession::send(std::span<const std::uint8_t> bytes) {
  push(ssh::command::Input{{bytes.begin(), bytes.end()}});
}

void SshSession::resize(std::uint16_t cols, std::uint16_t rows) {
  push(ssh::command::Resize{cols, rows});
}

std::pair<std::shared_ptr<Loopback>, OutputReceiver> Loopback::create(std::string prompt,
                                                                      std::string banner) {
  auto [out, in] = output_channel();
  out.send(banner);
  out.send(prompt);
  return {std::shared_ptr<Loopback>(new Loopback(std::move(prompt), std::move(out))),
          std::move(in)};
}

// Control bytes without a case below are dropped. With the prompt "$ ", the bytes of "ls" and a
// carriage return come back as "ls", a line break and "$ ".
void Loopback::send(std::span<const std::uint8_t> bytes) {
  // A key the terminal encodes as an escape sequence (arrows and the like) means nothing here.
  if (!bytes.empty() && bytes.front() == 0x1b) return;
  Chunk out;
  for (std::uint8_t b : bytes) {
    if (b == 0x03) {
      out.insert(out.end(), {0x5e, 0x43, 0x0d, 0x0a});
      out.insert(out.end(), prompt_.begin(), prompt_.end());
    } else if (b == 0x0d) {
      out.insert(out.end(), {0x0d, 0x0a});
      out.insert(out.end(), prompt_.begin(), prompt_.end());
    } else if (b == 0x7f) {
      out.insert(out.end(), {0x08, 0x20, 0x08});
    } else if (b >= 0x20) {
      out.push_back(b);
    }
  }
  out_.send(std::move(out));
}

}  // namespace tarnwick::session
