#pragma once

// How deep a JSON text nests, counted on the text without parsing it. The JSON libraries here
// parse without recursion but copy, compare and dump recursively, so a value nested hundreds of
// thousands deep (a few hundred KB) overflows a thread's stack long after it was accepted. Text
// from outside (an extension's host call, its stored data, an imported scheme) passes this first.

#include <cstddef>
#include <string_view>

namespace tarnwick::base {

// Far deeper than any document the program reads, far shallower than a stack can take.
inline constexpr std::size_t kMaxJsonDepth = 128;

// True when objects and arrays nest deeper than `limit`; brackets inside strings are text. Text
// that is not JSON is counted the same way and left to the parser to refuse.
bool json_deeper_than(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace tarnwick::base
