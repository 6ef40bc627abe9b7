#pragma once

// The line breaks of a text file as the file has them, kept across edits. A text area knows
// lines only: it splits at LF, at CR LF, at a lone CR and at a few characters of its own, and
// gives every line back joined by LF. So the breaks a file had (a CRLF file with a few bare LFs,
// a lone CR, U+2029) are carried from the text as read to the text as saved by line identity:
// a line that is still there keeps the break it had, an edited line keeps the break of the line
// it replaced, and only a line that was not there before gets the file's usual break.
// Pure: no I/O, no state, safe on any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::session::textfile {

// What ends a line. Besides LF, CR LF and a lone CR, the text area breaks at the paragraph
// separator U+2029 and at U+FDD0 and U+FDD1, which it keeps for its own frames.
enum class Break : std::uint8_t { Lf, CrLf, Cr, Para, Fdd0, Fdd1 };

std::string_view break_bytes(Break b);

// The breaks of a decoded text (UTF-8, CR LF pairs intact), one per line but the last, and the
// length of its longest line in characters.
struct LineBreaks {
  std::vector<Break> breaks;
  std::size_t longest = 0;
};
LineBreaks line_breaks(std::string_view text);

// A decoded text whose CR LF pairs were made LF (`Decoded::text`) with each of its breaks (LF,
// a CR, U+2029, U+FDD0, U+FDD1) as one LF: the lines as the text area holds them.
std::string one_lf_each(std::string_view text);

// One hash a line of a text whose lines are joined by LF (the last line may be empty).
std::vector<std::uint64_t> line_hashes(std::string_view text);

// The breaks for the lines `now` (hashes), one per line but the last, carried over from the
// lines `before` and their breaks; `fresh` for a line that has nothing to carry.
std::vector<Break> carry_breaks(const std::vector<std::uint64_t>& before,
                                const std::vector<Break>& before_breaks,
                                const std::vector<std::uint64_t>& now, Break fresh);

// `text` (lines joined by LF) with the n-th LF written as `breaks[n]`; an LF without an entry is
// written as `fresh`.
std::string with_breaks(std::string_view text, const std::vector<Break>& breaks, Break fresh);

}  // namespace tarnwick::session::textfile
