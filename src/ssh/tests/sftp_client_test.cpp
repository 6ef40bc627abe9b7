// The protocol client against a scripted server: replies out of order, short reads, the time
// limit, and packets no sane server sends.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "sftp_peers.hpp"

namespace tarnwick::ssh::sftp::test {
namespace {

using namespace std::chrono_literals;

std::string status(std::uint32_t id, std::uint32_t code, const std::string& msg = "") {
  return wire::Writer(wire::STATUS).u32(id).u32(code).str(msg).str("").finish();
}
std::string attrs_reply(std::uint32_t id, const Attrs& a) {
  return wire::Writer(wire::ATTRS).u32(id).attrs(a).finish();
}
std::string path_of(const Packet& p) {
  wire::Reader r(p.rest);
  return std::string(r.str().value_or(""));
}
Attrs file_attrs(std::uint64_t size) {
  Attrs a;
  a.size = size;
  a.permissions = 0100644;
  return a;
}

// Answers INIT, then hands every request to `on`; returns when the client hangs up.
std::function<void(int)> serving(std::function<void(int, const Packet&)> on) {
  return [on = std::move(on)](int fd) {
    auto init = read_packet(fd);
    if (!init || init->type != wire::INIT) return;
    send_raw(fd, version_packet());
    while (auto p = read_packet(fd)) on(fd, *p);
  };
}

TEST(SftpClient, RepliesAreMatchedByIdInAnyOrder) {
  std::mutex mu;
  ScriptedServer server([&](int fd) {
    auto init = read_packet(fd);
    send_raw(fd, version_packet());
    std::vector<Packet> held;
    for (int i = 0; i < 3; ++i) held.push_back(*read_packet(fd));
    // Last asked, first answered; the size tells which path the answer belongs to.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
      send_raw(fd, attrs_reply(it->id, file_attrs(path_of(*it).size())));
  });
  auto s = server.open();
  ASSERT_TRUE(s) << s.error();
  auto a = s->stat("/a");
  auto bb = s->stat("/bb");
  auto ccc = s->stat("/ccc");
  EXPECT_EQ(done(std::move(a))->size, 2u);
  EXPECT_EQ(done(std::move(bb))->size, 3u);
  EXPECT_EQ(done(std::move(ccc))->size, 4u);
}

TEST(SftpClient, BadRepliesAndWhatTheyLeaveUsable) {
  struct Case {
    const char* name;
    std::function<void(int, const Packet&)> first;  // how the first STAT is answered
    std::string message;
    bool usable_after;
  } cases[] = {
      {"oversized packet",
       [](int fd, const Packet&) { send_raw(fd, std::string("\x00\x10\x00\x00", 4)); },
       "Limit exceeded: packet of 1048576 bytes, at most 262144", false},
      {"truncated attributes",
       [](int fd, const Packet& p) {
         send_raw(fd, wire::Writer(wire::ATTRS).u32(p.id).u32(wire::attr::SIZE).u32(1).finish());
       },
       "malformed ATTRS reply", true},
      {"wrong reply type",
       [](int fd, const Packet& p) {
         send_raw(fd, wire::Writer(wire::HANDLE).u32(p.id).str("h").finish());
       },
       "Unexpected packet", true},
      {"status without a message",
       [](int fd, const Packet& p) {
         send_raw(fd, wire::Writer(wire::STATUS).u32(p.id).u32(4).finish());
       },
       "Failure: ", true},
      {"a stray reply first",
       [](int fd, const Packet& p) {
         send_raw(fd, status(p.id + 1000, 0));
         send_raw(fd, attrs_reply(p.id, file_attrs(9)));
       },
       "", true},
      {"no reply", [](int, const Packet&) {}, "Timeout", true},
      {"hang-up", [](int fd, const Packet&) { ::shutdown(fd, SHUT_RDWR); },
       "I/O: the channel ended", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int seen = 0;
    ScriptedServer server(serving([&](int fd, const Packet& p) {
      if (seen++ == 0)
        c.first(fd, p);
      else
        send_raw(fd, attrs_reply(p.id, file_attrs(1)));
    }));
    auto s = server.open(Options{300ms});
    ASSERT_TRUE(s) << s.error();
    auto first = done(s->stat("/x"));
    if (c.message.empty()) {
      ASSERT_TRUE(first) << first.error();
      EXPECT_EQ(first->size, 9u);
    } else {
      ASSERT_FALSE(first);
      EXPECT_EQ(first.error().kind, SftpErrorKind::Other);
      EXPECT_EQ(first.error().message, c.message);
    }
    auto second = done(s->stat("/y"));
    EXPECT_EQ(second.ok(), c.usable_after);
    if (!c.usable_after) {
      EXPECT_EQ(second.error().message, c.message) << "the first cause stays";
    }
  }
}

// A link that carries one reply at a time: every request waits far longer than the limit
// in all, yet the server never falls silent for a whole limit, so none of them fails. A
// server that says nothing at all still fails them ("no reply" above).
TEST(SftpClient, TimeLimitCountsSilenceNotQueueing) {
  constexpr int kRequests = 10;
  ScriptedServer server(serving([](int fd, const Packet& p) {
    std::this_thread::sleep_for(200ms);
    send_raw(fd, attrs_reply(p.id, file_attrs(p.id)));
  }));
  auto s = server.open(Options{1000ms});
  ASSERT_TRUE(s) << s.error();
  std::vector<Pending<RemoteEntry>> asked;
  for (int i = 0; i < kRequests; ++i) asked.push_back(s->stat("/x"));
  for (auto& a : asked) {
    auto got = done(std::move(a));
    EXPECT_TRUE(got) << got.error();
  }
}

TEST(SftpClient, ExistsTellsMissingFromForbidden) {
  struct Case {
    std::uint32_t code;
    std::optional<bool> answer;  // none: an error of `kind`
    SftpErrorKind kind;
  } cases[] = {
      {2, false, {}},
      {3, std::nullopt, SftpErrorKind::Denied},
      {4, std::nullopt, SftpErrorKind::Other},
  };
  for (auto& c : cases) {
    ScriptedServer server(serving(
        [&](int fd, const Packet& p) { send_raw(fd, status(p.id, c.code, "server text")); }));
    auto s = server.open();
    ASSERT_TRUE(s);
    auto r = done(s->exists("/locked/x"));
    if (c.answer) {
      EXPECT_EQ(r, *c.answer) << c.code;
    } else {
      ASSERT_FALSE(r) << c.code;
      EXPECT_EQ(r.error().kind, c.kind) << c.code;
      EXPECT_EQ(r.error().message, status_text(c.code) + ": server text");
    }
  }
}

TEST(SftpClient, HandshakeFailuresAreNoSftp) {
  struct Case {
    const char* name;
    std::function<void(int)> script;
    std::string message;
  } cases[] = {
      {"old version",
       [](int fd) {
         read_packet(fd);
         send_raw(fd, version_packet(2));
       },
       "the server speaks SFTP version 2, not 3"},
      {"hang-up", [](int fd) { read_packet(fd); }, "I/O: the channel ended"},
      {"silence",
       [](int fd) {
         read_packet(fd);
         char c;
         (void)::read(fd, &c, 1);
       },
       "Timeout"},
      {"garbage extension list",
       [](int fd) {
         read_packet(fd);
         send_raw(fd, wire::Writer(wire::VERSION).u32(3).u32(99).finish());
       },
       "malformed VERSION reply"},
  };
  for (auto& c : cases) {
    ScriptedServer server(c.script);
    auto s = server.open(Options{300ms});
    ASSERT_FALSE(s) << c.name;
    EXPECT_EQ(s.error(), (SftpError{SftpErrorKind::NoSftp, c.message})) << c.name;
  }
}

TEST(SftpClient, ShortReadsAreAskedAgainAndLimitsAreUsed) {
  std::string content;
  for (int i = 0; i < 70'000; ++i) content += static_cast<char>('a' + i % 23);
  std::mutex mu;
  std::uint32_t largest_read = 0;
  ScriptedServer server([&](int fd) {
    read_packet(fd);
    send_raw(fd, wire::Writer(wire::VERSION).u32(3).str("limits@openssh.com").str("1").finish());
    while (auto p = read_packet(fd)) {
      wire::Reader r(p->rest);
      if (p->type == wire::EXTENDED) {
        // Reads of up to 4000 bytes allowed.
        send_raw(fd, wire::Writer(wire::EXTENDED_REPLY)
                         .u32(p->id)
                         .u64(262144)
                         .u64(4000)
                         .u64(4000)
                         .u64(0)
                         .finish());
      } else if (p->type == wire::OPEN) {
        send_raw(fd, wire::Writer(wire::HANDLE).u32(p->id).str("h").finish());
      } else if (p->type == wire::READ) {
        r.str();
        auto offset = *r.u64();
        auto length = *r.u32();
        {
          std::lock_guard lock(mu);
          largest_read = std::max(largest_read, length);
        }
        if (offset >= content.size()) {
          send_raw(fd, status(p->id, 1, "eof"));
          continue;
        }
        // Never more than 1000 bytes at once, as a server with a small buffer might do.
        auto n = std::min<std::uint64_t>({length, 1000, content.size() - offset});
        send_raw(fd, wire::Writer(wire::DATA).u32(p->id).str(content.substr(offset, n)).finish());
      } else {
        send_raw(fd, status(p->id, 0));
      }
    }
  });
  auto s = server.open();
  ASSERT_TRUE(s) << s.error();
  auto all = done(s->read_all("/f", 1'000'000));
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->size(), content.size());
  EXPECT_EQ(*all == content, true);
  std::lock_guard lock(mu);
  EXPECT_EQ(largest_read, 4000u) << "the server's read limit decides the chunk";
}

// DATA replies whose length field disagrees with the packet are refused, and the session goes
// on; one large reply, sent in pieces, arrives whole.
TEST(SftpClient, DataRepliesAreCheckedAndArriveWhole) {
  std::string big(30'000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  auto data_with = [](std::uint32_t id, std::uint32_t said, const std::string& bytes) {
    return wire::Writer(wire::DATA).u32(id).u32(said).finish_before(bytes.size()) + bytes;
  };
  struct Case {
    const char* name;
    std::function<std::string(std::uint32_t)> reply;  // the answer to the first READ
    std::string message;                              // empty: the read gives `big`
  } cases[] = {
      {"length says more", [&](std::uint32_t id) { return data_with(id, 6, "abc"); },
       "malformed DATA reply"},
      {"length says less", [&](std::uint32_t id) { return data_with(id, 2, "abc"); },
       "malformed DATA reply"},
      {"no length", [](std::uint32_t id) { return wire::Writer(wire::DATA).u32(id).finish(); },
       "malformed DATA reply"},
      {"large, in pieces",
       [&](std::uint32_t id) { return data_with(id, static_cast<std::uint32_t>(big.size()), big); },
       ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int reads = 0;
    ScriptedServer server(serving([&](int fd, const Packet& p) {
      if (p.type == wire::OPEN)
        return send_raw(fd, wire::Writer(wire::HANDLE).u32(p.id).str("h").finish());
      if (p.type == wire::READ && reads++ == 0) {
        auto reply = c.reply(p.id);
        // A few bytes, then the rest in uneven pieces: the head and the data split anywhere.
        for (std::size_t at = 0, step = 3; at < reply.size(); at += step, step = step * 5 + 1)
          send_raw(fd, reply.substr(at, step));
        return;
      }
      if (p.type == wire::READ) return send_raw(fd, status(p.id, 1, "eof"));
      if (p.type == wire::STAT) return send_raw(fd, attrs_reply(p.id, file_attrs(5)));
      send_raw(fd, status(p.id, 0));
    }));
    auto s = server.open();
    ASSERT_TRUE(s) << s.error();
    auto file = done(s->open_read("/f"));
    ASSERT_TRUE(file) << file.error();
    auto chunk = done(file->read());
    if (c.message.empty()) {
      ASSERT_TRUE(chunk) << chunk.error();
      EXPECT_EQ(*chunk == big, true);
    } else {
      ASSERT_FALSE(chunk);
      EXPECT_EQ(chunk.error().message, c.message);
    }
    auto after = done(s->stat("/x"));
    ASSERT_TRUE(after) << after.error();
    EXPECT_EQ(after->size, 5u);
  }
}

// A folder served from a list, in the given order; "link" leads to a folder. The folder asked
// as /d is /srv/d to the server (it was reached through a link), so only a client that asks
// for the canonical name first finds it.
std::function<void(int)> folder_server(std::vector<std::pair<std::string, std::uint32_t>> entries) {
  return serving([entries, sent = false](int fd, const Packet& p) mutable {
    if (p.type == wire::REALPATH) {
      if (path_of(p) != "/d") return send_raw(fd, status(p.id, 2, "no such folder"));
      Attrs none;
      send_raw(
          fd, wire::Writer(wire::NAME).u32(p.id).u32(1).str("/srv/d").str("").attrs(none).finish());
    } else if (p.type == wire::OPENDIR && path_of(p) != "/srv/d") {
      send_raw(fd, status(p.id, 2, "no such folder"));
    } else if (p.type == wire::OPENDIR) {
      sent = false;  // each opening reads the folder from its start
      send_raw(fd, wire::Writer(wire::HANDLE).u32(p.id).str("d").finish());
    } else if (p.type == wire::READDIR && !sent) {
      sent = true;
      wire::Writer w(wire::NAME);
      w.u32(p.id).u32(static_cast<std::uint32_t>(entries.size()));
      for (auto& [name, mode] : entries) {
        Attrs a;
        a.permissions = mode;
        w.str(name).str("").attrs(a);
      }
      send_raw(fd, w.finish());
    } else if (p.type == wire::READDIR) {
      send_raw(fd, status(p.id, 1));
    } else if (p.type == wire::STAT && path_of(p) == "/srv/d/link") {
      Attrs a;
      a.permissions = 040755;
      send_raw(fd, attrs_reply(p.id, a));
    } else if (p.type == wire::STAT) {
      send_raw(fd, status(p.id, 2, "gone"));
    } else {
      send_raw(fd, status(p.id, 0));
    }
  });
}

TEST(SftpClient, ListingOrder) {
  constexpr std::uint32_t F = 0100644, D = 040755, L = 0120777;
  struct Case {
    std::vector<std::pair<std::string, std::uint32_t>> server_order;
    std::vector<std::string> listed;
  } cases[] = {
      {{{"b.txt", F}, {"A.txt", F}, {"docs", D}, {"a.txt", F}, {"link", L}, {".", D}, {"..", D}},
       {"docs", "link", "A.txt", "a.txt", "b.txt"}},
      {{{"a.txt", F}, {"b.txt", F}, {"A.txt", F}, {"docs", D}, {"link", L}},
       {"docs", "link", "a.txt", "A.txt", "b.txt"}},
      // A prefix sorts before what it prefixes; a dangling link is an ordinary entry.
      {{{"abc", F}, {"ab", F}, {"dangling", L}, {"Ab", D}}, {"Ab", "ab", "abc", "dangling"}},
      // Lower-cased fully, then compared as UTF-8 bytes: "é" comes after "z".
      {{{"Éclair", F}, {"éa", F}, {"zed", F}}, {"zed", "éa", "Éclair"}},
      // A name no folder holds would join to the folder itself or elsewhere: a download of the
      // empty one saved the whole folder under its own name.
      {{{"", D}, {"a.txt", F}, {"../etc/passwd", F}, {"x/", F}}, {"a.txt"}},
  };
  for (auto& c : cases) {
    ScriptedServer server(folder_server(c.server_order));
    auto s = server.open();
    ASSERT_TRUE(s);
    auto listing = done(s->listing("/d"));
    ASSERT_TRUE(listing) << listing.error();
    EXPECT_EQ(listing->folder, "/srv/d");
    std::vector<std::string> got;
    for (auto& e : listing->entries) {
      got.push_back(e.name);
      EXPECT_EQ(e.path, "/srv/d/" + e.name) << "joined to the folder's own name";
    }
    EXPECT_EQ(got, c.listed);
    // The entries alone are the same listing.
    auto list = done(s->list("/d"));
    ASSERT_TRUE(list) << list.error();
    std::vector<std::string> names;
    for (auto& e : *list) names.push_back(e.name);
    EXPECT_EQ(names, c.listed);
  }
}

// A folder whose server answers every READDIR with 1,000 new names: `replies` times and then
// the end, or (none) for ever.
TEST(SftpClient, AListingThatNeverEndsIsCutAndAMillionEntriesStillList) {
  struct Case {
    const char* name;
    std::optional<std::size_t> replies;
  } cases[] = {{"a real folder of a million entries", 1000}, {"a listing without end", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<std::size_t> served{0};
    std::atomic<bool> closed{false};
    ScriptedServer server(serving([&](int fd, const Packet& p) {
      if (p.type == wire::REALPATH) {
        send_raw(fd,
                 wire::Writer(wire::NAME).u32(p.id).u32(1).str("/d").str("").attrs({}).finish());
      } else if (p.type == wire::OPENDIR) {
        send_raw(fd, wire::Writer(wire::HANDLE).u32(p.id).str("h").finish());
      } else if (p.type == wire::READDIR && (!c.replies || served < *c.replies)) {
        auto first = served++ * 1000;
        wire::Writer w(wire::NAME);
        w.u32(p.id).u32(1000);
        Attrs a;
        a.permissions = 0100644;
        for (std::size_t i = 0; i < 1000; ++i)
          w.str("f" + std::to_string(first + i)).str("").attrs(a);
        send_raw(fd, w.finish());
      } else if (p.type == wire::READDIR) {
        send_raw(fd, status(p.id, 1));
      } else if (p.type == wire::STAT) {
        send_raw(fd, attrs_reply(p.id, file_attrs(0)));
      } else {
        if (p.type == wire::CLOSE) closed = true;
        send_raw(fd, status(p.id, 0));
      }
    }));
    auto s = server.open();
    ASSERT_TRUE(s);
    auto listing = done(s->listing("/d"));
    if (c.replies) {
      ASSERT_TRUE(listing) << listing.error();
      EXPECT_EQ(listing->entries.size(), 1'000'000u);
    } else {
      ASSERT_FALSE(listing);
      EXPECT_EQ(listing.error().kind, SftpErrorKind::TooMany) << listing.error();
      EXPECT_LE(served.load(), kListingEntries / 1000 + 1) << "the client stopped asking";
    }
    // The session goes on: the next request is answered, after the folder's handle closed.
    auto after = done(s->exists("/d"));
    ASSERT_TRUE(after) << after.error();
    EXPECT_TRUE(*after);
    EXPECT_TRUE(closed.load());
  }
}

TEST(SftpClient, CopyAttributesFallsBackToPermissions) {
  std::mutex mu;
  std::vector<Attrs> setstats;
  ScriptedServer server(serving([&](int fd, const Packet& p) {
    wire::Reader r(p.rest);
    r.str();
    if (p.type == wire::STAT) {
      Attrs a = file_attrs(5);
      a.permissions = 0104640;
      a.uid = 1001;
      a.gid = 1002;
      a.atime = a.mtime = 77;
      send_raw(fd, attrs_reply(p.id, a));
    } else if (p.type == wire::SETSTAT) {
      std::lock_guard lock(mu);
      setstats.push_back(*r.attrs());
      // Only root may give a file away.
      send_raw(fd, status(p.id, setstats.size() == 1 ? 3 : 0, "not yours"));
    }
  }));
  auto s = server.open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(done(s->copy_attributes("/src", "/dst")));
  std::lock_guard lock(mu);
  ASSERT_EQ(setstats.size(), 2u);
  Attrs full, bits;
  full.uid = 1001;
  full.gid = 1002;
  full.permissions = 04640;
  bits.permissions = 04640;
  EXPECT_EQ(setstats[0], full);
  EXPECT_EQ(setstats[1], bits) << "no size or times, and the type bits masked away";
}

}  // namespace
}  // namespace tarnwick::ssh::sftp::test
