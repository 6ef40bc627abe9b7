/*
 * Edits TOML by rescanning the current text for each question or change and splicing new bytes in
 * at the offsets found. Scanner walks the text once and fills a Scan with one Section per header
 * and an Entry for each key that has a path, noting where keys, values and braces begin and end.
 * Document's methods look a path up in that Scan and turn it into at most one change of text_.
 * Offsets go stale with that change, so no Scan outlives the call that made it. Values are
 * measured rather than interpreted, while keys are decoded so that paths compare by meaning.
 */
#include "config/toml_edit.hpp"

#include <algorithm>
#include <cstdint>

#include "base/hex.hpp"
#include "base/utf8.hpp"
#include "config/toml_text.hpp"

namespace tarnwick::config::toml_edit {
namespace {

// All positions are byte offsets into the scanned text, and an end is one past the last byte.
// Inline table members leave line_start and line_end at 0, so check nested before using them.
struct Entry {
  Path path;
  size_t line_start = 0;
  size_t key_start = 0;
  size_t value_start = 0;
  size_t value_end = 0;
  size_t line_end = 0;  // after the line break that ends the entry (top-level entries)
  bool nested = false;  // a member of an inline table
  bool inline_table = false;
  size_t open_brace = 0;  // of the value, when it is an inline table
  size_t close_brace = 0;
  size_t parent_open = 0;  // of the containing inline table, for members
  size_t parent_close = 0;
  size_t parent_members = 0;
  // An index into Scan::sections rather than a pointer, since that vector still grows while
  // entries are recorded.
  size_t section = 0;
  bool in_array = false;  // under a [[table]], whose keys have no single path
};

// The first section is the root, with an empty path. Its last_end stays 0 until a root key is
// read, so the first root key of a file goes to the very top, above leading comments.
struct Section {
  Path path;
  bool array = false;
  size_t last_end = 0;  // where a new key of this section goes
  bool in_array = false;
};

struct Scan {
  std::vector<Section> sections;
  std::vector<Entry> entries;
};

// Thrown from any depth of the scanner and caught only in scan(), which turns it into an empty
// result.
struct Unreadable {};

// Compares whole segments, so a.bc does not start with a.b. A path starts with itself and with the
// empty path.
bool starts_with(const Path& p, const Path& prefix) {
  return prefix.size() <= p.size() && std::equal(prefix.begin(), prefix.end(), p.begin());
}

// Good for one run: the cursor is never set back, and the text is held by reference and must
// outlive the scanner.
class Scanner {
 public:
  explicit Scanner(const std::string& t) : s_(t) {}

  Scan run() {
    Scan out;
    out.sections.push_back(Section{});
    size_t current = 0;
    while (pos_ < s_.size()) {
      size_t line_start = pos_;
      skip_ws();
      if (at_eol()) {
        eat_eol();
        continue;
      }
      if (peek() == '#') {
        skip_comment();
        eat_eol();
        continue;
      }
      if (peek() == '[') {
        bool array = peek(1) == '[';
        pos_ += array ? 2 : 1;
        Section sec;
        sec.path = key();
        sec.array = array;
        expect(']');
        if (array) expect(']');
        end_of_line();
        sec.last_end = pos_;
        // Compares with earlier sections only, as a header belongs to an array of tables opened
        // above it. After [[srv]], the section [srv.tls] is marked too, since its keys exist once
        // per element.
        for (const auto& other : out.sections) {
          if (other.array && starts_with(sec.path, other.path)) sec.in_array = true;
        }
        if (array) sec.in_array = true;
        out.sections.push_back(std::move(sec));
        current = out.sections.size() - 1;
        continue;
      }
      Entry e;
      e.line_start = line_start;
      e.key_start = pos_;
      e.section = current;
      e.in_array = out.sections[current].in_array;
      // Entries carry the full path from the root: `b.c = 1` under [a] is recorded as a, b, c.
      e.path = out.sections[current].path;
      for (auto& seg : key()) e.path.push_back(std::move(seg));
      expect('=');
      skip_ws();
      value(e, out);
      end_of_line();
      e.line_end = pos_;
      // Moves the insertion point past each key, so comments and blank lines after the last key
      // stay below a key added later.
      out.sections[current].last_end = pos_;
      // Pushed after value() has recorded any inline members, so members stand before their owner
      // in the list.
      out.entries.push_back(std::move(e));
    }
    return out;
  }

 private:
  // Reads as a NUL past the end, which lets callers look ahead without checking bounds themselves.
  char peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  bool at_end() const { return pos_ >= s_.size(); }
  bool at_eol() const { return at_end() || peek() == '\n' || (peek() == '\r' && peek(1) == '\n'); }
  void eat_eol() {
    if (peek() == '\r') ++pos_;
    if (peek() == '\n') ++pos_;
  }
  void skip_ws() {
    while (peek() == ' ' || peek() == '\t') ++pos_;
  }
  void skip_comment() {
    if (peek() != '#') return;
    while (!at_end() && peek() != '\n') ++pos_;
    // Steps back over the carriage return so that at_eol() and eat_eol() see a CRLF break as a
    // whole.
    if (pos_ > 0 && s_[pos_ - 1] == '\r') --pos_;
  }
  void skip_blank() {  // white space, line breaks and comments, as allowed inside arrays
    for (;;) {
      skip_ws();
      if (peek() == '#') skip_comment();
      if (peek() == '\n' || (peek() == '\r' && peek(1) == '\n')) {
        eat_eol();
        continue;
      }
      return;
    }
  }
  void expect(char c) {
    skip_ws();
    if (peek() != c) throw Unreadable{};
    ++pos_;
  }
  // Only blanks and a comment may follow a value or header on its line. The end of the text counts
  // as a line end, so a last line without a break is accepted.
  void end_of_line() {
    skip_ws();
    skip_comment();
    if (!at_eol()) throw Unreadable{};
    eat_eol();
  }

  // Splits at dots outside quotes: `a . "b.c"` gives the two segments a and b.c.
  Path key() {
    Path out;
    for (;;) {
      skip_ws();
      out.push_back(segment());
      skip_ws();
      if (peek() != '.') return out;
      ++pos_;
    }
  }

  // Returns the segment without its quotes, so a, 'a' and "a" all match the same path.
  // Single-quoted keys have no escapes and are copied as they are.
  std::string segment() {
    char c = peek();
    if (c == '"') return basic_string();
    if (c == '\'') {
      size_t end = s_.find('\'', pos_ + 1);
      if (end == std::string::npos) throw Unreadable{};
      std::string out = s_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return out;
    }
    size_t start = pos_;
    while ((peek() >= 'a' && peek() <= 'z') || (peek() >= 'A' && peek() <= 'Z') ||
           (peek() >= '0' && peek() <= '9') || peek() == '-' || peek() == '_') {
      ++pos_;
    }
    if (start == pos_) throw Unreadable{};
    return s_.substr(start, pos_ - start);
  }

  std::string basic_string() {
    ++pos_;  // opening quote
    std::string out;
    for (;;) {
      if (at_end() || peek() == '\n') throw Unreadable{};
      char c = s_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = peek();
      ++pos_;
      switch (e) {
        case 'b': out += '\b'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'f': out += '\f'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'u':
        case 'U': {
          size_t len = e == 'u' ? 4 : 8;
          // Checked before the loop, which indexes the text directly. Eight hex digits fill the 32
          // bits of cp exactly, so the sum cannot overflow.
          if (pos_ + len > s_.size()) throw Unreadable{};
          uint32_t cp = 0;
          for (size_t i = 0; i < len; ++i) {
            int d = base::hex_digit(s_[pos_ + i]);
            if (d < 0) throw Unreadable{};
            cp = cp * 16 + static_cast<uint32_t>(d);
          }
          // Surrogates and numbers past U+10FFFF are not Unicode scalar values and have no valid
          // UTF-8 form.
          if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Unreadable{};
          pos_ += len;
          base::append_utf8(out, cp);
          break;
        }
        default: throw Unreadable{};
      }
    }
  }

  // Skips a string value of any of the four forms.
  void string_value() {
    char q = peek();
    // An empty string has two quotes but no third, so it takes the single-line path and ends at
    // its second quote.
    bool multi = peek(1) == q && peek(2) == q;
    if (!multi) {
      ++pos_;
      for (;;) {
        if (at_end() || peek() == '\n') throw Unreadable{};
        char c = s_[pos_++];
        if (c == q) return;
        // Steps over the escaped byte, or \" would end the string early. Single-quoted strings
        // have no escapes, so a backslash there is plain text.
        if (c == '\\' && q == '"') ++pos_;
      }
    }
    pos_ += 3;
    for (;;) {
      if (at_end()) throw Unreadable{};
      if (q == '"' && peek() == '\\') {
        pos_ += 2;
        continue;
      }
      if (peek() == q && peek(1) == q && peek(2) == q) {
        pos_ += 3;
        // Up to two more quotes belong to the content: """a""""" ends after five.
        for (int i = 0; i < 2 && peek() == q; ++i) ++pos_;
        return;
      }
      ++pos_;
    }
  }

  // Finds only where a number, date or boolean ends and does not check that it is one. A space
  // normally ends it, hence the special case for a date followed by a time.
  void scalar() {
    size_t start = pos_;
    auto stop = [&](char c) {
      return c == '\0' || c == ' ' || c == '\t' || c == ',' || c == ']' || c == '}' || c == '#' ||
             c == '\n' || c == '\r';
    };
    while (!stop(peek())) ++pos_;
    // A date and a time may be separated by a space: 1979-05-27 07:32:00.
    if (pos_ - start == 10 && s_[start + 4] == '-' && s_[start + 7] == '-' && peek() == ' ' &&
        peek(1) >= '0' && peek(1) <= '9' && peek(3) == ':') {
      ++pos_;
      while (!stop(peek())) ++pos_;
    }
    // Nothing stood where a value was due, as in `a =` with an empty rest of line.
    if (start == pos_) throw Unreadable{};
  }

  // Parses a value; members of inline tables are recorded as entries of their own when `owner`
  // names a key path (values inside arrays have none).
  void value(Entry& owner, Scan& out, bool addressable = true) {
    // Bounds the recursion, since each nested array or inline table calls value() again. The count
    // is not restored on a throw, which ends the whole scan anyway.
    if (++depth_ > 300) throw Unreadable{};  // beyond what the parser accepts
    owner.value_start = pos_;
    char c = peek();
    if (c == '"' || c == '\'') {
      string_value();
    } else if (c == '[') {
      ++pos_;
      for (;;) {
        // Also runs after a comma, so the closing bracket is accepted there and `[1, 2,]` is read.
        skip_blank();
        if (peek() == ']') {
          ++pos_;
          break;
        }
        // A throwaway owner that only receives offsets. Passing false carries down, so inline
        // tables inside an array record no members at any depth.
        Entry element;
        value(element, out, false);
        skip_blank();
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        if (peek() != ']') throw Unreadable{};
      }
    } else if (c == '{') {
      owner.inline_table = true;
      owner.open_brace = pos_;
      ++pos_;
      // Held back until the closing brace, because each member needs that position and the final
      // member count.
      std::vector<Entry> members;
      skip_blank();
      if (peek() != '}') {
        for (;;) {
          // A key must follow each comma here, so a trailing comma makes the text unreadable,
          // unlike in an array.
          skip_blank();
          Entry m;
          m.key_start = pos_;
          m.nested = true;
          m.path = owner.path;
          m.section = owner.section;
          m.in_array = owner.in_array;
          for (auto& seg : key()) m.path.push_back(std::move(seg));
          expect('=');
          skip_ws();
          value(m, out, addressable);
          members.push_back(std::move(m));
          skip_blank();
          if (peek() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      }
      if (peek() != '}') throw Unreadable{};
      owner.close_brace = pos_;
      ++pos_;
      if (addressable) {
        for (auto& m : members) {
          m.parent_open = owner.open_brace;
          m.parent_close = owner.close_brace;
          m.parent_members = members.size();
          out.entries.push_back(std::move(m));
        }
      }
    } else {
      scalar();
    }
    owner.value_end = pos_;
    --depth_;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int depth_ = 0;
};

std::optional<Scan> scan(const std::string& text) {
  try {
    return Scanner(text).run();
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

// Skips keys under arrays of tables, where one path could mean several values. The pointer is into
// sc and lives only as long as it does.
const Entry* find(const Scan& sc, const Path& path) {
  for (const auto& e : sc.entries) {
    if (!e.in_array && e.path == path) return &e;
  }
  return nullptr;
}

// Writes the segments from index `from` on, so a key can be given relative to the section or
// inline table that holds it.
std::string dotted(const Path& path, size_t from) {
  std::string out;
  for (size_t i = from; i < path.size(); ++i) {
    if (i > from) out += '.';
    out += toml_text::key(path[i]);
  }
  return out;
}

// Gives the offset of the break itself, before the carriage return of a CRLF, or the text's size
// on a last line without one.
size_t line_break_at(const std::string& s, size_t from) {
  size_t nl = s.find('\n', from);
  if (nl == std::string::npos) return s.size();
  return nl > from && s[nl - 1] == '\r' ? nl - 1 : nl;
}

}  // namespace

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é counts once.
size_t width(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// The scan serves only as a check here and is dropped.
std::optional<Document> Document::parse(std::string text) {
  if (!scan(text)) return std::nullopt;
  return Document(std::move(text));
}

// True for keys, including one that holds an inline table, but false for a table known only by its
// header.
bool Document::contains(const Path& path) const {
  auto sc = scan(text_);
  return sc && find(*sc, path) != nullptr;
}

// The order of the cases matters: an existing key is replaced first, then conflicts are ruled out,
// and only then is a place for a new key sought. Blocked is returned before any change, so the
// text is then untouched. The value is spliced in unchecked and must be valid TOML, or the next
// scan may fail.
Document::Put Document::put(const Path& path, std::string_view value) {
  auto sc = scan(text_);
  // An empty path must stop here, as the code below takes path.size() - 1 and path.end() - 1.
  if (!sc || path.empty()) return Put::Blocked;

  if (const Entry* e = find(*sc, path)) {
    std::string old = text_.substr(e->value_start, e->value_end - e->value_start);
    size_t eol = line_break_at(text_, e->value_end);
    std::string suffix = text_.substr(e->value_end, eol - e->value_end);
    size_t hash = suffix.find('#');
    // Members are left out because the rest of their line can hold other members and the closing
    // brace. Only plain spaces before the # count; after a tab just the value is replaced.
    bool trailing_comment =
        !e->nested && hash != std::string::npos && suffix.find_first_not_of(' ') == hash;
    if (trailing_comment) {
      // A value that spanned lines has no column to keep; its comment keeps its spacing.
      long room = old.find('\n') != std::string::npos
                      ? static_cast<long>(hash)
                      : static_cast<long>(hash) + static_cast<long>(width(old)) -
                            static_cast<long>(width(value));
      // With `port = 80   # web` and the value 8080, room is 3 + 2 - 4 = 1 and the comment keeps
      // its column. With 80800 room would be 0, so one space is kept and the comment moves right.
      std::string rebuilt(static_cast<size_t>(std::max(room, 1L)), ' ');
      rebuilt += suffix.substr(hash);
      text_.replace(e->value_start, eol - e->value_start, std::string(value) + rebuilt);
    } else {
      text_.replace(e->value_start, e->value_end - e->value_start, value);
    }
    return Put::Done;
  }

  // A table cannot be overwritten by a value.
  for (const auto& s : sc->sections) {
    if (s.path == path) return Put::Blocked;
  }
  // Catches tables that dotted keys or inline members imply: `a.b = 1` makes a a table, so a
  // cannot be set to a value.
  for (const auto& e : sc->entries) {
    if (!e.in_array && e.path.size() > path.size() && starts_with(e.path, path))
      return Put::Blocked;
  }

  // A value on the way: an inline table takes the key as a member; anything else blocks.
  for (size_t n = path.size() - 1; n >= 1; --n) {
    Path prefix(path.begin(), path.begin() + static_cast<long>(n));
    const Entry* owner = find(*sc, prefix);
    if (!owner) continue;
    if (!owner->inline_table) return Put::Blocked;
    std::string member = dotted(path, n) + " = " + std::string(value);
    std::string inner =
        text_.substr(owner->open_brace + 1, owner->close_brace - owner->open_brace - 1);
    if (inner.find_first_not_of(" \t") == std::string::npos) {
      text_.replace(owner->open_brace, owner->close_brace - owner->open_brace + 1,
                    "{ " + member + " }");
    } else {
      // Goes back over the blanks before the brace, so `{ a = 1 }` becomes `{ a = 1, b = 2 }`.
      size_t last = owner->close_brace;
      while (last > owner->open_brace + 1 && (text_[last - 1] == ' ' || text_[last - 1] == '\t')) {
        --last;
      }
      text_.insert(last, ", " + member);
    }
    return Put::Done;
  }

  for (const auto& s : sc->sections) {
    // Such a path does not say which element of the array is meant.
    if (s.array && starts_with(path, s.path)) return Put::Blocked;
  }

  Path parent(path.begin(), path.end() - 1);
  // The text before `at` lacks a line break only when the section ends in an unfinished last line;
  // the new key must not be glued to it.
  auto insert_line = [&](size_t at, const std::string& line) {
    if (at > 0 && text_[at - 1] != '\n')
      text_.insert(at, "\n" + line + "\n");
    else
      text_.insert(at, line + "\n");
  };

  // For a key of one segment the parent is empty and matches the root section, so such a key never
  // gets past this loop.
  for (const auto& s : sc->sections) {
    if (!s.array && !s.in_array && s.path == parent) {
      insert_line(s.last_end, dotted(path, path.size() - 1) + " = " + std::string(value));
      return Put::Done;
    }
  }
  // The table exists through dotted keys of an enclosing section: add one more there.
  const Section* host = nullptr;
  // With `a.b = 1` at the root and no [a] header, a.c is added as a dotted key beside it, since a
  // later [a] would define the table twice. Among several candidate sections the one with the
  // longest path wins, which keeps the written key shortest.
  for (const auto& e : sc->entries) {
    if (e.in_array || e.nested || !starts_with(e.path, parent)) continue;
    const Section& s = sc->sections[e.section];
    if (s.path.size() < parent.size() && (!host || s.path.size() > host->path.size())) host = &s;
  }
  if (host) {
    insert_line(host->last_end, dotted(path, host->path.size()) + " = " + std::string(value));
    return Put::Done;
  }
  // A new section at the end; its parents stay implicit, so no empty headers appear.
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  if (!text_.empty()) text_ += '\n';
  // The path a.b.c gives the header [a.b] with the key c under it.
  text_ += "[" + dotted(parent, 0) + "]\n" + toml_text::key(path.back()) + " = " +
           std::string(value) + "\n";
  return Put::Done;
}

// Also false when the text cannot be scanned. Tables named only by a header are not entries and
// cannot be removed here.
bool Document::remove(const Path& path) {
  auto sc = scan(text_);
  if (!sc) return false;
  const Entry* e = find(*sc, path);
  if (!e) return false;
  if (!e->nested) {
    // Takes the whole entry, with its indentation, every line of its value and a comment after it;
    // comments on the lines above stay.
    text_.erase(e->line_start, e->line_end - e->line_start);
    return true;
  }
  if (e->parent_members == 1) {
    text_.replace(e->parent_open, e->parent_close - e->parent_open + 1, "{}");
    return true;
  }
  // One comma has to go with the member. From `{ a = 1, b = 2 }`, removing a takes the comma and
  // space after it, and removing b, which has none after it, takes the comma before it.
  size_t start = e->key_start;
  size_t end = e->value_end;
  size_t after = end;
  while (after < e->parent_close && (text_[after] == ' ' || text_[after] == '\t')) ++after;
  if (after < e->parent_close && text_[after] == ',') {
    ++after;
    while (after < e->parent_close && (text_[after] == ' ' || text_[after] == '\t')) ++after;
    end = after;
  } else {
    size_t before = start;
    while (before > e->parent_open + 1 && (text_[before - 1] == ' ' || text_[before - 1] == '\t')) {
      --before;
    }
    if (before > e->parent_open + 1 && text_[before - 1] == ',') start = before - 1;
  }
  text_.erase(start, end - start);
  return true;
}

}  // namespace tarnwick::config::toml_edit
