#pragma once

// Failures of the SFTP client (`ClientError`) and the one error value every remote file
// operation hands out (`SftpError`), with the single conversion between them.

#include <fmt/format.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>

namespace tarnwick::ssh::sftp {

// SFTP version 3 status codes.
enum class Status : std::uint32_t {
  Ok = 0,
  Eof = 1,
  NoSuchFile = 2,
  PermissionDenied = 3,
  Failure = 4,
  BadMessage = 5,
  NoConnection = 6,
  ConnectionLost = 7,
  OpUnsupported = 8,
};

// "Ok", "Eof", "No such file"...; codes past version 3 read "Unknown status {}".
std::string status_text(std::uint32_t code);

namespace client_error {
// The server answered with a status other than success.
struct Status {
  std::uint32_t code = 0;
  std::string message;  // the server's own text
};
// The channel under the session failed or ended.
struct Io {
  std::string description;
};
// No reply within the request time limit.
struct Timeout {};
// A size the session allows was exceeded (an oversized packet, a truncated field).
struct Limit {
  std::string description;
};
// A reply of a packet type the request cannot have.
struct UnexpectedPacket {};
// A well-formed reply that cannot be used (a REALPATH without a name).
struct Unusable {
  std::string description;
};
// A folder listing past the entries or bytes the client keeps.
struct TooMany {
  std::string description;
};
}  // namespace client_error

using ClientError =
    std::variant<client_error::Status, client_error::Io, client_error::Timeout, client_error::Limit,
                 client_error::UnexpectedPacket, client_error::Unusable, client_error::TooMany>;

std::string message_of(const ClientError& e);

// TooMany: a folder listing that would not end, or not within what the client keeps.
// Changed: the folder `message` names, which another account can change, was not the one
// listed any more; nothing was done there. Stopped: a removal stopped at the folder `message`
// names, changed meanwhile; it and what it still holds are left.
// NotAFile: a named pipe, a device or a folder where only a plain file will do; never opened.
// Moved: the path `message` names led to `target` by the time it had been read.
enum class SftpErrorKind {
  NotFound,
  Denied,
  Exists,
  NoSftp,
  TooLarge,
  TooMany,
  Changed,
  Stopped,
  NotAFile,
  Moved,
  Other
};

// What an Other failure was, for the user's wording; `message` keeps the English for the log.
// Status: the server answered `status`; its own text is shown only for a code that names nothing.
// Shell: a command run beside SFTP failed or stopped short. NoRandom: this computer gave no
// random bytes for the command's marks. Unusable: a path the command cannot be given (a zero
// byte in it, or not absolute).
enum class SftpCause {
  Unknown,
  Status,
  Io,
  Timeout,
  Protocol,
  Abandoned,
  NoShell,
  Shell,
  NoRandom,
  Unusable
};

struct SftpError {
  SftpErrorKind kind = SftpErrorKind::Other;
  std::string message;
  SftpCause cause = SftpCause::Unknown;
  std::uint32_t status = 0;
  // The server's own words (a status's text, what a command printed on failing): shown only
  // quoted after a sentence of ours, never as the sentence.
  std::string said;
  // Moved: what the path leads to now.
  std::string target;

  static SftpError from(ClientError e);
  bool operator==(const SftpError&) const = default;
};

// The message alone: the kind is for the caller's own wording.
inline std::ostream& operator<<(std::ostream& os, const SftpError& e) { return os << e.message; }

const char* debug(SftpErrorKind k);

}  // namespace tarnwick::ssh::sftp

template <>
struct fmt::formatter<tarnwick::ssh::sftp::SftpError> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(const tarnwick::ssh::sftp::SftpError& e, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(e.message, ctx);
  }
};
