#pragma once

// The one rule that splits a command line into words, shared by the start of local programs
// and by the profiles that look at a command's first word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::pty::cmdline {

// POSIX shell quoting: blanks separate words; single quotes keep everything literally; double
// quotes keep everything but a backslash before $ ` " \ or a line break; elsewhere a backslash
// escapes the next character and a backslash-newline joins lines; a # that begins a word starts
// a comment. Absent when a quote is not closed, a backslash ends the text, no word results, or
// the first word is empty.
std::optional<std::vector<std::string>> split(std::string_view text);

}  // namespace tarnwick::pty::cmdline
