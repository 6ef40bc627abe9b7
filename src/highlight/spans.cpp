#include "highlight/spans.hpp"

#include <algorithm>
#include <utility>

namespace tarnwick::highlight {

namespace {

// Capture names of the grammars' queries. Names not listed keep the text colour: variables,
// parameters and punctuation are most of a text, and colouring them says little.
struct Named {
  std::string_view name;
  std::optional<Kind> kind;
};
constexpr Named NAMES[] = {
    {"attribute", Kind::Attribute},
    {"boolean", Kind::Constant},
    {"character", Kind::String},
    {"charset", Kind::Keyword},
    {"comment", Kind::Comment},
    {"conditional", Kind::Keyword},
    {"constant", Kind::Constant},
    {"constant.builtin", Kind::Builtin},
    {"constructor", Kind::Type},
    {"embedded", std::nullopt},
    {"escape", Kind::Escape},
    {"exception", Kind::Keyword},
    {"field", Kind::Property},
    {"float", Kind::Number},
    {"function", Kind::Function},
    {"function.builtin", Kind::Builtin},
    {"import", Kind::Keyword},
    {"include", Kind::Keyword},
    {"keyframes", Kind::Keyword},
    {"keyword", Kind::Keyword},
    {"label", Kind::Property},
    {"media", Kind::Keyword},
    {"namespace", Kind::Type},
    {"none", std::nullopt},
    {"number", Kind::Number},
    {"operator", Kind::Operator},
    {"property", Kind::Property},
    {"punctuation.special", Kind::Operator},
    {"repeat", Kind::Keyword},
    {"storageclass", Kind::Keyword},
    {"string", Kind::String},
    {"string.escape", Kind::Escape},
    {"string.special.key", Kind::Property},
    {"supports", Kind::Keyword},
    {"tag", Kind::Tag},
    {"text.emphasis", Kind::Emphasis},
    {"text.literal", Kind::Literal},
    {"text.reference", Kind::Link},
    {"text.strong", Kind::Strong},
    {"text.title", Kind::Heading},
    {"text.uri", Kind::Link},
    {"type", Kind::Type},
    {"type.builtin", Kind::Builtin},
    {"type.qualifier", Kind::Keyword},
    {"variable.builtin", Kind::Builtin},
};

const Named* find_name(std::string_view name) {
  for (const auto& n : NAMES)
    if (n.name == name) return &n;
  return nullptr;
}

uint32_t moved(uint32_t p, const Edit& e) { return p + e.added - e.removed; }

}  // namespace

std::optional<Kind> kind_of(std::string_view capture) {
  for (std::string_view name = capture; !name.empty();) {
    if (const Named* n = find_name(name)) return n->kind;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) break;
    name = name.substr(0, dot);
  }
  return std::nullopt;
}

void move_spans(std::vector<Span>& spans, const Edit& e) {
  const uint32_t cut_end = e.start + e.removed;
  std::size_t out = 0;
  for (Span s : spans) {
    if (s.end <= e.start) {
      // wholly before the edit
    } else if (s.start >= cut_end) {
      s.start = moved(s.start, e);
      s.end = moved(s.end, e);
    } else {
      // The span meets the edit. One that began inside the removed text begins behind the new
      // text, which it does not colour; one that reaches past the edit covers it.
      if (s.start >= e.start) s.start = e.start + e.added;
      s.end = s.end > cut_end ? moved(s.end, e) : e.start;
      if (s.start >= s.end) continue;
    }
    spans[out++] = s;
  }
  spans.resize(out);
}

void move_ranges(std::vector<Range>& ranges, const Edit& e) {
  const uint32_t cut_end = e.start + e.removed;
  for (Range& r : ranges) {
    if (r.end < e.start) continue;
    if (r.start > cut_end) {
      r.start = moved(r.start, e);
      r.end = moved(r.end, e);
      continue;
    }
    // Touching or overlapping the edit: the range takes in the new text.
    r.start = std::min(r.start, e.start);
    r.end = r.end > cut_end ? moved(r.end, e) : e.start + e.added;
  }
  ranges = merged(std::move(ranges));
}

std::vector<Range> merged(std::vector<Range> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const Range& a, const Range& b) { return a.start < b.start; });
  std::vector<Range> out;
  for (const Range& r : ranges) {
    if (r.start >= r.end) continue;
    if (!out.empty() && r.start <= out.back().end)
      out.back().end = std::max(out.back().end, r.end);
    else
      out.push_back(r);
  }
  return out;
}

void replace_in(std::vector<Span>& spans, const std::vector<Range>& ranges,
                const std::vector<Span>& fresh) {
  if (ranges.empty()) return;
  std::vector<Span> out;
  out.reserve(spans.size() + fresh.size());
  // Old spans cut by the ranges, then the fresh ones, in one pass each, merged by start.
  std::vector<Span> kept;
  kept.reserve(spans.size());
  std::size_t ri = 0;
  for (Span s : spans) {
    while (ri < ranges.size() && ranges[ri].end <= s.start) ++ri;
    for (std::size_t k = ri; k < ranges.size() && ranges[k].start < s.end; ++k) {
      const Range& r = ranges[k];
      if (s.start < r.start) kept.push_back({s.start, r.start, s.kind});
      s.start = std::max(s.start, r.end);
      if (s.start >= s.end) break;
    }
    if (s.start < s.end) kept.push_back(s);
  }
  std::vector<Span> both;
  both.reserve(kept.size() + fresh.size());
  std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(both),
             [](const Span& a, const Span& b) { return a.start < b.start; });
  // Neighbours of one kind at a range's edge become one span, as a whole parse gives them.
  for (const Span& s : both) {
    if (!out.empty() && out.back().end == s.start && out.back().kind == s.kind)
      out.back().end = s.end;
    else
      out.push_back(s);
  }
  spans = std::move(out);
}

std::vector<Span> slice(const std::vector<Span>& spans, uint32_t start, uint32_t end) {
  std::vector<Span> out;
  auto it = std::upper_bound(spans.begin(), spans.end(), start,
                             [](uint32_t p, const Span& s) { return p < s.end; });
  for (; it != spans.end() && it->start < end; ++it) {
    const uint32_t a = std::max(it->start, start), b = std::min(it->end, end);
    if (a < b) out.push_back({a - start, b - start, it->kind});
  }
  return out;
}

}  // namespace tarnwick::highlight
