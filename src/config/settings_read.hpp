#pragma once

// Reading settings.toml leniently: every key on its own, a refused value keeps its default and
// yields one diagnostic, and only a syntax error makes the text unusable as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"
#include "config/read_fault.hpp"
#include "config/settings.hpp"
#include "config/toml_error.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::config::settings {

struct Problem {
  enum class Kind : uint8_t {
    OneOf,
    Range,
    Bool,
    Text,
    Color,
    Key,
    List,
    Buttons,
    Extensions,
    Profiles
  };
  Kind kind = Kind::Text;
  std::vector<std::string> options;  // OneOf: the allowed words in order
  double min = 0;                    // Range
  double max = 0;
  bool operator==(const Problem&) const = default;
};

// The catalogue message of a kind of problem ("settings-diag_range"...).
std::string_view message_id(Problem::Kind kind);
// The named arguments of the message besides `line` and `key`: ("options", "dark | light") or
// ("min", "8") and ("max", "32").
std::vector<std::pair<std::string, std::string>> message_args(const Problem& p);

struct Diagnostic {
  std::string key;  // the key path joined by "."
  Problem problem;
  uint32_t line = 0;  // 1-based; 0 when the place is unknown
  bool operator==(const Diagnostic&) const = default;
};

struct SyntaxError {
  // English, for the log: the parser's description with quoted file text blanked, or why the
  // file could not be read.
  std::string message;
  uint32_t line = 0;
  // Set when the text was read and is not TOML: where the parser stopped and why, for the
  // interface to word in its language.
  std::optional<toml_read::Fault> toml;
  // Set when the text could not be read, or is not UTF-8: the same, worded at the edge.
  std::optional<ReadFault> read;
  bool operator==(const SyntaxError&) const = default;
};

struct Parsed {
  Settings settings;
  std::vector<Diagnostic> diagnostics;
};

base::Result<Parsed, SyntaxError> parse(std::string_view text);

// The commented file written when settings.toml is missing; reading it gives the defaults.
const std::string& default_file();

// Why settings.toml could not be saved.
struct Error {
  enum class Kind : uint8_t { Syntax, Io };
  Kind kind = Kind::Syntax;
  IoError io;  // for Io
  std::string text() const {
    return kind == Kind::Syntax ? "settings.toml has a syntax error" : io.text();
  }
};

}  // namespace tarnwick::config::settings

namespace tarnwick::config {
using settings::Diagnostic;
using settings::Problem;
}  // namespace tarnwick::config
