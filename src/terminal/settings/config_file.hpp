#pragma once

// settings.toml as the Config & data page shows it: the text as last read, the values that were
// not applied, a syntax error; and how the page writes and colours it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_file.hpp"
#include "config/settings_read.hpp"

namespace tarnwick::settings::config_file {

struct FileView {
  std::filesystem::path path;
  std::string text;
  std::vector<config::Diagnostic> diagnostics;
  std::optional<config::settings::SyntaxError> syntax_error;

  static FileView of(const config::SettingsFile& file);
  // What the file holds that the running program does not follow: a value or a syntax error.
  std::size_t problems() const { return diagnostics.size() + (syntax_error ? 1 : 0); }
  bool operator==(const FileView&) const = default;
};

// The diagnostic's message in the current language.
std::string diag_text(const config::Diagnostic& d);
// The syntax error's message ("settings-parse_error").
std::string syntax_text(const config::settings::SyntaxError& e);
// A bound of a range the way people write it: 0.5, 2, 1000000 (never 1e+06 or 2.0).
std::string number_text(double v);

// The rows of the line view: split at line feeds, a carriage return before one dropped, nothing
// after the final line feed.
std::vector<std::string_view> lines(std::string_view text);
// The lines to mark: each diagnostic's, then the syntax error's.
std::vector<std::uint32_t> marks(const FileView& view);

enum class Role : std::uint8_t { Plain, Key, String, Value, Comment };
struct Span {
  std::string text;
  Role role = Role::Plain;
  bool operator==(const Span&) const = default;
};
// One line coloured on its own: comments, table headers, key = value with quoted strings.
std::vector<Span> highlight(std::string_view line);

}  // namespace tarnwick::settings::config_file

namespace tarnwick::settings {
using config_file::FileView;
}
