/*
 * Parses catalogue text into messages and renders their patterns with arguments. Parser makes one
 * forward pass over the source; run() picks an entry by its first character, and parse_pattern,
 * parse_placeable and parse_variants call one another so that a variant can hold a whole pattern.
 * A failure leaves its reason in error_ and returns false up to run(), which records it and
 * resumes at a later line. format() walks the finished elements in the same recursive way, asking
 * choose() for a variant, and to_value() gives numeric keys and arguments the same digit form so
 * that they compare as strings.
 */
#include "i18n/ftl.hpp"

#include <algorithm>
#include <cstddef>

#include "base/hex.hpp"
#include "base/utf8.hpp"

namespace tarnwick::i18n::ftl {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) { return is_alpha(c) || is_digit(c) || c == '_' || c == '-'; }

// While a pattern is parsed, the indentation of its continuation lines is kept apart from its
// text: Fluent removes the indentation common to all of them only once the pattern is complete.
struct Raw {
  enum class Kind : std::uint8_t { text, indent, element };
  Kind kind;
  std::string text;
  std::size_t indent = 0;
  Element element;
};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  Resource run() {
    Resource res;
    while (!eof()) {
      std::size_t start = pos_;
      int line = line_;
      char c = peek();
      if (c == '\n') {
        advance();
      } else if (c == '#') {
        skip_comment();
      } else if (is_alpha(c)) {
        Message m;
        m.line = line;
        if (parse_message(m)) {
          res.messages.push_back(std::move(m));
        } else {
          // Reported at the line where the entry begins, not where parsing stopped; the partly
          // filled message is dropped.
          res.errors.push_back({line, error_});
          skip_junk(start);
        }
      } else if (c == ' ') {
        // An indented line that belongs to no message: blank lines pass, anything else is junk.
        while (peek() == ' ') advance();
        if (peek() != '\n' && !eof()) {
          res.errors.push_back({line, peek() == '.' ? "attributes are not supported"
                                                    : "indented text outside a message"});
          skip_junk(start);
        }
      } else if (c == '-') {
        res.errors.push_back({line, "terms are not supported"});
        skip_junk(start);
      } else {
        res.errors.push_back({line, "expected a message, a comment or a blank line"});
        skip_junk(start);
      }
    }
    return res;
  }

 private:
  bool eof() const { return pos_ >= s_.size(); }
  // Gives '\0' past the end, which stops the scanning loops without a separate eof() test. A NUL
  // in the source looks the same, so parse_pattern asks eof() as well.
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
  }
  void advance() {
    if (s_[pos_] == '\n') ++line_;
    ++pos_;
  }
  bool fail(std::string what) {
    error_ = std::move(what);
    return false;
  }

  void skip_line() {
    while (!eof() && peek() != '\n') advance();
    if (!eof()) advance();
  }

  void skip_comment() {
    std::size_t hashes = 0;
    while (peek(hashes) == '#') ++hashes;
    skip_line();
  }

  // After an error, drop lines up to the next one that can start an entry.
  void skip_junk(std::size_t start) {
    // Nothing was consumed, so the current line has to go first: a '-' here would pass the test
    // below at once and run() would meet the same line forever. It also makes sure that pos_ - 1
    // exists.
    if (pos_ == start) skip_line();
    while (!eof()) {
      // In the middle of a line a letter is only leftover text, not the start of an entry.
      if (s_[pos_ - 1] != '\n') {
        skip_line();
        continue;
      }
      char c = peek();
      if (is_alpha(c) || c == '#' || c == '-') return;
      skip_line();
    }
  }

  void skip_inline_blank() {
    while (peek() == ' ') advance();
  }

  // Blank space that may span lines, inside placeables.
  void skip_blank() {
    while (peek() == ' ' || peek() == '\n' || peek() == '\r') advance();
  }

  bool parse_message(Message& m) {
    while (is_ident_char(peek())) m.id += s_[pos_++];
    skip_inline_blank();
    if (peek() != '=') return fail("expected \"=\" after the message id");
    advance();
    if (!parse_pattern(m.value)) return false;
    if (m.value.empty()) return fail("message without a value");
    return true;
  }

  // Does the line at pos_ (just after a line end) continue the pattern? It must be indented and
  // start with none of the characters that open a variant, an attribute or close a placeable.
  // Blank lines in between continue it only if such a line follows.
  bool continues(std::size_t& blank_lines, std::size_t& indent) const {
    std::size_t p = pos_;
    blank_lines = 0;
    for (;;) {
      std::size_t q = p;
      while (q < s_.size() && s_[q] == ' ') ++q;
      indent = q - p;
      if (q < s_.size() && s_[q] == '\r') ++q;
      if (q < s_.size() && s_[q] == '\n') {
        ++blank_lines;
        p = q + 1;
        continue;
      }
      if (q >= s_.size() || indent == 0) return false;
      char c = s_[q];
      return c != '[' && c != '*' && c != '.' && c != '}';
    }
  }

  // Works in two passes: the loop collects raw pieces, then indents are cut by the common width,
  // the tail is trimmed and neighbouring texts are joined into out. With "x" indented by 4 on the
  // line after "=" and "y" by 6 below it, the common indent is 4, so the value is "x", a line end,
  // two spaces and "y".
  bool parse_pattern(std::vector<Element>& out) {
    std::vector<Raw> raw;
    skip_inline_blank();
    bool first_line = true;
    for (;;) {
      char c = peek();
      if (eof()) break;
      if (c == '\r' && peek(1) == '\n') {
        advance();
        c = '\n';
      }
      if (c == '\n') {
        std::size_t save_pos = pos_;
        int save_line = line_;
        advance();
        std::size_t blank_lines = 0, indent = 0;
        if (!continues(blank_lines, indent)) {
          // Going back to the line end leaves it for parse_variants, which needs one before each
          // variant, or for run(); the line count has to go back with it.
          pos_ = save_pos;
          line_ = save_line;
          break;
        }
        // A pattern that begins on the line after "=" starts with that line, not a line end.
        if (!(first_line && raw.empty()))
          raw.push_back({Raw::Kind::text, std::string(1 + blank_lines, '\n')});
        for (std::size_t i = 0; i < blank_lines; ++i) skip_line();
        while (peek() == ' ') advance();
        raw.push_back({Raw::Kind::indent, {}, indent});
        first_line = false;
        continue;
      }
      if (c == '{') {
        Element e;
        if (!parse_placeable(e)) return false;
        raw.push_back({Raw::Kind::element, {}, 0, std::move(e)});
        continue;
      }
      if (c == '}') return fail("unbalanced \"}\" in text; write {\"}\"} for a literal brace");
      std::string text;
      while (!eof() && peek() != '{' && peek() != '}' && peek() != '\n' &&
             !(peek() == '\r' && peek(1) == '\n'))
        text += s_[pos_++];
      raw.push_back({Raw::Kind::text, std::move(text)});
    }
    // Text on the same line as "=" has no indent piece and so does not count. Without continuation
    // lines this stays at SIZE_MAX and is never subtracted.
    std::size_t common = SIZE_MAX;
    for (const auto& r : raw)
      if (r.kind == Raw::Kind::indent) common = std::min(common, r.indent);
    for (auto& r : raw) {
      if (r.kind == Raw::Kind::indent) {
        r.kind = Raw::Kind::text;
        r.text.assign(r.indent - common, ' ');
      }
    }
    // Trailing blanks of the last text are not part of the pattern.
    while (!raw.empty() && raw.back().kind == Raw::Kind::text) {
      // Only plain text is trimmed: a closing {" "} is an element and stops the loop, so its space
      // survives. A text emptied here is removed and the one before it is trimmed in turn.
      auto& t = raw.back().text;
      while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r')) t.pop_back();
      if (!t.empty()) break;
      raw.pop_back();
    }
    for (auto& r : raw) {
      if (r.kind == Raw::Kind::element) {
        out.push_back(std::move(r.element));
      } else if (!r.text.empty()) {
        if (!out.empty() && out.back().kind == Element::Kind::text)
          out.back().text += r.text;
        else
          out.push_back({Element::Kind::text, std::move(r.text)});
      }
    }
    return true;
  }

  // Sets no error_ on failure; the caller reports what it expected.
  bool parse_identifier(std::string& out) {
    if (!is_alpha(peek())) return false;
    while (is_ident_char(peek())) out += s_[pos_++];
    return true;
  }

  bool parse_string_literal(std::string& out) {
    advance();  // opening quote
    for (;;) {
      if (eof() || peek() == '\n') return fail("unterminated string literal");
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = eof() ? '\0' : s_[pos_++];
      if (e == '"' || e == '\\') {
        out += e;
      } else if (e == 'u' || e == 'U') {
        std::size_t len = e == 'u' ? 4 : 6;
        std::uint32_t cp = 0;
        for (std::size_t i = 0; i < len; ++i) {
          int d = base::hex_digit(peek());
          if (d < 0) return fail("bad unicode escape in string literal");
          cp = cp * 16 + static_cast<std::uint32_t>(d);
          advance();
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
          return fail("unicode escape out of range");
        base::append_utf8(out, cp);
      } else {
        return fail("unknown escape in string literal");
      }
    }
  }

  // On success pos_ is just after the closing brace. The argument name goes into e.text for a
  // plain variable and for a selection alike.
  bool parse_placeable(Element& e) {
    advance();  // "{"
    skip_blank();
    char c = peek();
    if (c == '"') {
      e.kind = Element::Kind::text;
      if (!parse_string_literal(e.text)) return false;
    } else if (c == '$') {
      advance();
      if (!parse_identifier(e.text)) return fail("expected an argument name after \"$\"");
      e.kind = Element::Kind::variable;
      skip_blank();
      if (peek() == '-' && peek(1) == '>') {
        pos_ += 2;
        e.kind = Element::Kind::select;
        if (!parse_variants(e)) return false;
      }
    } else if (c == '{') {
      return fail("nested placeables are not supported");
    } else if (c == '-') {
      return fail("term references are not supported");
    } else if (is_digit(c)) {
      return fail("number literals are not supported");
    } else if (is_alpha(c)) {
      return fail("message references and functions are not supported");
    } else {
      return fail("expected an argument or a string literal in the placeable");
    }
    skip_blank();
    if (peek() != '}') return fail("expected \"}\" to close the placeable");
    advance();
    return true;
  }

  // Each variant starts on a new line, and so does the brace after the last one: on the line of a
  // variant's text it would fail in parse_pattern as unbalanced. The brace itself is left for
  // parse_placeable to check.
  bool parse_variants(Element& e) {
    bool have_default = false;
    for (;;) {
      skip_inline_blank();
      if (peek() == '\r') advance();
      if (peek() != '\n') break;
      advance();
      skip_blank();
      bool is_default = false;
      if (peek() == '*') {
        is_default = true;
        advance();
      }
      if (peek() != '[') {
        if (is_default) return fail("expected \"[\" after \"*\"");
        break;
      }
      advance();
      skip_inline_blank();
      Variant v;
      if (is_digit(peek())) {
        v.numeric = true;
        while (is_digit(peek())) v.key += s_[pos_++];
        // Reduced to the form arguments have, so [007] matches 7 and counts as a repeat of [7].
        v.key = to_value(v.key).text;
      } else if (!parse_identifier(v.key)) {
        return fail("expected a variant key");
      }
      skip_inline_blank();
      if (peek() != ']') return fail("expected \"]\" after the variant key");
      advance();
      if (!parse_pattern(v.value)) return false;
      // Comparing the text alone is enough, as a numeric key starts with a digit and an identifier
      // with a letter.
      for (const auto& other : e.variants)
        if (other.key == v.key) return fail("variant key repeated: " + v.key);
      if (is_default) {
        if (have_default) return fail("more than one default variant");
        have_default = true;
        e.default_variant = e.variants.size();
      }
      e.variants.push_back(std::move(v));
    }
    if (e.variants.empty()) return fail("a selection needs variants");
    if (!have_default) return fail("a selection needs a default variant marked \"*\"");
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

// The recursion shares out, so a name met in an outer pattern is not added again by a variant.
void collect_arguments(const std::vector<Element>& pattern, std::vector<std::string>& out) {
  for (const auto& e : pattern) {
    if (e.kind == Element::Kind::text) continue;
    if (std::find(out.begin(), out.end(), e.text) == out.end()) out.push_back(e.text);
    for (const auto& v : e.variants) collect_arguments(v.value, out);
  }
}

const Value* find_arg(const Args& args, std::string_view name) {
  const Value* found = nullptr;
  for (const auto& [n, v] : args)
    if (n == name) found = &v;  // the last one given wins
  return found;
}

// A number tries the exact numeric keys first and its plural category second: with [1] and [one]
// both present, 1 takes [1]. A text value matches identifier keys only, so "7" passed as text
// skips [7]. The last line needs default_variant to be a valid index, which parse_variants ensures
// by refusing a selection without a default.
const Variant& choose(const Element& e, const Value* v, PluralRule plural) {
  if (v != nullptr) {
    if (v->number) {
      for (const auto& var : e.variants)
        if (var.numeric && var.key == v->text) return var;
      std::string_view category = plural(v->text);
      for (const auto& var : e.variants)
        if (!var.numeric && var.key == category) return var;
    } else {
      for (const auto& var : e.variants)
        if (!var.numeric && var.key == v->text) return var;
    }
  }
  return e.variants[e.default_variant];
}

}  // namespace

Resource parse(std::string_view source) {
  // A byte-order mark says nothing about the content.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  return Parser(source).run();
}

std::vector<std::string> arguments_of(const std::vector<Element>& pattern) {
  std::vector<std::string> out;
  collect_arguments(pattern, out);
  return out;
}

// Appends to out without clearing it, which lets a chosen variant's pattern be written in place by
// recursion with the same arguments.
void format(const std::vector<Element>& pattern, const Args& args, PluralRule plural,
            std::string& out) {
  for (const auto& e : pattern) {
    switch (e.kind) {
      case Element::Kind::text: out += e.text; break;
      case Element::Kind::variable:
        if (const Value* v = find_arg(args, e.text)) {
          out += v->text;
        } else {
          out += "{$";
          out += e.text;
          out += '}';
        }
        break;
      case Element::Kind::select:
        format(choose(e, find_arg(args, e.text), plural).value, args, plural, out);
        break;
    }
  }
}

// A sign or a decimal point makes the value text, so "-1" and "1.5" are printed as given and never
// reach a plural rule.
Value to_value(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit))
    return {false, std::string(text)};
  std::size_t first = text.find_first_not_of('0');
  return {true,
          first == std::string_view::npos ? std::string("0") : std::string(text.substr(first))};
}

// Needs canonical digits: "01" would count as "other".
std::string_view plural_english(std::string_view digits) { return digits == "1" ? "one" : "other"; }

// Gives one category for every number, so a [one] variant is not chosen by count.
std::string_view plural_none(std::string_view) { return "other"; }

}  // namespace tarnwick::i18n::ftl
