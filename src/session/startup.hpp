#pragma once

// The start-up command of a terminal tab: whether a shell start types one, and when. It is
// typed once the shell has been quiet for half a second, or ten seconds after the start at the
// latest, whichever comes first.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "config/restore.hpp"

namespace tarnwick::session {

class Startup {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kCheckEvery = std::chrono::milliseconds(100);
  static constexpr auto kQuiet = std::chrono::milliseconds(500);

  std::string default_text;   // the connection's or the profile's command
  config::TabStartup choice;  // default, own text, or off
  bool disabled = false;      // telnet and serial sessions never get one
  bool skip_once = false;     // the next shell start skips the command

  // The text a start would type: none for `off`.
  std::optional<std::string> selected() const;
  // Whether a start would type something; decides which restart hint a tab shows.
  bool offers_command() const;

  // A shell has started. True when the command is now armed: the caller checks `due` every
  // kCheckEvery until it gives a text or the startup is no longer armed.
  bool shell_started(Clock::time_point now);
  void disarm(Clock::time_point now);
  bool armed() const { return last_output_.has_value(); }
  // Output of the session arrived; only counts while armed.
  void output(Clock::time_point now) {
    if (last_output_) last_output_ = now;
  }
  // The text to type when the command is due (disarming it), else none.
  std::optional<std::string> due(Clock::time_point now);

 private:
  Clock::time_point armed_at_{};
  std::optional<Clock::time_point> last_output_;
};

namespace startup {
// Trailing white space, leading line breaks and CR LF pairs go; other leading blanks stay.
std::string clean(std::string_view text);
// A change of folder that every POSIX shell reads, the folder in single quotes.
std::string cd_line(std::string_view folder);
// The first non-blank line, trimmed, with " …" when more non-blank lines follow.
std::string summary(std::string_view text);
}  // namespace startup

}  // namespace tarnwick::session
