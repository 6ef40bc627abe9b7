#pragma once

// A highlighting query compiled for one grammar, with the predicates the grammars' queries use
// applied as they match: #eq?, #match? and #any-of?, each also as its not- form. Captures turn
// into spans of `Kind`; an inner node's capture wins over the node around it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "highlight/spans.hpp"

struct TSLanguage;
struct TSTree;

namespace tarnwick::highlight {

// The tree-sitter grammar of a name ("bash", "tsx", "markdown_inline", …), or null.
const TSLanguage* grammar(std::string_view name);

// Which pattern wins where several capture the same node. The grammars' own queries were
// written for either rule: most put the general pattern first and refine it later, a few put
// the special cases first and the catch-all last.
enum class Precedence { Later, Earlier };

class Query {
 public:
  // Fails with a message naming the place for a query the grammar does not take, or for a
  // predicate it cannot apply (an unknown form, a regular expression that does not compile).
  static base::Result<Query, std::string> compile(std::string_view grammar_name,
                                                  std::string_view source,
                                                  Precedence precedence = Precedence::Later);
  Query(Query&&) noexcept;
  Query& operator=(Query&&) noexcept;
  ~Query();

  const TSLanguage* language() const;
  // The spans of `text` (which `tree` was parsed from) inside `range`, sorted and cut to it.
  // Not for two threads at once: the regular-expression matchers are reused.
  std::vector<Span> spans(const TSTree* tree, std::u16string_view text, Range range) const;

 private:
  struct Impl;
  explicit Query(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick::highlight
