/*
 * Keeps a tree-sitter tree in step with a text and turns it into highlight spans. An edit updates
 * the text, the line starts and the old tree together and notes the touched lines as pending.
 * parse then reuses that tree, joins the pending lines with the ranges tree-sitter reports as
 * changed, and calls spans for each. Offsets here count UTF-16 units while tree-sitter counts
 * bytes, hence the factors of two.
 */
#include "highlight/document.hpp"

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarnwick::highlight {

struct Document::Impl {
  std::shared_ptr<const Syntax> syntax;
  TSParser* parser = nullptr;
  TSParser* inline_parser = nullptr;
  TSTree* tree = nullptr;
  // Where each line begins, for the rows and columns tree-sitter keeps beside byte offsets.
  std::vector<uint32_t> line_starts{0};
  std::vector<Range> pending;  // what the edits since the last parse touched, whole lines

  ~Impl() {
    if (tree) ts_tree_delete(tree);
    if (parser) ts_parser_delete(parser);
    if (inline_parser) ts_parser_delete(inline_parser);
  }

  // line_starts always begins with 0, so the step back from upper_bound is valid. The column is in
  // bytes, like tree-sitter's offsets.
  TSPoint point(uint32_t at) const {
    const auto row = std::upper_bound(line_starts.begin(), line_starts.end(), at) - 1;
    return {static_cast<uint32_t>(row - line_starts.begin()), (at - *row) * 2};
  }
  uint32_t line_start(uint32_t at) const {
    return *(std::upper_bound(line_starts.begin(), line_starts.end(), at) - 1);
  }
  uint32_t line_end(uint32_t at, uint32_t length) const {
    const auto next = std::upper_bound(line_starts.begin(), line_starts.end(), at);
    return next == line_starts.end() ? length : *next;
  }
};

namespace {

// Hands over the whole rest of the text in one piece; zero bytes read tells tree-sitter that the
// input has ended.
const char* read_utf16(void* payload, uint32_t byte, TSPoint, uint32_t* bytes_read) {
  const auto* text = static_cast<const std::u16string*>(payload);
  const std::size_t at = byte / 2;
  if (at >= text->size()) {
    *bytes_read = 0;
    return "";
  }
  *bytes_read = static_cast<uint32_t>((text->size() - at) * 2);
  return reinterpret_cast<const char*>(text->data() + at);
}

// The input only points at the text, which must stay alive and unchanged during the parse.
TSInput input_of(const std::u16string& text) {
  return TSInput{const_cast<std::u16string*>(&text), read_utf16, TSInputEncodingUTF16};
}

}  // namespace

Document::Document(std::shared_ptr<const Syntax> syntax, std::u16string text,
                   const std::size_t* cancel)
    : impl_(std::make_unique<Impl>()), text_(std::move(text)) {
  impl_->syntax = std::move(syntax);
  impl_->parser = ts_parser_new();
  ts_parser_set_language(impl_->parser, impl_->syntax->query().language());
  if (cancel) ts_parser_set_cancellation_flag(impl_->parser, cancel);
  if (const Query* q = impl_->syntax->inline_query()) {
    impl_->inline_parser = ts_parser_new();
    ts_parser_set_language(impl_->inline_parser, q->language());
    if (cancel) ts_parser_set_cancellation_flag(impl_->inline_parser, cancel);
  }
  for (uint32_t i = 0; i < text_.size(); ++i)
    if (text_[i] == u'\n') impl_->line_starts.push_back(i + 1);
}

Document::~Document() = default;

void Document::edit(uint32_t start, uint32_t removed, std::u16string_view inserted) {
  Impl& d = *impl_;
  const auto length = static_cast<uint32_t>(text_.size());
  start = std::min(start, length);
  removed = std::min(removed, length - start);
  const auto added = static_cast<uint32_t>(inserted.size());
  const uint32_t old_end = start + removed;

  TSInputEdit e{};
  e.start_byte = start * 2;
  e.old_end_byte = old_end * 2;
  e.new_end_byte = (start + added) * 2;
  // Both old points must be taken before line_starts changes, since they describe the text before
  // the edit.
  e.start_point = d.point(start);
  e.old_end_point = d.point(old_end);

  text_.replace(start, removed, inserted);

  // Lines that began inside the removed text are gone, later ones move, new ones come in.
  auto& ls = d.line_starts;
  // A line beginning exactly at start survives. With "ab\ncd\nef" the starts are 0, 3, 6; removing
  // two units at 1 drops 3 and moves 6 to 4.
  const auto first = std::upper_bound(ls.begin(), ls.end(), start);
  const auto after = std::upper_bound(first, ls.end(), old_end);
  for (auto it = after; it != ls.end(); ++it) *it = *it + added - removed;
  std::vector<uint32_t> fresh;
  for (uint32_t i = 0; i < added; ++i)
    if (inserted[i] == u'\n') fresh.push_back(start + i + 1);
  const auto at = ls.erase(first, after);
  ls.insert(at, fresh.begin(), fresh.end());

  e.new_end_point = d.point(start + added);
  // The old tree has to be shifted before it is reparsed, or its nodes would be matched against
  // the wrong text.
  if (d.tree) ts_tree_edit(d.tree, &e);

  // Earlier pending ranges are in the old offsets, so they move before the new one joins them.
  move_ranges(d.pending, Edit{start, removed, added});
  const auto new_length = static_cast<uint32_t>(text_.size());
  d.pending.push_back({d.line_start(start), d.line_end(start + added, new_length)});
  d.pending = merged(std::move(d.pending));
}

Changes Document::parse() {
  Impl& d = *impl_;
  TSTree* fresh = ts_parser_parse(d.parser, d.tree, input_of(text_));
  if (!fresh) {
    // Without the reset the parser would resume the cancelled parse, although the text may be
    // edited before the next one. The old tree and pending stay, so nothing is lost.
    ts_parser_reset(d.parser);
    return {};
  }
  Changes out;
  const auto length = static_cast<uint32_t>(text_.size());
  if (d.tree) {
    uint32_t count = 0;
    TSRange* changed = ts_tree_get_changed_ranges(d.tree, fresh, &count);
    // Pending covers edits that changed the text but not the tree's structure, which tree-sitter
    // does not report.
    out.ranges = std::move(d.pending);
    for (uint32_t i = 0; i < count; ++i)
      out.ranges.push_back({std::min(changed[i].start_byte / 2, length),
                            std::min((changed[i].end_byte + 1) / 2, length)});
    std::free(changed);
    out.ranges = merged(std::move(out.ranges));
  } else {
    out.ranges = merged({{0, length}});
  }
  d.pending.clear();
  if (d.tree) ts_tree_delete(d.tree);
  d.tree = fresh;
  for (const Range& r : out.ranges) {
    auto part = spans(r);
    out.spans.insert(out.spans.end(), part.begin(), part.end());
  }
  return out;
}

// Block spans come from the main tree; without an inline query they are the whole result.
std::vector<Span> Document::spans(Range range) const {
  const Impl& d = *impl_;
  if (!d.tree) return {};
  std::vector<Span> out = d.syntax->query().spans(d.tree, text_, range);
  const Query* inline_query = d.syntax->inline_query();
  if (!inline_query) return out;

  // Paragraphs and headings hold inline text, parsed on its own with the inline grammar; the
  // lines' block marks ("> " of a quote) inside are left out of it.
  std::vector<Span> inner;
  std::vector<TSNode> todo{ts_tree_root_node(d.tree)};
  while (!todo.empty()) {
    const TSNode node = todo.back();
    todo.pop_back();
    const uint32_t a = ts_node_start_byte(node) / 2, b = ts_node_end_byte(node) / 2;
    if (b <= range.start || a >= range.end) continue;
    // By name: the grammar gives several symbols that name, one per place it appears.
    if (std::strcmp(ts_node_type(node), "inline") != 0) {
      // Children are pushed last first, so the stack yields them in document order.
      for (uint32_t i = ts_node_child_count(node); i-- > 0;) todo.push_back(ts_node_child(node, i));
      continue;
    }
    std::vector<TSRange> parts;
    // Each part runs from the end of one named child to the start of the next; empty gaps are left
    // out.
    TSRange part{ts_node_start_point(node), {}, ts_node_start_byte(node), 0};
    // Its anonymous children are the words of the text itself; named ones are block marks.
    for (uint32_t i = 0, n = ts_node_named_child_count(node); i < n; ++i) {
      const TSNode child = ts_node_named_child(node, i);
      if (ts_node_start_byte(child) > part.start_byte) {
        part.end_point = ts_node_start_point(child);
        part.end_byte = ts_node_start_byte(child);
        parts.push_back(part);
      }
      part.start_point = ts_node_end_point(child);
      part.start_byte = ts_node_end_byte(child);
    }
    if (ts_node_end_byte(node) > part.start_byte) {
      part.end_point = ts_node_end_point(node);
      part.end_byte = ts_node_end_byte(node);
      parts.push_back(part);
    }
    if (parts.empty() || !ts_parser_set_included_ranges(d.inline_parser, parts.data(),
                                                        static_cast<uint32_t>(parts.size())))
      continue;
    TSTree* tree = ts_parser_parse(d.inline_parser, nullptr, input_of(text_));
    if (!tree) {
      ts_parser_reset(d.inline_parser);
      continue;
    }
    // The inline tree covers the whole node, but spans are wanted only where the node and the
    // requested range overlap.
    auto found =
        inline_query->spans(tree, text_, {std::max(a, range.start), std::min(b, range.end)});
    ts_tree_delete(tree);
    inner.insert(inner.end(), found.begin(), found.end());
  }
  std::sort(inner.begin(), inner.end(),
            [](const Span& x, const Span& y) { return x.start < y.start; });
  std::vector<Range> where;
  where.reserve(inner.size());
  for (const Span& s : inner) where.push_back({s.start, s.end});
  // Inline spans take the place of block spans over the stretches they cover.
  replace_in(out, merged(std::move(where)), inner);
  return out;
}

}  // namespace tarnwick::highlight
