#include "ssh/detail/channel.hpp"

#include <algorithm>
#include <array>

#include "base/log.hpp"

namespace tarnwick::ssh::detail {

using namespace asio::experimental::awaitable_operators;
using std::chrono::milliseconds;

namespace {
// Bytes taken from the library but not yet by the handler; beyond it the library keeps them
// and the server's window stays shut.
constexpr std::size_t kInCap = 512 * 1024;
// The open of a channel cannot be withdrawn; a late answer to a forgotten open would upset the
// library, so a channel given up while opening is waited for this long and then closed.
constexpr auto kOpenGrace = std::chrono::seconds(30);
const char* const kClosedText = "the channel is closed";

RequestDone done_of(Op& op) {
  return std::visit(
      [](auto& o) -> RequestDone {
        if constexpr (requires { o.done; })
          return std::move(o.done);
        else
          return {};
      },
      op);
}
}  // namespace

ChannelCore::ChannelCore(Connection connection, ChannelHandlers handlers)
    : connection_(std::move(connection)),
      session_(connection_.session()),
      handlers_(std::move(handlers)),
      wake_(session_->strand()) {
  wake_.expires_at(asio::steady_timer::time_point::max());
}

ChannelCore::~ChannelCore() = default;

void ChannelCore::start_session() {
  start([](ssh_channel ch) { return ssh_channel_open_session(ch); });
}

void ChannelCore::start_direct(std::string host, std::uint16_t port, std::string originator,
                               std::uint16_t originator_port) {
  start([host = std::move(host), port, originator = std::move(originator),
         originator_port](ssh_channel ch) {
    return ssh_channel_open_forward(ch, host.c_str(), port, originator.c_str(), originator_port);
  });
}

void ChannelCore::start_adopted(ssh_channel ch) {
  auto self = shared_from_this();
  asio::dispatch(session_->strand(), [self, ch] {
    self->ch_ = ch;
    self->start({});
  });
}

void ChannelCore::start(Opener opener) {
  auto self = shared_from_this();
  asio::co_spawn(
      session_->strand(), [self, opener = std::move(opener)]() { return self->run(opener); },
      asio::detached);
}

void ChannelCore::post(Op o) {
  if (auto* w = std::get_if<op::Write>(&o)) queued_bytes_ += w->left;
  auto self = shared_from_this();
  asio::post(session_->strand(), [self, o = std::move(o)]() mutable {
    if (self->finished_) {
      if (auto* w = std::get_if<op::Write>(&o)) self->queued_bytes_ -= w->left;
      if (auto d = done_of(o)) d(base::err(std::string(kClosedText)));
      return;
    }
    self->ops_.push_back(std::move(o));
    self->poke();
  });
}

void ChannelCore::close() {
  auto self = shared_from_this();
  asio::post(session_->strand(), [self] {
    self->close_asked_ = true;
    self->poke();
  });
}

void ChannelCore::resume() {
  auto self = shared_from_this();
  asio::post(session_->strand(), [self] {
    self->paused_ = false;
    self->poke();
  });
}

void ChannelCore::poke() {
  dirty_ = true;
  wake_.cancel();
}

Task<void> ChannelCore::wait() {
  if (dirty_) co_return;
  co_await (wake_.async_wait(quiet) || session_->wait_data(milliseconds(250)));
}

// ---- library callbacks: on the strand, inside the library; they only queue ----------------

int ChannelCore::on_data(ssh_session, ssh_channel, void* data, uint32_t len, int is_stderr,
                         void* ud) {
  auto* self = static_cast<ChannelCore*>(ud);
  // Left with the library, the bytes are read back before the next control message is handed
  // on (`pull_buffered`).
  if (self->paused_ || self->pulling_ || self->in_bytes_ >= kInCap) {
    self->library_holds_ = true;
    return 0;
  }
  auto* p = static_cast<const std::uint8_t*>(data);
  self->in_.push_back({is_stderr ? In::Ext : In::Data, Bytes(p, p + len)});
  self->in_bytes_ += len;
  self->poke();
  return static_cast<int>(len);
}

void ChannelCore::on_eof(ssh_session, ssh_channel, void* ud) {
  auto* self = static_cast<ChannelCore*>(ud);
  self->in_.push_back({In::Eof, {}});
  self->poke();
}

void ChannelCore::on_close(ssh_session, ssh_channel, void* ud) {
  auto* self = static_cast<ChannelCore*>(ud);
  self->remote_closed_ = true;
  self->in_.push_back({In::Close, {}});
  self->poke();
}

void ChannelCore::on_exit_status(ssh_session, ssh_channel, int status, void* ud) {
  auto* self = static_cast<ChannelCore*>(ud);
  self->in_.push_back({In::Exit, {}, static_cast<std::uint32_t>(status)});
  self->poke();
}

int ChannelCore::on_wontblock(ssh_session, ssh_channel, uint32_t, void* ud) {
  static_cast<ChannelCore*>(ud)->poke();
  return 0;
}

// ---- the channel's task -------------------------------------------------------------------

Task<void> ChannelCore::run(Opener opener) {
  auto self = shared_from_this();
  if (opener) {
    if (session_->closed()) {
      finish(session_->lost());
      release();
      co_return;
    }
    ch_ = ssh_channel_new(session_->raw());
    if (!ch_) {
      finish(close::Error{session_->error_text()});
      release();
      co_return;
    }
    std::optional<std::chrono::steady_clock::time_point> given_up;
    for (;;) {
      // A disconnect while the server had not answered yet frees the channel with the session's
      // others: asking the library about it again would read freed memory.
      if (session_->closed()) {
        ch_ = nullptr;
        finish(session_->lost());
        release();
        co_return;
      }
      int rc = opener(ch_);
      if (rc == SSH_OK) break;
      if (session_->closed()) {
        finish(session_->lost());
        release();
        co_return;
      }
      if (rc == SSH_ERROR) {
        std::string text = session_->error_text();
        bool refused = ssh_get_error_code(session_->raw()) == SSH_REQUEST_DENIED;
        ssh_channel_free(ch_);
        ch_ = nullptr;
        finish(refused ? CloseReason(close::ChannelRefused{}) : CloseReason(close::Error{text}));
        end_->text = text;
        release();
        co_return;
      }
      if (close_asked_ && !given_up) given_up = std::chrono::steady_clock::now();
      if (given_up && std::chrono::steady_clock::now() - *given_up > kOpenGrace) {
        // Nobody waits any more and the server does not answer: leave the channel to the
        // library, which frees it with the session.
        ch_ = nullptr;
        finish(close::ByUser{});
        release();
        co_return;
      }
      dirty_ = false;
      co_await wait();
    }
  }
  ssh_callbacks_init(&callbacks_);
  callbacks_.userdata = this;
  callbacks_.channel_data_function = &ChannelCore::on_data;
  callbacks_.channel_eof_function = &ChannelCore::on_eof;
  callbacks_.channel_close_function = &ChannelCore::on_close;
  callbacks_.channel_exit_status_function = &ChannelCore::on_exit_status;
  callbacks_.channel_write_wontblock_function = &ChannelCore::on_wontblock;
  ssh_set_channel_callbacks(ch_, &callbacks_);
  open_ = true;
  if (!close_asked_ && handlers_.opened) handlers_.opened();
  // Bytes that came with the open's answer reached the library before our callbacks.
  pull_buffered();
  while (!end_) {
    dirty_ = false;
    if (close_asked_) {
      finish(close::ByUser{});
      break;
    }
    if (session_->closed()) {
      deliver();
      finish(session_->lost());
      break;
    }
    // Requests first: a reply reaches the library before the data that follows it.
    run_ops();
    if (end_) break;
    deliver();
    if (end_) break;
    co_await wait();
  }
  release();
}

void ChannelCore::deliver() {
  while (!paused_ && !in_.empty() && !end_ && !close_asked_) {
    In& it = in_.front();
    if (it.kind == In::Data || it.kind == In::Ext) {
      bool taken = !handlers_.data || handlers_.data(it.bytes, it.kind == In::Ext);
      if (!taken) {
        paused_ = true;
        return;
      }
      in_bytes_ -= std::min(in_bytes_, it.bytes.size());
      in_.pop_front();
      continue;
    }
    // What the library still holds belongs before this message.
    if (pull_buffered()) continue;
    In msg = std::move(it);
    in_.pop_front();
    switch (msg.kind) {
      case In::Eof:
        eof_ = true;
        if (handlers_.eof) handlers_.eof();
        break;
      case In::Exit:
        exit_status_ = msg.status;
        if (handlers_.exit_status) handlers_.exit_status(msg.status);
        break;
      case In::Close:
        // A request answered just before the close hears its answer, not the close.
        run_ops();
        if (end_) return;
        // Bytes the library kept are out of reach once the connection is gone: the channel
        // did not end whole.
        finish(library_holds_ && !usable() ? session_->lost()
                                           : CloseReason(close::Exited{exit_status_}));
        return;
      default: break;
    }
  }
  if (!paused_ && !end_ && in_.empty()) pull_buffered();
}

bool ChannelCore::pull_buffered() {
  if (!usable() || paused_) return false;
  std::vector<In> got;
  std::array<char, 32768> buf;
  pulling_ = true;
  // A read of one stream may take in packets for the other, so both are read again until a
  // round finds nothing, or until the cap.
  bool drained = false, full = false;
  while (!drained && !full) {
    drained = true;
    for (int ext : {0, 1}) {
      while (!full) {
        int n = ssh_channel_read_nonblocking(ch_, buf.data(), buf.size(), ext);
        if (n <= 0) break;
        auto* p = reinterpret_cast<const std::uint8_t*>(buf.data());
        got.push_back({ext ? In::Ext : In::Data, Bytes(p, p + n)});
        in_bytes_ += static_cast<std::size_t>(n);
        drained = false;
        full = got.size() * buf.size() >= kInCap;
      }
    }
  }
  pulling_ = false;
  library_holds_ = !drained;
  if (got.empty()) return false;
  // The library hands on all it buffers at each offer, so what it still holds came after every
  // chunk we hold. Reading also lets it take in more packets: an end of file, exit status or
  // close among them was queued meanwhile, behind bytes that came before it. So the bytes go
  // right after our last chunk, ahead of every control message queued since.
  auto at =
      std::find_if(in_.rbegin(), in_.rend(), [](const In& i) { return !is_control(i); }).base();
  in_.insert(at, std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
  poke();
  return true;
}

void ChannelCore::run_ops() {
  while (!ops_.empty() && !end_) {
    // After the server's close every operation is refused by the library; they are dropped
    // when the close is handed on, so that the channel ends as the server ended it (with its
    // output and exit status) and not with the refusal of input that nobody reads any more.
    // A request already sent is the exception: its answer may have come in with the close (a
    // short command's), and the library hands it over when asked again.
    if (!usable() || (remote_closed_ && !request_sent_)) return;
    Op& o = ops_.front();
    auto answer = [&](int rc) {
      if (rc == SSH_AGAIN) {
        request_sent_ = true;
        return false;
      }
      request_sent_ = false;
      // Refused because the connection went: the channel ends with the loss, and the request
      // hears of it as the channel's end rather than as a failure of its own in the library's
      // words about the socket.
      if (rc != SSH_OK && session_->connection_gone()) {
        finish(session_->lost());
        return false;
      }
      RequestDone d = done_of(o);
      std::string text = rc == SSH_OK ? "" : session_->error_text();
      ops_.pop_front();
      if (d) {
        if (rc == SSH_OK)
          d(base::Ok{});
        else
          d(base::err(text));
      }
      return true;
    };
    bool went = std::visit(
        [&](auto& x) -> bool {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, op::Pty>) {
            return answer(ssh_channel_request_pty_size(ch_, x.term.c_str(), x.cols, x.rows));
          } else if constexpr (std::is_same_v<T, op::Shell>) {
            return answer(ssh_channel_request_shell(ch_));
          } else if constexpr (std::is_same_v<T, op::Exec>) {
            return answer(ssh_channel_request_exec(ch_, x.command.c_str()));
          } else if constexpr (std::is_same_v<T, op::Subsystem>) {
            return answer(ssh_channel_request_subsystem(ch_, x.name.c_str()));
          } else if constexpr (std::is_same_v<T, op::WindowChange>) {
            (void)ssh_channel_change_pty_size(ch_, x.cols, x.rows);
            ops_.pop_front();
            return true;
          } else if constexpr (std::is_same_v<T, op::Eof>) {
            (void)ssh_channel_send_eof(ch_);
            ops_.pop_front();
            return true;
          } else {
            while (x.left > 0) {
              auto [data, size] = x.next();
              int w = ssh_channel_write(
                  ch_, data, static_cast<uint32_t>(std::min<std::size_t>(size, 1 << 20)));
              if (w < 0) {
                // A close that came in while writing: the write is dropped with the rest; so
                // is one the lost connection refused, and the channel ends with the loss.
                if (remote_closed_) return false;
                if (session_->connection_gone()) {
                  finish(session_->lost());
                  return false;
                }
                std::string text = session_->error_text();
                queued_bytes_ -= x.left;
                RequestDone d = std::move(x.done);
                ops_.pop_front();
                if (d) d(base::err(text));
                finish(close::Error{text});
                return true;
              }
              if (w == 0) return false;
              x.taken(static_cast<std::size_t>(w));
              queued_bytes_ -= static_cast<std::size_t>(w);
            }
            RequestDone d = std::move(x.done);
            auto spent = std::move(x.spent);
            Bytes used = std::move(x.bytes);
            ops_.pop_front();
            if (spent) {
              used.clear();
              spent(std::move(used));
            }
            if (d) d(base::Ok{});
            return true;
          }
        },
        o);
    if (!went) return;
  }
}

void ChannelCore::finish(CloseReason reason) {
  if (end_) return;
  end_ = ChannelEnd{std::move(reason), exit_status_, eof_};
}

void ChannelCore::release() {
  finished_ = true;
  // Set before the dropped operations hear of it, so they can tell a failure from the end.
  ended_ = true;
  if (ch_ && !session_->closed()) {
    if (open_) ssh_remove_channel_callbacks(ch_, &callbacks_);
    // Freeing an open channel sends its close; the library keeps it until the server's close.
    ssh_channel_free(ch_);
  }
  ch_ = nullptr;
  for (auto& o : ops_) {
    if (auto* w = std::get_if<op::Write>(&o)) queued_bytes_ -= w->left;
    if (auto d = done_of(o)) d(base::err(std::string(kClosedText)));
  }
  ops_.clear();
  in_.clear();
  auto handlers = std::move(handlers_);
  handlers_ = {};
  if (handlers.closed)
    handlers.closed(
        end_.value_or(ChannelEnd{close::Error{kClosedText, close::ErrorKind::Lost}, {}}));
}

}  // namespace tarnwick::ssh::detail

namespace tarnwick::ssh {

struct Channel::Owner {
  explicit Owner(std::shared_ptr<detail::ChannelCore> c) : core(std::move(c)) {}
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  ~Owner() { core->close(); }
  std::shared_ptr<detail::ChannelCore> core;
};

Channel Channel::session(const Connection& connection, ChannelHandlers handlers) {
  Channel c;
  c.core_ = std::make_shared<detail::ChannelCore>(connection, std::move(handlers));
  c.owner_ = std::make_shared<Owner>(c.core_);
  c.core_->start_session();
  return c;
}

Channel Channel::direct_tcpip(const Connection& connection, std::string host, std::uint16_t port,
                              std::string originator, std::uint16_t originator_port,
                              ChannelHandlers handlers) {
  Channel c;
  c.core_ = std::make_shared<detail::ChannelCore>(connection, std::move(handlers));
  c.owner_ = std::make_shared<Owner>(c.core_);
  c.core_->start_direct(std::move(host), port, std::move(originator), originator_port);
  return c;
}

namespace detail {
Channel adopt_channel(const Connection& connection, ssh_channel_struct* ch,
                      ChannelHandlers handlers) {
  Channel c;
  c.core_ = std::make_shared<ChannelCore>(connection, std::move(handlers));
  c.owner_ = std::make_shared<Channel::Owner>(c.core_);
  c.core_->start_adopted(ch);
  return c;
}
}  // namespace detail

void Channel::pty(std::string term, std::uint16_t cols, std::uint16_t rows, RequestDone done) {
  core_->post(detail::op::Pty{std::move(term), cols, rows, std::move(done)});
}
void Channel::shell(RequestDone done) { core_->post(detail::op::Shell{std::move(done)}); }
void Channel::exec(std::string command, RequestDone done) {
  core_->post(detail::op::Exec{std::move(command), std::move(done)});
}
void Channel::subsystem(std::string name, RequestDone done) {
  core_->post(detail::op::Subsystem{std::move(name), std::move(done)});
}
void Channel::window_change(std::uint16_t cols, std::uint16_t rows) {
  core_->post(detail::op::WindowChange{cols, rows});
}
void Channel::write(Bytes bytes, RequestDone done) { write(std::move(bytes), std::move(done), {}); }
void Channel::write(Bytes bytes, RequestDone done, std::function<void(Bytes)> spent) {
  detail::op::Write w;
  w.left = bytes.size();
  w.bytes = std::move(bytes);
  w.done = std::move(done);
  w.spent = std::move(spent);
  core_->post(std::move(w));
}
void Channel::write(std::vector<Piece> pieces, RequestDone done) {
  detail::op::Write w;
  // An empty piece would stop the writing at once.
  std::erase_if(pieces, [](const Piece& p) { return p.size == 0; });
  for (const auto& p : pieces) w.left += p.size;
  w.pieces = std::move(pieces);
  w.done = std::move(done);
  core_->post(std::move(w));
}
void Channel::eof() { core_->post(detail::op::Eof{}); }
void Channel::close() { core_->close(); }
void Channel::resume() { core_->resume(); }
std::size_t Channel::queued_bytes() const { return core_->queued_bytes(); }
bool Channel::ended() const { return core_->ended(); }

}  // namespace tarnwick::ssh
