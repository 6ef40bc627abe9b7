#pragma once

// Why one of the program's own files (connections.toml, snippets.toml) could not be read or
// written: the operating system's error, or a message of ours. `text()` is shown inside the
// callers' own messages; it never repeats a string value of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "config/io_error.hpp"
#include "config/read_fault.hpp"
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
  // Set when the text was TOML but not a file of ours (a value of the wrong type, a newer
  // format, bytes that are not UTF-8): the same, worded at the edge.
  std::optional<ReadFault> fault;

  std::string text() const { return kind == Kind::Io ? io.text() : message; }
  static Error from_io(IoError e) { return Error{Kind::Io, std::move(e), {}, {}, {}}; }
  static Error from_message(std::string m) {
    return Error{Kind::Message, {}, std::move(m), {}, {}};
  }
  static Error from_toml(std::string english, toml_read::Fault fault) {
    return Error{Kind::Message, {}, std::move(english), fault, {}};
  }
  // The file could not be read: the system's error, or read_file's own words for what it refuses
  // to read (a folder, a pipe, a file too large), which the code names as well.
  static Error unreadable(IoError e) {
    ReadFault fault{ReadFault::Kind::Unreadable, {}, e.code.value(), 0};
    return Error{Kind::Io, std::move(e), {}, {}, std::move(fault)};
  }
  // Read, but not text: an input error, as the operating system would call it.
  static Error not_utf8() {
    return Error{Kind::Io,
                 IoError::invalid_input("stream did not contain valid UTF-8"),
                 {},
                 {},
                 ReadFault{ReadFault::Kind::NotUtf8, {}, 0, 0}};
  }
  static Error from_fault(std::string english, ReadFault fault) {
    return Error{Kind::Message, {}, std::move(english), {}, std::move(fault)};
  }
};

}  // namespace tarnwick::config
