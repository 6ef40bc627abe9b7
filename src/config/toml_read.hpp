#pragma once

// Helpers for reading parsed TOML (toml++) the way our readers need it. Internal to the
// configuration store: it brings in the parser's header.

#include <toml++/toml.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/toml_error.hpp"
#include "config/toml_parse.hpp"

namespace tarnwick::config::toml_read {

// The entries of a table in the order they were written (the parser keeps them sorted by key).
inline std::vector<std::pair<std::string, const toml::node*>> in_written_order(
    const toml::table& t) {
  std::vector<std::pair<std::string, const toml::node*>> out;
  for (const auto& [k, v] : t) out.emplace_back(std::string(k.str()), &v);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    const auto& sa = a.second->source().begin;
    const auto& sb = b.second->source().begin;
    return sa.line != sb.line ? sa.line < sb.line : sa.column < sb.column;
  });
  return out;
}

// A [[name]] array of tables, as opposed to an inline array.
inline bool is_array_of_tables(const toml::node& n) {
  const toml::array* a = n.as_array();
  if (!a || a->empty()) return false;
  for (const auto& e : *a) {
    const toml::table* t = e.as_table();
    if (!t || t->is_inline()) return false;
  }
  return true;
}

// The blanked message of a parser error, with its line when the parser gave one.
inline std::string error_text(const toml::parse_error& e) {
  auto line = e.source().begin.line;
  return toml_error(e.description(),
                    line ? std::optional<uint32_t>(static_cast<uint32_t>(line)) : std::nullopt);
}

}  // namespace tarnwick::config::toml_read
