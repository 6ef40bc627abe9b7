/*
 * Checks the plain values beneath the SFTP client, with no server involved: remote paths, listed
 * entries, errors and the wire form of packets. Tables of cases go through functions whose result
 * depends on their arguments alone. The wire tests follow the way data takes: Writer builds a
 * packet with a 4-byte length in front, Framer cuts a stream of received bytes into bodies without
 * that length, and Reader takes fields from a body in order. Reader and Framer keep state between
 * calls, so the order of calls counts there.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ssh/sftp/entry.hpp"
#include "ssh/sftp/error.hpp"
#include "ssh/sftp/packet.hpp"
#include "ssh/sftp/path.hpp"

namespace tarnwick::ssh::sftp {
namespace {

// join adds a slash when the folder does not end in one and tidies nothing else, so "a" and "/b"
// give "a//b". An empty folder counts as the root.
TEST(SftpPath, JoinAndParent) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  } joins[] = {
      {"/home/ann", "notes.txt", "/home/ann/notes.txt"},
      {"/home/ann/", "notes.txt", "/home/ann/notes.txt"},
      {"/", "etc", "/etc"},
      {"", "etc", "/etc"},
      {"a//", "b", "a//b"},
      {"a", "/b", "a//b"},
      {"rel", "x", "rel/x"},
  };
  for (auto& c : joins) EXPECT_EQ(join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;

  // Trailing slashes go before the split, so "/home/ann/" yields "/home" and "ann". The cut is
  // then at the last slash, which leaves "/srv/" from "/srv//data". A name without a slash has the
  // root as its parent.
  struct Parent {
    const char* path;
    const char* parent;
    const char* base;
  } parents[] = {
      {"/home/ann/notes.txt", "/home/ann", "notes.txt"},
      {"/home/ann/", "/home", "ann"},
      {"/home", "/", "home"},
      {"/", "/", ""},
      {"//", "/", ""},
      {"", "/", ""},
      {"notes.txt", "/", "notes.txt"},
      {"a/b", "a", "b"},
      {"/srv//data", "/srv/", "data"},
  };
  for (auto& c : parents) {
    EXPECT_EQ(parent(c.path), c.parent) << c.path;
    EXPECT_EQ(base_name(c.path), c.base) << c.path;
  }
}

// The type is a number in the top bits and has to be compared whole: a socket's 0140000 contains
// the folder's 0040000, so testing that one bit would call it a folder. Permissions keep the low
// twelve bits, setuid and sticky included, as in 0104755 giving 04755.
TEST(SftpEntry, KindFromTheTypeField) {
  struct Case {
    std::optional<std::uint32_t> mode;
    EntryKind kind;
    std::optional<std::uint32_t> permissions;
  } cases[] = {
      {0100644, kind::File{}, 0644},
      {0040755, kind::Folder{}, 0755},
      {0120777, kind::Link{false}, 0777},
      {0104755, kind::File{}, 04755},
      {0041777, kind::Folder{}, 01777},
      // Special files are never folders, whatever bits they share with one.
      {0140755, kind::Other{}, 0755},  // socket
      {0060660, kind::Other{}, 0660},  // block device
      {0020620, kind::Other{}, 0620},  // character device
      {0010644, kind::Other{}, 0644},  // FIFO
      {0000644, kind::Other{}, 0644},
      {std::nullopt, kind::Other{}, std::nullopt},
  };
  for (auto& c : cases) {
    Attrs a;
    a.permissions = c.mode;
    auto e = entry("n", "/d/n", a);
    EXPECT_EQ(debug(e.kind), debug(c.kind)) << std::oct << c.mode.value_or(0);
    EXPECT_EQ(e.permissions, c.permissions) << std::oct << c.mode.value_or(0);
  }
}

TEST(SftpEntry, SizeTimeAndNames) {
  Attrs none;
  auto bare = entry("n", "/d/n", none);
  // A missing size reads as 0, but a missing time stays missing instead of becoming 1970.
  EXPECT_EQ(bare.size, 0u);
  EXPECT_EQ(bare.modified, std::nullopt);

  Attrs full;
  // Past 4,294,967,295, so a size squeezed into 32 bits would show. The time is the largest
  // unsigned 32-bit value, which would turn into -1 if it were read as signed.
  full.size = 5'000'000'000ull;
  full.mtime = 0xFFFFFFFFu;
  full.atime = 1;
  full.uid = full.gid = 7;
  full.permissions = 0100600;
  auto e = entry("report.pdf", "/srv/report.pdf", full);
  EXPECT_EQ(e, (RemoteEntry{"report.pdf", "/srv/report.pdf", kind::File{}, 5'000'000'000ull, 0600,
                            0xFFFFFFFFull, 7u, 7u}));

  RemoteEntry link{"l", "/l", kind::Link{true}, 0, {}, {}};
  EXPECT_TRUE(link.folder_like());
  link.kind = kind::Link{false};
  EXPECT_FALSE(link.folder_like());
}

// Status 2 and 3 get kinds of their own and the rest become Other. The message is the text for the
// code, a colon and the server's words, so an empty reply still leaves "Operation unsupported: "
// with its trailing space.
TEST(SftpError, FromClientErrors) {
  namespace ce = client_error;
  struct Case {
    ClientError in;
    SftpErrorKind kind;
    const char* message;
  } cases[] = {
      {ce::Status{2, "No such file"}, SftpErrorKind::NotFound, "No such file: No such file"},
      {ce::Status{3, "denied here"}, SftpErrorKind::Denied, "Permission denied: denied here"},
      {ce::Status{4, "Failure"}, SftpErrorKind::Other, "Failure: Failure"},
      {ce::Status{8, ""}, SftpErrorKind::Other, "Operation unsupported: "},
      {ce::Status{42, "odd"}, SftpErrorKind::Other, "Unknown status 42: odd"},
      {ce::Io{"the channel ended"}, SftpErrorKind::Other, "I/O: the channel ended"},
      {ce::Timeout{}, SftpErrorKind::Other, "Timeout"},
      {ce::Limit{"packet too big"}, SftpErrorKind::Other, "Limit exceeded: packet too big"},
      {ce::UnexpectedPacket{}, SftpErrorKind::Other, "Unexpected packet"},
      {ce::Unusable{"no file"}, SftpErrorKind::Other, "no file"},
  };
  for (auto& c : cases) {
    auto e = SftpError::from(c.in);
    EXPECT_EQ(e.kind, c.kind) << c.message;
    EXPECT_EQ(e.message, c.message);
  }
  // 0 to 8 are the codes SFTP version 3 defines; a code beyond them, such as 42, is named by its
  // number.
  for (std::uint32_t code = 0; code <= 8; ++code) EXPECT_FALSE(status_text(code).empty());
}

TEST(SftpError, PrintsItsMessageOnly) {
  for (auto kind : {SftpErrorKind::NotFound, SftpErrorKind::Exists, SftpErrorKind::TooLarge,
                    SftpErrorKind::NoSftp}) {
    SftpError e{kind, "/a exists"};
    std::ostringstream os;
    os << e;
    EXPECT_EQ(os.str(), "/a exists");
    EXPECT_EQ(fmt::format("{}", e), "/a exists");
  }
}

// ---- wire form ----------------------------------------------------------------------------

std::string body_of(std::string packet) { return packet.substr(4); }

// A field that was never set must come back unset, and one set to 0 must come back as 0. Nothing
// may remain in the reader, or the next entry in a listing would start at the wrong byte.
TEST(SftpWire, AttributesRoundTripAnySubset) {
  Attrs all{1234, 1000, 100, 0100644, 11, 22, {{"a@x", "1"}, {"b@x", ""}}};
  std::vector<Attrs> cases = {Attrs{}, all};
  Attrs size_only;
  size_only.size = 0;
  cases.push_back(size_only);
  Attrs perms_times;
  perms_times.permissions = 040755;
  perms_times.atime = 0;
  perms_times.mtime = 0xFFFFFFFF;
  cases.push_back(perms_times);
  for (auto& a : cases) {
    auto body = body_of(wire::Writer(wire::ATTRS).attrs(a).finish());
    wire::Reader r(body);
    EXPECT_EQ(r.u8(), wire::ATTRS);
    auto back = r.attrs();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, a);
    EXPECT_EQ(r.remaining(), 0u);
  }
}

TEST(SftpWire, MalformedInputIsAnErrorNotAnAllocation) {
  // Big-endian, as SSH writes its numbers: 5 becomes 00 00 00 05.
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
    return s;
  };
  // The bytes follow a name reply: the count, then for each entry the name, the long name, the
  // attribute flags and the fields they announce. SIZE promises eight bytes and gets two; UIDGID
  // promises two numbers and gets one. Lengths and counts have to be held against the bytes at
  // hand before memory is set aside for them.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"string longer than the packet", u32(1) + u32(0xFFFFFFF0) + "abc"},
      {"name count past the bytes", u32(0x7FFFFFFF) + u32(1) + "a"},
      {"entry cut in its attributes",
       u32(1) + u32(1) + "a" + u32(0) + u32(wire::attr::SIZE) + "12"},
      {"extended count past the bytes",
       u32(1) + u32(1) + "a" + u32(0) + u32(wire::attr::EXTENDED) + u32(0x40000000)},
      {"uid without gid", u32(1) + u32(1) + "a" + u32(0) + u32(wire::attr::UIDGID) + u32(5)},
      {"nothing at all", ""},
  };
  for (auto& c : cases) {
    wire::Reader r(c.bytes);
    EXPECT_FALSE(wire::read_names(r)) << c.name;
  }
  // Announces three bytes and holds two.
  const std::string cut = u32(3) + "ab";
  wire::Reader r(cut);
  EXPECT_FALSE(r.str());
  EXPECT_TRUE(r.failed());
  EXPECT_FALSE(r.u8()) << "a failed reader stays failed";
}

TEST(SftpWire, FramerSplitsAndRefuses) {
  wire::Framer f;
  std::string a = wire::Writer(wire::STATUS).u32(7).u32(0).str("ok").str("").finish();
  std::string b = wire::Writer(wire::HANDLE).u32(8).str("h1").finish();
  std::string stream = a + b;
  std::string body;
  std::vector<std::string> got;
  // Byte by byte: a packet split anywhere comes out whole.
  for (char c : stream) {
    f.feed(std::string_view(&c, 1));
    while (f.next(body) == wire::Framer::Step::Packet) got.push_back(body);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], a.substr(4));
  EXPECT_EQ(got[1], b.substr(4));

  // A large packet received partly through the staging area and partly straight into its
  // own string, with a small packet right behind it in the same read.
  wire::Framer direct;
  std::string data(100'000, 'd');
  std::string c = wire::Writer(wire::DATA).u32(9).str(data).finish();
  // Enough for the length and the start of the body, so the framer knows how much is still to
  // come.
  direct.feed(std::string_view(c).substr(0, 20));
  wire::Packet packet;
  EXPECT_EQ(direct.next(packet), wire::Framer::Step::NeedMore);
  std::size_t want = 0;
  auto* rest = direct.direct(want);
  ASSERT_NE(rest, nullptr);
  // The packet is 4 bytes of length, 1 of type, 4 of request number, 4 of string length and
  // 100,000 of data: 100,013, less the 20 already fed, leaves 99,993.
  EXPECT_EQ(want, c.size() - 20);
  // One byte short on purpose: the packet must not come out yet, and direct must hand back the
  // same string and ask for the last byte.
  rest->append(c, 20, want - 1);
  EXPECT_EQ(direct.next(packet), wire::Framer::Step::NeedMore);
  ASSERT_EQ(direct.direct(want), rest);
  EXPECT_EQ(want, 1u);
  rest->push_back(c.back());
  // The large packet is complete but not yet taken, so the small one has to queue behind it and
  // come out second.
  direct.feed(a);
  EXPECT_EQ(direct.direct(want), nullptr) << "received bytes wait in the staging area";
  ASSERT_EQ(direct.next(packet), wire::Framer::Step::Packet);
  // The head takes the type, the request number and the string length, which leaves the rest as
  // exactly the data.
  EXPECT_EQ(packet.head, c.substr(4, wire::kHead));
  EXPECT_EQ(packet.rest == data, true);
  ASSERT_EQ(direct.next(body), wire::Framer::Step::Packet);
  EXPECT_EQ(body, a.substr(4));

  wire::Framer big;
  // The length alone is enough to refuse the packet; the framer does not wait for a body of
  // 2,147,483,647 bytes.
  big.feed(std::string("\x7f\xff\xff\xff", 4));
  EXPECT_EQ(big.next(body), wire::Framer::Step::TooLarge);
  EXPECT_EQ(big.refused_length(), 0x7fffffffu);

  wire::Framer edge;
  std::string max(4, '\0');
  // The length reads 00 04 00 00, or 262,144. The limit itself is still allowed, so the framer
  // waits for the body.
  max[1] = 0x04;  // exactly kMaxPacket
  edge.feed(max);
  EXPECT_EQ(edge.next(body), wire::Framer::Step::NeedMore);

  wire::Framer empty;
  // A length of zero leaves no room even for the type byte, so it gets a result of its own instead
  // of passing as a packet.
  empty.feed(std::string(4, '\0'));
  EXPECT_EQ(empty.next(body), wire::Framer::Step::Empty);
}

}  // namespace
}  // namespace tarnwick::ssh::sftp
