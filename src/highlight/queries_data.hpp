#pragma once

// The grammars' highlighting queries, compiled into the program (queries_data.cpp is generated
// from grammars/*/highlights*.scm when the program is built).

#include <cstddef>
#include <string_view>

namespace tarnwick::highlight {

struct QueryText {
  std::string_view name;  // "javascript", "jsx", "markdown_inline", …
  std::string_view text;
};

extern const QueryText QUERY_TEXTS[];
extern const std::size_t QUERY_COUNT;

}  // namespace tarnwick::highlight
