// Local and dynamic forwards: a listener whose connections go over the SSH connection as
// direct-tcpip channels, to a fixed target or to the target a SOCKS5 client names.

#include "ssh/forward.hpp"

#include <fmt/format.h>

#include <set>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "ssh/connection.hpp"
#include "ssh/detail/close_on_exec.hpp"
#include "ssh/detail/session.hpp"
#include "ssh/detail/socks_server.hpp"
#include "ssh/detail/splice.hpp"
#include "ssh/words.hpp"

namespace tarnwick::ssh {

std::string debug(const ForwardTo& to) {
  if (auto* f = std::get_if<forward_to::Fixed>(&to))
    return fmt::format("Fixed {{ host: \"{}\", port: {} }}", f->host, f->port);
  return "Socks";
}

// Compares without regard to ASCII case, on a copy: "Connection refused" and "REFUSED" both give
// true, "timed out" gives false.
bool mentions_refusal(std::string_view said) {
  std::string lower(said);
  // The cast to unsigned char is needed because `std::tolower` is undefined for negative values,
  // which bytes above 127 become where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("refused") != std::string::npos;
}

namespace detail {

using std::chrono::milliseconds;

// Owns the listener and the splices made from it. The accept loop, the SOCKS coroutines and
// `stop_here()` run on the acceptor's executor, the session's strand, which is why `splices_` and
// `stopped_` have no lock.
class ForwardState : public std::enable_shared_from_this<ForwardState> {
 public:
  ForwardState(Connection c, tcp::acceptor a, std::string local, ForwardTo to,
               std::shared_ptr<ForwardStats> stats)
      : connection_(std::move(c)),
        acceptor_(std::move(a)),
        local_(std::move(local)),
        to_(std::move(to)),
        stats_(std::move(stats)) {}

  void start() {
    auto self = shared_from_this();
    asio::co_spawn(
        acceptor_.get_executor(), [self] { return self->accept_loop(); }, asio::detached);
  }

  // Any thread: stops listening and cuts every connection.
  void stop() {
    // The dispatched call holds the state, so it can still run after the `Forwarding` that asked
    // for it is destroyed.
    auto self = shared_from_this();
    asio::dispatch(acceptor_.get_executor(), [self] { self->stop_here(); });
  }

 private:
  void stop_here() {
    stopped_ = true;
    std::error_code ignored;
    acceptor_.close(ignored);
    // Taking the set out first keeps the iteration apart from `splices_`, and the local copy keeps
    // each splice alive until its abort has returned.
    auto splices = std::move(splices_);
    splices_.clear();
    for (auto& s : splices) s->abort();
  }

  Task<void> accept_loop() {
    // Keeps this object alive while the coroutine is suspended, whatever happens to the handle.
    auto self = shared_from_this();
    while (!stopped_) {
      std::error_code ec;
      tcp::socket socket =
          co_await acceptor_.async_accept(asio::redirect_error(asio::use_awaitable, ec));
      close_on_exec(socket);
      // Closing the acceptor ends a pending accept with an error. Looking at `stopped_` first
      // keeps that from being logged as a failed accept.
      if (stopped_) break;
      if (ec) {
        log::warn("forward {}: accept: {}", local_, ec.message());
        // An error that lasts, such as having no descriptors left, would otherwise turn this loop
        // into a busy one.
        co_await sleep_for(milliseconds(100));
        continue;
      }
      // The loop looks at the SSH connection only when a client arrives, so the listener can
      // outlast it until the next accept.
      if (connection_.is_closed()) {
        log::info("forward {}: the connection is gone, stopping", local_);
        socket.close(ec);
        stop_here();
        break;
      }
      socket.set_option(tcp::no_delay(true), ec);
      // `open` goes down again in the `on_done` callback for a relay that ended by itself, or in
      // `failed()` for one that never began.
      ++stats_->open;
      ++stats_->total;
      relay(std::move(socket));
    }
  }

  void relay(tcp::socket socket) {
    std::error_code ec;
    auto peer = socket.remote_endpoint(ec);
    auto splice = std::make_shared<Splice>(std::move(socket), stats_);
    splices_.insert(splice);
    auto self = shared_from_this();
    std::string peer_text = fmt::format("{}:{}", peer.address().to_string(), peer.port());
    // The callback is stored in the splice itself, so a strong pointer here would make the splice
    // keep itself alive. `splices_` is the owner.
    splice->on_done([self, weak = std::weak_ptr<Splice>(splice)] {
      --self->stats_->open;
      if (auto s = weak.lock()) self->splices_.erase(s);
    });
    if (auto* f = std::get_if<forward_to::Fixed>(&to_)) {
      open_channel(splice, f->host, f->port, peer, peer_text, false);
      return;
    }
    // A SOCKS client names its target first, so the handshake reads directly from the splice's
    // socket. That works because the splice does not read until `start()`. A failed handshake
    // never opens a channel.
    asio::co_spawn(
        acceptor_.get_executor(),
        [self, splice, peer, peer_text]() -> Task<void> {
          auto target = co_await socks::handshake(splice->socket());
          if (!target) co_return self->failed(splice, peer_text, target.error());
          self->open_channel(splice, target->host, target->port, peer, peer_text, true);
        },
        asio::detached);
  }

  void open_channel(const std::shared_ptr<Splice>& splice, const std::string& host,
                    std::uint16_t port, const tcp::endpoint& peer, const std::string& peer_text,
                    bool socks_reply) {
    // A stop during the SOCKS handshake has already aborted this splice, so no channel is opened
    // for it.
    if (stopped_) return;
    auto self = shared_from_this();
    // For SOCKS the success reply must be written before relaying starts, or bytes from the target
    // could reach the client ahead of it. A fixed target has no such step and starts at once.
    auto opened = [self, splice, socks_reply, peer_text] {
      if (!socks_reply) return splice->start();
      asio::co_spawn(
          self->acceptor_.get_executor(),
          [self, splice, peer_text]() -> Task<void> {
            auto ok = co_await socks::reply(splice->socket(), socks::kSucceeded);
            if (!ok)
              co_return self->failed(splice, peer_text, "socks: the reply could not be sent");
            splice->start();
          },
          asio::detached);
    };
    // Runs when the channel ends without opening. A host with a colon is an IPv6 address and gets
    // brackets: "::1" and 5432 become "[::1]:5432".
    auto failed = [self, splice, host, port, peer_text, socks_reply](ChannelEnd e) {
      const std::string target = host.find(':') != std::string::npos
                                     ? fmt::format("[{}]:{}", host, port)
                                     : fmt::format("{}:{}", host, port);
      const std::string said = base::peer_text(e.text.empty() ? words(e.reason) : e.text);
      self->stats_->note_failure(
          {std::chrono::steady_clock::now(), target, mentions_refusal(said), said});
      std::string text = fmt::format("{}: {}", target, said);
      // A SOCKS client gets `kRefused` whatever the reason was; the details go to the log and to
      // `last_failure()`. The reply is awaited before `failed()`, which closes the socket.
      if (!socks_reply) return self->failed(splice, peer_text, text);
      asio::co_spawn(
          self->acceptor_.get_executor(),
          [self, splice, peer_text, text]() -> Task<void> {
            co_await socks::reply(splice->socket(), socks::kRefused);
            self->failed(splice, peer_text, text);
          },
          asio::detached);
    };
    splice->set_channel(Channel::direct_tcpip(connection_, host, port, peer.address().to_string(),
                                              peer.port(), splice->handlers(opened, failed)));
  }

  // Ends a connection that never reached relaying. It uses `abort()`, which skips the `on_done`
  // callback, because that callback would lower `open` a second time.
  void failed(const std::shared_ptr<Splice>& splice, const std::string& peer,
              const std::string& text) {
    // After a stop the splice has already been cut and the set emptied.
    if (stopped_) return;
    log::info("forward {}: a connection from {} failed: {}", local_, peer, text);
    ++stats_->failed;
    --stats_->open;
    splices_.erase(splice);
    splice->abort();
  }

  Connection connection_;
  tcp::acceptor acceptor_;
  std::string local_;
  ForwardTo to_;
  std::shared_ptr<ForwardStats> stats_;
  // Holds the splices from accept until they finish or fail, so that a stop can reach them all.
  std::set<std::shared_ptr<Splice>> splices_;
  bool stopped_ = false;
};

}  // namespace detail

Forwarding::Forwarding(std::shared_ptr<detail::ForwardState> s, std::string address,
                       std::uint16_t port, std::shared_ptr<ForwardStats> stats)
    : state_(std::move(s)), address_(std::move(address)), port_(port), stats_(std::move(stats)) {}

// The forward held before is stopped first, since replacing the pointer alone would leave its
// accept loop running. Without the self check, assigning a handle to itself would stop its own
// forward.
Forwarding& Forwarding::operator=(Forwarding&& o) noexcept {
  if (this != &o) {
    if (state_) state_->stop();
    state_ = std::move(o.state_);
    address_ = std::move(o.address_);
    port_ = o.port_;
    stats_ = std::move(o.stats_);
  }
  return *this;
}

Forwarding::~Forwarding() {
  // A handle that was moved from has a null state, so only the last holder stops the forward.
  if (state_) state_->stop();
}

// Resolves the bind address and listens on the first result that works, not on all of them. The
// lookup blocks the calling thread; accepting then goes on in the background.
base::Result<Forwarding, std::error_code> Connection::forward(const std::string& bind,
                                                              std::uint16_t port,
                                                              ForwardTo to) const {
  using detail::tcp;
  auto fail = [&](std::error_code ec) {
    // The system's own category, so that callers compare against std::errc.
    if (ec.category() == asio::system_category())
      ec = std::error_code(ec.value(), std::system_category());
    log::info("forward {}:{}: cannot listen: {}", bind, port, ec.message());
    return base::err(ec);
  };
  std::error_code ec;
  tcp::resolver resolver(detail::io());
  auto found = resolver.resolve(bind, std::to_string(port),
                                tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec) return fail(ec);
  if (found.empty()) return fail(std::make_error_code(std::errc::invalid_argument));
  std::optional<tcp::acceptor> acceptor;
  for (const auto& entry : found) {
    // Putting the acceptor on the session's strand also decides where `ForwardState` runs, as it
    // takes its executor from here.
    tcp::acceptor a(session()->strand());
    a.open(entry.endpoint().protocol(), ec);
    if (ec) continue;
    detail::close_on_exec(a);
    a.set_option(tcp::acceptor::reuse_address(true), ec);
    // Overwrites the result of `set_option`, so failing to set address reuse does not rule out
    // this address.
    a.bind(entry.endpoint(), ec);
    if (ec) continue;
    a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) continue;
    acceptor.emplace(std::move(a));
    break;
  }
  // `ec` is the error of the last address tried; earlier ones are not reported.
  if (!acceptor) return fail(ec);
  // With port 0 the system picks the port at bind, so the real one has to be read back from the
  // socket.
  auto local = acceptor->local_endpoint(ec);
  if (ec) return fail(ec);
  std::string address = local.address().to_string();
  std::string shown = local.address().is_v6() ? fmt::format("[{}]:{}", address, local.port())
                                              : fmt::format("{}:{}", address, local.port());
  log::info("forward {} \u2192 {} on {}", shown, words(to), target().display());
  auto stats = std::make_shared<ForwardStats>();
  auto state = std::make_shared<detail::ForwardState>(*this, std::move(*acceptor), shown,
                                                      std::move(to), stats);
  state->start();
  return Forwarding(std::move(state), std::move(address), local.port(), std::move(stats));
}

}  // namespace tarnwick::ssh
