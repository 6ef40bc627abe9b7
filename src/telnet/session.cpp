#include "telnet/session.hpp"

#include <chrono>
#include <deque>
#include <mutex>

#include "base/log.hpp"
#include "base/waker.hpp"
#include "ssh/runtime.hpp"
#include "ssh/tcp_pipe.hpp"
#include "telnet/engine.hpp"
#include "telnet/login.hpp"
#include "telnet/timer.hpp"

namespace tarnwick::telnet {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The prompt is judged only once the host has been quiet this long, so that a prompt split
// over several chunks is seen whole.
constexpr auto kQuiet = 150ms;

// Runs in short steps on the SSH runtime whenever the route, the stream, the tab's commands or
// the answer timer have something; nothing in it blocks. It keeps itself alive until its last
// event is sent.
class Task : public std::enable_shared_from_this<Task> {
 public:
  Task(TelnetStart start, std::uint16_t cols, std::uint16_t rows,
       std::shared_ptr<base::Channel<ssh::Command>> commands, ssh::Sender<ssh::Event> events)
      : start_(std::move(start)),
        engine_(start_.term, cols, rows),
        commands_(std::move(commands)),
        reaching_(std::make_shared<base::Channel<Reaching>>()),
        events_(std::move(events)) {}

  void begin() {
    std::lock_guard lock(mu_);
    self_ = shared_from_this();
    waker_ = std::make_shared<base::FunctionWaker>([weak = weak_from_this()] {
      if (auto s = weak.lock()) ssh::spawn([s] { s->pump(); });
    });
    auto reach = std::move(start_.reach);
    ssh::Sender<Reaching> tx(reaching_);
    if (reach)
      reach(std::move(tx));
    else
      tx.send(reaching::Reached{Route{ssh::via::Direct{}, nullptr}});
    reaching_->set_waker(waker_);
    commands_->set_waker(waker_);
    // A route that ended with nothing queued rings no waker: one first look covers it.
    ssh::spawn([s = self_] { s->pump(); });
  }

 private:
  void pump() {
    std::lock_guard lock(mu_);
    if (ended_) return;
    if (!pipe_ && !take_route()) return;
    if (!take_commands()) return;
    if (pipe_ && !take_stream()) return;
    if (timer_ && Clock::now() >= *timer_) {
      timer_.reset();
      answer();
    }
  }

  // False once the session ended.
  bool take_route() {
    bool finished = reaching_->closed();
    for (auto& r : reaching_->drain()) {
      if (auto* e = std::get_if<ssh::Event>(&r)) {
        emit(std::move(*e));
      } else if (auto* f = std::get_if<reaching::Failed>(&r)) {
        end(std::move(f->reason));
        return false;
      } else {
        open(std::move(std::get<reaching::Reached>(r).route));
        return true;
      }
    }
    if (finished) {
      // The route's work vanished without a word.
      end(ssh::close::Error{"connection lost", ssh::close::ErrorKind::Lost});
      return false;
    }
    return true;
  }

  void open(Route route) {
    reaching_->set_waker(nullptr);
    reaching_->close();
    (void)reaching_->drain();
    held_ = std::move(route.held);
    // Past the jump hosts: the tab announces the connection to the telnet host itself.
    if (std::holds_alternative<ssh::via::Jump>(route.via)) emit(ssh::event::Hop{});
    auto handle = ssh::pipe::open_pipe(start_.host, start_.port, std::move(route.via));
    stream_ = std::move(handle.bytes);
    pipe_.emplace(std::move(handle.events));
    pipe_->set_waker(waker_);
  }

  // False once the session ended.
  bool take_commands() {
    bool finished = commands_->closed();
    for (auto& c : commands_->drain()) {
      if (std::holds_alternative<ssh::command::Disconnect>(c)) {
        end(ssh::close::ByUser{});
        return false;
      }
      if (connected_)
        apply(c);
      else
        queued_.push_back(std::move(c));
    }
    if (finished || events_.receiver_gone()) {
      end(ssh::close::ByUser{});
      return false;
    }
    return true;
  }

  // False once the session ended.
  bool take_stream() {
    bool finished = pipe_->closed();
    for (auto& e : pipe_->drain()) {
      if (!on_stream(e)) return false;
    }
    if (finished) {
      end(ssh::close::Error{"connection lost", ssh::close::ErrorKind::Lost});
      return false;
    }
    return true;
  }

  bool on_stream(ssh::PipeEvent& e) {
    namespace pe = ssh::pipe_event;
    if (std::holds_alternative<pe::Connecting>(e)) {
      emit(ssh::event::Connecting{});
    } else if (auto* cert = std::get_if<pe::ProxyCert>(&e)) {
      emit(ssh::event::ProxyCert{std::move(cert->name), std::move(cert->cert),
                                 std::move(cert->reply), cert->id});
    } else if (std::holds_alternative<pe::Connected>(e)) {
      return connected();
    } else if (auto* d = std::get_if<pe::Data>(&e)) {
      received(d->bytes);
    } else if (auto* c = std::get_if<pe::Closed>(&e)) {
      end(std::move(c->reason));
      return false;
    }
    return true;
  }

  bool connected() {
    log::debug("telnet: {}:{}: connected", start_.host, start_.port);
    connected_ = true;
    // A user name alone is typed too ("telnet://alice@host"): the host's password prompt that
    // follows is then the user's to answer.
    const bool has_password = start_.password && !start_.password->empty();
    if (has_password || start_.user) login_.emplace(start_.user, has_password);
    clock_ = Clock::now();
    write(engine_.start());
    emit(ssh::event::Opened{});
    // What the user did while the connection was made follows the opening negotiation.
    while (!queued_.empty()) {
      auto c = std::move(queued_.front());
      queued_.pop_front();
      apply(c);
    }
    return true;
  }

  void apply(const ssh::Command& c) {
    if (auto* in = std::get_if<ssh::command::Input>(&c)) {
      if (login_) {
        login_->user_typed(in->bytes.data(), in->bytes.size());
        if (login_->stopped()) drop_login();
      }
      write(engine_.send(in->bytes));
    } else if (auto* r = std::get_if<ssh::command::Resize>(&c)) {
      auto bytes = engine_.resize(r->cols, r->rows);
      if (!bytes.empty()) write(std::move(bytes));
    }
    // A break and the hexadecimal view mean nothing to a telnet host.
  }

  void received(const std::vector<std::uint8_t>& bytes) {
    Received r = engine_.receive(bytes.data(), bytes.size());
    if (!r.reply.empty()) write(std::move(r.reply));
    if (login_) {
      login_->feed(r.data.data(), r.data.size(), Clock::now() - clock_);
      if (login_->prompt() != login::Prompt::Nothing)
        arm_timer();
      else
        timer_.reset();
      if (login_->stopped()) drop_login();
    }
    if (!r.data.empty()) emit(ssh::event::Output{std::move(r.data), false});
  }

  void arm_timer() {
    auto at = Clock::now() + kQuiet;
    timer_ = at;
    call_at(at, [weak = weak_from_this()] {
      if (auto s = weak.lock()) ssh::spawn([s] { s->pump(); });
    });
  }

  void answer() {
    if (!login_) return;
    auto reply = login_->answer();
    if (reply == login::Reply::User) {
      std::string line = *login_->user() + "\r";
      write(engine_.send(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    } else if (reply == login::Reply::Password) {
      send_password();
    } else if (reply == login::Reply::GiveUp) {
      log::info("telnet: logging in by itself failed; the user types");
      std::string text = start_.notice + login_->last_line();
      emit(ssh::event::Output{Bytes(text.begin(), text.end()), false});
    }
    if (login_->stopped()) drop_login();
  }

  void send_password() {
    base::SecretBytes typed;
    typed.reserve(start_.password->size() + 1);
    typed.append(start_.password->view());
    typed.push_back('\r');
    base::SecretBytes wire = engine_.send_secret(typed);
    // The stream takes plain byte lists: this one copy lives only until the pipe has written
    // it. Everything held here is wiped as it goes.
    write(std::vector<std::uint8_t>(wire.data(), wire.data() + wire.size()));
  }

  void drop_login() {
    login_.reset();
    timer_.reset();
    // Nothing is left to type by itself: the saved password need not stay in memory.
    start_.password.reset();
  }

  void write(std::vector<std::uint8_t> bytes) { (void)stream_.send(std::move(bytes)); }

  void emit(ssh::Event e) { (void)events_.send(std::move(e)); }

  void end(ssh::CloseReason reason) {
    ended_ = true;
    login_.reset();
    timer_.reset();
    start_.password.reset();
    queued_.clear();
    commands_->set_waker(nullptr);
    commands_->close();
    (void)commands_->drain();
    reaching_->set_waker(nullptr);
    reaching_->close();
    (void)reaching_->drain();
    // Both ends of the stream go before the tab hears the end; then the jump hosts, which the
    // pipe no longer uses.
    stream_ = ssh::Sender<std::vector<std::uint8_t>>{};
    pipe_.reset();
    held_.reset();
    events_.send(ssh::event::Closed{std::move(reason)});
    self_.reset();
  }

  TelnetStart start_;
  Telnet engine_;
  std::shared_ptr<base::Channel<ssh::Command>> commands_;
  std::shared_ptr<base::Channel<Reaching>> reaching_;
  ssh::Sender<ssh::Event> events_;
  std::mutex mu_;
  std::shared_ptr<Task> self_;
  std::shared_ptr<base::Waker> waker_;
  std::shared_ptr<void> held_;
  ssh::Sender<std::vector<std::uint8_t>> stream_;
  std::optional<ssh::Receiver<ssh::PipeEvent>> pipe_;
  bool connected_ = false;
  bool ended_ = false;
  std::deque<ssh::Command> queued_;
  std::optional<login::Login> login_;
  Clock::time_point clock_;
  std::optional<Clock::time_point> timer_;
};

}  // namespace

SessionHandle terminal(TelnetStart start, std::uint16_t cols, std::uint16_t rows) {
  auto commands = std::make_shared<base::Channel<ssh::Command>>();
  auto [event_tx, event_rx] = ssh::make_pipe<ssh::Event>();
  auto task = std::make_shared<Task>(std::move(start), cols, rows, commands, event_tx);
  ssh::spawn([task] { task->begin(); });
  return {ssh::Sender<ssh::Command>(commands), std::move(event_rx)};
}

}  // namespace tarnwick::telnet
