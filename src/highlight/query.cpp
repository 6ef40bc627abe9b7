/*
 * Turns tree-sitter queries into coloured spans. Compiling looks up the grammar, lets tree-sitter
 * parse the query, and fills tables indexed by capture id and by pattern, so that matching needs
 * no name lookups. Asking for spans runs a cursor over the tree, drops the matches whose
 * predicates fail, clips the captured nodes to the range and flattens the nested stretches into a
 * sorted list without overlaps. Tree offsets are bytes of UTF-16 text, two per unit, while ranges
 * and spans count units, so positions are halved or doubled wherever the two meet.
 */
#include "highlight/query.hpp"

#include <tree_sitter/api.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <optional>

extern "C" {
const TSLanguage* tree_sitter_bash();
const TSLanguage* tree_sitter_css();
const TSLanguage* tree_sitter_go();
const TSLanguage* tree_sitter_html();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_make();
const TSLanguage* tree_sitter_markdown();
const TSLanguage* tree_sitter_markdown_inline();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_sql();
const TSLanguage* tree_sitter_toml();
const TSLanguage* tree_sitter_tsx();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_yaml();
}

namespace tarnwick::highlight {

namespace {

struct GrammarEntry {
  std::string_view name;
  const TSLanguage* (*make)();
};
// Holds the functions themselves, so a grammar is fetched only when its name is looked up. Names
// must match exactly.
constexpr GrammarEntry GRAMMARS[] = {
    {"bash", tree_sitter_bash},
    {"css", tree_sitter_css},
    {"go", tree_sitter_go},
    {"html", tree_sitter_html},
    {"javascript", tree_sitter_javascript},
    {"json", tree_sitter_json},
    {"make", tree_sitter_make},
    {"markdown", tree_sitter_markdown},
    {"markdown_inline", tree_sitter_markdown_inline},
    {"python", tree_sitter_python},
    {"rust", tree_sitter_rust},
    {"sql", tree_sitter_sql},
    {"toml", tree_sitter_toml},
    {"tsx", tree_sitter_tsx},
    {"typescript", tree_sitter_typescript},
    {"yaml", tree_sitter_yaml},
};

// Capture names that say nothing about colour: helpers of predicates ("_name") and marks other
// editors read (spelling, concealing, locals, injections).
bool ignored(std::string_view name) {
  return name.empty() || name.front() == '_' || name == "spell" || name == "nospell" ||
         name == "conceal" || name.starts_with("local.") || name.starts_with("injection.");
}

const char* error_name(TSQueryError e) {
  switch (e) {
    case TSQueryErrorSyntax: return "syntax error";
    case TSQueryErrorNodeType: return "unknown node type";
    case TSQueryErrorField: return "unknown field";
    case TSQueryErrorCapture: return "unknown capture";
    case TSQueryErrorStructure: return "impossible pattern";
    case TSQueryErrorLanguage: return "grammar version not readable";
    default: return "error";
  }
}

constexpr int16_t NO_KIND = -1;

// One test on a capture's text. `values` holds the single string of an #eq? without a second
// capture, or the whole list of an #any-of?; `pattern` and `matcher` are set for #match? alone.
struct Predicate {
  enum class Op { Eq, Match, AnyOf } op = Op::Eq;
  bool negated = false;
  uint32_t capture = 0;
  std::optional<uint32_t> other;  // #eq? @a @b
  std::vector<std::u16string> values;
  // #match?; the matcher refers to its pattern, which is declared first so it goes last.
  std::unique_ptr<icu::RegexPattern> pattern;
  std::unique_ptr<icu::RegexMatcher> matcher;
  bool never = false;  // #is? local: locals are not tracked
};

// Query files are UTF-8 and the highlighted text is UTF-16; converting once at compile time lets
// `holds` compare strings directly.
std::u16string utf16(std::string_view s) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), s.size()));
  return std::u16string(u.getBuffer(), u.getBuffer() + u.length());
}

// Cuts a node's text out, clamped to the end of `text`: bytes 6..14 in a text of 5 units become
// units 3..7 and give the 2 units from 3 on. The early return is needed because substr throws for
// a start past the end.
std::u16string_view node_text(TSNode n, std::u16string_view text) {
  const uint32_t a = ts_node_start_byte(n) / 2, b = ts_node_end_byte(n) / 2;
  if (a >= text.size()) return {};
  return text.substr(a, std::min<std::size_t>(b, text.size()) - a);
}

struct Item {
  uint32_t start, end;
  uint32_t pattern;
  int16_t kind;
};

// Paints the captured stretches in order: an inner one over the one around it, and for the
// same stretch the pattern that precedence picks. Neighbours of one kind become one span.
std::vector<Span> flatten(std::vector<Item>& items, Range range, bool later_wins) {
  // Puts an enclosing stretch before those inside it, since at equal starts the longer goes first.
  // Items on the same stretch come in pattern order, which the precedence step below relies on.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.end != b.end) return a.end > b.end;
    return a.pattern < b.pattern;
  });
  struct Open {
    uint32_t start, end;
    int16_t kind;
  };
  // The stretches open at the current position, innermost last. Each lies within the one below it,
  // so the top is the first to end.
  std::vector<Open> stack;
  std::vector<Span> out;
  // Everything before `pos` is settled, painted or left plain; it only moves forward.
  uint32_t pos = range.start;
  auto emit = [&](uint32_t a, uint32_t b, int16_t kind) {
    if (a >= b || kind == NO_KIND) return;
    const Kind k = static_cast<Kind>(kind);
    if (!out.empty() && out.back().end == a && out.back().kind == k)
      out.back().end = b;
    else
      out.push_back({a, b, k});
  };
  // Closes the stretches that end at or before `p`, innermost first, and paints what is left of
  // each. Advancing `pos` keeps the outer one from painting over the inner.
  auto close_until = [&](uint32_t p) {
    while (!stack.empty() && stack.back().end <= p) {
      emit(pos, stack.back().end, stack.back().kind);
      pos = std::max(pos, stack.back().end);
      stack.pop_back();
    }
  };
  for (const Item& it : items) {
    close_until(it.start);
    if (!stack.empty()) emit(pos, it.start, stack.back().kind);
    pos = std::max(pos, it.start);
    // The same stretch captured again. With patterns 2 and 5 on it, the kind of 5 replaces that of
    // 2 if later patterns win; otherwise 2, which was pushed first, stays. A NO_KIND that wins
    // removes the colour.
    if (!stack.empty() && stack.back().start == it.start && stack.back().end == it.end) {
      if (later_wins) stack.back().kind = it.kind;
      continue;
    }
    // Cuts an item that reaches past its surroundings, which keeps the stack nested: 5..12 inside
    // an open 2..8 becomes 5..8.
    const uint32_t end = stack.empty() ? it.end : std::min(it.end, stack.back().end);
    stack.push_back({it.start, end, it.kind});
  }
  // No end lies beyond the maximum, so this empties the stack and paints the remaining tails.
  close_until(std::numeric_limits<uint32_t>::max());
  return out;
}

}  // namespace

const TSLanguage* grammar(std::string_view name) {
  for (const auto& g : GRAMMARS)
    if (g.name == name) return g.make();
  return nullptr;
}

struct Query::Impl {
  const TSLanguage* language = nullptr;
  TSQuery* query = nullptr;
  bool later_wins = true;
  std::vector<int16_t> kinds;                      // by capture id; NO_KIND keeps the text colour
  std::vector<bool> colourless;                    // by capture id: no part in colouring at all
  std::vector<std::vector<Predicate>> predicates;  // by pattern

  // The query is still null when compiling failed, and the error return destroys the Impl in that
  // state.
  ~Impl() {
    if (query) ts_query_delete(query);
  }

  bool holds(const Predicate& p, const TSQueryMatch& m, std::u16string_view text) const {
    if (p.never) return false;
    // Every node of the capture must pass (a quantified capture names several); a capture
    // that matched no node (an optional part left out) passes.
    for (uint16_t i = 0; i < m.capture_count; ++i) {
      if (m.captures[i].index != p.capture) continue;
      const std::u16string_view t = node_text(m.captures[i].node, text);
      bool yes = false;
      switch (p.op) {
        case Predicate::Op::Eq:
          // Compares with the first node of the other capture. If that one matched no node, `yes`
          // stays false: #eq? fails and #not-eq? passes.
          if (p.other) {
            for (uint16_t j = 0; j < m.capture_count; ++j)
              if (m.captures[j].index == *p.other) {
                yes = node_text(m.captures[j].node, text) == t;
                break;
              }
          } else {
            yes = t == p.values.front();
          }
          break;
        case Predicate::Op::AnyOf:
          yes = std::find(p.values.begin(), p.values.end(), t) != p.values.end();
          break;
        case Predicate::Op::Match: {
          // Aliases the text instead of copying it. The matcher keeps referring to this string, so
          // it has to live through the find, and each use must begin with a reset to the new text.
          const icu::UnicodeString alias(false, t.data(), static_cast<int32_t>(t.size()));
          UErrorCode status = U_ZERO_ERROR;
          p.matcher->reset(alias);
          // Searches anywhere in the text; a query that means the whole node has to anchor its
          // expression with ^ and $.
          yes = p.matcher->find(0, status) && U_SUCCESS(status);
          break;
        }
      }
      // A plain predicate fails at the first node that does not satisfy it, a not- form at the
      // first that does.
      if (yes == p.negated) return false;
    }
    return true;
  }
};

namespace {

// Reads the predicates of one pattern. The steps come as words ending at a Done step: the
// predicate's name, then captures and strings.
base::Result<std::vector<Predicate>, std::string> read_predicates(TSQuery* q, uint32_t pattern) {
  uint32_t count = 0;
  const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(q, pattern, &count);
  std::vector<Predicate> out;
  for (uint32_t i = 0; i < count;) {
    // For `(#eq? @a "x")` the steps are the name, a capture, a string and Done: with `i` at 0,
    // `end` becomes 3 and `args` 2. Continuing at `end + 1` skips the Done step.
    uint32_t end = i;
    while (end < count && steps[end].type != TSQueryPredicateStepTypeDone) ++end;
    auto string_at = [&](uint32_t at) {
      uint32_t len = 0;
      const char* s = ts_query_string_value_for_id(q, steps[at].value_id, &len);
      return std::string_view(s, len);
    };
    if (end == i || steps[i].type != TSQueryPredicateStepTypeString)
      return base::err(std::string("a predicate without a name"));
    std::string_view name = string_at(i);
    const uint32_t args = end - i - 1;
    auto is_capture = [&](uint32_t k) {
      return steps[i + 1 + k].type == TSQueryPredicateStepTypeCapture;
    };
    Predicate p;
    // A setting, not a test, so it has no say in whether a pattern matches.
    if (name == "set!") {
      i = end + 1;
      continue;
    }
    if (name == "is?" || name == "is-not?") {
      // Locals are not tracked, so nothing counts as one.
      const bool about_local = args >= 1 && !is_capture(0) && string_at(i + 1) == "local";
      if (!about_local) return base::err("#" + std::string(name) + " of something but a local");
      // #is-not? local holds for every node, so nothing is recorded for it.
      if (name == "is?") {
        p.never = true;
        out.push_back(std::move(p));
      }
      i = end + 1;
      continue;
    }
    // With the prefix gone, one branch below serves both forms. The message for an unknown
    // predicate reads the name again from the steps and so shows it in full.
    if (name.starts_with("not-")) {
      p.negated = true;
      name.remove_prefix(4);
    }
    // Also guarantees that the step at `i + 2`, which the branches below read, belongs to this
    // predicate.
    if (args < 2 || !is_capture(0))
      return base::err("#" + std::string(name) + " needs a capture and a value");
    p.capture = steps[i + 1].value_id;
    if (name == "eq?") {
      p.op = Predicate::Op::Eq;
      if (args != 2) return base::err(std::string("#eq? takes two arguments"));
      if (is_capture(1))
        p.other = steps[i + 2].value_id;
      else
        p.values.push_back(utf16(string_at(i + 2)));
    } else if (name == "any-of?") {
      p.op = Predicate::Op::AnyOf;
      for (uint32_t k = 1; k < args; ++k) {
        if (is_capture(k)) return base::err(std::string("#any-of? takes strings"));
        p.values.push_back(utf16(string_at(i + 1 + k)));
      }
    } else if (name == "match?") {
      p.op = Predicate::Op::Match;
      if (args != 2 || is_capture(1)) return base::err(std::string("#match? takes one pattern"));
      const std::string_view rx = string_at(i + 2);
      UErrorCode status = U_ZERO_ERROR;
      UParseError where{};
      p.pattern.reset(icu::RegexPattern::compile(
          icu::UnicodeString::fromUTF8(icu::StringPiece(rx.data(), rx.size())), 0, where, status));
      // Created without input, which `holds` supplies by resetting. A failure of either ICU call
      // ends in the check below.
      if (U_SUCCESS(status) && p.pattern) p.matcher.reset(p.pattern->matcher(status));
      if (U_FAILURE(status) || !p.matcher)
        return base::err("the pattern \"" + std::string(rx) + "\" does not compile");
    } else {
      return base::err("the predicate #" + std::string(string_at(i)) + " is not one we apply");
    }
    out.push_back(std::move(p));
    i = end + 1;
  }
  return out;
}

}  // namespace

Query::Query(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
// The moves and the destructor are defined here because unique_ptr needs the complete Impl to
// delete it.
Query::~Query() = default;

base::Result<Query, std::string> Query::compile(std::string_view grammar_name,
                                                std::string_view source, Precedence precedence) {
  const TSLanguage* lang = grammar(grammar_name);
  if (!lang) return base::err("no grammar named " + std::string(grammar_name));
  auto impl = std::make_unique<Impl>();
  impl->language = lang;
  impl->later_wins = precedence == Precedence::Later;
  uint32_t offset = 0;
  TSQueryError error = TSQueryErrorNone;
  impl->query =
      ts_query_new(lang, source.data(), static_cast<uint32_t>(source.size()), &offset, &error);
  if (!impl->query) {
    // Name the line, which is what someone reading the query file looks for.
    const auto line = 1 + std::count(source.begin(), source.begin() + offset, '\n');
    return base::err(std::string(error_name(error)) + " at line " + std::to_string(line) + ": " +
                     std::string(source.substr(offset, 40)));
  }
  const uint32_t captures = ts_query_capture_count(impl->query);
  // Ids run from 0 without gaps, so appending in this order makes the id the index into both
  // tables.
  for (uint32_t c = 0; c < captures; ++c) {
    uint32_t len = 0;
    const char* name = ts_query_capture_name_for_id(impl->query, c, &len);
    const std::string_view n(name, len);
    const auto kind = kind_of(n);
    impl->kinds.push_back(kind ? static_cast<int16_t>(*kind) : NO_KIND);
    impl->colourless.push_back(ignored(n));
  }
  const uint32_t patterns = ts_query_pattern_count(impl->query);
  for (uint32_t p = 0; p < patterns; ++p) {
    // One predicate that cannot be applied rejects the whole query; leaving it out would let its
    // pattern match too much.
    auto preds = read_predicates(impl->query, p);
    if (!preds) {
      uint32_t at = ts_query_start_byte_for_pattern(impl->query, p);
      const auto line = 1 + std::count(source.begin(), source.begin() + at, '\n');
      return base::err(preds.error() + " (pattern at line " + std::to_string(line) + ")");
    }
    impl->predicates.push_back(std::move(*preds));
  }
  return Query(std::move(impl));
}

const TSLanguage* Query::language() const { return impl_->language; }

std::vector<Span> Query::spans(const TSTree* tree, std::u16string_view text, Range range) const {
  std::vector<Item> items;
  if (!tree || range.start >= range.end) return {};
  TSQueryCursor* cursor = ts_query_cursor_new();
  // The cursor yields matches that touch this range, and their nodes may reach past it or lie
  // outside, which is why each capture is clipped below.
  ts_query_cursor_set_byte_range(cursor, range.start * 2, range.end * 2);
  ts_query_cursor_exec(cursor, impl_->query, ts_tree_root_node(tree));
  TSQueryMatch m;
  while (ts_query_cursor_next_match(cursor, &m)) {
    bool pass = true;
    // All predicates of the pattern must hold, or none of the match's captures count.
    for (const Predicate& p : impl_->predicates[m.pattern_index])
      if (!impl_->holds(p, m, text)) {
        pass = false;
        break;
      }
    if (!pass) continue;
    for (uint16_t i = 0; i < m.capture_count; ++i) {
      const uint32_t c = m.captures[i].index;
      if (impl_->colourless[c]) continue;
      const uint32_t a = std::max(ts_node_start_byte(m.captures[i].node) / 2, range.start);
      const uint32_t b = std::min(ts_node_end_byte(m.captures[i].node) / 2, range.end);
      // For the range 10..20, a node at 5..12 is cut to 10..12, while one at 25..30 becomes 25..20
      // and is dropped here.
      if (a >= b) continue;
      items.push_back({a, b, m.pattern_index, impl_->kinds[c]});
    }
  }
  ts_query_cursor_delete(cursor);
  return flatten(items, range, impl_->later_wins);
}

}  // namespace tarnwick::highlight
