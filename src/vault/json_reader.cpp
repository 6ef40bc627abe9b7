/*
 * Parses JSON text by recursive descent into a tree of values. The methods share one cursor and
 * one line and column, which advance() moves together, and they return false once fail() has
 * stored a message, so the first error ends the parse. Strings are decoded by the base library,
 * after which the cursor is moved over the bytes it read. Containers call value() again with a
 * greater depth, which is how nesting is limited.
 */
#include "vault/json_reader.hpp"

#include <fmt/format.h>

#include "base/json_string.hpp"

namespace tarnwick::vault::json {

std::string at(Pos pos) { return fmt::format(" at line {} column {}", pos.line, pos.column); }

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  base::Result<Value, SyntaxError> run() {
    Value v;
    skip_ws();
    if (!value(v, 0)) return base::err(SyntaxError{error_});
    skip_ws();
    if (i_ < s_.size()) {
      // Steps onto the offending character so that the position names it: for `1 x` the error is
      // at column 3, not 2.
      advance();
      return base::err(SyntaxError{"trailing characters" + at(pos_)});
    }
    return v;
  }

 private:
  // Reports the last character consumed. Callers that object to a character they have only peeked
  // at advance over it first; at the end of the text there is nothing to step over.
  bool fail(std::string what) {
    error_ = std::move(what) + at(pos_);
    return false;
  }

  bool eof() const { return i_ >= s_.size(); }
  // Neither peek() nor advance() checks for the end, so eof() must be ruled out first.
  char peek() const { return s_[i_]; }
  char advance() {
    char c = s_[i_++];
    // A line break leaves column 0, so the next character is column 1. Columns count bytes, so a
    // two-byte UTF-8 character takes two.
    if (c == '\n') {
      ++pos_.line;
      pos_.column = 0;
    } else {
      ++pos_.column;
    }
    return c;
  }

  void skip_ws() {
    while (!eof()) {
      char c = peek();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      advance();
    }
  }

  bool literal(std::string_view word) {
    // A mismatch is reported at the first wrong character: `trap` fails at its third letter, `tru`
    // at the end of the text.
    for (char w : word) {
      if (eof()) return fail("EOF while parsing a value");
      if (advance() != w) return fail("expected value");
    }
    return true;
  }

  // Expects the cursor on the value's first character, with whitespace already skipped. `depth` is
  // the number of containers around this value.
  bool value(Value& v, int depth) {
    if (eof()) return fail("EOF while parsing a value");
    char c = peek();
    switch (c) {
      case '{': return object(v, depth);
      case '[': return array(v, depth);
      case '"': v.type = Value::String; return string(v.text) && mark(v);
      case 't':
        v.type = Value::Bool;
        v.boolean = true;
        return literal("true") && mark(v);
      case 'f': v.type = Value::Bool; return literal("false") && mark(v);
      case 'n': v.type = Value::Null; return literal("null") && mark(v);
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number(v) && mark(v);
        advance();
        return fail("expected value");
    }
  }

  // Must run right after the value's last character is consumed, before whitespace is skipped. It
  // returns true so that it can close a chain of conditions.
  bool mark(Value& v) {
    v.end = pos_;
    return true;
  }

  // Appends to v_text_ and returns false when there was no digit at all, which number() treats as
  // an error after a sign, a point or an exponent.
  bool digits() {
    bool any = false;
    while (!eof() && peek() >= '0' && peek() <= '9') {
      v_text_ += advance();
      any = true;
    }
    return any;
  }

  bool number(Value& v) {
    v_text_.clear();
    bool negative = false;
    if (peek() == '-') {
      negative = true;
      v_text_ += advance();
    }
    if (eof()) return fail("EOF while parsing a value");
    if (peek() == '0') {
      v_text_ += advance();
      // JSON allows no leading zeros, so `0` and `0.5` pass and `01` is refused at the second
      // digit.
      if (!eof() && peek() >= '0' && peek() <= '9') {
        advance();
        return fail("invalid number");
      }
    } else if (!digits()) {
      if (!eof()) advance();
      return fail("invalid number");
    }
    bool integral = true;
    if (!eof() && peek() == '.') {
      integral = false;
      v_text_ += advance();
      if (!digits()) {
        if (!eof()) advance();
        return fail("invalid number");
      }
    }
    if (!eof() && (peek() == 'e' || peek() == 'E')) {
      integral = false;
      v_text_ += advance();
      if (!eof() && (peek() == '+' || peek() == '-')) v_text_ += advance();
      if (!digits()) {
        if (!eof()) advance();
        return fail("invalid number");
      }
    }
    // The literal is kept as written for every number; error texts quote it, and for negative
    // integers and floats it is the sole record of the value.
    v.text = v_text_;
    if (integral) {
      // Integers that do not fit 64 bits are kept as floating point, as they cannot be counts.
      std::uint64_t acc = 0;
      bool fits = true;
      for (char d : std::string_view(v_text_).substr(negative ? 1 : 0)) {
        std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
        // Tests before multiplying, so acc * 10 + digit cannot wrap. With acc at
        // 1844674407370955161, a next digit of 5 gives exactly UINT64_MAX and passes, while 6
        // lowers the limit to ...160 and is refused.
        if (acc > (UINT64_MAX - digit) / 10) {
          fits = false;
          break;
        }
        acc = acc * 10 + digit;
      }
      if (fits && !negative) {
        v.type = Value::UInt;
        v.uint = acc;
        return true;
      }
      // Negative integers are accepted down to -2^63; anything lower falls through to Float. `-0`
      // becomes the unsigned 0, so it passes wherever a count is expected.
      if (fits && negative && acc <= (std::uint64_t{1} << 63)) {
        v.type = acc == 0 ? Value::UInt : Value::NegInt;
        v.uint = 0;
        return true;
      }
    }
    v.type = Value::Float;
    return true;
  }

  bool string(std::string& out) {
    out.clear();
    auto r = base::decode_json_string(s_, i_, out);
    // The position moves over every byte the decoder read, so a raw line break that ends a
    // string counts as a new line, as in the rest of the file.
    const std::size_t stop = r ? *r : r.error().end;
    while (i_ < stop) advance();
    if (r) return true;
    using F = base::JsonStringFault;
    switch (r.error().fault) {
      case F::unterminated:
      case F::short_hex: return fail("EOF while parsing a string");
      case F::control_character:
        return fail("control character (\\u0000-\\u001F) found while parsing a string");
      case F::bad_escape:
      case F::short_bad_hex: return fail("invalid escape");
      case F::lone_surrogate: return fail("lone leading surrogate in hex escape");
      case F::unpaired_high: return fail("unexpected end of hex escape");
    }
    return fail("invalid escape");
  }

  bool array(Value& v, int depth) {
    // The root has depth 0, so 64 nested containers are accepted and the 65th is refused. The
    // check comes before the bracket is consumed or any recursion starts.
    if (depth >= kMaxDepth) return fail("recursion limit exceeded");
    advance();
    v.type = Value::Array;
    skip_ws();
    if (eof()) return fail("EOF while parsing a list");
    if (peek() == ']') {
      advance();
      return mark(v);
    }
    while (true) {
      Value item;
      if (!value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      skip_ws();
      if (eof()) return fail("EOF while parsing a list");
      char c = advance();
      if (c == ']') return mark(v);
      if (c != ',') return fail("expected `,` or `]`");
      skip_ws();
      // Looks past the comma so that `[1,]` is reported as a trailing comma and not as a missing
      // value. If the text ends here, value() reports it.
      if (!eof() && peek() == ']') {
        advance();
        return fail("trailing comma");
      }
    }
  }

  bool object(Value& v, int depth) {
    if (depth >= kMaxDepth) return fail("recursion limit exceeded");
    advance();
    v.type = Value::Object;
    skip_ws();
    if (eof()) return fail("EOF while parsing an object");
    if (peek() == '}') {
      advance();
      return mark(v);
    }
    while (true) {
      skip_ws();
      // Also catches text that ends right after a comma, since the loop comes back here.
      if (eof()) return fail("EOF while parsing an object");
      if (peek() != '"') {
        advance();
        return fail("key must be a string");
      }
      Value::Member m;
      if (!string(m.key)) return false;
      // The position of the key's closing quote, which read_struct uses to report a repeated
      // member.
      m.key_end = pos_;
      skip_ws();
      if (eof()) return fail("EOF while parsing an object");
      if (advance() != ':') return fail("expected `:`");
      skip_ws();
      if (!value(m.value, depth + 1)) return false;
      // Repeated names are appended like others; what a duplicate means is decided by the code
      // that reads the tree.
      v.members.push_back(std::move(m));
      skip_ws();
      if (eof()) return fail("EOF while parsing an object");
      char c = advance();
      if (c == '}') return mark(v);
      if (c != ',') return fail("expected `,` or `}`");
      skip_ws();
      if (!eof() && peek() == '}') {
        advance();
        return fail("trailing comma");
      }
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  Pos pos_;
  std::string error_;
  // Scratch text shared by number() and digits(). number() clears it first, and numbers do not
  // nest, so one buffer is enough.
  std::string v_text_;
};

}  // namespace

base::Result<Value, SyntaxError> parse(std::string_view text) { return Parser(text).run(); }

}  // namespace tarnwick::vault::json
