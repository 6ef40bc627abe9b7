/*
 * Relays bytes between a pair of in-process queues and a TCP stream, on one strand per pipe.
 * open_pipe builds the shared PipeTask and spawns run(), which races relay() against the reader
 * going away. relay() reaches the target, then races one loop per direction; the first to end
 * supplies the close reason and cancels the other. Closed is sent from run() alone, after
 * everything else has stopped, which keeps it the last event.
 */
#include "ssh/tcp_pipe.hpp"

#include <array>

#include "base/log.hpp"
#include "base/secret_bytes.hpp"
#include "ssh/detail/capped.hpp"
#include "ssh/detail/reach.hpp"
#include "ssh/detail/wake.hpp"
#include "ssh/runtime.hpp"
#include "ssh/tuning.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh::pipe {

namespace {

using namespace asio::experimental::awaitable_operators;
using detail::Task;
using std::chrono::milliseconds;
using Chunk = std::vector<std::uint8_t>;

// Owned by the coroutine frame of run(); the tasks below it take a plain reference, which holds
// because run() awaits them to their end.
struct PipeTask {
  std::string host;
  std::uint16_t port;
  Via via;
  Receiver<Chunk> in;
  detail::CappedSender<PipeEvent> out;
  std::shared_ptr<detail::Wake> in_wake, space_wake;
};

// Completes once the reader has dropped the event receiver.
Task<void> reader_gone(PipeTask& p) {
  while (!p.out.gone()) co_await detail::sleep_for(milliseconds(200));
}

// Nothing is read while a chunk waits for room, so a slow reader slows the target through TCP
// itself. With full reads of 16384 bytes, about 64 of them fill the 1 MiB cap.
Task<CloseReason> from_target(PipeTask& p, detail::Io& io) {
  std::array<std::uint8_t, 16384> buf;
  for (;;) {
    std::error_code ec;
    std::size_t n = co_await io.read_some(asio::buffer(buf), ec);
    // Bytes are passed on before the error is looked at, as one read may bring both.
    if (n > 0) {
      PipeEvent e = pipe_event::Data{Chunk(buf.begin(), buf.begin() + n)};
      for (;;) {
        auto sent = p.out.try_send(e);
        // Gone leaves the loop too: the chunk is dropped, and reader_gone() ends the pipe at its
        // next look.
        if (sent != detail::Sent::Full) break;
        co_await p.space_wake->wait(milliseconds(200));
      }
    }
    if (ec == asio::error::eof) co_return close::Exited{};
    // The other direction ended the pipe first.
    if (ec == asio::error::operation_aborted) co_return close::ByUser{};
    if (ec) {
      log::info("pipe: {}:{}: read failed: {}", p.host, p.port, ec.message());
      co_return close::ConnectionLost{};
    }
  }
}

Task<CloseReason> to_target(PipeTask& p, detail::Io& io) {
  for (;;) {
    // Read before the drain. If the last sender writes and goes just after this line, `ended` is
    // still false and another pass follows; read after the drain, that final chunk could be
    // missed.
    bool ended = p.in.closed();
    for (auto& chunk : p.in.drain()) {
      std::error_code ec;
      co_await io.write_all(asio::buffer(chunk), ec);
      // Written bytes can be a typed or saved password (telnet's automatic login): they do not
      // stay behind in freed memory.
      base::secure_wipe(chunk.data(), chunk.size());
      if (ec == asio::error::operation_aborted) co_return close::ByUser{};
      if (ec) {
        log::info("pipe: {}:{}: write failed: {}", p.host, p.port, ec.message());
        co_return close::ConnectionLost{};
      }
    }
    if (ended) {
      io.shutdown_send();
      co_return close::ByUser{};
    }
    // The time limit means a missed wake costs at most a quarter of a second.
    co_await p.in_wake->wait(milliseconds(250));
  }
}

Task<CloseReason> relay(PipeTask& p) {
  p.out.send(pipe_event::Connecting{});
  log::info("pipe: {}:{}: connecting", p.host, p.port);
  detail::CertQuestion ask = [&p](std::uint64_t id, std::string name, CertInfo cert,
                                  base::Reply<bool> reply) {
    p.out.send(pipe_event::ProxyCert{id, std::move(name), std::move(cert), std::move(reply)});
  };
  auto limit = tuning::tuning().connect_timeout;
  // Lets the connecting stage notice that nobody waits for the pipe any more.
  const detail::Listening listening = [&p] { return !p.out.gone(); };
  auto reached = co_await detail::reach_target(p.host, p.port, p.via, limit, ask, listening);
  if (!reached) co_return reached.error();
  detail::IoPtr io = std::move(reached.value());
  p.out.send(pipe_event::Connected{});
  // The operator returns only when both loops have finished, so neither still uses `io` when it is
  // closed.
  auto r = co_await (from_target(p, *io) || to_target(p, *io));
  io->close();
  co_return r.index() == 0 ? std::get<0>(std::move(r)) : std::get<1>(std::move(r));
}

Task<void> run(std::shared_ptr<PipeTask> p) {
  auto r = co_await (relay(*p) || reader_gone(*p));
  // Index 1 means reader_gone() won, which counts as the user closing the pipe.
  CloseReason why = r.index() == 0 ? std::get<0>(std::move(r)) : CloseReason(close::ByUser{});
  log::info("pipe: {}:{}: closed: {}", p->host, p->port, words(why));
  if (auto* j = std::get_if<via::Jump>(&p->via); j && j->alone) j->connection.disconnect();
  p->out.finish(pipe_event::Closed{std::move(why)});
}

}  // namespace

PipeHandle open_pipe(std::string host, std::uint16_t port, Via via) {
  ensure_runtime();
  auto strand = detail::make_strand();
  auto [tx, rx] = make_pipe<Chunk>();
  auto [out, events] = detail::make_capped<PipeEvent>(
      kDataCap,
      [](const PipeEvent& e) -> std::size_t {
        auto* d = std::get_if<pipe_event::Data>(&e);
        return d ? d->bytes.size() : 0;
      },
      strand);
  auto task = std::make_shared<PipeTask>(
      PipeTask{std::move(host), port, std::move(via), std::move(rx), std::move(out),
               std::make_shared<detail::Wake>(strand), std::make_shared<detail::Wake>(strand)});
  task->in.set_waker(task->in_wake->waker());
  // Captures the wake rather than the task, since the task owns `out` and would otherwise keep
  // itself alive.
  task->out.on_space([w = task->space_wake] { w->poke(); });
  asio::co_spawn(strand, run(task), asio::detached);
  return {std::move(tx), std::move(events)};
}

}  // namespace tarnwick::ssh::pipe
