#pragma once

// The wire form of SFTP version 3: big-endian integers, length-prefixed strings, the attribute
// record. Every read is bounds-checked: a short or lying server packet is an error value, and
// no length from the server is trusted for an allocation before it was checked against the
// bytes actually received.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/sftp/attrs.hpp"

namespace tarnwick::ssh::sftp::wire {

enum Type : std::uint8_t {
  INIT = 1,
  VERSION = 2,
  OPEN = 3,
  CLOSE = 4,
  READ = 5,
  WRITE = 6,
  LSTAT = 7,
  FSTAT = 8,
  SETSTAT = 9,
  FSETSTAT = 10,
  OPENDIR = 11,
  READDIR = 12,
  REMOVE = 13,
  MKDIR = 14,
  RMDIR = 15,
  REALPATH = 16,
  STAT = 17,
  RENAME = 18,
  READLINK = 19,
  SYMLINK = 20,
  STATUS = 101,
  HANDLE = 102,
  DATA = 103,
  NAME = 104,
  ATTRS = 105,
  EXTENDED = 200,
  EXTENDED_REPLY = 201,
};

namespace attr {
inline constexpr std::uint32_t SIZE = 0x1;
inline constexpr std::uint32_t UIDGID = 0x2;
inline constexpr std::uint32_t PERMISSIONS = 0x4;
inline constexpr std::uint32_t ACMODTIME = 0x8;
inline constexpr std::uint32_t EXTENDED = 0x80000000;
}  // namespace attr

namespace open_flag {
inline constexpr std::uint32_t READ = 0x01;
inline constexpr std::uint32_t WRITE = 0x02;
inline constexpr std::uint32_t APPEND = 0x04;
inline constexpr std::uint32_t CREAT = 0x08;
inline constexpr std::uint32_t TRUNC = 0x10;
inline constexpr std::uint32_t EXCL = 0x20;
}  // namespace open_flag

// The largest packet either side sends or accepts, length field excluded; OpenSSH's client and
// server use the same bound, so every reply a sane server sends fits.
inline constexpr std::uint32_t kMaxPacket = 256 * 1024;

// Builds one packet: the length is filled in by `finish`.
class Writer {
 public:
  explicit Writer(std::uint8_t type);
  Writer& u8(std::uint8_t v);
  Writer& u32(std::uint32_t v);
  Writer& u64(std::uint64_t v);
  Writer& str(std::string_view s);
  Writer& attrs(const Attrs& a);
  // The packet with its length prefix.
  std::string finish();
  // The packet's first part, its length counting `trailing` bytes the caller sends right after
  // it: bulk data then goes out without first being copied into the packet.
  std::string finish_before(std::size_t trailing);

 private:
  std::string buf_;
};

// Reads one packet body (after the length). Each getter returns nothing once the packet is
// exhausted; after the first failure every later read fails too.
class Reader {
 public:
  explicit Reader(std::string_view body) : rest_(body) {}
  // The reader keeps a view: a temporary string would be gone before the first read.
  explicit Reader(std::string&&) = delete;
  std::optional<std::uint8_t> u8();
  std::optional<std::uint32_t> u32();
  std::optional<std::uint64_t> u64();
  std::optional<std::string_view> str();
  std::optional<Attrs> attrs();
  std::size_t remaining() const { return rest_.size(); }
  bool failed() const { return failed_; }

 private:
  bool take(std::size_t n, std::string_view& out);
  std::string_view rest_;
  bool failed_ = false;
};

struct Name {
  std::string filename;
  std::string longname;
  Attrs attrs;
};

// The entries of a NAME reply (after its id). Nothing when the packet is malformed; the entry
// count is checked against the bytes left before anything is reserved.
std::optional<std::vector<Name>> read_names(Reader& r);

// The first bytes of a packet body: its type, the request id and, in a DATA reply, the length
// of the data that follows.
inline constexpr std::size_t kHead = 9;

// One packet body in two parts, so a DATA reply's bytes are a string of their own.
struct Packet {
  std::string head;  // the first kHead bytes (the whole body when shorter)
  std::string rest;  // everything after them
};

// Splits a byte stream into packet bodies. Nothing is allocated for a length over kMaxPacket.
// Once a packet's head is in, the rest of it can be received straight into the string it is
// handed out in (`direct`): a large reply is copied once on its way from the stream instead of
// being staged, framed and trimmed.
class Framer {
 public:
  enum class Step { NeedMore, Packet, TooLarge, Empty };
  // The string the rest of the packet under way is to be appended to, at most `want` bytes
  // more, then `next`; nothing while received bytes wait in the staging area.
  std::string* direct(std::size_t& want);
  // Otherwise the staging area's free room: receive into it, then `commit` how many came.
  std::span<char> space();
  void commit(std::size_t n) { end_ += n; }
  // Copies received bytes in.
  void feed(std::string_view bytes);
  // The next whole packet, or why there is none.
  Step next(Packet& out);
  // The same, the body in one string.
  Step next(std::string& body);
  // The length of the packet refused with TooLarge.
  std::uint32_t refused_length() const { return refused_; }

 private:
  void compact();
  // Received bytes not yet taken: stage_[at_, end_).
  std::string stage_;
  std::size_t at_ = 0, end_ = 0;
  // The packet whose head is in and whose rest is still arriving, `rest_size_` bytes in all.
  bool under_way_ = false;
  Packet part_;
  std::size_t rest_size_ = 0;
  std::uint32_t refused_ = 0;
};

}  // namespace tarnwick::ssh::sftp::wire
