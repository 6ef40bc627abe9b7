/*
 * Reads single TOML nodes into C++ values, or gives a Failure that says what was found and what
 * was expected. Types are not converted: a float is no integer and a number is no string. A
 * Failure starts without a path, and each enclosing reader puts its own key or index in front with
 * `at` while the error travels outwards. The enumeration readers return an index into the caller's
 * list of names, so the order of that list carries the meaning.
 */
#include "config/catalogue_decode.hpp"

#include <limits>
#include <sstream>

namespace tarnwick::config::decode {

namespace {
// Keys are joined with dots and indices attach directly: {"connection", "[0]", "port"} gives
// `connection[0].port`.
std::string joined(const std::vector<std::string>& path) {
  std::string where;
  for (const auto& step : path) {
    if (!where.empty() && step.front() != '[') where += '.';
    where += step;
  }
  return where;
}
}  // namespace

std::string Failure::text() const {
  if (path.empty()) return message;
  return message + " for key `" + joined(path) + "`";
}

// A missing key is not part of the path, so it is added here: path `connection[0]` with field
// `port` gives `connection[0].port`, and an empty path gives just `port`.
ReadFault Failure::fault(uint32_t line) const {
  std::string key = joined(path);
  if (!field.empty()) key += key.empty() ? field : "." + field;
  return ReadFault{kind, std::move(key), 0, line};
}

// Inserts in front because errors are wrapped from the inside out: "[0]" is added first, then
// "connection" before it.
Failure at(Failure f, std::string step) {
  f.path.insert(f.path.begin(), std::move(step));
  return f;
}

std::string describe(const toml::node& n) {
  switch (n.type()) {
    case toml::node_type::integer: return "integer `" + std::to_string(n.as_integer()->get()) + "`";
    case toml::node_type::floating_point: {
      std::ostringstream s;
      s << *n.as_floating_point();
      return "floating point `" + s.str() + "`";
    }
    case toml::node_type::boolean:
      return std::string("boolean `") + (n.as_boolean()->get() ? "true" : "false") + "`";
    case toml::node_type::string: {
      // Quoted with escapes so that the message rewriter can blank the whole text.
      std::string out = "string \"";
      for (char c : n.as_string()->get()) {
        // Without the backslash, a quote inside the value would look like the end of the quoted
        // text: a"b is written as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      return out + "\"";
    }
    case toml::node_type::table: return "map";
    case toml::node_type::array: return "sequence";
    case toml::node_type::date: return "date";
    case toml::node_type::time: return "time";
    case toml::node_type::date_time: return "date-time";
    default: return "value";
  }
}

Failure invalid_type(const toml::node& n, std::string_view expected) {
  return Failure{"invalid type: " + describe(n) + ", expected " + std::string(expected),
                 {},
                 ReadFault::Kind::WrongType};
}

// The absent key goes into `field` and not into the path, so the path still names the enclosing
// record, as in "missing field `port` for key `connection[0]`".
Failure missing(std::string_view field) {
  return Failure{"missing field `" + std::string(field) + "`",
                 {},
                 ReadFault::Kind::Missing,
                 std::string(field)};
}

// The wording depends on the number of names: `a`, then `a` or `b`, then one of `a`, `b`, `c`.
Failure unknown_variant(std::string_view found, std::span<const char* const> names) {
  std::string msg = "unknown variant `" + std::string(found) + "`, expected ";
  if (names.size() == 1) {
    msg += std::string("`") + names[0] + "`";
  } else if (names.size() == 2) {
    msg += std::string("`") + names[0] + "` or `" + names[1] + "`";
  } else {
    msg += "one of ";
    for (size_t i = 0; i < names.size(); ++i) {
      if (i) msg += ", ";
      msg += std::string("`") + names[i] + "`";
    }
  }
  return Failure{std::move(msg), {}, ReadFault::Kind::UnknownName};
}

namespace {

template <class T>
R<T> unsigned_int(const toml::node& n, const char* kind) {
  const auto* v = n.as_integer();
  if (!v) return base::err(invalid_type(n, kind));
  int64_t x = v->get();
  // The sign is tested first, because -1 cast to uint64_t is the largest value and would pass as a
  // u64. For u16, 65535 is accepted and 65536 fails as a bad value, not as a wrong type.
  if (x < 0 || static_cast<uint64_t>(x) > std::numeric_limits<T>::max()) {
    return base::err(
        Failure{"invalid value: integer `" + std::to_string(x) + "`, expected " + kind, {}});
  }
  return static_cast<T>(x);
}

// The comparison is exact, including case, and the first match wins.
std::optional<size_t> index_of(std::string_view s, std::span<const char* const> names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (s == names[i]) return i;
  }
  return std::nullopt;
}

}  // namespace

R<uint64_t> u64(const toml::node& n) { return unsigned_int<uint64_t>(n, "u64"); }
R<uint32_t> u32(const toml::node& n) { return unsigned_int<uint32_t>(n, "u32"); }
R<uint16_t> u16(const toml::node& n) { return unsigned_int<uint16_t>(n, "u16"); }
R<uint8_t> u8(const toml::node& n) { return unsigned_int<uint8_t>(n, "u8"); }

R<std::string> string(const toml::node& n) {
  if (const auto* s = n.as_string()) return s->get();
  return base::err(invalid_type(n, "a string"));
}

// Keeps the text as written: "~" is not expanded and the file need not exist.
R<std::filesystem::path> path(const toml::node& n) {
  if (const auto* s = n.as_string()) return std::filesystem::path(s->get());
  return base::err(invalid_type(n, "path string"));
}

R<bool> boolean(const toml::node& n) {
  if (const auto* b = n.as_boolean()) return b->get();
  return base::err(invalid_type(n, "a boolean"));
}

namespace {
// Stops at the first bad element and drops those already read. If the third one fails, the path
// gets "[2]", and the caller's key then goes in front of it. An empty array gives an empty vector.
template <class T, class F>
R<std::vector<T>> each(const toml::node& n, F&& read) {
  const toml::array* a = n.as_array();
  if (!a) return base::err(invalid_type(n, "a sequence"));
  std::vector<T> out;
  for (size_t i = 0; i < a->size(); ++i) {
    auto r = read(*a->get(i));
    if (!r) return base::err(at(std::move(r).error(), "[" + std::to_string(i) + "]"));
    out.push_back(std::move(*r));
  }
  return out;
}
}  // namespace

R<std::vector<std::string>> strings(const toml::node& n) {
  return each<std::string>(n, [](const toml::node& e) { return string(e); });
}

R<std::vector<std::filesystem::path>> paths(const toml::node& n) {
  return each<std::filesystem::path>(n, [](const toml::node& e) { return path(e); });
}

R<size_t> identifier(const toml::node& n, std::span<const char* const> names) {
  const auto* s = n.as_string();
  if (!s) return base::err(invalid_type(n, "variant identifier"));
  if (auto i = index_of(s->get(), names)) return *i;
  return base::err(unknown_variant(s->get(), names));
}

// With `key` among the names, both the text "key" and the table { key = {} } give its index.
R<size_t> variant_or_map(const toml::node& n, std::span<const char* const> names) {
  if (const auto* s = n.as_string()) {
    if (auto i = index_of(s->get(), names)) return *i;
    return base::err(unknown_variant(s->get(), names));
  }
  const toml::table* t = n.as_table();
  if (!t) return base::err(invalid_type(n, "string or map"));
  // An empty table names no variant and one with two keys is ambiguous, so both fail. This also
  // guarantees that the `cbegin` below points at an entry.
  if (t->size() != 1) {
    return base::err(Failure{"invalid value: map, expected map with a single key", {}});
  }
  auto first = t->cbegin();
  const std::string k(first->first.str());
  const toml::node& v = first->second;
  auto i = index_of(k, names);
  // The name is checked before its value, so a table with both wrong is reported as an unknown
  // variant.
  if (!i) return base::err(unknown_variant(k, names));
  const toml::table* unit = v.as_table();
  if (!unit || !unit->empty()) return base::err(invalid_type(v, "unit variant"));
  return *i;
}

// Accepts what `variant_or_map` does and also { name = [] }. Empty and crowded tables get separate
// messages here.
R<size_t> unit_variant(const toml::node& n, std::span<const char* const> names) {
  if (const auto* s = n.as_string()) {
    if (auto i = index_of(s->get(), names)) return *i;
    return base::err(unknown_variant(s->get(), names));
  }
  const toml::table* t = n.as_table();
  if (!t) {
    // This text is fixed and does not describe the node found, unlike `invalid_type`, so the kind
    // has to be set by hand.
    return base::err(Failure{
        "invalid type: unit variant, expected string only", {}, ReadFault::Kind::WrongType});
  }
  if (t->empty()) return base::err(Failure{"wanted exactly 1 element, found 0 elements", {}});
  if (t->size() > 1) {
    return base::err(Failure{"wanted exactly 1 element, more than 1 element", {}});
  }
  auto first = t->cbegin();
  const std::string k(first->first.str());
  const toml::node& v = first->second;
  auto i = index_of(k, names);
  if (!i) return base::err(unknown_variant(k, names));
  const toml::table* ut = v.as_table();
  const toml::array* ua = v.as_array();
  // Either empty container will do; anything with content, or a scalar, is refused.
  if (!((ut && ut->empty()) || (ua && ua->empty()))) {
    return base::err(invalid_type(v, "unit variant"));
  }
  return *i;
}

}  // namespace tarnwick::config::decode
