/*
 * Relays bytes between a local socket and an SSH channel, with one path for each direction.
 * Channel data enters through the handler from `handlers()`, waits in `to_local_` and leaves
 * through `write_local()`, one buffer at a time. Socket data is not queued: `read_local()` passes
 * a chunk on and reads again from the write's completion. End of file on one side leaves the other
 * direction running, and `finish()` is the common teardown.
 */
#include "ssh/detail/splice.hpp"

#include <array>

namespace tarnwick::ssh::detail {

namespace {
// Bytes from the channel waiting for the local socket before the channel is paused.
constexpr std::size_t kToLocalCap = 256 * 1024;
constexpr std::size_t kReadSize = 16384;
}  // namespace

ChannelHandlers Splice::handlers(std::function<void()> opened,
                                 std::function<void(ChannelEnd)> failed) {
  auto self = shared_from_this();
  ChannelHandlers h;
  h.opened = [self, opened = std::move(opened)] {
    self->opened_ = true;
    if (opened) opened();
  };
  h.data = [self](Bytes& b, bool) {
    if (self->finished_) return true;
    // Checked before the new buffer is added, so the queue can pass the cap by one buffer: 262143
    // bytes waiting still admits 16384 more, 278527 in all.
    if (self->to_local_bytes_ >= kToLocalCap) {
      self->paused_ = true;
      return false;
    }
    self->stats_->down += b.size();
    self->to_local_bytes_ += b.size();
    self->to_local_.push_back(std::move(b));
    self->write_local();
    return true;
  };
  h.eof = [self] {
    self->remote_eof_ = true;
    self->write_local();
  };
  h.closed = [self, failed = std::move(failed)](ChannelEnd e) {
    if (!self->opened_) {
      self->finished_ = true;
      self->channel_ = Channel();
      if (failed) failed(std::move(e));
      return;
    }
    // What the server sent before closing still goes out to the local side.
    self->remote_eof_ = true;
    // Without a channel, `write_local()` finishes once the queue is empty, even if the local side
    // never ended its direction.
    self->channel_ = Channel();
    if (self->to_local_.empty() && !self->writing_)
      self->finish();
    else
      self->write_local();
  };
  return h;
}

void Splice::start() { read_local(); }

void Splice::read_local() {
  if (finished_) return;
  auto self = shared_from_this();
  auto buf = std::make_shared<std::array<std::uint8_t, kReadSize>>();
  socket_.async_read_some(asio::buffer(*buf), [self, buf](std::error_code ec, std::size_t n) {
    if (self->finished_) return;
    if (n > 0) {
      self->stats_->up += n;
      if (!self->channel_) return self->finish();
      // The next read waits until the channel has taken this chunk.
      self->channel_.write(Bytes(buf->begin(), buf->begin() + n), [self](RequestResult r) {
        if (!r) return self->finish();
        self->read_local();
      });
      return;
    }
    if (ec == asio::error::eof) {
      self->local_eof_ = true;
      if (self->channel_) self->channel_.eof();
      if (self->remote_eof_ && self->to_local_.empty() && !self->writing_) self->finish();
      return;
    }
    self->finish();
  });
}

void Splice::write_local() {
  if (finished_ || writing_) return;
  if (to_local_.empty()) {
    if (remote_eof_) {
      std::error_code ignored;
      socket_.shutdown(tcp::socket::shutdown_send, ignored);
      if (local_eof_ || !channel_) finish();
    }
    return;
  }
  writing_ = true;
  auto self = shared_from_this();
  // The front buffer must stay in the deque until the write completes. Adding at the back does not
  // move it.
  asio::async_write(
      socket_, asio::buffer(to_local_.front()), [self](std::error_code ec, std::size_t) {
        self->writing_ = false;
        if (self->finished_) return;
        if (ec) return self->finish();
        self->to_local_bytes_ -= self->to_local_.front().size();
        self->to_local_.pop_front();
        // Resuming below half the cap, 131072 bytes, avoids a pause and resume for each buffer
        // near the limit.
        if (self->paused_ && self->to_local_bytes_ < kToLocalCap / 2 && self->channel_) {
          self->paused_ = false;
          self->channel_.resume();
        }
        self->write_local();
      });
}

void Splice::abort() {
  aborted_ = true;
  finish();
}

void Splice::finish() {
  // An abort passes even after a normal finish; `first` still keeps the callback from running for
  // it.
  if (finished_ && !aborted_) return;
  bool first = !finished_;
  finished_ = true;
  std::error_code ignored;
  socket_.close(ignored);
  if (channel_) channel_.close();
  channel_ = Channel();
  to_local_.clear();
  if (first && !aborted_ && done_) {
    auto done = std::move(done_);
    done_ = nullptr;
    done();
  }
}

}  // namespace tarnwick::ssh::detail
