/*
 * Turns a settings file that has been read into what the page shows. FileView::of takes a snapshot
 * of its text and faults, diag_text and syntax_text word those faults in the current language, and
 * lines, marks and highlight prepare the text for a row-by-row view. No state is kept between
 * calls.
 */
#include "terminal/settings/config_file.hpp"

#include <algorithm>
#include <charconv>

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::settings::config_file {

using config::settings::Problem;

FileView FileView::of(const config::SettingsFile& file) {
  return {file.path, file.text, file.diagnostics, file.error};
}

// Fixed format without a precision gives the shortest digits that read back as the same number:
// 0.5 stays "0.5" and 1e6 becomes "1000000". A value too long for the buffer, such as 1e300, falls
// back to std::to_string. Negative zero loses its sign.
std::string number_text(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc{}) return std::to_string(v);
  std::string out(buf, end);
  return out == "-0" ? "0" : out;
}

std::string diag_text(const config::Diagnostic& d) {
  const std::string line = std::to_string(d.line);
  std::string options, min, max;
  std::vector<i18n::Arg> args{{"line", line}, {"key", d.key}};
  if (d.problem.kind == Problem::Kind::OneOf) {
    for (std::size_t i = 0; i < d.problem.options.size(); ++i) {
      if (i) options += " | ";
      options += d.problem.options[i];
    }
    args.push_back({"options", options});
  } else if (d.problem.kind == Problem::Kind::Range) {
    min = number_text(d.problem.min);
    max = number_text(d.problem.max);
    args.push_back({"min", min});
    args.push_back({"max", max});
  }
  // The starting value covers a kind the switch does not list. With no default label there,
  // compilers can warn when a new kind is left out.
  i18n::Key id = i18n::Key::settings_diag_text;
  switch (d.problem.kind) {
    case Problem::Kind::OneOf: id = i18n::Key::settings_diag_one_of; break;
    case Problem::Kind::Range: id = i18n::Key::settings_diag_range; break;
    case Problem::Kind::Bool: id = i18n::Key::settings_diag_bool; break;
    case Problem::Kind::Text: id = i18n::Key::settings_diag_text; break;
    case Problem::Kind::Color: id = i18n::Key::settings_diag_color; break;
    case Problem::Kind::Key: id = i18n::Key::settings_diag_key; break;
    case Problem::Kind::List: id = i18n::Key::settings_diag_list; break;
    case Problem::Kind::Buttons: id = i18n::Key::settings_diag_buttons; break;
    case Problem::Kind::Extensions: id = i18n::Key::settings_diag_extensions; break;
    case Problem::Kind::Profiles: id = i18n::Key::settings_diag_profiles; break;
  }
  return i18n::tf(id, std::span<const i18n::Arg>(args.data(), args.size()));
}

// Goes from the least known to the most. A file that could not be read has no line to name;
// without a TOML fault the error's own message is used; and column 0 means no column is known, so
// only the line is given.
std::string syntax_text(const config::settings::SyntaxError& e) {
  if (e.read)
    return i18n::tf(i18n::Key::settings_read_error, {{"why", model::read_fault_text(*e.read)}});
  const std::string line = std::to_string(e.line);
  if (!e.toml)
    return i18n::tf(i18n::Key::settings_parse_error, {{"line", line}, {"message", e.message}});
  const std::string why = model::toml_fault_text(e.toml->kind);
  if (e.toml->column == 0)
    return i18n::tf(i18n::Key::settings_parse_error, {{"line", line}, {"message", why}});
  return i18n::tf(i18n::Key::settings_parse_error_at,
                  {{"line", line}, {"column", std::to_string(e.toml->column)}, {"message", why}});
}

// The rows are views into `text`, which must outlive them. "a\r\n\nb\n" gives "a", "" and "b"; an
// empty text gives no rows at all.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(at, end - at);
    // Only a carriage return right before a line feed is dropped; one at the very end of the text
    // stays.
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  return out;
}

// Neither sorted nor free of repeats: two faults on one line give its number twice.
std::vector<std::uint32_t> marks(const FileView& view) {
  std::vector<std::uint32_t> out;
  for (const auto& d : view.diagnostics) out.push_back(d.line);
  if (view.syntax_error) out.push_back(view.syntax_error->line);
  return out;
}

namespace {

// Spelled out instead of using std::isspace, which must not be given a negative char, as the bytes
// of UTF-8 text can be.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_front(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view trim(std::string_view s) {
  s = trim_front(s);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Joined together, the spans give back the line unchanged, which keeps the painted text true to
// the file. The exception is a blank line, which becomes a single space. A table header stays one
// plain span, even with a comment behind it.
std::vector<Span> highlight(std::string_view line) {
  const std::string_view lead = trim_front(line);
  if (lead.empty()) return {{" ", Role::Plain}};
  if (lead.front() == '#') return {{std::string(line), Role::Comment}};
  if (lead.front() == '[') return {{std::string(line), Role::Plain}};

  // A quote flips the walk in and out of a string; the first # outside one starts the comment.
  // Escapes are not followed: the view colours, it does not parse.
  std::size_t cut = line.size();
  bool in_string = false;
  // In `color = "#fff" # note` the first # is inside quotes and is passed over; the cut falls at
  // the second.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') in_string = !in_string;
    if (line[i] == '#' && !in_string) {
      cut = i;
      break;
    }
  }
  const std::string_view code = line.substr(0, cut);
  const std::string_view comment = line.substr(cut);

  std::vector<Span> out;
  const std::size_t eq = code.find('=');
  if (eq == std::string_view::npos) {
    out.push_back({std::string(code), Role::Plain});
  } else {
    const std::string_view rest = code.substr(eq + 1);
    // The first character after the blanks decides the colour of the whole value: a quote makes it
    // a string, a bracket or brace leaves it plain, and anything else, or nothing, counts as a
    // value.
    const std::string_view first = trim(rest);
    Role role = Role::Value;
    if (!first.empty() && first.front() == '"') role = Role::String;
    if (!first.empty() && (first.front() == '[' || first.front() == '{')) role = Role::Plain;
    out.push_back({std::string(code.substr(0, eq)), Role::Key});
    out.push_back({"=", Role::Plain});
    out.push_back({std::string(rest), role});
  }
  if (!comment.empty()) out.push_back({std::string(comment), Role::Comment});
  return out;
}

}  // namespace tarnwick::settings::config_file
