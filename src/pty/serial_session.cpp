#include "pty/serial_session.hpp"

#include <memory>
#include <mutex>

#include "base/thread.hpp"
#include "pty/serial.hpp"
#include "pty/serial_text.hpp"
#include "ssh/runtime.hpp"

namespace tarnwick::pty::serial {

namespace {

ssh::DeviceProblem problem_of(OpenError::Kind k) {
  switch (k) {
    case OpenError::Kind::NotFound: return ssh::DeviceProblem::NotFound;
    case OpenError::Kind::Busy: return ssh::DeviceProblem::Busy;
    case OpenError::Kind::OpenHere: return ssh::DeviceProblem::OpenHere;
    default: return ssh::DeviceProblem::Other;
  }
}

ssh::Event output(std::vector<std::uint8_t> bytes) {
  return ssh::event::Output{std::move(bytes), false};
}
ssh::Event output(const std::string& text) {
  return ssh::event::Output{std::vector<std::uint8_t>(text.begin(), text.end()), false};
}
// Shown on the screen but never on the line.
ssh::Event local(std::vector<std::uint8_t> bytes) {
  return ssh::event::Output{std::move(bytes), true};
}
ssh::Event local(const std::string& text) {
  return local(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Runs in short steps on the SSH runtime whenever one of its channels has something; nothing
// in it blocks. It keeps itself alive until it has sent its last event.
class Task : public std::enable_shared_from_this<Task> {
 public:
  Task(config::SerialOptions options, std::shared_ptr<base::Channel<ssh::Command>> commands,
       ssh::Sender<ssh::Event> events)
      : options_(std::move(options)), commands_(std::move(commands)), events_(std::move(events)) {}

  void begin() {
    self_ = shared_from_this();
    events_.send(ssh::event::Connecting{});
    auto self = self_;
    try {
      // The open can take up to half a second and the system's own time: off the runtime.
      base::spawn("serial-open", [self] {
        auto result =
            std::make_shared<base::Result<Serial::Opened, OpenError>>(Serial::open(self->options_));
        ssh::spawn([self, result] { self->opened(std::move(*result)); });
      }).detach();
    } catch (const std::system_error& e) {
      std::lock_guard lock(mu_);
      end(ssh::close::Error{e.code().message(), ssh::close::ErrorKind::System, e.code().value()});
    }
  }

 private:
  void opened(base::Result<Serial::Opened, OpenError> result) {
    std::lock_guard lock(mu_);
    if (!result.ok()) {
      const auto& e = result.error();
      end(ssh::close::Device{problem_of(e.kind), e.text, e.code});
      return;
    }
    serial_.emplace(std::move(result.value().serial));
    port_ = std::move(result.value().events);
    events_.send(ssh::event::Opened{});
    // Commands typed while the port was opening are waiting: attaching the wakers runs them.
    std::weak_ptr<Task> weak = shared_from_this();
    auto waker = std::make_shared<base::FunctionWaker>([weak] {
      if (auto s = weak.lock()) ssh::spawn([s] { s->pump(); });
    });
    port_->set_waker(waker);
    commands_->set_waker(waker);
  }

  void pump() {
    std::lock_guard lock(mu_);
    if (ended_) return;
    // Commands first: a view switch sent before the device's bytes were taken applies to them.
    for (auto& c : commands_->drain()) {
      if (!on_command(c)) return;
    }
    for (auto& e : port_->drain()) {
      if (!on_port(e)) return;
    }
    if (port_->closed() && port_->size() == 0) {
      end(ssh::close::Device{ssh::DeviceProblem::Gone, ""});
      return;
    }
    if ((commands_->closed() && commands_->size() == 0) || events_.receiver_gone())
      end(ssh::close::ByUser{});
  }

  bool on_port(SerialEvent& e) {
    if (auto* d = std::get_if<serial_event::Data>(&e)) {
      if (hex_)
        events_.send(output(hex_lines(false, d->bytes)));
      else
        events_.send(output(std::move(d->bytes)));
      return true;
    }
    if (auto* g = std::get_if<serial_event::Gone>(&e)) {
      end(ssh::close::Device{ssh::DeviceProblem::Gone, g->text});
      return false;
    }
    auto& w = std::get<serial_event::WriteFailed>(e);
    end(ssh::close::Device{ssh::DeviceProblem::WriteFailed, w.text, w.code});
    return false;
  }

  bool on_command(ssh::Command& c) {
    if (auto* in = std::get_if<ssh::command::Input>(&c)) {
      auto wire = line_ends(in->bytes, options_.enter);
      // What is shown here was never on the line; the echo goes out before the bytes are
      // queued so that it cannot trail the device's answer.
      if (hex_) {
        events_.send(local(hex_lines(true, wire)));
      } else if (options_.local_echo) {
        if (auto shown = echo(in->bytes)) events_.send(local(std::move(*shown)));
      }
      serial_->write(wire);
    } else if (auto* h = std::get_if<ssh::command::Hex>(&c)) {
      if (h->on != hex_) {
        hex_ = h->on;
        events_.send(local(std::string("\r\n")));
      }
    } else if (std::holds_alternative<ssh::command::Break>(c)) {
      serial_->send_break();
    } else if (std::holds_alternative<ssh::command::Disconnect>(c)) {
      end(ssh::close::ByUser{});
      return false;
    }
    return true;
  }

  void end(ssh::CloseReason reason) {
    ended_ = true;
    commands_->set_waker(nullptr);
    commands_->close();
    (void)commands_->drain();
    if (port_) {
      port_->set_waker(nullptr);
      port_->close();
      (void)port_->drain();
    }
    serial_.reset();  // the threads see the closed flag and let the port go
    events_.send(ssh::event::Closed{std::move(reason)});
    self_.reset();
  }

  config::SerialOptions options_;
  std::shared_ptr<base::Channel<ssh::Command>> commands_;
  ssh::Sender<ssh::Event> events_;
  std::mutex mu_;
  std::shared_ptr<Task> self_;
  std::optional<Serial> serial_;
  std::shared_ptr<EventQueue> port_;
  bool hex_ = false;
  bool ended_ = false;
};

}  // namespace

SerialHandle terminal(config::SerialOptions options) {
  auto commands = std::make_shared<base::Channel<ssh::Command>>();
  auto [tx, rx] = ssh::make_pipe<ssh::Event>();
  auto task = std::make_shared<Task>(std::move(options), commands, tx);
  ssh::spawn([task] { task->begin(); });
  return {ssh::Sender<ssh::Command>(commands), std::move(rx)};
}

}  // namespace tarnwick::pty::serial
