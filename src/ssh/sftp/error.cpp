#include "ssh/sftp/error.hpp"

namespace tarnwick::ssh::sftp {

std::string status_text(std::uint32_t code) {
  static constexpr const char* texts[] = {
      "Ok",          "Eof",           "No such file",    "Permission denied",    "Failure",
      "Bad message", "No connection", "Connection lost", "Operation unsupported"};
  // The table is indexed by the code itself, so its order must follow the Status enum: 8 gives
  // "Operation unsupported", 9 is past the end and gives "Unknown status 9".
  if (code < std::size(texts)) return texts[code];
  return fmt::format("Unknown status {}", code);
}

std::string message_of(const ClientError& e) {
  struct V {
    std::string operator()(const client_error::Status& s) const {
      return status_text(s.code) + ": " + s.message;
    }
    std::string operator()(const client_error::Io& i) const { return "I/O: " + i.description; }
    std::string operator()(const client_error::Timeout&) const { return "Timeout"; }
    std::string operator()(const client_error::Limit& l) const {
      return "Limit exceeded: " + l.description;
    }
    std::string operator()(const client_error::UnexpectedPacket&) const {
      return "Unexpected packet";
    }
    std::string operator()(const client_error::Unusable& u) const { return u.description; }
    std::string operator()(const client_error::TooMany& t) const { return t.description; }
  };
  return std::visit(V{}, e);
}

namespace {
// The `auto` overload catches what has none of its own, here Limit, UnexpectedPacket and Unusable.
// A new ClientError alternative would silently count as Protocol, while message_of would stop
// compiling until it got a text.
struct Cause {
  SftpCause operator()(const client_error::Status&) const { return SftpCause::Status; }
  SftpCause operator()(const client_error::Io&) const { return SftpCause::Io; }
  SftpCause operator()(const client_error::Timeout&) const { return SftpCause::Timeout; }
  SftpCause operator()(const client_error::TooMany&) const { return SftpCause::Unknown; }
  SftpCause operator()(const auto&) const { return SftpCause::Protocol; }
};
}  // namespace

SftpError SftpError::from(ClientError e) {
  SftpError out;
  out.message = message_of(e);
  out.cause = std::visit(Cause{}, e);
  if (auto* s = std::get_if<client_error::Status>(&e)) {
    out.status = s->code;
    out.said = s->message;
    if (s->code == static_cast<std::uint32_t>(Status::NoSuchFile))
      out.kind = SftpErrorKind::NotFound;
    else if (s->code == static_cast<std::uint32_t>(Status::PermissionDenied))
      out.kind = SftpErrorKind::Denied;
  }
  if (std::holds_alternative<client_error::TooMany>(e)) out.kind = SftpErrorKind::TooMany;
  return out;
}

const char* debug(SftpErrorKind k) {
  switch (k) {
    case SftpErrorKind::NotFound: return "NotFound";
    case SftpErrorKind::Denied: return "Denied";
    case SftpErrorKind::Exists: return "Exists";
    case SftpErrorKind::NoSftp: return "NoSftp";
    case SftpErrorKind::TooLarge: return "TooLarge";
    case SftpErrorKind::TooMany: return "TooMany";
    case SftpErrorKind::Changed: return "Changed";
    case SftpErrorKind::Stopped: return "Stopped";
    case SftpErrorKind::NotAFile: return "NotAFile";
    case SftpErrorKind::Moved: return "Moved";
    case SftpErrorKind::Other: return "Other";
  }
  return "Other";
}

}  // namespace tarnwick::ssh::sftp
