#pragma once

// The part of the Fluent syntax our catalogues use: plain messages whose patterns hold text,
// `{ $name }` arguments, string literals and selections on one argument. Anything else (terms,
// attributes, message references, functions) is rejected, so the build can refuse a catalogue
// that the run-time formatter would render differently from what its author expects.
//
// This file depends on the standard library only: the build-time checker compiles it too.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::i18n::ftl {

struct Element;

struct Variant {
  std::string key;  // an identifier ("one", "other") or a decimal number ("0")
  bool numeric = false;
  std::vector<Element> value;
};

// One piece of a pattern: literal text, an argument, or a selection on an argument.
struct Element {
  enum class Kind : std::uint8_t { text, variable, select };
  Kind kind = Kind::text;
  std::string text;  // the text, or the argument's name without "$"
  std::vector<Variant> variants;
  std::size_t default_variant = 0;
};

struct Message {
  std::string id;
  std::vector<Element> value;
  int line = 0;  // 1-based, for the checker's diagnostics
};

struct ParseError {
  int line = 0;
  std::string what;
};

struct Resource {
  std::vector<Message> messages;
  std::vector<ParseError> errors;
};

Resource parse(std::string_view source);

// Every argument name a pattern reads, selectors included, in first-use order, without repeats.
std::vector<std::string> arguments_of(const std::vector<Element>& pattern);

// An argument as the formatter sees it. A number carries its canonical decimal digits: keeping
// the digits instead of a double prints every integer exactly, however large.
struct Value {
  bool number = false;
  std::string text;
};

using Args = std::vector<std::pair<std::string_view, Value>>;

// The plural category ("one", "other", ...) of a canonical decimal integer in one language.
using PluralRule = std::string_view (*)(std::string_view digits);

// Formats a pattern. A missing argument is written as "{$name}" in its place and the rest of
// the pattern is kept; a selection whose argument is missing takes its default variant.
void format(const std::vector<Element>& pattern, const Args& args, PluralRule plural,
            std::string& out);

// Reads a text argument as a number when it is a non-empty run of ASCII digits; returns the
// digits without leading zeros ("007" -> "7", "000" -> "0").
Value to_value(std::string_view text);

std::string_view plural_english(std::string_view digits);
std::string_view plural_none(std::string_view digits);

}  // namespace tarnwick::i18n::ftl
