#pragma once

// The SFTP session every `Sftp` copy shares, and the raw requests its users send when the
// wrapper has no operation for what they need (a SETSTAT of permissions alone, an exclusive
// OPEN of a part file).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "ssh/sftp/attrs.hpp"
#include "ssh/sftp/file.hpp"
#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh::sftp {

namespace detail {
class Client;
struct Tenancy;
}  // namespace detail

// Each request waits at most this long for its reply.
inline constexpr std::chrono::milliseconds kRequestLimit{10000};

class Session : public std::enable_shared_from_this<Session> {
 public:
  explicit Session(std::shared_ptr<detail::Client> client);
  // Ends the SFTP stream and its channel; operations still running fail.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Pending<Attrs> stat(std::string path);
  Pending<Attrs> lstat(std::string path);
  Pending<void> setstat(std::string path, Attrs attrs);
  // SETSTAT of the entry itself, never of what a link leads to (OpenSSH's lsetstat extension).
  // False, with nothing sent, when the server does not offer it.
  Pending<bool> lsetstat(std::string path, Attrs attrs);
  // One MKDIR with the server's default attributes; an existing path is the server's error.
  Pending<void> mkdir(std::string path);
  // `flags` from wire::open_flag (READ 0x01, WRITE 0x02, CREAT 0x08, TRUNC 0x10, EXCL 0x20).
  Pending<File> open(std::string path, std::uint32_t flags, Attrs attrs = {});

  const std::shared_ptr<detail::Client>& client() const { return client_; }
  // What this session found out about its account (ssh/sftp/shared.hpp); used on the client's
  // strand only.
  const std::shared_ptr<detail::Tenancy>& tenancy() const { return tenancy_; }

 private:
  std::shared_ptr<detail::Client> client_;
  std::shared_ptr<detail::Tenancy> tenancy_;
};

}  // namespace tarnwick::ssh::sftp
