// The pump between the library's socket and a TCP connection stands aside in the middle of a
// stream, so the library can take the TCP socket over: no byte may be lost or reordered either
// way, also while the server keeps sending and while the pump is still writing to it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "ssh/detail/session.hpp"
#include "ssh/runtime.hpp"

namespace tarnwick::ssh::detail {
namespace {

using asio::ip::tcp;
using std::chrono::milliseconds;

std::string pattern(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed) % 251);
  return s;
}

void write_fd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto n = ::write(fd, bytes.data(), bytes.size());
    ASSERT_GT(n, 0);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads until `want` bytes or the end of the stream.
std::string read_fd(int fd, std::size_t want) {
  std::string got;
  char buf[65536];
  while (got.size() < want) {
    auto n = ::read(fd, buf, std::min(sizeof buf, want - got.size()));
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// Runs `fn`'s task on `strand` and waits for its result. (Asio's future completion would start
// its own thread pool from the runtime's threads.)
template <class T, class F>
T on(const Strand& strand, F fn) {
  std::promise<T> done;
  asio::co_spawn(
      strand,
      [&done, fn]() -> Task<void> {
        T r = co_await fn();
        done.set_value(r);
      },
      asio::detached);
  return done.get_future().get();
}

TEST(Pump, StandsAsideMidStreamWithoutLosingAByte) {
  ensure_runtime();
  tcp::acceptor acceptor(io(), tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  tcp::socket client(io());
  client.connect(acceptor.local_endpoint());
  tcp::socket server = acceptor.accept();
  int server_fd = server.native_handle();
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  int lib = sv[0];

  auto strand = make_strand();
  auto pump =
      std::make_shared<Pump>(strand, std::make_unique<StreamIo<tcp::socket>>(std::move(client)),
                             LocalSocket(strand, asio::local::stream_protocol(), sv[1]),
                             std::make_shared<greeting::Greeting>());
  pump->start();

  // More each way than the sockets hold. The server reads slowly, so the pump's writes to it
  // often wait on a full socket, also when it is asked to stop; it sends all along.
  const std::string down = pattern(24 << 20, 7), up = pattern(12 << 20, 3);
  const std::size_t up_before = 8 << 20;
  std::thread server_writes([&] {
    for (std::size_t at = 0; at < down.size(); at += 32768) {
      write_fd(server_fd, std::string_view(down).substr(at, 32768));
      std::this_thread::sleep_for(milliseconds(1));
    }
  });
  std::promise<std::string> at_server;
  std::thread server_reads([&] {
    std::string got;
    while (got.size() < up.size()) {
      auto part = read_fd(server_fd, std::min<std::size_t>(65536, up.size() - got.size()));
      if (part.empty()) break;
      got += part;
      std::this_thread::sleep_for(milliseconds(1));
    }
    at_server.set_value(std::move(got));
  });
  std::promise<std::string> via_pump;
  std::thread library_reads([&] { via_pump.set_value(read_fd(lib, down.size())); });
  // The library writes, then waits for the hand-over.
  write_fd(lib, std::string_view(up).substr(0, up_before));
  ASSERT_TRUE(on<bool>(strand, [pump]() { return pump->stop(std::chrono::seconds(20)); }));
  EXPECT_EQ(pump->unread_from_library(), 0u);
  int tcp_fd = on<int>(strand, [pump]() -> Task<int> { co_return pump->take_tcp(); });
  ASSERT_GE(tcp_fd, 0);
  // The test reads and writes it blocking.
  ::fcntl(tcp_fd, F_SETFL, ::fcntl(tcp_fd, F_GETFL) & ~O_NONBLOCK);

  // The pump's side of the pair is closed: the library has read all it passed on.
  std::string first = via_pump.get_future().get();
  library_reads.join();
  EXPECT_LT(first.size(), down.size());
  std::string rest = read_fd(tcp_fd, down.size() - first.size());
  server_writes.join();
  EXPECT_TRUE(first + rest == down);

  write_fd(tcp_fd, std::string_view(up).substr(up_before));
  std::string got = at_server.get_future().get();
  server_reads.join();
  EXPECT_EQ(got.size(), up.size());
  EXPECT_TRUE(got == up);
  ::close(tcp_fd);
  ::close(lib);
}

}  // namespace
}  // namespace tarnwick::ssh::detail
