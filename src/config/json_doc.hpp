#pragma once

// A small JSON reader that keeps the line and column of every value, refuses duplicate keys and
// nesting deeper than a limit, and a writer of pretty-printed JSON with members in a given order.
// Internal to the configuration store.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::config::json {

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string text;  // a string's content, or a number as written
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;
  uint32_t line = 1;
  uint32_t column = 1;

  const Value* get(std::string_view key) const;
  std::string where() const;  // " at line L column C"
};

const char* type_name(Value::Type t);

inline constexpr int kMaxDepth = 127;

base::Result<Value, std::string> parse(std::string_view text);

// Pretty printing: two spaces per level, one member or element per line.
class Writer {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view k);
  void string(std::string_view s);
  void number(uint64_t v);
  void number(float v);
  void boolean(bool b);
  void null();
  const std::string& text() const { return out_; }
  // False once a float that is not finite was given: JSON has no form for it.
  bool ok() const { return ok_; }

 private:
  void before_value();
  void string_body(std::string_view s);
  void newline();
  struct Level {
    bool first = true;
    bool array = false;
  };
  std::vector<Level> levels_;
  std::string out_;
  bool after_key_ = false;
  bool ok_ = true;
};

}  // namespace tarnwick::config::json
