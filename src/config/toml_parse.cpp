#include "config/toml_parse.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::config::toml_read {
namespace {

// A lexical pass that knows just enough TOML to count levels: strings are skipped whole (a
// bracket inside one is text), comments to the end of their line. It is no validator: on text
// that is not TOML it may count anything, and toml++ then refuses the text on its own terms
// before it builds anything deeper than what was counted up to there.
class DepthScan {
 public:
  explicit DepthScan(std::string_view s) : s_(s) {}

  // Where the tree first gets deeper than the limit, if it does.
  std::optional<toml::source_position> run() {
    std::size_t section = 0;
    while (!deep_ && i_ < s_.size()) {
      skip_space();
      const char c = peek();
      if (c == '\n') {
        next_line();
      } else if (c == '#') {
        skip_comment();
      } else if (c == '[') {
        const std::size_t start = i_;
        const bool array = peek(1) == '[';
        i_ += array ? 2 : 1;
        // An array of tables holds the table: one level more than its key.
        section = key_segments(']') + (array ? 1 : 0);
        if (over(section, start)) break;
        skip_line();  // the closing brackets and a comment; a header holds no strings spanning
                      // lines
      } else if (i_ < s_.size()) {
        const std::size_t start = i_;
        const std::size_t segments = key_segments('=');
        if (peek() != '=') {
          skip_line();
          continue;
        }
        ++i_;
        // `a.b.c = v` makes tables a and b; the value sits at the depth of the last of them.
        const std::size_t base = section + segments - 1;
        if (over(base, start)) break;
        value(base);
      }
    }
    return deep_;
  }

 private:
  struct Open {
    char kind;          // '[' or '{'
    std::size_t depth;  // of the container itself
  };

  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  bool at(std::string_view word) const { return s_.substr(i_, word.size()) == word; }

  void next_line() {
    ++i_;
    ++line_;
    line_start_ = i_;
  }
  void skip_space() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\r') ++i_;
  }
  void skip_comment() {
    while (i_ < s_.size() && s_[i_] != '\n') ++i_;
  }
  void skip_line() { skip_comment(); }

  // Whether `depth` passes the limit; if so, the place is that of the byte at `at` (the start
  // of the key or header, or the bracket), on the current line.
  bool over(std::size_t depth, std::size_t at) {
    if (depth <= kMaxDepth) return false;
    deep_ = toml::source_position{static_cast<toml::source_index>(line_),
                                  static_cast<toml::source_index>(at - line_start_ + 1)};
    return true;
  }

  // A string of either kind, single- or multi-line; leaves `i_` after it (or at the end of the
  // line or text where an unclosed one stops).
  void skip_string() {
    const char quote = peek();
    const bool basic = quote == '"';
    const std::string_view triple = basic ? "\"\"\"" : "'''";
    if (at(triple)) {
      i_ += 3;
      while (i_ < s_.size()) {
        if (basic && peek() == '\\') {
          if (peek(1) == '\n') {
            ++i_;
            next_line();
          } else {
            i_ += 2;
          }
        } else if (at(triple)) {
          i_ += 3;
          // Up to two quotes of the content may stand right before the closing three.
          for (int extra = 0; extra < 2 && peek() == quote; ++extra) ++i_;
          return;
        } else if (peek() == '\n') {
          next_line();
        } else {
          ++i_;
        }
      }
      return;
    }
    ++i_;
    while (i_ < s_.size() && peek() != '\n') {
      if (basic && peek() == '\\') {
        i_ += peek(1) == '\n' ? 1 : 2;
        continue;
      }
      if (peek() == quote) {
        ++i_;
        return;
      }
      ++i_;
    }
  }

  // The number of parts of a dotted key, read up to `stop` (left unread), the end of the line
  // or the text.
  std::size_t key_segments(char stop) {
    std::size_t segments = 1;
    while (i_ < s_.size()) {
      const char c = peek();
      if (c == stop || c == '\n') break;
      if (c == '"' || c == '\'') {
        skip_string();
      } else {
        if (c == '.') ++segments;
        ++i_;
      }
    }
    return segments;
  }

  // The key of an inline table's member, after its `{` or `,`: the member's value sits this
  // many levels below the table.
  std::size_t member_key() {
    skip_space();
    key_start_ = i_;
    if (peek() == '}') return 0;
    const std::size_t extra = key_segments('=') - 1;
    if (peek() == '=') ++i_;
    return extra;
  }

  // A value up to the end of its statement: arrays may span lines, inline tables nest.
  void value(std::size_t base) {
    std::vector<Open> open;
    std::size_t member_base = base;  // the depth a container opened here is one below
    while (i_ < s_.size()) {
      const char c = peek();
      if (c == '\n') {
        if (open.empty()) return;
        next_line();
      } else if (c == '#') {
        skip_comment();
      } else if (c == '"' || c == '\'') {
        skip_string();
      } else if (c == '[' || c == '{') {
        const std::size_t depth = member_base + 1;
        if (over(depth, i_)) return;
        ++i_;
        open.push_back({c, depth});
        member_base = depth;
        if (c == '{') {
          member_base = depth + member_key();
          if (over(member_base, key_start_)) return;
        }
      } else if (c == ']' || c == '}') {
        ++i_;
        if (!open.empty()) open.pop_back();
        member_base = open.empty() ? base : open.back().depth;
      } else if (c == ',') {
        ++i_;
        if (!open.empty() && open.back().kind == '{') {
          member_base = open.back().depth + member_key();
          if (over(member_base, key_start_)) return;
        } else if (!open.empty()) {
          member_base = open.back().depth;
        }
      } else {
        ++i_;
      }
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::uint32_t line_ = 1;
  std::size_t line_start_ = 0;
  std::size_t key_start_ = 0;  // of the last member key of an inline table
  std::optional<toml::source_position> deep_;
};

}  // namespace

toml::table parse(std::string_view text) {
  if (auto deep = DepthScan(text).run())
    throw toml::parse_error(kTooDeep.data(), *deep);  // a literal: terminated
  return toml::parse(text);
}

Fault fault_of(const toml::parse_error& e) {
  const std::string_view said = e.description();
  // toml++ says "Error while parsing <what it read>: <why>".
  constexpr std::string_view kLead = "Error while parsing ";
  std::string_view scope;
  if (said.starts_with(kLead)) scope = said.substr(kLead.size(), said.find(':') - kLead.size());
  auto has = [&](std::string_view part) { return said.find(part) != std::string_view::npos; };
  std::string_view what = "this is not valid TOML";
  if (said == kTooDeep)
    what = kTooDeep;
  else if (has("redefine"))
    what = "a key or table is given twice";
  else if (scope == "string" || scope == "literal string" || scope == "unicode scalar sequence")
    what = "a string is not valid or not closed";
  else if (scope == "table header")
    what = "a [table] header is not valid";
  else if (scope == "key")
    what = "a key is not valid";
  else if (scope == "key-value pair")
    what = "a key = value line is not complete";
  else if (scope == "array")
    what = "an array is not valid or not closed";
  else if (scope == "inline table")
    what = "an inline table is not valid or not closed";
  else if (scope == "comment")
    what = "a comment holds a character that is not allowed";
  else if (!scope.empty() && scope != "root table")
    what = "a value is not valid";
  const auto& at = e.source().begin;
  return Fault{std::string(what), at.line, at.line ? at.column : 0};
}

std::string fault_text(const toml::parse_error& e) {
  Fault f = fault_of(e);
  if (f.line == 0) return f.words;
  return "line " + std::to_string(f.line) + ", column " + std::to_string(f.column) + ": " + f.words;
}

}  // namespace tarnwick::config::toml_read
