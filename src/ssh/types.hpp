#pragma once

// The vocabulary every running session speaks: commands in, events out, and the one reason a
// session ended. All values copy deeply (reply slots excepted, which have one owner) and print
// a debug form for log lines through `debug()`.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "base/oneshot.hpp"
#include "base/secret_bytes.hpp"
#include "ssh/question.hpp"

namespace tarnwick::ssh {

namespace fs = std::filesystem;

struct Target {
  std::string host;
  std::string user;
  std::uint16_t port = 22;
  // "user@host:port", with the host in brackets when it holds a colon (IPv6).
  std::string display() const;
  bool operator==(const Target&) const = default;
};

struct HopName {
  std::string name;
  std::string host;
  std::string user;
  std::uint16_t port = 22;
  std::optional<std::uint64_t> id;  // the saved connection of the hop; none for a typed one
};

enum class Unreachable { NoSuchHost, Refused, NoRoute, Other };
enum class DeviceProblem { NotFound, Busy, OpenHere, Gone, WriteFailed, Other };
enum class AlgorithmKind { KeyExchange, HostKey, Cipher, Mac, Compression };

struct LoginMethod {
  enum class Kind { None, Password, Key };
  Kind kind = Kind::None;
  std::optional<fs::path> key;  // only for Kind::Key; none when the key came as text
  static LoginMethod none() { return {}; }
  static LoginMethod password() { return {Kind::Password, std::nullopt}; }
  static LoginMethod with_key(std::optional<fs::path> p) { return {Kind::Key, std::move(p)}; }
  bool operator==(const LoginMethod&) const = default;
};

struct KeyInfo {
  std::string algorithm;
  std::string fingerprint;  // "SHA256:" + unpadded Base64
  std::string openssh;      // "type base64", empty when the key cannot be encoded
  bool operator==(const KeyInfo&) const = default;
};

struct KeyProblem {
  enum class Kind { Unreadable, Format };
  Kind kind = Kind::Format;
  std::string text;      // the system's description, for Unreadable: for the log
  std::error_code code;  // Unreadable: the system's error, worded where it is shown
  bool operator==(const KeyProblem&) const = default;
};

struct CertInfo {
  std::string sha256;
  std::string subject;
  std::string issuer;
  std::string not_before;
  std::string not_after;
  bool operator==(const CertInfo&) const = default;
};

struct CloseReason;

// Owns one value on the heap and copies it deeply; lets a reason hold a reason.
template <class T>
class Box {
 public:
  explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  const T& operator*() const { return *p_; }
  const T* operator->() const { return p_.get(); }
  bool operator==(const Box& o) const { return *p_ == *o.p_; }

 private:
  std::unique_ptr<T> p_;
};

namespace close {
struct Exited {
  std::optional<std::uint32_t> status;
  bool operator==(const Exited&) const = default;
};
struct Device {
  DeviceProblem problem;
  std::string detail;  // for the log
  // WriteFailed, Other: the system's error (an errno); 0 when the line took no bytes.
  int code = 0;
  bool operator==(const Device&) const = default;
};
struct ByUser {
  bool operator==(const ByUser&) const = default;
};
struct AuthFailed {
  bool operator==(const AuthFailed&) const = default;
};
struct BadPassphrase {
  bool operator==(const BadPassphrase&) const = default;
};
struct HostKeyRejected {
  bool operator==(const HostKeyRejected&) const = default;
};
struct HostKeyChanged {
  KeyInfo received;
  fs::path file;
  std::uint64_t line = 0;
  bool operator==(const HostKeyChanged&) const = default;
};
struct HostKeyRevoked {
  fs::path file;
  std::uint64_t line = 0;
  bool operator==(const HostKeyRevoked&) const = default;
};
struct ConnectionLost {
  // The server ended the stream itself (closed or reset it, or said goodbye): its SSH service
  // stopped or restarted, or it ended the session. Otherwise the connection fell silent or
  // failed on the way, and nothing tells which end went.
  bool by_peer = false;
  bool operator==(const ConnectionLost&) const = default;
};
struct TimedOut {
  std::uint64_t seconds = 0;
  // The server took the connection and then said nothing in time: it was reached, and what
  // failed is its answer, not the way to it.
  bool reached = false;
  bool operator==(const TimedOut&) const = default;
};
struct LoginDropped {
  bool operator==(const LoginDropped&) const = default;
};
// The server did not complete an answer of the login within the connect timeout.
struct LoginStalled {
  std::uint64_t seconds = 0;
  bool operator==(const LoginStalled&) const = default;
};
struct NoCommonAlgorithm {
  AlgorithmKind kind;
  std::vector<std::string> theirs;
  bool legacy = false;
  bool operator==(const NoCommonAlgorithm&) const = default;
};
struct Unreachable {
  ssh::Unreachable kind;
  std::string detail;  // for the log
  int code = 0;        // the errno of the failed connect; 0 when there is none
  bool operator==(const Unreachable&) const = default;
};
struct NotSsh {
  bool operator==(const NotSsh&) const = default;
};
struct ClosedEarly {
  bool operator==(const ClosedEarly&) const = default;
};
struct KeyFileMissing {
  fs::path path;
  bool operator==(const KeyFileMissing&) const = default;
};
struct KeyUnreadable {
  std::optional<fs::path> path;
  KeyProblem problem;
  bool operator==(const KeyUnreadable&) const = default;
};
struct HostKeyNotSaved {
  fs::path file;
  std::string detail;  // for the log
  // The system's error (an errno); 0 when the host or its key cannot be written as a record.
  int code = 0;
  bool operator==(const HostKeyNotSaved&) const = default;
};
struct ChannelRefused {
  bool operator==(const ChannelRefused&) const = default;
};
// What a proxy failure was, so that it is worded in the user's language: only the proxy's own
// refusal (`Said`) and the TLS library's reason are shown in their own words, after a sentence.
enum class ProxyFault {
  Said,                // the proxy refused with a status line of its own, kept in `text`
  System,              // `code` holds the errno: the proxy could not be reached or its stream broke
  NoSuchName,          // the proxy's host name does not resolve
  LookupFailed,        // the name service gave no answer for the proxy's host name
  NotSocks5,           // what answered does not speak SOCKS5
  EndedEarly,          // the proxy closed the stream before its answer was complete
  ReplyTooLong,        // the proxy's answer header did not end
  UnfitHost,           // the target's name cannot be put into a request to the proxy
  CredentialsTooLong,  // SOCKS5 carries at most 255 bytes of user name and of password
  MethodNotOffered,    // the SOCKS5 proxy chose a login method it was not offered
  Socks5Refused,       // the SOCKS5 proxy refused the connection with reply code `reply`
  Tls,                 // the TLS handshake failed; `text` is the TLS library's reason
  TlsName,             // the proxy's host name cannot be sent as a TLS server name
  Internal,            // the program asked for a proxy protocol it does not have
};
struct ProxyFailed {
  std::string text;  // the proxy's own words, else ours or the system's, for the log
  int code = 0;      // the errno when the proxy could not be reached or its stream broke
  ProxyFault fault = ProxyFault::Said;
  std::uint8_t reply = 0;  // Socks5Refused: the proxy's reply code
  bool operator==(const ProxyFailed&) const = default;
};
struct ProxyAuthFailed {
  bool operator==(const ProxyAuthFailed&) const = default;
};
struct ProxyCertRejected {
  bool operator==(const ProxyCertRejected&) const = default;
};
struct JumpFailed {
  std::string text;
  bool operator==(const JumpFailed&) const = default;
};
// The server went on asking past a limit of the program's own: more rounds with questions than
// any login needs, more questions in one round than a dialog shows, or rounds without a question.
enum class QuestionLimit { Rounds, AtOnce, EmptyRounds };
struct TooManyQuestions {
  std::uint32_t limit = 0;
  QuestionLimit what = QuestionLimit::Rounds;
  std::uint32_t asked = 0;  // AtOnce: how many the server asked in the round
  bool operator==(const TooManyQuestions&) const = default;
};
struct Hop;
// `text` is the library's or the system's own English, for the log; only a library failure the
// kind cannot name shows it, quoted after a worded sentence. `Internal` is a fault of the
// program itself: the user is told so, and the log has the program's words.
enum class ErrorKind {
  Library,
  System,
  KeyExchange,
  HostKeyUnreadable,
  BadHostName,
  Lost,
  Internal
};
struct Error {
  std::string text;
  ErrorKind kind = ErrorKind::Library;
  int code = 0;  // the errno for ErrorKind::System
  bool operator==(const Error&) const = default;
};
}  // namespace close

namespace close {
struct Hop {
  std::string name;
  std::optional<std::uint64_t> id;
  Box<CloseReason> reason;
  bool operator==(const Hop&) const = default;
};
}  // namespace close

struct CloseReason {
  using Variant =
      std::variant<close::Exited, close::Device, close::ByUser, close::AuthFailed,
                   close::BadPassphrase, close::HostKeyRejected, close::HostKeyChanged,
                   close::HostKeyRevoked, close::ConnectionLost, close::TimedOut,
                   close::LoginDropped, close::LoginStalled, close::NoCommonAlgorithm,
                   close::Unreachable, close::NotSsh, close::ClosedEarly, close::KeyFileMissing,
                   close::KeyUnreadable, close::HostKeyNotSaved, close::ChannelRefused,
                   close::ProxyFailed, close::ProxyAuthFailed, close::ProxyCertRejected,
                   close::JumpFailed, close::TooManyQuestions, close::Hop, close::Error>;
  Variant v;

  template <class T>
  requires std::is_constructible_v<Variant, T> CloseReason(T value) : v(std::move(value)) {}

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
  bool operator==(const CloseReason&) const = default;
};

// Wraps a failure of a jump hop once: a reason that already names a hop passes unchanged.
CloseReason hop_failed(std::string name, std::optional<std::uint64_t> id, CloseReason reason);

struct SecretRequest {
  Target target;
  std::optional<fs::path> key;  // present: the passphrase of this key; absent: the password
  base::Reply<base::SecretBytes> reply;
  bool retry = false;
  // Which question of the login this is: what may be kept or given for it.
  LoginQuestion question;
};

namespace kbd {
struct Question {
  std::string prompt;
  bool echo = false;
};
struct Questions {
  std::string name;
  std::string instructions;
  std::vector<Question> questions;
  base::Reply<std::vector<base::SecretBytes>> reply;
  bool retry = false;
};
}  // namespace kbd

namespace command {
struct Input {
  std::vector<std::uint8_t> bytes;
};
struct Resize {
  std::uint16_t cols = 0, rows = 0;
};
struct Disconnect {};
struct Break {};
// Show the received bytes in hexadecimal (or not); only sessions with a local view act on it.
struct Hex {
  bool on = false;
};
}  // namespace command
using Command = std::variant<command::Input, command::Resize, command::Disconnect, command::Break,
                             command::Hex>;

namespace event {
struct Hop {
  std::optional<HopName> hop;
};
struct Connecting {};
struct HostKey {
  KeyInfo key;
  base::Reply<bool> reply;
};
struct LoggingIn {};
struct Secret {
  SecretRequest request;
  // The way text of the login's upstream (empty when reached directly): which saved secret
  // may answer depends on the road the prompt came by.
  std::string way;
};
struct Questions {
  kbd::Questions questions;
};
struct ProxyCert {
  std::string name;
  CertInfo cert;
  base::Reply<bool> reply;
  std::uint64_t id = 0;
};
struct Opened {};
struct Output {
  std::vector<std::uint8_t> bytes;
  // Made here rather than received (a local echo, a hexadecimal view): session logs skip it.
  bool local = false;
};
struct Closed {
  CloseReason reason;
};
}  // namespace event
using Event =
    std::variant<event::Hop, event::Connecting, event::HostKey, event::LoggingIn, event::Secret,
                 event::Questions, event::ProxyCert, event::Opened, event::Output, event::Closed>;

// Debug forms for log lines: "Name", "Name(value)" or "Name { field: value, ... }". Secrets are
// never printed.
std::string debug(const CloseReason& r);
std::string debug(const LoginMethod& m);
std::string debug(const KeyProblem& p);
std::string debug(const KeyInfo& k);
std::string debug(const Target& t);
std::string debug(const std::optional<fs::path>& p);
std::string debug(const Event& e);
std::string debug(const Command& c);
std::string debug(const base::SecretBytes& s);
std::string debug(const SecretRequest& s);

}  // namespace tarnwick::ssh
