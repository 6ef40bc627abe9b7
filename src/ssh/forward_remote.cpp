// Remote forwards: the server listens, announces each connection it accepts as a
// forwarded-tcpip channel, and we join it to a TCP connection to a local target.

#include <fmt/format.h>

#include <set>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "ssh/connection.hpp"
#include "ssh/detail/close_on_exec.hpp"
#include "ssh/detail/resolve.hpp"
#include "ssh/detail/session.hpp"
#include "ssh/detail/splice.hpp"
#include "ssh/detail/wake.hpp"

namespace tarnwick::ssh {

using namespace asio::experimental::awaitable_operators;
using std::chrono::milliseconds;

const char* text(RemoteForwardError e) {
  return e == RemoteForwardError::Refused ? "the server refused to listen"
                                          : "the connection is closed";
}

namespace detail {

namespace {
// One limit for the name lookup and the connect together: a lookup of 4 seconds leaves 6 for
// connecting.
constexpr auto kConnectLimit = std::chrono::seconds(10);
}

// Takes the channels announced for one remote listener and joins each to a new local connection.
// The session's route puts them into `incoming_`, `loop()` drains it and starts a `relay()` for
// each, and `stop()` undoes the whole arrangement. Its coroutines run on the session's strand.
class RemoteState : public std::enable_shared_from_this<RemoteState> {
 public:
  RemoteState(Connection c, std::uint64_t id, std::string bind, std::uint16_t port,
              std::string host, std::uint16_t target_port, Receiver<Incoming> incoming,
              std::shared_ptr<ForwardStats> stats)
      : connection_(std::move(c)),
        session_(connection_.session()),
        id_(id),
        bind_(std::move(bind)),
        port_(port),
        host_(std::move(host)),
        target_port_(target_port),
        incoming_(std::move(incoming)),
        stats_(std::move(stats)),
        wake_(std::make_shared<Wake>(session_->strand())) {}

  void start() {
    // The waker is set before the loop starts. Channels queued earlier are not missed, because the
    // loop drains before its first wait.
    incoming_.set_waker(wake_->waker());
    auto self = shared_from_this();
    asio::co_spawn(
        session_->strand(), [self] { return self->loop(); }, asio::detached);
  }

  // Any thread: stops relaying and asks the server to stop listening.
  void stop() {
    auto self = shared_from_this();
    asio::dispatch(session_->strand(), [self] {
      // Set before the poke, so that the loop finds it when it wakes, and before the aborts, so
      // that a relay still connecting gives up when it resumes.
      self->stopped_ = true;
      self->wake_->poke();
      self->session_->routes().remove(self->id_);
      self->incoming_.drop();
      auto splices = std::move(self->splices_);
      for (auto& s : splices) s->abort();
      // With the session closed there is no server left to ask, and the local cleanup above is all
      // there is to do.
      if (self->session_->closed()) return;
      asio::co_spawn(
          self->session_->strand(), [self] { return self->cancel(); }, asio::detached);
    });
  }

 private:
  Task<void> loop() {
    auto self = shared_from_this();
    while (!stopped_) {
      // Read before the drain on purpose. Asked afterwards, it could report the end while a
      // channel queued just after the drain was still waiting, and the loop would leave without
      // it.
      bool ended = incoming_.closed();
      for (auto& in : incoming_.drain()) {
        // Channels still queued at this point are let go without being counted in `open` or
        // `total`.
        if (stopped_ || session_->closed()) {
          in.forget();
          continue;
        }
        ++stats_->open;
        ++stats_->total;
        // Each connection has its own coroutine, so a target that takes the full ten seconds does
        // not hold up the others.
        asio::co_spawn(session_->strand(), relay(std::move(in)), asio::detached);
      }
      if (ended) break;
      co_await wake_->wait(milliseconds(250));
    }
  }

  // Connects to the local target before accepting the channel. The server can then still be told
  // no when the target cannot be reached, which would be too late after `accept()`.
  Task<void> relay(Incoming in) {
    auto self = shared_from_this();
    Incoming pending = std::move(in);
    tcp::socket socket(session_->strand());
    auto error = co_await connect(socket);
    // A stop may have come while the connect was awaited; `splices_` has been emptied by then, and
    // a splice added now would not be aborted.
    if (stopped_) co_return;
    if (!error.empty()) {
      // A refusal is a message to the server, so it is sent only while the session stands.
      if (session_->closed())
        pending.forget();
      else
        pending.refuse();
      log::info("remote forward {}: a connection from {} to {} failed: {}", port_, pending.from(),
                target_text(), error);
      stats_->note_failure({std::chrono::steady_clock::now(), target_text(),
                            mentions_refusal(error), base::peer_text(error)});
      ++stats_->failed;
      --stats_->open;
      co_return;
    }
    std::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // The session may have closed during the connect, so it is checked again before the channel is
    // touched. Null from either case counts as a failure, and the socket closes when the coroutine
    // ends.
    ssh_channel ch = session_->closed() ? nullptr : pending.accept();
    if (!ch) {
      ++stats_->failed;
      --stats_->open;
      co_return;
    }
    auto splice = std::make_shared<Splice>(std::move(socket), stats_);
    splices_.insert(splice);
    // Held weakly, as the splice stores this callback and would otherwise own itself.
    splice->on_done([self, weak = std::weak_ptr<Splice>(splice)] {
      --self->stats_->open;
      if (auto s = weak.lock()) self->splices_.erase(s);
    });
    auto opened = [splice] { splice->start(); };
    // Runs if the channel ends before opening. `abort()` does not call the `on_done` callback, so
    // `open` is lowered here.
    auto failed = [self, splice](ChannelEnd) {
      --self->stats_->open;
      self->splices_.erase(splice);
      splice->abort();
    };
    splice->set_channel(adopt_channel(connection_, ch, splice->handlers(opened, failed)));
  }

  // Empty on success, else the error text.
  std::string target_text() const {
    return host_.find(':') != std::string::npos ? fmt::format("[{}]:{}", host_, target_port_)
                                                : fmt::format("{}:{}", host_, target_port_);
  }

  // Races the lookup and connect against the timer; the result is an empty string on success.
  // `attempt` captures by reference, which holds because it is awaited inside this frame.
  Task<std::string> connect(tcp::socket& socket) {
    asio::steady_timer timer(session_->strand(), kConnectLimit);
    auto attempt = [&]() -> Task<std::error_code> {
      // Takes copies of the host and port, so the lookup does not depend on this object while it
      // runs elsewhere.
      const auto lookup = [host = host_, port = target_port_] {
        return resolve_blocking(host, port);
      };
      auto found = co_await off_runtime(lookup);
      if (found.error) co_return found.error;
      auto [ec, ep] = co_await asio::async_connect(socket, found.endpoints, quiet);
      // The range form opens a socket per address itself, so the mark comes after.
      detail::close_on_exec(socket);
      co_return ec;
    };
    // The first to finish cancels the other. Index 0 holds the attempt's error code, index 1 means
    // that the timer ran out.
    auto r = co_await (attempt() || timer.async_wait(quiet));
    if (r.index() == 1) co_return std::string("timed out");
    auto ec = std::get<0>(r);
    if (ec) co_return ec.message();
    co_return std::string();
  }

  // Asks the server to stop listening. The slot is taken first and kept through all retries, as
  // the request and its answer must not mix with another global request.
  Task<void> cancel() {
    auto self = shared_from_this();
    if (!co_await session_->take_global_slot()) co_return;
    int rc;
    for (;;) {
      // SSH_AGAIN means that the answer is not there yet, and the same call has to be repeated
      // with the same arguments. The wait between calls lets other work on the strand go on.
      rc = ssh_channel_cancel_forward(session_->raw(), bind_.c_str(), port_);
      if (rc != SSH_AGAIN || session_->closed()) break;
      co_await session_->wait_data(milliseconds(50));
    }
    if (session_->closed()) co_return;
    session_->end_global_request();
    if (rc != SSH_OK) log::debug("remote forward {}: cancel: {}", port_, session_->error_text());
  }

  Connection connection_;
  std::shared_ptr<Session> session_;
  std::uint64_t id_;
  std::string bind_;
  // The port the server really listens on, not the 0 that may have been asked for; the cancel
  // request has to name it.
  std::uint16_t port_;
  std::string host_;
  std::uint16_t target_port_;
  Receiver<Incoming> incoming_;
  std::shared_ptr<ForwardStats> stats_;
  std::shared_ptr<Wake> wake_;
  std::set<std::shared_ptr<Splice>> splices_;
  bool stopped_ = false;
};

namespace {

using Outcome = base::Result<RemoteForwarding, RemoteForwardError>;

// Sets up a remote forward and answers through `reply`. The parameters are taken by value because
// the coroutine outlives the call that started it.
Task<void> request(Connection connection, std::string bind, std::uint16_t port, std::string host,
                   std::uint16_t target_port, std::shared_ptr<base::Reply<Outcome>> reply) {
  auto session = connection.session();
  auto [tx, rx] = make_pipe<Incoming>();
  // The route is added before the request goes out, so a connection announced right after the
  // server agrees already has somewhere to go. Failure takes it out again.
  std::uint64_t id = session->routes().add(bind, port, tx);
  std::string label = connection.target().display();
  int bound = 0;
  // Starts as an error, so that not getting the slot leads to the failure path below.
  int rc = SSH_ERROR;
  bool slot = co_await session->take_global_slot();
  if (slot) {
    for (;;) {
      rc = ssh_channel_listen_forward(session->raw(), bind.c_str(), port, &bound);
      if (rc != SSH_AGAIN || session->closed()) break;
      co_await session->wait_data(milliseconds(50));
    }
    if (!session->closed()) session->end_global_request();
  }
  if (rc != SSH_OK || session->closed()) {
    session->routes().remove(id);
    // Only a denial by the server becomes `Refused`; other failures are reported as `Closed`. The
    // session is asked for its error code only while it is open.
    bool refused = !session->closed() && ssh_get_error_code(session->raw()) == SSH_REQUEST_DENIED;
    log::info("remote forward {}:{} on {}: {}", bind, port, label,
              session->closed() ? std::string("the connection is closed") : session->error_text());
    reply->send(base::err(refused ? RemoteForwardError::Refused : RemoteForwardError::Closed));
    co_return;
  }
  // A port that was asked for is kept as it is. For port 0 the server's choice is used if it fits:
  // 40123 gives 40123, while 0 or 70000 gives 0.
  std::uint16_t listening =
      port != 0 ? port : (bound > 0 && bound <= 65535 ? static_cast<std::uint16_t>(bound) : 0);
  session->routes().set_port(id, listening);
  log::info("remote forward {}:{} on {} \u2192 {}:{}", bind, listening, label, host, target_port);
  auto stats = std::make_shared<ForwardStats>();
  // The route keeps the only sender: removing the route ends the loop.
  tx = Sender<Incoming>();
  auto state = std::make_shared<RemoteState>(connection, id, bind, listening, host, target_port,
                                             std::move(rx), stats);
  state->start();
  if (!reply->send(RemoteForwarding(state, bind, listening, stats))) {
    // Nobody took the handle; its destruction has stopped the forward again.
  }
}

}  // namespace
}  // namespace detail

RemoteForwarding::RemoteForwarding(std::shared_ptr<detail::RemoteState> s, std::string bind,
                                   std::uint16_t port, std::shared_ptr<ForwardStats> stats)
    : state_(std::move(s)), bind_(std::move(bind)), port_(port), stats_(std::move(stats)) {}

RemoteForwarding& RemoteForwarding::operator=(RemoteForwarding&& o) noexcept {
  if (this != &o) {
    // Stops the forward held so far before its state is replaced, which also sends the server the
    // cancel request if the session is open.
    if (state_) state_->stop();
    state_ = std::move(o.state_);
    bind_ = std::move(o.bind_);
    port_ = o.port_;
    stats_ = std::move(o.stats_);
  }
  return *this;
}

RemoteForwarding::~RemoteForwarding() {
  if (state_) state_->stop();
}

// Returns at once. The result comes through the answer when the server has replied or the request
// has failed.
base::Answer<base::Result<RemoteForwarding, RemoteForwardError>> Connection::forward_remote(
    std::string bind, std::uint16_t port, std::string target_host,
    std::uint16_t target_port) const {
  auto [reply, answer] = base::oneshot<detail::Outcome>();
  auto shared = std::make_shared<base::Reply<detail::Outcome>>(std::move(reply));
  asio::co_spawn(
      session()->strand(),
      detail::request(*this, std::move(bind), port, std::move(target_host), target_port, shared),
      asio::detached);
  return std::move(answer);
}

}  // namespace tarnwick::ssh
