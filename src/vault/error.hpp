#pragma once

// The one error type of the vault: what went wrong, and the little data the text needs.

#include <cstdint>
#include <string>
#include <system_error>

namespace tarnwick::vault {

struct Error {
  enum Kind {
    Io,
    Invalid,
    TooNew,
    Tampered,
    WrongPassword,
    DeviceKeyMissing,
    Locked,
    PasswordTooShort,
    BadRecoveryCode,
    DeviceStore,
    Exists,
  };

  Kind kind = Io;
  // Invalid: the detail; DeviceStore: the store's message; Exists: the path.
  std::string detail;
  std::error_code io;         // Io
  std::uint32_t version = 0;  // TooNew

  // The display text; the shell wraps it into the user's language.
  std::string text() const;

  static Error of(Kind k) { return Error{k, {}, {}, 0}; }
  static Error invalid(std::string detail) { return Error{Invalid, std::move(detail), {}, 0}; }
  static Error too_new(std::uint32_t v) { return Error{TooNew, {}, {}, v}; }
  static Error from_io(std::error_code ec) { return Error{Io, {}, ec, 0}; }
  static Error from_errno(int e) { return from_io(std::error_code(e, std::generic_category())); }
  static Error device_store(std::string message) {
    return Error{DeviceStore, std::move(message), {}, 0};
  }
  static Error exists(std::string path) { return Error{Exists, std::move(path), {}, 0}; }
};

}  // namespace tarnwick::vault
