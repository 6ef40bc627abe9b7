/*
 * Encodes requests, decodes replies and cuts the received stream into packets. Writer appends
 * fields behind four placeholder bytes that are overwritten with the length at the end. Reader
 * walks a view of one body, and every getter goes through take, which records the first failure.
 * Framer first waits for a packet's length and head in its staging buffer, then gathers the
 * remainder in the packet itself, over as many calls of next as it takes.
 */
#include "ssh/sftp/packet.hpp"

#include <algorithm>
#include <cstring>

namespace tarnwick::ssh::sftp::wire {

Writer::Writer(std::uint8_t type) {
  buf_.assign(4, '\0');
  buf_.push_back(static_cast<char>(type));
}

Writer& Writer::u8(std::uint8_t v) {
  buf_.push_back(static_cast<char>(v));
  return *this;
}

Writer& Writer::u32(std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) buf_.push_back(static_cast<char>(v >> shift));
  return *this;
}

Writer& Writer::u64(std::uint64_t v) {
  u32(static_cast<std::uint32_t>(v >> 32));
  return u32(static_cast<std::uint32_t>(v));
}

Writer& Writer::str(std::string_view s) {
  u32(static_cast<std::uint32_t>(s.size()));
  buf_.append(s);
  return *this;
}

Writer& Writer::attrs(const Attrs& a) {
  // A pair goes out only when both halves are set, as one flag stands for both; a lone uid is
  // dropped. The fields must follow in this fixed order, since only the flags tell a reader what
  // comes next.
  std::uint32_t flags = 0;
  if (a.size) flags |= attr::SIZE;
  if (a.uid && a.gid) flags |= attr::UIDGID;
  if (a.permissions) flags |= attr::PERMISSIONS;
  if (a.atime && a.mtime) flags |= attr::ACMODTIME;
  if (!a.extended.empty()) flags |= attr::EXTENDED;
  u32(flags);
  if (flags & attr::SIZE) u64(*a.size);
  if (flags & attr::UIDGID) u32(*a.uid).u32(*a.gid);
  if (flags & attr::PERMISSIONS) u32(*a.permissions);
  if (flags & attr::ACMODTIME) u32(*a.atime).u32(*a.mtime);
  if (flags & attr::EXTENDED) {
    u32(static_cast<std::uint32_t>(a.extended.size()));
    for (auto& [k, v] : a.extended) str(k).str(v);
  }
  return *this;
}

std::string Writer::finish() { return finish_before(0); }

// With 21 bytes in the buffer and 100 trailing, the length is 21 - 4 + 100 = 117. The buffer is
// moved out, so a Writer is used up by this call.
std::string Writer::finish_before(std::size_t trailing) {
  auto n = static_cast<std::uint32_t>(buf_.size() - 4 + trailing);
  for (int i = 0; i < 4; ++i) buf_[i] = static_cast<char>(n >> (24 - 8 * i));
  return std::move(buf_);
}

// Hands out a view into the body without copying, so the body must outlive the result. A read that
// is too long consumes nothing but still marks the reader as failed.
bool Reader::take(std::size_t n, std::string_view& out) {
  if (failed_ || rest_.size() < n) {
    failed_ = true;
    return false;
  }
  out = rest_.substr(0, n);
  rest_.remove_prefix(n);
  return true;
}

std::optional<std::uint8_t> Reader::u8() {
  std::string_view b;
  if (!take(1, b)) return std::nullopt;
  return static_cast<std::uint8_t>(b[0]);
}

std::optional<std::uint32_t> Reader::u32() {
  std::string_view b;
  if (!take(4, b)) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : b) v = (v << 8) | static_cast<std::uint8_t>(c);
  return v;
}

std::optional<std::uint64_t> Reader::u64() {
  auto hi = u32();
  auto lo = u32();
  if (!hi || !lo) return std::nullopt;
  return (static_cast<std::uint64_t>(*hi) << 32) | *lo;
}

std::optional<std::string_view> Reader::str() {
  auto n = u32();
  std::string_view s;
  if (!n || !take(*n, s)) return std::nullopt;
  return s;
}

std::optional<Attrs> Reader::attrs() {
  auto flags = u32();
  if (!flags) return std::nullopt;
  Attrs a;
  // The fields are stored without a check of their own: a short read sets failed_, and the test at
  // the end rejects the whole record.
  if (*flags & attr::SIZE) a.size = u64();
  if (*flags & attr::UIDGID) {
    a.uid = u32();
    a.gid = u32();
  }
  if (*flags & attr::PERMISSIONS) a.permissions = u32();
  if (*flags & attr::ACMODTIME) {
    a.atime = u32();
    a.mtime = u32();
  }
  if (*flags & attr::EXTENDED) {
    auto count = u32();
    // Each pair takes at least two length fields.
    if (!count || *count > remaining() / 8) {
      // Set by hand, because the count itself was read successfully and take has noticed nothing.
      // With 40 bytes left, at most 5 pairs are accepted.
      failed_ = true;
      return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
      auto k = str();
      auto v = str();
      if (!k || !v) return std::nullopt;
      a.extended.emplace_back(std::string(*k), std::string(*v));
    }
  }
  if (failed_) return std::nullopt;
  return a;
}

std::optional<std::vector<Name>> read_names(Reader& r) {
  // With 100 bytes left, a count of 8 passes and 9 is refused. A count of 0 gives an empty list,
  // not a failure.
  auto count = r.u32();
  // filename, longname and the attribute flags: at least twelve bytes an entry.
  if (!count || *count > r.remaining() / 12) return std::nullopt;
  std::vector<Name> out;
  out.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto file = r.str();
    auto longname = r.str();
    auto a = r.attrs();
    if (!file || !longname || !a) return std::nullopt;
    out.push_back(Name{std::string(*file), std::string(*longname), std::move(*a)});
  }
  return out;
}

namespace {
// Between packets the stream is read in small pieces: what comes past a packet's head is
// copied once more, from here into the packet.
constexpr std::size_t kStage = 4096;
}  // namespace

// Moves the waiting bytes to the front so the buffer does not grow with the stream. The ranges may
// overlap, hence memmove. Spans from space() are stale afterwards.
void Framer::compact() {
  if (at_ == end_) {
    at_ = end_ = 0;
  } else if (at_ > 0) {
    std::memmove(stage_.data(), stage_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
  }
}

std::string* Framer::direct(std::size_t& want) {
  if (!under_way_ || at_ != end_) return nullptr;
  want = rest_size_ - part_.rest.size();
  return &part_.rest;
}

std::span<char> Framer::space() {
  compact();
  if (stage_.size() < end_ + kStage) stage_.resize(end_ + kStage);
  return {stage_.data() + end_, stage_.size() - end_};
}

void Framer::feed(std::string_view bytes) {
  compact();
  if (stage_.size() < end_ + bytes.size()) stage_.resize(end_ + bytes.size());
  std::memcpy(stage_.data() + end_, bytes.data(), bytes.size());
  end_ += bytes.size();
}

// One receive may bring several packets, so call this until it returns something other than
// Packet.
Framer::Step Framer::next(Packet& out) {
  if (!under_way_) {
    auto avail = end_ - at_;
    if (avail < 4) {
      compact();
      return Step::NeedMore;
    }
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<std::uint8_t>(stage_[at_ + i]);
    // TooLarge and Empty consume nothing: at_ still points at the length, and another call gives
    // the same answer.
    if (n > kMaxPacket) {
      refused_ = n;
      return Step::TooLarge;
    }
    if (n == 0) return Step::Empty;
    // A body of 5 bytes is all head; rest_size_ is then 0 and the packet completes in this same
    // call.
    auto head = std::min<std::size_t>(n, kHead);
    if (avail - 4 < head) {
      compact();
      return Step::NeedMore;
    }
    part_.head.assign(stage_, at_ + 4, head);
    // Room only: the bytes are appended as they come, each written once.
    rest_size_ = n - head;
    part_.rest.reserve(rest_size_);
    at_ += 4 + head;
    under_way_ = true;
  }
  // This is 0 when the bytes were received through direct; the size test below then sees them in
  // part_.rest.
  auto take = std::min(end_ - at_, rest_size_ - part_.rest.size());
  part_.rest.append(stage_, at_, take);
  at_ += take;
  if (part_.rest.size() < rest_size_) {
    compact();
    return Step::NeedMore;
  }
  under_way_ = false;
  out = std::move(part_);
  // Moved-from strings have unspecified contents, and the next packet counts on an empty rest.
  part_ = Packet{};
  return Step::Packet;
}

Framer::Step Framer::next(std::string& body) {
  Packet p;
  auto step = next(p);
  if (step == Step::Packet) body = p.head + p.rest;
  return step;
}

}  // namespace tarnwick::ssh::sftp::wire
