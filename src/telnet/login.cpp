/*
 * Follows the host's output far enough to know the text of the current line, and decides from its
 * end whether a user name or password is due. feed decodes UTF-8 and passes each character to
 * take, which strips escape sequences and builds line_; prompt inspects that line without changing
 * it, and answer acts on it and consumes it. Typing by the user enters through user_typed and
 * usually ends the automation. Once stopped_ is set it stays set, and feed, prompt, answer and
 * user_typed then have no further effect.
 */
#include "telnet/login.hpp"

#include <string_view>
#include <vector>

namespace tarnwick::telnet::login {

namespace {

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead one.
int lead_length(unsigned char b) {
  if (b < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms, and leads above F4 would
  // exceed U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Decodes as much of `s` as forms whole characters; an incomplete sequence at the end is left
// in `rest` for the next chunk. Invalid sequences become U+FFFD.
std::u32string decode(std::string_view s, std::string& rest) {
  std::u32string out;
  rest.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = lead_length(b);
    if (len == 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    if (len == 1) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, giving 2, then 0x82,
    // then 0x20AC.
    char32_t cp = b & (0xFF >> (len + 1));
    int k = 1;
    for (; k < len && i + k < s.size(); ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The input ran out before a wrong byte turned up, so the sequence may still be completed: at
    // most three bytes wait in `rest`.
    if (k < len && i + k == s.size()) {
      rest.assign(s.substr(i));
      break;
    }
    if (k < len) {
      out.push_back(U'\uFFFD');
      // Skips only the bytes that fitted. The one that broke the sequence is read again as a
      // possible lead, so a CR there still ends the line.
      i += k;
      continue;
    }
    // Two-byte overlong forms need no test here, since lead_length already rejects their lead
    // bytes.
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    bool bad = overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(bad ? U'\uFFFD' : cp);
    i += len;
  }
  return out;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool is_white(char32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// An empty user name counts as none, so the login waits for the user to type one instead of
// sending a bare Enter.
Login::Login(std::optional<std::string> user, bool has_password)
    : user_(user && !user->empty() ? std::move(user) : std::nullopt), has_password_(has_password) {}

void Login::take(char32_t c) {
  switch (esc_) {
    case Esc::Text:
      if (c == '\r' || c == '\n') {
        // Either line ending discards the text, so a prompt counts only while the cursor's line
        // still holds it.
        line_.clear();
      } else if (c == 27) {
        esc_ = Esc::Esc;
      } else if (c < 32 || (c >= 127 && c <= 159)) {
        // other controls do not show on the line
      } else if (line_.size() <= kMaxLine) {
        // The limit is in bytes and tested before appending, so a line of 255 can still reach 259.
        // Later characters are dropped until the line is cleared.
        encode(c, line_);
      }
      break;
    case Esc::Esc:
      if (c == '[')
        esc_ = Esc::Csi;
      else if (c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_')
        esc_ = Esc::Str;
      else
        esc_ = Esc::Text;
      break;
    case Esc::Csi:
      // Parameters are swallowed up to the final byte: in ESC [ 0 m the 'm' ends the sequence and
      // nothing reaches the line.
      if (c >= 64 && c <= 126) esc_ = Esc::Text;
      break;
    case Esc::Str:
      // Control strings such as window titles end at BEL or at ESC backslash; an ESC followed by
      // anything else leaves the string open.
      if (c == 7)
        esc_ = Esc::Text;
      else if (c == 27)
        esc_ = Esc::StrEsc;
      break;
    case Esc::StrEsc: esc_ = c == '\\' ? Esc::Text : Esc::Str; break;
  }
}

void Login::feed(const std::uint8_t* p, std::size_t n,
                 std::chrono::steady_clock::duration since_open) {
  if (stopped_) return;
  if (since_open > kWatchFor) {
    stopped_ = true;
    return;
  }
  // Works on a copy because decode clears pending_ before it reads its input.
  std::string text = pending_;
  text.append(reinterpret_cast<const char*>(p), n);
  for (char32_t c : decode(text, pending_)) take(c);
}

Prompt Login::prompt() const {
  if (stopped_) return Prompt::Nothing;
  std::string ignored;
  std::u32string cps = decode(line_, ignored);
  while (!cps.empty() && is_white(cps.back())) cps.pop_back();
  // Only the ASCII tail is compared, so lowering ASCII letters is enough.
  std::string tail;
  // Sixteen characters are plenty, the longest tail compared being the ten of "user name:".
  // Non-ASCII characters turn into 0x7f, which matches none of them.
  for (std::size_t i = cps.size() > 16 ? cps.size() - 16 : 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    tail.push_back(c < 128 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) : '\x7f');
  }
  if (ends_with(tail, "password:")) return Prompt::Password;
  if (ends_with(tail, "login:") || ends_with(tail, "username:") || ends_with(tail, "user name:"))
    return Prompt::User;
  return Prompt::Nothing;
}

std::optional<Reply> Login::answer() {
  Prompt p = prompt();
  if (p == Prompt::Nothing) return std::nullopt;
  // Taking the line away keeps one prompt from being answered twice, and leaves its text in
  // last_line_ for the caller to show again on GiveUp.
  last_line_ = std::move(line_);
  line_.clear();
  // Checked before the kind of prompt: whichever one appears after the password was sent means the
  // login did not succeed.
  if (password_sent_) {
    stopped_ = true;
    return Reply::GiveUp;
  }
  if (p == Prompt::Password) {
    typing_user_ = false;
    if (!has_password_) {
      // Nothing is returned here, so the caller learns from stopped() that the password is left to
      // the user.
      stopped_ = true;
      return std::nullopt;
    }
    password_sent_ = true;
    return Reply::Password;
  }
  // The host asks for the name again although it was already sent, so a repeat would not help.
  if (user_sent_) {
    stopped_ = true;
    return Reply::GiveUp;
  }
  if (!user_) {
    // Lets user_typed accept the keystrokes of the name without stopping the login, so a saved
    // password can still be sent afterwards.
    typing_user_ = true;
    return std::nullopt;
  }
  user_sent_ = true;
  return Reply::User;
}

void Login::user_typed(const std::uint8_t* p, std::size_t n) {
  if (stopped_) return;
  // A login without a saved user name waits behind the name the user types at its prompt;
  // Enter ends that name, and from then on typing means the user took the login over.
  bool at_user_prompt = !user_ && !password_sent_ && (typing_user_ || prompt() == Prompt::User);
  if (!at_user_prompt) {
    stopped_ = true;
    return;
  }
  // Also covers typing that begins before answer has seen the prompt. A chunk "bob\r" sets the
  // flag here and the loop clears it at the CR.
  typing_user_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == '\r' || p[i] == '\n') {
      typing_user_ = false;
    }
  }
}

}  // namespace tarnwick::telnet::login
