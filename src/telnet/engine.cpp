/*
 * Translates between terminal bytes and the telnet wire format and answers the peer's option
 * requests. Outgoing bytes pass through encode, which send and send_secret share. Incoming bytes
 * go one at a time through the state machine in receive, which hands option commands to negotiate
 * and finished subnegotiations to end_sub; both append their answers to the reply returned beside
 * the terminal data. The flags in local_ and remote_, first marked by start, record what was asked
 * and what is in force, and they steer both the answers and the encoding.
 */
#include "telnet/engine.hpp"

namespace tarnwick::telnet {

using namespace code;

namespace {

void put_escaped(std::uint8_t b, Bytes& out) {
  out.push_back(b);
  if (b == IAC) out.push_back(IAC);
}

void put_cmd(std::uint8_t cmd, std::uint8_t opt, Bytes& out) {
  out.insert(out.end(), {IAC, cmd, opt});
}

// Options the peer may switch on for its own side; negotiate turns down the others with DONT.
// local_accepted plays the same part for our side, where the refusal is WONT.
bool remote_accepted(std::uint8_t opt) { return opt == BINARY || opt == ECHO || opt == SGA; }
bool local_accepted(std::uint8_t opt) {
  return opt == BINARY || opt == SGA || opt == TTYPE || opt == NAWS;
}

}  // namespace

Telnet::Telnet(std::string term, std::uint16_t cols, std::uint16_t rows)
    : term_(std::move(term)), cols_(cols), rows_(rows) {}

Bytes Telnet::start() {
  Bytes out;
  put_cmd(WILL, NAWS, out);
  put_cmd(WILL, TTYPE, out);
  put_cmd(DO, SGA, out);
  put_cmd(DO, ECHO, out);
  // Without these marks negotiate would take the peer's agreement for a new request and confirm it
  // once more.
  local_[NAWS].asked = local_[TTYPE].asked = true;
  remote_[SGA].asked = remote_[ECHO].asked = true;
  return out;
}

template <class Out>
void Telnet::encode(const std::uint8_t* p, std::size_t n, Out& out) const {
  const bool binary = local_[BINARY].on;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = p[i];
    // Outside binary mode a typed Enter leaves as CR LF, so "ls\r" becomes "ls\r\n"; a '\n' on its
    // own passes unchanged.
    if (!binary && b == '\r') {
      out.push_back('\r');
      out.push_back('\n');
      continue;
    }
    out.push_back(b);
    if (b == IAC) out.push_back(IAC);
  }
}

Bytes Telnet::send(const std::uint8_t* p, std::size_t n) const {
  Bytes out;
  out.reserve(n + n / 8 + 4);
  encode(p, n, out);
  return out;
}

base::SecretBytes Telnet::send_secret(const base::SecretBytes& b) const {
  base::SecretBytes out;
  // One allocation: the secret is never moved around while the buffer grows.
  out.reserve(b.size() * 2 + 2);
  // encode writes at most two bytes for each input byte, so twice the size is enough room.
  encode(b.data(), b.size(), out);
  return out;
}

// Each size goes high byte first: 300 by 24 is sent as 1, 44, 0, 24. A size byte of 255 is
// doubled, or the peer would read it as the start of a command.
void Telnet::window_size(std::uint16_t cols, std::uint16_t rows, Bytes& out) {
  out.insert(out.end(), {IAC, SB, NAWS});
  put_escaped(static_cast<std::uint8_t>(cols >> 8), out);
  put_escaped(static_cast<std::uint8_t>(cols & 0xFF), out);
  put_escaped(static_cast<std::uint8_t>(rows >> 8), out);
  put_escaped(static_cast<std::uint8_t>(rows & 0xFF), out);
  out.insert(out.end(), {IAC, SE});
}

Bytes Telnet::resize(std::uint16_t cols, std::uint16_t rows) {
  // Kept even while NAWS is off, because negotiate reports the latest size when the host agrees
  // later.
  cols_ = cols;
  rows_ = rows;
  Bytes out;
  if (local_[NAWS].on) window_size(cols, rows, out);
  return out;
}

// An option already in force is never confirmed again: a peer that repeats itself gets no
// answer, so two engines can never start a negotiation loop.
void Telnet::negotiate(std::uint8_t cmd, std::uint8_t opt, Bytes& reply) {
  switch (cmd) {
    case WILL: {
      auto& f = remote_[opt];
      if (remote_accepted(opt)) {
        if (!f.on) {
          if (!f.asked) put_cmd(DO, opt, reply);
          f.on = true;
        }
      } else if (!(f.asked && !f.on)) {
        put_cmd(DONT, opt, reply);
      }
      f.asked = false;
      break;
    }
    case WONT: {
      auto& f = remote_[opt];
      // A WONT that merely declines our earlier DO finds the option off and needs no answer.
      if (f.on) put_cmd(DONT, opt, reply);
      f.asked = f.on = false;
      break;
    }
    case DO: {
      auto& f = local_[opt];
      if (local_accepted(opt)) {
        if (!f.on) {
          if (!f.asked) put_cmd(WILL, opt, reply);
          f.on = true;
          // The size follows the WILL, if one was due, so the host learns it without waiting for
          // the first resize.
          if (opt == NAWS) window_size(cols_, rows_, reply);
        }
      } else if (!(f.asked && !f.on)) {
        put_cmd(WONT, opt, reply);
      }
      f.asked = false;
      break;
    }
    case DONT: {
      auto& f = local_[opt];
      if (f.on) put_cmd(WONT, opt, reply);
      f.asked = f.on = false;
      break;
    }
    default: break;
  }
}

void Telnet::end_sub(Bytes& reply) {
  // The terminal name goes out only on a SEND request after TTYPE was agreed; other
  // subnegotiations are dropped unanswered.
  if (sb_.size() >= 2 && sb_[0] == TTYPE && sb_[1] == SEND && local_[TTYPE].on) {
    reply.insert(reply.end(), {IAC, SB, TTYPE, IS});
    for (char c : term_) put_escaped(static_cast<std::uint8_t>(c), reply);
    reply.insert(reply.end(), {IAC, SE});
  }
  sb_.clear();
}

Received Telnet::receive(const std::uint8_t* p, std::size_t n) {
  // state_, pending_cmd_ and sb_ outlive the call, so a command split over two chunks resumes
  // where it stopped.
  Received r;
  r.data.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = p[i];
    switch (state_) {
      case State::AfterCr:
        state_ = State::Data;
        // The CR was already delivered, so the NUL of a CR NUL pair is padding and is dropped,
        // unless the peer sends binary, where it is data.
        if (b == 0) {
          if (remote_[BINARY].on) r.data.push_back(0);
          break;
        }
        // Other bytes after a CR are judged afresh: an IAC still opens a command, and a second CR
        // waits for its own NUL.
        [[fallthrough]];
      case State::Data:
        if (b == '\r') {
          r.data.push_back(b);
          state_ = State::AfterCr;
        } else if (b == IAC) {
          state_ = State::AfterIac;
        } else {
          r.data.push_back(b);
        }
        break;
      case State::AfterIac:
        if (b == WILL || b == WONT || b == DO || b == DONT) {
          pending_cmd_ = b;
          state_ = State::Option;
        } else if (b == SB) {
          sb_.clear();
          state_ = State::Sub;
        } else {
          // IAC IAC stands for one data byte 255; the remaining two-byte commands vanish here.
          if (b == IAC) r.data.push_back(IAC);
          state_ = State::Data;
        }
        break;
      case State::Option:
        negotiate(pending_cmd_, b, r.reply);
        state_ = State::Data;
        break;
      case State::Sub:
        if (b == IAC) {
          state_ = State::SubIac;
        } else if (sb_.size() < kMaxSub) {
          // Bytes past kMaxSub are discarded, but the state stays in Sub so that the closing IAC
          // SE is still recognised.
          sb_.push_back(b);
        }
        break;
      case State::SubIac:
        if (b == SE) {
          end_sub(r.reply);
          state_ = State::Data;
        } else if (b == IAC) {
          if (sb_.size() < kMaxSub) sb_.push_back(IAC);
          state_ = State::Sub;
        } else {
          sb_.clear();
          state_ = State::Data;
        }
        break;
    }
  }
  return r;
}

}  // namespace tarnwick::telnet
