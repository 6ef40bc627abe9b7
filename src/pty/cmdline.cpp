/*
 * Splits a command line in one pass from left to right, without expanding variables or patterns.
 * split() gathers characters in one word and stores it at a blank or at the end of the text, so
 * quoted and bare pieces that touch form one word: a"b c"d gives ab cd.
 */
#include "pty/cmdline.hpp"

namespace tarnwick::pty::cmdline {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
}  // namespace

std::optional<std::vector<std::string>> split(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun, even an empty quoted one
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (blank(c)) {
      if (in_word) {
        words.push_back(std::move(word));
        word.clear();
        in_word = false;
      }
      ++i;
    } else if (c == '#' && !in_word) {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '\\') {
      if (i + 1 >= n) return std::nullopt;
      // A joined line leaves in_word alone, so it neither begins nor ends a word.
      if (text[i + 1] != '\n') {
        word.push_back(text[i + 1]);
        in_word = true;
      }
      i += 2;
    } else if (c == '\'') {
      size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      word.append(text.substr(i + 1, end - i - 1));
      in_word = true;
      i = end + 1;
    } else if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char d = text[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // Before other characters the backslash itself is kept: "a\b" stays a\b.
        if (d == '\\' && i + 1 < n) {
          char e = text[i + 1];
          if (e == '$' || e == '`' || e == '"' || e == '\\') {
            word.push_back(e);
            i += 2;
            continue;
          }
          if (e == '\n') {
            i += 2;
            continue;
          }
        }
        word.push_back(d);
        ++i;
      }
      if (!closed) return std::nullopt;
      // Set even when nothing was added, so "" counts as an empty word.
      in_word = true;
    } else {
      word.push_back(c);
      in_word = true;
      ++i;
    }
  }
  if (in_word) words.push_back(std::move(word));
  if (words.empty() || words.front().empty()) return std::nullopt;
  return words;
}

}  // namespace tarnwick::pty::cmdline
