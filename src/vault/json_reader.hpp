#pragma once

// A strict JSON reader for the vault file. Unlike general-purpose readers it keeps every member of
// an object in order (duplicates included) and the line and column where each value ends, so the
// record reader can name a missing or repeated member and say where.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::vault::json {

struct Pos {
  std::uint32_t line = 1;
  std::uint32_t column = 0;
};

struct Value {
  enum Type { Null, Bool, UInt, NegInt, Float, String, Array, Object };
  Type type = Null;
  bool boolean = false;
  std::uint64_t uint = 0;  // UInt
  std::string text;        // String: the decoded content; numbers: their literal
  std::vector<Value> items;
  struct Member;
  std::vector<Member> members;
  Pos end;  // the last character of the value
};

struct Value::Member {
  std::string key;
  Pos key_end;
  Value value;
};

struct SyntaxError {
  std::string message;  // ends with " at line {} column {}"
};

// Nesting deeper than this is refused rather than risking the stack on a hostile file.
inline constexpr int kMaxDepth = 64;

base::Result<Value, SyntaxError> parse(std::string_view text);

// " at line {} column {}".
std::string at(Pos pos);

}  // namespace tarnwick::vault::json
