#include "config/toml_parse.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::config::toml_read {
namespace {

// toml++ drops a UTF-8 byte-order mark at the very start and counts its columns after it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The tokens of TOML that decide where a level begins and ends. A string of any of the four
// kinds and a bare run (a bare key, a number, a date, true) are one word each: a bracket inside
// a string is text. Comments and blanks are no tokens; line feeds are, since they end a
// statement.
enum class Tok : uint8_t { End, Newline, Open, Close, Comma, Equals, Dot, Word };
struct Token {
  Tok kind = Tok::End;
  char c = 0;          // for Open and Close: the bracket
  std::size_t at = 0;  // byte offset of its first byte
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {
    if (s_.starts_with(kByteOrderMark)) i_ = line_start_ = kByteOrderMark.size();
  }

  Token next() {
    for (;;) {
      while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
      if (i_ < s_.size() && s_[i_] == '#') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      break;
    }
    Token t{Tok::End, 0, i_};
    if (i_ >= s_.size()) return t;
    const char c = s_[i_];
    switch (c) {
      case '\n':
        t.kind = Tok::Newline;
        new_line(i_ + 1);
        return t;
      case '[':
      case '{': ++i_; return {Tok::Open, c, t.at};
      case ']':
      case '}': ++i_; return {Tok::Close, c, t.at};
      case ',': t.kind = Tok::Comma; break;
      case '=': t.kind = Tok::Equals; break;
      case '.': t.kind = Tok::Dot; break;
      case '"':
      case '\'':
        skip_string();
        t.kind = Tok::Word;
        return t;
      default:
        while (i_ < s_.size() && !ends_bare(s_[i_])) ++i_;
        t.kind = Tok::Word;
        return t;
    }
    ++i_;
    return t;
  }

  // The byte right after the last token read, unread.
  char following() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void skip_byte() { ++i_; }

  // toml++'s place of the byte at `at`: lines counted by line feeds, columns in code points.
  toml::source_position position(std::size_t at) const {
    std::size_t column = 1;
    for (std::size_t k = line_start_; k < at && k < s_.size(); ++k)
      if ((static_cast<unsigned char>(s_[k]) & 0xC0) != 0x80) ++column;
    return {static_cast<toml::source_index>(line_), static_cast<toml::source_index>(column)};
  }

 private:
  static bool ends_bare(char c) {
    switch (c) {
      case ' ':
      case '\t':
      case '\r':
      case '\n':
      case '#':
      case '[':
      case ']':
      case '{':
      case '}':
      case ',':
      case '=':
      case '.':
      case '"':
      case '\'': return true;
      default: return false;
    }
  }

  void new_line(std::size_t start) {
    i_ = start;
    ++line_;
    line_start_ = start;
  }
  bool at(std::string_view word) const { return s_.substr(i_, word.size()) == word; }

  // A string of either quote, on one line or many; leaves the cursor after it, or at the end of
  // the line or text where an unclosed one stops (toml++ refuses the text there).
  void skip_string() {
    const char quote = s_[i_];
    const bool basic = quote == '"';
    const std::string_view triple = basic ? "\"\"\"" : "'''";
    if (at(triple)) {
      i_ += 3;
      while (i_ < s_.size()) {
        if (basic && s_[i_] == '\\') {
          ++i_;  // the escaped byte, a line feed included, is read below as any other
          if (i_ < s_.size() && s_[i_] != '\n') ++i_;
        } else if (at(triple)) {
          i_ += 3;
          // Up to two quotes of the content may stand right before the closing three.
          for (int extra = 0; extra < 2 && i_ < s_.size() && s_[i_] == quote; ++extra) ++i_;
          return;
        } else if (s_[i_] == '\n') {
          new_line(i_ + 1);
        } else {
          ++i_;
        }
      }
      return;
    }
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\n') {
      if (basic && s_[i_] == '\\') {
        ++i_;
        if (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      if (s_[i_++] == quote) return;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::uint32_t line_ = 1;
  std::size_t line_start_ = 0;
};

// Measures the tree toml++ would build, statement by statement, without recursion. Levels are
// counted as toml++ nests them: each part of a header or a dotted key is a table, an array of
// tables holds its table one level further down, and each array or inline table is one more.
// (A header that passes through an earlier array of tables is at most twice as deep as counted,
// well within the stack.) On text that is not TOML the count may go anywhere, but only after
// the place where toml++ refuses the text, and toml++ builds nothing past that place.
class DepthScan {
 public:
  explicit DepthScan(std::string_view s) : lex_(s) {}

  // Where the tree first gets deeper than the limit, if it does.
  std::optional<toml::source_position> run() {
    std::size_t section = 0;
    Token t = lex_.next();
    while (!deep_ && t.kind != Tok::End) {
      if (t.kind == Tok::Newline) {
        t = lex_.next();
      } else if (t.kind == Tok::Open && t.c == '[') {
        const Token header = t;
        // Only brackets side by side open an array of tables.
        const bool array = lex_.following() == '[';
        if (array) lex_.skip_byte();
        std::size_t parts = 0;
        t = key(lex_.next(), parts);
        section = parts + (array ? 1 : 0);
        if (over(section, header.at)) break;
        t = end_of_line(t);
      } else {
        const Token start = t;
        std::size_t parts = 0;
        t = key(t, parts);
        if (t.kind != Tok::Equals) {
          t = end_of_line(t);
          continue;
        }
        // `a.b.c = v` makes tables a and b; the value sits at the depth of the last of them.
        const std::size_t base = section + parts - 1;
        if (over(base, start.at)) break;
        t = value(base);
      }
    }
    return deep_;
  }

 private:
  struct Open {
    char kind;          // '[' or '{'
    std::size_t depth;  // of the container itself
  };

  // The parts of a dotted key starting at `t`, each bare or quoted; returns the token after it.
  Token key(Token t, std::size_t& parts) {
    parts = 1;
    while (t.kind == Tok::Word || t.kind == Tok::Dot) {
      if (t.kind == Tok::Dot) ++parts;
      t = lex_.next();
    }
    return t;
  }

  Token end_of_line(Token t) {
    while (t.kind != Tok::Newline && t.kind != Tok::End) t = lex_.next();
    return t;
  }

  // Whether `depth` passes the limit; if so, the place is that of the byte at `at` (the start
  // of the key or header, or the bracket).
  bool over(std::size_t depth, std::size_t at) {
    if (depth <= kMaxDepth) return false;
    deep_ = lex_.position(at);
    return true;
  }

  // The member key of an inline table, read after its `{` or `,` with the `=` after it: the
  // member's value sits as many levels below the table as the key has parts, less one.
  // Returns the token after the `=` (or what stood in its place).
  Token member(std::size_t table, std::size_t& base) {
    Token t = lex_.next();
    base = table;
    if (t.kind != Tok::Word && t.kind != Tok::Dot) return t;  // `{}` or a fault
    const Token start = t;
    std::size_t parts = 0;
    t = key(t, parts);
    base = table + parts - 1;
    if (over(base, start.at)) return t;
    return t.kind == Tok::Equals ? lex_.next() : t;
  }

  // A value up to the end of its statement: arrays may span lines, inline tables nest.
  Token value(std::size_t base) {
    std::vector<Open> open;
    std::size_t member_base = base;  // a container opened here is one level below this
    Token t = lex_.next();
    while (!deep_ && t.kind != Tok::End) {
      if (t.kind == Tok::Newline && open.empty()) break;
      if (t.kind == Tok::Open) {
        const std::size_t depth = member_base + 1;
        if (over(depth, t.at)) break;
        open.push_back({t.c, depth});
        member_base = depth;
        if (t.c == '{') {
          t = member(depth, member_base);
          continue;
        }
      } else if (t.kind == Tok::Close) {
        if (!open.empty()) open.pop_back();
        member_base = open.empty() ? base : open.back().depth;
      } else if (t.kind == Tok::Comma && !open.empty()) {
        member_base = open.back().depth;
        if (open.back().kind == '{') {
          t = member(open.back().depth, member_base);
          continue;
        }
      }
      t = lex_.next();
    }
    return t;
  }

  Lexer lex_;
  std::optional<toml::source_position> deep_;
};

}  // namespace

toml::table parse(std::string_view text) {
  if (auto deep = DepthScan(text).run())
    throw toml::parse_error(kTooDeep.data(), *deep);  // a literal: terminated
  return toml::parse(text);
}

std::string_view english(FaultKind kind) {
  switch (kind) {
    case FaultKind::NotToml: return "this is not valid TOML";
    case FaultKind::TooDeep: return kTooDeep;
    case FaultKind::Redefined: return "a key or table is given twice";
    case FaultKind::String: return "a string is not valid or not closed";
    case FaultKind::Header: return "a [table] header is not valid";
    case FaultKind::Key: return "a key is not valid";
    case FaultKind::Pair: return "a key = value line is not complete";
    case FaultKind::Array: return "an array is not valid or not closed";
    case FaultKind::InlineTable: return "an inline table is not valid or not closed";
    case FaultKind::Comment: return "a comment holds a character that is not allowed";
    case FaultKind::Value: return "a value is not valid";
  }
  return "this is not valid TOML";
}

Fault fault_of(const toml::parse_error& e) {
  const std::string_view said = e.description();
  // toml++ says "Error while parsing <what it read>: <why>".
  constexpr std::string_view kLead = "Error while parsing ";
  std::string_view scope;
  if (said.starts_with(kLead)) scope = said.substr(kLead.size(), said.find(':') - kLead.size());
  auto has = [&](std::string_view part) { return said.find(part) != std::string_view::npos; };
  FaultKind kind = FaultKind::NotToml;
  if (said == kTooDeep)
    kind = FaultKind::TooDeep;
  else if (has("redefine"))
    kind = FaultKind::Redefined;
  else if (scope == "string" || scope == "literal string" || scope == "unicode scalar sequence")
    kind = FaultKind::String;
  else if (scope == "table header")
    kind = FaultKind::Header;
  else if (scope == "key")
    kind = FaultKind::Key;
  else if (scope == "key-value pair")
    kind = FaultKind::Pair;
  else if (scope == "array")
    kind = FaultKind::Array;
  else if (scope == "inline table")
    kind = FaultKind::InlineTable;
  else if (scope == "comment")
    kind = FaultKind::Comment;
  else if (!scope.empty() && scope != "root table")
    kind = FaultKind::Value;
  const auto& at = e.source().begin;
  return Fault{kind, at.line, at.line ? at.column : 0};
}

std::string fault_text(const Fault& f) {
  if (f.line == 0) return std::string(english(f.kind));
  return "line " + std::to_string(f.line) + ", column " + std::to_string(f.column) + ": " +
         std::string(english(f.kind));
}

}  // namespace tarnwick::config::toml_read
