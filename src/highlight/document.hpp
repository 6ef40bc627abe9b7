#pragma once

// One text kept parsed: it takes the editor's edits, reparses incrementally and says which
// stretches changed and how they are highlighted now. Lives on one thread (the highlight
// thread, or a test's).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/spans.hpp"
#include "highlight/syntax.hpp"

namespace tarnwick::highlight {

struct Changes {
  std::vector<Range> ranges;  // merged; what `spans` replaces
  std::vector<Span> spans;    // sorted, inside `ranges`
};

class Document {
 public:
  // `cancel`, when given, stops a parse under way once it holds a value other than zero.
  Document(std::shared_ptr<const Syntax> syntax, std::u16string text,
           const std::size_t* cancel = nullptr);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Replaces `removed` units at `start` by `inserted`; a change past the end is cut to it.
  void edit(uint32_t start, uint32_t removed, std::u16string_view inserted);
  // Parses what changed since the last parse (all of it the first time). Empty when a parse
  // was cancelled.
  Changes parse();

  std::u16string_view text() const { return text_; }
  // The spans of the last parse inside a range (for tests and for a first look).
  std::vector<Span> spans(Range range) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::u16string text_;
};

}  // namespace tarnwick::highlight
