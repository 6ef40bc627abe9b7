#pragma once

// Why one of the program's own files (connections.toml, snippets.toml) could not be read or
// written: the operating system's error, or a message of ours. `text()` is shown inside the
// callers' own messages; it never repeats a string value of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "config/io_error.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::config {

struct Error {
  enum class Kind : uint8_t { Io, Message };
  Kind kind = Kind::Message;
  IoError io;
  std::string message;
  // Set when the file is not TOML: where the parser stopped and why, for the interface to word
  // in its language; `message` keeps the English for the log.
  std::optional<toml_read::Fault> toml;

  std::string text() const { return kind == Kind::Io ? io.text() : message; }
  static Error from_io(IoError e) { return Error{Kind::Io, std::move(e), {}, {}}; }
  static Error from_message(std::string m) { return Error{Kind::Message, {}, std::move(m), {}}; }
  static Error from_toml(std::string english, toml_read::Fault fault) {
    return Error{Kind::Message, {}, std::move(english), fault};
  }
};

}  // namespace tarnwick::config
