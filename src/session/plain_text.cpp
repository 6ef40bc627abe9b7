/*
 * Follows raw terminal output through a small state machine that rebuilds one line at a time in
 * chars_, with cursor_ as the write column. In feed, text goes to put, a complete CSI sequence to
 * csi and a line feed to end_line, while other sequences are swallowed. State, parameters and
 * undecoded bytes are kept between calls, so a sequence or character may be split across chunks.
 */
#include "session/plain_text.hpp"

#include <ctime>

#include "session/utf8.hpp"

namespace tarnwick::session {

std::string local_stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  size_t n = std::strftime(buf, sizeof buf, "[%Y-%m-%d %H:%M:%S] ", &tm);
  return std::string(buf, n);
}

PlainText::PlainText(bool stamps, StampFn stamp)
    : stamps_(stamps), stamp_fn_(stamp ? std::move(stamp) : StampFn(local_stamp)) {}

std::string PlainText::stamp_now() const { return stamps_ ? stamp_fn_() : std::string(); }

// Leaves chars_ alone: text still there would show up in the next line, hence end_line comes
// first.
void PlainText::reset() {
  state_ = State::Text;
  param_.clear();
  pending_.clear();
  cursor_ = 0;
  stamp_.reset();
}

void PlainText::put(char32_t c) {
  // Past the last column characters are dropped and the cursor stays, which bounds the line's
  // memory.
  if (cursor_ > kMaxColumn - 1) return;
  if (cursor_ < chars_.size()) {
    chars_[cursor_] = c;
  } else {
    // The cursor may stand beyond the text: after "ab" and a move right by 3 it is 5, so three
    // spaces fill the gap before c.
    chars_.resize(cursor_, U' ');
    chars_.push_back(c);
  }
  ++cursor_;
  if (stamps_ && !stamp_) stamp_ = stamp_fn_();
}

void PlainText::csi(char32_t final) {
  std::optional<size_t> n;
  std::string_view p = param_;
  // "+5" reads as 5; a lone "+" or a list such as "1;2" makes the whole sequence a no-op.
  if (!p.empty() && p.front() == '+') p.remove_prefix(1);
  if (!param_.empty()) {
    if (p.empty() || p.find_first_not_of("0123456789") != std::string_view::npos) return;
    // Parameters are at most 32 bytes; clamp long numbers instead of overflowing.
    size_t v = 0;
    for (char c : p) v = std::min<size_t>(v * 10 + static_cast<size_t>(c - '0'), kMaxColumn * 2);
    n = v;
  }
  // A missing or zero count moves by one.
  size_t by = std::max<size_t>(n.value_or(1), 1);
  switch (final) {
    case U'C': cursor_ = std::min(cursor_ + by, kMaxColumn); break;
    case U'D': cursor_ = cursor_ > by ? cursor_ - by : 0; break;
    // Columns count from 1 here, so 5 becomes index 4; missing or 0 gives index 0.
    case U'G': cursor_ = std::min(n && *n > 0 ? *n - 1 : 0, kMaxColumn); break;
    case U'K': {
      size_t mode = n.value_or(0);
      if (mode == 0) {
        if (cursor_ < chars_.size()) chars_.resize(cursor_);
      } else if (mode == 1) {
        for (size_t i = 0; i < cursor_ && i < chars_.size(); ++i) chars_[i] = U' ';
      } else {
        // The cursor keeps its column, so the next character is padded up to it.
        chars_.clear();
      }
      break;
    }
    default: break;
  }
}

std::string PlainText::end_line() {
  std::string line;
  for (char32_t c : chars_) utf8::append(line, c);
  line = std::string(utf8::trim_end(line));
  std::string out;
  if (stamps_) {
    // The stamp dates from the line's first character; a line that never got one takes the time it
    // ends.
    std::string stamp = stamp_ ? *stamp_ : stamp_fn_();
    if (line.empty() && stamp.ends_with(' ')) stamp.pop_back();
    out = stamp;
  }
  out += line;
  out += '\n';
  chars_.clear();
  stamp_.reset();
  cursor_ = 0;
  return out;
}

std::string PlainText::feed(std::string_view bytes) {
  std::string data = std::move(pending_);
  pending_.clear();
  data.append(bytes);
  std::string out;
  size_t pos = 0;
  while (pos < data.size()) {
    // Plain ASCII text is most of any output; it needs no decoding.
    unsigned char b = static_cast<unsigned char>(data[pos]);
    // Limited to the Text state, as the same bytes are parameters or string content inside a
    // sequence.
    if (state_ == State::Text && b >= 0x20 && b < 0x7f) {
      put(b);
      ++pos;
      continue;
    }
    bool incomplete;
    size_t at = pos;
    char32_t c = utf8::next(data, pos, incomplete);
    if (incomplete) {
      // A character cut off by the chunk's end waits for the next call: 0xC3 now, 0xA9 later,
      // decoded together as one.
      pending_ = data.substr(at);
      break;
    }
    switch (state_) {
      case State::Text:
        if (c == 8) {
          if (cursor_ > 0) --cursor_;
        } else if (c == 13) {
          // Text stays until overwritten: "100%", a return and "ok" leave "ok0%".
          cursor_ = 0;
        } else if (c == 10) {
          out += end_line();
        } else if (c == 27) {
          state_ = State::Esc;
        } else if (c == 9 || (c >= 32 && !(c >= 127 && c <= 159))) {
          put(c);
        }
        break;
      case State::Esc:
        if (c < 128 && std::u32string_view(U" #%()*+-./").find(c) != std::u32string_view::npos) {
          // One more character belongs to the sequence; without this state, ESC ( B would leave a
          // "B" in the log.
          state_ = State::EscSkip;
        } else if (c == U'P' || c == U'X' || c == U']' || c == U'^' || c == U'_') {
          state_ = State::Str;
        } else if (c == U'[') {
          param_.clear();
          state_ = State::Csi;
        } else {
          state_ = State::Text;
        }
        break;
      case State::EscSkip: state_ = State::Text; break;
      case State::Csi:
        if (c >= 64 && c <= 126) {
          state_ = State::Text;
          csi(c);
        } else if (param_.size() < kMaxParam) {
          utf8::append(param_, c);
        }
        break;
      case State::Str:
        if (c == 7)
          state_ = State::Text;
        else if (c == 27)
          state_ = State::StrEsc;
        break;
      case State::StrEsc: state_ = c == U'\\' ? State::Text : State::Str; break;
    }
  }
  return out;
}

}  // namespace tarnwick::session
