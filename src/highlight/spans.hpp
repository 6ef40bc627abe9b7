#pragma once

// Highlighted stretches of a text and how they follow its edits. Positions count UTF-16 code
// units, as the editor's document does, so a span means the same on both sides of the thread.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick::highlight {

// What a stretch of text is, as far as its colour goes. A capture name of the queries maps to
// one of these, or to none (ordinary names, punctuation) and keeps the text colour.
enum class Kind : uint8_t {
  Keyword,
  String,
  Escape,
  Number,
  Constant,
  Builtin,
  Comment,
  Function,
  Type,
  Property,
  Operator,
  Tag,
  Attribute,
  Heading,
  Emphasis,
  Strong,
  Link,
  Literal,
};
inline constexpr int KIND_COUNT = static_cast<int>(Kind::Literal) + 1;

// The kind of a capture name by its longest known prefix of dotted parts ("function.method"
// falls back to "function"); none for names that keep the text colour.
std::optional<Kind> kind_of(std::string_view capture);

struct Span {
  uint32_t start = 0, end = 0;  // [start, end), never empty
  Kind kind = Kind::Keyword;
  bool operator==(const Span&) const = default;
};

struct Range {
  uint32_t start = 0, end = 0;
  bool operator==(const Range&) const = default;
};

// One change of the text: `removed` units at `start` replaced by `added` new ones.
struct Edit {
  uint32_t start = 0, removed = 0, added = 0;
};

// Moves sorted, disjoint spans through an edit. Text after the edit keeps its colour at its new
// place; a span around the edit stretches over what was typed into it (typing inside a string
// keeps it a string until the parser says otherwise); what was removed takes its colour along,
// and spans left empty go.
void move_spans(std::vector<Span>& spans, const Edit& edit);

// Moves sorted ranges through an edit the same way; a range around the edit covers the new text.
void move_ranges(std::vector<Range>& ranges, const Edit& edit);

// Sorted, disjoint ranges covering the same positions (touching ones joined).
std::vector<Range> merged(std::vector<Range> ranges);

// Puts fresh spans in place of what `spans` held inside `ranges`: outside the ranges `spans`
// stays, inside only `fresh` counts. `ranges` merged, `fresh` sorted; both lists stay sorted.
void replace_in(std::vector<Span>& spans, const std::vector<Range>& ranges,
                const std::vector<Span>& fresh);

// The spans that fall inside [start, end), cut to it and counted from `start`.
std::vector<Span> slice(const std::vector<Span>& spans, uint32_t start, uint32_t end);

}  // namespace tarnwick::highlight
