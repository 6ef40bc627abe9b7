#pragma once

// Strict decoding of catalogue values from parsed TOML, with messages in one fixed style
// ("invalid type: integer `1`, expected a boolean"). Internal: it brings in the parser's header.

#include <toml++/toml.h>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/read_fault.hpp"

namespace tarnwick::config::decode {

struct Failure {
  std::string message;
  // Keys and indices from the document's top down to the value at fault; empty for the
  // record or file as a whole.
  std::vector<std::string> path;
  ReadFault::Kind kind = ReadFault::Kind::BadValue;
  std::string field;  // the key that is absent, for Missing

  // The message, then the place: "… for key `connection[0].port`".
  std::string text() const;
  // The kind and the key at fault (with the absent field), for the interface to word.
  ReadFault fault(uint32_t line = 0) const;
};

template <class T>
using R = base::Result<T, Failure>;

// Prepends a key (or an "[i]" index) to the path of a failure.
Failure at(Failure f, std::string step);

std::string describe(const toml::node& n);
Failure invalid_type(const toml::node& n, std::string_view expected);
Failure missing(std::string_view field);
Failure unknown_variant(std::string_view found, std::span<const char* const> names);

R<uint64_t> u64(const toml::node& n);
R<uint32_t> u32(const toml::node& n);
R<uint16_t> u16(const toml::node& n);
R<uint8_t> u8(const toml::node& n);
R<std::string> string(const toml::node& n);
R<std::filesystem::path> path(const toml::node& n);
R<bool> boolean(const toml::node& n);
R<std::vector<std::string>> strings(const toml::node& n);
R<std::vector<std::filesystem::path>> paths(const toml::node& n);

// An enumeration written as its text or as a table holding one empty table under its name
// (the form used for `auth`, `kind` and the other option enumerations).
R<size_t> variant_or_map(const toml::node& n, std::span<const char* const> names);
// Same for `color` and `remote_copy`, which also take an empty array as the unit value and
// word their kind errors differently.
R<size_t> unit_variant(const toml::node& n, std::span<const char* const> names);
// A plain `protocol` tag: text only.
R<size_t> identifier(const toml::node& n, std::span<const char* const> names);

// Reads a field and records where it failed.
template <class T, class F>
bool field(const toml::node& n, std::string_view key, T& out, F&& read, Failure& fail) {
  auto r = read(n);
  if (!r) {
    fail = at(std::move(r).error(), std::string(key));
    return false;
  }
  out = std::move(*r);
  return true;
}

// An array whose every element is read with `read`; other kinds fail as "a sequence", and an
// element that is no table fails naming `record`.
template <class T, class F>
R<std::vector<T>> list(const toml::node& n, std::string_view record, F&& read) {
  const toml::array* a = n.as_array();
  if (!a) return base::err(invalid_type(n, "a sequence"));
  std::vector<T> out;
  out.reserve(a->size());
  for (size_t i = 0; i < a->size(); ++i) {
    const toml::node& e = *a->get(i);
    std::string step = "[" + std::to_string(i) + "]";
    if (!e.is_table()) return base::err(at(invalid_type(e, record), step));
    auto r = read(*e.as_table());
    if (!r) return base::err(at(std::move(r).error(), step));
    out.push_back(std::move(*r));
  }
  return out;
}

}  // namespace tarnwick::config::decode
