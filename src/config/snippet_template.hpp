#pragma once

// The placeholders of a snippet's command: {{name}} asks for a value when the snippet is sent,
// {{name:default}} offers one. Pure functions over any UTF-8 text; ranges are byte offsets.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::config::snippets {

struct Variable {
  std::string name;           // trimmed of White_Space
  std::string default_value;  // everything after the first colon, as written; may be empty
  bool operator==(const Variable&) const = default;
};

struct Placeholder {
  std::size_t begin = 0;  // the first brace of "{{"
  std::size_t end = 0;    // just past "}}"
  Variable variable;
  bool operator==(const Placeholder&) const = default;
};

// Every placeholder of `text`, in order, never overlapping.
std::vector<Placeholder> placeholders(std::string_view text);
// Each distinct name once, where it first occurs, with its first non-empty default.
std::vector<Variable> variables(std::string_view text);
// `text` with each placeholder replaced by the value under its name (nothing when there is
// none); defaults play no part.
std::string render(std::string_view text, const std::map<std::string, std::string>& values);

}  // namespace tarnwick::config::snippets
