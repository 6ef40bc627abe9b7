/*
 * Opens byte pipes to local peers directly, through proxies and over a jump host, and checks that
 * the bytes cross whole and that each pipe ends for the right reason. A test writes to the pipe's
 * bytes side, while read_pipe drains its events into a PipeLog until a marker arrives or the pipe
 * closes. The log carries over between calls, so a second read adds the closing events to the same
 * record.
 */
#include <gtest/gtest.h>

#include "fake_peer.hpp"
#include "server.hpp"
#include "ssh/tcp_pipe.hpp"

namespace tarnwick::ssh::test {
namespace {

struct PipeLog {
  std::vector<std::string> kinds;
  std::string data;
  int certs = 0;
  std::optional<CloseReason> closed;
};

// Reads until `needle` arrived (or the pipe closed); answers certificate questions with yes.
bool read_pipe(Receiver<PipeEvent>& rx, PipeLog& log, const std::string& needle) {
  return pop_until(rx, [&](PipeEvent& e) {
    std::visit(
        [&](auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, pipe_event::Connecting>)
            log.kinds.push_back("Connecting");
          if constexpr (std::is_same_v<T, pipe_event::Connected>) log.kinds.push_back("Connected");
          if constexpr (std::is_same_v<T, pipe_event::ProxyCert>) {
            log.kinds.push_back("ProxyCert");
            ++log.certs;
            x.reply.send(true);
          }
          if constexpr (std::is_same_v<T, pipe_event::Data>) {
            // Runs of data count as one entry, so the list does not depend on how the bytes were
            // split. back() needs an earlier entry, so Connecting or Connected must come before
            // the first data.
            if (log.kinds.back() != "Data") log.kinds.push_back("Data");
            log.data.append(x.bytes.begin(), x.bytes.end());
          }
          if constexpr (std::is_same_v<T, pipe_event::Closed>) {
            log.kinds.push_back("Closed");
            log.closed = x.reason;
          }
        },
        e);
    // The search covers all data so far, so a marker split over two events is still found. An
    // empty needle means reading to the close; without that check find would match at once and
    // stop at the first event.
    return log.closed || (!needle.empty() && log.data.find(needle) != std::string::npos);
  });
}

Proxy proxy_to(int port, ProxyProtocol protocol) {
  Proxy p;
  p.name = "office";
  p.host = "127.0.0.1";
  p.port = static_cast<std::uint16_t>(port);
  p.protocol = protocol;
  p.id = 7;
  return p;
}

TEST(Pipe, EchoesThroughEveryWay) {
  t::EchoServer echo;
  t::Tinyproxy http;
  t::Danted socks;
  // Wraps the plain HTTP proxy above in TLS, so that proxy has to be started first.
  t::Stunnel tls(t::StunnelOptions{.target_port = http.port()});
  Server hop;
  struct Case {
    const char* name;
    Via via;
    int certs;
  } cases[] = {
      {"direct", via::Direct{}, 0},
      {"http proxy", via::ViaProxy{proxy_to(http.port(), ProxyProtocol::Http)}, 0},
      {"socks5 proxy", via::ViaProxy{proxy_to(socks.port(), ProxyProtocol::Socks5)}, 0},
      // A self-signed proxy certificate is put to the user once.
      {"https proxy", via::ViaProxy{proxy_to(tls.port(), ProxyProtocol::Https)}, 1},
      {"jump host", via::Jump{hop.connection, false}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = pipe::open_pipe("127.0.0.1", static_cast<std::uint16_t>(echo.port()), c.via);
    // A large write comes back whole, after a small one.
    p.bytes.send(bytes_of("hello "));
    // Both writes go out before any event has been read, so the comparison below also shows that
    // bytes sent this early are neither lost nor reordered.
    std::string big(200000, 'z');
    big += "END";
    p.bytes.send(bytes_of(big));
    PipeLog log;
    ASSERT_TRUE(read_pipe(p.events, log, "END")) << (log.closed ? debug(*log.closed) : "");
    EXPECT_EQ(log.data, "hello " + big);
    EXPECT_EQ(log.certs, c.certs);
    // Closing our side ends the pipe at once, whatever the target still does.
    p.bytes = {};
    read_pipe(p.events, log, "");
    ASSERT_TRUE(log.closed);
    EXPECT_EQ(*log.closed, CloseReason(close::ByUser{})) << debug(*log.closed);
    std::vector<std::string> want = {"Connecting", "Connected", "Data", "Closed"};
    // Gives Connecting, ProxyCert, Connected, Data, Closed: the certificate is settled before the
    // pipe counts as connected.
    if (c.certs) want.insert(want.begin() + 1, "ProxyCert");
    EXPECT_EQ(log.kinds, want);
  }
  EXPECT_FALSE(hop.connection.is_closed()) << "a shared hop stays";
}

TEST(Pipe, HowAPipeEnds) {
  FakePeer hangs_up("", true);
  // Its last bytes are still on the way when it hangs up; over a hop they cross a channel's end.
  std::string said;
  // Counting numbers make every stretch different, so a lost, doubled or swapped piece changes the
  // text.
  for (int i = 0; said.size() < 1000000; ++i) said += std::to_string(i) + "\n";
  FakePeer talks(said, true);
  // Two rows share this hop. The first borrows it and must leave it up; the other owns it and
  // takes it down, so that row has to stay last.
  Server hop;
  struct Case {
    const char* name;
    int port;
    Via via;
    CloseReason want;
    std::string data;
  } cases[] = {
      {"target hangs up", hangs_up.port(), via::Direct{}, close::Exited{}, ""},
      {"target says much and hangs up", talks.port(), via::Direct{}, close::Exited{}, said},
      {"the same over a hop", talks.port(), via::Jump{hop.connection, false}, close::Exited{},
       said},
      {"nothing listens", t::free_port(), via::Direct{},
       close::Unreachable{Unreachable::Refused, ""}, ""},
      {"hop cannot reach", t::free_port(), via::Jump{hop.connection, true}, close::JumpFailed{""},
       ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = pipe::open_pipe("127.0.0.1", static_cast<std::uint16_t>(c.port), c.via);
    PipeLog log;
    read_pipe(p.events, log, "");
    ASSERT_TRUE(log.closed);
    // Compares only the kind of reason, as the texts inside may differ from the empty ones in the
    // table.
    EXPECT_EQ(log.closed->v.index(), c.want.v.index()) << debug(*log.closed);
    EXPECT_EQ(log.data.size(), c.data.size());
    // A plain bool, so a mismatch does not print a megabyte of text.
    EXPECT_TRUE(log.data == c.data);
  }
  // A hop opened for the pipe alone goes with it.
  EXPECT_TRUE(eventually([&] { return hop.connection.is_closed(); }));
}

}  // namespace
}  // namespace tarnwick::ssh::test
