#pragma once

// The error of a file operation: the operating system's error code, or one of our own kinds with
// a fixed message. Callers show `text()` inside their own messages.

#include <cerrno>
#include <string>
#include <system_error>

namespace tarnwick::config {

struct IoError {
  std::error_code code;
  // Our own text for errors we raise ourselves; empty means the operating system's text.
  std::string message;

  std::string text() const { return message.empty() ? code.message() : message; }

  static IoError from_errno(int e) {
    return IoError{std::error_code(e, std::generic_category()), {}};
  }
  static IoError last() { return from_errno(errno); }
  static IoError invalid_input(std::string msg) {
    return IoError{std::make_error_code(std::errc::invalid_argument), std::move(msg)};
  }
  static IoError already_exists(std::string msg) {
    return IoError{std::make_error_code(std::errc::file_exists), std::move(msg)};
  }
  static IoError from(const std::error_code& ec) { return IoError{ec, {}}; }
};

}  // namespace tarnwick::config
