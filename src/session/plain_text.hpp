#pragma once

// Rebuilds the text lines a terminal showed from the raw output, for text session logs:
// carriage returns, backspaces and the few sequences that move within a line are followed,
// everything else that is not text leaves no trace. Works one line at a time with bounded
// columns and parameters, whatever the session prints.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::session {

class PlainText {
 public:
  // Gives "[%Y-%m-%d %H:%M:%S] " for the present moment in local time.
  using StampFn = std::function<std::string()>;
  static constexpr size_t kMaxColumn = 65536;
  static constexpr size_t kMaxParam = 32;

  explicit PlainText(bool stamps, StampFn stamp = {});

  // Takes a chunk of output; returns the lines it finished, each ending with LF.
  std::string feed(std::string_view bytes);
  // Finishes the current line (even an empty one) and returns it.
  std::string end_line();
  bool has_chars() const { return !chars_.empty(); }
  // Back to the start of a line outside any sequence; the line itself must have been ended.
  void reset();
  // The time-stamp prefix for a line of its own (a note); empty without stamps.
  std::string stamp_now() const;

 private:
  enum class State { Text, Esc, EscSkip, Csi, Str, StrEsc };
  void put(char32_t c);
  void csi(char32_t final);

  std::u32string chars_;
  size_t cursor_ = 0;
  std::string param_;
  std::string pending_;
  std::optional<std::string> stamp_;
  bool stamps_;
  StampFn stamp_fn_;
  State state_ = State::Text;
};

// "[%Y-%m-%d %H:%M:%S] " in local time.
std::string local_stamp();

}  // namespace tarnwick::session
