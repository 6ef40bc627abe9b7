/*
 * Reads JSON text into a tree of Values and writes JSON as indented text. parse() refuses invalid
 * UTF-8 first, then a Parser walks the text by recursive descent, with value() choosing the method
 * by the first character. The Parser's methods share one position and one error, and the first
 * failure ends the parse. Writer builds no tree: its calls append at once, so begin and end calls
 * must balance and each object member needs key() before its value.
 */
#include "config/json_doc.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/json_string.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::json {

const Value* Value::get(std::string_view key) const {
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string Value::where() const {
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

const char* type_name(Value::Type t) {
  switch (t) {
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return "a boolean";
    case Value::Type::Number: return "a number";
    case Value::Type::String: return "a string";
    case Value::Type::Array: return "a list";
    case Value::Type::Object: return "an object";
  }
  return "a value";
}

namespace {

// On success a parsing method leaves pos_ just past what it read. On false error_ is set and the
// callers return at once, so the Value may be half filled.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  base::Result<Value, std::string> run() {
    Value v;
    skip_ws();
    if (!value(v, 0)) return base::err(error_);
    skip_ws();
    if (pos_ < s_.size()) return base::err("text after the document" + here());
    return v;
  }

 private:
  std::string here() const {
    // Columns start at 1 and count bytes, so a two-byte UTF-8 character moves them by two.
    return " at line " + std::to_string(line_) + " column " +
           std::to_string(pos_ - line_start_ + 1);
  }
  bool fail(std::string what) {
    if (error_.empty()) error_ = std::move(what) + here();
    return false;
  }
  // Newlines are counted only here: code that steps over one elsewhere would put later errors on
  // the wrong line.
  void skip_ws() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        line_start_ = pos_ + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++pos_;
    }
  }
  bool literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return fail("unexpected character");
    pos_ += word.size();
    return true;
  }

  bool value(Value& v, int depth) {
    v.line = line_;
    v.column = static_cast<uint32_t>(pos_ - line_start_ + 1);
    if (pos_ >= s_.size()) return fail("unexpected end of the text");
    char c = s_[pos_];
    switch (c) {
      case '{': return object(v, depth + 1);
      case '[': return array(v, depth + 1);
      case '"': v.type = Value::Type::String; return string(v.text);
      case 't':
        v.type = Value::Type::Bool;
        v.boolean = true;
        return literal("true");
      case 'f': v.type = Value::Type::Bool; return literal("false");
      case 'n': v.type = Value::Type::Null; return literal("null");
      default: return number(v);
    }
  }

  bool object(Value& v, int depth) {
    // Bounds the recursion through value(), and with it the stack. The outermost container has
    // depth 1.
    if (depth > kMaxDepth) return fail("nesting deeper than 127 levels");
    v.type = Value::Type::Object;
    ++pos_;
    skip_ws();
    // The empty object is settled here, so that after a comma the loop can insist on a key:
    // `{"a":1,}` fails with "expected a key".
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skip_ws();
      if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a key");
      std::string key;
      // Saved because string() moves pos_ past the key; fail() would report the place after it, so
      // the duplicate error is built by hand.
      uint32_t key_line = line_;
      size_t key_col = pos_ - line_start_ + 1;
      if (!string(key)) return false;
      if (v.get(key)) {
        error_ = "key `" + key + "` given twice at line " + std::to_string(key_line) + " column " +
                 std::to_string(key_col);
        return false;
      }
      skip_ws();
      if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected `:`");
      ++pos_;
      skip_ws();
      Value member;
      if (!value(member, depth)) return false;
      v.members.emplace_back(std::move(key), std::move(member));
      skip_ws();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return fail("expected `,` or `}`");
    }
  }

  bool array(Value& v, int depth) {
    if (depth > kMaxDepth) return fail("nesting deeper than 127 levels");
    v.type = Value::Type::Array;
    ++pos_;
    skip_ws();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      skip_ws();
      Value item;
      if (!value(item, depth)) return false;
      v.items.push_back(std::move(item));
      skip_ws();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return fail("expected `,` or `]`");
    }
  }

  bool string(std::string& out) {
    auto r = base::decode_json_string(s_, pos_, out);
    if (r) {
      pos_ = *r;
      return true;
    }
    const auto& e = r.error();
    using F = base::JsonStringFault;
    // pos_ moves to the fault first, because fail() takes the reported position from it.
    switch (e.fault) {
      case F::unterminated: pos_ = e.at; return fail("unterminated string");
      case F::control_character: pos_ = e.at; return fail("control character in a string");
      case F::bad_escape: pos_ = e.end; return fail("bad escape");
      case F::short_hex:
      case F::short_bad_hex: pos_ = e.at; return fail("incomplete escape");
      case F::lone_surrogate:
      case F::unpaired_high: pos_ = e.at; return fail("lone surrogate");
    }
    return fail("bad escape");
  }

  // Checks the grammar only and keeps the number as text, so no precision is lost and no range is
  // checked here. A leading zero ends the integer part: "01" reads as "0", and run() reports the
  // "1" as text after the document.
  bool number(Value& v) {
    size_t start = pos_;
    auto digit = [&] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (!digit()) return fail("unexpected character");
    if (s_[pos_] == '0') {
      ++pos_;
    } else {
      while (digit()) ++pos_;
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digit()) return fail("bad number");
      while (digit()) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digit()) return fail("bad number");
      while (digit()) ++pos_;
    }
    v.type = Value::Type::Number;
    v.text = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  size_t line_start_ = 0;
  std::string error_;
};

}  // namespace

base::Result<Value, std::string> parse(std::string_view text) {
  if (auto bad = invalid_utf8_at(text)) {
    size_t line_start = text.rfind('\n', *bad == 0 ? 0 : *bad - 1);
    line_start = line_start == std::string_view::npos || *bad == 0 ? 0 : line_start + 1;
    size_t line = 1 + static_cast<size_t>(
                          std::count(text.begin(), text.begin() + static_cast<long>(*bad), '\n'));
    return base::err("the text is not valid UTF-8 at line " + std::to_string(line) + " column " +
                     std::to_string(*bad - line_start + 1));
  }
  return Parser(text).run();
}

void Writer::newline() {
  out_ += '\n';
  out_.append(levels_.size() * 2, ' ');
}

// Puts the comma and line break before a value instead of after the last one, so no trailing comma
// appears. In an object key() takes this step, and after_key_ then keeps the value on the key's
// line.
void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().first) out_ += ',';
  levels_.back().first = false;
  newline();
}

void Writer::begin_object() {
  // The separator belongs to the enclosing level, so it comes before the push.
  before_value();
  out_ += '{';
  levels_.push_back({true, false});
}

// Needs an open level. The pop comes before newline() so that the closing bracket lines up with
// the line that opened it; an empty object stays "{}".
void Writer::end_object() {
  bool empty = levels_.back().first;
  levels_.pop_back();
  if (!empty) newline();
  out_ += '}';
}

void Writer::begin_array() {
  before_value();
  out_ += '[';
  levels_.push_back({true, true});
}

void Writer::end_array() {
  end_object();
  out_.back() = ']';
}

void Writer::key(std::string_view k) {
  before_value();
  string_body(k);
  out_ += ": ";
  after_key_ = true;
}

void Writer::string(std::string_view s) {
  before_value();
  string_body(s);
}

void Writer::string_body(std::string_view s) { base::append_json_string(out_, s); }

void Writer::number(uint64_t v) {
  before_value();
  out_ += std::to_string(v);
}

// to_chars gives the shortest text that reads back as the same float. 3 becomes "3.0", while
// "1e+20" stays as it is. A NaN or infinity still writes its text, which is not JSON, and clears
// ok_.
void Writer::number(float v) {
  before_value();
  if (!std::isfinite(v)) ok_ = false;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  out_ += s;
}

void Writer::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}

void Writer::null() {
  before_value();
  out_ += "null";
}

}  // namespace tarnwick::config::json
