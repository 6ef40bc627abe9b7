#pragma once

// The automatic login of a telnet session: watches what the host prints and says when to type
// the saved user name or password. It answers only prompts at the end of the current line, each
// kind once, and gives up for good as soon as the exchange does not go as expected.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick::telnet::login {

enum class Prompt { Nothing, User, Password };
enum class Reply { User, Password, GiveUp };

class Login {
 public:
  Login(std::optional<std::string> user, bool has_password);

  void feed(const std::uint8_t* p, std::size_t n, std::chrono::steady_clock::duration since_open);
  Prompt prompt() const;
  std::optional<Reply> answer();
  // The user typed: from now on the login only waits for the password prompt when the user
  // name is still being typed by hand, and otherwise leaves the exchange to the user.
  void user_typed(const std::uint8_t* p, std::size_t n);

  bool stopped() const { return stopped_; }
  const std::string& last_line() const { return last_line_; }
  const std::optional<std::string>& user() const { return user_; }

  static constexpr std::size_t kMaxLine = 255;
  static constexpr auto kWatchFor = std::chrono::seconds(30);

 private:
  enum class Esc { Text, Esc, Csi, Str, StrEsc };
  void take(char32_t c);

  std::string line_;
  std::string last_line_;
  std::string pending_;  // an incomplete UTF-8 sequence at the end of the last chunk
  Esc esc_ = Esc::Text;
  std::optional<std::string> user_;
  bool has_password_;
  bool typing_user_ = false;  // the user is typing the name at our user-name prompt
  bool user_sent_ = false, password_sent_ = false, stopped_ = false;
};

}  // namespace tarnwick::telnet::login
