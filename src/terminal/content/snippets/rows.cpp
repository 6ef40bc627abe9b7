/*
 * Turns a snippet into the strings its list row shows: row_text gathers the cut first line, the
 * hover text and whether the command has variables. Nothing is kept here, so the results depend on
 * the snippet alone.
 */
#include "terminal/content/snippets/rows.hpp"

#include <algorithm>

#include "config/snippet_template.hpp"

namespace tarnwick::content::snippets {

std::string_view first_line(std::string_view command) {
  const std::size_t lf = command.find('\n');
  if (lf == std::string_view::npos) return command;
  std::string_view line = command.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t line_count(std::string_view command) {
  if (command.empty()) return 0;
  // A command of two lines without a final feed has one feed, so 2; with a final feed it has two,
  // and still 2.
  const auto feeds = static_cast<std::size_t>(std::count(command.begin(), command.end(), '\n'));
  return command.back() == '\n' ? feeds : feeds + 1;
}

std::string preview(std::string_view command) {
  std::string out(first_line(command));
  if (line_count(command) > 1) out += " \u2026";
  return out;
}

std::string tooltip(const config::Snippet& snippet) {
  if (snippet.note.empty()) return snippet.command;
  return snippet.note + "\n\n" + snippet.command;
}

RowText row_text(const config::Snippet& snippet) {
  return RowText{preview(snippet.command), tooltip(snippet),
                 !config::snippets::variables(snippet.command).empty()};
}

}  // namespace tarnwick::content::snippets
