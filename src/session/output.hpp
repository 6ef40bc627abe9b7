#pragma once

// The channel that carries a session's output, and the tab's own notices, to its terminal view.
//
// It never makes a sender wait: the UI thread writes status lines into it, and a flood from a
// child is already held back upstream by the child's capped event channel, which the UI thread
// drains only as fast as it forwards. The stream ends for the receiver when every sender is
// gone; a send after the receiver is gone is dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/channel.hpp"

namespace tarnwick::session {

using Chunk = std::vector<std::uint8_t>;

namespace detail {
// Closes the channel when the last sender goes.
struct SendSide {
  explicit SendSide(std::shared_ptr<base::Channel<Chunk>> c) : ch(std::move(c)) {}
  SendSide(const SendSide&) = delete;
  SendSide& operator=(const SendSide&) = delete;
  ~SendSide() { ch->close(); }
  std::shared_ptr<base::Channel<Chunk>> ch;
};
}  // namespace detail

class OutputSender {
 public:
  OutputSender() = default;
  explicit OutputSender(std::shared_ptr<detail::SendSide> s) : s_(std::move(s)) {}
  // False when the receiver is gone (or the sender is empty); the chunk is then dropped.
  bool send(Chunk chunk) const { return s_ && s_->ch->push(std::move(chunk)); }
  bool send(std::string_view bytes) const { return send(Chunk(bytes.begin(), bytes.end())); }
  bool valid() const { return s_ != nullptr; }

 private:
  std::shared_ptr<detail::SendSide> s_;
};

class OutputReceiver {
 public:
  OutputReceiver() = default;
  explicit OutputReceiver(std::shared_ptr<base::Channel<Chunk>> ch) : ch_(std::move(ch)) {}
  OutputReceiver(OutputReceiver&&) noexcept = default;
  OutputReceiver& operator=(OutputReceiver&& o) noexcept {
    if (this != &o) {
      close();
      ch_ = std::move(o.ch_);
    }
    return *this;
  }
  ~OutputReceiver() { close(); }

  std::vector<Chunk> drain() { return ch_->drain(); }
  std::optional<Chunk> try_pop() { return ch_->try_pop(); }
  template <class Rep, class Period>
  std::optional<Chunk> pop_for(std::chrono::duration<Rep, Period> d) {
    return ch_->pop_for(d);
  }
  void set_waker(std::shared_ptr<base::Waker> w) { ch_->set_waker(std::move(w)); }
  // Every sender is gone and every chunk taken.
  bool ended() const { return ch_->closed() && ch_->size() == 0; }

 private:
  void close() {
    if (ch_) ch_->close();
  }
  std::shared_ptr<base::Channel<Chunk>> ch_;
};

inline std::pair<OutputSender, OutputReceiver> output_channel() {
  auto ch = std::make_shared<base::Channel<Chunk>>();
  auto side = std::make_shared<detail::SendSide>(ch);
  return {OutputSender(std::move(side)), OutputReceiver(ch)};
}

// A notice of the tab in its own terminal: one faint line, on a fresh line when asked.
Chunk status_line(std::string_view text, bool fresh_line = false);

}  // namespace tarnwick::session
