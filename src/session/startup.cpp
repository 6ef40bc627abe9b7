/*
 * Holds back a tab's start-up text until its new shell has settled, and prepares such texts for
 * typing and display. An engaged last_output_ is what "armed" means: shell_started sets it, due
 * and disarm clear it. The text is not stored on arming but looked up again when due.
 */
#include "session/startup.hpp"

#include "session/utf8.hpp"

namespace tarnwick::session {

std::optional<std::string> Startup::selected() const {
  switch (choice.kind) {
    case config::TabStartup::Kind::Default: return default_text;
    case config::TabStartup::Kind::Own: return choice.own;
    case config::TabStartup::Kind::Off: break;
  }
  return std::nullopt;
}

bool Startup::offers_command() const {
  auto text = selected();
  return !disabled && text && !utf8::trim(*text).empty();
}

void Startup::disarm(Clock::time_point now) {
  armed_at_ = now;
  last_output_.reset();
}

bool Startup::shell_started(Clock::time_point now) {
  // Taken before any other test, so the skip is used up by this start even when there is no
  // command to skip.
  bool skip = skip_once;
  skip_once = false;
  if (skip || !offers_command()) {
    disarm(now);
    return false;
  }
  armed_at_ = now;
  // The start counts as output, so a silent shell gets the command kQuiet after it.
  last_output_ = now;
  return true;
}

std::optional<std::string> Startup::due(Clock::time_point now) {
  if (!last_output_) return std::nullopt;
  auto since = [&](Clock::time_point t) { return now > t ? now - t : Clock::duration::zero(); };
  bool quiet = since(*last_output_) >= kQuiet;
  // The cast cuts to whole seconds: 9.9 s gives 9 and waits, 10.0 s gives 10 and is late.
  bool late = std::chrono::duration_cast<std::chrono::seconds>(since(armed_at_)).count() > 9;
  if (!quiet && !late) return std::nullopt;
  // Disarmed before the text is looked up, so one start yields at most one command.
  last_output_.reset();
  if (disabled) return std::nullopt;
  auto text = selected();
  if (!text || utf8::trim(*text).empty()) return std::nullopt;
  return text;
}

namespace startup {

std::string clean(std::string_view text) {
  std::string_view s = utf8::trim_end(text);
  size_t lead = s.find_first_not_of("\r\n");
  s = lead == std::string_view::npos ? std::string_view() : s.substr(lead);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only the CR of a CR LF pair goes: "a\r\nb" becomes "a\nb", a lone CR stays.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i]);
  }
  return out;
}

std::string cd_line(std::string_view folder) {
  std::string out = "cd '";
  for (char c : folder) {
    // Close the quote, add an escaped one, reopen: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

std::string summary(std::string_view text) {
  std::string first;
  bool found = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string_view trimmed = utf8::trim(line);
    if (!trimmed.empty()) {
      // A second non-blank line settles the result, so the rest is not read.
      if (found) return first + " \u2026";
      first = std::string(trimmed);
      found = true;
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return first;
}

}  // namespace startup

}  // namespace tarnwick::session
