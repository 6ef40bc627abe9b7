#pragma once

// The languages the editor highlights: which one a file name asks for, and each one's grammar
// with its compiled queries.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/query.hpp"

namespace tarnwick::highlight {

// The language of a file, by its name: "make" for makefiles, then by extension, then a few
// well-known names of shell start-up files; "text" (no highlighting) for anything else.
std::string language_for(std::string_view file_name);

// Every language that has a grammar, as `language_for` names them.
const std::vector<std::string_view>& languages();

class Syntax {
 public:
  // Null for "text", "" and names without a grammar, and (logged) for a query that does not
  // compile.
  static std::shared_ptr<const Syntax> load(std::string_view language);
  // The same, with the reason when it fails.
  static base::Result<std::shared_ptr<const Syntax>, std::string> try_load(
      std::string_view language);

  std::string_view id() const { return id_; }
  const Query& query() const { return query_; }
  // Markdown's inline grammar, which the text of each paragraph and heading is parsed with.
  const Query* inline_query() const { return inline_ ? &*inline_ : nullptr; }

  Syntax(std::string id, Query query, std::optional<Query> inline_query)
      : id_(std::move(id)), query_(std::move(query)), inline_(std::move(inline_query)) {}

 private:
  std::string id_;
  Query query_;
  std::optional<Query> inline_;
};

}  // namespace tarnwick::highlight
