#pragma once

// What one row of the snippet list shows of its snippet: computed anew for every row on every
// change, nothing kept between.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/snippets.hpp"

namespace tarnwick::content::snippets {

// The command up to its first line feed, without a carriage return just before it.
std::string_view first_line(std::string_view command);
// Lines as a reader counts them: a final line feed starts none; an empty command has none.
std::size_t line_count(std::string_view command);
// The first line, followed by " …" when more lines come after it.
std::string preview(std::string_view command);
// The note, an empty line and the command; the command alone without a note.
std::string tooltip(const config::Snippet& snippet);

struct RowText {
  std::string preview;
  std::string tooltip;
  bool variables = false;  // the "{ }" badge
};
RowText row_text(const config::Snippet& snippet);

}  // namespace tarnwick::content::snippets
